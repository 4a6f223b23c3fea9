/*
 * Runs one stored query in three ways on the same connection and prints the medians as one line of
 * a table. BenchCompare leads: it takes the statement behind the screen's view, prepares it once
 * for QtSql and once for the C library, then in each repetition refreshes the grid, reads the bare
 * query and runs the C statement. Each reading adds its milliseconds to a list in BenchTimes,
 * which BenchLine reduces to medians and ratios. The screen has to be built beforehand, as its
 * view definition supplies the query's name.
 */
#pragma once
// A grid fill timed as the program sees it, beside the same statement read
// bare through QtSql and through the engine's own C library.
#include "BenchSupport.h"
#include "CApiQuery.h"
#include "CGridData.h"
#include "QueryGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <benchmark/benchmark.h>

struct BenchTimes
{
    // Milliseconds, one entry per repetition: the grid's first rows, the whole grid, the QtSql
    // reading and the better C reading.
    QList<double> first, all, bare, capi;
    int rows = 0;
    double bytesPerCell = 0;
};

// Sorts its own copy, so the caller keeps the order of the runs. An even count gives the upper
// middle value: 1, 2, 3, 4 gives 3.
inline double BenchMedian(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A grid as a query screen has it, shown.
struct BenchGridScreen
{
    // Declared before data, so destroyed after it: def points at the grid and data was set up from
    // def.
    QueryGrid grid;
    CGridDef def;
    CGridData data;
    BenchGridScreen(CadminADO &ado, const QString &group, const QString &view) : data(ado)
    {
        grid.resize(1000, 640);
        grid.show();
        def.Grid = &grid;
        def.SQLNezet = group;
        def.NezetQry = view;
        data.Init(def);
    }
    // The refresh until its first rows are shown, and until all are in (ms).
    void refresh(CFieldList &params, double *first, double *all)
    {
        QElapsedTimer t;
        t.start();
        data.GridRefresh(params);
        // Delivers the events already posted, so their work counts towards the first rows.
        QCoreApplication::sendPostedEvents();
        *first = t.nsecsElapsed() / 1e6;
        // The remaining rows come in while events are processed; if none are outstanding, both
        // times are nearly equal.
        while (data.Reading())
            QCoreApplication::processEvents();
        *all = t.nsecsElapsed() / 1e6;
    }
};

// The statement read bare: forward only, every cell as text.
inline int BenchBareRead(QSqlQuery &q, const QHash<QString, QVariant> &values, const QStringList &names)
{
    // Bound under the statement's own spelling but looked up in upper case, as BenchValues stores
    // the keys.
    for (const QString &n : names)
        q.bindValue(QLatin1Char(':') + n, values.value(n.toUpper()));
    if (!q.exec())
        return -1;
    const int cols = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < cols; ++i) {
            QString s = q.value(i).toString();
            benchmark::DoNotOptimize(s);
        }
        ++rows;
    }
    // Releases the result so that the same prepared query can be executed again in the next
    // repetition.
    q.finish();
    return rows;
}

// The :NAME placeholders of a statement, as QtSql binds them.
inline QStringList BenchPlaceholders(const QString &sql)
{
    QStringList names;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A doubled quote inside a text flips the flag twice and so leaves it unchanged.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // In x::text the first colon fails on the character after it and the second on the one
        // before it.
        if (quoted || c != QLatin1Char(':') || (i > 0 && sql[i - 1] == QLatin1Char(':')) || i + 1 >= sql.size()
            || !(sql[i + 1].isLetterOrNumber() || sql[i + 1] == QLatin1Char('_')))
            continue;
        qsizetype j = i + 1;
        while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
            ++j;
        const QString n = sql.mid(i + 1, j - i - 1);
        if (!names.contains(n))
            names << n;
        // The loop's own increment then lands on the first character after the name.
        i = j - 1;
    }
    return names;
}

// An empty text becomes null here, and of two fields with the same name the later one wins.
inline QHash<QString, QVariant> BenchValues(const CFieldList &params)
{
    QHash<QString, QVariant> v;
    for (const CField &f : params)
        v.insert(f.Name.toUpper(), f.Value.metaType().id() == QMetaType::QString && f.Value.toString().isEmpty()
                                       ? QVariant() : f.Value);
    return v;
}

// reps times, the three readings one after the other each time.
inline BenchTimes BenchCompare(TestDb &db, CadminADO &ado, BenchGridScreen &screen, CFieldList &params, int reps)
{
    BenchTimes t;
    const QString sql = BenchStoredSql(db, screen.def.SQL);
    const QHash<QString, QVariant> values = BenchValues(params);
    QSqlQuery bare(ado.GetCnn().database());
    bare.setForwardOnly(true);
    if (!bare.prepare(sql))
        qFatal("bare prepare");
    const QStringList names = BenchPlaceholders(sql);
    CApiQuery capi(ado.GetCnn(), sql);
    if (!capi.ok())
        qFatal("C API statement");
    for (int i = 0; i < reps; ++i) {
        double first = 0, all = 0;
        screen.refresh(params, &first, &all);
        t.first << first;
        t.all << all;
        QElapsedTimer c;
        c.start();
        const int b = BenchBareRead(bare, values, names);
        t.bare << c.nsecsElapsed() / 1e6;
        // The engine's library as fast as it goes: the whole result at once,
        // or (the server) row by row as it comes.
        c.restart();
        const int n = capi.run(values);
        double best = c.nsecsElapsed() / 1e6;
        // Passing a time pointer makes runFirst read row by row; the faster of the two ways is
        // kept, so 42 and 37 ms give 37.
        if (ado.GetCnn().engine() == DbConnection::Engine::Postgres) {
            qint64 ignored = 0;
            c.restart();
            capi.runFirst(values, 1, &ignored);
            best = std::min(best, c.nsecsElapsed() / 1e6);
        }
        t.capi << best;
        t.rows = screen.data.GetRows();
        // A difference only warns and the times stay in; a failed reading counts as -1.
        if (b != n || (n != t.rows && !(n == 0 && t.rows == 0)))
            qWarning("rows: grid %d, bare %d, C API %d", t.rows, b, n);
    }
    // One row and one column are left out: 1001 by 11 gives 10000 cells. The lower bound of 1
    // avoids a division by zero.
    const double cells = double(std::max(1, screen.grid.Rows() - 1)) * double(std::max(1, screen.grid.Cols() - 1));
    t.bytesPerCell = double(screen.grid.cells().storageBytes()) / cells;
    return t;
}

inline void BenchHeader()
{
    std::printf("%-11s %-36s %7s %9s %9s %9s %9s %7s %7s %6s\n", "engine", "what", "rows", "first ms", "all ms",
                "bare ms", "C ms", "all/bare", "all/C", "B/cell");
}

inline void BenchLine(DbConnection::Engine e, const QString &what, const BenchTimes &t)
{
    const double all = BenchMedian(t.all), bare = BenchMedian(t.bare), capi = BenchMedian(t.capi);
    std::printf("%-11s %-36s %7d %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f %6.1f\n",
                TestDb::engineName(e).toStdString().c_str(), qPrintable(what), t.rows, BenchMedian(t.first), all, bare,
                capi, bare > 0 ? all / bare : 0.0, capi > 0 ? all / capi : 0.0, t.bytesPerCell);
    std::fflush(stdout);
}
