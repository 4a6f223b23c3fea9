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

// The statement text of a stored query, as the catalogue holds it.
inline QString BenchStoredSql(TestDb &db, const QString &name)
{
    DbRows r;
    if (!db.adminSql(QStringLiteral("SELECT SqlText FROM MSysObjects WHERE Name = ?"), {name}, &r) || r.rows.isEmpty())
        qFatal("no stored query %s", qPrintable(name));
    return r.rows[0][0].toString();
}

// An administrator's statement that must succeed.
inline void BenchSql(TestDb &db, const QString &sql, const QVariantList &binds = {})
{
    DbConnection cnn;
    if (!db.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword) || !cnn.execRaw(sql, binds))
        qFatal("bench SQL failed: %s\n%s", cnn.errors().isEmpty() ? "" : qPrintable(cnn.errors().last().description),
               qPrintable(sql.left(300)));
}

// CASE x WHEN 0 THEN 'a' WHEN 1 THEN 'b' ... END over the words.
inline QString BenchPick(const QString &x, const QStringList &words)
{
    QString s = QStringLiteral("CASE ") + x;
    for (int i = 0; i < words.size(); ++i)
        s += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(words[i]);
    return s + QStringLiteral(" END");
}

// n customers from key `from` on, with Hungarian names of firms and people
// in a dozen towns: a name filter of one letter keeps most of them, one of
// three letters a few per cent.
inline void BenchAddCustomers(TestDb &db, int n, int from)
{
    const QStringList family{"Kovács", "Nagy", "Szabó", "Tóth", "Kiss", "Horváth", "Varga", "Molnár", "Németh",
                             "Farkas", "Balogh", "Papp", "Takács", "Juhász", "Lakatos", "Mészáros", "Oláh", "Simon",
                             "Rácz", "Fekete", "Szilágyi", "Török", "Fehér", "Balázs", "Gál", "Kis", "Szűcs", "Orsós",
                             "Pintér", "Fodor", "Szalai", "Sipos", "Magyar", "Lukács", "Gulyás", "Biró", "Király",
                             "Katona", "László", "Jakab"};
    const QStringList given{"Péter", "János", "Zoltán", "László", "István", "Gábor", "Ferenc", "Attila", "Éva",
                            "Katalin", "Erzsébet", "Ildikó", "Zsuzsanna", "Anikó", "Márta", "Ágnes", "Tibor"};
    const QStringList firm{"Kft.", "Bt.", "és Társa Kft.", "Zrt.", "Festőüzem", "Lakatosipari Bt.", "Fémszerkezet Kft.",
                           "e.v.", "Gépgyártó Zrt.", "Acélszerkezet", "Kereskedelmi Bt."};
    const QStringList town{"Szeged", "Hódmezővásárhely", "Makó", "Szentes", "Csongrád", "Kistelek", "Mórahalom",
                           "Kiskunfélegyháza", "Békéscsaba", "Orosháza", "Baja", "Kecskemét"};
    const QString sql = QStringLiteral(
        "INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS, IRSZ, CIM, TEL, VEZETO, ADOSZAM, ADATUM, LOGIN) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT %2 + i, CASE WHEN i % 3 = 0 THEN '1' ELSE '2' END, "
        "%3 || ' ' || %4 || ' ' || %5, %6, '6' || (700 + i % 300), 'Fő utca ' || (1 + i % 150) || '.', "
        "'+36 62 ' || (400000 + i), %3 || ' ' || %4, (20000000 + i) || '-2-06', %7, 'ADMIN' FROM n")
                            .arg(n - 1)
                            .arg(from)
                            .arg(BenchPick(QStringLiteral("(i % 40)"), family))
                            .arg(BenchPick(QStringLiteral("((i / 40) % 17)"), given))
                            .arg(BenchPick(QStringLiteral("((i / 7) % 11)"), firm))
                            .arg(BenchPick(QStringLiteral("((i / 3) % 12)"), town))
                            .arg(BenchDay(db.engine(), "2024-01-01", QStringLiteral("i % 700")));
    BenchSql(db, sql);
    BenchSql(db, db.engine() == DbConnection::Engine::Postgres ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE main"));
}

// n tickets over the demo customers' products (1..17) and paints (1..12),
// taken in from 2027 on: the last `open` of them in March 2031, neither paid
// nor invoiced, the others paid and invoiced.
inline void BenchAddTickets(TestDb &db, int n, int open)
{
    const DbConnection::Engine e = db.engine();
    const QString nyv = QStringLiteral("CASE WHEN i > %1 THEN ") + BenchDay(e, "2031-03-01", QStringLiteral("i % 28"))
                        + QStringLiteral(" ELSE ") + BenchDay(e, "2027-01-01", QStringLiteral("i % 1400"))
                        + QStringLiteral(" END");
    const QString rows = QStringLiteral(
        "INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, AR, AFAK, ENGFELAR, "
        "FIZET, SZAMLAZ, SZLATIP, SZLASZ, MEGJ, ADATUM, LOGIN) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 1000 + i, T.UGYFID, T.TERMID, 1 + (i % 12), %2, 1 + (i % 40), %2, (1 + (i % 40)) * T.EGYSAR, 27, 0, "
        "CASE WHEN i > %3 THEN 'n' ELSE 'y' END, CASE WHEN i > %3 THEN 'n' ELSE 'y' END, '2', "
        "CASE WHEN i > %3 THEN NULL ELSE 'B/' || i END, 'Mérés ' || i, %2, 'ADMIN' "
        "FROM n JOIN TERMEK T ON T.TERMID = 1 + (i % 17)")
                             .arg(n)
                             .arg(nyv.arg(n - open))
                             .arg(n - open);
    BenchSql(db, rows);
    BenchSql(db, db.engine() == DbConnection::Engine::Postgres ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE main"));
}
