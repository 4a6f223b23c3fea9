/*
 * Checks the Hungarian text form of numbers and dates: decimal comma, no grouping, year first.
 * Numbers are tested from value to text and back, dates only from text to value, and the data
 * functions supply the rows for the tests that share their names.
 */
#include "HuFormat.h"
#include <QtTest>

class TestHuFormat : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 783.0 << "783";
        QTest::newRow("fraction") << 12.5 << "12,5";
        QTest::newRow("shortest") << 0.1 << "0,1";
        QTest::newRow("negative") << -3.25 << "-3,25";
        // A general format with six digits would turn this into an exponent; the full digits are
        // required, without a thousands separator.
        QTest::newRow("large without exponent") << 1234567.0 << "1234567";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(HuFormat::numberText(value), text);
        double back = 0;
        QVERIFY(HuFormat::parseNumber(text, &back));
        QCOMPARE(back, value);
    }

    // Products and sums carry binary rounding errors: 0.1 + 0.2 is stored as 0.30000000000000004
    // but must read "0,3". There is no way back to check, since "0,3" parses to a different
    // double.
    void binaryNoiseIsNotShown_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("wage 9 x 61.2") << 9 * 61.2 << "550,8";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0,3";
        QTest::newRow("fourth decimal kept") << 5.6376 << "5,6376";
        QTest::newRow("large product") << 123456.7 * 3 << "370370,1";
    }
    void binaryNoiseIsNotShown()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(HuFormat::numberText(value), text);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("dotted") << "2026.12.22" << QDate(2026, 12, 22);
        QTest::newRow("trailing dot") << "2026.12.22." << QDate(2026, 12, 22);
        QTest::newRow("spaced") << "2026. 12. 22." << QDate(2026, 12, 22);
        QTest::newRow("iso") << "2026-12-22" << QDate(2026, 12, 22);
        // Well-formed text for a day that does not exist gives a null date, the same result as for
        // text that is no date.
        QTest::newRow("impossible") << "2026.02.30" << QDate();
        QTest::newRow("garbage") << "tegnap" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(HuFormat::parseDate(text), date);
    }

    void rejectedNumbers()
    {
        // Parsing is strict: surrounding spaces, a thousands dot and a lone minus are refused, not
        // repaired. The null target is allowed when just the verdict matters.
        for (const char *t : {"", " 5", "5 ", "1.000,5", "abc", "-"})
            QVERIFY2(!HuFormat::parseNumber(QString::fromLatin1(t), nullptr), t);
    }
};

QTEST_GUILESS_MAIN(TestHuFormat)
#include "tst_huformat.moc"
