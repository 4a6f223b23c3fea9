#pragma once
#include "DbEngine.h"

struct pg_conn;
struct pg_result;

// The server engine: a libpq connection string names the server and the
// database, whose own roles are the accounts and whose GRANTs are the rights.
// A connection lost on the way is opened again for the next call.
class PostgresEngine final : public DbEngine
{
public:
    explicit PostgresEngine(DbConnection &cnn);
    ~PostgresEngine() override;

    // Classified code of a SQLSTATE.
    static qint64 classify(const QString &sqlState);
    // libpq connection string helpers.
    static QString databaseName(const QString &conninfo);
    static QString withDatabase(const QString &conninfo, const QString &dbname);

    QString plugin() const override { return QStringLiteral("QPSQL"); }
    bool open(const DbConnection::Settings &s) override;
    // The install step logs in as the given account like anyone else.
    bool openForInstall(const DbConnection::Settings &s) override { return open(s); }
    bool reconnects() const override { return true; }
    void close() override;
    void *pgHandle() const override;

    bool catalogue(const QString &queryName, QList<ParamDecl> *out) override;
    void dropStatements() override;
    bool columnSizes(const QString &table, const QList<ParamDecl> &params, QHash<QString, int> *sizes) override;
    Start start(DbStoredQuery &query, const QVector<QVariant> &binds, const DbTarget &target) override;
    Step read(int maxRows, const QDeadlineTimer &deadline) override;
    void cancel() override;
    void addSqlError(const QSqlError &e) override;

    QString beginSql() const override { return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"); }
    bool inTransaction() const override;
    bool mustRollBack() const override;
    bool connectionLost() override;
    bool reconnect() override;

private:
    bool setUp();
    void addStateError(const QString &sqlState, QString text);
    void addResultError(pg_result *r);
    bool prepareOn(const QByteArray &name, const QByteArray &sql);
    bool prepareStored(DbStoredQuery &query);
    const QByteArray *catalogueStatement(const QString &queryName);
    pg_result *next(const QDeadlineTimer &deadline, bool *waiting);
    void endPipeline();
    void rowOut(pg_result *r, int row);

    bool m_farewell = false;  // the server said it closes this connection
    QHash<QString, QByteArray> m_catalogue;  // query name -> server-side statement name
    bool m_checkReady = false;               // the statement that checks a stored query against the catalogue
    int m_serial = 0;                        // names of the stored queries' server-side statements
    // Server-side statements of stored queries the connection forgot, freed before the next call.
    std::shared_ptr<QList<QByteArray>> m_gone;

    // The call being read: its statement's results come after the others'.
    struct Open
    {
        bool active = false;
        DbTarget target;
        bool columnsTold = false;
        bool failed = false;
    } m_open;
    std::vector<char16_t> m_text;  // a row's texts, for a text target
};
