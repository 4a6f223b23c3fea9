// The product price update after an element changed, on each engine: the
// screen's path (the sum, the three updates and their counts through the
// connection object, in one transaction) against the same three set-based
// UPDATE statements run bare in one transaction. A product with N open
// tickets and 5 N work registrations on its element; every run changes the
// element first, so that every ticket and every wage is rewritten.
#include "BenchSupport.h"
#include "CadminADO.h"
#include "DbFixture.h"
#include "PriceCarryOver.h"
#include "UiServices.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Engine = DbConnection::Engine;

// Answers Ok without showing anything, so that a message raised during the update cannot hold up a
// run.
class Silent : public IMessageService
{
public:
    int show(const QString &, const QString &, Msg::Icon, Msg::Buttons) override { return Msg::Ok; }
};

// The keys of one measured product and of its single element.
struct Product
{
    int termid = 0;
    int termtid = 0;
    int runs = 0;  // across the library's repeated calls, so each run changes the element
};

// The connection is declared after the database and so is destroyed before it.
struct Env
{
    std::unique_ptr<TestDb> db;
    std::unique_ptr<AdoHarness> h;
    std::map<int, Product> products;  // by ticket count
};

// The first cell as a number. A MAX or MIN over no rows still returns a row, with null in it,
// which reads as 0; only a failed or rowless query stops the run.
int scalar(TestDb &db, const QString &sql, const QVariantList &binds = {})
{
    DbRows r;
    if (!db.adminSql(sql, binds, &r) || r.rows.isEmpty())
        qFatal("setup query failed: %s", qPrintable(sql));
    return r.rows[0][0].toInt();
}

// Inserts in the order of the references: product, element, tickets, work. Each new key is read
// back with MAX, which holds as long as keys ascend and nothing else inserts meanwhile.
Product makeProduct(TestDb &db, int tickets)
{
    Product p;
    if (!db.adminSql(QStringLiteral("INSERT INTO TERMEK (UGYFID, NEV, EGYSAR, GARN) VALUES (1, ?, 0, 'n')"),
                     {QStringLiteral("Mérőtermék %1").arg(tickets)}))
        qFatal("product");
    p.termid = scalar(db, QStringLiteral("SELECT MAX(TERMID) FROM TERMEK"));
    if (!db.adminSql(QStringLiteral("INSERT INTO TERMTETEL (TERMID, ANYAGKID, DB, NEV, M2, M2AR, ALAPAR, EGYSAR, REZSI, BER) "
                                    "VALUES (?, 1, 1, 'Mérőelem', 1, 783, 783, 900, 15, 62.64)"),
                     {p.termid}))
        qFatal("element");
    p.termtid = scalar(db, QStringLiteral("SELECT MAX(TERMTID) FROM TERMTETEL"));
    // Quantities run from 1 to 7. SZAMLAZ is 'n' throughout, so the update's filter on invoiced
    // tickets leaves none of them out.
    if (!db.adminSql(QStringLiteral("INSERT INTO TERMJEGY (UGYFID, TERMID, ANYAGKID, MENNY, AR, AFAK, ENGFELAR, FIZET, SZAMLAZ) "
                                    "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                                    "SELECT 1, ?, 1, I % 7 + 1, 0, 27, 0, 'n', 'n' FROM N"),
                     {tickets, p.termid}))
        qFatal("tickets");
    // The work rows below count up from this key, which relies on the tickets having consecutive
    // keys.
    const int firstTicket = scalar(db, QStringLiteral("SELECT MIN(TERMJEGYID) FROM TERMJEGY WHERE TERMID = ?"), {p.termid});
    if (!db.adminSql(QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MENNY, SELEJT, BER) "
                                    "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                                    "SELECT ? + I % ?, ?, 1, 3, I % 2, 0 FROM N"),
                     {5 * tickets - 1, firstTicket, tickets, p.termtid}))
        qFatal("work");
    return p;
}

// Released before the application object: the connections need it.
std::map<int, Env> envs;

