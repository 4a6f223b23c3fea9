/*
 * Prepares a statement in the constructor, binds and reads it in runFirst and releases it in the
 * destructor, with one branch for SQLite and one for PostgreSQL. SQLite takes the placeholders as
 * written and is asked for each name when binding. PostgreSQL gets the text rewritten by
 * numbered(), and the name list made there fixes the order of the arguments. The native handle
 * belongs to the DbConnection, which therefore has to outlive this object.
 */
#include "CApiQuery.h"

#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {
// Gives each server statement its own name, as a session refuses to prepare a name already in use.
int g_statements = 0;

// :NAME placeholders as $1, $2, ... in their order of first use; quoted texts
// and :: casts are left alone.
QString numbered(const QString &sql, QStringList *names)
{
    QString out;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Copies a quoted run whole, or the rest of the text if it is not closed. A doubled quote
        // simply reads as two adjoining runs.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype to = end < 0 ? sql.size() : end + 1;
            out += sql.mid(i, to - i);
            i = to - 1;
            continue;
        }
        // Takes both colons at once, or the second would start a placeholder in x::text.
        if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            out += QStringLiteral("::");
            ++i;
            continue;
        }
        // A digit cannot start a name here, so an array slice such as a[1:2] stays as it is.
        if (c == QLatin1Char(':') && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            qsizetype n = names->indexOf(name);
            if (n < 0) {
                names->append(name);
                n = names->size() - 1;
            }
            out += QLatin1Char('$') + QString::number(n + 1);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QByteArray valueText(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate).toUtf8();
    return v.toString().toUtf8();
}

// Empty text counts as null, the same rule as in BenchValues.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}
}

CApiQuery::CApiQuery(DbConnection &cnn, const QString &sql) : m_cnn(cnn)
{
    m_pg = cnn.engine() == DbConnection::Engine::Postgres;
    if (!m_pg) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        // On failure st stays null, so the destructor has nothing to finalize.
        m_ok = sqlite3_prepare_v2(cnn.sqliteHandle(), text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK;
        m_stmt = st;
        return;
    }
    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    m_name = "bench_capi_" + QByteArray::number(++g_statements);
    const QByteArray text = numbered(sql, &m_params).toUtf8();
    // No parameter types are given; the server infers them from where each $n stands.
    PGresult *r = PQprepare(c, m_name.constData(), text.constData(), 0, nullptr);
    m_ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!m_ok)
        qWarning("C API prepare: %s", PQresultErrorMessage(r));
    PQclear(r);
}

CApiQuery::~CApiQuery()
{
    if (m_stmt)
        sqlite3_finalize(static_cast<sqlite3_stmt *>(m_stmt));
    // Only a statement that was really prepared is dropped, and only while the connection still
    // has a handle.
    if (m_pg && m_ok)
        if (PGconn *c = static_cast<PGconn *>(m_cnn.pgHandle()))
            PQclear(PQexec(c, ("DEALLOCATE " + m_name).constData()));
}

int CApiQuery::run(const QHash<QString, QVariant> &values) { return runFirst(values, 0, nullptr); }

int CApiQuery::runFirst(const QHash<QString, QVariant> &values, int first, qint64 *firstNs)
{
    if (!m_ok)
        return -1;
    QElapsedTimer t;
    t.start();
    int rows = 0;
    m_cells = 0;
    // Called after each row is counted, so it fires once, at row number `first`; with a time
    // pointer, `first` has to be at least 1.
    auto mark = [&] {
        if (firstNs && rows == first)
            *firstNs = t.nsecsElapsed();
    };
    if (!m_pg) {
        auto *st = static_cast<sqlite3_stmt *>(m_stmt);
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            // The name comes with its leading colon, skipped below by name + 1. A parameter
            // without a name is bound as null.
            const char *name = sqlite3_bind_parameter_name(st, i);
            const QVariant v = name ? values.value(QString::fromUtf8(name + 1).toUpper()) : QVariant();
            if (isNull(v)) {
                sqlite3_bind_null(st, i);
            } else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong) {
                // Integers keep their type, because SQLite orders numbers and texts apart where no
                // column affinity converts them.
                sqlite3_bind_int64(st, i, v.toLongLong());
            } else {
                const QByteArray b = valueText(v);
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which b frees at the end of this
                // block.
                sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        const int n = sqlite3_column_count(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                QString s = p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
                benchmark::DoNotOptimize(s);
            }
            m_cells += n;
            ++rows;
            mark();
        }
        // A statement must be reset before it can be bound again. rc already holds the outcome of
        // the last step.
        sqlite3_reset(st);
        // With fewer rows than asked for, the first screenful is the whole result.
        if (firstNs && rows < first)
            *firstNs = t.nsecsElapsed();
        return rc == SQLITE_DONE ? rows : -1;
    }
    PGconn *c = static_cast<PGconn *>(m_cnn.pgHandle());
    QList<QByteArray> texts;
    QVector<const char *> args;
    for (const QString &name : std::as_const(m_params)) {
        const QVariant v = values.value(name);
        // texts owns the bytes that args points to. Growing the list moves the QByteArray objects
        // but not their heap data, so earlier pointers stay valid.
        texts << (isNull(v) ? QByteArray() : valueText(v));
        args << (isNull(v) ? nullptr : texts.last().constData());
    }
    // What the driver left unread, as its own next statement would read it.
    while (PGresult *left = PQgetResult(c))
        PQclear(left);
    // Single rows when the first screenful is timed apart, the whole result otherwise.
    if (!PQsendQueryPrepared(c, m_name.constData(), int(args.size()), args.constData(), nullptr, nullptr, 0)) {
        qWarning("C API: %s", PQerrorMessage(c));
        return -1;
    }
    // The mode can only be chosen between sending the query and fetching its first result.
    if (firstNs)
        PQsetSingleRowMode(c);
    bool ok = true;
    // Read on to the null result even after an error; until then the connection accepts no new
    // command.
    while (PGresult *r = PQgetResult(c)) {
        const ExecStatusType s = PQresultStatus(r);
        // In single-row mode each row is its own result, followed by an empty PGRES_TUPLES_OK;
        // otherwise one result holds all rows. The same loop serves both.
        if (s == PGRES_TUPLES_OK || s == PGRES_SINGLE_TUPLE) {
            const int n = PQnfields(r);
            for (int row = 0; row < PQntuples(r); ++row) {
                for (int i = 0; i < n; ++i) {
                    QString v = PQgetisnull(r, row, i) ? QString()
                                                       : QString::fromUtf8(PQgetvalue(r, row, i), PQgetlength(r, row, i));
                    benchmark::DoNotOptimize(v);
                }
                m_cells += n;
                ++rows;
                mark();
            }
        } else if (s != PGRES_COMMAND_OK) {
            qWarning("C API: %s", PQresultErrorMessage(r));
            ok = false;
        }
        PQclear(r);
    }
    if (firstNs && rows < first)
        *firstNs = t.nsecsElapsed();
    return ok ? rows : -1;
}
