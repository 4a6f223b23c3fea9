// Migrate of a generated plant against the bare COPY ... FROM of the same rows
// (the limit), at three sizes to show it grows linearly; and the embedded
// backup against a plain copy of the same files.
//   source scripts/pg-test-cluster.sh start && build/bin/bench_operations
#include "BenchSupport.h"
#include "DbInstaller.h"
#include "Operations.h"
#include "../tests/operations/PlantGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <libpq-fe.h>

namespace {

using Engine = DbConnection::Engine;

// 20 000 tickets, 100 000 registrations, 50 000 movements, divided by `part`.
TestDb &plant(int part)
{
    // Each size is built on its first call and then kept, so later benchmarks and repetitions
    // share one SQLite database. Part 4 gives 5 000 tickets, 25 000 registrations and 12 500
    // movements.
    static std::map<int, std::unique_ptr<TestDb>> plants;
    auto &p = plants[part];
    if (!p) {
        p = BenchDatabase(Engine::Sqlite, true);
        if (!GeneratePlant(*p, 20000 / part, 100000 / part, 50000 / part))
            qFatal("plant rows");
    }
    return *p;
}

// Counts up for the whole process, so no two calls of newName() give the same database name.
int g_seq = 0;

QString iniFor(QTemporaryDir &dir, const QString &dbname)
{
    // The file name is fixed, so a second call for the same directory replaces the first target.
    // BM_CopyLimit relies on the name too: it opens this file again after migrate() has used it.
    const QString ini = dir.filePath(QStringLiteral("szerver.ini"));
    QFile::remove(ini);
    TestDb::writeIni(ini, Engine::Postgres, TestDb::pgConnInfo(dbname), QString());
    return ini;
}

// The process number keeps parallel runs on one server apart: the third call in process 4711 gives
// zvbench_4711_3.
QString newName() { return QStringLiteral("zvbench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_seq); }

// Returns false with the reason in *error, whether the source did not open or the run failed. On
// success the new database stays on the server, and the caller has to drop it.
bool migrate(int part, const QString &dbname, QTemporaryDir &dir, QString *error)
{
    Operations::Migration m;
    if (!m.openSource(plant(part).settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), error))
        return false;
    CIniFile target(iniFor(dir, dbname));
    const auto r = m.run(target, qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD"),
                         {{QStringLiteral("ADMIN"), TestDb::AdminPassword}}, nullptr);
    *error = r.error;
    return r.ok;
}

void BM_Migrate(benchmark::State &state)
{
    const int part = int(state.range(0));
    // Builds the plant before the loop. migrate() asks for it inside the timed span, and the first
    // repetition would otherwise be charged for generating the rows.
    plant(part);
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString name = newName();
        QString error;
        QElapsedTimer t;
        t.start();
        if (!migrate(part, name, dir, &error))
            qFatal("migrate: %s", qPrintable(error));
        // The case is registered with UseManualTime, so only this figure counts. Dropping the
        // database and removing the directory stay outside it.
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        TestDb::dropServerDatabase(name);
    }
    // 170 000 is the sum of tickets, registrations and movements at full size; part 4 shows 42
    // 500.
    state.counters["rows"] = 170000.0 / part;
}

// What every migrate spends before its first row: the database made as create makes it.
void BM_CreateOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString name = newName();
        CIniFile ini(iniFor(dir, name));
        const DbInstaller::ServerAdmin sa{qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD")};
        QString error;
        QElapsedTimer t;
        t.start();
        if (!DbInstaller::CreateDatabase(ini, TestDb::AdminPassword, &sa, false, &error))
            qFatal("create: %s", qPrintable(error));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        TestDb::dropServerDatabase(name);
    }
}

// Runs one statement and gives the first column of the first row, or an empty array when no row
// comes back. Any other status ends the program, so callers need no check.
QByteArray exec(PGconn *c, const QByteArray &sql)
{
    PGresult *r = PQexec(c, sql.constData());
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        qFatal("%s: %s", sql.constData(), PQresultErrorMessage(r));
    // PQgetvalue points into the result, so the value is copied before PQclear releases it.
    const QByteArray v = PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    PQclear(r);
    return v;
}

