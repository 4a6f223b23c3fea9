#pragma once
#include "DbFixture.h"

// Fills an embedded demo database with a plant of the given size on top of the
// demo rows: tickets of the demo products, work registrations on them and
// paint movements, with every value kind the tables hold (dates, fractions,
// nulls, accented text). Keys start past the demo ones.
inline bool GeneratePlant(TestDb &db, int tickets, int registrations, int movements)
{
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const QStringList sql{
        QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, AR, AFAK, "
                       "ENGFELAR, FIZET, SZAMLAZ, SZLATIP, SZLASZ, MEGJ, ADATUM, LOGIN) ")
            + n.arg(tickets)
            + QStringLiteral("SELECT 10000 + i, T.UGYFID, T.TERMID, 1 + (i % 12), date('2027-01-01', '+' || (i % 1400) || ' days'), "
                             "1 + (i % 40), date('2027-02-01', '+' || (i % 1400) || ' days'), (1 + (i % 40)) * T.EGYSAR, 27, "
                             "i % 3 * 0.5, CASE WHEN i % 2 = 0 THEN 'y' ELSE 'n' END, 'n', '2', "
                             "CASE WHEN i % 2 = 0 THEN 'B/' || i END, 'Gyártás ' || i || ' – fényes, élezett', "
                             "date('2027-01-01', '+' || (i % 900) || ' days'), 'ADMIN' FROM n JOIN TERMEK T ON T.TERMID = 1 + (i % 17)"),
        QStringLiteral("INSERT INTO TERMMOZG (TERMMID, TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT, KORA, KPERC, BORA, BPERC, BER) ")
            + n.arg(registrations)
            + QStringLiteral("SELECT 100000 + i, 10001 + (i % %1), 1 + (i % 32), 1 + (i % 7), date('2027-01-01', '+' || (i % 1400) || ' days'), "
                             "5 + i % 20, i % 3, '08', '00', '10', '30', (5 + i % 20 - i % 3) * 37.25 FROM n")
                  .arg(tickets),
        QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGMID, ANYAGKID, TERMJEGYID, MOZG, ORA, PERC, BIZSZAM, MENNY, AR, MEGJ, ADATUM, LOGIN) ")
            + n.arg(movements)
            + QStringLiteral("SELECT 100000 + i, 1 + (i % 12), CASE WHEN i % 4 = 0 THEN NULL ELSE 10001 + (i % %1) END, "
                             "CASE WHEN i % 4 = 0 THEN 'BE' ELSE 'KI' END, '09', '15', 'BIZ-' || i, (i % 50) / 4.0, 3450.5, "
                             "CASE WHEN i % 5 = 0 THEN '' END, date('2027-01-01', '+' || (i % 1400) || ' days'), 'MOLNARA' FROM n")
                  .arg(tickets),
    };
    for (const QString &s : sql)
        if (!db.adminSql(s))
            return false;
    return true;
}
