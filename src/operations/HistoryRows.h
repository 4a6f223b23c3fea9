#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <libpq-fe.h>

// The rows of the change history as they go from one database to another: one
// JSON object per row, the columns' names in lower case, the time as
// "yyyy-MM-dd HH:mm:ss". Administrators may only read the server's history;
// the history role's function zv_valtozas.atvesz takes such rows over into a
// history that is still empty (database/history.sql).
namespace HistoryRows {

// One JSON text per row, in key order: of the embedded ZVVALTOZAS, and of the server's.
QString SqliteSelect();
QString PgSelect();

// The statement that hands a chunk ($1, a JSON array) to the history role.
QString TakeOver();

// Reads a query's one-column rows one at a time, so that a long history is
// never held in memory whole; onRow returning false stops it.
bool PgEach(PGconn *c, const QString &sql, const std::function<bool(const QByteArray &row)> &onRow, QString *error);

// Collects rows into chunks and runs each statement with a chunk's JSON array
// as $1, on the connection's transaction. onChunk is told the rows handed over
// so far; returning false stops it.
class Chunks
{
public:
    Chunks(PGconn *c, QStringList statements, std::function<bool(qint64 rows)> onChunk = {});
    bool add(const QByteArray &row, QString *error);
    bool finish(QString *error);
    qint64 rows() const { return m_rows; }

private:
    bool flush(QString *error);

    PGconn *m_c;
    QStringList m_statements;
    std::function<bool(qint64)> m_onChunk;
    QByteArray m_buffer;
    int m_pending = 0;
    qint64 m_rows = 0;
};

}
