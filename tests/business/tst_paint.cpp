// Paint on both engines: the coverage each paint gets from its type when an
// older database is upgraded, and the consumption analysis on a small fixture
// whose figures are worked out by hand below, with a return, a scrap, a
// ticket without an issue, one without a registration, another paint booked
// on a ticket and a paint without a coverage.
#include "CadminADO.h"
#include "DbFixture.h"
#include "DbInstaller.h"
#include "MessageRecorder.h"
#include "PaintConsumption.h"
#include "PaintCoverage.h"
#include "TableCatalogue.h"

#include <QtTest>
#include <cmath>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
bool runAll(TestDb &db, const QStringList &statements)
{
    DbConnection cnn;
    if (!db.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword))
        return false;
    for (const QString &sql : statements)
        if (!cnn.execRaw(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(cnn.errors().value(0).description));
            return false;
        }
    return true;
}

// Paints 9005 (10 m²/kg, 4000 Ft/kg), 3020 (8 m²/kg, 5000 Ft/kg) and 7016
// without a coverage. Product 1: elements of 0,5 m² and 0,2 m²; product 2:
// one element of 1,25 m².
//   J1 (9005): 20 made, 2 scrap of 0,5 m² on 03.10 and 10 of 0,2 m² on 03.12:
//      11 m², need 1,1 kg; issued 1,5 on 03.09, 0,2 back on 03.13: actual 1,3,
//      variance +0,2 kg, +18,2 %, +800 Ft; month 2026.03.
//   J2 (3020): 8 of 1,25 m² on 04.02: need 1,25 kg; issued 1,0 on 03.30: the
//      month is the registration's, 2026.04; variance -0,25 kg, -20 %, -1250 Ft.
//   J3 (3020): 4 made, 1 scrap on 04.20: need 0,46875 kg; no issue.
//   J4 (9005): 0,8 kg issued on 04.15, no registration.
//   J5 (9005): 6 of 0,5 m² on 03.20: need 0,3 kg; 0,5 kg issued, variance
//      +0,2 kg, +66,7 %, +800 Ft; 0,1 kg of 3020 booked on it too, kept apart.
//   J6 (7016, no coverage): registered on 05.05 and issued.
const QStringList kFixture{
    QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV) VALUES (1, '2', 'Festő Kft.')"),
    QStringLiteral("INSERT INTO DOLGOZO (DOLGID, BEOSZT, NEV) VALUES (1, '1', 'Szórópisztolyos')"),
    QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, FEDES) VALUES (1, '9005', 'PE matt', 20, 4000, 10)"),
    QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, FEDES) VALUES (2, '3020', 'PE fényes', 20, 5000, 8)"),
    QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, FEDES) VALUES (3, '7016', 'Struktúrás', 20, 4200, NULL)"),
    QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (1, 1, 'Konzol')"),
    QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (2, 1, 'Lemez')"),
    QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) VALUES (1, 1, 1, 2, 'Fül', 0.5)"),
    QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) VALUES (2, 1, 1, 1, 'Talp', 0.2)"),
    QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) VALUES (3, 2, 2, 1, 'Lap', 1.25)"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY) VALUES (1, 1, 1, 1, 10)"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY) VALUES (2, 1, 2, 2, 8)"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY) VALUES (3, 1, 2, 2, 4)"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY) VALUES (4, 1, 1, 1, 5)"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY) VALUES (5, 1, 1, 1, 3)"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY) VALUES (6, 1, 2, 3, 2)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (1, 1, 1, '2026-03-10', 20, 2)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (1, 2, 1, '2026-03-12', 10, 0)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (2, 3, 1, '2026-04-02', 8, 0)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (3, 3, 1, '2026-04-20', 4, 1)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (5, 1, 1, '2026-03-20', 6, 0)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (6, 3, 1, '2026-05-05', 2, 0)"),
    // Purchases and other issues belong to no ticket and count nowhere here.
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, AR, ADATUM) VALUES (1, NULL, '1', 20, 4000, '2026-03-01')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (1, NULL, '2', 3, '2026-03-02')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (1, 1, '3', 1.5, '2026-03-09')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (1, 1, '4', 0.2, '2026-03-13')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (2, 2, '3', 1.0, '2026-03-30')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (1, 4, '3', 0.8, '2026-04-15')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (1, 5, '3', 0.5, '2026-03-19')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (2, 5, '3', 0.1, '2026-03-19')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (3, 6, '3', 0.4, '2026-05-04')"),
};

CFieldList filters(const QVariant &ral = QString(), const QVariant &year = QString(), const QVariant &month = QString())
{
    return {{QStringLiteral("RAL"), ral, 15, FieldType::Text},
            {QStringLiteral("AKTEV"), year, 15, FieldType::Text},
            {QStringLiteral("HONAP"), month, 15, FieldType::Text}};
}

// "" for a null cell, else the number to three decimals (or the text).
QString cell(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    bool number = false;
    const double d = v.toDouble(&number);
    if (number && v.metaType().id() != QMetaType::QString)
        return QString::number(std::round(d * 1000) / 1000, 'g', 12);
    return v.toString();
}

