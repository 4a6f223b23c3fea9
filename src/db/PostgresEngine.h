#pragma once
#include "DbEngine.h"

// The server engine: a libpq connection string names the server and the
// database, whose own roles are the accounts and whose GRANTs are the rights.
// A connection lost on the way is opened again for the next call.
class PostgresEngine final : public DbEngine
{
public:
    explicit PostgresEngine(DbConnection &cnn) : DbEngine(cnn) {}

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
    void close() override { m_farewell = false; }
    void *pgHandle() const override;

    bool catalogue(const QString &queryName, QList<ParamDecl> *out) override;
    void dropStatements() override;
    bool columnSizes(const QString &table, const QList<ParamDecl> &params, QHash<QString, int> *sizes) override;
    bool run(DbStoredQuery &query, const QVector<QVariant> &binds, DbRows *rows) override;
    void addSqlError(const QSqlError &e) override;

    QString beginSql() const override { return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"); }
    bool inTransaction() const override;
    bool mustRollBack() const override;
    bool connectionLost() override;
    bool reconnect() override;

private:
    bool setUp();
    void addStateError(const QString &sqlState, QString text);

    bool m_farewell = false;  // the server said it closes this connection
    QHash<QString, QByteArray> m_catalogue;  // query name -> server-side statement name
};
