// The plant's rules without a database or a display: the ticket's price, the
// element calculation, the registration wage, the work limit and what the
// movement kinds do, on the plant's worked examples.
#include "ElementCalculation.h"
#include "Money.h"
#include "StockBooking.h"
#include "TicketPrice.h"
#include "Wage.h"
#include "WorkLimit.h"

#include <QtTest>
#include <limits>

// QtTest runs each slot once for every row its "_data" twin adds. The values streamed into a row
// must follow the order and types of the addColumn calls, and QFETCH and QTEST find a column by
// its name, so a renamed or reordered column has to be changed in both slots. The class has no
// fields, so no test depends on another having run.
class TestRules : public QObject
{
    Q_OBJECT
private slots:
    // The rows expect net = quantity × unit + adjustment, gross = net × (1 + VAT / 100) rounded
    // half to even to a whole number, and the VAT amount as gross minus net. Where grossKnown is
    // false, the last two zeros only fill the columns and are not compared.
    void ticketPrice_data()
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
        QTest::newRow("12.5 to even 12") << "1" << 10.0 << "0" << "25" << 10.0 << true << 12 << 2.0;
        QTest::newRow("17.5 to even 18") << "1" << 14.0 << "0" << "25" << 14.0 << true << 18 << 4.0;
        // 10,2 × 1,25 is 12,75, rounded to 13. The VAT is 13 − 10,2 = 2,8 and not 25 % of the net
        // (2,55), so net and VAT add up to the rounded gross.
        QTest::newRow("12.75 up to 13") << "1" << 10.2 << "0" << "25" << 10.2 << true << 13 << 2.8;
        // Binary products of decimal figures: 9 × 1,2 × 1,25 is 13,5, not 13,4999…
        QTest::newRow("9 x 1,2 at 25 is 13,5 to 14") << "9" << 1.2 << "0" << "25" << 10.8 << true << 14 << 3.2;
        QTest::newRow("18 x 0,6 at 25 is 13,5 to 14") << "18" << 0.6 << "0" << "25" << 10.8 << true << 14 << 3.2;
        // An unreadable quantity counts as 0 and the adjustment still stands: 0 × 1000 + 500 =
        // 500, and 500 × 1,25 = 625.
        QTest::newRow("letters count 0") << "abc" << 1000.0 << "500" << "25" << 500.0 << true << 625 << 125.0;
        QTest::newRow("00 counts 0") << "00" << 1000.0 << "500" << "25" << 500.0 << true << 625 << 125.0;
        // Without a usable VAT rate the net is still worked out; only the gross and the VAT amount
        // stay unknown.
        QTest::newRow("VAT emptied") << "3" << 1000.0 << "500" << "" << 3500.0 << false << 0 << 0.0;
        QTest::newRow("VAT not a number") << "3" << 1000.0 << "500" << "x" << 3500.0 << false << 0 << 0.0;
        QTest::newRow("decimal comma, discount") << "2,5" << 100.0 << "-50" << "27" << 200.0 << true << 254 << 54.0;
        QTest::newRow("adjustment letters") << "2" << 100.0 << "sok" << "0" << 200.0 << true << 200 << 0.0;
        QTest::newRow("no product value") << "5" << 0.0 << "0" << "25" << 0.0 << true << 0 << 0.0;
        // −10 × 1,25 is −12,5, a tie that goes to the even −12, which leaves −2 as VAT.
        QTest::newRow("negative half to even") << "1" << -10.0 << "0" << "25" << -10.0 << true << -12 << -2.0;
        // Ticket 27's 8578 Ft retyped to 300000 pieces: the gross passes the 32-bit figures.
        QTest::newRow("gross beyond 32 bits") << "300000" << 8578.0 << "0" << "25" << 2573400000.0 << false << 0 << 0.0;
        // 1717986917 × 1,25 is 2147483646,25, which rounds down to one below the largest 32-bit
        // figure.
        QTest::newRow("gross just fits") << "1" << 1717986917.0 << "0" << "25" << 1717986917.0 << true << 2147483646
                                         << 429496729.0;
        // One more in the net gives 2147483647,5. The tie goes to the even 2147483648, which no
        // longer fits, so the range has to be judged after rounding.
        QTest::newRow("gross half past the last") << "1" << 1717986918.0 << "0" << "25" << 1717986918.0 << false << 0
                                                  << 0.0;
    }
    void ticketPrice()
    {
        QFETCH(QString, quantity);
        QFETCH(double, unit);
        QFETCH(QString, adjustment);
        QFETCH(QString, vat);
        QFETCH(bool, grossKnown);
        // The leading :: is needed: inside the class the plain name finds this slot, which takes
        // no arguments, and hides the function under test.
        const TicketPrice p = ::ticketPrice(quantity, unit, adjustment, vat);
        QTEST(p.net, "net");
        QCOMPARE(p.grossKnown, grossKnown);
        // No column holds this expectation. A missing gross means out of range only if the VAT was
        // a number, and "x" is the one unreadable VAT among the rows; a row with another such text
        // needs this condition extended.
        QCOMPARE(p.outOfRange, !grossKnown && !vat.isEmpty() && vat != QLatin1String("x"));
        if (p.grossKnown) {
            QTEST(int(p.gross), "gross");
            QTEST(p.vat, "vatAmount");  // the decimal figure, not its binary neighbour
        }
    }

    void int32HalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("result");
        QTest::newRow("2.5") << 2.5 << true << 2;
        QTest::newRow("3.5") << 3.5 << true << 4;
        QTest::newRow("-2.5") << -2.5 << true << -2;
        // The value lies a hair under 13,5 and must count as the tie it stands for, going to the
        // even 14; plain rounding would give 13.
        QTest::newRow("13.499999999999998 is 13.5") << 13.499999999999998 << true << 14;
        QTest::newRow("max") << double(std::numeric_limits<qint32>::max()) << true << std::numeric_limits<qint32>::max();
        QTest::newRow("past max") << 2147483648.0 << false << 0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << 0;
    }
    void int32HalfEven()
    {
        QFETCH(double, value);
        qint32 out = 0;
        QTEST(Money::toInt32HalfEven(value, &out), "fits");
        QFETCH(bool, fits);
        // The result column is only a filler where the value does not fit, so the output is
        // compared for fitting values alone.
        if (fits)
            QTEST(int(out), "result");
    }

    // The element's figures from its boxes: coating = base price × m² × pieces,
    // element price = (coating + surcharges + other) × (1 + overhead) half to
    // even, wage per piece = coating ÷ pieces × 8 %.
    void element_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("m2");
        QTest::addColumn<double>("pieces");
        QTest::addColumn<double>("typed");  // < 0: the computed coating price
        QTest::addColumn<double>("surcharges");
        QTest::addColumn<double>("other");
        QTest::addColumn<double>("overhead");  // < 0: none given
        QTest::addColumn<double>("coating");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("wage");
        // 783 × 0,81 = 634,23; with 15 % overhead 729,3645, rounded to 729. The wage is 8 % of the
        // unrounded coating price: 50,7384.
        QTest::newRow("783 x 0,81: 634,23, +15 %") << 783.0 << 0.81 << 1.0 << -1.0 << 0.0 << 0.0 << 15.0 << 634.23
                                                   << 729.0 << 50.7384;
        // The coating price covers both pieces, 783 × 0,5 × 2 = 783, while the wage is for one:
        // 783 ÷ 2 × 8 % = 31,32.
        QTest::newRow("two pieces share the wage") << 783.0 << 0.5 << 2.0 << -1.0 << 0.0 << 0.0 << 15.0 << 783.0
                                                   << 900.0 << 31.32;
        QTest::newRow("12,5 to even 12") << 10.0 << 1.0 << 1.0 << -1.0 << 0.0 << 0.0 << 25.0 << 10.0 << 12.0 << 0.8;
        QTest::newRow("17,5 to even 18") << 14.0 << 1.0 << 1.0 << -1.0 << 0.0 << 0.0 << 25.0 << 14.0 << 18.0 << 1.12;
        // 200 + 35,5 + 14,5 = 250 is the price, but the wage stays 8 % of the 200 coating:
        // surcharges and other costs do not raise it.
        QTest::newRow("surcharges and other, no overhead")
            << 100.0 << 2.0 << 1.0 << -1.0 << 35.5 << 14.5 << -1.0 << 200.0 << 250.0 << 16.0;
        QTest::newRow("typed coating wins") << 783.0 << 0.81 << 1.0 << 700.0 << 0.0 << 0.0 << 0.0 << 700.0 << 700.0 << 56.0;
        // The coating price is typed because zero pieces would compute to 0; the wage then divides
        // by one instead of zero: 50 × 8 % = 4.
        QTest::newRow("no pieces divides as one") << 100.0 << 1.0 << 0.0 << 50.0 << 0.0 << 0.0 << 0.0 << 50.0 << 50.0 << 4.0;
    }
    void element()
    {
        QFETCH(double, base);
        QFETCH(double, m2);
        QFETCH(double, pieces);
        QFETCH(double, typed);
        QFETCH(double, surcharges);
        QFETCH(double, other);
        QFETCH(double, overhead);
        ElementInputs in;
        in.basePrice = base;
        in.surface = m2;
        in.pieces = pieces;
        // A negative figure in the row means the box was left empty, so the field stays unset. A
        // typed 0 is passed on as a real value.
        if (typed >= 0)
            in.coatingPrice = typed;
        in.surcharges = surcharges;
        in.other = other;
        if (overhead >= 0)
            in.overheadPercent = overhead;
        const ElementFigures f = calculateElement(in, PriceSettings{});
        QTEST(f.coatingPrice, "coating");
        QTEST(f.elementPrice, "price");
        QTEST(f.wagePerPiece, "wage");
    }

    void settingsFallBack()
    {
        QCOMPARE(PriceSettings::value(QStringLiteral("27"), 25), 27.0);
        QCOMPARE(PriceSettings::value(QStringLiteral("12,5"), 8), 12.5);
        // Text that is no number gives the fallback in the second argument, as a missing setting
        // does below.
        QCOMPARE(PriceSettings::value(QStringLiteral("err"), 25), 25.0);
        QCOMPARE(PriceSettings::value(QString(), 783), 783.0);
    }

    void wage_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("scrap");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("wage");
        QTest::newRow("9 x 61,2 is 550,8") << 9.0 << 0.0 << 61.2 << 550.8;
        // Scrap comes off the quantity before the rate is applied: (12 − 2) × 35 = 350.
        QTest::newRow("scrap is not paid") << 12.0 << 2.0 << 35.0 << 350.0;
        QTest::newRow("0,1 + 0,2 kind of noise") << 3.0 << 0.0 << 0.1 << 0.3;
        // 3 × 50,7384 must stay 152,2152; rounding wages to two decimals would break this row.
        QTest::newRow("a four-decimal rate kept") << 3.0 << 0.0 << 50.7384 << 152.2152;
    }
    void wage()
    {
        QFETCH(double, quantity);
        QFETCH(double, scrap);
        QFETCH(double, rate);
        QTEST(registrationWage(quantity, scrap, rate), "wage");
    }

    // What is left is max − made, here 40 − 10 = 30. Only a quantity above that exceeds the limit,
    // and a max of 0 means there is none.
    void limit_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("made");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("exceeds");
        QTest::newRow("no limit") << 0.0 << 50.0 << 1e11 << false;
        QTest::newRow("exactly the rest") << 40.0 << 10.0 << 30.0 << false;
        QTest::newRow("one more") << 40.0 << 10.0 << 31.0 << true;
        QTest::newRow("30,5 is not cut to 30") << 40.0 << 10.0 << 30.5 << true;
        QTest::newRow("pasted beyond 32 bits") << 40.0 << 10.0 << 99999999999.0 << true;
    }
    void limit()
    {
        QFETCH(double, max);
        QFETCH(double, made);
        QFETCH(double, quantity);
        WorkLimit k;
        k.max = max;
        k.made = made;
        k.read = true;
        QTEST(k.exceeds(quantity), "exceeds");
    }

    void limitText()
    {
        WorkLimit k;
        k.max = 40;
        k.made = 12;
        // The text is compared character by character, line breaks included; the last figure is
        // the rest, 40 − 12 = 28.
        QCOMPARE(workLimitText(k), QStringLiteral("Nem lehet több elemet elkészíteni, mint a felvállalt: 40 db") + CR
                                       + QStringLiteral("és az eddig elkészített mennysiség különbsége: 12 db!") + CR
                                       + QStringLiteral("Így a fennmaradó elkészíthető mennyiség: 28 db!!!"));
    }

    void movementKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("adds");
        QTest::addColumn<bool>("priced");
        QTest::addColumn<bool>("ticket");
        QTest::addColumn<bool>("basic");
        QTest::newRow("purchase") << "1" << true << true << false << true;
        QTest::newRow("other issue") << "2" << false << false << false << true;
        QTest::newRow("issue") << "3" << false << false << true << true;
        QTest::newRow("return") << "4" << true << false << true << true;
        // A kind outside the basic ones answers no to every question, and so takes its quantity
        // off the stock.
        QTest::newRow("a kind of the plant's") << "5" << false << false << false << false;
        QTest::newRow("sorting before purchase") << "0" << false << true << false << true;
    }
    void movementKinds()
    {
        QFETCH(QString, kind);
        QTEST(MovementKind::addsToStock(kind), "adds");
        QTEST(MovementKind::priced(kind), "priced");
        QTEST(MovementKind::namesTicket(kind), "ticket");
        QTEST(MovementKind::basic(kind), "basic");
        QFETCH(bool, adds);
        // The sign has to agree with addsToStock: 2,5 for a purchase or return, −2,5 for the other
        // kinds.
        QCOMPARE(MovementKind::signedQuantity(kind, 2.5), adds ? 2.5 : -2.5);
    }
};

// This main creates no application object, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
