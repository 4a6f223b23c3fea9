// Customers and employees as the office uses them: the query screens opened
// from the menu and their data screens, on a logged-in demo database.
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CRecord.h"
#include "CReport.h"
#include "InkCheck.h"
#include "PdfText.h"
#include "UiServices.h"
#include "QueryFixture.h"
#include "frmDolgAdat.h"
#include "frmDolgLekerdez.h"
#include "frmUgyfelAdat.h"
#include "frmUgyfelLekerdez.h"

#include <QDate>
#include <QTemporaryDir>

namespace {

// Builds the text the mandatory-fields box must show: the heading, then one item per line. CR
// follows the last item too, so two items give three line breaks. The tests compare the whole
// string, so the order of the items counts.
QString mandatoryMessage(const QStringList &items)
{
    QString m = QStringLiteral("Kötelezőan kitöltendő mező(k) (*-jelölt) nincs kitöltve: ") + CR;
    for (const QString &i : items)
        m += i + CR;
    return m;
}

// Replaces the content: the box is cleared first, then the text goes in through typeText. A name
// that matches neither a line edit nor a plain text box gives only a warning, and the test runs on
// until a later comparison fails.
void setText(QWidget *d, const char *name, const QString &text)
{
    if (auto *e = d->findChild<QLineEdit *>(QLatin1String(name))) {
        e->clear();
        typeText(e, text);
    } else if (auto *p = d->findChild<QPlainTextEdit *>(QLatin1String(name))) {
        p->clear();
        typeText(p, text);
    } else {
        qWarning("no text box %s", name);
    }
}

// Tries line edit, plain text box and combo box in turn. A name that matches none gives "<nincs>"
// instead of an empty string, so a missing control can't pass for an empty one in a comparison.
QString textOf(QWidget *d, const char *name)
{
    if (auto *e = d->findChild<QLineEdit *>(QLatin1String(name)))
        return e->text();
    if (auto *p = d->findChild<QPlainTextEdit *>(QLatin1String(name)))
        return p->toPlainText();
    if (auto *c = d->findChild<QComboBox *>(QLatin1String(name)))
        return c->currentText();
    return QStringLiteral("<nincs>");
}

// An empty entry removes the selection. So does an entry that isn't in the list, because findText
// then returns -1; the search also respects case. The combo must exist, as the pointer is used
// directly.
void choose(QWidget *d, const char *combo, const QString &entry)
{
    auto *c = d->findChild<QComboBox *>(QLatin1String(combo));
    c->setCurrentIndex(entry.isEmpty() ? -1 : c->findText(entry));
}

// A key pressed in the dialog, on one of its boxes.
void keyIn(QWidget *d, const char *box, Qt::Key key) { QTest::keyClick(d->findChild<QWidget *>(QLatin1String(box)), key); }

// The heading tells the two modes of a data screen apart: "felvitel" for a new record, "módosítás"
// for an existing one.
QString header(QWidget *d) { return d->findChild<QLabel *>(QStringLiteral("lblHeader"))->text(); }
}

// One running program serves consecutive tests on the same engine, so rows a test writes are still
// there for the next. That is why tests use customer names of their own, count rows before acting,
// or put back what they changed. Tests that don't call ensure() run on whichever engine was
// started last; for those at the top this is the one from initTestCase.
class TestPartners : public QObject
{
    Q_OBJECT
    Program m_program;
    // Tells whether m_engine can be believed: it is false before the first start and after a
    // failed one.
    bool m_running = false;
    Engine m_engine = Engine::Sqlite;
    // Lives for one data row: init() creates it and cleanup() deletes it, so the boxes of one row
    // are never counted in the next.
    MessageRecorder *m_msgs = nullptr;
    const TestDb *m_loginAccountDb = nullptr;  // the database that has the account UJLOGIN

