#pragma once
#include "DbConnection.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <memory>

class QSqlQuery;

// The shape of a result: its column names and which of them hold dates.
struct DbColumns
{
    bool known = false;
    QStringList names;
    QVector<bool> isDate;
};

// A stored query as a connection keeps it between calls.
struct DbStoredQuery
{
    // What an engine keeps of the statement it prepared for the query.
    struct Native
    {
        virtual ~Native() = default;
    };

    QString sql;
    QList<ParamDecl> params;
    DbColumns columns;   // a prepared statement's result shape does not change
    QVector<int> sizes;  // per parameter: the character size of the column it writes, 0 when none
    std::unique_ptr<Native> native;
};

// What one database engine does its own way for a connection: opening and
// closing, the query catalogue, running a stored query, telling its errors
// apart, and noticing (and mending) a lost connection. The connection keeps
// the rest: errors, stored queries, values, transactions.
class DbEngine
{
public:
    explicit DbEngine(DbConnection &cnn) : m_cnn(cnn) {}
    virtual ~DbEngine() = default;
    DbEngine(const DbEngine &) = delete;
    DbEngine &operator=(const DbEngine &) = delete;

    // The QtSql driver the engine works through.
    virtual QString plugin() const = 0;
    // Opens the connection's database with the account check; sets the account.
    virtual bool open(const DbConnection::Settings &s) = 0;
    virtual bool openForInstall(const DbConnection::Settings &s) = 0;
    // A connection lost on the way may be opened again with the same account.
    virtual bool reconnects() const { return false; }
    // Before the connection's database closes.
    virtual void close() = 0;
    virtual sqlite3 *sqliteHandle() const { return nullptr; }
    virtual void *pgHandle() const { return nullptr; }

    // The catalogue query of a stored query whose name was checked.
    virtual bool catalogue(const QString &queryName, QList<ParamDecl> *out) = 0;
    // Forgets the statements the engine prepared for the catalogue.
    virtual void dropStatements() = 0;
    // Character sizes of the text columns of a table that the parameters name, by lower-case name.
    virtual bool columnSizes(const QString &table, const QList<ParamDecl> &params, QHash<QString, int> *sizes) = 0;
    // Runs a stored query with its values, converted and in declaration order.
    virtual bool run(DbStoredQuery &query, const QVector<QVariant> &binds, DbRows *rows) = 0;
    // Tells which columns of a result read through the driver hold dates.
    virtual void markDates(QSqlQuery &, QVector<bool> *) {}

    // Puts a driver error into the connection's errors with its classified code.
    virtual void addSqlError(const QSqlError &e) = 0;

    // The statement that begins an outermost transaction.
    virtual QString beginSql() const = 0;
    virtual bool inTransaction() const = 0;
    // A failed statement spoiled the transaction: only a rollback goes on from here.
    virtual bool mustRollBack() const { return false; }
    // The engine rolled the whole transaction back itself when a statement failed.
    virtual bool endedByEngine() const { return false; }
    virtual bool connectionLost() { return false; }
    // Opens a lost connection again; the failure is in the connection's errors.
    virtual bool reconnect() { return false; }

protected:
    QSqlDatabase &db() { return m_cnn.m_db; }
    const QString &connectionName() const { return m_cnn.m_name; }
    bool exec(const QString &sql) { return m_cnn.execSimple(sql); }
    bool readAll(QSqlQuery &q, DbRows *rows, DbColumns *cache) { return m_cnn.readAll(q, rows, cache); }
    void addError(qint64 number, const QString &description, qint64 nativeError)
    {
        m_cnn.addError(number, description, nativeError);
    }
    // The server went away: what was lost depends on the open transaction.
    void reportLost() { m_cnn.reportLost(); }
    void setAccount(const QString &user, const QString &group)
    {
        m_cnn.m_user = user;
        m_cnn.m_group = group;
    }
    // The catalogue query, the same text on both engines; the name matches [A-Za-z0-9_]+.
    static QByteArray catalogueSql(const QString &queryName)
    {
        return QStringLiteral("SELECT MSysQueries.Name1 AS Nev, MSysQueries.Flag AS Tipus FROM MSysObjects "
                              "INNER JOIN MSysQueries ON MSysObjects.Id = MSysQueries.ObjectId "
                              "WHERE MSysObjects.Name='%1' AND MSysQueries.Attribute=2")
            .arg(queryName)
            .toUtf8();
    }
    static QString errorText(const QSqlError &e)
    {
        const QString text = e.databaseText().trimmed();
        return text.isEmpty() ? e.driverText().trimmed() : text;
    }

    DbConnection &m_cnn;
};

namespace DbValues {
inline bool fitsInt(qint64 v, qint64 lo, qint64 hi) { return v >= lo && v <= hi; }

// yyyy-MM-dd at the start of the embedded engine's date text.
inline QDate isoDate(const QString &t)
{
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return QDate::fromString(t.left(10), Qt::ISODate);
    auto num = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            const int d = t[i].unicode() - '0';
            if (d < 0 || d > 9)
                return -1;
            v = v * 10 + d;
        }
        return v;
    };
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}
} // namespace DbValues
