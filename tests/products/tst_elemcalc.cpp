// The product element screen's live calculation, driven key by key on a
// logged-in demo database: the coating price, surcharges, overhead with
// halves to even, the wage per piece, the wage question and the value rules.
#include "CDataScreen.h"
#include "Money.h"
#include "HuFormat.h"
#include "ProductFixture.h"
#include "frmTermTetelAdat.h"

namespace {
// Builds the whole text of the box that refuses a save: the heading, CR, then each item followed
// by its own CR. valueRules() compares it for equality, so the order of the items counts too.
QString mandatory(const QStringList &items)
{
    // Compared letter for letter with the box's text, so its spelling has to stay the same as what
    // the screen shows.
    QString m = QStringLiteral("Kötelezőan kitöltendő mező(k) (*-jelölt) nincs kitöltve: ") + CR;
    for (const QString &i : items)
        m += i + CR;
    return m;
}
}

// Drives one element screen at a time through real key strokes and clicks, then checks three
// places: the boxes on the screen, the fields of the record behind it, and the message boxes
// caught by the recorder. One program connection serves the whole run, while the screen, record
// and recorder are renewed for each test row.
class TestElemCalc : public QObject
{
    Q_OBJECT
    Program m_program;
    MessageRecorder *m_msgs = nullptr;
    // The screen works on the record through a plain pointer. Members are destroyed in reverse
    // order, which would take m_rec first, so the cleanup functions reset the screen explicitly
    // before the record.
    std::unique_ptr<frmTermTetelAdat> m_screen;
    std::unique_ptr<CRecord> m_rec;

    // Looked up by object name at each call, so no pointer is kept to a box of a screen that
    // open() has since replaced.
    QLineEdit *box(const char *name) { return child<QLineEdit>(m_screen.get(), name); }
    QString text(const char *name) { return box(name)->text(); }
    QString price() { return child<QLabel>(m_screen.get(), "calEGYSAR")->text(); }
    QCheckBox *check(const char *name) { return child<QCheckBox>(m_screen.get(), name); }