// Built on first use and kept, since the library calls a benchmark function several times. The
// callers fetch it before their timed loop, so the setup is not measured.
Env &env(Engine e)
{
    Env &x = envs[int(e)];
    if (!x.db) {
        x.db = BenchDatabase(e, true);
        // The same sizes as the arguments registered in main; at() would throw for any other.
        for (int n : {1000, 5000, 10000})
            x.products[n] = makeProduct(*x.db, n);
        x.h = BenchAdmin(*x.db);
    }
    return x;
}

// The element changed since the last run: a new price and wage per piece.
void changeElement(Env &x, Product &p)
{
    const int run = ++p.runs;
    // Alternates between two states: run 1 sets 901 and 63.64, run 2 sets 900 and 62.64. Setup
    // starts from 900 and 62.64, so even the first run is a change, and the updates' "differs"
    // conditions match the rows again every time.
    const double price = 900 + run % 2, wage = 62.64 + run % 2;
    // Sent with no transaction open, which the VACUUM further down also requires.
    if (!x.h->ado->GetCnn().execRaw(QStringLiteral("UPDATE TERMTETEL SET EGYSAR = ?, BER = ? WHERE TERMTID = ?"),
                                     {price, wage, p.termtid}))
        qFatal("element change");
    // The server keeps the old row versions of every run; clear them outside the timing,
    // so that every run starts from the same tables.
    if (x.db->engine() == Engine::Postgres)
        for (const char *t : {"TERMEK", "TERMJEGY", "TERMMOZG", "TERMTETEL"})
            x.h->ado->GetCnn().execRaw(QStringLiteral("VACUUM ") + QLatin1String(t));
}

void ScreenPath(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    Product &p = x.products.at(int(state.range(0)));
    Silent silent;
    // The service is given the address of a local object, so every way out of the loop has to
    // reach the reset at the end.
    UiServices::setMessages(&silent);
    // One list serves all iterations; only the two keys carry real values.
    CFieldList fields;
    fields.add(QStringLiteral("TERMID"), p.termid, FieldType::Int32);
    fields.add(QStringLiteral("TERMTID"), p.termtid, FieldType::Int32);
    fields.add(QStringLiteral("EGYSAR"), 0.0, FieldType::Double);
    fields.add(QStringLiteral("ADATUM"), QString(), FieldType::Date);
    fields.add(QStringLiteral("LOGIN"), QString(), FieldType::Text);
    for (auto _ : state) {
        state.PauseTiming();
        changeElement(x, p);
        state.ResumeTiming();
        const PriceUpdate r = updateProductPrice(*x.h->ado, fields);
        // Checks that the work was really done, as a run that rewrote too little would look fast.
        // For 1000 tickets it wants exactly 1000 tickets and at least 2000 wages.
        if (!r.ok || r.tickets != state.range(0) || r.wages < 2 * state.range(0)) {
            std::fprintf(stderr, "update: ok %d, tickets %d, wages %d\n", int(r.ok), r.tickets, r.wages);
            state.SkipWithError("price update");
            // SkipWithError only marks the run as failed; leaving the loop is up to the caller.
            break;
        }
    }
    UiServices::setMessages(nullptr);
}

