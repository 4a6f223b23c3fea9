// The views of the product and ticket queries filled into their grid, on each
// engine: product view "2" (the elements with their calculation, many number
// columns) over 10 000 and 100 000 elements, and the four ticket views over
// 100 000 tickets. Each line gives the time until the first rows are shown,
// until the whole result is in, the same statement read bare through QtSql
// and through the engine's C library (medians of --reps=N, default 9, the
// three taken in turn), and the grid's bytes per cell.
#include "BenchGrid.h"

#include <QApplication>
#include <cstdio>

namespace {

using Engine = DbConnection::Engine;
const int kElements = 100000;
const int kFirstProduct = 10000;  // the elements of product 1, the rest share 2..17

void addElements(TestDb &db)
{
    const QString sql = QStringLiteral(
        "INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2, M2AR, ALAPAR, ZSIRTL, ZSIRT, ROZSDL, ROZSD, "
        "FOSZFL, FOSZF, CSOMAGL, CSOMAG, SZALLITL, SZALLIT, EGYEB, EGYSAR, REZSI, BER, MEGJ, ADATUM, LOGIN) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 1000 + i, CASE WHEN i <= %2 THEN 1 ELSE 2 + i % 16 END, 1 + i % 12, 1 + i % 9, 'Elem ' || i, "
        "0.35 + (i % 97) * 0.01, 783 * (0.35 + (i % 97) * 0.01), 783, 'y', 12.5, CASE WHEN i % 3 = 0 THEN 'y' ELSE 'n' END, "
        "7.25, 'n', 3.1, 'y', 40, 'n', 15, i % 7, 1000 + (i % 500) * 1.5, 15, 120.75 + i % 13, 'Mérés', %3, 'ADMIN' FROM n")
                            .arg(kElements)
                            .arg(kFirstProduct)
                            .arg(BenchDay(db.engine(), "2025-01-01", QStringLiteral("i % 365")));
    BenchSql(db, sql);
    BenchSql(db, db.engine() == Engine::Postgres ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE main"));
}

CFieldList productFilters(int termid)
{
    CFieldList p;
    p.add(QStringLiteral("UGYFID"), QString(), FieldType::Int32);
    p.add(QStringLiteral("TERMID"), termid ? QVariant(termid) : QVariant(QString()), FieldType::Int32);
    p.add(QStringLiteral("ANYAGKID"), QString(), FieldType::Int32);
    p.add(QStringLiteral("GARN"), QString());
    return p;
}

CFieldList ticketFilters()
{
    CFieldList p;
    for (const char *n : {"UGYFID", "TERMID", "ANYAGKID"})
        p.add(QLatin1String(n), QString(), FieldType::Int32);
    p.add(QStringLiteral("HATARIDO"), QString(), FieldType::Date);
    for (const char *n : {"FIZET", "SZAMLAZ", "AKTEV", "HONAP", "LOGIN"})
        p.add(QLatin1String(n), QString());
    p.add(QStringLiteral("SZAMLASZAM"), QStringLiteral("2031/0001"));
    return p;
}

void run(Engine e, int reps)
{
    auto db = BenchDatabase(e, true);
    BenchAddTickets(*db, 100000, 10000);
    addElements(*db);
    auto h = BenchAdmin(*db);
    CadminADO &ado = *h->ado;
    {
        BenchGridScreen s(ado, QStringLiteral("frm004"), QStringLiteral("2"));
        for (int termid : {1, 0}) {
            CFieldList p = productFilters(termid);
            const BenchTimes t = BenchCompare(*db, ado, s, p, reps);
            BenchLine(e, QStringLiteral("product view 2, %1 elements").arg(termid ? kFirstProduct : kElements), t);
        }
    }
    for (const char *view : {"1", "2", "3", "4"}) {
        BenchGridScreen s(ado, QStringLiteral("frm005"), QLatin1String(view));
        CFieldList p = ticketFilters();
        const BenchTimes t = BenchCompare(*db, ado, s, p, reps);
        BenchLine(e, QStringLiteral("ticket view %1 (%2)").arg(QLatin1String(view), s.def.SQL), t);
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
    return 0;
}