// The limit: the same rows (taken from a migrated database with COPY TO)
// loaded with COPY FROM into the same tables, triggers off, in one transaction.
void BM_CopyLimit(benchmark::State &state)
{
    const int part = int(state.range(0));
    QTemporaryDir dir;
    const QString name = newName();
    QString error;
    if (!migrate(part, name, dir, &error))
        qFatal("migrate: %s", qPrintable(error));
    CIniFile ini(dir.filePath(QStringLiteral("szerver.ini")));
    CLoginStruct login;
    CStatusBar bar;
    CadminADO ado(ini, login, bar);
    DbConnection cnn;
    if (!cnn.open(ado.SettingsFor(ado.DriverName(), QStringLiteral("ADMIN"), TestDb::AdminPassword)))
        qFatal("login");
    // The handle still belongs to cnn, so it is used here but never finished here.
    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    QList<TableData::Table> tables;
    TableData::ListTables(cnn, &tables, &error);
    // Parents first, as the keys need them.
    const QStringList order{"ugyfel", "dolgozo", "anyagkeszl", "termek", "termtetel", "termjegy", "termmozg", "anyagmozg",
                            "kodszot", "cimke", "nezet", "lista", "rendszpar"};
    // The COPY text of each table is held in memory in loading order, so the timed loop only sends
    // bytes and reads nothing from the source.
    QList<QPair<QByteArray, QByteArray>> data;
    for (const QString &t : order) {
        QByteArray rows;
        PGresult *r = PQexec(c, ("COPY " + t.toUtf8() + " TO STDOUT").constData());
        if (PQresultStatus(r) != PGRES_COPY_OUT)
            qFatal("copy out %s", qPrintable(t));
        PQclear(r);
        char *buf = nullptr;
        int n;
        // With 0 as its last argument PQgetCopyData waits for the next row and returns its length;
        // a negative value ends the loop. Each buffer is allocated by libpq and must go back
        // through PQfreemem.
        while ((n = PQgetCopyData(c, &buf, 0)) > 0) {
            rows.append(buf, n);
            PQfreemem(buf);
        }
        PQclear(PQgetResult(c));
        data << qMakePair(t.toUtf8(), rows);
    }
    for (auto _ : state) {
        // Everything up to the ROLLBACK is one transaction. PostgreSQL undoes the deletes, the
        // ALTER TABLEs and the load together, so the next iteration starts from the same full
        // tables.
        exec(c, "BEGIN");
        // Backwards through the loading order: children go before the parents their keys point to.
        for (auto it = data.crbegin(); it != data.crend(); ++it)
            exec(c, "DELETE FROM " + it->first);
        // USER leaves the internal triggers behind the foreign keys switched on. The load
        // therefore still pays for the key checks, and the order of the tables still matters.
        for (const auto &d : data)
            exec(c, "ALTER TABLE " + d.first + " DISABLE TRIGGER USER");
        QElapsedTimer t;
        t.start();
        for (const auto &d : data) {
            PQclear(PQexec(c, ("COPY " + d.first + " FROM STDIN").constData()));
            // PQputCopyData takes an int length, so the text goes in pieces of 1 MiB: 2.5 MiB
            // makes three calls, the last with half a MiB. An empty table sends nothing.
            for (qsizetype at = 0; at < d.second.size(); at += 1 << 20)
                PQputCopyData(c, d.second.constData() + at, int(qMin<qsizetype>(1 << 20, d.second.size() - at)));
            PQputCopyEnd(c, nullptr);
            PGresult *r = PQgetResult(c);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("copy in %s: %s", d.first.constData(), PQresultErrorMessage(r));
            PQclear(r);
            // The first result told how the COPY ended; this call fetches the null that marks the
            // command as finished, which PQclear accepts.
            PQclear(PQgetResult(c));
        }
        // Taken before the ROLLBACK, so the limit contains neither a commit nor the undoing.
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        exec(c, "ROLLBACK");
    }
    // Closed before the drop, because PostgreSQL normally refuses to drop a database that still
    // has a session.
    cnn.close();
    TestDb::dropServerDatabase(name);
}

