// Paint consumption over 20 000 tickets and 100 000 registrations in 30
// colours and 24 months, on each engine: the analysis's colour view filled
// into the query grid with its chart read from the grid, as the screen does,
// and its ticket view, against the bare SQL aggregate (the same sums per
// ticket and per colour and month, read with a forward-only QSqlQuery); and
// the work program proposal for 500 open tickets in 30 colours, the ordering
// alone and with the open tickets read from the database. The summary gives
// the ratios; run with --benchmark_repetitions=N to take the best of N.
#include "BenchSupport.h"
#include "CGridData.h"
#include "DbFixture.h"
#include "HuFormat.h"
#include "PaintConsumption.h"
#include "ProgramProposal.h"
#include "QueryGrid.h"
#include "WorkProgramProposal.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

using Engine = DbConnection::Engine;
const int kTickets = 20000;
const int kRegistered = 19000;  // tickets 19 001-20 000 have paint but no registration
const int kRegistrations = 100000;
const int kColours = 30;
const int kProducts = 100;
const int kDays = 730;  // 2023.01.01 - 2024.12.30
const int kOpen = 500;

// One filled database and its connection per engine, shared by all cases of that engine. main()
// empties the map while the application object still exists.
std::map<int, BenchEnv> g_envs;

// Fills the database on the first call for an engine and returns the same entry afterwards. The
// benchmarks call it before their timed loops, so the filling is never measured.
BenchEnv &env(Engine e)
{
    BenchEnv &x = g_envs[int(e)];
    if (x.db)
        return x;
    x.db = BenchDatabase(e, false);
    // Gives the numbers 1 to %1 as n(i), one row of test data for each. The place markers of the
    // statements added to it go on from %2, because each arg() replaces the lowest marker left. A
    // modulo sign in these texts needs the space after it, or Qt would take "%3" for a marker.
    const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    // Spreads the days evenly over the ticket numbers, with integer division after the
    // multiplication. Registration 1 gets offset 0 + 1 = 1, registration 19 000 gets 18 999 * 727
    // / 19 000 + 1 = 727. The highest possible offset is 726 + 2 = 728, which stays inside the 730
    // days and so inside the 24 months.
    const QString regDay = BenchDay(e, "2023-01-01", QStringLiteral("((i - 1) % %1) * %2 / %1 + i % 3").arg(kRegistered).arg(kDays - 3));
    // The same spread by ticket number: ticket 1 gets offset 0, ticket 20 000 gets 726.
    const QString moveDay = BenchDay(e, "2023-01-01", QStringLiteral("(i - 1) * %1 / %2").arg(kDays - 3).arg(kTickets));
    const QString deadline = BenchDay(e, "2024-12-20", QStringLiteral("i % 40"));
    // Parents come before the rows that refer to them. Product p owns the items 2p - 1 and 2p, and
    // a registration must name an item of its own ticket's product. Registration 20 000 falls on
    // ticket 1 000, which has product 100, and takes item 200 - 0 = 200. SELEJT is i % 4 / 3 in
    // integers, so it is 1 for every fourth registration and 0 otherwise. The row counts checked
    // by the benchmarks follow from these formulas, so change them together.
    const QStringList setup{
        QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS) VALUES (1, '2', 'Mérő Kft.', 'Szeged')"),
        QStringLiteral("INSERT INTO DOLGOZO (DOLGID, BEOSZT, NEV) VALUES (1, '1', 'Festő')"),
        (series + QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, FEDES) "
                                 "SELECT i, CAST(1000 + i * 37 AS VARCHAR(12)), 'PE matt', 100, 3000 + i * 50, 8 + i % 4 FROM n"))
            .arg(kColours),
        (series + QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) SELECT i, 1, 'Termék ' || i FROM n")).arg(kProducts),
        (series + QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) "
                                 "SELECT i, (i + 1) / 2, 1, 1 + i % 2, 'Elem ' || i, 0.1 + (i % 9) * 0.1 FROM n"))
            .arg(2 * kProducts),
        (series + QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, FIZET, SZAMLAZ) "
                                 "SELECT i, 1, (i - 1) % %2 + 1, (i - 1) % %3 + 1, %4, 20, %5, 'n', 'n' FROM n"))
            .arg(kTickets)
            .arg(kProducts)
            .arg(kColours)
            .arg(moveDay, deadline),
        (series + QStringLiteral("INSERT INTO TERMMOZG (TERMMID, TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) "
                                 "SELECT i, (i - 1) % %2 + 1, 2 * (((i - 1) % %2) % %3 + 1) - i % 2, 1, %4, 3 + i % 5, i % 4 / 3 FROM n"))
            .arg(kRegistrations)
            .arg(kRegistered)
            .arg(kProducts)
            .arg(regDay),
        // An issue to every ticket but the first 500, a return from every fourth.
        (series + QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) "
                                 "SELECT (i - 1) % %2 + 1, i, '3', 0.5 + (i % 7) * 0.1, %3 FROM n WHERE i > 500"))
            .arg(kTickets)
            .arg(kColours)
            .arg(moveDay),
        (series + QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) "
                                 "SELECT (i - 1) % %2 + 1, i, '4', 0.1, %3 FROM n WHERE i > 500 AND i % 4 = 0"))
            .arg(kTickets)
            .arg(kColours)
            .arg(moveDay),
        // 500 open tickets of the last days are not yet registered nor in the program.
        QStringLiteral("UPDATE TERMJEGY SET SORSZAM = 1 WHERE TERMJEGYID <= %1").arg(kTickets - kOpen),
        QStringLiteral("UPDATE TERMJEGY SET NYVDATUM = %1 WHERE TERMJEGYID > %2")
            .arg(BenchDay(e, "2024-12-01", QStringLiteral("0")))
            .arg(kTickets - kOpen),
    };
    for (const QString &sql : setup)
        if (!x.db->adminSql(sql))
            qFatal("bench rows: %s", qPrintable(sql));
    // The tables have just been filled, and without fresh statistics PostgreSQL would plan the
    // joins on poor estimates.
    if (e == Engine::Postgres && !x.db->adminSql(QStringLiteral("ANALYZE")))
        qFatal("bench statistics");
    x.h = BenchAdmin(*x.db);
    return x;
}