void BareStatements(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    Product &p = x.products.at(int(state.range(0)));
    // The same connection as the screen's path, so that both are measured under the same session
    // settings.
    DbConnection &cnn = x.h->ado->GetCnn();
    const QString login = QStringLiteral("ADMIN");
    const QDate today = QDate::currentDate();
    // The statements of rpc_UpdTermekAr, rpc_UpdTermJegyAr and rpc_UpdTermJegyBer.
    const QString product = QStringLiteral(
        "UPDATE TERMEK SET EGYSAR = (SELECT COALESCE(SUM(E.EGYSAR), 0) FROM TERMTETEL E WHERE E.TERMID = ?), "
        "ADATUM = ?, LOGIN = ? WHERE TERMID = ?");
    // Used twice, as the new value and in the condition, so a ticket whose price is already right
    // is not written. Four pieces at 901 with no surcharge give 3604.
    const QString net = QStringLiteral("COALESCE(TERMJEGY.MENNY, 0) * COALESCE(T.EGYSAR, 0) + COALESCE(TERMJEGY.ENGFELAR, 0)");
    const QString tickets = QStringLiteral("UPDATE TERMJEGY SET AR = ") + net
                            + QStringLiteral(", ADATUM = ?, LOGIN = ? FROM TERMEK T WHERE T.TERMID = TERMJEGY.TERMID "
                                             "AND TERMJEGY.TERMID = ? AND COALESCE(TERMJEGY.SZAMLAZ, 'n') <> 'y' "
                                             "AND (TERMJEGY.AR IS NULL OR TERMJEGY.AR <> ")
                            + net + QLatin1Char(')');
    // The wage to a millionth, as the registration stores it.
    const QString wage =
        QStringLiteral("ROUND((COALESCE(TERMMOZG.MENNY, 0) - COALESCE(TERMMOZG.SELEJT, 0)) * COALESCE(E.BER, 0) * 1000000) / 1000000");
    // Built the same way as the ticket update: 3 pieces less 1 reject at 63.64 give 127.28, and a
    // row already holding that is passed over.
    const QString wages = QStringLiteral("UPDATE TERMMOZG SET BER = ") + wage
                          + QStringLiteral(", ADATUM = ?, LOGIN = ? FROM TERMTETEL E WHERE E.TERMTID = TERMMOZG.TERMTID "
                                           "AND E.TERMID = ? AND (TERMMOZG.BER IS NULL OR TERMMOZG.BER <> ")
                          + wage + QLatin1Char(')');
    for (auto _ : state) {
        state.PauseTiming();
        changeElement(x, p);
        state.ResumeTiming();
        // Begin and commit both fall inside the measured time.
        if (cnn.beginTransaction() != 1) {
            state.SkipWithError("begin");
            break;
        }
        // The product goes first, because the ticket prices are computed from its new EGYSAR.
        // Values are bound by position, and the first failure stops the chain.
        const bool ok = cnn.execRaw(product, {p.termid, today, login, p.termid})
                        && cnn.execRaw(tickets, {today, login, p.termid})
                        && cnn.execRaw(wages, {today, login, p.termid});
        // commit() stands before ok, so it is called even when a statement failed; either failure
        // ends the benchmark.
        if (!cnn.commit() || !ok) {
            for (const DbError &err : cnn.errors())
                std::fprintf(stderr, "%s\n", qPrintable(err.description));
            state.SkipWithError("bare updates");
            break;
        }
    }
}

// Prints, after the usual table, the screen's path over the bare statements.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Collects the time per iteration under the full benchmark name. Aggregates carry their own
    // suffix and so get their own entries, while plain repetitions share a name and the last one
    // stays.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (!r.error_occurred && r.iterations > 0
                && (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean" || r.aggregate_name == "median"))
                m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    // Runs after the last benchmark, when both halves of each pair have been collected.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nscreen path / bare statements (goal <= 1.5):\n");
        for (const auto &[name, t] : m_times) {
            const std::string::size_type at = name.find("ScreenPath");
            if (at == std::string::npos)
                continue;
            std::string bare = name;
            // 10 is the length of "ScreenPath"; the rest of the name, with engine and size, stays
            // the same and so finds the partner.
            bare.replace(at, 10, "BareStatements");
            // find() adds no entry to the map being walked. A partner that was filtered out or
            // failed just leaves the line away; 12 ms over 10 ms prints 1.20.
            const auto b = m_times.find(bare);
            if (b != m_times.end() && b->second > 0)
                std::printf("  %-36s %10.2f ms  bare %10.2f ms  ratio %.2f\n", name.c_str(), t, b->second, t / b->second);
        }
    }

private:
    // In milliseconds, the unit that main registers for every case.
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    // Exists before any connection is opened, since env() runs only once the benchmarks do.
    QCoreApplication app(argc, argv);
    for (Engine e : TestDb::engines()) {
        const std::string n = TestDb::engineName(e).toStdString();
        // Two functions at three sizes make six cases per engine. Real time is used because the
        // server's work does not show in this process's CPU time.
        for (auto [name, fn] : {std::pair{"ScreenPath", &ScreenPath}, std::pair{"BareStatements", &BareStatements}})
            benchmark::RegisterBenchmark((std::string(name) + "/" + n).c_str(), fn, e)
                ->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
    }
    // Takes the library's own options out of argv, such as a filter that selects cases.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // As a global, the map would otherwise be destroyed after main, when app is already gone.
    envs.clear();
    return 0;
}
