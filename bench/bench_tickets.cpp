// Tickets at volume, on each engine. Invoicing: registering 10 000 invoiceable
// tickets the way the invoicing dialog does (one transaction: the update of
// the printed keys gives back the keys and values it marked, which are
// compared with the print before the commit) against the same UPDATE run bare. The ticket query: filling its
// grid from its full view with 100 000 tickets against a bare forward-only
// read of the same statement. The summary prints the time ratios; run with
// --benchmark_repetitions=N to take the best of N. bench_views compares the
// ticket views with the C API as well.
#include "CGridData.h"
#include "BenchSupport.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "QueryGrid.h"
#include "Invoicing.h"

#include <QApplication>
#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Engine = DbConnection::Engine;
const int kTickets = 100000;
const int kInvoiceable = 10000;  // those taken in during March 2031, not invoiced yet

using Env = BenchEnv;
std::map<int, Env> g_envs;

// Fills the database once per engine; later calls return early on x.db. That pointer is set before
// the rows are in, but every failure in between ends the program, so a partly filled entry is not
// seen by a later call.
Env &env(Engine e)
{
    Env &x = g_envs[int(e)];
    if (x.db)
        return x;
    x.db = BenchDatabase(e, true);
    // Products 1..17 of the demo customers, paints 1..12; the last 10 000 in March 2031.
    const QString nyv = QStringLiteral("CASE WHEN i > %1 THEN ") + BenchDay(e, "2031-03-01", QStringLiteral("i % 28"))
                        + QStringLiteral(" ELSE ") + BenchDay(e, "2027-01-01", QStringLiteral("i % 1400")) + QStringLiteral(" END");
    // Ticket i gets the id 1000 + i. For i = 90001 that is id 91001, product 4, paint 2, quantity
    // 2 and a day offset of 9 in March 2031, with both flags 'n' and no invoice number. i % 28 is
    // at most 27, so these dates stay within March, while the older tickets end at 2030-10-31. The
    // join is an inner one: a missing product would silently drop its tickets. The inner %1 of nyv
    // is filled before it is inserted, or the outer arg() calls would take it for their own; "%
    // 28" is no place marker because of the space.
    const QString rows = QStringLiteral(
        "INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, AR, AFAK, ENGFELAR, "
        "FIZET, SZAMLAZ, SZLATIP, SZLASZ, MEGJ, ADATUM, LOGIN) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 1000 + i, T.UGYFID, T.TERMID, 1 + (i % 12), %2, 1 + (i % 40), %2, (1 + (i % 40)) * T.EGYSAR, 27, 0, "
        "CASE WHEN i > %3 THEN 'n' ELSE 'y' END, CASE WHEN i > %3 THEN 'n' ELSE 'y' END, '2', "
        "CASE WHEN i > %3 THEN NULL ELSE 'B/' || i END, 'Mérés ' || i, %2, 'ADMIN' "
        "FROM n JOIN TERMEK T ON T.TERMID = 1 + (i % 17)")
                             .arg(kTickets)
                             .arg(nyv.arg(kTickets - kInvoiceable))
                             .arg(kTickets - kInvoiceable);
    if (!x.db->adminSql(rows))
        qFatal("bench rows");
    // Gives the planner statistics that match the bulk insert; without them it could choose plans
    // on what it knew of the table before the load.
    if (!x.db->adminSql(QStringLiteral("ANALYZE TERMJEGY")))
        qFatal("bench statistics");
    x.h = BenchAdmin(*x.db);
    return x;
}

// An empty value leaves its filter open: GridFill passes empty strings throughout and expects all
// tickets. BareUpdate and BareRead bind nulls for the same filters, so a change here has to be
// matched in their bindings.
CFieldList filters(const QString &ev, const QString &honap, const QString &flag)
{
    CFieldList p;
    p.add(QStringLiteral("UGYFID"), QString(), FieldType::Int32);
    p.add(QStringLiteral("TERMID"), QString(), FieldType::Int32);
    p.add(QStringLiteral("ANYAGKID"), QString(), FieldType::Int32);
    p.add(QStringLiteral("HATARIDO"), QString(), FieldType::Date);
    p.add(QStringLiteral("FIZET"), flag);
    p.add(QStringLiteral("SZAMLAZ"), flag);
    p.add(QStringLiteral("AKTEV"), ev);
    p.add(QStringLiteral("HONAP"), honap);
    p.add(QStringLiteral("LOGIN"), QString());
    p.add(QStringLiteral("SZAMLASZAM"), QStringLiteral("2031/0001"));
    return p;
}

