#pragma once
#include "DbFixture.h"

#include <QVariant>

// A product with one element and a ticket for it, made for one test so that
// it depends on no demo row: rate is the element's wage per piece, pieces the
// element's pieces in one product, quantity the ticket's products (0: no limit).
struct TestTicket
{
    int termek = 0;
    int elem = 0;
    int jegy = 0;
    QString name;
};

// A date placeholder: the server needs the type, the embedded engine keeps ISO text.
inline QString dateArg(TestDb &db)
{
    return db.engine() == DbConnection::Engine::Postgres ? QStringLiteral("CAST(? AS DATE)") : QStringLiteral("?");
}

inline QVariant adminValue(TestDb &db, const QString &sql, const QVariantList &binds = {})
{
    DbRows r;
    if (!db.adminSql(sql, binds, &r) || r.rows.isEmpty())
        return QVariant();
    return r.rows[0][0];
}

inline TestTicket addTestTicket(TestDb &db, const QString &name, double rate, int pieces, int quantity,
                                const QString &taken = QStringLiteral("2024-11-04"))
{
    TestTicket t;
    t.name = name;
    const auto next = [&](const char *table, const char *key) {
        return adminValue(db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(QLatin1String(key), QLatin1String(table)))
            .toInt();
    };
    const int ugyf = adminValue(db, QStringLiteral("SELECT MIN(UGYFID) FROM UGYFEL")).toInt();
    const int anyag = adminValue(db, QStringLiteral("SELECT MIN(ANYAGKID) FROM ANYAGKESZL")).toInt();
    t.termek = next("TERMEK", "TERMID");
    if (!db.adminSql(QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (?, ?, ?)"), {t.termek, ugyf, name}))
        return TestTicket{};
    t.elem = next("TERMTETEL", "TERMTID");
    if (!db.adminSql(QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, BER) VALUES (?, ?, ?, ?, ?, ?)"),
                     {t.elem, t.termek, anyag, pieces, name + QStringLiteral(" eleme"), rate}))
        return TestTicket{};
    t.jegy = next("TERMJEGY", "TERMJEGYID");
    if (!db.adminSql(QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, "
                                    "FIZET, SZAMLAZ) VALUES (?, ?, ?, ?, %1, ?, %1, 'n', 'n')").arg(dateArg(db)),
                     {t.jegy, ugyf, t.termek, anyag, taken, quantity,
                      QDate::fromString(taken, Qt::ISODate).addDays(14).toString(Qt::ISODate)}))
        return TestTicket{};
    return t;
}

// A registration written by another workstation; its wage from the element's rate.
inline bool addRegistration(TestDb &db, const TestTicket &t, int dolgid, const QString &day, int menny, int selejt)
{
    return db.adminSql(QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT, KORA, KPERC, "
                                      "BORA, BPERC, BER, ADATUM, LOGIN) SELECT CAST(? AS INTEGER), E.TERMTID, "
                                      "CAST(? AS INTEGER), %1, CAST(? AS INTEGER), CAST(? AS INTEGER), '08', '00', "
                                      "'09', '00', (CAST(? AS INTEGER) - CAST(? AS INTEGER)) * E.BER, %1, 'ADMIN' FROM TERMTETEL E WHERE E.TERMTID = ?").arg(dateArg(db)),
                       {t.jegy, dolgid, day, menny, selejt, menny, selejt, day, t.elem});
}