QStringList rowText(const QVector<QVariant> &row)
{
    QStringList out;
    for (const QVariant &v : row)
        out << cell(v);
    return out;
}

DbRows run(CadminADO &ado, const QString &query, CFieldList params)
{
    DbRows rows;
    auto cmd = ado.MakeCommand(query, params);
    if (!cmd || !cmd->Execute(&rows))
        qWarning("%s failed", qPrintable(query));
    return rows;
}
}

class TestPaint : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    MessageRecorder *m_msgs = nullptr;

    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        Tables().Build();
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e, false);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            QVERIFY(runAll(*d, kFixture));
            m_dbs.insert(int(e), d);
        }
    }
    void cleanupTestCase() { qDeleteAll(m_dbs); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    // A database from before the coverage: the upgrade adds it, fills every
    // paint by its type with the program's own defaults, and keeps the rest.
    void upgradeFillsCoverage_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void upgradeFillsCoverage()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, true);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        const QList<QPair<QVariant, double>> types{
            {QStringLiteral("PE matt"), 9.5},        {QStringLiteral("Struktúrás"), 7},
            {QStringLiteral("textúrált"), 7},       {QStringLiteral("Metál"), 10},
            {QStringLiteral("metalhatás"), 10},     {QStringLiteral("EP alapozó"), 8},
            {QStringLiteral("Epoxi"), 8},           {QStringLiteral("alapozó"), 8},
            {QStringLiteral("Cink EP"), 5},         {QStringLiteral("fényes"), 9.5},
            {QString(), 9.5},                       {QVariant(), 9.5},
        };
        QStringList older{QStringLiteral("ALTER TABLE ANYAGKESZL DROP COLUMN FEDES"),
                          QStringLiteral("UPDATE ZVVERSION SET VERSION = 19")};
        for (int i = 0; i < types.size(); ++i)
            older << QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR) VALUES (%1, 'R%1', %2, %1, 100)")
                         .arg(100 + i)
                         .arg(types[i].first.isValid() ? QLatin1Char('\'') + types[i].first.toString() + QLatin1Char('\'')
                                                       : QStringLiteral("NULL"));
        QVERIFY(runAll(t, older));
        DbRows before;
        QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*), SUM(MENNY) FROM ANYAGKESZL"), {}, &before));

        DbConnection cnn;
        QVERIFY(t.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QString error;
        QVERIFY2(DbInstaller::Upgrade(cnn, t.settings({}, {}).workgroup, &error), qPrintable(error));

        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*), SUM(MENNY) FROM ANYAGKESZL"), {}, &r));
        QCOMPARE(rowText(r.rows[0]), rowText(before.rows[0]));
        QVERIFY(t.adminSql(QStringLiteral("SELECT ANYAGKID, TIPUS, FEDES FROM ANYAGKESZL ORDER BY ANYAGKID"), {}, &r));
        QHash<int, double> got;
        for (const auto &row : std::as_const(r.rows)) {
            QVERIFY2(!row[2].isNull(), qPrintable(row[1].toString()));
            got[row[0].toInt()] = row[2].toDouble();
            QCOMPARE(row[2].toDouble(), PaintCoverage::defaultFor(row[1].toString()));
        }
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(got.value(100 + i), types[i].second);
        QVERIFY(t.adminSql(QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION"), {}, &r));
        QCOMPARE(r.rows[0][0].toInt(), DbInstaller::ShippedVersion());
        // The step runs again over its own column and keeps a coverage the plant set.
        QVERIFY(t.adminSql(QStringLiteral("UPDATE ANYAGKESZL SET FEDES = 6.5 WHERE ANYAGKID = 100")));
        QVERIFY(t.adminSql(QStringLiteral("UPDATE ZVVERSION SET VERSION = 19")));
        QVERIFY2(DbInstaller::Upgrade(cnn, t.settings({}, {}).workgroup, &error), qPrintable(error));
        QVERIFY(t.adminSql(QStringLiteral("SELECT FEDES FROM ANYAGKESZL WHERE ANYAGKID = 100"), {}, &r));
        QCOMPARE(r.rows[0][0].toDouble(), 6.5);
    }

    // The ticket view: every figure of every fixture ticket.
    void byTicket_data() { engineRows(); }
    void byTicket()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), qint16(0));
        const DbRows rows = run(*h.ado, PaintConsumption::TicketQuery, filters());
        QCOMPARE(rows.columns.size(), 19);
        QCOMPARE(rows.columns[14], QStringLiteral("Eltérés (kg)"));
        QList<QStringList> got;
        for (const auto &row : rows.rows) {
            QStringList t = rowText(row);
            t.removeAt(3);  // customer and product names
            t.removeAt(2);
            got << t;
        }
        // Jegy, Hónap, RAL, Típus, Jó db, Selejt, m², m²/kg, elméleti, kiadva, vissza,
        // tényleges, eltérés kg, %, Ft, más festék, megjegyzés; by month, colour, ticket.
        const QList<QStringList> expected{
            {"1", "2026.03", "9005", "PE matt", "28", "2", "11", "10", "1.1", "1.5", "0.2", "1.3", "0.2", "18.2", "800", "", ""},
            {"5", "2026.03", "9005", "PE matt", "6", "0", "3", "10", "0.3", "0.5", "0", "0.5", "0.2", "66.7", "800", "0.1", ""},
            {"2", "2026.04", "3020", "PE fényes", "8", "0", "10", "8", "1.25", "1", "0", "1", "-0.25", "-20", "-1250", "", ""},
            {"3", "2026.04", "3020", "PE fényes", "3", "1", "3.75", "8", "0.469", "0", "0", "0", "", "", "", "",
             "Regisztráció van, kiadás nincs"},
            {"4", "2026.04", "9005", "PE matt", "0", "0", "0", "10", "0", "0.8", "0", "0.8", "", "", "", "",
             "Kiadás van, regisztráció nincs"},
            {"6", "2026.05", "7016", "Struktúrás", "2", "0", "2.5", "", "", "0.4", "0", "0.4", "", "", "", "",
             "A festéknek nincs fedése"},
        };
        QCOMPARE(got, expected);
        const DbRows missing = run(*h.ado, PaintConsumption::MissingQuery, filters());
        QStringList tickets;
        for (const auto &row : missing.rows)
            tickets << cell(row[0]) + QLatin1Char(':') + cell(row[2]);
        QCOMPARE(tickets, (QStringList{"6:A festéknek nincs fedése", "4:Kiadás van, regisztráció nincs",
                                      "3:Regisztráció van, kiadás nincs"}));
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // The colour and month view, its filters, and the chart drawn from it.
    void byColourAndMonth_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("ral");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("rows");
        // Hónap, RAL, jegyek, elméleti, tényleges, eltérés kg, %, Ft, kiadva regisztráció nélkül, regisztrálva kiadás nélkül.
        const QString march9005 = QStringLiteral("2026.03|9005|2|1.4|1.8|0.4|28.6|1600||");
        const QString april3020 = QStringLiteral("2026.04|3020|1|1.25|1|-0.25|-20|-1250||0.469");
        const QString april9005 = QStringLiteral("2026.04|9005|0||||||0.8|");
        const QString may7016 = QStringLiteral("2026.05|7016|0|||||||");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " all")) << e << "" << "" << "" << QStringList{march9005, april3020, april9005, may7016};
            QTest::newRow(qPrintable(n + " April")) << e << "" << "2026" << "4" << QStringList{april3020, april9005};
            QTest::newRow(qPrintable(n + " RAL part")) << e << "00" << "" << "" << QStringList{march9005, april9005};
            QTest::newRow(qPrintable(n + " another year")) << e << "" << "2025" << "" << QStringList{};
        }
    }
    void byColourAndMonth()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, ral);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QStringList, rows);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), qint16(0));
        CFieldList params = filters(ral, year, month);
        const ConsumptionRead read = readConsumption(*h.ado, params);
        QVERIFY(read.ok);
        QVERIFY(read.notices.isEmpty());
        QStringList got;
        for (const auto &row : read.rows.rows)
            got << rowText(row).join(QLatin1Char('|'));
        QCOMPARE(got, rows);
        // The report gives the same figures under its own names.
        const DbRows report = run(*h.ado, QStringLiteral("rpc_RepFestekFelh"), filters(ral, year, month));
        QCOMPARE(report.rows.size(), read.rows.rows.size());
        for (int i = 0; i < report.rows.size(); ++i)
            QCOMPARE(rowText(report.rows[i]), rowText(read.rows.rows[i]));
        // The chart: a series per colour, a value per month, the grid's variance.
        const ConsumptionChart &c = read.chart;
        for (const auto &row : read.rows.rows) {
            const QVariant v = c.value(row[1].toString(), row[0].toString());
            QCOMPARE(cell(v), cell(row[PaintConsumption::VarianceColumn]));
        }
        if (rows.isEmpty()) {
            QVERIFY(c.isEmpty());
        } else if (ral.isEmpty() && year.isEmpty()) {
            QCOMPARE(c.months, (QStringList{"2026.03", "2026.04", "2026.05"}));
            QCOMPARE(c.colours, (QStringList{"3020", "7016", "9005"}));
            QCOMPARE(cell(c.value(QStringLiteral("9005"), QStringLiteral("2026.03"))), QStringLiteral("0.4"));
            QVERIFY(!c.value(QStringLiteral("9005"), QStringLiteral("2026.04")).isValid());
            QVERIFY(!c.value(QStringLiteral("3020"), QStringLiteral("2026.03")).isValid());
        }
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // A filter typed into the box is data, never SQL.
    void filterIsNoSql_data() { engineRows(); }
    void filterIsNoSql()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), qint16(0));
        for (const char *text : {"%", "_", "' OR 1=1 --"}) {
            CFieldList params = filters(QString::fromLatin1(text));
            const ConsumptionRead read = readConsumption(*h.ado, params);
            QVERIFY(read.ok);
            QCOMPARE(read.rows.rows.size(), 0);
        }
        QVERIFY(m_msgs->boxes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPaint)
#include "tst_paint.moc"
