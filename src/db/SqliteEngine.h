#pragma once
#include "DbEngine.h"

struct sqlite3_stmt;
struct SqliteRights;

// The embedded engine: a database file beside a workgroup file that holds the
// accounts and their table rights, enforced on every statement by the
// authorizer. Stored queries run straight on the driver's handle.
class SqliteEngine final : public DbEngine
{
public:
    explicit SqliteEngine(DbConnection &cnn);
    ~SqliteEngine() override;

    // Classified code of an extended result code.
    static qint64 classify(int extendedCode);
    // The same, telling the database's own refusals apart by their message.
    static qint64 classifyMessage(int extendedCode, const QString &text);

    QString plugin() const override { return QStringLiteral("QSQLITE"); }
    bool open(const DbConnection::Settings &s) override;
    bool openForInstall(const DbConnection::Settings &s) override;
    void close() override;
    sqlite3 *sqliteHandle() const override;

    bool catalogue(const QString &queryName, QList<ParamDecl> *out) override;
    void dropStatements() override;
    bool columnSizes(const QString &table, const QList<ParamDecl> &params, QHash<QString, int> *sizes) override;
    Start start(DbStoredQuery &query, const QVector<QVariant> &binds, const DbTarget &target) override;
    Step read(int maxRows, const QDeadlineTimer &deadline) override;
    void cancel() override;
    void markDates(QSqlQuery &q, QVector<bool> *isDate) override;
    void addSqlError(const QSqlError &e) override;

    QString beginSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    bool inTransaction() const override;
    bool endedByEngine() const override;

private:
    bool setUp();
    bool registerCollation();
    bool registerLogin(const QString &name);
    bool prepare(DbStoredQuery &query);
    bool fail();
    bool current(const DbStoredQuery &query);
    void finish();

    // The statement being read, and where its rows go.
    struct Open
    {
        sqlite3_stmt *stmt = nullptr;
        const DbStoredQuery *query = nullptr;
        DbTarget target;
    } m_open;
    sqlite3_stmt *m_check = nullptr;  // the catalogue's text of a stored query
    std::vector<char16_t> m_text;     // a row's texts, for a text target

    sqlite3 *m_handle = nullptr;  // the driver's, while open
    std::unique_ptr<SqliteRights> m_rights;
    QHash<QString, sqlite3_stmt *> m_catalogue;
};
