// The wage query's totals (its view "3": one row per employee and month) and
// its list of registrations (view "1") filled into the query grid through the
// connection object, against the bare GROUP BY and the bare SELECT of the
// list read with a forward-only QSqlQuery, over 100 000 work
// registrations of 50 employees in 24 months, on each engine: the whole two
// years, and the one month the screen opens on. The summary gives the time
// ratio; run with --benchmark_repetitions=N to take the best of N.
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
const int kRegistrations = 100000;
const int kEmployees = 50;
const int kDays = 730;  // 2023.01.01 - 2024.12.30: 24 months

using Env = BenchEnv;
std::map<int, Env> g_envs;

// Builds the data set for an engine on the first call and returns it unchanged later. The
// benchmarks here only read, so they can share it in any order.
Env &env(Engine e)
{
    Env &x = g_envs[int(e)];
    if (x.db)
        return x;
    x.db = BenchDatabase(e, false);
    const bool pg = e == Engine::Postgres;
    const QString day = BenchDay(e, "2023-01-01", QStringLiteral("i % %1").arg(kDays));
    // The statements run in this order because later rows refer to earlier ones: the registrations
    // name the ticket, the element and the employees. Registration 1 falls on day offset 1
    // (2023-01-02), belongs to employee 1 + 7 % 50 = 8, and has quantity 6 with 1 rejected, so its
    // wage is (6 - 1) * 37.5 = 187.5. Changing these formulas changes the row counts that
    // expectedRows and expectedListRows work out.
    const QStringList setup{
        QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS) VALUES (1, '2', 'Mérő Kft.', 'Szeged')"),
        QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS) VALUES (1, '9005', 'matt')"),
        QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (1, 1, 'Mért termék')"),
        QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, BER) VALUES (1, 1, 1, 1, 'Mért elem', 37.5)"),
        QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY) VALUES (1, 1, 1, 1, 1000000)"),
        QStringLiteral("INSERT INTO DOLGOZO (DOLGID, LOGNEV, BEOSZT, NEV) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM n WHERE i < %1) SELECT i, 'DOLG' || i, '1', 'Dolgozó ' || i FROM n")
            .arg(kEmployees),
        QStringLiteral("INSERT INTO TERMMOZG (TERMMID, TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT, KORA, KPERC, BORA, "
                       "BPERC, BER) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT i, 1, 1, 1 + (i * 7) % %2, %3, 5 + i % 20, i % 3, '08', '00', '10', '00', "
                       "(5 + i % 20 - i % 3) * 37.5 FROM n")
            .arg(kRegistrations)
            .arg(kEmployees)
            .arg(day),
    };
    for (const QString &sql : setup)
        if (!x.db->adminSql(sql))
            qFatal("bench rows: %s", qPrintable(sql));
    // Statistics are gathered explicitly on PostgreSQL only, after the bulk insert, so that both
    // the grid's query and the bare one are planned for the filled tables.
    if (pg && !x.db->adminSql(QStringLiteral("ANALYZE")))
        qFatal("bench statistics");
    x.h = BenchAdmin(*x.db);
    return x;
}

// The filters: the whole two years, or November 2024.
CFieldList filters(bool month)
{
    // An empty value leaves the filter open. The employee is open in both cases, so the month
    // selects 50 employees and not one.
    return {{QStringLiteral("DOLGID"), QString(), 15, FieldType::Int32},
            {QStringLiteral("AKTEV"), month ? QVariant(2024) : QVariant(QString()), 15, FieldType::Text},
            {QStringLiteral("HONAP"), month ? QVariant(11) : QVariant(QString()), 15, FieldType::Text}};
}

// Relies on each employee having a registration in each month: 50 rows for one month, 50 * 24 =
// 1200 for all. This holds because a given day recurs every 730 registrations, which shifts 7 * i
// by 10 modulo 50, so the day reaches five employees; any ten consecutive days reach all 50. Other
// values of kEmployees, kDays or the factor 7 can break it.
int expectedRows(bool month) { return month ? kEmployees : kEmployees * 24; }

