// The wage query's views give the same registrations on both engines,
// whatever the year and month filters leave open.
#include "DbFixture.h"
#include "MessageRecorder.h"

#include <QtTest>

using Engine = DbConnection::Engine;
// The engine enum travels through the test's data table as a QVariant; this declaration makes the
// type known to addColumn and QFETCH.
Q_DECLARE_METATYPE(DbConnection::Engine)

class TestWageViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    // Six rows per engine: two views, each with open filters, with a year, and with a year and a
    // month. The where text picks the expected registrations straight from the table, so the view
    // is checked against a count it had no part in.
    void filtersCountEveryRegistration_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("where");  // the same registrations, read from the table
        for (Engine e : TestDb::engines()) {
            const QString en = TestDb::engineName(e);
            for (const QString view : {QStringLiteral("viw_BerLista"), QStringLiteral("viw_BerOsszesito")}) {
                QTest::newRow(qPrintable(en + " " + view + ", everything")) << e << view << "" << "" << "1 = 1";
                // The range runs up to, but not including, the first day of the next year. A
                // registration without a day drops out here, since an SQL comparison with NULL is
                // not true.
                QTest::newRow(qPrintable(en + " " + view + ", a year")) << e << view << "2026" << ""
                                                                       << "MIKOR >= '2026-01-01' AND MIKOR < '2027-01-01'";
                QTest::newRow(qPrintable(en + " " + view + ", a month")) << e << view << "2026" << "11"
                                                                        << "MIKOR >= '2026-11-01' AND MIKOR < '2026-12-01'";
            }
        }
    }
    // A registration without a day counts when no year is chosen, on both engines alike.
    void filtersCountEveryRegistration()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, view);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, where);
        TestDb db(engine);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Copies the registration with the lowest TERMMID, but without a day and with a wage of
        // 30. It adds 1 to the expected count and 30 to the expected sum when the filters are
        // open, and nothing in the year and month rows.
        QVERIFY(db.adminSql(QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT, BER) "
                                           "SELECT TERMJEGYID, TERMTID, DOLGID, NULL, 3, 0, 30 FROM TERMMOZG WHERE TERMMID = "
                                           "(SELECT MIN(TERMMID) FROM TERMMOZG)")));
        DbRows expected;
        QVERIFY(db.adminSql(QStringLiteral("SELECT COUNT(*), SUM(BER) FROM TERMMOZG WHERE ") + where, {}, &expected));
        // An open filter goes in as null, as the screen sends it.
        AdoHarness h(db.ini());
        MessageRecorder msgs;
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        const QList<CParameter> params{{QStringLiteral("DOLGID"), QVariant(), FieldType::Int32},
                                       {QStringLiteral("AKTEV"), year.isEmpty() ? QVariant() : QVariant(year), FieldType::Text},
                                       {QStringLiteral("HONAP"), month.isEmpty() ? QVariant() : QVariant(month), FieldType::Text}};
        DbRows rows;
        const bool called = h.ado->GetCnn().call(view, params, &rows);
        QVERIFY2(called, qPrintable(h.ado->GetCnn().errors().isEmpty() ? QString() : h.ado->GetCnn().errors().first().description));
        const bool totals = view == QLatin1String("viw_BerOsszesito");
        const int countCol = rows.columns.indexOf(QStringLiteral("Regisztráció"));
        const int wageCol = rows.columns.indexOf(QStringLiteral("Bér"));
        QVERIFY(wageCol >= 0);
        int count = 0;
        double wage = 0;
        for (const auto &r : rows.rows) {
            // A row of the totals view stands for a group and carries its count in a column; a row
            // of the list view is one registration and counts 1.
            count += totals ? r[countCol].toInt() : 1;
            wage += r[wageCol].toDouble();
        }
        QCOMPARE(count, expected.rows[0][0].toInt());
        // The tolerance is a hundredth per registration: with 3 of them the sums must differ by
        // less than 0.03. qMax keeps it at 0.01 when nothing matches; the expected SUM is then
        // NULL and reads as 0.
        QVERIFY2(qAbs(wage - expected.rows[0][1].toDouble()) < 0.01 * qMax(1, count),
                 qPrintable(QStringLiteral("%1 vs %2").arg(wage).arg(expected.rows[0][1].toDouble())));
        QVERIFY2(msgs.boxes.isEmpty(), qPrintable(msgs.texts()));
    }
};

QTEST_MAIN(TestWageViews)
#include "tst_wageviews.moc"