void BM_Backup(benchmark::State &state)
{
    TestDb &db = plant(1);
    for (auto _ : state) {
        QTemporaryDir dir;
        QElapsedTimer t;
        t.start();
        const auto r = Operations::Backup(db.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), dir.path(), nullptr);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!r.ok)
            qFatal("backup: %s", qPrintable(r.error));
    }
}

void BM_FileCopy(benchmark::State &state)
{
    TestDb &db = plant(1);
    const DbConnection::Settings s = db.settings(QString(), QString());
    for (auto _ : state) {
        QTemporaryDir dir;
        QElapsedTimer t;
        t.start();
        // QFile::copy does not overwrite an existing file, so each iteration needs its own new
        // directory.
        if (!QFile::copy(s.database, dir.filePath(QStringLiteral("a"))) || !QFile::copy(s.workgroup, dir.filePath(QStringLiteral("b"))))
            qFatal("copy");
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    state.counters["MB"] = QFileInfo(s.database).size() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("ZV_PG_PORT").isEmpty())
        qFatal("needs the test server (source scripts/pg-test-cluster.sh start)");
    // 42 500, 85 000 and 170 000 rows: with linear growth each time is about twice the one before.
    for (int part : {4, 2, 1}) {
        benchmark::RegisterBenchmark("BM_Migrate", BM_Migrate)->Arg(part)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
        benchmark::RegisterBenchmark("BM_CopyLimit", BM_CopyLimit)->Arg(part)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    }
    benchmark::RegisterBenchmark("BM_CreateOnly", BM_CreateOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("BM_Backup", BM_Backup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("BM_FileCopy", BM_FileCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::Initialize(&argc, argv);
    // Best of the repetitions, per case and size.
    struct Best : benchmark::ConsoleReporter
    {
        std::map<std::string, double> ms;
        void ReportRuns(const std::vector<Run> &reports) override
        {
            ConsoleReporter::ReportRuns(reports);
            for (const Run &r : reports) {
                // Repetitions also produce aggregate runs such as mean and stddev. They are left
                // out, since a small stddev would pass for the best time.
                if (r.run_type != Run::RT_Iteration || r.error_occurred)
                    continue;
                const double t = r.GetAdjustedRealTime();
                // A case without an argument keeps the slash, so it is looked up as
                // "BM_CreateOnly/", while a sized one is "BM_Migrate/4". A new entry starts at 0,
                // which the next line takes as not yet measured.
                double &b = ms[r.run_name.function_name + "/" + r.run_name.args];
                if (b == 0 || t < b)
                    b = t;
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double create = reporter.ms["BM_CreateOnly/"];
    std::printf("\n%-28s %10s %10s %10s %8s %8s\n", "rows (tickets+reg.+mov.)", "migrate", "create", "COPY", "ratio", "copy/COPY");
    for (int part : {4, 2, 1}) {
        const std::string a = std::to_string(part);
        const double mig = reporter.ms["BM_Migrate/" + a], lim = reporter.ms["BM_CopyLimit/" + a];
        // The first ratio is the whole migrate against COPY, the second leaves out making the
        // database. With 3000 ms, 1000 ms and 1000 ms they are 3.00x and 2.00x.
        std::printf("%-28d %8.0fms %8.0fms %8.0fms %7.2fx %7.2fx\n", 170000 / part, mig, create, lim, mig / lim, (mig - create) / lim);
    }
    std::printf("backup %.0f ms, plain file copy %.0f ms, ratio %.2fx\n", reporter.ms["BM_Backup/"], reporter.ms["BM_FileCopy/"],
                reporter.ms["BM_Backup/"] / reporter.ms["BM_FileCopy/"]);
    benchmark::Shutdown();
    return 0;
}