// The registrations of November 2024: 30 days of the 730, each day every 730th registration.
int expectedListRows(bool month)
{
    if (!month)
        return kRegistrations;
    int n = 0;
    // Day offset 670 is 2024-11-01 (365 days of 2023 plus 305 of the leap year 2024) and 700 is
    // 2024-12-01. Since 100000 = 136 * 730 + 720, each of the 30 days comes up 137 times, giving
    // 4110 rows. The loop counts them because the total is not a whole number of 730-day rounds.
    for (int i = 1; i <= kRegistrations; ++i)
        n += i % kDays >= 670 && i % kDays < 700;
    return n;
}

// Serves both views: list picks view "1", otherwise the totals of view "3". The grid and its data
// object are set up before the loop, so only refreshing and reading are timed.
void Grid(benchmark::State &state, Engine e, bool month, bool list)
{
    Env &x = env(e);
    QueryGrid grid;
    grid.resize(800, 600);
    CGridDef def;
    def.Grid = &grid;
    def.SQLNezet = QStringLiteral("frm006");
    def.NezetQry = list ? QStringLiteral("1") : QStringLiteral("3");
    CGridData data(*x.h->ado);
    data.Init(def);
    CFieldList params = filters(month);
    for (auto _ : state) {
        data.GridRefresh(params);
        // The rest of the rows come between events.
        while (data.Reading())
            QCoreApplication::processEvents();
    }
    // An exact comparison, so a filter that lets through too much fails as surely as one that
    // loses rows. It looks at the state after the last pass.
    if (data.GetRows() != (list ? expectedListRows(month) : expectedRows(month)))
        state.SkipWithError("rows");
}

QString bareSql(Engine e, bool month)
{
    // PostgreSQL groups on the month's first day. The other branch treats MIKOR as text and groups
    // on its first seven characters, such as 2024-11. The half-open range takes in the whole of
    // November, and in text form it works because ISO dates sort in date order. Without a month
    // the place marker becomes empty and no WHERE is left.
    if (e == Engine::Postgres)
        return QStringLiteral("SELECT DOLGID, date_trunc('month', MIKOR) AS HO, COUNT(*), SUM(MENNY), SUM(SELEJT), SUM(BER) "
                              "FROM TERMMOZG %1 GROUP BY DOLGID, date_trunc('month', MIKOR)")
            .arg(month ? QStringLiteral("WHERE MIKOR >= DATE '2024-11-01' AND MIKOR < DATE '2024-12-01'") : QString());
    return QStringLiteral("SELECT DOLGID, SUBSTR(MIKOR, 1, 7) AS HO, COUNT(*), SUM(MENNY), SUM(SELEJT), SUM(BER) "
                          "FROM TERMMOZG %1 GROUP BY DOLGID, SUBSTR(MIKOR, 1, 7)")
        .arg(month ? QStringLiteral("WHERE MIKOR >= '2024-11-01' AND MIKOR < '2024-12-01'") : QString());
}

// The list's columns, joins and order with the days compared as stored.
QString bareListSql(Engine e, bool month)
{
    // PostgreSQL's ROUND with a number of digits takes only NUMERIC, hence the cast there and back
    // to a double; SQLite rounds the value directly.
    const bool pg = e == Engine::Postgres;
    // The left joins keep a registration whose customer, element or product is missing, and
    // COALESCE stops one null part from making the joined text null. The id at the end of the
    // ordering settles ties. The hu collation has to be known to the connection, which is why Bare
    // runs this on the connection object's own database. The three-argument arg() fills all
    // markers in one pass.
    return QStringLiteral("SELECT M.TERMMID, U.NEV, M.MIKOR, D.NEV, M.TERMJEGYID, "
                          "COALESCE(T.NEV, '') || ' / ' || COALESCE(E.NEV, ''), "
                          "COALESCE(M.KORA, '') || ':' || COALESCE(M.KPERC, '') || '-' || COALESCE(M.BORA, '') || ':' || COALESCE(M.BPERC, ''), "
                          "M.MENNY, M.SELEJT, %1, %2 "
                          "FROM TERMMOZG M JOIN DOLGOZO D ON D.DOLGID = M.DOLGID JOIN TERMJEGY J ON J.TERMJEGYID = M.TERMJEGYID "
                          "LEFT JOIN UGYFEL U ON U.UGYFID = J.UGYFID LEFT JOIN TERMTETEL E ON E.TERMTID = M.TERMTID "
                          "LEFT JOIN TERMEK T ON T.TERMID = E.TERMID %3 "
                          "ORDER BY M.MIKOR, COALESCE(D.NEV, '') COLLATE hu, M.TERMMID")
        .arg(pg ? QStringLiteral("CAST(ROUND(CAST(E.BER AS NUMERIC), 4) AS DOUBLE PRECISION)") : QStringLiteral("ROUND(E.BER, 4)"),
             pg ? QStringLiteral("CAST(ROUND(CAST(M.BER AS NUMERIC), 2) AS DOUBLE PRECISION)") : QStringLiteral("ROUND(M.BER, 2)"),
             !month ? QString()
             : pg   ? QStringLiteral("WHERE M.MIKOR >= DATE '2024-11-01' AND M.MIKOR < DATE '2024-12-01'")
                    : QStringLiteral("WHERE M.MIKOR >= '2024-11-01' AND M.MIKOR < '2024-12-01'"));
}

