/*
 * Moves change history rows as JSON text, with one query for each engine giving the same shape. A
 * streaming reader passes each server row to a callback, and a collector joins rows into JSON
 * arrays and runs its statements on them. Neither opens a transaction, so the caller owns it and
 * must roll it back after a failure. The collector needs a closing finish, or its last partial
 * chunk is never sent.
 */
#include "HistoryRows.h"
#include "Common.h"

namespace {

// A few megabytes a call: the server parses each chunk whole.
constexpr int kChunkBytes = 4 << 20;

// Prefers the result's primary message and falls back to the connection's when there is no result
// or no such field. Call it before PQclear, which frees that text.
QString resultError(PGresult *r, PGconn *c)
{
    const char *primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(c)).trimmed();
}

} // namespace

namespace HistoryRows {

QString SqliteSelect()
{
    return QStringLiteral("SELECT json_object('valtid', VALTID, 'tabla', TABLA, 'kulcs', KULCS, 'muvelet', MUVELET, 'mezo', MEZO,"
                          " 'regi', REGI, 'uj', UJ, 'login', LOGIN, 'idopont', IDOPONT) FROM ZVVALTOZAS ORDER BY VALTID");
}

QString PgSelect()
{
    // to_char fixes the time's text form whatever the session's date style, and the cast to text
    // lets PgEach read the row as plain bytes.
    return QStringLiteral("SELECT json_build_object('valtid', VALTID, 'tabla', TABLA, 'kulcs', KULCS, 'muvelet', MUVELET, 'mezo', MEZO,"
                          " 'regi', REGI, 'uj', UJ, 'login', LOGIN, 'idopont', to_char(IDOPONT, 'YYYY-MM-DD HH24:MI:SS'))::text"
                          " FROM zv_valtozas.ZVVALTOZAS ORDER BY VALTID");
}

QString TakeOver() { return QStringLiteral("SELECT zv_valtozas.atvesz($1::jsonb)"); }

bool PgEach(PGconn *c, const QString &sql, const std::function<bool(const QByteArray &)> &onRow, QString *error)
{
    // Single row mode can only be chosen right after sending, before the first PQgetResult.
    if (!PQsendQuery(c, sql.toUtf8().constData()) || !PQsetSingleRowMode(c)) {
        *error = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        // libpq takes no new command until PQgetResult has returned null, so the results are
        // drained on failure too.
        while (PGresult *r = PQgetResult(c))
            PQclear(r);
        return false;
    }
    bool ok = true;
    bool stopped = false;
    // Runs to the end even after a stop or an error; the remaining rows are fetched and dropped to
    // leave the connection usable.
    while (PGresult *r = PQgetResult(c)) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_SINGLE_TUPLE && ok && !stopped) {
            if (!onRow(QByteArray(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0)))) {
                stopped = true;
                ok = false;
            }
        } else if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK && ok) {
            *error = resultError(r, c);
            ok = false;
        }
        PQclear(r);
    }
    // If onRow has set its own error, such as a failed Chunks::add, that text stays.
    if (stopped && error->isEmpty())
        *error = OpsCommon::stoppedMessage();
    return ok;
}

Chunks::Chunks(PGconn *c, QStringList statements, std::function<bool(qint64)> onChunk)
    : m_c(c), m_statements(std::move(statements)), m_onChunk(std::move(onChunk))
{
}

// Three rows a, b, c build up as [a then ,b then ,c and flush adds the closing bracket. The size
// is tested after appending, so a chunk can pass the limit by part of its last row.
bool Chunks::add(const QByteArray &row, QString *error)
{
    m_buffer.append(m_pending ? ',' : '[');
    m_buffer.append(row);
    ++m_pending;
    return m_buffer.size() < kChunkBytes || flush(error);
}

bool Chunks::finish(QString *error) { return flush(error); }

bool Chunks::flush(QString *error)
{
    // With nothing pending no statement runs and onChunk is not called.
    if (!m_pending)
        return true;
    m_buffer.append(']');
    // The array goes as a text parameter, for which libpq relies on the terminating zero that
    // QByteArray keeps.
    const char *values[1] = {m_buffer.constData()};
    for (const QString &sql : std::as_const(m_statements)) {
        PGresult *r = PQexecParams(m_c, sql.toUtf8().constData(), 1, nullptr, values, nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            *error = QStringLiteral("ZVVALTOZAS: ") + resultError(r, m_c);
            PQclear(r);
            return false;
        }
        PQclear(r);
    }
    // Rows are counted once per chunk, however many statements ran on it, and only after all of
    // them succeeded.
    m_rows += m_pending;
    m_pending = 0;
    m_buffer.clear();
    if (m_onChunk && !m_onChunk(m_rows)) {
        *error = OpsCommon::stoppedMessage();
        return false;
    }
    return true;
}

}
