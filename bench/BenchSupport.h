#pragma once
// What the benchmarks share: the engines they run on and the reporter that
// keeps each case's time for the ratio summary.
#include "DbFixture.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

// SQLite always; the server when the test server's settings are given.
inline QList<DbConnection::Engine> BenchEngines()
{
    QList<DbConnection::Engine> engines{DbConnection::Engine::Sqlite};
    if (!qEnvironmentVariable("ZV_PG_PORT").isEmpty())
        engines << DbConnection::Engine::Postgres;
    return engines;
}

// A new database of the engine, with the demo rows or empty; the run stops
// when it cannot be made.
inline std::unique_ptr<TestDb> BenchDatabase(DbConnection::Engine e, bool demo)
{
    auto db = std::make_unique<TestDb>(e, demo);
    if (!db->ok())
        qFatal("database: %s", qPrintable(db->error()));
    return db;
}

// The administrator logged in over a filled database, as the program does.
inline std::unique_ptr<AdoHarness> BenchAdmin(TestDb &db)
{
    auto h = std::make_unique<AdoHarness>(db.ini());
    if (h->logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword) != 0)
        qFatal("login failed");
    return h;
}

// A benchmark's database and its administrator's connection, one per engine.
struct BenchEnv
{
    std::unique_ptr<TestDb> db;
    std::unique_ptr<AdoHarness> h;
};

// The date `from` plus `days` (an SQL expression) in the engine's SQL.
inline QString BenchDay(DbConnection::Engine e, const char *from, const QString &days)
{
    return e == DbConnection::Engine::Postgres
               ? QStringLiteral("DATE '%1' + (%2)").arg(QLatin1String(from), days)
               : QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(QLatin1String(from), days);
}

// Prints the runs and keeps, per case, the fastest run in milliseconds (the
// slower ones measure the other processes on the machine), or the median
// with aggregates only, and that run's counters.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> ms;
    std::map<std::string, std::map<std::string, double>> counters;

    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &r : reports) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || (r.run_type != Run::RT_Iteration && !median))
                continue;
            const std::string &name = r.run_name.function_name;
            const double t = r.GetAdjustedRealTime() * msPerUnit(r.time_unit);
            double &best = ms[name];
            if (best != 0 && t >= best)
                continue;
            best = t;
            for (const auto &[key, c] : r.counters)
                counters[name][key] = c.value;
        }
    }

private:
    static double msPerUnit(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1;
        case benchmark::kSecond: return 1e3;
        }
        return 1;
    }
};
