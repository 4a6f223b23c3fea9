#pragma once
#include "DbFixture.h"

#include <QStringList>
#include <QtMath>

// Every paint whose stock is not the signed sum of its movements (purchases
// and returns add, every other kind takes off), as "id: stock != sum"; empty
// when the stock and the movements agree.
inline QStringList StockMismatches(TestDb &db)
{
    DbRows r;
    if (!db.adminSql(QStringLiteral(
                         "SELECT A.ANYAGKID, A.MENNY, "
                         "COALESCE(SUM(CASE WHEN M.MOZG IN ('1', '4') THEN M.MENNY ELSE -M.MENNY END), 0) "
                         "FROM ANYAGKESZL A LEFT JOIN ANYAGMOZG M ON M.ANYAGKID = A.ANYAGKID "
                         "GROUP BY A.ANYAGKID, A.MENNY ORDER BY A.ANYAGKID"),
                     {}, &r))
        return {QStringLiteral("the check query failed")};
    if (r.rows.isEmpty())
        return {QStringLiteral("no paints")};
    QStringList bad;
    for (const auto &row : r.rows) {
        const double stock = row[1].toDouble();
        const double sum = row[2].toDouble();
        if (qAbs(stock - sum) > 1e-6)
            bad << QStringLiteral("%1: %2 != %3").arg(row[0].toString()).arg(stock).arg(sum);
    }
    return bad;
}

// Makes the database refuse every new movement (or lets it take them again),
// as a failing write would.
inline bool BlockMovements(TestDb &db, bool on)
{
    if (db.engine() == DbConnection::Engine::Sqlite)
        return db.adminSql(on ? QStringLiteral("CREATE TRIGGER ZV_TESZT_TILT BEFORE INSERT ON ANYAGMOZG "
                                               "BEGIN SELECT RAISE(ABORT, 'mozgás tiltva'); END")
                              : QStringLiteral("DROP TRIGGER IF EXISTS ZV_TESZT_TILT"));
    if (!on)
        return db.adminSql(QStringLiteral("DROP TRIGGER IF EXISTS ZV_TESZT_TILT ON ANYAGMOZG"));
    return db.adminSql(QStringLiteral("CREATE OR REPLACE FUNCTION ZV_TESZT_TILT() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$f$ BEGIN RAISE EXCEPTION 'mozgás tiltva'; END $f$"))
           && db.adminSql(QStringLiteral("CREATE TRIGGER ZV_TESZT_TILT BEFORE INSERT ON ANYAGMOZG "
                                         "FOR EACH ROW EXECUTE FUNCTION ZV_TESZT_TILT()"));
}