void Bare(benchmark::State &state, Engine e, bool month, bool list)
{
    Env &x = env(e);
    QSqlQuery q(x.h->ado->GetCnn().database());
    q.setForwardOnly(true);
    // Prepared once outside the timing. The dates are written into the text, so there is nothing
    // to bind in the loop.
    q.prepare(list ? bareListSql(e, month) : bareSql(e, month));
    // Has to match the number of columns selected in bareListSql and bareSql; a column added there
    // is not read until it is counted here.
    const int cols = list ? 11 : 6;
    int rows = 0;
    for (auto _ : state) {
        if (!q.exec())
            state.SkipWithError("exec");
        // Reset on each pass so that the check after the loop sees one result and not the sum of
        // all passes.
        rows = 0;
        while (q.next()) {
            for (int i = 0; i < cols; ++i) {
                // Converts each value to text, as a plain fetch would leave out work that filling
                // a grid with text also needs.
                QString s = q.value(i).toString();
                benchmark::DoNotOptimize(s);
            }
            ++rows;
        }
        q.finish();
    }
    if (rows != (list ? expectedListRows(month) : expectedRows(month)))
        state.SkipWithError("rows");
}

// The period is part of the name, for example "/bare-list/24months", so the two periods keep
// separate times. The summary calls this with the same arguments as the registration.
std::string name(Engine e, const char *what, bool month)
{
    return TestDb::engineName(e).toStdString() + "/" + what + (month ? "/month" : "/24months");
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object is built, which is when Qt chooses its platform; an
    // existing setting wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<Engine> engines = BenchEngines();
    for (Engine e : engines)
        for (bool month : {false, true}) {
            // Both benchmark functions take the month first and the list flag last, so false here
            // means the totals. Real time also counts the waiting for a database server, which
            // this process's CPU time would miss.
            benchmark::RegisterBenchmark(name(e, "totals", month).c_str(), Grid, e, month, false)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(name(e, "bare", month).c_str(), Bare, e, month, false)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(name(e, "list", month).c_str(), Grid, e, month, true)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(name(e, "bare-list", month).c_str(), Bare, e, month, true)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-12s %-7s %-9s %10s %10s %7s\n", "engine", "view", "period", "ours ms", "bare ms", "ratio");
    for (Engine e : engines)
        for (bool list : {false, true})
            for (bool month : {false, true}) {
                const double t = reporter.ms[name(e, list ? "list" : "totals", month)];
                const double b = reporter.ms[name(e, list ? "bare-list" : "bare", month)];
                // The line is printed even without a bare time; the ratio is then shown as 0
                // instead of dividing by zero.
                std::printf("%-12s %-7s %-9s %10.2f %10.2f %7.2f\n", TestDb::engineName(e).toStdString().c_str(),
                            list ? "list" : "totals", month ? "month" : "24 months", t, b, b > 0 ? t / b : 0.0);
            }
    // Has to happen before main returns: app is destroyed then, and the static map only
    // afterwards.
    g_envs.clear();
    return 0;
}