// Undoes a registration so that it can be repeated. The bound is 1000 + 100000 - 10000 = 91000, so
// ids 91001 to 101000 become invoiceable again. Without it a second iteration would find its
// tickets already marked.
void reopen(Env &x)
{
    if (!x.db->adminSql(QStringLiteral("UPDATE TERMJEGY SET SZAMLAZ = 'n', SZLASZ = NULL WHERE TERMJEGYID > ?"),
                        {1000 + kTickets - kInvoiceable}))
        qFatal("reopen");
}

void Register(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    // Collects message boxes during the run; the check at the end fails the benchmark if one was
    // raised, even when the row count is right.
    MessageRecorder msgs;
    CFieldList p = filters(QStringLiteral("2031"), QStringLiteral("3"), QStringLiteral("n"));
    int n = 0;
    for (auto _ : state) {
        // Reopening the tickets and taking the print are preparation, so they are kept off the
        // clock. The order matters: the print has to be taken after the reopening, or it would
        // miss the tickets marked by the previous pass.
        state.PauseTiming();
        reopen(x);
        InvoiceSet printed;  // the tickets of the print before
        countInvoiceable(*x.h->ado, p, &printed);
        state.ResumeTiming();
        const InvoiceRegistration r = registerInvoicing(*x.h->ado, p, printed);
        n = r.registered;
        if (r.outcome != InvoiceRegistration::Registered)
            state.SkipWithError("register");
    }
    // n holds the count of the last iteration only; the outcome was checked on each one.
    if (n != kInvoiceable || !msgs.boxes.isEmpty())
        state.SkipWithError("registered");
}

// The registration's own UPDATE, as the catalogue holds it, run bare on the
// same printed keys: no transaction of ours, no keys back, no comparison with
// the print.
void BareUpdate(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    MessageRecorder msgs;
    CFieldList p = filters(QStringLiteral("2031"), QStringLiteral("3"), QStringLiteral("n"));
    reopen(x);
    InvoiceSet printed;
    // Stops unless the print holds exactly the 10 000 tickets, as its keys decide what the bare
    // statement updates. They are read once, since reopen() restores the same tickets before each
    // pass.
    if (!countInvoiceable(*x.h->ado, p, &printed) || printed.count() != kInvoiceable)
        qFatal("printed keys");
    const QString keys = printed.keys();
    DbRows r;
    if (!x.db->adminSql(QStringLiteral("SELECT SqlText FROM MSysObjects WHERE Name = 'rpc_UpdSzamlaReg'"), {}, &r) || r.rows.isEmpty())
        qFatal("update text");
    QString sql = r.rows[0][0].toString();
    // Cuts the clause that returns the marked rows, leaving a plain UPDATE. The search is
    // case-sensitive and gives -1 when nothing is found, in which case the text is used whole.
    if (const qsizetype at = sql.lastIndexOf(QLatin1String("RETURNING")); at > 0)
        sql.truncate(at);
    QSqlQuery q(x.h->ado->GetCnn().database());
    q.prepare(sql);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reopen(x);
        state.ResumeTiming();
        // A QVariant built from a type alone is a null of that type, so these filters are bound as
        // NULL and not as 0 or an empty string.
        for (const char *name : {":UGYFID", ":TERMID", ":ANYAGKID"})
            q.bindValue(QLatin1String(name), QVariant(QMetaType::fromType<int>()));
        q.bindValue(QStringLiteral(":HATARIDO"), QVariant(QMetaType::fromType<QString>()));
        q.bindValue(QStringLiteral(":FIZET"), QStringLiteral("n"));
        q.bindValue(QStringLiteral(":SZAMLAZ"), QStringLiteral("n"));
        q.bindValue(QStringLiteral(":AKTEV"), QStringLiteral("2031"));
        q.bindValue(QStringLiteral(":HONAP"), QStringLiteral("3"));
        q.bindValue(QStringLiteral(":KULCSOK"), keys);
        q.bindValue(QStringLiteral(":SZAMLASZAM"), QStringLiteral("2031/0001"));
        // SQLite gets the day as ISO text, the other case a real date value.
        q.bindValue(QStringLiteral(":ADATUM"), e == Engine::Sqlite ? QVariant(QStringLiteral("2031-04-01")) : QVariant(QDate(2031, 4, 1)));
        q.bindValue(QStringLiteral(":LOGIN"), QStringLiteral("ADMIN"));
        if (!q.exec())
            state.SkipWithError("update");
        n = q.numRowsAffected();
    }
    if (n != kInvoiceable)
        state.SkipWithError("rows");
}