    // The screen opened on a record as the list data opens it, but not modally.
    bool open(std::unique_ptr<CRecord> rec, bool bUpdate)
    {
        // newRecord() and loadRecord() give null when the table is unknown or the insert or load
        // fails. Returning false lets the caller's QVERIFY stop the test before it touches a
        // screen.
        if (!rec)
            return false;
        m_rec = std::move(rec);
        m_screen = std::make_unique<frmTermTetelAdat>();
        m_screen->Load();
        // The screen gets only the pointer and m_rec keeps the ownership, so a test can read the
        // results from m_rec->Fields() after the screen has accepted.
        CRecord *r = m_rec.get();
        m_screen->ini(r, bUpdate);
        m_screen->show();
        // Focus and key strokes need a window that is really shown, so the test waits for it
        // before typing.
        return QTest::qWaitForWindowExposed(m_screen.get());
    }
    bool openNew() { return open(newRecord(QStringLiteral("TERMTETEL")), false); }
    bool openStored(int termtid) { return open(loadRecord(QStringLiteral("TERMTETEL"), QStringLiteral("TERMTID"), termtid), true); }
    // Counts the caught boxes that match the wage question in text, title, icon and buttons
    // together; a box that differs in one of them is not counted. Each match adds 1 to n.
    int wageQuestions() const
    {
        int n = 0;
        for (const auto &b : m_msgs->boxes)
            n += b.text == frmTermTetelAdat::WageQuestion && b.title == frmTermTetelAdat::WageTitle
                 && b.icon == Msg::Question && b.buttons == Msg::YesNo;
        return n;
    }

private slots:
    void initTestCase() { QVERIFY2(m_program.start(Engine::Sqlite), qPrintable(m_program.error())); }
    void cleanupTestCase()
    {
        // Screen before record, and both before the connection that the record was built on is
        // stopped.
        m_screen.reset();
        m_rec.reset();
        m_program.stop();
    }
    // Qt Test calls this before each data row too, so the count of boxes starts from zero for
    // every row.
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        if (m_screen)
            m_screen->hide();
        // The screen goes before the record it points to, and the recorder is deleted after both.
        m_screen.reset();
        m_rec.reset();
        delete m_msgs;
        m_msgs = nullptr;
    }

    // A new element starts from the settings: base price 783, overhead 15 %.
    void newElementDefaults()
    {
        QVERIFY(openNew());
        QCOMPARE(text("txtALAPAR"), QStringLiteral("783"));
        QCOMPARE(text("txtDB"), QStringLiteral("1"));
        QCOMPARE(text("txtREZSI"), QStringLiteral("15"));
        QCOMPARE(text("txtBER"), QStringLiteral("0"));
        // No surface has been entered yet, so the price is 0 although the base price and the
        // overhead are already filled in.
        QCOMPARE(price(), QStringLiteral("0"));
        // The five surcharge amounts stay locked until their check box is ticked; typed() shows
        // this for the packing amount.
        for (const char *a : {"txtZSIRT", "txtROZSD", "txtFOSZF", "txtCSOMAG", "txtSZALLIT"}) {
            QCOMPARE(text(a), QStringLiteral("0"));
            QVERIFY2(!box(a)->isEnabled(), a);
        }
        // The wage of a new element is calculated and cannot be typed.
        QVERIFY(!box("txtBER")->isEnabled());
        QCOMPARE(m_screen->windowTitle(), QStringLiteral("Frm004b (Utolsó módosítás: )"));
    }

    // The figures as typed, key by key, on a new element.
    void typed_data()
    {
        QTest::addColumn<QString>("alapar");
        QTest::addColumn<QString>("m2");
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("rezsi");
        QTest::addColumn<QString>("packing");  // amount with the box ticked, "" unticked
        QTest::addColumn<QString>("coating");
        QTest::addColumn<QString>("elemPrice");
        QTest::addColumn<QString>("wage");
        // Coating 783 * 2 * 3 = 4698; with 15 % overhead 5402,7, rounded to 5403. The wage is 8 %
        // of the coating of one piece: 4698 / 3 * 0,08 = 125,28.
        QTest::newRow("defaults, 2 m2, 3 pieces") << "" << "2" << "3" << "15" << "" << "4698" << "5403" << "125,28";
        // (4698 + 100) * 1,15 = 5517,7, so 5518. Adding the packing after the overhead would give
        // 5503. The wage leaves the packing out.
        QTest::newRow("packing 100 before the overhead") << "" << "2" << "3" << "15" << "100" << "4698" << "5518" << "125,28";
        // 2 * 1,25 = 2,5 lies exactly halfway and goes to the even 2; the next row's 2,8 * 1,25 =
        // 3,5 goes to the even 4. Rounding halves up would fail here, rounding them down would
        // fail there.
        QTest::newRow("2,5 after overhead rounds to 2") << "1" << "2" << "1" << "25" << "" << "2" << "2" << "0,16";
        QTest::newRow("3,5 after overhead rounds to 4") << "1" << "2,8" << "1" << "25" << "" << "2,8" << "4" << "0,224";
        // 50 * 1,15 is exactly 57,5 in decimal, and the even neighbour is 58. The double nearest
        // to 1,15 is slightly smaller, so a plain binary product could fall under the half and
        // give 57.
        QTest::newRow("57,5 despite the binary 1,15") << "10" << "5" << "1" << "15" << "" << "50" << "58" << "4";
        QTest::newRow("no overhead when empty") << "" << "2" << "3" << "" << "" << "4698" << "4698" << "125,28";
        QTest::newRow("no overhead when not a number") << "" << "2" << "3" << "x" << "" << "4698" << "4698" << "125,28";
        // 783 * 0,81 = 634,23 must show without stray binary digits. With overhead it is 729,3645,
        // so 729, and the wage keeps its four decimals.
        QTest::newRow("decimal surface without noise") << "" << "0,81" << "1" << "15" << "" << "634,23" << "729" << "50,7384";
        QTest::newRow("no pieces: coating 0") << "" << "2" << "0" << "15" << "" << "0" << "0" << "0";
    }
    void typed()
    {
        QFETCH(QString, alapar);
        QFETCH(QString, m2);
        QFETCH(QString, db);
        QFETCH(QString, rezsi);
        QFETCH(QString, packing);
        QFETCH(QString, coating);
        QFETCH(QString, elemPrice);
        QFETCH(QString, wage);
        QVERIFY(openNew());
        // An empty column leaves the preset base price of 783 in place.
        if (!alapar.isEmpty())
            retype(box("txtALAPAR"), alapar);
        retype(box("txtM2"), m2);
        retype(box("txtDB"), db);
        // Typed even when empty: retype() then deletes the preset 15, which is how the row without
        // overhead gets its price of 4698.
        retype(box("txtREZSI"), rezsi);
        if (!packing.isEmpty()) {
            // Ticking comes first, because a disabled box takes no key strokes.
            click(check("chkCSOMAGL"));
            QVERIFY(box("txtCSOMAG")->isEnabled());
            retype(box("txtCSOMAG"), packing);
        }
        QCOMPARE(text("txtM2AR"), coating);
        QCOMPARE(price(), elemPrice);
        QCOMPARE(text("txtBER"), wage);
        double expected = -1;
        QVERIFY(HuFormat::parseNumber(elemPrice, &expected));
        // OK has not been clicked yet, so this shows that the price reaches the record while
        // typing, not just on saving.
        QCOMPARE(m_rec->Fields().value(QStringLiteral("EGYSAR")).toDouble(), expected);
        QCOMPARE(wageQuestions(), 0);  // a new element never asks
    }

    // Unticking removes the amount from the price at once; the amount stays.
    void untickSurcharge()
    {
        QVERIFY(openNew());
        retype(box("txtM2"), QStringLiteral("2"));
        retype(box("txtDB"), QStringLiteral("3"));
        click(check("chkCSOMAGL"));
        retype(box("txtCSOMAG"), QStringLiteral("100"));
        QCOMPARE(price(), QStringLiteral("5518"));
        click(check("chkCSOMAGL"));
        QCOMPARE(price(), QStringLiteral("5403"));
        QVERIFY(!box("txtCSOMAG")->isEnabled());
        QVERIFY(!child<QLabel>(m_screen.get(), "lblFT5")->isEnabled());
        // The box's caption is not greyed with its amount: the box can still be ticked.
        QVERIFY(child<QLabel>(m_screen.get(), "cimCSOMAG")->isEnabled());
        QCOMPARE(text("txtCSOMAG"), QStringLiteral("100"));
        // The name and the material are filled in so that OK can accept the element.
        retype(box("txtNEV"), QStringLiteral("Próbaelem"));
        child<QComboBox>(m_screen.get(), "cmbANYAGKID")->setCurrentIndex(0);
        click(child<QAbstractButton>(m_screen.get(), "cmdOK"));
        QVERIFY2(m_screen->brendben(), qPrintable(m_msgs->texts()));
        // The amount is saved together with the flag "n", so a saved 100 does not mean that it is
        // in the price: 5403 is the figure without packing.
        QCOMPARE(m_rec->Fields().value(QStringLiteral("CSOMAG")).toDouble(), 100.0);
        QCOMPARE(m_rec->Fields().value(QStringLiteral("CSOMAGL")).toString(), QStringLiteral("n"));
        QCOMPARE(m_rec->Fields().value(QStringLiteral("EGYSAR")).toDouble(), 5403.0);
        QCOMPARE(m_rec->Fields().value(QStringLiteral("BER")).toDouble(), 125.28);
    }

    // A stored element: its wage is shown as stored, the first change of a
    // price input asks once; after Yes the wage follows silently, after No
    // the question returns; the overhead never asks.
    void wageQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("m2Changes");
        QTest::addColumn<QString>("rezsi");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("recomputed");
        QTest::newRow("yes: asked once for two changes") << int(Msg::Yes) << QStringList{"3", "2"} << "" << 1 << true;
        QTest::newRow("no: asked at every change") << int(Msg::No) << QStringList{"3", "2"} << "" << 2 << false;
        // The overhead changes the price but is no part of the wage, so the stored wage stays and
        // nothing is asked.
        QTest::newRow("overhead only: never asked") << int(Msg::Yes) << QStringList{} << "20" << 0 << false;
    }
    void wageQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, m2Changes);
        QFETCH(QString, rezsi);
        QFETCH(int, questions);
        QFETCH(bool, recomputed);
        // Kapukeret of the demo: 850 Ft/m2, 2,4 m2, one piece, degreasing and phosphating.
        QVERIFY(openStored(1));
        const QString stored = text("txtBER");
        QCOMPARE(stored, HuFormat::numberText(m_rec->Fields().value(QStringLiteral("BER")).toDouble()));
        QVERIFY(stored != QStringLiteral("0"));
        QCOMPARE(price(), HuFormat::numberText(m_rec->Fields().value(QStringLiteral("EGYSAR")).toDouble()));
        QVERIFY(m_screen->windowTitle().startsWith(QStringLiteral("Frm004b (Utolsó módosítás: 20")));
        // Set before the typing, since the question comes up during the key strokes.
        for (int i = 0; i < 3; ++i)
            m_msgs->setNextAnswer(answer);
        // Each value is a single character that replaces the selected text, so each retype is one
        // change. This is why two values after No mean two questions.
        for (const QString &m2 : m2Changes)
            retype(box("txtM2"), m2);
        if (!rezsi.isEmpty())
            retype(box("txtREZSI"), rezsi);
        QCOMPARE(wageQuestions(), questions);
        const double alapar = Money::number(text("txtALAPAR"));
        const double m2 = Money::number(text("txtM2"));
        // The element has one piece, so the piece count drops out. Ending at 2 m2 instead of the
        // stored 2,4 keeps the formula, 850 * 2 * 8 / 100 = 136, apart from the stored wage.
        const QString formula = HuFormat::numberText(Money::clean(alapar * m2 * 8 / 100));
        QCOMPARE(text("txtBER"), recomputed ? formula : stored);
    }

    // Saving refuses the value rules in their order; the screen stays open.
    void valueRules_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("m2");
        QTest::addColumn<QString>("m2ar");  // typed over the computed one, "" keeps it
        QTest::addColumn<QString>("wage");
        QTest::addColumn<QStringList>("items");
        // The typed 500 satisfies the coating and wage rules, leaving just the piece count to
        // complain about. The wage is 500 * 8 / 100 = 40, with no division by zero pieces.
        QTest::newRow("no pieces, coating typed: the wage divides by one")
            << "0" << "2" << "500" << "40" << QStringList{"- Elem darabszáma nem lehet NULLA"};
        // A zero surface makes the coating price 0 and that makes the wage 0, so one cause breaks
        // three rules.
        QTest::newRow("no surface") << "1" << "0" << "" << "0"
                                    << QStringList{"- Felület mérete nem lehet NULLA", "- Négyzetméter ár nem lehet NULLA",
                                                   "- Munkabér nem lehet NULLA"};
        QTest::newRow("empty pieces") << "" << "2" << "" << "0"
                                      << QStringList{"- Elem darabszáma nem lehet NULLA", "- Négyzetméter ár nem lehet NULLA",
                                                     "- Munkabér nem lehet NULLA"};
    }
    void valueRules()
    {
        QFETCH(QString, db);
        QFETCH(QString, m2);
        QFETCH(QString, m2ar);
        QFETCH(QString, wage);
        QFETCH(QStringList, items);
        QVERIFY(openNew());
        retype(box("txtNEV"), QStringLiteral("Szabálypróba"));
        child<QComboBox>(m_screen.get(), "cmbANYAGKID")->setCurrentIndex(0);
        retype(box("txtM2"), m2);
        retype(box("txtDB"), db);
        // The coating price comes last, because typing the surface or the pieces calculates it
        // anew.
        if (!m2ar.isEmpty())
            retype(box("txtM2AR"), m2ar);
        QCOMPARE(text("txtBER"), wage);
        click(child<QAbstractButton>(m_screen.get(), "cmdOK"));
        QVERIFY(!m_screen->brendben());
        // All broken rules are listed in one box, not in one box each.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, mandatory(items));
        QCOMPARE(m_msgs->boxes[0].title, CDataScreen::MandatoryTitle);
    }

    // A price or wage beyond the 32-bit range is refused before anything is stored.
    void outOfRange_data()
    {
        QTest::addColumn<QString>("m2");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<int>("termid");
        QTest::addColumn<int>("openQuantity");  // given to the product's open tickets, -1 leaves them
        QTest::addColumn<QString>("refusal");   // "" when accepted
        // 3000000 * 783 = 2349000000 is above the limit of 2147483647 even before the overhead.
        QTest::newRow("huge surface") << "3000000" << "0" << 18 << -1 << "A termékelem ára";
        // 2000000783 alone would still fit; the 15 % overhead takes it to about 2300000900.
        QTest::newRow("huge other costs") << "1" << "2000000000" << 18 << -1 << "A termékelem ára";
        // (783 + 1867000000) * 1,15 is about 2147050900, some 430000 below the limit. The open
        // tickets get quantity 0 so that their gross value cannot cause a refusal.
        QTest::newRow("just inside, no open piece") << "1" << "1867000000" << 18 << 0 << "";
        // The element comes to about 1150000900, which fits. Together with the 1000000000 given to
        // element 6 below, the product passes the limit.
        QTest::newRow("the product's price beyond") << "1" << "1000000000" << 3 << -1 << "A termék ára ezzel az elemmel";
        QTest::newRow("an open ticket's gross beyond") << "1" << "0" << 7 << 1000000
                                                     << "Egy még nem számlázott termékjegy bruttó értéke ezzel az elemmel";
    }
    void outOfRange()
    {
        QFETCH(QString, m2);
        QFETCH(QString, extra);
        QFETCH(int, termid);
        QFETCH(int, openQuantity);
        QFETCH(QString, refusal);
        DbRows before;
        // COALESCE counts a ticket with a null SZAMLAZ as open; a bare comparison with null would
        // leave it out. The quantities are kept for restoring at the end.
        QVERIFY(m_program.db().adminSql(QStringLiteral("SELECT TERMJEGYID, MENNY FROM TERMJEGY WHERE TERMID = ? AND COALESCE(SZAMLAZ, 'n') <> 'y'"),
                                        {termid}, &before));
        if (openQuantity >= 0)
            QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMJEGY SET MENNY = ? WHERE TERMID = ? AND COALESCE(SZAMLAZ, 'n') <> 'y'"),
                                            {openQuantity, termid}));
        const QVariant element6 = m_program.scalar(QStringLiteral("SELECT EGYSAR FROM TERMTETEL WHERE TERMTID = 6"));
        if (termid == 3)  // a sheet whose other elements already come near the limit
            QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMTETEL SET EGYSAR = 1000000000 WHERE TERMTID = 6")));
        QVERIFY(openNew());
        retype(box("txtNEV"), QStringLiteral("Óriáselem"));
        child<QComboBox>(m_screen.get(), "cmbANYAGKID")->setCurrentIndex(0);
        retype(box("txtM2"), m2);
        retype(box("txtDB"), QStringLiteral("1"));
        retype(box("txtEGYEB"), extra);
        // The product is set straight in the record, before OK, because the product and ticket
        // limits depend on which product the element belongs to.
        if (CField *f = m_rec->Fields().find(QStringLiteral("TERMID")))
            f->Value = termid;
        click(child<QAbstractButton>(m_screen.get(), "cmdOK"));
        const bool refused = !refusal.isEmpty();
        QCOMPARE(m_screen->brendben(), !refused);
        if (refused) {
            QCOMPARE(m_msgs->boxes.size(), 1);
            QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
            // The " (" pins the end of the refusal's name, so a longer text that merely begins
            // alike does not pass.
            QVERIFY2(m_msgs->boxes[0].text.startsWith(refusal + QStringLiteral(" (")), qPrintable(m_msgs->boxes[0].text));
            QVERIFY2(m_msgs->boxes[0].text.contains(Money::outOfRangeText()), qPrintable(m_msgs->boxes[0].text));
        } else {
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        }
        // Puts back the ticket quantities, then the price of element 6, because later rows and
        // demoElementsAgree() use the same database.
        for (const auto &r : before.rows)
            QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMJEGY SET MENNY = ? WHERE TERMJEGYID = ?"), {r[1], r[0]}));
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMTETEL SET EGYSAR = ? WHERE TERMTID = 6"), {element6}));
    }

    // Every demo element, opened and recomputed through the screen with the
    // wage recalculated, keeps its stored figures; every demo product's price
    // is the sum of its elements.
    void demoElementsAgree()
    {
        DbRows ids;
        QVERIFY(m_program.db().adminSql(QStringLiteral("SELECT TERMTID FROM TERMTETEL ORDER BY TERMTID"), {}, &ids));
        // Guards against an empty or short list, with which the loop below would pass without
        // checking much.
        QVERIFY(ids.rows.size() >= 30);
        QHash<int, double> sums;
        for (const auto &row : ids.rows) {
            const int id = row[0].toInt();
            QVERIFY(openStored(id));
            // Taken before the typing, which already changes the record's fields.
            const CFieldList stored = m_rec->Fields();
            // One Yes is enough for both retypes, since the wage follows silently after it.
            m_msgs->setNextAnswer(Msg::Yes);
            // One change and back: the figures are recomputed from the inputs.
            QLineEdit *m2 = box("txtM2");
            const QString was = m2->text();
            retype(m2, was + QStringLiteral("1"));
            retype(m2, was);
            QCOMPARE(wageQuestions(), 1);
            click(child<QAbstractButton>(m_screen.get(), "cmdOK"));
            QVERIFY2(m_screen->brendben(), qPrintable(QString::number(id) + QLatin1Char(' ') + m_msgs->texts()));
            // Compared with == and so without tolerance; QCOMPARE on doubles would let tiny
            // differences through.
            for (const char *f : {"M2AR", "EGYSAR", "BER"})
                QVERIFY2(m_rec->Fields().value(QLatin1String(f)).toDouble() == stored.value(QLatin1String(f)).toDouble(),
                         qPrintable(QStringLiteral("element %1 %2: %3 stored, %4 recomputed")
                                        .arg(id)
                                        .arg(QLatin1String(f), HuFormat::valueText(stored.value(QLatin1String(f))),
                                             HuFormat::valueText(m_rec->Fields().value(QLatin1String(f))))));
            // Adds the recomputed price under the element's product; a product met for the first
            // time starts from 0.
            sums[stored.value(QStringLiteral("TERMID")).toInt()] += m_rec->Fields().value(QStringLiteral("EGYSAR")).toDouble();
            m_screen->hide();
            // All elements run inside one test function, so init() does not renew the recorder
            // between them. Without clearing, the second element would count two questions.
            m_msgs->clear();
        }
        DbRows products;
        QVERIFY(m_program.db().adminSql(QStringLiteral("SELECT TERMID, EGYSAR FROM TERMEK ORDER BY TERMID"), {}, &products));
        for (const auto &p : products.rows) {
            // A product without elements has no sum to compare with, so its price must be null or
            // 0.
            if (!sums.contains(p[0].toInt())) {
                QVERIFY2(p[1].isNull() || p[1].toDouble() == 0, qPrintable(p[0].toString()));
                continue;
            }
            QCOMPARE(p[1].toDouble(), sums.value(p[0].toInt()));
        }
    }
};

// Supplies main() with an application object for the widgets and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestElemCalc)
#include "tst_elemcalc.moc"