// None of the three filters is set, and the callers expect the full set of rows: 20 000 tickets or
// 720 colour rows.
CFieldList filters()
{
    return {{QStringLiteral("RAL"), QString(), 15, FieldType::Text},
            {QStringLiteral("AKTEV"), QString(), 15, FieldType::Text},
            {QStringLiteral("HONAP"), QString(), 15, FieldType::Text}};
}

// 30 colours in each of 24 months make 720 rows. This holds only while the generated days put
// every colour into every month.
const int kColourRows = kColours * 24;

// The screen's refresh: the view into the grid, and in the colour view the chart from its cells.
void Grid(benchmark::State &state, Engine e, bool tickets)
{
    // Database, grid and parameters are made ready here, so the loop measures refreshes of a grid
    // that already exists.
    BenchEnv &x = env(e);
    QueryGrid grid;
    grid.resize(800, 600);
    CGridDef def;
    def.Grid = &grid;
    def.SQLNezet = QStringLiteral("frm020");
    // The two views share one name in SQLNezet and are told apart by this value: "1" for the
    // tickets, "2" for the colours.
    def.NezetQry = tickets ? QStringLiteral("1") : QStringLiteral("2");
    CGridData data(*x.h->ado);
    data.Init(def);
    CFieldList params = filters();
    ConsumptionChart chart;
    for (auto _ : state) {
        // May return while rows are still being read, so the wait below belongs to the measured
        // time.
        data.GridRefresh(params);
        // The rest of the rows come between events.
        while (data.Reading())
            QCoreApplication::processEvents();
        if (!tickets) {
            DbRows rows;
            // Row 0 of the grid holds no data, so the reading starts at 1.
            for (int r = 1; r < grid.Rows(); ++r) {
                double v = 0;
                // The chart takes rows of six values, of which only places 0, 1 and 5 are filled
                // from the grid. Cell 6 is text in Hungarian number format and has to be parsed
                // back; if that fails, place 5 stays an invalid QVariant and not a zero.
                QVector<QVariant> row{grid.TextMatrix(r, 1), grid.TextMatrix(r, 2), {}, {}, {}, {}};
                if (HuFormat::parseNumber(grid.TextMatrix(r, 6), &v))
                    row[5] = v;
                rows.rows << row;
            }
            chart = consumptionChart(rows);
        }
    }
    // Checked once after the loop, on the last refresh: a view that comes back short is reported
    // as an error and not as a fast time.
    if (data.GetRows() != (tickets ? kTickets : kColourRows))
        state.SkipWithError("rows");
    if (!tickets && chart.colours.size() != kColours)
        state.SkipWithError("chart");
}

// The chart's own read (when the grid shows another view).
void Chart(benchmark::State &state, Engine e)
{
    BenchEnv &x = env(e);
    CFieldList params = filters();
    int n = 0;
    for (auto _ : state)
        n = int(readConsumption(*x.h->ado, params).rows.rows.size());
    // Must agree with the colour view, which has one row per colour and month.
    if (n != kColourRows)
        state.SkipWithError("rows");
}

