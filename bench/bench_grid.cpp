// Filling the query grid from a view (the grid data's refresh: view query
// through the connection object into the grid's cell store) against reading
// the same rows with a bare forward-only QSqlQuery, 10 columns, on each
// engine. The summary gives the time ratio and the grid's bytes per cell;
// run with --benchmark_repetitions=N to take the best of N.
#include "CGridData.h"
#include "BenchSupport.h"
#include "DbFixture.h"
#include "QueryGrid.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Engine = DbConnection::Engine;
// The rows are keyed from 1 to this number without gaps, so "UGYFID <= :N" returns exactly N rows.
// No size in kSizes may be larger.
const int kMaxRows = 100000;
const int kSizes[] = {1000, 10000, 100000};
// Both sides run this one text: env stores it as the grid's query and BareRead prepares it
// directly. Its ten columns are also counted in the view's headings and in BareRead's loop.
const char *kSql = "SELECT UGYFID, TIPUS, NEV, VAROS, IRSZ, CIM, TEL, VEZETO, ADOSZAM, ADATUM FROM UGYFEL "
                   "WHERE UGYFID <= :N ORDER BY UGYFID";

using Env = BenchEnv;

// Released before the application object, which the connections need.
std::map<int, Env> g_envs;

// Makes the engine's database on first use and hands the same one to every later call, so filling
// 100 000 rows is paid for once and outside the timed loops.
Env &env(Engine e)
{
    Env &x = g_envs[int(e)];
    if (x.db)
        return x;
    // Empty, without the demo rows, as the insert gives its own keys from 1 up and the row checks
    // count on nothing else being there.
    x.db = BenchDatabase(e, false);
    const QString date = BenchDay(e, "2025-01-01", QStringLiteral("i % 365"));
    // The spaces in "i % 4" and its like matter: written together, %4 would be a place marker to
    // arg(). Only %1, the row count, and %2, the date expression, are meant to be replaced.
    const QString rows = QStringLiteral(
        "INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS, IRSZ, CIM, TEL, VEZETO, ADOSZAM, ADATUM) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, '2', 'Ügyfél ' || i || ' Kft.', "
        "CASE i % 4 WHEN 0 THEN 'Szeged' WHEN 1 THEN 'Hódmezővásárhely' WHEN 2 THEN 'Makó' ELSE 'Szentes' END, "
        "'67' || (i % 100), 'Kossuth Lajos utca ' || (i % 200) || '.', '+36 62 ' || (100000 + i), "
        "'Vezető ' || i, (10000000 + i) || '-2-06', %2 FROM n")
                             .arg(kMaxRows)
                             .arg(date);
    if (!x.db->adminSql(rows))
        qFatal("bench rows");
    // Statistics now, not whenever the server's autovacuum gets to it mid-run.
    if (!x.db->adminSql(QStringLiteral("ANALYZE UGYFEL")))
        qFatal("bench statistics");
    if (!x.db->addQuery(QStringLiteral("bch_Ugyfelek"), {{"N", 3}}, QString::fromLatin1(kSql)))
        qFatal("bench query");
    // Ten headings and ten widths, one for each column of kSql. The keys 'bench' and '1' are what
    // GridFill asks for.
    if (!x.db->adminSql(QStringLiteral(
            "INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT) "
            "VALUES ('bench', '1', 'Mérés', 'bch_Ugyfelek', "
            "'|>Azonosító|<Típus|<Név|<Város|<Irsz|<Cím|<Telefon|<Vezető|<Adószám|<Dátum', "
            "'700,400,2400,1500,500,2400,1400,1800,1400,1000', 1, 2, 0)")))
        qFatal("bench view");
    // The login has to come before the plan setting, because SET holds for one session only and
    // both benchmarks run on this connection.
    x.h = BenchAdmin(*x.db);
    // Each size gets its own plan: a generic plan chosen after a few runs of
    // one size would make the other sizes' times depend on the run order.
    if (e == Engine::Postgres)
        QSqlQuery(x.h->ado->GetCnn().database()).exec(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    return x;
}

// Only GridRefresh is timed; the grid and its view definition are set up once before the loop.
void GridFill(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    const int n = int(state.range(0));
    QueryGrid grid;
    grid.resize(800, 600);
    CGridDef def;
    def.Grid = &grid;
    def.SQLNezet = QStringLiteral("bench");
    def.NezetQry = QStringLiteral("1");
    CGridData data(*x.h->ado);
    data.Init(def);
    CFieldList params{{QStringLiteral("N"), n, 15, FieldType::Int32}};
    for (auto _ : state)
        data.GridRefresh(params);
    if (data.GetRows() != n)
        state.SkipWithError("rows");
    // One row and one column are left out as headings, so a grid of 1001 rows and 11 columns
    // counts as 10 000 cells.
    const double cells = double(grid.Rows() - 1) * double(grid.Cols() - 1);
    // Read after the last refresh. The summary looks this counter up by the same text.
    state.counters["bytes/cell"] = double(grid.cells().storageBytes()) / cells;
    state.counters["chars/cell"] = double(grid.cells().poolChars()) / cells;
}

void BareRead(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    const int n = int(state.range(0));
    QSqlQuery q(x.h->ado->GetCnn().database());
    // Lets the driver hand rows over without keeping those already read; it must be set before the
    // query runs.
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kSql));
    int rows = 0;
    for (auto _ : state) {
        q.bindValue(QStringLiteral(":N"), n);
        if (!q.exec())
            state.SkipWithError("exec");
        // Starts again in each run, so the check after the loop sees the last run's count and not
        // a sum.
        rows = 0;
        while (q.next()) {
            for (int i = 0; i < 10; ++i) {
                // Turns each value into text and keeps the compiler from dropping the unused
                // result, so that the bare side pays for the conversion too.
                QString s = q.value(i).toString();
                benchmark::DoNotOptimize(s);
            }
            ++rows;
        }
        // Releases the result so that the next run can execute the same prepared statement again.
        q.finish();
    }
    if (rows != n)
        state.SkipWithError("rows");
}

// The row count is part of the name because SummaryReporter files times by function name, without
// the library's own argument suffix. Without it the three sizes would share one entry and only the
// fastest would survive.
std::string name(Engine e, const char *what, int rows)
{
    return TestDb::engineName(e).toStdString() + "/" + what + "/" + std::to_string(rows);
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication, which picks its platform when constructed. It lets the grid
    // exist on a machine without a display; a platform chosen by the user is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<Engine> engines = BenchEngines();
    for (Engine e : engines) {
        for (int rows : kSizes) {
            benchmark::RegisterBenchmark(name(e, "grid", rows).c_str(), GridFill, e)
                ->Arg(rows)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(name(e, "bare", rows).c_str(), BareRead, e)
                ->Arg(rows)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-12s %8s %10s %10s %7s %11s\n", "engine", "rows", "grid ms", "bare ms", "ratio", "bytes/cell");
    for (Engine e : engines)
        for (int rows : kSizes) {
            const std::string grid = name(e, "grid", rows);
            // Asking the map for a case that was filtered out or failed gives 0, and the next test
            // then skips its line and the division with it.
            const double g = reporter.ms[grid], b = reporter.ms[name(e, "bare", rows)];
            if (g <= 0 || b <= 0)
                continue;
            std::printf("%-12s %8d %10.2f %10.2f %7.2f %11.1f\n", TestDb::engineName(e).toStdString().c_str(), rows, g,
                        b, g / b, reporter.counters[grid]["bytes/cell"]);
        }
    std::fflush(stdout);
    benchmark::Shutdown();
    // Closes the connections while the application object still exists.
    g_envs.clear();
    return 0;
}
