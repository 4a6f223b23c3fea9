// The product query as the office uses it, on both engines: an element change
// carried over to the product's price, its open tickets and the registered
// wages; new and deleted elements; the update all or nothing; and a second
// workstation reading meanwhile.
#include "CListData.h"
#include "Money.h"
#include "HuFormat.h"
#include "ProductFixture.h"
#include "PriceCarryOver.h"
#include "frmTermTetelAdat.h"
#include "frmTermekLekerdez.h"

#include <QListWidget>
#include <atomic>
#include <thread>

namespace {
// Open tickets of a product, as a second workstation sees them: the sheet's
// price and each ticket in one statement.
const char *kReadTogether =
    "SELECT T.EGYSAR, J.MENNY, J.ENGFELAR, J.AR FROM TERMEK T JOIN TERMJEGY J ON J.TERMID = T.TERMID "
    "WHERE T.TERMID = ? AND COALESCE(J.SZAMLAZ, 'n') <> 'y'";
}

// Runs the program against a freshly built demo database and compares what the tables hold before
// and after an action. A test restarts the program, opens the query from the menu, puts the grid
// on a key, lets a prepared driver fill in the modal dialog, and then reads the result back with
// SQL under the administrator's account instead of trusting the screen. Two tests skip the screen
// and call updateProductPrice directly: one for failing steps, one with a reader thread on its own
// connection. The program object is shared by all tests and replaced by restart(), while the
// message recorder lives for one test run, so box indexes and counts start from zero.
class TestProductQuery : public QObject
{
    Q_OBJECT
    Program m_program;
    // Owned here: init() creates it before a test function or data row, cleanup() deletes it
    // afterwards, and it is null in between.
    MessageRecorder *m_msgs = nullptr;

