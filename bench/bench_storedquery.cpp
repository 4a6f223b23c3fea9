// A stored-query call through the connection object (the catalogue query and
// the statement, one round trip on the server) against a bare prepared
// QSqlQuery and the engine's C library running the same statement, on each
// engine. The summary gives the ratios of the best runs; run with
// --benchmark_repetitions=N.
#include "BenchSupport.h"
#include "CApiQuery.h"
#include "DbFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Engine = DbConnection::Engine;
const char *kSql = "SELECT LOGNEV, NEV FROM DOLGOZO WHERE UPPER(LOGNEV) = UPPER(:UID) ORDER BY DOLGID";
const char *kUpdate = "UPDATE DOLGOZO SET MEGJ = :MEGJ WHERE DOLGID = :DOLGID";

using Env = BenchEnv;

// Released before the application object: the connections need it.
std::map<int, Env> envs;

// Builds the database and the connection for an engine on first use and hands back the same entry
// afterwards. Google Benchmark may call a function several times while it settles the iteration
// count, and the benchmarks of one engine share the entry, so the set-up cost is paid once.
// References into a std::map stay valid when entries for other engines are added.
Env &env(Engine e)
{
    Env &x = envs[int(e)];
    if (!x.db) {
        x.db = BenchDatabase(e, true);
        // ExecThroughConnection calls the update by this name, so it has to be in the catalogue
        // before that benchmark runs. A failure ends the program, so a half-built entry is not
        // reused.
        if (!x.db->addQuery(QStringLiteral("rpc_UpdBench"), {{"DOLGID", 3}, {"MEGJ", 8}}, QString::fromLatin1(kUpdate)))
            qFatal("bench query");
        x.h = BenchAdmin(*x.db);
    }
    return x;
}

void FillArrayThroughConnection(benchmark::State &state, Engine e)
{
    // Fetched before the loop: timing starts with the range-for, so building the database on a
    // first call is not measured.
    Env &x = env(e);
    CFieldList p{{QStringLiteral("UID"), QStringLiteral("admin")}};
    CArray out;
    for (auto _ : state)
        if (x.h->ado->FillArray(QStringLiteral("rpc_GetUserID"), p, out) != 1)
            state.SkipWithError("FillArray");
}

void ExecThroughConnection(benchmark::State &state, Engine e)
{
    Env &x = env(e);
    // The same row gets the same text on each pass, so the table's contents do not drift between
    // iterations.
    CFieldList p{{QStringLiteral("DOLGID"), 1, FieldType::Int32}, {QStringLiteral("MEGJ"), QStringLiteral("mérés")}};
    for (auto _ : state)
        if (!x.h->ado->Exec(QStringLiteral("rpc_UpdBench"), p))
            state.SkipWithError("Exec");
}

void BarePrepared(benchmark::State &state, Engine e, bool readRows)
{
    Env &x = env(e);
    // Uses the connection that the stored-query call goes through, so the difference measured is
    // the layer above QtSql and not another session.
    QSqlQuery q(x.h->ado->GetCnn().database());
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(readRows ? kSql : kUpdate));
    for (auto _ : state) {
        if (readRows) {
            q.bindValue(QStringLiteral(":UID"), QStringLiteral("admin"));
        } else {
            q.bindValue(QStringLiteral(":DOLGID"), 1);
            q.bindValue(QStringLiteral(":MEGJ"), QStringLiteral("mérés"));
        }
        if (!q.exec())
            state.SkipWithError("exec");
        QList<QVariant> row;
        // For the update readRows is false, and the short circuit keeps next() from being called
        // on a statement without a result set.
        while (readRows && q.next())
            row = {q.value(0), q.value(1)};
        // Releases the result but keeps the prepared statement, so the next pass only binds and
        // executes.
        q.finish();
        benchmark::DoNotOptimize(row);
    }
}

void CApi(benchmark::State &state, Engine e, bool readRows)
{
    Env &x = env(e);
    CApiQuery q(x.h->ado->GetCnn(), QString::fromLatin1(readRows ? kSql : kUpdate));
    // An error set before the loop makes the range-for start with no iterations, so run() is not
    // reached on a statement that failed to prepare.
    if (!q.ok())
        state.SkipWithError("prepare");
    // The keys are the placeholder names without the colon that bindValue needs in BarePrepared.
    const QHash<QString, QVariant> values = readRows ? QHash<QString, QVariant>{{QStringLiteral("UID"), QStringLiteral("admin")}}
                                                     : QHash<QString, QVariant>{{QStringLiteral("DOLGID"), 1},
                                                                                {QStringLiteral("MEGJ"), QStringLiteral("mérés")}};
    for (auto _ : state)
        if (q.run(values) < 0)
            state.SkipWithError("run");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<Engine> engines = BenchEngines();
    for (Engine e : engines) {
        // The summary rebuilds these names to look up the times, so a change to a suffix here has
        // to be repeated there.
        const std::string n = TestDb::engineName(e).toStdString();
        benchmark::RegisterBenchmark((n + "/FillArray/CadminADO").c_str(), FillArrayThroughConnection, e);
        benchmark::RegisterBenchmark((n + "/FillArray/bare").c_str(), BarePrepared, e, true);
        benchmark::RegisterBenchmark((n + "/FillArray/capi").c_str(), CApi, e, true);
        benchmark::RegisterBenchmark((n + "/Exec/CadminADO").c_str(), ExecThroughConnection, e);
        benchmark::RegisterBenchmark((n + "/Exec/bare").c_str(), BarePrepared, e, false);
        benchmark::RegisterBenchmark((n + "/Exec/capi").c_str(), CApi, e, false);
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-11s %-10s %10s %10s %10s %8s %8s\n", "engine", "call", "ours us", "bare us", "C us", "/bare", "/C");
    for (Engine e : engines)
        for (const char *what : {"FillArray", "Exec"}) {
            const std::string n = TestDb::engineName(e).toStdString() + "/" + what + "/";
            const double o = reporter.ms[n + "CadminADO"] * 1000, b = reporter.ms[n + "bare"] * 1000,
                         c = reporter.ms[n + "capi"] * 1000;
            // Printed only when all three times are positive, which also keeps zero out of the two
            // divisions.
            if (o > 0 && b > 0 && c > 0)
                std::printf("%-11s %-10s %10.1f %10.1f %10.1f %8.2f %8.2f\n", TestDb::engineName(e).toStdString().c_str(),
                            what, o, b, c, o / b, o / c);
        }
    std::fflush(stdout);
    benchmark::Shutdown();
    // The map has static storage and would otherwise be destroyed after main returns, when app is
    // already gone.
    envs.clear();
    return 0;
}
