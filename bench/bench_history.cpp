// What the change history costs, on each engine: 10 000 ticket updates as
// the ticket screen writes them (rpc_UpdTermJegy through the connection
// object, every column, two of them changed), once with the history's
// triggers as installed and once on a database whose ticket table has them
// switched off. Two ways: all in one transaction, where nothing else hides
// the triggers' cost, and each update in a transaction of its own, as the
// screen saves one ticket. The summary prints the ratios (goal <= 1.5); run
// with --benchmark_repetitions=N to take the best of N.
#include "BenchSupport.h"
#include "CRecordDef.h"
#include "CadminADO.h"
#include "DbFixture.h"
#include "DbTransaction.h"
#include "TableCatalogue.h"
#include "UiServices.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Engine = DbConnection::Engine;
const int kTickets = 10000;

class Silent : public IMessageService
{
public:
    int show(const QString &, const QString &, Msg::Icon, Msg::Buttons) override { return Msg::Ok; }
};

struct Env
{
    std::unique_ptr<TestDb> db;
    std::unique_ptr<AdoHarness> h;
    QList<CFieldList> tickets;  // every column of each ticket, as the screen hands them over
    int runs = 0;
};

// Released before the application object: the connections need it.
std::map<std::pair<int, bool>, Env> envs;

Env &env(Engine e, bool history)
{
    Env &x = envs[{int(e), history}];
    if (x.db)
        return x;
    x.db = BenchDatabase(e, true);
    if (!history) {
        const QStringList off = e == Engine::Postgres
                                    ? QStringList{QStringLiteral("ALTER TABLE TERMJEGY DISABLE TRIGGER ZVV_TERMJEGY")}
                                    : QStringList{QStringLiteral("DROP TRIGGER ZVV_TERMJEGY_F"), QStringLiteral("DROP TRIGGER ZVV_TERMJEGY_M"),
                                                  QStringLiteral("DROP TRIGGER ZVV_TERMJEGY_T")};
        for (const QString &st : off)
            if (!x.db->adminSql(st))
                qFatal("history off: %s", qPrintable(st));
    }
    if (!x.db->adminSql(QStringLiteral(
            "INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, AR, AFAK, ENGFELAR, "
            "FIZET, SZAMLAZ, SZLATIP, MEGJ, ADATUM, LOGIN) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT 1000 + i, T.UGYFID, T.TERMID, 1 + (i % 12), %2, 1 + (i % 40), %2, (1 + (i % 40)) * T.EGYSAR, 27, 0, "
            "'n', 'n', '2', 'Mérés ' || i, %2, 'ADMIN' FROM n JOIN TERMEK T ON T.TERMID = 1 + (i % 17)")
                               .arg(kTickets)
                               .arg(BenchDay(e, "2031-03-01", QStringLiteral("i % 28")))))
        qFatal("bench rows");
    x.db->adminSql(QStringLiteral("ANALYZE TERMJEGY"));
    x.h = BenchAdmin(*x.db);

    CRecordDef *def = Tables().Find(QStringLiteral("TERMJEGY"));
    QStringList names;
    QList<quint8> types;
    def->RecordSourceName();
    for (QString f = def->Field(); !f.isEmpty(); f = def->Field()) {
        names << f;
        types << def->FieldType();
    }
    DbRows rows;
    if (!x.db->adminSql(QStringLiteral("SELECT ") + names.join(QStringLiteral(", "))
                            + QStringLiteral(" FROM TERMJEGY WHERE TERMJEGYID > 1000 ORDER BY TERMJEGYID"),
                        {}, &rows)
        || rows.rows.size() != kTickets)
        qFatal("bench tickets");
    for (const auto &row : std::as_const(rows.rows)) {
        CFieldList f;
        for (int i = 0; i < names.size(); ++i)
            f.add(names[i], row[i], types[i]);
        x.tickets << f;
    }
    return x;
}

// Each run writes other values than the one before: MENNY and MEGJ change.
void change(Env &x)
{
    const int run = ++x.runs;
    for (CFieldList &f : x.tickets) {
        CField *menny = f.find(QStringLiteral("MENNY"));
        menny->Value = menny->Value.toInt() + (run % 2 ? 1 : -1);
        f.find(QStringLiteral("MEGJ"))->Value = QStringLiteral("Mérés %1").arg(run);
    }
    // The server keeps the old row versions of every run; clear them outside the timing.
    if (x.db->engine() == Engine::Postgres)
        x.h->ado->GetCnn().execRaw(QStringLiteral("VACUUM TERMJEGY"));
}

void Updates(benchmark::State &state, Engine e, bool history, bool oneTransaction)
{
    Env &x = env(e, history);
    Silent silent;
    UiServices::setMessages(&silent);
    CadminADO &ado = *x.h->ado;
    for (auto _ : state) {
        state.PauseTiming();
        change(x);
        state.ResumeTiming();
        bool ok = true;
        if (oneTransaction) {
            DbTransaction tr(ado);
            for (CFieldList &f : x.tickets)
                ok = ok && ado.Exec(QStringLiteral("rpc_UpdTermJegy"), f);
            ok = ok && tr.commit();
        } else {
            for (CFieldList &f : x.tickets) {
                DbTransaction tr(ado);
                ok = ok && ado.Exec(QStringLiteral("rpc_UpdTermJegy"), f) && tr.commit();
            }
        }
        if (!ok) {
            state.SkipWithError("ticket updates");
            break;
        }
    }
    state.counters["updates"] = kTickets;
    UiServices::setMessages(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Tables().Build();
    for (Engine e : BenchEngines()) {
        const std::string n = TestDb::engineName(e).toStdString();
        for (bool one : {true, false})
            for (bool history : {true, false})
                benchmark::RegisterBenchmark(
                    (std::string(history ? "WithHistory/" : "WithoutHistory/") + n + (one ? "/one_transaction" : "/each_its_own")).c_str(),
                    Updates, e, history, one)
                    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nwith the history / without it, %d ticket updates (goal <= 1.5):\n", kTickets);
    for (Engine e : BenchEngines())
        for (const char *way : {"one_transaction", "each_its_own"}) {
            const std::string n = TestDb::engineName(e).toStdString() + "/" + way;
            const double with = reporter.ms["WithHistory/" + n], without = reporter.ms["WithoutHistory/" + n];
            if (with > 0 && without > 0)
                std::printf("  %-40s %10.1f ms / %10.1f ms = %.2f\n", n.c_str(), with, without, with / without);
        }
    benchmark::Shutdown();
    envs.clear();
    return 0;
}
