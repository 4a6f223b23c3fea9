// Filling the query grid from a view (the grid data's refresh: view query
// through the connection object into the grid's cell store) against reading
// the same rows with a bare forward-only QSqlQuery and with the engine's C
// library, 10 columns, 1 000 to 100 000 rows, on each engine: the time until
// the first rows show, until all are in, and the grid's bytes per cell.
// Medians of --reps=N (default 9), the three readings taken in turn.
#include "BenchGrid.h"
#include "DbFixture.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Engine = DbConnection::Engine;
// The rows are keyed from 1 to this number without gaps, so "UGYFID <= :N" returns exactly N rows.
// No size in kSizes may be larger.
const int kMaxRows = 100000;
const int kSizes[] = {1000, 10000, 100000};
// Both sides run this one text: env stores it as the grid's query and BareRead prepares it
// directly. Its ten columns are also counted in the view's headings and in BareRead's loop.
const char *kSql = "SELECT UGYFID, TIPUS, NEV, VAROS, IRSZ, CIM, TEL, VEZETO, ADOSZAM, ADATUM FROM UGYFEL "
                   "WHERE UGYFID <= :N ORDER BY UGYFID";

using Env = BenchEnv;

// Released before the application object, which the connections need.
std::map<int, Env> g_envs;

// Makes the engine's database on first use and hands the same one to every later call, so filling
// 100 000 rows is paid for once and outside the timed loops.
Env &env(Engine e)
{
    Env &x = g_envs[int(e)];
    if (x.db)
        return x;
    // Empty, without the demo rows, as the insert gives its own keys from 1 up and the row checks
    // count on nothing else being there.
    x.db = BenchDatabase(e, false);
    const QString date = BenchDay(e, "2025-01-01", QStringLiteral("i % 365"));
    // The spaces in "i % 4" and its like matter: written together, %4 would be a place marker to
    // arg(). Only %1, the row count, and %2, the date expression, are meant to be replaced.
    const QString rows = QStringLiteral(
        "INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS, IRSZ, CIM, TEL, VEZETO, ADOSZAM, ADATUM) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, '2', 'Ügyfél ' || i || ' Kft.', "
        "CASE i % 4 WHEN 0 THEN 'Szeged' WHEN 1 THEN 'Hódmezővásárhely' WHEN 2 THEN 'Makó' ELSE 'Szentes' END, "
        "'67' || (i % 100), 'Kossuth Lajos utca ' || (i % 200) || '.', '+36 62 ' || (100000 + i), "
        "'Vezető ' || i, (10000000 + i) || '-2-06', %2 FROM n")
                             .arg(kMaxRows)
                             .arg(date);
    if (!x.db->adminSql(rows))
        qFatal("bench rows");
    // Statistics now, not whenever the server's autovacuum gets to it mid-run.
    if (!x.db->adminSql(QStringLiteral("ANALYZE UGYFEL")))
        qFatal("bench statistics");
    if (!x.db->addQuery(QStringLiteral("bch_Ugyfelek"), {{"N", 3}}, QString::fromLatin1(kSql)))
        qFatal("bench query");
    // Ten headings and ten widths, one for each column of kSql. The keys 'bench' and '1' are what
    // GridFill asks for.
    if (!x.db->adminSql(QStringLiteral(
            "INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT) "
            "VALUES ('bench', '1', 'Mérés', 'bch_Ugyfelek', "
            "'|>Azonosító|<Típus|<Név|<Város|<Irsz|<Cím|<Telefon|<Vezető|<Adószám|<Dátum', "
            "'700,400,2400,1500,500,2400,1400,1800,1400,1000', 1, 2, 0)")))
        qFatal("bench view");
    // The login has to come before the plan setting, because SET holds for one session only and
    // both benchmarks run on this connection.
    x.h = BenchAdmin(*x.db);
    // Each size gets its own plan: a generic plan chosen after a few runs of
    // one size would make the other sizes' times depend on the run order.
    if (e == Engine::Postgres)
        QSqlQuery(x.h->ado->GetCnn().database()).exec(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    return x;
}

void run(Engine e, int reps)
{
    Env &x = env(e);
    BenchGridScreen screen(*x.h->ado, QStringLiteral("bench"), QStringLiteral("1"));
    for (int rows : kSizes) {
        CFieldList params{{QStringLiteral("N"), rows, 15, FieldType::Int32}};
        const BenchTimes t = BenchCompare(*x.db, *x.h->ado, screen, params, reps);
        if (t.rows != rows)
            qWarning("rows %d, not %d", t.rows, rows);
        BenchLine(e, QStringLiteral("10 columns, %1 rows").arg(rows), t);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int reps = 9;
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--reps=", 7) == 0)
            reps = std::max(1, atoi(argv[i] + 7));
    BenchHeader();
    for (Engine e : BenchEngines())
        run(e, reps);
    g_envs.clear();
    return 0;
}
