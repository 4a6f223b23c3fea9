// The ticket's price from the screen's boxes: the plant's worked examples.
#include "TicketPricing.h"

#include <QtTest>
#include <limits>

// Qt Test runs each slot once for each row of its _data table. The price rows cover the box texts
// and the rounding of the gross; the range rows exercise the rounding helper alone, including
// values that a qint32 cannot hold.
class TestTicketPricing : public QObject
{
    Q_OBJECT
private slots:
    void compute_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("unit");
        QTest::addColumn<QString>("adjustment");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<double>("net");
        QTest::addColumn<bool>("grossKnown");
        QTest::addColumn<int>("gross");
        QTest::addColumn<double>("vatAmount");
        QTest::newRow("1000 x 3 + 500 at 25") << "3" << 1000.0 << "500" << "25" << 3500.0 << true << 4375 << 875.0;
        // 10 at 25 % is 12.5, a tie, which goes to the even neighbour 12. The VAT is the rounded
        // gross less the net, so 2 and not 2.5.
        QTest::newRow("12.5 to even 12") << "1" << 10.0 << "0" << "25" << 10.0 << true << 12 << 2.0;
        QTest::newRow("17.5 to even 18") << "1" << 14.0 << "0" << "25" << 14.0 << true << 18 << 4.0;
        // 10.2 x 1.25 = 12.75 is no tie and rounds to 13, which leaves 13 - 10.2 = 2.8 as VAT.
        QTest::newRow("12.75 up to 13") << "1" << 10.2 << "0" << "25" << 10.2 << true << 13 << 2.8;
        QTest::newRow("letters count 0") << "abc" << 1000.0 << "500" << "25" << 500.0 << true << 625 << 125.0;
        QTest::newRow("00 counts 0") << "00" << 1000.0 << "500" << "25" << 500.0 << true << 625 << 125.0;
        // Without a usable rate the net is still worked out, but the gross is unknown. The 0 and
        // 0.0 in such rows just fill the columns; compute() skips them.
        QTest::newRow("VAT emptied") << "3" << 1000.0 << "500" << "" << 3500.0 << false << 0 << 0.0;
        QTest::newRow("VAT not a number") << "3" << 1000.0 << "500" << "x" << 3500.0 << false << 0 << 0.0;
        // 2.5 x 100 - 50 = 200, and 200 x 1.27 = 254. The comma is the decimal sign.
        QTest::newRow("decimal comma, discount") << "2,5" << 100.0 << "-50" << "27" << 200.0 << true << 254 << 54.0;
        QTest::newRow("adjustment letters") << "2" << 100.0 << "sok" << "0" << 200.0 << true << 200 << 0.0;
        QTest::newRow("no product value") << "5" << 0.0 << "0" << "25" << 0.0 << true << 0 << 0.0;
        QTest::newRow("negative half to even") << "1" << -10.0 << "0" << "25" << -10.0 << true << -12 << -2.0;
    }
    void compute()
    {
        QFETCH(QString, quantity);
        QFETCH(double, unit);
        QFETCH(QString, adjustment);
        QFETCH(QString, vat);
        const TicketPrice p = TicketPricing::Compute(quantity, unit, adjustment, vat);
        QTEST(p.net, "net");
        QTEST(p.grossKnown, "grossKnown");
        if (p.grossKnown) {
            QTEST(int(p.gross), "gross");
            QFETCH(double, vatAmount);
            // Compared with a tolerance, since 13 - 10.2 in binary floating point need not be
            // exactly the 2.8 of the table.
            QVERIFY2(qAbs(p.vat - vatAmount) < 1e-9, qPrintable(QString::number(p.vat, 'g', 17)));
        }
    }

    void int32Range_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("result");
        QTest::newRow("2.5") << 2.5 << true << 2;
        QTest::newRow("3.5") << 3.5 << true << 4;
        QTest::newRow("-2.5") << -2.5 << true << -2;
        QTest::newRow("max") << double(std::numeric_limits<qint32>::max()) << true << std::numeric_limits<qint32>::max();
        // One more than the largest qint32, so the conversion must report false; the result column
        // is not compared then.
        QTest::newRow("past max") << 2147483648.0 << false << 0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << 0;
    }
    void int32Range()
    {
        QFETCH(double, value);
        qint32 out = 0;
        QTEST(TicketPricing::ToInt32HalfEven(value, &out), "fits");
        QFETCH(bool, fits);
        if (fits)
            QTEST(int(out), "result");
    }
};

QTEST_APPLESS_MAIN(TestTicketPricing)
#include "tst_ticketpricing.moc"