    // Program::start() stops a running program first and builds a new database, so changes,
    // spoiled queries and closed connections from an earlier row do not reach the next one. The
    // reason for a failure goes out as a warning, because the caller's QVERIFY would print nothing
    // but the expression.
    bool restart(Engine e)
    {
        if (!m_program.start(e)) {
            qWarning("%s", qPrintable(m_program.error()));
            return false;
        }
        return true;
    }
    frmTermekLekerdez *open()
    {
        m_program.openNode(4);
        frmTermekLekerdez *s = m_program.screen<frmTermekLekerdez>();
        // A failed check inside openNode() leaves that function alone, not this one, so a screen
        // that did not open shows up here as null.
        if (!s)
            return nullptr;
        settle();
        App::mainWindow().activateWindow();
        // press() sends keys to the widget that has the focus, and without an active window there
        // is none, so the tests must not go on before the window is active.
        if (!QTest::qWaitForWindowActive(&App::mainWindow()))
            return nullptr;
        return s;
    }
    static QueryGrid *grid(QWidget *s) { return child<QueryGrid>(s, "grdGrid"); }
    // Looks the key up as text in column 1, which holds the element's id in the element views and
    // the product's id in the product view. The caller must therefore pass the kind of key that
    // suits the current view.
    static bool selectKey(QWidget *s, int key)
    {
        QueryGrid *g = grid(s);
        // column() leaves out the heading, so list index 0 is grid row 1: a key found at index 2
        // is on row 3. A key that is not there gives -1 + 1 = 0, which the next check turns into
        // false.
        const int r = int(column(g, 1).indexOf(QString::number(key))) + 1;
        if (r <= 0)
            return false;
        g->setRow(r);
        g->setCol(1);
        // The key presses that follow a selection go to the focused widget, so the grid has to
        // take the focus here.
        g->setFocus();
        return true;
    }
    bool chooseView(QWidget *s, const QString &name)
    {
        // The driver has to be in place before the button is clicked, because a modal dialog holds
        // up the click until it is closed.
        ModalDriver driver({closing([&](QWidget *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("lstNEZET"));
            const auto found = list->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        click(child<QAbstractButton>(s, "cmdNezet"));
        settle();
        // True means that one dialog was handled. It does not tell whether the name was in the
        // list: without an exact match the current item stays and OK is clicked all the same.
        return driver.handled() == 1;
    }
    QVariant value(const QString &sql, const QVariantList &binds = {}) { return m_program.scalar(sql, binds); }
    DbRows rows(const QString &sql, const QVariantList &binds = {})
    {
        DbRows r;
        // A failed query only warns. The callers that need rows check for an empty result
        // themselves.
        if (!m_program.db().adminSql(sql, binds, &r))
            qWarning("query failed: %s", qPrintable(sql));
        return r;
    }
    // Every open ticket of the product carries quantity × the sheet's price + adjustment.
    void checkTickets(int termid)
    {
        const double price = value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {termid}).toDouble();
        // COALESCE counts a ticket with NULL in SZAMLAZ as open. A bare SZAMLAZ <> 'y' would be
        // NULL for it, and the ticket would silently escape the check.
        const DbRows open = rows(QStringLiteral("SELECT MENNY, ENGFELAR, AR FROM TERMJEGY WHERE TERMID = ? AND COALESCE(SZAMLAZ, 'n') <> 'y'"),
                                 {termid});
        // Without tickets the loop below would compare nothing and pass.
        QVERIFY(!open.rows.isEmpty());
        for (const auto &r : open.rows)
            QCOMPARE(r[2].toDouble(), r[0].toInt() * price + r[1].toDouble());
    }
    // Every registration on the product's elements earns good pieces × the element's wage.
    void checkWages(int termid)
    {
        // M.BER is the amount stored with the registration, E.BER the element's wage for one
        // piece. With MENNY 10, SELEJT 2 and a wage of 33.6 the registration must hold 8 × 33.6 =
        // 268.8.
        const DbRows work = rows(QStringLiteral("SELECT M.MENNY, M.SELEJT, M.BER, E.BER FROM TERMMOZG M JOIN TERMTETEL E ON E.TERMTID = M.TERMTID WHERE E.TERMID = ?"),
                                 {termid});
        QVERIFY(!work.rows.isEmpty());
        for (const auto &r : work.rows)
            QCOMPARE(r[2].toDouble(), (r[0].toInt() - r[1].toInt()) * r[3].toDouble());
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions, so a required server that is
    // down cannot pass for a run on one engine.
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }
    // stop() does nothing once the database is released, so the second call from the program
    // object's destructor has no effect.
    void cleanupTestCase() { m_program.stop(); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    // The element's new surface reaches the sheet, the open tickets and the
    // wages; the invoiced tickets keep their price.
    void elementChangeCarriedOver_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void elementChangeCarriedOver()
    {
        QFETCH(Engine, engine);
        QVERIFY(restart(engine));
        frmTermekLekerdez *s = open();
        QVERIFY(s);
        // It opens on the elements: no new element there, Insert makes a product.
        QCOMPARE(s->GridDef().NezetQry, QStringLiteral("2"));
        QVERIFY(!child<QAbstractButton>(s, "cmdTETEL")->isEnabled());
        QVERIFY(child<QCheckBox>(s, "chkGARN")->isVisible());

        // "Polc" of the office cabinet: 700 Ft/m2, 4 pieces, 15 % overhead.
        const int termtid = 16, termid = 7;
        // Taken before the change and sorted by key, so that the same query can be compared with
        // it row for row afterwards.
        const DbRows invoicedBefore =
            rows(QStringLiteral("SELECT TERMJEGYID, AR FROM TERMJEGY WHERE TERMID = ? AND SZAMLAZ = 'y' ORDER BY TERMJEGYID"), {termid});
        QVERIFY(!invoicedBefore.rows.isEmpty());
        // A ticket with quantity 0 is left out of the count: 0 × price + adjustment stays the same
        // whatever the new price is, so it is not among the repriced ones the message reports.
        const int openTickets = value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE TERMID = ? AND COALESCE(SZAMLAZ, 'n') <> 'y' AND MENNY <> 0"),
                                      {termid}).toInt();
        // The same holds for wages: where MENNY equals SELEJT the registration earns 0 under the
        // old and the new wage.
        const int paidWork = value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG WHERE TERMTID = ? AND MENNY - SELEJT <> 0"), {termtid}).toInt();
        QVERIFY(openTickets > 0);
        QVERIFY(paidWork > 0);

        QVERIFY(selectKey(s, termtid));
        QString header;
        {
        ModalDriver driver({closing([&](QWidget *d) {
            // The heading is only carried out of the dialog here and compared later. A failing
            // QCOMPARE in the lambda would leave the lambda, not the test.
            header = d->findChild<QLabel *>(QStringLiteral("lblHeader"))->text();
            retype(d->findChild<QLineEdit *>(QStringLiteral("txtM2")), QStringLiteral("0,6"));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        // The focus is in the grid since selectKey(), so both keys go there. The dialog opens and
        // is answered within these calls, which is why the driver already stands.
        press(s, Qt::Key_Control);
        press(s, Qt::Key_Return);
        QCOMPARE(driver.handled(), 1);
        }
        QCOMPARE(header, QStringLiteral("Termékelem módosítás"));

        // 700 × 0,6 × 4 = 1680 Ft coating, × 1,15 = 1932 Ft; 1680 / 4 × 8 % = 33,6 Ft a piece.
        const DbRows e = rows(QStringLiteral("SELECT M2AR, EGYSAR, BER FROM TERMTETEL WHERE TERMTID = ?"), {termtid});
        QCOMPARE(e.rows[0][0].toDouble(), 700 * 0.6 * 4);
        // The expected price is worked out in whole hundredths to keep binary fractions out of it:
        // 70 × 6 stands for 700 × 0.6, and 70 × 6 × 4 × 115 = 193200 hundredths, which is 1932 Ft.
        QCOMPARE(e.rows[0][1].toDouble(), double(halfEvenOfCents(70 * 6 * 4 * 115)));
        QCOMPARE(e.rows[0][2].toDouble(), 33.6);
        // The sheet's price is the sum over all elements of the product, not just the one changed
        // here.
        const double sum = value(QStringLiteral("SELECT SUM(EGYSAR) FROM TERMTETEL WHERE TERMID = ?"), {termid}).toDouble();
        QCOMPARE(value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {termid}).toDouble(), sum);
        checkTickets(termid);
        checkWages(termid);
        // Invoiced tickets must come back exactly as they were, although they belong to the same
        // product whose open tickets were just repriced.
        QCOMPARE(rows(QStringLiteral("SELECT TERMJEGYID, AR FROM TERMJEGY WHERE TERMID = ? AND SZAMLAZ = 'y' ORDER BY TERMJEGYID"), {termid}).rows,
                 invoicedBefore.rows);

        // The wage question, then the two counts, told after the change is in.
        QStringList titles;
        for (const auto &b : m_msgs->boxes)
            titles << b.title;
        QCOMPARE(titles, (QStringList{frmTermTetelAdat::WageTitle, QStringLiteral("Termékjegy módosítás"),
                                      QStringLiteral("Bér módosítás")}));
        // The number counted before the change still applies, since the change alters prices but
        // neither quantities nor the invoiced mark.
        QCOMPARE(m_msgs->boxes[1].text, ticketsRepricedText(openTickets));
        QCOMPARE(m_msgs->boxes[1].icon, Msg::Information);
        QCOMPARE(m_msgs->boxes[2].text, wagesRecomputedText(paidWork));

        // Saving it again unchanged finds nothing more to carry over.
        m_msgs->clear();
        QVERIFY(selectKey(s, termtid));
        {
            ModalDriver again({closing([&](QWidget *d) { click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK"))); })});
            // The button takes the place of Ctrl and Return here, so both ways into the element's
            // dialog are covered.
            click(child<QAbstractButton>(s, "cmdJellemzok"));
            QCOMPARE(again.handled(), 1);
        }
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));

        // A product sheet itself changed in view "1" never runs the update.
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMJEGY SET AR = 1 WHERE TERMJEGYID = (SELECT MIN(TERMJEGYID) FROM TERMJEGY WHERE TERMID = ? AND COALESCE(SZAMLAZ, 'n') <> 'y')"), {termid}));
        QVERIFY(chooseView(s, QStringLiteral("Terméklapok")));
        QVERIFY(child<QAbstractButton>(s, "cmdTETEL")->isEnabled());
        QVERIFY(selectKey(s, termid));
        ModalDriver sheet({closing([&](QWidget *d) {
            retype(d->findChild<QLineEdit *>(QStringLiteral("txtNEV")), QStringLiteral("Irodai fémszekrény II"));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        click(child<QAbstractButton>(s, "cmdJellemzok"));
        QCOMPARE(sheet.handled(), 1);
        QCOMPARE(value(QStringLiteral("SELECT NEV FROM TERMEK WHERE TERMID = ?"), {termid}).toString(), QStringLiteral("Irodai fémszekrény II"));
        // The price of 1 set above is a marker. An update of the product would have recalculated
        // that ticket, so finding exactly one such ticket shows that renaming the sheet did not
        // start it.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE TERMID = ? AND AR = 1"), {termid}).toInt(), 1);
    }

    // In view "1" a new element belongs to the row's product and is named
    // after it; deleting the last element leaves the product at 0.
    void newAndDeletedElement()
    {
        QVERIFY(restart(Engine::Sqlite));
        frmTermekLekerdez *s = open();
        QVERIFY(s);
        QVERIFY(chooseView(s, QStringLiteral("Terméklapok")));
        const int termid = 18;  // "Raktári polcoszlop", no calculation yet
        QVERIFY(selectKey(s, termid));
        // The name is read from the grid before the dialog opens, as it is what the new element's
        // proposed name is compared with.
        const QString productName = s->findChild<QueryGrid *>(QStringLiteral("grdGrid"))->TextMatrix(grid(s)->Row(), 3);
        QString proposed;
        {
        ModalDriver driver({closing([&](QWidget *d) {
            proposed = d->findChild<QLineEdit *>(QStringLiteral("txtNEV"))->text();
            // The expected price rests on the first material in the combo with its 783 Ft/m2. 783
            // × 2 × 3 × 1.15 is 5402.7, which rounds to 5403, and with no other element that is
            // also the product's price.
            d->findChild<QComboBox *>(QStringLiteral("cmbANYAGKID"))->setCurrentIndex(0);
            retype(d->findChild<QLineEdit *>(QStringLiteral("txtM2")), QStringLiteral("2"));
            retype(d->findChild<QLineEdit *>(QStringLiteral("txtDB")), QStringLiteral("3"));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        click(child<QAbstractButton>(s, "cmdTETEL"));
        QCOMPARE(driver.handled(), 1);
        }
        QCOMPARE(proposed, productName);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMTETEL WHERE TERMID = ? AND NEV = ?"), {termid, productName}).toInt(), 1);
        // The worked example: 783 × 2 × 3 = 4698, × 1,15 = 5403.
        QCOMPARE(value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {termid}).toDouble(), 5403.0);
        // The product's open demo tickets, if any, were repriced and the user told so; nothing else.
        const int repriced = value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE TERMID = ? AND COALESCE(SZAMLAZ, 'n') <> 'y' AND MENNY <> 0"),
                                   {termid}).toInt();
        // Whether product 18 has open tickets depends on the demo data, so both outcomes are
        // accepted: no message at all, or a single one with the right count.
        if (repriced == 0) {
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        } else {
            QCOMPARE(m_msgs->boxes.size(), 1);
            QVERIFY2(m_msgs->texts().contains(QStringLiteral("%1 db termékjegy ára lett módosítva").arg(repriced)),
                     qPrintable(m_msgs->texts()));
            // The deletion further down reads box 0, so the message about repricing must not stay
            // in the list.
            m_msgs->boxes.clear();
        }

        QVERIFY(chooseView(s, QStringLiteral("Termékelemek alapanyag szerint")));
        QVERIFY(!child<QCheckBox>(s, "chkGARN")->isVisible());
        QVERIFY(!child<QAbstractButton>(s, "cmdTETEL")->isEnabled());
        // The product has just the one element, so the query without an order finds the right one.
        const int termtid = value(QStringLiteral("SELECT TERMTID FROM TERMTETEL WHERE TERMID = ?"), {termid}).toInt();
        QVERIFY(selectKey(s, termtid));
        const QString customer = value(QStringLiteral("SELECT U.NEV FROM UGYFEL U JOIN TERMEK T ON T.UGYFID = U.UGYFID WHERE T.TERMID = ?"), {termid}).toString();
        // The question appears while the Delete key is being handled, so the answer has to be set
        // beforehand.
        m_msgs->setNextAnswer(Msg::Ok);
        press(s, Qt::Key_Delete);
        QVERIFY(!m_msgs->boxes.isEmpty());
        // The product's name appears twice because the element kept the name proposed from its
        // product.
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Törölni akarja a ") + customer + QLatin1Char(' ') + productName
                                            + QStringLiteral(" termék, ") + productName + QStringLiteral(" nevű termékelemét?"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMTETEL WHERE TERMID = ?"), {termid}).toInt(), 0);
        // The price has to be written as 0, not left at 5403, when no element remains to add up.
        QCOMPARE(value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {termid}).toDouble(), 0.0);

        // New element with nothing in the grid.
        QVERIFY(chooseView(s, QStringLiteral("Terméklapok")));
        auto *customers = child<QComboBox>(s, "cmbUGYFID");
        customers->setCurrentIndex(customers->findText(customer));
        settle();
        // The filtered grid must hold a row before the products are changed; otherwise the message
        // below could come from a grid that was empty all along.
        QVERIFY(!grid(s)->TextMatrix(1, 1).isEmpty());
        m_msgs->clear();
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMEK SET GARN = 'y' WHERE UGYFID = (SELECT UGYFID FROM TERMEK WHERE TERMID = ?)"), {termid}));
        // The products were changed directly in the database, so the screen still shows the old
        // rows until it is refreshed.
        click(child<QAbstractButton>(s, "cmdRefresh"));
        click(child<QAbstractButton>(s, "cmdTETEL"));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Először vegyen fel terméket!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Termék"));
    }

    // A customer narrows the product combo; clearing leaves both without a
    // choice and the product combo with every product. A new product gets
    // the filter's customer; a product without elements is deleted in view "1".
    void customerFilter()
    {
        QVERIFY(restart(Engine::Sqlite));
        frmTermekLekerdez *s = open();
        QVERIFY(s);
        auto *customers = child<QComboBox>(s, "cmbUGYFID");
        auto *products = child<QComboBox>(s, "cmbTERMID");
        // Counted before the test adds its own product. The same number is expected at the end
        // because that product is deleted again.
        const int all = value(QStringLiteral("SELECT COUNT(*) FROM TERMEK")).toInt();
        QCOMPARE(products->count(), all);
        const QString customer = QStringLiteral("Vásárhelyi Acélbútor Zrt.");
        customers->setCurrentIndex(customers->findText(customer));
        settle();
        DbRows own = rows(QStringLiteral("SELECT T.NEV FROM TERMEK T JOIN UGYFEL U ON U.UGYFID = T.UGYFID WHERE U.NEV = ? ORDER BY T.NEV"), {customer});
        QStringList names;
        for (const auto &r : own.rows)
            names << r[0].toString();
        // Lists are compared, not sets, so the combo must also be in order of name.
        QCOMPARE(comboEntries(products), names);
        // The grid follows: only that customer's elements.
        const QStringList shownCustomers = column(grid(s), 2);
        QVERIFY(!shownCustomers.isEmpty());
        // Repeated names fall together in the set, so one foreign customer in any row is enough to
        // make it differ.
        QCOMPARE(QSet<QString>(shownCustomers.begin(), shownCustomers.end()), QSet<QString>{customer});

        // Insert makes a product of that customer.
        QString presetCustomer;
        {
            ModalDriver driver({closing([&](QWidget *d) {
                presetCustomer = d->findChild<QComboBox *>(QStringLiteral("cmbUGYFID"))->currentText();
                retype(d->findChild<QLineEdit *>(QStringLiteral("txtNEV")), QStringLiteral("Próbapolc"));
                click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
            })});
            // The filter was last set in a combo, so the focus goes back to the grid before Insert
            // is pressed.
            grid(s)->setFocus();
            press(s, Qt::Key_Insert);
            QCOMPARE(driver.handled(), 1);
        }
        QCOMPARE(presetCustomer, customer);
        const int termid = value(QStringLiteral("SELECT T.TERMID FROM TERMEK T JOIN UGYFEL U ON U.UGYFID = T.UGYFID WHERE T.NEV = 'Próbapolc' AND U.NEV = ?"),
                                 {customer}).toInt();
        // A product that was not saved would read as 0 and stop the test here, before an id is
        // used for the deletion.
        QVERIFY(termid > 18);
        QVERIFY(comboEntries(products).contains(QStringLiteral("Próbapolc")));

        QVERIFY(chooseView(s, QStringLiteral("Terméklapok")));
        QVERIFY(selectKey(s, termid));
        m_msgs->setNextAnswer(Msg::Ok);
        press(s, Qt::Key_Delete);
        QVERIFY(!m_msgs->boxes.isEmpty());
        // The text is compared letter for letter, "nevü" included, so it has to match the screen's
        // wording exactly.
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Törölni akarja a Próbapolc (") + customer + QStringLiteral(") nevü terméket?"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMEK WHERE TERMID = ?"), {termid}).toInt(), 0);
        QVERIFY(!comboEntries(products).contains(QStringLiteral("Próbapolc")));

        click(child<QAbstractButton>(s, "cmdParDel"));
        settle();
        // In a QComboBox index -1 means that no entry is chosen, which is different from standing
        // on the first one.
        QCOMPARE(customers->currentIndex(), -1);
        QCOMPARE(products->currentIndex(), -1);
        QCOMPARE(products->count(), all);
    }

    // A failing step leaves the sheet, the tickets and the wages as they were.
    void allOrNothing_data()
    {
        QTest::addColumn<Engine>("engine");
        // Names the stored query whose SQL the test replaces. When it is empty, the test closes
        // the program's connection instead.
        QTest::addColumn<QString>("broken");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(", wages fail"))) << e << "rpc_UpdTermJegyBer";
            QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(", tickets fail"))) << e << "rpc_UpdTermJegyAr";
            QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(", no transaction"))) << e << "";
        }
    }
    void allOrNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, broken);
        QVERIFY(restart(engine));
        const int termid = 7;
        // The element changed as if saved; the update must carry it over or nothing.
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMTETEL SET EGYSAR = EGYSAR + 100, BER = BER + 1 WHERE TERMTID = 16")));
        // The step fails on the database: a statement on a table that is not there.
        if (!broken.isEmpty())
            QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE MSysObjects SET SqlText = ? WHERE Name = ?"),
                                            {QStringLiteral("UPDATE NINCSILYEN SET X = :TERMID"), broken}));
        // The snapshots come after the element was changed, so they hold the state in which the
        // element is already new while the sheet, tickets and wages are still old. They are read
        // through the test database, not through the program's connection, which may be closed
        // below.
        const QVariant price = value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {termid});
        // All tickets are kept, not just those of product 7, so a write to another product would
        // show as well.
        const DbRows tickets = rows(QStringLiteral("SELECT TERMJEGYID, AR FROM TERMJEGY ORDER BY TERMJEGYID"));
        const DbRows wages = rows(QStringLiteral("SELECT TERMMID, BER FROM TERMMOZG ORDER BY TERMMID"));
        // A query text the program's connection already holds could otherwise run in place of the
        // one just put into MSysObjects.
        App::ado().GetCnn().resetStatementCache();
        // Without a connection no transaction can begin, and nothing may be written.
        if (broken.isEmpty())
            App::ado().GetCnn().close();
        // A field list made by hand takes the place of a saved record's fields, with TERMID naming
        // the product to update.
        CFieldList fields;
        fields.add(QStringLiteral("TERMID"), termid, FieldType::Int32);
        fields.add(QStringLiteral("EGYSAR"), 0.0, FieldType::Double);
        fields.add(QStringLiteral("ADATUM"), QString(), FieldType::Date);
        fields.add(QStringLiteral("LOGIN"), QString(), FieldType::Text);
        const PriceUpdate r = updateProductPrice(App::ado(), fields);
        // updateProductPrice() hands its messages back in the result. They have to be shown here
        // to reach the recorder, where the checks below look for them.
        ShowNotices(r.notices);
        QVERIFY(!r.ok);
        QCOMPARE(value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {termid}), price);
        QCOMPARE(rows(QStringLiteral("SELECT TERMJEGYID, AR FROM TERMJEGY ORDER BY TERMJEGYID")).rows, tickets.rows);
        QCOMPARE(rows(QStringLiteral("SELECT TERMMID, BER FROM TERMMOZG ORDER BY TERMMID")).rows, wages.rows);
        // The user is told once what did not happen, after the database's own report.
        int told = 0;
        for (const auto &b : m_msgs->boxes)
            told += b.title == PriceUpdateTitle;
        // Counted by title, as the database's own report may stand in the list next to it.
        QCOMPARE(told, 1);
        QCOMPARE(m_msgs->boxes.last().title, PriceUpdateTitle);
        QCOMPARE(m_msgs->boxes.last().icon, Msg::Critical);
        // A level above 0 would mean that the failed update left its transaction open, and later
        // work on this connection would fall into it.
        QVERIFY(App::ado().GetCnn().transactionLevel() == 0);
    }

    // An element's change and the price it gives its product are one unit: when
    // carrying the price fails, the element keeps what it had too.
    void elementAndPriceOneUnit_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("broken");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(", tickets fail"))) << e << "rpc_UpdTermJegyAr";
            QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(", wages fail"))) << e << "rpc_UpdTermJegyBer";
        }
    }
    void elementAndPriceOneUnit()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, broken);
        QVERIFY(restart(engine));
        frmTermekLekerdez *s = open();
        QVERIFY(s);
        const int termtid = 16, termid = 7;
        // The query is spoiled after the screen has opened, so the screen itself starts normally
        // and the failure comes while the change is being saved.
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE MSysObjects SET SqlText = ? WHERE Name = ?"),
                                        {QStringLiteral("UPDATE NINCSILYEN SET X = :TERMID"), broken}));
        App::ado().GetCnn().resetStatementCache();
        // Saving recalculates M2AR, EGYSAR and BER from the typed M2, so all of them must be back
        // at their old values, not just the field that was edited.
        const DbRows element = rows(QStringLiteral("SELECT M2, M2AR, EGYSAR, BER, ADATUM FROM TERMTETEL WHERE TERMTID = ?"), {termtid});
        const QVariant price = value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {termid});
        const DbRows tickets = rows(QStringLiteral("SELECT TERMJEGYID, AR FROM TERMJEGY ORDER BY TERMJEGYID"));
        QVERIFY(selectKey(s, termtid));
        {
        ModalDriver driver({closing([&](QWidget *d) {
            retype(d->findChild<QLineEdit *>(QStringLiteral("txtM2")), QStringLiteral("0,6"));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        // The wage question comes up during the save, inside the key press below, so its answer
        // must be ready first.
        m_msgs->setNextAnswer(Msg::Yes);
        press(s, Qt::Key_Control);
        press(s, Qt::Key_Return);
        QCOMPARE(driver.handled(), 1);
        }
        // Unlike allOrNothing(), where the element's change was already stored, the element's own
        // row has to be undone here together with the price.
        QCOMPARE(rows(QStringLiteral("SELECT M2, M2AR, EGYSAR, BER, ADATUM FROM TERMTETEL WHERE TERMTID = ?"), {termtid}).rows,
                 element.rows);
        QCOMPARE(value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {termid}), price);
        QCOMPARE(rows(QStringLiteral("SELECT TERMJEGYID, AR FROM TERMJEGY ORDER BY TERMJEGYID")).rows, tickets.rows);
        int told = 0;
        for (const auto &b : m_msgs->boxes)
            told += b.title == PriceUpdateTitle;
        QCOMPARE(told, 1);
        QVERIFY(App::ado().GetCnn().transactionLevel() == 0);
    }

    // One workstation saves an element and updates the price again and again;
    // the other reads the sheet with its open tickets and never finds them apart.
    void secondWorkstationReads_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void secondWorkstationReads()
    {
        QFETCH(Engine, engine);
        QVERIFY(restart(engine));
        // The tickets added below agree with the sheet from the start, or the reader would count
        // errors before any update. For i = 3 the quantity is 4, the adjustment 30 and the price 4
        // × EGYSAR + 30.
        const int termid = 7, termtid = 16;
        // More open tickets, so that a reader could catch a half-done update.
        for (int i = 0; i < 40; ++i)
            QVERIFY(m_program.db().adminSql(
                QStringLiteral("INSERT INTO TERMJEGY (UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, AR, AFAK, ENGFELAR, FIZET, SZAMLAZ) "
                               "SELECT J.UGYFID, J.TERMID, J.ANYAGKID, J.NYVDATUM, ?, ? * T.EGYSAR + ?, J.AFAK, ?, 'n', 'n' "
                               "FROM TERMJEGY J JOIN TERMEK T ON T.TERMID = J.TERMID WHERE J.TERMJEGYID = 31"),
                {i + 1, i + 1, i * 10, i * 10}));
        DbConnection::Settings settings = m_program.db().settings(QStringLiteral("ADMIN"), TestDb::AdminPassword);
        // The counters are atomic because two threads use them. The reader only counts, and the
        // verdict falls in the main thread after the join.
        std::atomic<bool> stop{false};
        std::atomic<int> reads{0}, disagreements{0}, failures{0};
        std::atomic<int> distinctPrices{0};
        std::atomic<bool> ready{false};
        std::thread reader([&] {
            // The reader has a connection of its own, so it stands outside the program's
            // transaction and sees what another workstation would.
            DbConnection cnn;
            if (!cnn.open(settings)) {
                ++failures;
                // Set on failure too, so that the main thread does not wait out the full 30
                // seconds. The failure is then caught by its counter.
                ready = true;
                return;
            }
            ready = true;
            QSet<double> seen;
            while (!stop) {
                DbRows r;
                if (!cnn.execRaw(QString::fromLatin1(kReadTogether), {termid}, &r)) {
                    ++failures;
                    continue;
                }
                // The columns are the sheet's price, quantity, adjustment and ticket price. They
                // come from one statement because an update committed between two separate reads
                // would look like a disagreement. The comparison is exact, which suits amounts a
                // double holds exactly, such as whole forints.
                for (const auto &row : r.rows)
                    if (row[3].toDouble() != row[1].toInt() * row[0].toDouble() + row[2].toDouble())
                        ++disagreements;
                // The join repeats the sheet's price on every row, so the first row is enough.
                if (!r.rows.isEmpty())
                    seen.insert(r.rows[0][0].toDouble());
                ++reads;
            }
            distinctPrices = int(seen.size());
        });
        // The updates must not begin before the reader has tried to connect, or they could be over
        // before its first read.
        QTRY_VERIFY_WITH_TIMEOUT(ready.load(), 30000);
        auto rec = loadRecord(QStringLiteral("TERMTETEL"), QStringLiteral("TERMTID"), termtid);
        QVERIFY(rec);
        for (int i = 0; i < 12; ++i) {
            CFieldList &f = rec->Fields();
            // The surface runs through 0.5, 0.6, 0.7 and 0.8, so the price changes in every round
            // and never repeats the one just before.
            const double m2 = 0.5 + 0.1 * (i % 4);
            f.find(QStringLiteral("M2"))->Value = m2;
            f.find(QStringLiteral("M2AR"))->Value = Money::clean(700 * m2 * 4);
            // qRound64 removes the binary error of the 0.1 steps before the rounding to forints. A
            // surface of 0.5 gives 700 × 0.5 × 4 × 115 = 161000 hundredths, which is 1610 Ft.
            f.find(QStringLiteral("EGYSAR"))->Value = double(halfEvenOfCents(qRound64(700 * m2 * 4 * 115)));
            QVERIFY(rec->Update());
            // The element is saved a moment before the sheet follows. The reader does not notice
            // this gap, because it compares the sheet with its tickets and never reads the
            // element.
            QVERIFY(updateProductPrice(App::ado(), rec->Fields()).ok);
            CFieldList keys;
            keys.add(QStringLiteral("TERMTID"), termtid, FieldType::Int32);
            // The record is loaded again so that the next round starts from the row as it is
            // stored.
            QVERIFY(rec->Load(keys));
        }
        stop = true;
        // The thread uses this function's local variables by reference and writes distinctPrices
        // after its loop, so the results are not read before it has ended.
        reader.join();
        QCOMPARE(failures.load(), 0);
        QVERIFY(reads.load() > 0);
        QCOMPARE(disagreements.load(), 0);
        // Zero disagreements prove something only if the reader really ran alongside the updates.
        // Two different prices show that it read before and after at least one of them.
        QVERIFY2(distinctPrices.load() >= 2, "the reader saw the price change");
        checkTickets(termid);
    }
};

// Because the class with Q_OBJECT is declared in a .cpp, its moc output has to be included at the
// end, after the full class declaration.
QTEST_MAIN(TestProductQuery)
#include "tst_productquery.moc"