    // Starts the program unless it already runs on the wanted engine, which makes it cheap to call
    // at the top of every test.
    void ensure(Engine e)
    {
        if (m_running && m_engine == e)
            return;
        // Cleared before the start, so that a failed start, which leaves this function at the
        // check below, isn't taken for a running program by the next call.
        m_running = false;
        QVERIFY2(m_program.start(e), qPrintable(m_program.error()));
        m_running = true;
        m_engine = e;
    }
    // Brings a query screen to a known state whatever the test before left: automatic refresh on,
    // rows freshly read, main window active. Returns nullptr when the node has no screen of this
    // type or the window doesn't become active, so callers check the result before using it.
    template <typename Screen> Screen *open(int node)
    {
        m_program.openNode(node);
        Screen *s = m_program.screen<Screen>();
        if (s) {
            // Set rather than clicked, since a click would toggle whatever state was left. The
            // tests of manual refresh rely on this: their single click then switches it off.
            child<QCheckBox>(s, "optRefresh")->setChecked(true);
            // Reads the rows again, so that customers and employees a test added by SQL before
            // opening the screen are in the grid.
            s->RefreshNow();
            // Keyboard focus takes effect only in an active window, and the tests drive the
            // screens by key presses.
            App::mainWindow().activateWindow();
            if (!QTest::qWaitForWindowActive(&App::mainWindow()))
                return nullptr;
        }
        return s;
    }
    // The node number and the screen type belong together: node 1 holds the customers, node 2 the
    // employees. The data tables with a "node" column use the same two numbers.
    frmUgyfelLekerdez *customers() { return open<frmUgyfelLekerdez>(1); }
    frmDolgLekerdez *employees() { return open<frmDolgLekerdez>(2); }
    static QueryGrid *grid(QWidget *s) { return child<QueryGrid>(s, "grdGrid"); }
    // Puts the grid on the row whose column 2 holds the name; with duplicates the first one wins.
    // Returns false when the name isn't in the grid, for instance because a filter hides it.
    static bool selectRow(QWidget *s, const QString &name)
    {
        QueryGrid *g = grid(s);
        // The list counts from 0 and the grid's data rows from 1: a name at index 0 is row 1, and
        // a name not found (-1) becomes 0, which is refused below.
        const int r = int(column(g, 2).indexOf(name)) + 1;
        if (r <= 0)
            return false;
        g->setRow(r);
        g->setCol(2);
        // Leaves the focus in the grid, because the callers go on with Ctrl+Enter or Delete for
        // the chosen row.
        g->setFocus();
        return true;
    }
    // Sends Control and then Return as two presses. On a selected row this opens the data screen
    // for modification.
    static void ctrlEnter(QWidget *s)
    {
        press(s, Qt::Key_Control);
        press(s, Qt::Key_Return);
    }
    // Types as a user would, with the box focused first. Unlike setText() it doesn't clear the
    // box, so it counts on an empty filter.
    static void typeFilter(QWidget *s, const char *box, const QString &text)
    {
        auto *b = child<QLineEdit>(s, box);
        b->setFocus();
        typeText(b, text);
    }
    // Reads one value straight from the database, so a test can compare what was stored with what
    // the screen shows. The binds fill the question marks in order.
    QVariant value(const QString &sql, const QVariantList &binds = {}) { return m_program.scalar(sql, binds); }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip all test functions, so a required server
        // that is missing shows up as one clear failure instead of missing engine rows.
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        ensure(Engine::Sqlite);
    }
    void cleanupTestCase() { m_program.stop(); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    // What a new customer starts with, by the query's filters.
    void newCustomerPresets_data()
    {
        // The first three columns are typed or chosen on the query screen; the last three are what
        // the data screen must then show.
        QTest::addColumn<QString>("nameFilter");
        QTest::addColumn<QString>("cityFilter");
        QTest::addColumn<QString>("typeFilter");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("postalCode");
        // With a type filter the new customer takes type and city from the filters, and the postal
        // code stays empty.
        QTest::newRow("type and city filtered") << "" << "Makó" << "Közület" << "Közület" << "Makó" << "";
        // Without a type filter the city filter has no effect: Makó is asked for, yet Szeged and
        // 67XX appear.
        QTest::newRow("city only: the Szeged defaults") << "" << "Makó" << "" << "Cég/Vállalkozás" << "Szeged" << "67XX";
        QTest::newRow("no filter") << "" << "" << "" << "Cég/Vállalkozás" << "Szeged" << "67XX";
        // The type filter alone is enough to switch off the Szeged defaults, so city and postal
        // code are empty here. The name filter is carried over.
        QTest::newRow("name and type") << "Új Ügyfél" << "" << "Magánszemély" << "Magánszemély" << "" << "";
    }
    void newCustomerPresets()
    {
        QFETCH(QString, nameFilter);
        QFETCH(QString, cityFilter);
        QFETCH(QString, typeFilter);
        QFETCH(QString, type);
        QFETCH(QString, city);
        QFETCH(QString, postalCode);
        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        // The call below needs the class name in front, because the local string typeFilter hides
        // the member function of the same name.
        if (!nameFilter.isEmpty())
            TestPartners::typeFilter(s, "txtUGYFELNEV", nameFilter);
        if (!cityFilter.isEmpty())
            TestPartners::typeFilter(s, "txtVAROS", cityFilter);
        // Called for an empty filter as well, which removes any type still selected.
        choose(s, "cmbTIPUS", typeFilter);
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM UGYFEL")).toInt();
        QStringList seen;
        // The driver has to exist before the key press: the data screen is modal, so it must be
        // read and closed while the press is still being handled. The tests below follow the same
        // pattern.
        ModalDriver driver({closing([&](QWidget *d) {
            // The order of these values is the order of the expected list in the comparison below.
            seen << header(d) << textOf(d, "cmbTIPUS") << textOf(d, "txtNEV") << textOf(d, "txtVAROS")
                 << textOf(d, "txtIRSZ");
            keyIn(d, "txtNEV", Qt::Key_Escape);
        })});
        grid(s)->setFocus();
        press(s, Qt::Key_Insert);
        // Zero here would mean that the key opened no data screen at all.
        QCOMPARE(driver.handled(), 1);
        QCOMPARE(seen, (QStringList{QStringLiteral("Ügyféladat felvitel"), type, nameFilter, city, postalCode}));
        // Esc in insert mode leaves the database as it was.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM UGYFEL")).toInt(), before);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    void existingCustomerGetsNoDefaults()
    {
        // A type of NULL is the case at stake: an existing customer without a type must show an
        // empty combo, not the preset of a new one. City and postal code differ from Szeged and
        // 67XX, so defaults wrongly applied would be seen. The update comes before the screen is
        // opened, which then reads the changed row.
        QVERIFY(m_program.db().adminSql(
            QStringLiteral("UPDATE UGYFEL SET TIPUS = NULL, VAROS = 'Makó', IRSZ = '6900' WHERE UGYFID = 4")));
        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        QVERIFY(selectRow(s, QStringLiteral("Makói Kerítéselem Kft.")));
        QStringList seen;
        ModalDriver driver({closing([&](QWidget *d) {
            seen << header(d) << textOf(d, "cmbTIPUS") << textOf(d, "txtVAROS") << textOf(d, "txtIRSZ");
            keyIn(d, "txtNEV", Qt::Key_Escape);
        })});
        ctrlEnter(s);
        QCOMPARE(driver.handled(), 1);
        QCOMPARE(seen, (QStringList{QStringLiteral("Ügyféladat módosítás"), QString(), QStringLiteral("Makó"),
                                    QStringLiteral("6900")}));
        // Gives the customer a type again, because later tests work on the same database.
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE UGYFEL SET TIPUS = '2' WHERE UGYFID = 4")));
    }

    // The mandatory items listed, in the screen's order; the screen stays open.
    void customerMandatory_data()
    {
        // "cleared" names the controls to empty, "items" the lines the message must then list.
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("all but the postal code") << QStringList{"txtIRSZ"} << QStringList{"- Ügyfél irányítószáma"};
        // The city is cleared before the name, yet the name is expected first: the list follows
        // the screen and not the order of clearing.
        QTest::newRow("name and city") << QStringList{"txtVAROS", "txtNEV"}
                                       << QStringList{"- Ügyfél neve", "- Ügyfél város"};
        QTest::newRow("everything") << QStringList{"cmbTIPUS", "txtNEV", "txtCIM", "txtVAROS", "txtIRSZ"}
                                    << QStringList{"- Ügyfél típusa", "- Ügyfél neve", "- Ügyfél címe", "- Ügyfél város",
                                                   "- Ügyfél irányítószáma"};
    }
    void customerMandatory()
    {
        QFETCH(QStringList, cleared);
        QFETCH(QStringList, items);
        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        bool stillOpen = false;
        ModalDriver driver({closing([&](QWidget *d) {
            // Only name and address are typed. Type, city and postal code come from the presets of
            // a new customer, so before clearing nothing mandatory is missing and the message
            // names just what the row empties.
            setText(d, "txtNEV", QStringLiteral("Kötelező Próba Kft."));
            setText(d, "txtCIM", QStringLiteral("Fő u. 3."));
            // A name starting with "cmb" needs its selection removed, not its text cleared. The
            // type is the one combo in the table, hence the fixed name.
            for (const QString &c : cleared) {
                if (c.startsWith(QLatin1String("cmb")))
                    choose(d, "cmbTIPUS", QString());
                else
                    d->findChild<QLineEdit *>(c)->clear();
            }
            // Return in a text box confirms the screen just as the OK button does, so this also
            // covers the keyboard way.
            keyIn(d, "txtCIM", Qt::Key_Return);
            // Must be read before Escape, which closes the screen in any case.
            stillOpen = d->isVisible();
            keyIn(d, "txtCIM", Qt::Key_Escape);
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QCOMPARE(driver.handled(), 1);
        QVERIFY(stillOpen);
        // The message box lands in the recorder and not in the driver, which is why the driver
        // counted one dialog and one box is found here.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, mandatoryMessage(items));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Kötelezően kitöltendő mezők (*)"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        // The name typed above is used by no other test, so one hit would mean that the refused
        // customer was written after all.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE NEV = 'Kötelező Próba Kft.'")).toInt(), 0);
    }

    void employeeMandatory_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("items");
        // Position and name are filled, so the login name is the only item reported.
        QTest::newRow("no login name") << "" << "Festő" << "Próba Pál" << QStringList{"- Dolgozó bejelentkező neve"};
        QTest::newRow("nothing") << "" << "" << ""
                                 << QStringList{"- Dolgozó bejelentkező neve", "- Dolgozó beosztása", "- Dolgozó neve"};
        // Three spaces pass as a name: only the missing position is reported.
        QTest::newRow("a name of spaces counts") << "ADMIN" << "" << "   " << QStringList{"- Dolgozó beosztása"};
    }
    void employeeMandatory()
    {
        QFETCH(QString, login);
        QFETCH(QString, position);
        QFETCH(QString, name);
        QFETCH(QStringList, items);
        frmDolgLekerdez *s = employees();
        QVERIFY(s);
        QStringList logins;
        ModalDriver driver({closing([&](QWidget *d) {
            // Taken before anything is chosen. The check for ADMIN below matters because choose()
            // silently clears the combo when the entry is missing, which would give a different
            // message.
            logins = comboEntries(d->findChild<QComboBox *>(QStringLiteral("cmbLOGNEV")));
            choose(d, "cmbLOGNEV", login);
            choose(d, "cmbBEOSZT", position);
            setText(d, "txtNEV", name);
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
            // OK is expected to be refused, so the screen is still open and has to be closed here
            // for the click on cmdUj to return.
            keyIn(d, "txtNEV", Qt::Key_Escape);
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QCOMPARE(driver.handled(), 1);
        QVERIFY(logins.contains(QStringLiteral("ADMIN")));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, mandatoryMessage(items));
        // The refused save must leave the seven employees as they were.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO")).toInt(), 7);
    }

    // Each box takes as many characters as its field may hold.
    void inputLimits_data()
    {
        // "customer" selects the screen, since both have boxes of the same name with different
        // limits: txtNEV takes 50 characters for a customer and 35 for an employee.
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        const std::pair<const char *, int> customer[] = {{"txtNEV", 50}, {"txtVAROS", 30}, {"txtIRSZ", 4},
                                                         {"txtCIM", 50}, {"txtVEZETO", 30}, {"txtTEL", 100},
                                                         {"txtFAX", 100}, {"txtADOSZAM", 25}, {"txtSZLASZAM", 30},
                                                         {"txtMEGJ", 255}};
        const std::pair<const char *, int> employee[] = {{"txtNEV", 35}, {"txtVAROS", 20}, {"txtIRSZ", 4},
                                                         {"txtCIM", 30}, {"txtTEL", 20}, {"txtMEGJ", 255}};
        // The prefix keeps the row names distinct, as txtNEV, txtVAROS and others are in both
        // tables.
        for (const auto &[box, limit] : customer)
            QTest::newRow(qPrintable(QStringLiteral("customer ") + QLatin1String(box))) << true << box << limit;
        for (const auto &[box, limit] : employee)
            QTest::newRow(qPrintable(QStringLiteral("employee ") + QLatin1String(box))) << false << box << limit;
    }
    void inputLimits()
    {
        QFETCH(bool, customer);
        QFETCH(QString, box);
        QFETCH(int, limit);
        // The data screens are built directly, without the menu or a record, because only the
        // boxes matter here.
        std::unique_ptr<QWidget> screen;
        if (customer)
            screen = std::make_unique<frmUgyfelAdat>();
        else
            screen = std::make_unique<frmDolgAdat>();
        // Types five characters more than fit. For txtIRSZ with a limit of 4, nine sevens are
        // typed and four must remain.
        setText(screen.get(), box.toLatin1().constData(), QString(limit + 5, QLatin1Char('7')));
        // Exact equality catches both errors: a box that takes too much and one that stops too
        // early.
        QCOMPARE(textOf(screen.get(), box.toLatin1().constData()), QString(limit, QLatin1Char('7')));
    }

    // A new customer always shows in the grid, whatever the automatic refresh says.
    void newCustomerSaved_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("automatic");
        // Two rows for each engine that TestDb offers, one for each refresh mode.
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(", automatic refresh"))) << e << true;
            QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(", manual refresh"))) << e << false;
        }
    }
    void newCustomerSaved()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, automatic);
        ensure(engine);
        // Both modes run on the same database, so each needs its own name for the query below to
        // find exactly one row.
        const QString name = automatic ? QStringLiteral("Új Mentett Kft.") : QStringLiteral("Új Kézi Kft.");
        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        // One click switches automatic refresh off, because open() has just switched it on.
        if (!automatic)
            click(child<QCheckBox>(s, "optRefresh"));
        ModalDriver driver({closing([&](QWidget *d) {
            // Type, city and postal code are left alone on purpose: the checks below expect the
            // presets in the stored row.
            setText(d, "txtNEV", name);
            setText(d, "txtCIM", QStringLiteral("Dugonics tér 2."));
            setText(d, "txtTEL", QStringLiteral("+36 62 000 001"));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QCOMPARE(driver.handled(), 1);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        DbRows r;
        // Reads the stored row around the screen; the indexes below follow the order of the
        // columns in this SELECT.
        QVERIFY(m_program.db().adminSql(
            QStringLiteral("SELECT UGYFID, TIPUS, VAROS, IRSZ, CIM, TEL, LOGIN, ADATUM FROM UGYFEL WHERE NEV = ?"), {name}, &r));
        QCOMPARE(r.rows.size(), 1);
        QVERIFY(r.rows[0][0].toInt() > 32);
        // The table holds the code of the type, while the combo shows its name.
        QCOMPARE(r.rows[0][1].toString(), QStringLiteral("2"));
        QCOMPARE(r.rows[0][2].toString(), QStringLiteral("Szeged"));
        QCOMPARE(r.rows[0][3].toString(), QStringLiteral("67XX"));
        QCOMPARE(r.rows[0][4].toString(), QStringLiteral("Dugonics tér 2."));
        QCOMPARE(r.rows[0][5].toString(), QStringLiteral("+36 62 000 001"));
        // Login and date aren't typed by anyone; the program fills them with the logged-in user
        // and the current day of Clock.
        QCOMPARE(r.rows[0][6].toString(), QStringLiteral("ADMIN"));
        QCOMPARE(r.rows[0][7].toDate(), Clock::today());
        QVERIFY(column(grid(s), 2).contains(name));
        // Grid column 1 holds the customer number and column 2 the name. Both lists have the same
        // row order, so the index of the name finds its number.
        QCOMPARE(column(grid(s), 1).at(column(grid(s), 2).indexOf(name)), r.rows[0][0].toString());
        // The blinking marks a grid that is out of date. It must be off even with manual refresh,
        // because a new customer is shown at once.
        QVERIFY(!s->BlinkTimer().isActive());
    }

    // A modified customer shows at once only with automatic refresh.
    void modifiedCustomer_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic refresh") << true;
        QTest::newRow("manual refresh") << false;
    }
    void modifiedCustomer()
    {
        QFETCH(bool, automatic);
        ensure(Engine::Sqlite);
        // Each mode renames a customer of its own, since the first renamed one stays in the
        // database.
        const QString before = automatic ? QStringLiteral("Módosítandó Egy Bt.") : QStringLiteral("Módosítandó Kettő Bt.");
        const QString after = before + QStringLiteral(" (új név)");
        // Added before the screen is opened, so the refresh in open() brings it into the grid. The
        // id finds the row again after its name has changed.
        const int id = m_program.addCustomer(before);
        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        if (!automatic)
            click(child<QCheckBox>(s, "optRefresh"));
        QVERIFY(selectRow(s, before));
        ModalDriver driver({closing([&](QWidget *d) {
            setText(d, "txtNEV", after);
            keyIn(d, "txtMEGJ", Qt::Key_Return);  // Enter confirms even in the remark box
        })});
        ctrlEnter(s);
        QCOMPARE(driver.handled(), 1);
        // The save itself doesn't depend on the refresh mode; only what the grid shows does.
        QCOMPARE(value(QStringLiteral("SELECT NEV FROM UGYFEL WHERE UGYFID = ?"), {id}).toString(), after);
        // With automatic refresh the grid has the new name and the timer is idle. With manual
        // refresh it still has the old name and the timer runs to show that the grid is stale.
        QCOMPARE(column(grid(s), 2).contains(after), automatic);
        QCOMPARE(column(grid(s), 2).contains(before), !automatic);
        QCOMPARE(s->BlinkTimer().isActive(), !automatic);
    }

    // Another workstation changed the customer while it was open: nothing is written.
    void refusedByAnotherWorkstation_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void refusedByAnotherWorkstation()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        const QString name = QStringLiteral("Kapkodó Bt.");
        const int id = m_program.addCustomer(name);
        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        QVERIFY(selectRow(s, name));
        // Noted in the handler and checked after it, because a QVERIFY inside would leave only the
        // handler and not the test.
        bool changedElsewhere = false;
        ModalDriver driver({closing([&](QWidget *d) {
            // The order matters: the screen has already read the record, then the row changes
            // behind it, and OK comes last.
            setText(d, "txtNEV", QStringLiteral("Kapkodó és Társa Bt."));
            // The telephone number is changed while the user edits the name. The save must be
            // refused although the two changes touch different fields.
            changedElsewhere = m_program.db().adminSql(
                QStringLiteral("UPDATE UGYFEL SET TEL = '+36 1 111 1111' WHERE UGYFID = ?"), {id});
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        ctrlEnter(s);
        QCOMPARE(driver.handled(), 1);
        QVERIFY(changedElsewhere);
        QCOMPARE(m_msgs->boxes.size(), 1);
        // Only the beginning of the message is compared, including its leading space; the rest may
        // vary.
        QVERIFY2(m_msgs->boxes[0].text.startsWith(QStringLiteral(" Az aktuális rekord tartalmát a módosítás ideje alatt megváltozott!")),
                 qPrintable(m_msgs->boxes[0].text));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QCOMPARE(m_msgs->boxes[0].title, CRecord::Title);
        // The other change survives and the refused one leaves no trace: old name, new telephone
        // number.
        QCOMPARE(value(QStringLiteral("SELECT NEV FROM UGYFEL WHERE UGYFID = ?"), {id}).toString(), name);
        QCOMPARE(value(QStringLiteral("SELECT TEL FROM UGYFEL WHERE UGYFID = ?"), {id}).toString(),
                 QStringLiteral("+36 1 111 1111"));
        QVERIFY(column(grid(s), 2).contains(name));
    }

    // A new employee takes name and position from the filters and lives in Szeged;
    // an existing one keeps its own city.
    void employeeCity_data()
    {
        QTest::addColumn<bool>("isNew");
        // The expected values in the order the handler reads them: heading, name, position, login,
        // city, postal code.
        QTest::addColumn<QStringList>("seen");
        // The login stays empty for a new employee. City and postal code get the Szeged defaults
        // although a position filter is set, whereas a type filter switches them off for a new
        // customer.
        QTest::newRow("new") << true
                             << QStringList{"Dolgozói adat felvitel", "Új Dolgozó", "Festő", "", "Szeged", "67XX"};
        QTest::newRow("existing") << false
                                  << QStringList{"Dolgozói adat módosítás", "Nagy Péter", "Festő", "NAGYP", "Algyő", "6750"};
    }
    void employeeCity()
    {
        QFETCH(bool, isNew);
        QFETCH(QStringList, seen);
        ensure(Engine::Sqlite);
        frmDolgLekerdez *s = employees();
        QVERIFY(s);
        QStringList shown;
        ModalDriver driver({closing([&](QWidget *d) {
            shown << header(d) << textOf(d, "txtNEV") << textOf(d, "cmbBEOSZT") << textOf(d, "cmbLOGNEV")
                  << textOf(d, "txtVAROS") << textOf(d, "txtIRSZ");
            keyIn(d, "txtNEV", Qt::Key_Escape);
        })});
        // The filters are set before Insert, because the data screen takes its presets from them
        // as it opens.
        if (isNew) {
            typeFilter(s, "txtDOLGNEV", QStringLiteral("Új Dolgozó"));
            choose(s, "cmbBEOSZT", QStringLiteral("Festő"));
            grid(s)->setFocus();
            press(s, Qt::Key_Insert);
        } else {
            QVERIFY(selectRow(s, QStringLiteral("Nagy Péter")));
            ctrlEnter(s);
        }
        QCOMPARE(driver.handled(), 1);
        QCOMPARE(shown, seen);
    }

    // An employee linked to an account opens with that login chosen, so a
    // changed telephone number saves without choosing the login again.
    void employeeWithAccountSaves_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void employeeWithAccountSaves()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        frmDolgLekerdez *s = employees();
        QVERIFY(s);
        QVERIFY(selectRow(s, QStringLiteral("Kovács Erzsébet")));
        QString login;
        bool stayedOpen = false;
        ModalDriver driver({closing([&](QWidget *d) {
            // Read before OK, so it is the login the screen chose by itself when it opened.
            login = textOf(d, "cmbLOGNEV");
            setText(d, "txtTEL", QStringLiteral("+36 30 111 2222"));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
            // After a successful save the screen is gone. If it is still open, Escape closes it,
            // so that a failure ends in the checks below and not in a modal screen that waits for
            // input.
            stayedOpen = d->isVisible();
            if (stayedOpen)
                keyIn(d, "txtNEV", Qt::Key_Escape);
        })});
        ctrlEnter(s);
        QCOMPARE(driver.handled(), 1);
        // Compared in lower case because the spelling of the login differs between the engines.
        QCOMPARE(login.toLower(), QStringLiteral("admin"));
        QVERIFY2(!stayedOpen && m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(value(QStringLiteral("SELECT TEL FROM DOLGOZO WHERE NEV = 'Kovács Erzsébet'")).toString(),
                 QStringLiteral("+36 30 111 2222"));
    }

    void deleteEmployee()
    {
        ensure(Engine::Sqlite);
        // An employee made for this test alone, so that deleting it takes nothing away from the
        // others. It is inserted before the screen opens and so gets into the grid.
        QVERIFY(m_program.db().adminSql(QStringLiteral("INSERT INTO DOLGOZO (LOGNEV, BEOSZT, NEV) VALUES ('TAVOZOT', '4', 'Távozó Tamás')")));
        frmDolgLekerdez *s = employees();
        QVERIFY(s);
        QVERIFY(selectRow(s, QStringLiteral("Távozó Tamás")));
        // The answer has to be ready beforehand, as the question comes up while the Delete key is
        // still being handled.
        m_msgs->setNextAnswer(Msg::Ok);
        press(s, Qt::Key_Delete);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Törölni akarja a Távozó Tamás nevü dolgozót?"));
        // The employee must be gone from the table and, in the next check, from the grid without a
        // manual refresh.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO WHERE NEV = 'Távozó Tamás'")).toInt(), 0);
        QVERIFY(!column(grid(s), 2).contains(QStringLiteral("Távozó Tamás")));
    }

    // A login name that another employee has is refused with that employee's
    // name; an employee keeps its own login; a free one is taken.
    void employeeLogin_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("employee");  // "" for a new one
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("holder");    // "" when the save goes through
        // Four cases for each engine: new or existing employee, each with a login that may be
        // saved and one that must be refused.
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QLatin1Char(' ');
            QTest::newRow(qPrintable(n + "new employee, login of another")) << e << "" << "ADMIN" << "Kovács Erzsébet";
            QTest::newRow(qPrintable(n + "new employee, free login")) << e << "" << "UJLOGIN" << "";
            QTest::newRow(qPrintable(n + "existing employee keeps its login")) << e << "Kovács Erzsébet" << "ADMIN" << "";
            QTest::newRow(qPrintable(n + "existing employee, login of another")) << e << "Molnár Attila" << "ADMIN"
                                                                              << "Kovács Erzsébet";
        }
    }
    void employeeLogin()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, employee);
        QFETCH(QString, login);
        QFETCH(QString, holder);
        ensure(engine);
        // Removes the employee an earlier row may have saved with this login; otherwise the login
        // would no longer be free. The account itself stays.
        QVERIFY(m_program.db().adminSql(QStringLiteral("DELETE FROM DOLGOZO WHERE UPPER(LOGNEV) = 'UJLOGIN'")));
        // The account is added once per database and reused by the later rows. Another engine has
        // another database and needs its own.
        if (m_loginAccountDb != &m_program.db()) {
            QVERIFY(m_program.db().addUser(QStringLiteral("UJLOGIN"), QStringLiteral("office"), QStringLiteral("Uj-Login-2024!")));
            m_loginAccountDb = &m_program.db();
            // The login combo is filled from the USERS code list, which has to be read again
            // before it offers the new account.
            QVERIFY(KodSzotar() && KodSzotar()->Refresh(QStringLiteral("USERS")));  // as after the account tool
        }
        // For an existing employee this is the name already stored, so the check of who holds the
        // login works for both cases.
        const QString name = employee.isEmpty() ? QStringLiteral("Próba Piroska") : employee;
        // Counted after the DELETE above, so a removed employee doesn't upset the comparison at
        // the end.
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO")).toInt();
        frmDolgLekerdez *s = employees();
        QVERIFY(s);
        bool stayedOpen = false;
        ModalDriver driver({closing([&](QWidget *d) {
            // The server keeps role names in lower case.
            auto *logins = d->findChild<QComboBox *>(QStringLiteral("cmbLOGNEV"));
            // MatchFixedString ignores case, so "ADMIN" also finds "admin". choose() would not, as
            // its search respects case.
            logins->setCurrentIndex(logins->findText(login, Qt::MatchFixedString));
            // A new employee also needs position and name, or the mandatory check would refuse the
            // save before the login matters. An existing one has both.
            if (employee.isEmpty()) {
                choose(d, "cmbBEOSZT", QStringLiteral("Festő"));
                setText(d, "txtNEV", name);
            }
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
            stayedOpen = d->isVisible();
            if (stayedOpen)
                keyIn(d, "txtNEV", Qt::Key_Escape);
        })});
        if (employee.isEmpty()) {
            grid(s)->setFocus();
            press(s, Qt::Key_Insert);
        } else {
            QVERIFY(selectRow(s, employee));
            ctrlEnter(s);
        }
        QCOMPARE(driver.handled(), 1);
        // The screen stays open exactly when the row names a holder, that is, when the save must
        // be refused.
        QCOMPARE(stayedOpen, !holder.isEmpty());
        const int holders = value(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO WHERE UPPER(LOGNEV) = ?"), {login}).toInt();
        // One employee holds the login in every case: the old holder after a refusal, the saved
        // one otherwise. Two would mean that a duplicate was written.
        QCOMPARE(holders, 1);
        if (holder.isEmpty()) {
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            QCOMPARE(value(QStringLiteral("SELECT NEV FROM DOLGOZO WHERE UPPER(LOGNEV) = ?"), {login}).toString(), name);
        } else {
            QCOMPARE(m_msgs->boxes.size(), 1);
            // The message must name both the holder and the login; the case of the login is
            // ignored because of the server's spelling.
            QVERIFY2(m_msgs->boxes[0].text.contains(holder), qPrintable(m_msgs->texts()));
            QVERIFY2(m_msgs->boxes[0].text.contains(login, Qt::CaseInsensitive), qPrintable(m_msgs->texts()));
            QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
            QCOMPARE(value(QStringLiteral("SELECT UPPER(LOGNEV) FROM DOLGOZO WHERE NEV = ?"), {holder}).toString(), login);
        }
        // Only a new employee with a free login adds a row. In the other three cases the count
        // stays, whether the save is refused or changes an existing row.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO")).toInt(), before + (employee.isEmpty() && holder.isEmpty() ? 1 : 0));
    }

    // Lists and combo boxes of every frame show the accents of capitals whole:
    // the query screens, the data screens, the report and view choosers.
    void accentsFit_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("opener");  // "" for the query screen itself
        // Four rows for each of the two query screens: the screen itself and the three frames its
        // buttons open.
        for (int node : {1, 2}) {
            const QString n = node == 1 ? QStringLiteral("customers ") : QStringLiteral("employees ");
            QTest::newRow(qPrintable(n + "query screen")) << node << "";
            QTest::newRow(qPrintable(n + "data screen")) << node << "cmdUj";
            QTest::newRow(qPrintable(n + "report chooser")) << node << "cmdPRINT";
            QTest::newRow(qPrintable(n + "view chooser")) << node << "cmdNezet";
        }
    }
    void accentsFit()
    {
        QFETCH(int, node);
        QFETCH(QString, opener);
        ensure(Engine::Sqlite);
        // The two screens are different classes, so both branches are cast to the common base for
        // the conditional to compile.
        QWidget *s = node == 1 ? static_cast<QWidget *>(customers()) : static_cast<QWidget *>(employees());
        QVERIFY(s);
        const QString text = QStringLiteral("ÁÉÍÓÖŐÚÜŰ");
        QStringList failures;
        int controls = 0;
        // Stores its results in the outer variables, so the same check works on the query screen
        // directly and on a dialog from inside the driver's handler.
        auto check = [&](QWidget *frame) {
            controls = int(frame->findChildren<QListWidget *>().size() + frame->findChildren<QComboBox *>().size());
            failures = accentFailures(frame, text);
        };
        if (opener.isEmpty()) {
            check(s);
        } else {
            ModalDriver driver({closing([&](QWidget *d) {
                check(d);
                d->close();
            })});
            click(child<QAbstractButton>(s, qPrintable(opener)));
            QCOMPARE(driver.handled(), 1);
        }
        // Without this, a frame in which no list or combo was found would pass, since it has
        // nothing that could fail.
        QVERIFY(controls > 0);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // The customer grid and the printed customer list give the same names in
    // the same Hungarian order, on both engines.
    void hungarianOrderOnScreenAndReport_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void hungarianOrderOnScreenAndReport()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        // In the order the rules give.
        const QStringList expected{
            "Cukor Kft.", "Csongrádi Bt.", "Délalföldi Kft.", "Domaszéki Kft.", "Ozora Bt.", "Ötvös Kft.",
            "Sándorfalvi Kft.", "Sulyok Bt.", "Szabó és Társa", "Szentesi Kft.", "Vásárhelyi Kft.",
            "Vasudvar Kft.", "Zoltán Bt.", "Zsolt Kft."};
        // In the Hungarian alphabet cs, sz and zs are letters of their own, after c, s and z:
        // hence Cukor before Csongrádi and Sulyok before Szabó. Byte order would put Csongrádi
        // first and Ötvös behind Zsolt.
        QStringList bytes = expected;
        std::sort(bytes.begin(), bytes.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
        // If the names happened to sort the same way by bytes, the test couldn't tell the two
        // orders apart. This guards later changes to the list.
        QVERIFY(bytes != expected);
        // A city of their own lets the filter below separate these customers from the rest, so the
        // grid can be compared with the whole list.
        const QString city = QStringLiteral("Rendezőfalva");
        // Stepping by 5 through 14 names reaches each one once, as 5 and 14 have no common
        // divisor: i = 13, 12, 11 gives the indexes 9, 4, 13. With a number of names divisible by
        // 5, some would repeat and others be left out.
        for (int i = int(bytes.size()) - 1; i >= 0; --i)  // neither the byte order nor the rules' order
            QVERIFY(m_program.addCustomer(bytes[(i * 5) % bytes.size()], city) > 0);

        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        typeFilter(s, "txtVAROS", city);
        QCOMPARE(column(grid(s), 2), expected);

        const QString rpt = QStringLiteral("/Rep001.rpt");
        // QFile::copy doesn't overwrite, so a report file left there would make the copy fail.
        QFile::remove(m_program.db().folder() + rpt);
        // Needs the environment variable ZV_PROGRAM_DIR to name a folder that holds Rep001.rpt.
        QVERIFY(QFile::copy(qEnvironmentVariable("ZV_PROGRAM_DIR") + rpt, m_program.db().folder() + rpt));
        QTemporaryDir out;
        // Target and file name are set before the print button is clicked, so the list ends up in
        // a PDF whose text can be read back.
        s->Report()->Destination = CReport::Target::File;
        s->Report()->PrintFileName = out.filePath(QStringLiteral("ugyfelek.pdf"));
        ModalDriver driver({closing([](QWidget *d) { click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK"))); })});
        click(child<QAbstractButton>(s, "cmdPRINT"));
        QCOMPARE(driver.handled(), 1);
        const QString text = pdfText(s->Report()->PrintFileName);
        QVERIFY2(!text.isEmpty(), qPrintable(m_msgs->texts()));
        // Pairs the position of each name in the text with the name. Sorted by position, they give
        // the order in which the list was printed.
        QList<QPair<qsizetype, QString>> found;
        for (const QString &n : expected) {
            // Finds the first occurrence, so no name in the list may be part of another one.
            const qsizetype at = text.indexOf(n);
            QVERIFY2(at >= 0, qPrintable(n + QStringLiteral("\n") + text));
            found.append({at, n});
        }
        std::sort(found.begin(), found.end());
        QStringList printed;
        for (const auto &f : found)
            printed << f.second;
        QCOMPARE(printed, expected);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // The buttons beside a filter combo add a code value or rename the chosen one.
    void codeValueBesideCombo_data()
    {
        // "combo" is the common ending of three control names: cmbTIPUS is the combo, insTIPUS
        // adds a value and updTIPUS renames one. "kodtip" and "kodert" are the key under which
        // KODSZOT must hold the value.
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("kodtip");
        QTest::addColumn<QString>("kodert");
        QTest::newRow("new customer type") << 1 << "TIPUS" << "Közület" << true << "01" << "6";
        QTest::newRow("new position") << 2 << "BEOSZT" << "Festő" << true << "03" << "7";
        QTest::newRow("rename the chosen customer type") << 1 << "TIPUS" << "Viszonteladó" << false << "01" << "5";
    }
    void codeValueBesideCombo()
    {
        QFETCH(int, node);
        QFETCH(QString, combo);
        QFETCH(QString, selected);
        QFETCH(bool, insert);
        QFETCH(QString, kodtip);
        QFETCH(QString, kodert);
        ensure(Engine::Sqlite);
        QWidget *s = node == 1 ? static_cast<QWidget *>(customers()) : static_cast<QWidget *>(employees());
        QVERIFY(s);
        auto *c = s->findChild<QComboBox *>(QStringLiteral("cmb") + combo);
        choose(s, qPrintable(QStringLiteral("cmb") + combo), selected);
        // Counted after the filter is chosen, because the comparison at the end is about the rows
        // under this filter.
        const int rows = column(grid(s), 1).size();
        // A new value gets a name of its own for each list, such as "Próbaérték 01"; a renamed one
        // keeps its old name with " partner" added.
        const QString name = insert ? QStringLiteral("Próbaérték ") + kodtip : selected + QStringLiteral(" partner");
        QString proposed;
        bool keyLocked = false;
        ModalDriver driver({closing([&](QWidget *d) {
            auto *value = d->findChild<QLineEdit *>(QStringLiteral("txtKODERT"));
            // Read before OK: for a new value it is the key the dialog proposes, for a rename the
            // key of the chosen one.
            proposed = value->text();
            // Disabled or read-only will both do, as long as the user can't change the key.
            keyLocked = !value->isEnabled() || value->isReadOnly();
            setText(d, "txtKODENEV", name);
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        click(s->findChild<QAbstractButton *>((insert ? QStringLiteral("ins") : QStringLiteral("upd")) + combo));
        QCOMPARE(driver.handled(), 1);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(proposed, kodert);
        QVERIFY(keyLocked);
        QCOMPARE(value(QStringLiteral("SELECT KODENEV FROM KODSZOT WHERE KODTIP = ? AND KODERT = ?"), {kodtip, kodert})
                     .toString(),
                 name);
        // The open query screen must offer the new name at once, without being opened again.
        QVERIFY(comboEntries(c).contains(name));
        // Adding a value leaves the chosen filter alone. After a rename the same value stays
        // chosen and shows its new name.
        QCOMPARE(c->currentText(), insert ? selected : name);
        // The filter still stands for the same value, so neither adding nor renaming may change
        // which rows are listed.
        QCOMPARE(column(grid(s), 1).size(), rows);
    }
};

// Supplies main() with the application object the widgets need. The class is declared in this
// source file, so its moc output has to be included at the end.
QTEST_MAIN(TestPartners)
#include "tst_partners.moc"
