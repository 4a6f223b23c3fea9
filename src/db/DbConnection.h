#pragma once
#include "CField.h"
#include "DbError.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3;
class DbEngine;
struct DbColumns;
struct DbStoredQuery;

// A declared parameter of a stored query, as the catalogue lists it.
struct ParamDecl
{
    QString name;
    quint8 type = FieldType::Text;
};

// A stored-query parameter with its value, as a command carries it.
struct CParameter
{
    QString Name;
    QVariant Value;
    quint8 Type = FieldType::Text;  // the type the caller gave
    int Size = 0;
};

// A whole result, read to its end.
struct DbRows
{
    QStringList columns;
    QList<QVector<QVariant>> rows;
    // When set, each row goes here as it is read instead of into rows.
    std::function<void(const QVector<QVariant> &row)> onRow;
};

// The texts of a result's cells as the program shows them (what
// HuFormat::valueText makes of the values), one row at a time.
class DbTextSink
{
public:
    virtual ~DbTextSink() = default;
    // Once, before the first row; also for a result without rows.
    virtual void columns(const QStringList &names) = 0;
    // One row; the texts are valid during the call only.
    virtual void row(const QStringView *cells, int count) = 0;
    // The read came to its end: every row was handed over, it failed (the
    // failure is in the connection's errors), or it was stopped.
    enum class End { Complete, Failed, Cancelled };
    virtual void ended(End how) = 0;
};

// One connection to the plant's database on either engine: opening with the
// account check, the query catalogue, stored-query calls with typed named
// parameters, transactions, and an error collection with classified codes.
// What the engine does its own way is in its DbEngine, chosen at open.
class DbConnection
{
public:
    enum class Engine { Unusable, Sqlite, Postgres };
    struct Settings
    {
        QString driver;     // {SQLite3} or {PostgreSQL}
        QString database;   // file path, or libpq connection string / URL
        QString workgroup;  // SQLite workgroup file
        QString user;
        QString password;
        // Server engine: user is a server role as it stands (install step), not a login name of the database.
        bool serverAccount = false;
    };

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    static Engine engineFor(const QString &driver);
    static QString sqliteDriverName() { return QStringLiteral("{SQLite3}"); }
    static QString postgresDriverName() { return QStringLiteral("{PostgreSQL}"); }
    // Shown in the status bar's database panel, so short enough for it.
    static QString reconnectedNotice() { return QStringLiteral("Megszakadt, majd helyreállt a kapcsolat."); }

    bool open(const Settings &settings);
    // Opens for the install step: the embedded file is created when missing and no
    // account is checked; the server engine logs in as the given account.
    bool openForInstall(const Settings &settings);
    // libpq connection string helpers for the server engine.
    static QString pgDatabaseName(const QString &conninfo);
    static QString pgWithDatabase(const QString &conninfo, const QString &dbname);
    void close();
    bool isOpen() const;
    Engine engine() const { return m_engine; }
    QString userName() const { return m_user; }
    // Group of the logged-in account: admin, office, readonly or label.
    QString group() const { return m_group; }
    bool isAdmin() const { return m_group == QLatin1String("admin"); }

    const QList<DbError> &errors() const { return m_errors; }
    void clearErrors() { m_errors.clear(); }
    void addError(qint64 number, const QString &description, qint64 nativeError);

