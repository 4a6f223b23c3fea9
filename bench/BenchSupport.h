#pragma once
// What the benchmarks share: the engines they run on and the reporter that
// keeps each case's time for the ratio summary.
#include "DbFixture.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>

// SQLite always; the server when the test server's settings are given.
inline QList<DbConnection::Engine> BenchEngines()
{
    QList<DbConnection::Engine> engines{DbConnection::Engine::Sqlite};
    if (!qEnvironmentVariable("ZV_PG_PORT").isEmpty())
        engines << DbConnection::Engine::Postgres;
    return engines;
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