// The sums the analysis stands on, nothing more: per ticket the good surface
// and the paint moved, then per colour and month.
QString bareSql(Engine e, bool tickets)
{
    // The month comes from the last registration, or from the last paint movement when the ticket
    // has no registration. PostgreSQL formats the date; for SQLite the first seven characters of
    // the stored text are year and month.
    const bool pg = e == Engine::Postgres;
    const QString month = pg ? QStringLiteral("to_char(COALESCE(R.U, K.U), 'YYYY.MM')")
                             : QStringLiteral("SUBSTR(COALESCE(R.U, K.U), 1, 7)");
    // Registrations and movements are summed per ticket before the join; joined raw, each
    // registration would be repeated for each movement and both sums would grow. Ticket 20 000 has
    // an issue of 0.6 and a return of 0.1, so TENY is 0.5, while IGENY and FT are NULL for want of
    // registrations. The first 500 tickets are the reverse case, with no TENY. The WHERE keeps a
    // ticket that has either side.
    const QString perTicket =
        QStringLiteral("SELECT J.TERMJEGYID, A.RAL, %1 AS HO, R.F / A.FEDES AS IGENY, K.KI - K.VI AS TENY, "
                       "(K.KI - K.VI - R.F / A.FEDES) * A.EGYSAR AS FT "
                       "FROM TERMJEGY J "
                       "LEFT JOIN (SELECT M.TERMJEGYID, SUM((M.MENNY - M.SELEJT) * E.M2) AS F, MAX(M.MIKOR) AS U "
                       "           FROM TERMMOZG M JOIN TERMTETEL E ON E.TERMTID = M.TERMTID GROUP BY M.TERMJEGYID) R "
                       "  ON R.TERMJEGYID = J.TERMJEGYID "
                       "LEFT JOIN (SELECT G.TERMJEGYID, SUM(CASE WHEN G.MOZG = '3' THEN G.MENNY ELSE 0 END) AS KI, "
                       "                  SUM(CASE WHEN G.MOZG = '4' THEN G.MENNY ELSE 0 END) AS VI, MAX(G.ADATUM) AS U "
                       "           FROM ANYAGMOZG G WHERE G.MOZG IN ('3', '4') GROUP BY G.TERMJEGYID) K "
                       "  ON K.TERMJEGYID = J.TERMJEGYID "
                       "JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID "
                       "WHERE R.TERMJEGYID IS NOT NULL OR K.TERMJEGYID IS NOT NULL")
            .arg(month);
    if (tickets)
        return perTicket;
    // The outer SUMs pass over the NULLs of one-sided tickets, while COUNT(*) still counts those
    // tickets.
    return QStringLiteral("SELECT T.HO, T.RAL, COUNT(*), SUM(T.IGENY), SUM(T.TENY), SUM(T.TENY - T.IGENY), SUM(T.FT) "
                          "FROM (%1) T GROUP BY T.HO, T.RAL")
        .arg(perTicket);
}

void Bare(benchmark::State &state, Engine e, bool tickets)
{
    BenchEnv &x = env(e);
    QSqlQuery q(x.h->ado->GetCnn().database());
    // Has to be set before the query runs. It lets Qt hand over the rows without keeping them for
    // moving back, which would add to the bare time.
    q.setForwardOnly(true);
    q.prepare(bareSql(e, tickets));
    // The number of columns in the two statements of bareSql(); it changes with their SELECT
    // lists.
    const int cols = tickets ? 6 : 7;
    int rows = 0;
    for (auto _ : state) {
        if (!q.exec())
            state.SkipWithError("exec");
        rows = 0;
        while (q.next()) {
            // Every value is turned into text, so that the bare figure includes fetching the
            // columns and not just stepping over rows. DoNotOptimize keeps the compiler from
            // dropping the unused string.
            for (int i = 0; i < cols; ++i) {
                QString s = q.value(i).toString();
                benchmark::DoNotOptimize(s);
            }
            ++rows;
        }
        // Releases the result set, so the prepared statement can be executed again in the next
        // iteration.
        q.finish();
    }
    if (rows != (tickets ? kTickets : kColourRows))
        state.SkipWithError("rows");
}

// 500 open tickets in 30 colours, deadlines over twelve weeks, ten a day.
QList<ProposalTicket> openTickets()
{
    // The fixed seed gives the same tickets on every run, so times and counters can be compared
    // between runs.
    QRandomGenerator rng(500);
    QList<ProposalTicket> list;
    const QDate day(2024, 12, 2);
    // bounded(84) - 3 lies between -3 and 80, so the deadlines run from 2024-11-29 to 2025-02-20
    // and a few have passed before the program's first day. The deadline is drawn before the
    // colour; swapping the two would give another list from the same seed.
    for (int i = 0; i < kOpen; ++i)
        list << ProposalTicket{i + 1, day.addDays(int(rng.bounded(84)) - 3), QString::number(int(rng.bounded(kColours)))};
    return list;
}