    // Runs the catalogue query for a stored query: its declared parameters in order.
    bool catalogueParams(const QString &queryName, QList<ParamDecl> *out);
    // True when the database holds a stored query of that name.
    bool hasQuery(const QString &queryName);
    // The parameters the stored query declares, as the connection knows them
    // from its last look at the catalogue; the call checks them against it.
    bool declaredParams(const QString &queryName, QList<ParamDecl> *out);
    // Calls a stored query; values are converted to the declared types. The
    // catalogue query runs with the call; when the catalogue no longer holds
    // the statement the connection prepared (an upgrade changed it), nothing
    // runs, the call fails without an error and callStale() says so: the
    // caller builds its parameters afresh and calls again.
    bool call(const QString &queryName, const QList<CParameter> &values, DbRows *rows);
    bool callStale() const { return m_stale; }
    // A call whose rows go to the sink as texts. It reads until firstRows rows
    // are in (firstRows <= 0: to the end) and returns; while rows remain,
    // reading() is true and readMore reads on. Any other use of the connection
    // first reads the rest into the sink, so that nothing else ever meets a
    // half-read result; then the sink hears the end. The sink hears the end
    // of a call that fails at once too.
    bool callText(const QString &queryName, const QList<CParameter> &values, DbTextSink *sink, int firstRows = 0);
    bool reading() const { return m_reading != nullptr; }
    // Reads on for about budgetMs milliseconds; false once the read has ended.
    bool readMore(int budgetMs);
    // Stops the read; the sink hears Cancelled.
    void cancelRead();

    int beginTransaction();
    bool commit();
    bool rollback();
    int transactionLevel() const { return m_level; }

    // How long a connection waits for another one's lock before it gives up
    // (milliseconds); applies to connections opened afterwards. Tests shorten it.
    static void setBusyTimeout(int ms);
    static int busyTimeout();
    // Told when a lost server connection was opened again for the next call.
    void setReconnectNotice(std::function<void(const QString &text)> notice) { m_notice = std::move(notice); }

    // Plain SQL for the install step and account management; never for business data.
    bool execRaw(const QString &sql, const QVariantList &binds = {}, DbRows *rows = nullptr);
    QSqlDatabase database() const { return m_db; }
    sqlite3 *sqliteHandle() const;
    void *pgHandle() const;
    // Drops the prepared statements, after the install step changed the catalogue.
    void resetStatementCache();

    // Converts a value to a declared parameter type; false when it does not convert.
    static bool convertValue(const QVariant &in, quint8 type, QVariant *out);
    static bool isValidName(const QString &name);
    // Classified code of an engine error (SQLite result code, PostgreSQL SQLSTATE).
    static qint64 classifySqlite(int extendedCode);
    static qint64 classifyPostgres(const QString &sqlState);

private:
    friend class DbEngine;
    bool openWith(const Settings &settings, bool forInstall);
    void addSqlError(const class QSqlError &e);
    bool requireOpen();
    void reportLost();
    bool recover();
    bool checkText(const DbStoredQuery &p, int index, const QVariant &v);
    bool learnSizes(DbStoredQuery *p);
    bool inEngineTransaction() const;
    void levelChanged();
    DbStoredQuery *statement(const QString &queryName);
    bool readAll(class QSqlQuery &q, DbRows *rows, DbColumns *cache = nullptr);
    bool bindValues(const DbStoredQuery &p, const QList<CParameter> &values, QVector<QVariant> *binds);
    bool startCall(const QString &queryName, const QList<CParameter> &values, const struct DbTarget &target);
    void endRead(DbTextSink::End how);
    // Reads a half-read result to its end before anything else uses the connection.
    void settle();
    bool execSimple(const QString &sql);
    void dropStatements();

    Engine m_engine = Engine::Unusable;
    std::unique_ptr<DbEngine> m_impl;  // what the engine does its own way
    QString m_name;  // QtSql connection name
    QSqlDatabase m_db;
    QString m_user;
    QString m_group;
    QList<DbError> m_errors;
    int m_level = 0;
    bool m_reconnectable = false;  // a server connection opened with the typed account
    bool m_cutOff = false;         // the open transaction was lost with the connection, already reported
    std::function<void(const QString &)> m_notice;
    QHash<QString, std::shared_ptr<DbStoredQuery>> m_statements;
    bool m_held = false;  // counted among the process's open holds
    bool m_stale = false;  // the last call found the catalogue changed
    DbTextSink *m_reading = nullptr;  // the sink of a half-read result
};