void GridFill(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    // Declared before data, which holds a pointer to it through def, so that the grid is destroyed
    // last.
    QueryGrid grid;
    grid.resize(800, 600);
    CGridDef def;
    def.Grid = &grid;
    def.SQLNezet = QStringLiteral("frm005");
    def.NezetQry = QStringLiteral("1");
    CGridData data(*x.h->ado);
    data.Init(def);
    CFieldList p = filters(QString(), QString(), QString());
    for (auto _ : state) {
        data.GridRefresh(p);
        // The rest of the rows come between events.
        while (data.Reading())
            QCoreApplication::processEvents();
    }
    // A lower bound and not an exact count, so tickets the database already held do not fail the
    // run.
    if (data.GetRows() < kTickets)
        state.SkipWithError("rows");
}

// The view's own statement, as the catalogue holds it, read bare.
void BareRead(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    DbRows r;
    if (!x.db->adminSql(QStringLiteral("SELECT SqlText FROM MSysObjects WHERE Name = 'viw_TermJegyLista'"), {}, &r) || r.rows.isEmpty())
        qFatal("view text");
    QSqlQuery q(x.h->ado->GetCnn().database());
    // Has to be set before execution; it lets the driver drop rows already passed instead of
    // keeping 100 000 of them.
    q.setForwardOnly(true);
    q.prepare(r.rows[0][0].toString());
    int rows = 0;
    for (auto _ : state) {
        for (const char *name : {":UGYFID", ":TERMID", ":ANYAGKID"})
            q.bindValue(QLatin1String(name), QVariant(QMetaType::fromType<int>()));
        for (const char *name : {":HATARIDO", ":FIZET", ":SZAMLAZ", ":AKTEV", ":HONAP"})
            q.bindValue(QLatin1String(name), QVariant(QMetaType::fromType<QString>()));
        if (!q.exec())
            state.SkipWithError("exec");
        rows = 0;
        // The statement comes from the catalogue, so its column count is asked for after execution
        // and not written down here.
        const int cols = q.record().count();
        while (q.next()) {
            for (int i = 0; i < cols; ++i) {
                // Turns each value into text so that the bare read pays for conversion too;
                // DoNotOptimize keeps the compiler from discarding the unused string.
                QString s = q.value(i).toString();
                benchmark::DoNotOptimize(s);
            }
            ++rows;
        }
        q.finish();
    }
    if (rows < kTickets)
        state.SkipWithError("rows");
}

// Used both to register the benchmarks and to look up their times, so the two cannot drift apart.
std::string name(Engine e, const char *what) { return TestDb::engineName(e).toStdString() + "/" + what; }

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the application object is built, so this has to come first. It
    // lets the grid work without a display, and a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<Engine> engines = BenchEngines();
    for (Engine e : engines) {
        // Real time is used because the work of a database server is done in another process, and
        // CPU time of this one would leave the waiting out.
        benchmark::RegisterBenchmark(name(e, "register").c_str(), Register, e)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(name(e, "bare-update").c_str(), BareUpdate, e)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(name(e, "grid").c_str(), GridFill, e)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(name(e, "bare-read").c_str(), BareRead, e)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-12s %-28s %10s %10s %7s\n", "engine", "what", "ours ms", "bare ms", "ratio");
    for (Engine e : engines)
        for (auto [ours, bare, what] : {std::tuple{"register", "bare-update", "register 10 000 tickets"},
                                        std::tuple{"grid", "bare-read", "ticket grid 100 000 rows"}}) {
            const double o = reporter.ms[name(e, ours)], b = reporter.ms[name(e, bare)];
            if (o > 0 && b > 0)
                std::printf("%-12s %-28s %10.2f %10.2f %7.2f\n", TestDb::engineName(e).toStdString().c_str(), what, o, b, o / b);
        }
    std::fflush(stdout);
    benchmark::Shutdown();
    // Closes the databases while app still exists; left to static destruction, they would go after
    // it.
    g_envs.clear();
    return 0;
}