void Proposal(benchmark::State &state)
{
    // Made outside the loop: this case times the ordering alone, and ReadAndPropose adds the
    // database read.
    const QList<ProposalTicket> list = openTickets();
    ProgramProposal p;
    for (auto _ : state) {
        p = proposeProgram(list, {QDate(2024, 12, 2), 10});
        benchmark::DoNotOptimize(p.order.data());
    }
    // The counters come from the last pass; the input is the same each time.
    state.counters["changes"] = p.changes;
    state.counters["deadline_changes"] = p.deadlineChanges;
    state.counters["late"] = p.late;
    state.counters["late_by_deadline"] = p.lateByDeadline;
}

CFieldList programFilters()
{
    // These values have to fit the rows made in env(). The 500 open tickets carry 'n' in FIZET and
    // SZAMLAZ, were moved to 2024-12-01 to match the year 2024, and have deadlines from 2024-12-20
    // on, after the date given here.
    return {{QStringLiteral("UGYFID"), QString(), 15, FieldType::Int32},
            {QStringLiteral("TERMID"), QString(), 15, FieldType::Int32},
            {QStringLiteral("ANYAGKID"), QString(), 15, FieldType::Int32},
            {QStringLiteral("HATARIDO"), QDate(2024, 1, 1), 15, FieldType::Date},
            {QStringLiteral("FIZET"), QStringLiteral("n"), 15, FieldType::Text},
            {QStringLiteral("SZAMLAZ"), QStringLiteral("n"), 15, FieldType::Text},
            {QStringLiteral("AKTEV"), QStringLiteral("2024"), 15, FieldType::Text},
            {QStringLiteral("HONAP"), QString(), 15, FieldType::Text}};
}

void ReadAndPropose(benchmark::State &state, Engine e)
{
    BenchEnv &x = env(e);
    CFieldList params = programFilters();
    ProgramProposal p;
    int n = 0;
    for (auto _ : state) {
        // Reading, converting and ordering are all inside the timing, as one request for a
        // proposal needs all three.
        const OpenTickets open = readOpenTickets(*x.h->ado, params);
        n = int(open.tickets.size());
        p = proposeProgram(proposalTickets(open.tickets), {QDate(2024, 12, 2), 10});
    }
    // env() sets SORSZAM on all tickets but the last 500, so any other number means the read
    // picked the wrong tickets.
    if (n != kOpen)
        state.SkipWithError("open tickets");
    state.counters["changes"] = p.changes;
    state.counters["deadline_changes"] = p.deadlineChanges;
}

// Used both to register a case and to find its time in the summary, so the two spellings cannot
// drift apart.
std::string name(Engine e, const char *what) { return TestDb::engineName(e).toStdString() + "/" + what; }

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform while QApplication is constructed, so the default is set before
    // that. A value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<Engine> engines = BenchEngines();
    benchmark::RegisterBenchmark("proposal/500-tickets-30-colours", Proposal)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (Engine e : engines) {
        benchmark::RegisterBenchmark(name(e, "colours").c_str(), Grid, e, false)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(name(e, "bare-colours").c_str(), Bare, e, false)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(name(e, "tickets").c_str(), Grid, e, true)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(name(e, "bare-tickets").c_str(), Bare, e, true)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(name(e, "chart-read").c_str(), Chart, e)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(name(e, "read-and-propose").c_str(), ReadAndPropose, e)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-12s %-10s %10s %10s %7s\n", "engine", "view", "ours ms", "bare ms", "ratio");
    for (Engine e : engines)
        for (const char *view : {"colours", "tickets"}) {
            const double t = reporter.ms[name(e, view)];
            // Relies on the bare case being registered under the view's name with "bare-" in
            // front. A case left out by a filter has no time, and the ratio is then printed as 0.
            const double b = reporter.ms[name(e, (std::string("bare-") + view).c_str())];
            std::printf("%-12s %-10s %10.2f %10.2f %7.2f\n", TestDb::engineName(e).toStdString().c_str(), view, t, b,
                        b > 0 ? t / b : 0.0);
        }
    std::printf("\nproposal, 500 tickets in 30 colours: %.2f ms (limit 100 ms)\n",
                reporter.ms["proposal/500-tickets-30-colours"]);
    for (Engine e : engines)
        std::printf("%-12s read and propose: %.2f ms\n", TestDb::engineName(e).toStdString().c_str(),
                    reporter.ms[name(e, "read-and-propose")]);
    // Closes the databases here, before app goes out of scope; as a global the map would otherwise
    // outlive it.
    g_envs.clear();
    return 0;
}
