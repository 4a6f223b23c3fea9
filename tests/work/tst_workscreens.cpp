// The wage query, the work registration and the daily work program as the
// office uses them, in the logged-in program on a demo database.
#include "CDataScreen.h"
#include "CQueryScreen.h"
#include "QueryFixture.h"
#include "UiServices.h"
#include "WorkFixture.h"
#include "frmBerLekerdez.h"
#include "frmBerZaras.h"
#include "frmMunkaLekerdez.h"
#include "frmTermMozgAdat.h"
#include "HuFormat.h"
#include "PriceCarryOver.h"
#include "TermekElem.h"
#include "WageClose.h"
#include "CReport.h"
#include "PdfText.h"
#include "ReportDocument.h"

#include <QTemporaryDir>

#include <QCalendarWidget>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyleOptionComboBox>

namespace {

// The heading and each item end in their own CR, the last item too, because QCOMPARE checks the
// whole text: two items give three CRs. The items must come in the order in which the screen lists
// them.
QString mandatoryMessage(const QStringList &items)
{
    QString m = QStringLiteral("Kötelezőan kitöltendő mező(k) (*-jelölt) nincs kitöltve: ") + CR;
    for (const QString &i : items)
        m += i + CR;
    return m;
}

// The last number is derived, so callers pass the limit and the good pieces already made, not what
// was typed: limitMessage(100, 70) ends with 30 pieces left.
QString limitMessage(int max, int made)
{
    return QStringLiteral("Nem lehet több elemet elkészíteni, mint a felvállalt: %1 db").arg(max) + CR
           + QStringLiteral("és az eddig elkészített mennysiség különbsége: %1 db!").arg(made) + CR
           + QStringLiteral("Így a fennmaradó elkészíthető mennyiség: %1 db!!!").arg(max - made);
}

// A number as the report prints it, with plain spaces between the digit groups as the PDF reads back.
QString printedNumber(double value, int decimals, bool grouping)
{
    QString s = ReportDocument::numberText(value, decimals, grouping);
    // The no-break space and the narrow no-break space are the two group separators replaced. The
    // rest of the number, its decimal separator included, stays as ReportDocument wrote it.
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    s.replace(QChar(0x202F), QLatin1Char(' '));
    return s;
}

// The name must belong to a QLineEdit somewhere below d. findChild returns null for an unknown
// name or another widget type, and callers use the result at once.
QLineEdit *box(QWidget *d, const char *name) { return d->findChild<QLineEdit *>(QLatin1String(name)); }
QComboBox *combo(QWidget *d, const char *name) { return d->findChild<QComboBox *>(QLatin1String(name)); }

// Replaces the text as the user does: emptied, then typed key by key.
void retype(QWidget *d, const char *name, const QString &text)
{
    // Clearing first matters: the new text would otherwise be added to the preset "0". Every
    // prefix passes through the screen's own checks, so "31" is judged as 3 and then as 31, and
    // the empty box in between is seen too.
    QLineEdit *b = box(d, name);
    b->setFocus();
    b->clear();
    typeText(b, text);
}

// Takes the first entry that begins with start, since the entries carry more text than a test
// knows. Callers looking for a ticket add " - " to its number, so that ticket 12 is not taken for
// ticket 1. On false the choice is left as it was.
bool chooseStarting(QWidget *d, const char *name, const QString &start)
{
    QComboBox *c = combo(d, name);
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(start)) {
            c->setCurrentIndex(i);
            return true;
        }
    return false;
}

// The texts come back in the order of names, so one QCOMPARE can check a whole row of boxes.
QStringList texts(QWidget *d, const QList<const char *> &names)
{
    QStringList s;
    for (const char *n : names)
        s << box(d, n)->text();
    return s;
}
}

// All tests share one running program and its database, restarted when a data row asks for the
// other engine. Rows written by one test are therefore still there for the next: a test that
// depends on what was made of m_t deletes that ticket's registrations first. Messages are
// collected anew for each data row, and a test that moves the day sets it back itself.
class TestWorkScreens : public QObject
{
    Q_OBJECT
    Program m_program;
    // True once the program has started and both tickets exist. A start that fails half way leaves
    // it false, so the next ensure() begins again.
    bool m_running = false;
    // Has a meaning only while m_running is true.
    Engine m_engine = Engine::Sqlite;
    // Lives from init() to cleanup(), one recorder per data row. It is null during initTestCase(),
    // because QtTest does not call init() for that slot.
    MessageRecorder *m_msgs = nullptr;
    // The ticket of the worked examples: one product, one element of 120 Ft per
    // piece, 100 pieces undertaken.
    TestTicket m_t;
    TestTicket m_free;  // 0 products: no limit applies

    // Each test calls this before anything else. With the engine already running it returns at
    // once and keeps the database as earlier tests left it; a change of engine starts the program
    // again and makes both tickets anew, so their numbers must be read from m_t and m_free and not
    // remembered across calls.
    void ensure(Engine e)
    {
        if (m_running && m_engine == e)
            return;
        m_running = false;
        // Set before the start, so that whatever the program reads of the date while starting is
        // this day already. The early return above skips this line, hence a test that changes the
        // day has to restore it.
        Clock::setToday(QDate(2024, 11, 15));
        QVERIFY2(m_program.start(e), qPrintable(m_program.error()));
        // The last three arguments are the rate, the pieces of the element in one product and the
        // number of products: 1 × 100 gives the limit of 100 pieces, and ten good pieces earn 1200
        // Ft.
        m_t = addTestTicket(m_program.db(), QStringLiteral("Próbakorlát"), 120, 1, 100);
        m_free = addTestTicket(m_program.db(), QStringLiteral("Korlátlan"), 40, 1, 0);
        QVERIFY(m_t.jegy > 0 && m_free.jegy > 0);
        m_running = true;
        m_engine = e;
    }
    // Opens the menu node and hands back its screen, refreshed and in the active window. The
    // result is null if the screen is not there or the window does not become active in time, so
    // callers check it before use.
    template <typename Screen> Screen *open(int node)
    {
        m_program.openNode(node);
        Screen *s = m_program.screen<Screen>();
        if (s) {
            // The tests change a filter and read the grid straight away, so the refresh option is
            // switched on first. RefreshNow() then brings in what the test has just written to the
            // database directly.
            child<QCheckBox>(s, "optRefresh")->setChecked(true);
            s->RefreshNow();
            // Focus events reach a widget only in the active window. Without this wait the checks
            // on which box has the focus, and the deadline warning on entering its box, would
            // depend on timing.
            App::mainWindow().activateWindow();
            if (!QTest::qWaitForWindowActive(&App::mainWindow()))
                return nullptr;
        }
        return s;
    }
    // Opens and refreshes the screen on each call, so a test calls it after its SQL preparations.
    frmBerLekerdez *wages() { return open<frmBerLekerdez>(6); }
    frmMunkaLekerdez *program() { return open<frmMunkaLekerdez>(7); }
    static QueryGrid *grid(QWidget *s) { return child<QueryGrid>(s, "grdGrid"); }
    QVariant value(const QString &sql, const QVariantList &binds = {}) { return m_program.scalar(sql, binds); }

    // Opens a new registration on the wage query and runs step in it.
    void newRegistration(const std::function<void(QWidget *)> &step)
    {
        // The helper sets up no clock and no filter; what a test wants preset on the new
        // registration it arranges before the call.
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        // The driver must exist before the click: the click returns only after the modal screen
        // has closed, and step runs in the meantime. Steps that do not close the screen
        // themselves, as in quantityAsTyped, leave that to closing().
        ModalDriver driver({closing(step)});
        click(child<QAbstractButton>(s, "cmdUj"));
        // Proves that step ran. Had the screen not opened, the variables the tests fill in step
        // would still hold their starting values.
        QCOMPARE(driver.handled(), 1);
    }
    // Employee, the examples' ticket and its element chosen.
    bool chooseWork(QWidget *d, const TestTicket &t)
    {
        // The ticket comes before the element, because choosing a ticket clears the element
        // choice. The first choice that is not found ends the chain and gives false.
        return chooseStarting(d, "cmbDOLGID", QStringLiteral("Nagy Péter"))
               && chooseStarting(d, "cmbTERMJEGYID", QString::number(t.jegy) + QStringLiteral(" - "))
               && chooseStarting(d, "cmbTERMTID", t.name + QStringLiteral(" eleme"));
    }
    bool selectRow(QWidget *s, int col, const QString &text)
    {
        // Finds the row by the text in one column, so a test does not depend on the sort order.
        // Grid rows count the heading as row 0, hence the + 1; a text not found gives -1 + 1 = 0,
        // which is the heading and means false.
        QueryGrid *g = grid(s);
        const int r = int(column(g, col).indexOf(text)) + 1;
        if (r <= 0)
            return false;
        g->setRow(r);
        // The keys and the double-click that follow act on the current cell, so row, column and
        // focus are all set here. doubleClickRow() aims at the same column 3.
        g->setCol(3);
        g->setFocus();
        return true;
    }
    void doubleClickRow(QWidget *s)
    {
        QueryGrid *g = grid(s);
        // The model does not count the heading row, the grid does: grid row 1 is model row 0. The
        // click goes to the viewport, which is where an item view takes its mouse events and to
        // which visualRect() refers.
        const QRect cell = g->visualRect(g->model()->index(g->Row() - 1, 3));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Switches the view through the chooser, and returns the views it offered so that a test can
    // check the list as well.
    QStringList chooseView(QWidget *s, const QString &view)
    {
        QStringList offered;
        ModalDriver driver({closing([&](QWidget *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("lstNEZET"));
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            // An exact match, so that a name contained in another is not taken for it. If the view
            // is not offered, OK confirms the entry that was current, and the caller notices by
            // the returned list or the grid.
            const auto found = list->findItems(view, Qt::MatchExactly);
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        // Returns after the chooser has closed, so offered is complete on the next line.
        click(child<QAbstractButton>(s, "cmdNezet"));
        return offered;
    }
    // Fills the new element screen as the office does: the first paint, the
    // surface and the pieces; the price it shows is kept in shownPrice.
    static void fillElement(QWidget *e, const QString &m2, const QString &pieces, QString *proposed, QString *shownPrice)
    {
        *proposed = box(e, "txtNEV")->text();
        // The first paint of the list is the one whose price per square metre the expected prices
        // are worked out from. The proposed name was read before any entry could change it.
        combo(e, "cmbANYAGKID")->setCurrentIndex(0);
        retype(e, "txtM2", m2);
        retype(e, "txtDB", pieces);
        *shownPrice = e->findChild<QLabel *>(QStringLiteral("calEGYSAR"))->text();
        // The price label is read before this click, because a successful OK closes the screen.
        click(e->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
    }
    // Shared by the tests whose only variable is the engine. QtTest calls a test once for each
    // row, and the engine's name in the row title tells which one failed.
    static void enginesData()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // Starting here makes a failed start fail initTestCase(), after which QtTest runs none of
        // the tests.
        ensure(Engine::Sqlite);
    }
    void cleanupTestCase()
    {
        // The fixed time and the fixed day are both static settings outside this object, so they
        // are cleared by hand before the program stops.
        frmTermMozgAdat::SetClock({});
        Clock::setToday(QDate());
        m_program.stop();
    }
    // Runs before every data row, which is why tests can compare boxes.size() with an absolute
    // number.
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
        // A failed check leaves the test function early, but cleanup() still runs. A time fixed by
        // one test therefore does not reach the registrations of the next.
        frmTermMozgAdat::SetClock({});
    }

    // A new registration starts today, for an hour from now, with the employee of the filter.
    void newRegistrationDefaults_data()
    {
        QTest::addColumn<QTime>("at");
        QTest::addColumn<QStringList>("times");
        // The times are start hour, start minute, end hour, end minute, each with two digits: 7:05
        // is shown as 07 and 05. The end hour is the start hour plus one and does not wrap, so
        // 23:10 ends at 24:10 and not at 0:10 of the same day.
        QTest::newRow("afternoon") << QTime(14, 35) << QStringList{"14", "35", "15", "35"};
        QTest::newRow("late evening ends at 24") << QTime(23, 10) << QStringList{"23", "10", "24", "10"};
        QTest::newRow("morning") << QTime(7, 5) << QStringList{"07", "05", "08", "05"};
    }
    void newRegistrationDefaults()
    {
        QFETCH(QTime, at);
        QFETCH(QStringList, times);
        ensure(Engine::Sqlite);
        // The lambda keeps its own copy of the time, since the screen calls it later, when it
        // opens.
        frmTermMozgAdat::SetClock([at] { return QDateTime(Clock::today(), at); });
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        // Chosen in the list's filter, not on the registration: the new registration has to take
        // it over from there.
        QVERIFY(chooseStarting(s, "cmbDOLGID", QStringLiteral("Szabó István")));
        QStringList seen;
        QString employee, header;
        bool wageLocked = false;
        ModalDriver driver({closing([&](QWidget *d) {
            seen = texts(d, {"txtKORA", "txtKPERC", "txtBORA", "txtBPERC", "txtMENNY", "txtSELEJT", "txtBER", "txtMIKOR"});
            employee = combo(d, "cmbDOLGID")->currentText();
            header = d->findChild<QLabel *>(QStringLiteral("lblHeader"))->text();
            // Disabled or read-only both count as locked, since the point is that the user cannot
            // type a wage.
            wageLocked = !box(d, "txtBER")->isEnabled() || box(d, "txtBER")->isReadOnly();
            QTest::keyClick(box(d, "txtMENNY"), Qt::Key_Escape);
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QCOMPARE(driver.handled(), 1);
        // Pieces, scrap, wage and day, in the order in which they follow the four times in the
        // list read above.
        const QStringList rest{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2024.11.15")};
        QCOMPARE(seen, times + rest);
        QCOMPARE(employee, QStringLiteral("Szabó István"));
        QCOMPARE(header, QStringLiteral("Munka regisztráció felvitel"));
        QVERIFY(wageLocked);
        // Opening the screen with nothing chosen and a quantity of 0 must not bring up a warning;
        // those rules belong to OK.
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // The day from the calendar beside the day box.
    void calendarPicksDay()
    {
        ensure(Engine::Sqlite);
        QString day;
        bool shown = false, hiddenAfter = false;
        newRegistration([&](QWidget *d) {
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdDATE")));
            auto *cal = d->findChild<QCalendarWidget *>(QStringLiteral("calDATUM"));
            // The calendar opens on the day already in the box, which is the fixed day.
            shown = cal->isVisible() && cal->selectedDate() == QDate(2024, 11, 15);
            // setSelectedDate() marks the day but does not emit clicked(), which QCalendarWidget
            // sends for a real mouse click. The signal is therefore emitted by hand with the same
            // date, and the screen answers it by filling the box and hiding the calendar.
            cal->setSelectedDate(QDate(2024, 11, 8));
            emit cal->clicked(QDate(2024, 11, 8));
            day = box(d, "txtMIKOR")->text();
            hiddenAfter = !cal->isVisible();
            QTest::keyClick(box(d, "txtMENNY"), Qt::Key_Escape);
        });
        QVERIFY(shown);
        QCOMPARE(day, QStringLiteral("2024.11.08"));
        QVERIFY(hiddenAfter);
    }

    // The wage is the good pieces times the element's rate, recomputed as the user types.
    void wageFollowsPieces_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("scrap");
        QTest::addColumn<QString>("wage");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // (10 - 2) × 120 = 960. In the last of these rows "x" counts as 0 pieces, so the wage
            // is (0 - 2) × 120 = -240: while the user types the amount is shown as it comes out
            // and is not held at zero.
            QTest::newRow(qPrintable(n + QStringLiteral(": 10 with 2 scrap"))) << e << "10" << "2" << "960";
            QTest::newRow(qPrintable(n + QStringLiteral(": 10 without scrap"))) << e << "10" << "0" << "1200";
            QTest::newRow(qPrintable(n + QStringLiteral(": not a number"))) << e << "x" << "2" << "-240";
        }
    }
    void wageFollowsPieces()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, quantity);
        QFETCH(QString, scrap);
        QFETCH(QString, wage);
        ensure(engine);
        QString shown, afterTicketChange, elementAfter;
        double rateAfter = -1;
        newRegistration([&](QWidget *d) {
            QVERIFY(chooseWork(d, m_t));
            retype(d, "txtMENNY", quantity);
            retype(d, "txtSELEJT", scrap);
            // Read before the ticket changes below, which sets the wage back.
            shown = box(d, "txtBER")->text();
            // Another ticket: no element chosen, no rate, no wage.
            QVERIFY(chooseStarting(d, "cmbTERMJEGYID", QString::number(m_free.jegy) + QStringLiteral(" - ")));
            // The pieces and scrap typed before do not keep the old wage alive: with no element
            // the rate is 0, and so is the product.
            afterTicketChange = box(d, "txtBER")->text();
            elementAfter = combo(d, "cmbTERMTID")->currentText();
            // The cast relies on the driver handing over the registration screen, the one modal
            // screen this step can meet.
            rateAfter = static_cast<frmTermMozgAdat *>(d)->ElemBer();
            QTest::keyClick(box(d, "txtMENNY"), Qt::Key_Escape);
        });
        QCOMPARE(shown, wage);
        QCOMPARE(afterTicketChange, QStringLiteral("0"));
        QCOMPARE(elementAfter, QString());
        QCOMPARE(rateAfter, 0.0);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // 100 pieces undertaken and 70 made: 30 fits, the second key of 31 is refused.
    void quantityLimit_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("refusedAtKey");  // 0: never
        QTest::addColumn<QString>("left");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // refusedAtKey counts keys from 1. For "30" the box holds 3 and then 30, both within
            // the 30 pieces left; for "31" the second key makes 31, and the refusal sets the box
            // back to "0", which is why that is what is left.
            QTest::newRow(qPrintable(n + QStringLiteral(": 30 fits"))) << e << true << "30" << 0 << "30";
            QTest::newRow(qPrintable(n + QStringLiteral(": 31 is one too many"))) << e << true << "31" << 2 << "0";
            QTest::newRow(qPrintable(n + QStringLiteral(": no limit"))) << e << false << "500" << 0 << "500";
        }
    }
    void quantityLimit()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, limited);
        QFETCH(QString, typed);
        QFETCH(int, refusedAtKey);
        QFETCH(QString, left);
        ensure(engine);
        TestDb &db = m_program.db();
        // The limit counts every registration of the ticket in the database, so those of earlier
        // rows and tests must go first.
        QVERIFY(db.adminSql(QStringLiteral("DELETE FROM TERMMOZG WHERE TERMJEGYID IN (?, ?)"), {m_t.jegy, m_free.jegy}));
        // 70 good pieces: 72 made with 2 spoilt, and the scrap does not count.
        QVERIFY(addRegistration(db, m_t, 4, QStringLiteral("2024-11-05"), 40, 0));
        QVERIFY(addRegistration(db, m_t, 5, QStringLiteral("2024-11-06"), 32, 2));
        QList<int> boxesAfterKey;
        QString shown;
        bool focused = false;
        newRegistration([&](QWidget *d) {
            QVERIFY(chooseWork(d, limited ? m_t : m_free));
            QLineEdit *b = box(d, "txtMENNY");
            b->setFocus();
            b->clear();
            // The keys are sent one at a time, and the messages counted after each, to pin down
            // the very key at which the refusal comes and not just that it came.
            for (const QChar ch : typed) {
                QTest::keyClick(b, ch.toLatin1());
                boxesAfterKey << int(m_msgs->boxes.size());
            }
            shown = b->text();
            // Asks the dialog for its own focus widget before Escape closes it: after the message
            // the user must be back in the quantity box.
            focused = d->focusWidget() == b;
            QTest::keyClick(b, Qt::Key_Escape);
        });
        // The counts are running totals: refused at key 2 of "31" gives 0, 1, while "500" without
        // a limit gives 0, 0, 0.
        QList<int> expected;
        for (int k = 1; k <= typed.size(); ++k)
            expected << (refusedAtKey != 0 && k >= refusedAtKey ? 1 : 0);
        QCOMPARE(boxesAfterKey, expected);
        QCOMPARE(shown, left);
        // Without a refusal there is no box to look at, and boxes[0] would be out of range.
        if (refusedAtKey) {
            QCOMPARE(m_msgs->boxes[0].text, limitMessage(100, 70));
            QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Mennyiség!"));
            QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
            QVERIFY(focused);
        }
    }

    // The hour runs to 24, the minute to 59; a refused value stays for the user to correct.
    void timeBoxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString hour = QStringLiteral("Az óra 0-24-ig adható meg");
        const QString minute = QStringLiteral("A perc 0-59-ig adható meg");
        // An empty message means that the value is accepted. In the refused rows the first key
        // alone is still valid, 2 of "25" or 6 of "60", so one message is expected and not two.
        QTest::newRow("start hour 25") << "txtKORA" << "25" << hour;
        QTest::newRow("end hour 24") << "txtBORA" << "24" << QString();
        QTest::newRow("end minute 60") << "txtBPERC" << "60" << minute;
        QTest::newRow("start minute 59") << "txtKPERC" << "59" << QString();
        QTest::newRow("end hour 99") << "txtBORA" << "99" << hour;
    }
    void timeBoxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ensure(Engine::Sqlite);
        QString left;
        newRegistration([&](QWidget *d) {
            retype(d, qPrintable(name), typed);
            left = box(d, qPrintable(name))->text();
            QTest::keyClick(box(d, "txtMENNY"), Qt::Key_Escape);
        });
        // Holds for the refused rows as well. This is where the time boxes differ from the
        // quantity box, which goes back to "0" on a refusal.
        QCOMPARE(left, typed);
        if (message.isEmpty()) {
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            return;
        }
        // The second key made the value too large.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, message);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Hibás adat bevitel!"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
    }

    // OK lists what is missing or inconsistent, and the screen stays open.
    void confirmRules_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("scrap");
        QTest::addColumn<bool>("chooseWork");
        QTest::addColumn<QString>("clearedTime");
        QTest::addColumn<QStringList>("items");
        // items must stand in the order in which the screen lists them. The times are preset when
        // the screen opens, so they are missing only in the row that clears one; an empty quantity
        // is reported like a quantity of 0.
        QTest::newRow("5 with scrap 6") << "5" << "6" << true << "" << QStringList{"- A selejt nem lehet nagyobb a mennyiségnél!"};
        QTest::newRow("nothing chosen, quantity 0")
            << "0" << "0" << false << ""
            << QStringList{"- Dolgozó adatai", "- Termékjegy adatai", "- Termékelem adatai", "- Mennyiség nem lehet NULLA!"};
        QTest::newRow("no end minute, empty quantity")
            << "" << "0" << true << "txtBPERC" << QStringList{"- Mennyiség nem lehet NULLA!", "- Kezdés és befejezés időpontja"};
    }
    void confirmRules()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, scrap);
        QFETCH(bool, chooseWork);
        QFETCH(QString, clearedTime);
        QFETCH(QStringList, items);
        ensure(Engine::Sqlite);
        // Counted over the whole table, because the demo database has registrations of its own.
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG")).toInt();
        bool stillOpen = false;
        int boxesBeforeOk = -1;
        newRegistration([&](QWidget *d) {
            // The ticket without a limit is used so that no limit message adds to the one box
            // expected below. The this-> is needed because the fetched bool of the same name hides
            // the method.
            if (chooseWork)
                QVERIFY(this->chooseWork(d, m_free));
            retype(d, "txtMENNY", quantity);
            retype(d, "txtSELEJT", scrap);
            if (!clearedTime.isEmpty())
                box(d, qPrintable(clearedTime))->clear();
            // Being 0 here shows that the message comes from OK and not from typing the values.
            boxesBeforeOk = int(m_msgs->boxes.size());
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
            // Read directly after the click and before Escape, which would close the screen in any
            // case.
            stillOpen = d->isVisible();
            QTest::keyClick(box(d, "txtMENNY"), Qt::Key_Escape);
        });
        QCOMPARE(boxesBeforeOk, 0);
        QVERIFY(stillOpen);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, mandatoryMessage(items));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Kötelezően kitöltendő mezők (*)"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG")).toInt(), before);
    }

    // A registration saved with its wage; if another workstation registered
    // the rest meanwhile, the save is refused with the limit message.
    void saveRegistration_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("meanwhile");  // good pieces another workstation registers while the screen is open
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + QStringLiteral(": saved"))) << e << 0;
            // With 70 made before, 5 more make 75. The registration on the screen has 30 - 2 = 28
            // good pieces, and 75 + 28 = 103 is more than 100; without the 5 it would be 98.
            QTest::newRow(qPrintable(n + QStringLiteral(": another workstation was faster"))) << e << 5;
        }
    }
    void saveRegistration()
    {
        QFETCH(Engine, engine);
        QFETCH(int, meanwhile);
        ensure(engine);
        TestDb &db = m_program.db();
        // Leaves exactly 70 good pieces, so that typing 30 is just allowed.
        QVERIFY(db.adminSql(QStringLiteral("DELETE FROM TERMMOZG WHERE TERMJEGYID = ?"), {m_t.jegy}));
        QVERIFY(addRegistration(db, m_t, 4, QStringLiteral("2024-11-05"), 70, 0));
        frmTermMozgAdat::SetClock([] { return QDateTime(Clock::today(), QTime(14, 35)); });
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        // Taken before the other workstation's row is added, which the refused case then accounts
        // for separately.
        const int rowsBefore = value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG WHERE TERMJEGYID = ?"), {m_t.jegy}).toInt();
        int boxesBeforeOk = -1;
        ModalDriver driver({closing([&](QWidget *d) {
            QVERIFY(chooseWork(d, m_t));
            retype(d, "txtMENNY", QStringLiteral("30"));
            retype(d, "txtSELEJT", QStringLiteral("2"));
            // The other workstation's pieces arrive after the quantity was typed, so the check on
            // the keystrokes has already let 30 pass. Only the check made while saving can notice
            // them.
            if (meanwhile)
                QVERIFY(addRegistration(db, m_t, 5, QStringLiteral("2024-11-14"), meanwhile, 0));
            boxesBeforeOk = int(m_msgs->boxes.size());
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QCOMPARE(driver.handled(), 1);
        QCOMPARE(boxesBeforeOk, 0);
        DbRows r;
        // MENNY = 30 singles out the registration made on the screen: the prepared ones have 70
        // and 5 pieces.
        QVERIFY(db.adminSql(QStringLiteral("SELECT TERMMID, MENNY, SELEJT, BER, DOLGID, KORA, KPERC, BORA, BPERC, LOGIN, ADATUM "
                                           "FROM TERMMOZG WHERE TERMJEGYID = ? AND MENNY = 30"),
                            {m_t.jegy}, &r));
        // When refused, the limit message names 75 pieces made, read from the database at the save
        // and not from when the screen opened. The one additional row is the other workstation's.
        if (meanwhile) {
            QCOMPARE(m_msgs->boxes.size(), 1);
            QCOMPARE(m_msgs->boxes[0].text, limitMessage(100, 70 + meanwhile));
            QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Mennyiség!"));
            QCOMPARE(r.rows.size(), 0);
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG WHERE TERMJEGYID = ?"), {m_t.jegy}).toInt(),
                     rowsBefore + 1);
            return;
        }
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(r.rows.size(), 1);
        const QVector<QVariant> &row = r.rows[0];
        QCOMPARE(row[2].toInt(), 2);
        // The stored wage is for the 28 good pieces, 3360 Ft, and not for all 30.
        QCOMPARE(row[3].toDouble(), 28 * 120.0);
        // Number 3 is the employee chooseWork() picks by name.
        QCOMPARE(row[4].toInt(), 3);
        // The hour from 14:35 proposed by the screen is stored as four separate values.
        QCOMPARE((QStringList{row[5].toString(), row[6].toString(), row[7].toString(), row[8].toString()}),
                 (QStringList{"14", "35", "15", "35"}));
        // The row carries the name of the logged-in user and the fixed day, which the user did not
        // type.
        QCOMPARE(row[9].toString(), QStringLiteral("ADMIN"));
        QCOMPARE(row[10].toDate(), Clock::today());
        // The new registration shows in November's list.
        QVERIFY(column(grid(s), 1).contains(row[0].toString()));
    }

    // A new element from beside the element choice belongs to the chosen
    // ticket's product and is named after it; the product's price becomes the
    // sum of its elements at once, its open ticket is repriced, and the new
    // element with its rate and limit is the registration's choice.
    void newElementFromRegistration_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("m2");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<double>("price");  // 783 Ft/m2 × surface × pieces, + 15 % overhead, rounded
        QTest::addColumn<double>("rate");   // 8 % of one piece's coating price
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // 783 × 2 × 3 = 4698, with 15 % added 5402.7, rounded to 5403; the rate is 8 % of 783
            // × 2 = 1566, which is 125.28. In the other row 783 × 0.5 × 4 = 1566 gives 1800.9,
            // rounded to 1801, and 8 % of 391.5 is 31.32. The rate is per piece and, unlike the
            // price, not rounded to whole forints.
            QTest::newRow(qPrintable(n + QStringLiteral(": 2 m2, 3 pieces"))) << e << "2" << 3 << 5403.0 << 125.28;
            QTest::newRow(qPrintable(n + QStringLiteral(": 0,5 m2, 4 pieces"))) << e << "0,5" << 4 << 1801.0 << 31.32;
        }
    }
    void newElementFromRegistration()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, m2);
        QFETCH(int, pieces);
        QFETCH(double, price);
        QFETCH(double, rate);
        ensure(engine);
        TestDb &db = m_program.db();
        // The pieces are part of the name, so the rows of one engine, which share a database, get
        // tickets with different names.
        const TestTicket t = addTestTicket(db, QStringLiteral("Elemes ") + QString::number(pieces), 50, 1, 10);
        QVERIFY(t.jegy > 0);
        // The product's own element already costs something; the ticket is priced after it.
        QVERIFY(db.adminSql(QStringLiteral("UPDATE TERMTETEL SET EGYSAR = 1000 WHERE TERMTID = ?"), {t.elem}));
        // Sheet and element agree at 1000 before the test, so the later change can come only from
        // the new element.
        QVERIFY(db.adminSql(QStringLiteral("UPDATE TERMEK SET EGYSAR = 1000 WHERE TERMID = ?"), {t.termek}));
        // The extra 7 is left out of AR on purpose of the check below: after repricing the ticket
        // must be ten times the new sheet price plus 7, worked out afresh and not adjusted from
        // the old amount.
        QVERIFY(db.adminSql(QStringLiteral("UPDATE TERMJEGY SET AR = 10000, ENGFELAR = 7 WHERE TERMJEGYID = ?"), {t.jegy}));
        // Opened after the prices are in place, so the registration starts from them.
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        QString proposed, shownPrice, chosen, wage;
        QStringList inner;
        double rateShown = -1;
        QList<MessageRecorder::Box> afterSave, limit;
        ModalDriver driver({closing([&](QWidget *d) {
                                QVERIFY(chooseStarting(d, "cmbDOLGID", QStringLiteral("Nagy Péter")));
                                QVERIFY(chooseStarting(d, "cmbTERMJEGYID", QString::number(t.jegy) + QStringLiteral(" - ")));
                                {
                                    // The element screen opens on top: a driver of its own.
                                    ModalDriver element({closing([&](QWidget *e) {
                                        // Fills the element screen while the registration below it
                                        // is still open and waiting.
                                        fillElement(e, m2, QString::number(pieces), &proposed, &shownPrice);
                                    })});
                                    // Returns when the element screen has closed again, so the new
                                    // element is already the choice on the lines after this block.
                                    click(d->findChild<QAbstractButton *>(QStringLiteral("insTERMTID")));
                                    inner = element.classes();
                                }
                                // The repricing notice is set aside and the recorder emptied, to
                                // keep it apart from the limit message provoked next.
                                afterSave = m_msgs->boxes;
                                m_msgs->clear();
                                chosen = combo(d, "cmbTERMTID")->currentText();
                                // Read before any quantity is typed: the rate has to come with the
                                // new element and not with the first keystroke.
                                rateShown = static_cast<frmTermMozgAdat *>(d)->ElemBer();
                                // The ticket's 10 products need 10 × pieces of the new element.
                                retype(d, "txtMENNY", QString::number(10 * pieces + 1));
                                // For 3 pieces per product 31 was typed against a limit of 30, for
                                // 4 pieces 41 against 40.
                                limit = m_msgs->boxes;
                                m_msgs->clear();
                                // A quantity that fits follows the refusal, to show that the
                                // screen can still be used and saved: at a rate of 125.28 the wage
                                // of 10 pieces is 1252.80.
                                retype(d, "txtMENNY", QStringLiteral("10"));
                                wage = box(d, "txtBER")->text();
                                click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
                            })});
        click(child<QAbstractButton>(s, "cmdUj"));
        // The two drivers together show the nesting: the outer one met the registration and
        // nothing else, the inner one the element screen.
        QCOMPARE(driver.classes(), QStringList{QStringLiteral("frmTermMozgAdat")});
        QCOMPARE(inner, QStringList{QStringLiteral("frmTermTetelAdat")});
        // The element screen proposes the product's name, which was read before anything was
        // typed.
        QCOMPARE(proposed, t.name);

        DbRows r;
        // Leaving out the ticket's first element leaves the one just added, so one row also means
        // that it was not saved twice.
        QVERIFY(db.adminSql(QStringLiteral("SELECT TERMTID, NEV, DB, EGYSAR, BER FROM TERMTETEL WHERE TERMID = ? AND TERMTID <> ?"),
                            {t.termek, t.elem}, &r));
        QCOMPARE(r.rows.size(), 1);
        const int termtid = r.rows[0][0].toInt();
        QCOMPARE(r.rows[0][1].toString(), t.name);
        QCOMPARE(r.rows[0][2].toInt(), pieces);
        QCOMPARE(r.rows[0][3].toDouble(), price);
        // What the office saw on the screen and what was stored must be the same amount.
        QCOMPARE(HuFormat::numberText(price), shownPrice);
        QCOMPARE(r.rows[0][4].toDouble(), rate);

        // The sheet's price is the sum of its elements, and the open ticket carries it.
        const double sheet = value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {t.termek}).toDouble();
        // Checked against the database's own sum as well as the worked number: 1000 + 5403 = 6403,
        // or 1000 + 1801 = 2801.
        QCOMPARE(sheet, value(QStringLiteral("SELECT SUM(EGYSAR) FROM TERMTETEL WHERE TERMID = ?"), {t.termek}).toDouble());
        QCOMPARE(sheet, 1000 + price);
        // 10 × 6403 + 7 = 64037 in the first case, 10 × 2801 + 7 = 28017 in the second.
        QCOMPARE(value(QStringLiteral("SELECT AR FROM TERMJEGY WHERE TERMJEGYID = ?"), {t.jegy}).toDouble(), 10 * sheet + 7);
        QCOMPARE(afterSave.size(), 1);
        // The product has one open ticket, so the notice speaks of one.
        QCOMPARE(afterSave[0].text, ticketsRepricedText(1));

        // The registration went on with the new element: its rate, its limit, its wage.
        QCOMPARE(chosen, t.name);
        QCOMPARE(rateShown, rate);
        QCOMPARE(limit.size(), 1);
        // Nothing has been made yet of the new element, so the whole limit is still left.
        QCOMPARE(limit[0].text, limitMessage(10 * pieces, 0));
        QCOMPARE(wage, HuFormat::numberText(10 * rate));
        QVERIFY(db.adminSql(QStringLiteral("SELECT TERMTID, MENNY, BER FROM TERMMOZG WHERE TERMJEGYID = ?"), {t.jegy}, &r));
        QCOMPARE(r.rows.size(), 1);
        // The registration is tied to the new element by its number, not just by the name shown.
        QCOMPARE(r.rows[0][0].toInt(), termtid);
        QCOMPARE(r.rows[0][1].toInt(), 10);
        QCOMPARE(r.rows[0][2].toDouble(), 10 * rate);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Without a ticket there is no product to add the element to: the user is
    // told and nothing opens.
    void newElementNeedsTicket()
    {
        ensure(Engine::Sqlite);
        const int elements = value(QStringLiteral("SELECT COUNT(*) FROM TERMTETEL")).toInt();
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        bool focused = false;
        ModalDriver driver({closing([&](QWidget *d) {
            // Index -1 is no choice at all, so the test does not depend on what the screen
            // presets.
            combo(d, "cmbTERMJEGYID")->setCurrentIndex(-1);
            click(d->findChild<QAbstractButton *>(QStringLiteral("insTERMTID")));
            // The user is led to the box that is missing: the focus is in the ticket choice after
            // the message.
            focused = d->focusWidget() == combo(d, "cmbTERMJEGYID");
            QTest::keyClick(combo(d, "cmbTERMJEGYID"), Qt::Key_Escape);
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        // A second class name here would mean that the element screen had opened.
        QCOMPARE(driver.classes(), QStringList{QStringLiteral("frmTermMozgAdat")});
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, frmTermMozgAdat::NoTicketText);
        QCOMPARE(m_msgs->boxes[0].title, frmTermMozgAdat::NoTicketTitle);
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
        QVERIFY(focused);
        // Nothing was written on the way to the refusal either.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMTETEL")).toInt(), elements);
    }

    // The element and the price that follows it are one: when a step of the
    // price update fails, no element is left behind and nothing was repriced.
    void newElementAllOrNothing_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("broken");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // Each row breaks one of the two stored queries. Either way the new element, the
            // product's price and the ticket's price must all be as before, including whatever had
            // already been written when the broken step was reached.
            QTest::newRow(qPrintable(n + QStringLiteral(", product price fails"))) << e << "rpc_UpdTermekAr";
            QTest::newRow(qPrintable(n + QStringLiteral(", tickets fail"))) << e << "rpc_UpdTermJegyAr";
        }
    }
    void newElementAllOrNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, broken);
        ensure(engine);
        TestDb &db = m_program.db();
        // The last three letters differ, "kAr" and "yAr", so the two rows of an engine work on
        // tickets with different names.
        const TestTicket t = addTestTicket(db, QStringLiteral("Hibás ") + broken.right(3), 50, 1, 10);
        QVERIFY(t.jegy > 0);
        QVERIFY(db.adminSql(QStringLiteral("UPDATE TERMTETEL SET EGYSAR = 1000 WHERE TERMTID = ?"), {t.elem}));
        QVERIFY(db.adminSql(QStringLiteral("UPDATE TERMEK SET EGYSAR = 1000 WHERE TERMID = ?"), {t.termek}));
        // 10 × 1000 + 7 = 10007, so the ticket already agrees with the sheet. Any price worked out
        // with the new element would be different and would show below.
        QVERIFY(db.adminSql(QStringLiteral("UPDATE TERMJEGY SET AR = 10007, ENGFELAR = 7 WHERE TERMJEGYID = ?"), {t.jegy}));
        // Kept for putting the query back, and checked not to be empty before it is overwritten.
        const QString original = value(QStringLiteral("SELECT SqlText FROM MSysObjects WHERE Name = ?"), {broken}).toString();
        QVERIFY(!original.isEmpty());
        // The step fails on the database: a statement on a table that is not there.
        QVERIFY(db.adminSql(QStringLiteral("UPDATE MSysObjects SET SqlText = ? WHERE Name = ?"),
                            {QStringLiteral("UPDATE NINCSILYEN SET X = :TERMID"), broken}));
        // The query text was changed behind the program's back. The reset makes the connection
        // take the new text and not go on with a statement it has kept.
        App::ado().GetCnn().resetStatementCache();
        const int elements = value(QStringLiteral("SELECT COUNT(*) FROM TERMTETEL")).toInt();
        frmBerLekerdez *s = wages();
        QString proposed, shownPrice, chosen;
        int offered = -1;
        // From here until the query is restored no QVERIFY or QCOMPARE may stand: a failed one
        // would return from the test and leave the query broken for the tests after it. What went
        // wrong is kept in variables and judged later.
        if (s) {
            ModalDriver driver({closing([&](QWidget *d) {
                                    // Leaves the step without a check macro; offered then stays -1
                                    // and the comparison below fails.
                                    if (!chooseStarting(d, "cmbTERMJEGYID", QString::number(t.jegy) + QStringLiteral(" - ")))
                                        return;
                                    {
                                        ModalDriver element({closing([&](QWidget *e) {
                                            // The same entries that give 5403 Ft in
                                            // newElementFromRegistration, so the element itself is
                                            // valid and the broken query is the reason for the
                                            // failure.
                                            fillElement(e, QStringLiteral("2"), QStringLiteral("3"), &proposed, &shownPrice);
                                        })});
                                        click(d->findChild<QAbstractButton *>(QStringLiteral("insTERMTID")));
                                    }
                                    // Read while the registration is still open, after the element
                                    // screen has gone.
                                    chosen = combo(d, "cmbTERMTID")->currentText();
                                    offered = combo(d, "cmbTERMTID")->count();
                                    QTest::keyClick(combo(d, "cmbTERMTID"), Qt::Key_Escape);
                                })});
            click(child<QAbstractButton>(s, "cmdUj"));
        }
        // The query as it was, before anything can stop this test.
        const bool restored = db.adminSql(QStringLiteral("UPDATE MSysObjects SET SqlText = ? WHERE Name = ?"), {original, broken});
        // Needed a second time, or the connection could keep the broken text.
        App::ado().GetCnn().resetStatementCache();
        QVERIFY(restored);
        QVERIFY(s);
        // Shows that the element screen did open and was filled; otherwise the unchanged prices
        // would prove nothing.
        QCOMPARE(proposed, t.name);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMTETEL")).toInt(), elements);
        QCOMPARE(value(QStringLiteral("SELECT EGYSAR FROM TERMEK WHERE TERMID = ?"), {t.termek}).toDouble(), 1000.0);
        QCOMPARE(value(QStringLiteral("SELECT AR FROM TERMJEGY WHERE TERMJEGYID = ?"), {t.jegy}).toDouble(), 10007.0);
        // The failed save must also have ended its transaction. One left open would take in
        // whatever the program writes next.
        QCOMPARE(App::ado().GetCnn().transactionLevel(), 0);
        // The old element is still the only one offered, and none is chosen.
        QCOMPARE(offered, 1);
        QCOMPARE(chosen, QString());
        // Told once what did not happen, after the database's own report.
        int told = 0;
        // The database's report may add boxes of its own, so the screen's message is counted by
        // its title and not by the number of boxes.
        for (const auto &b : m_msgs->boxes)
            told += b.title == TermekElem::FailTitle;
        QCOMPARE(told, 1);
        QCOMPARE(m_msgs->boxes.last().title, TermekElem::FailTitle);
        QCOMPARE(m_msgs->boxes.last().icon, Msg::Critical);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG WHERE TERMJEGYID = ?"), {t.jegy}).toInt(), 0);
    }

    // November 2024: the month's registrations, the totals per employee and
    // month against the database, and the way back.
    void wageQueryNovember_data() { enginesData(); }
    void wageQueryNovember()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        TestDb &db = m_program.db();
        const TestTicket t = addTestTicket(db, QStringLiteral("Novemberi munka"), 35.5, 2, 200, QStringLiteral("2024-10-28"));
        QVERIFY(t.jegy > 0);
        // Employee, day, pieces, scrap. The last three lie outside November 2024: one in October,
        // one in December, and one in November 2023, which a filter on the month alone would let
        // through.
        const QList<std::tuple<int, QString, int, int>> work{
            {3, "2024-11-04", 20, 1}, {3, "2024-11-18", 14, 0}, {4, "2024-11-05", 30, 2}, {5, "2024-11-29", 9, 0},
            {4, "2024-10-31", 50, 0}, {5, "2024-12-02", 40, 0}, {3, "2023-11-10", 12, 0}};
        for (const auto &[dolg, day, menny, selejt] : work)
            QVERIFY(addRegistration(db, t, dolg, day, menny, selejt));
        // The range is half open, so all of 30 November belongs to it. PostgreSQL is given date
        // literals; the embedded engine gets the same days as text in year-month-day order, which
        // sorts like the dates.
        const QString november = db.engine() == Engine::Postgres
                                     ? QStringLiteral("M.MIKOR >= DATE '2024-11-01' AND M.MIKOR < DATE '2024-12-01'")
                                     : QStringLiteral("M.MIKOR >= '2024-11-01' AND M.MIKOR < '2024-12-01'");
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        // The filters start at the month and year of the fixed day, with no employee chosen.
        QCOMPARE(combo(s, "cmbHONAP")->currentText(), QStringLiteral("November"));
        QCOMPARE(combo(s, "cmbAKTEV")->currentText(), QStringLiteral("2024"));
        QCOMPARE(combo(s, "cmbDOLGID")->currentText(), QString());
        DbRows ids;
        // The expected list comes from the database and not from the rows added above, since the
        // demo data and earlier tests have registrations in November too.
        QVERIFY(db.adminSql(QStringLiteral("SELECT M.TERMMID FROM TERMMOZG M WHERE ") + november, {}, &ids));
        QStringList expectedIds;
        for (const auto &row : ids.rows)
            expectedIds << row[0].toString();
        QStringList shownIds = column(grid(s), 1);
        // Both lists are sorted as text, so this compares which registrations are shown and not
        // their order.
        expectedIds.sort();
        shownIds.sort();
        QCOMPARE(shownIds, expectedIds);

        // The view chosen at the end of the test to go back must be among those offered here.
        QVERIFY(chooseView(s, QStringLiteral("Bérek dolgozónként és havonta")).contains(QStringLiteral("Munkaregisztrációk")));
        // A total is no single record, so there is nothing to delete or to open; both buttons come
        // back with the list of registrations.
        QVERIFY(!child<QAbstractButton>(s, "cmdTorol")->isEnabled());
        QVERIFY(!child<QAbstractButton>(s, "cmdJellemzok")->isEnabled());
        QCOMPARE(s->LeftOutColumns(), QList<int>{-1});
        DbRows totals;
        QVERIFY(db.adminSql(QStringLiteral("SELECT D.NEV, COUNT(*), SUM(M.MENNY), SUM(M.SELEJT), SUM(M.MENNY - M.SELEJT), "
                                           "SUM(M.BER) FROM TERMMOZG M JOIN DOLGOZO D ON D.DOLGID = M.DOLGID WHERE ")
                                + november + QStringLiteral(" GROUP BY D.NEV ORDER BY D.NEV"),
                            {}, &totals));
        QueryGrid *g = grid(s);
        // Rows() includes the heading row.
        QCOMPARE(g->Rows() - 1, int(totals.rows.size()));
        // Work was added in November for three employees, so fewer rows would mean that the query
        // lost some.
        QVERIFY(totals.rows.size() >= 3);
        for (int r = 0; r < totals.rows.size(); ++r) {
            const QVector<QVariant> &t = totals.rows[r];
            QCOMPARE(g->TextMatrix(r + 1, 2), t[0].toString());
            QCOMPARE(g->TextMatrix(r + 1, 3), QStringLiteral("2024"));
            QCOMPARE(g->TextMatrix(r + 1, 4), QStringLiteral("November"));
            // Count, pieces, scrap and good pieces, columns 1 to 4 of the SQL row, stand in grid
            // columns 5 to 8. The wage follows in column 9 and is compared apart, because it is
            // shown in Hungarian number format.
            for (int c = 1; c <= 4; ++c)
                QCOMPARE(g->TextMatrix(r + 1, 4 + c).toInt(), t[c].toInt());
            double shownWage = 0;
            QVERIFY(HuFormat::parseNumber(g->TextMatrix(r + 1, 9), &shownWage));
            QCOMPARE(shownWage, t[5].toDouble());
        }
        // A total stands for no registration: nothing opens.
        g->setRow(1);
        g->setCol(6);
        g->setFocus();
        // The same two keys open the selected registration in editKeepsOwnPieces; on a total they
        // must bring the message instead.
        press(s, Qt::Key_Control);
        press(s, Qt::Key_Return);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Összesítő sorról nem lehet jellemzőket ") + CR
                                            + QStringLiteral("lekérni illetve módosítani"));

        // The month printed: Rep008's totals per employee as the database sums them.
        CReport *report = s->Report();
        QVERIFY(report);
        QTemporaryDir out;
        const QString rpt = QStringLiteral("/Rep008.rpt");
        // QFile::copy() does not overwrite, so a report left in the folder would make the copy
        // fail.
        QFile::remove(db.folder() + rpt);
        QVERIFY(QFile::copy(qEnvironmentVariable("ZV_PROGRAM_DIR") + rpt, db.folder() + rpt));
        // Sends the report into a file, which the test can read back. The folder is removed when
        // out goes out of scope, so the text is read before the test ends.
        report->Destination = CReport::Target::File;
        report->PrintFileName = out.filePath(QStringLiteral("berek.pdf"));
        {
            // The print button opens a chooser first; its driver has a scope of its own and is
            // gone before the views are switched again.
            ModalDriver chooser({closing([](QWidget *d) { click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK"))); })});
            click(child<QAbstractButton>(s, "cmdPRINT"));
            QCOMPARE(chooser.handled(), 1);
        }
        const QString printed = pdfText(report->PrintFileName);
        QVERIFY2(printed.contains(QStringLiteral("Dolgozói bérek havonta")), qPrintable(printed));
        // The registrations of 31 October and 2 December are in the database and must not reach
        // the report.
        QVERIFY(!printed.contains(QStringLiteral("2024. Október")) && !printed.contains(QStringLiteral("2024. December")));
        int count = 0;
        double menny = 0, selejt = 0, ber = 0;
        for (const QVector<QVariant> &t : totals.rows) {
            const QString label = t[0].toString() + QStringLiteral(" összesen:");
            // The label is looked for after the employee's name, so the figures checked belong to
            // this employee's own block.
            const QString line = lineAfter(printed, t[0].toString(), label);
            // The line shows pieces, scrap and wage in this order. The wage has two decimals, the
            // pieces none.
            QVERIFY2(inOrder(line, label, {printedNumber(t[2].toDouble(), 0, true),
                                           printedNumber(t[3].toDouble(), 0, true),
                                           printedNumber(t[5].toDouble(), 2, true)}),
                     qPrintable(line));
            // The grand total is added up from the same rows, so the last line of the report is
            // checked against its own groups as well as the database.
            count += t[1].toInt();
            menny += t[2].toDouble();
            selejt += t[3].toDouble();
            ber += t[5].toDouble();
        }
        const QString grand = QStringLiteral("Mindösszesen (%1 regisztráció):").arg(count);
        QVERIFY2(inOrder(lineAfter(printed, QString(), grand), grand,
                         {printedNumber(menny, 0, true), printedNumber(selejt, 0, true),
                          printedNumber(ber, 2, true)}),
                 qPrintable(printed));

        chooseView(s, QStringLiteral("Munkaregisztrációk"));
        QVERIFY(child<QAbstractButton>(s, "cmdTorol")->isEnabled());
        QVERIFY(child<QAbstractButton>(s, "cmdJellemzok")->isEnabled());
        QCOMPARE(s->LeftOutColumns(), QList<int>{0});

        // One employee, then the reset: all employees, the month and year kept.
        QVERIFY(chooseStarting(s, "cmbDOLGID", QStringLiteral("Tóth Gábor")));
        // Column 4 of the registrations is the employee's name. Taken as a set, one name means
        // that every row belongs to that employee, and the check before it rules out an empty
        // list.
        const QStringList shownNames = column(grid(s), 4);
        QVERIFY(!shownNames.isEmpty());
        QCOMPARE(QSet<QString>(shownNames.begin(), shownNames.end()), QSet<QString>{QStringLiteral("Tóth Gábor")});
        click(child<QAbstractButton>(s, "cmdParDel"));
        QCOMPARE(combo(s, "cmbDOLGID")->currentText(), QString());
        QCOMPARE(combo(s, "cmbHONAP")->currentText(), QStringLiteral("November"));
        QCOMPARE(combo(s, "cmbAKTEV")->currentText(), QStringLiteral("2024"));
        // After the reset the list must hold exactly the registrations it began with.
        shownIds = column(grid(s), 1);
        shownIds.sort();
        QCOMPARE(shownIds, expectedIds);
    }


    // An opened registration does not count against itself.
    void editKeepsOwnPieces_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // The registration's own 70 pieces are left out, so all 100 are free and "100" fits.
            // Counted against itself it would leave 30, and the third key of "100" would be
            // refused. "101" passes as 1 and 10 and fails on its last key.
            QTest::newRow(qPrintable(n + QStringLiteral(": all 100 of its own"))) << e << "100" << false;
            QTest::newRow(qPrintable(n + QStringLiteral(": 101"))) << e << "101" << true;
        }
    }
    void editKeepsOwnPieces()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        ensure(engine);
        TestDb &db = m_program.db();
        // Leaves the registration to be edited as the only one of the ticket, which is also why
        // MAX finds its number.
        QVERIFY(db.adminSql(QStringLiteral("DELETE FROM TERMMOZG WHERE TERMJEGYID = ?"), {m_t.jegy}));
        QVERIFY(addRegistration(db, m_t, 4, QStringLiteral("2024-11-07"), 70, 0));
        const QString id = value(QStringLiteral("SELECT MAX(TERMMID) FROM TERMMOZG WHERE TERMJEGYID = ?"), {m_t.jegy}).toString();
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        QVERIFY(selectRow(s, 1, id));
        QStringList seen;
        ModalDriver driver({closing([&](QWidget *d) {
            // What the screen loaded, read before the quantity is retyped: 70 good pieces at 120
            // Ft are 8400.
            seen << d->findChild<QLabel *>(QStringLiteral("lblHeader"))->text() << box(d, "txtMENNY")->text()
                 << box(d, "txtBER")->text() << combo(d, "cmbTERMTID")->currentText();
            retype(d, "txtMENNY", typed);
            seen << box(d, "txtMENNY")->text();
            QTest::keyClick(box(d, "txtMENNY"), Qt::Key_Escape);
        })});
        press(s, Qt::Key_Control);
        press(s, Qt::Key_Return);
        QCOMPARE(driver.handled(), 1);
        QCOMPARE(seen, (QStringList{QStringLiteral("Munka regisztráció módosítás"), QStringLiteral("70"),
                                    QStringLiteral("8400"), m_t.name + QStringLiteral(" eleme"),
                                    refused ? QStringLiteral("0") : typed}));
        QCOMPARE(m_msgs->boxes.size(), refused ? 1 : 0);
        // The message speaks of 0 made although 70 are stored, because those 70 are the ones being
        // edited.
        if (refused)
            QCOMPARE(m_msgs->boxes[0].text, limitMessage(100, 0));
    }

    // The ticket filters of the work program: paid means invoiced too, and a
    // deadline being typed filters only once it is a date.
    void programFilters()
    {
        ensure(Engine::Sqlite);
        // The screen takes its year from the day on which it is opened, so the day is moved to
        // 2026 for that moment and put back before the first check that could leave the test.
        Clock::setToday(QDate(2026, 6, 1));
        frmMunkaLekerdez *s = program();
        Clock::setToday(QDate(2024, 11, 15));
        QVERIFY(s);
        auto *paid = child<QCheckBox>(s, "chkFIZET");
        QVERIFY(paid->isVisible());
        click(paid);
        // One click on the paid box has to tick the invoiced box as well.
        QVERIFY(child<QCheckBox>(s, "chkSZAMLAZ")->isChecked());
        DbRows r;
        // The year filter covers the whole of 2026 and the deadline starts at 1 January, so both
        // belong in the expected rows beside the two flags.
        QVERIFY(m_program.db().adminSql(QStringLiteral("SELECT TERMJEGYID FROM TERMJEGY WHERE FIZET = 'y' AND SZAMLAZ = 'y' "
                                                       "AND NYVDATUM >= '2026-01-01' AND NYVDATUM < '2027-01-01' "
                                                       "AND HATARIDO >= '2026-01-01'"),
                                        {}, &r));
        // Without a ticket that matches, two empty lists would be equal and prove nothing.
        QVERIFY(!r.rows.isEmpty());
        QStringList expected;
        for (const auto &row : r.rows)
            expected << row[0].toString();
        QStringList shown = column(grid(s), 1);
        expected.sort();
        shown.sort();
        QCOMPARE(shown, expected);

        QLineEdit *deadline = child<QLineEdit>(s, "txtHATARIDO");
        deadline->setFocus();
        deadline->selectAll();
        typeText(deadline, QStringLiteral("2026.13"));
        // There is no month 13, so the list stays as it was and no message disturbs the typing.
        QCOMPARE(column(grid(s), 1).size(), shown.size());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // Leaving the box is silent; the warning comes on entering it again with the wrong date
        // still inside.
        grid(s)->setFocus();
        deadline->setFocus();
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Helytelen dátumot adott meg!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Dátumhiba"));
        deadline->selectAll();
        typeText(deadline, QStringLiteral("2026.12.01"));
        r.rows.clear();
        QVERIFY(m_program.db().adminSql(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE FIZET = 'y' AND SZAMLAZ = 'y' "
                                                       "AND NYVDATUM >= '2026-01-01' AND NYVDATUM < '2027-01-01' "
                                                       "AND HATARIDO >= '2026-12-01'"),
                                        {}, &r));
        // From a valid date on, the list follows at once. The deadline given counts as included.
        QCOMPARE(s->GridData()->GetRows(), r.rows[0][0].toInt());
        click(child<QAbstractButton>(s, "cmdParDel"));
        QVERIFY(!paid->isChecked());
        // The reset goes by the day that holds now, 15 November 2024, and not by the one on which
        // the screen was opened: the deadline becomes the first day of 2024.
        QCOMPARE(deadline->text(), QStringLiteral("2024.01.01"));
    }

    // The work program: a double-click puts a ticket at the next position, and
    // in the program's view takes it off.
    void programNumbering_data() { enginesData(); }
    void programNumbering()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        TestDb &db = m_program.db();
        // Takes every ticket off the program, so that the first one put on must get position 1.
        QVERIFY(db.adminSql(QStringLiteral("UPDATE TERMJEGY SET SORSZAM = NULL")));
        frmMunkaLekerdez *s = program();
        QVERIFY(s);
        const QString a = QString::number(m_t.jegy), b = QString::number(m_free.jegy);
        // A ticket that is not on the program has no number in the database; it is read as 0 here.
        const auto position = [&](int id) {
            return value(QStringLiteral("SELECT COALESCE(SORSZAM, 0) FROM TERMJEGY WHERE TERMJEGYID = ?"), {id}).toInt();
        };
        QVERIFY(selectRow(s, 1, a));
        doubleClickRow(s);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Munkaprogramra kijelölve!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Munkaprogram"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Information);
        // The recorder is not cleared in between, because from here on the positions are checked
        // and not the messages.
        QVERIFY(selectRow(s, 1, b));
        doubleClickRow(s);
        QCOMPARE(position(m_t.jegy), 1);
        QCOMPARE(position(m_free.jegy), 2);
        // The list shows the positions at once.
        QCOMPARE(column(grid(s), 8).at(column(grid(s), 1).indexOf(b)), QStringLiteral("2"));

        // The record keys do nothing here.
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY")).toInt();
        grid(s)->setFocus();
        {
            // A driver without steps: any modal screen that the keys opened would be counted by
            // it.
            ModalDriver none({});
            press(s, Qt::Key_Insert);
            press(s, Qt::Key_Delete);
            QCOMPARE(none.handled(), 0);
        }
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY")).toInt(), before);

        const QStringList offered = chooseView(s, QStringLiteral("Napi munkaprogram"));
        QCOMPARE(offered, (QStringList{QStringLiteral("Termékjegyek"), QStringLiteral("Napi munkaprogram")}));
        // The program's view lists the tickets by position, with the number in column 2; in the
        // list of tickets it stands in column 8.
        QCOMPARE(column(grid(s), 1), (QStringList{a, b}));
        QCOMPARE(column(grid(s), 2), (QStringList{"1", "2"}));
        m_msgs->clear();
        QVERIFY(selectRow(s, 1, a));
        doubleClickRow(s);
        // Taking a ticket off gives no message, unlike putting it on.
        QCOMPARE(m_msgs->boxes.size(), 0);
        QCOMPARE(position(m_t.jegy), 0);
        QCOMPARE(column(grid(s), 1), QStringList{b});
        QVERIFY(selectRow(s, 1, b));
        doubleClickRow(s);
        // An empty program: a double-click changes nothing.
        QCOMPARE(grid(s)->Rows(), 2);
        doubleClickRow(s);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE SORSZAM > 0")).toInt(), 0);
        // Numbering starts again with an empty program.
        chooseView(s, QStringLiteral("Termékjegyek"));
        QVERIFY(selectRow(s, 1, b));
        doubleClickRow(s);
        // The next number follows from what is on the program now, so it is 1 again and not 3.
        QCOMPARE(position(m_free.jegy), 1);
    }

    // The deadline's warning comes when the user enters the box, not again
    // when the focus only comes back from the warning or a popup.
    void deadlineWarnedOnEntry_data()
    {
        // Qt passes the reason with the focus event, which lets the screen tell an entry by the
        // user from a focus that merely returns.
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<int>("warnings");
        QTest::newRow("tab") << Qt::TabFocusReason << 1;
        QTest::newRow("mouse") << Qt::MouseFocusReason << 1;
        QTest::newRow("window activated") << Qt::ActiveWindowFocusReason << 0;
        QTest::newRow("popup closed") << Qt::PopupFocusReason << 0;
    }
    void deadlineWarnedOnEntry()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(int, warnings);
        ensure(Engine::Sqlite);
        frmMunkaLekerdez *s = program();
        QVERIFY(s);
        // The row before left its wrong date in the box of the same program, so each row starts
        // from the reset value.
        click(child<QAbstractButton>(s, "cmdParDel"));
        QLineEdit *deadline = child<QLineEdit>(s, "txtHATARIDO");
        QCOMPARE(deadline->text(), QStringLiteral("2024.01.01"));
        deadline->setFocus();
        deadline->selectAll();
        typeText(deadline, QStringLiteral("2024.13.01"));
        grid(s)->setFocus();
        // Neither typing the wrong date nor leaving the box warns, so what is counted next comes
        // from the entry alone.
        QVERIFY(m_msgs->boxes.isEmpty());
        deadline->setFocus(reason);
        // Counted before the focus moves away again.
        const int shown = int(m_msgs->boxes.size());
        grid(s)->setFocus();
        QCOMPARE(shown, warnings);
    }

    // In a year without tickets yet the year filters of the wage query and the
    // work program still show the year they filter by, also after the reset.
    void yearWithoutTickets_data() { enginesData(); }
    void yearWithoutTickets()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        Clock::setToday(QDate(2030, 1, 3));
        // Makes sure of the condition the test is about: no ticket from 2030 on.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE NYVDATUM >= ?"), {QDate(2030, 1, 1)}).toInt(), 0);
        // A failed check inside returns from the lambda and not from the test, so the day is still
        // set back after both screens were looked at.
        const auto check = [this](CQueryScreen *s) {
            QVERIFY(s);
            QComboBox *years = combo(s, "cmbAKTEV");
            QCOMPARE(years->currentText(), QStringLiteral("2030"));
            const QStringList entries = comboEntries(years);
            // The current year stands first although no ticket supplies it, and once, so it is not
            // added a second time.
            QCOMPARE(entries.value(0), QStringLiteral("2030"));
            QCOMPARE(int(entries.count(QStringLiteral("2030"))), 1);
            QVERIFY(entries.contains(QStringLiteral("2024")));
            // Another year is chosen first, so that the reset has something to undo.
            years->setCurrentIndex(years->findText(QStringLiteral("2024")));
            click(child<QAbstractButton>(s, "cmdParDel"));
            QCOMPARE(years->currentText(), QStringLiteral("2030"));
            // The reset must not add the year to the list again.
            QCOMPARE(comboEntries(years), entries);
        };
        check(wages());
        check(program());
        Clock::setToday(QDate(2024, 11, 15));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // The limit reached by another workstation after the keystroke check: OK is
    // refused with the limit message and the screen stays as the user left it,
    // nothing preset again; the rest that is left is then saved from it.
    void refusedRegistrationStaysOpen_data() { enginesData(); }
    void refusedRegistrationStaysOpen()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        TestDb &db = m_program.db();
        QVERIFY(db.adminSql(QStringLiteral("DELETE FROM TERMMOZG WHERE TERMJEGYID = ?"), {m_t.jegy}));
        QVERIFY(addRegistration(db, m_t, 4, QStringLiteral("2024-11-05"), 70, 0));
        frmTermMozgAdat::SetClock([] { return QDateTime(Clock::today(), QTime(14, 35)); });
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        QList<MessageRecorder::Box> refusal;
        QStringList kept, chosen;
        bool open = false;
        ModalDriver driver({closing([&](QWidget *d) {
            QVERIFY(chooseWork(d, m_t));
            retype(d, "txtMENNY", QStringLiteral("30"));
            retype(d, "txtSELEJT", QStringLiteral("2"));
            // Changed from the proposed 14, so that a screen which presets its values again after
            // the refusal would be found out.
            retype(d, "txtKORA", QStringLiteral("09"));
            // Makes 75 after the quantity was accepted: 75 + 28 good pieces is 103, so OK is
            // refused.
            QVERIFY(addRegistration(db, m_t, 5, QStringLiteral("2024-11-14"), 5, 0));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
            open = d->isVisible();
            refusal = m_msgs->boxes;
            m_msgs->clear();
            // The wage is read along with the rest: 28 × 120 = 3360 must still stand there.
            kept = texts(d, {"txtMENNY", "txtSELEJT", "txtKORA", "txtKPERC", "txtBORA", "txtBPERC", "txtMIKOR", "txtBER"});
            for (const char *c : {"cmbDOLGID", "cmbTERMJEGYID", "cmbTERMTID"})
                chosen << combo(d, c)->currentText();
            // 100 - 75 leaves 25. The scrap of 2 typed before is not touched, so 23 good pieces
            // are registered.
            retype(d, "txtMENNY", QStringLiteral("25"));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QCOMPARE(driver.handled(), 1);
        QVERIFY(open);
        QCOMPARE(refusal.size(), 1);
        QCOMPARE(refusal[0].text, limitMessage(100, 75));
        QCOMPARE(refusal[0].title, QStringLiteral("Mennyiség!"));
        // The end hour is still 15: correcting the start to 9 does not move it.
        QCOMPARE(kept, (QStringList{"30", "2", "09", "35", "15", "35", "2024.11.15", "3360"}));
        QCOMPARE(chosen.size(), 3);
        QVERIFY(chosen[0].startsWith(QStringLiteral("Nagy Péter")));
        QVERIFY(chosen[1].startsWith(QString::number(m_t.jegy) + QStringLiteral(" - ")));
        QCOMPARE(chosen[2], m_t.name + QStringLiteral(" eleme"));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        DbRows r;
        // The prepared registrations belong to employees 4 and 5, so employee 3 has just the one
        // saved here. A second row would mean that the refused attempt had been kept too.
        QVERIFY(db.adminSql(QStringLiteral("SELECT TERMMID, MENNY, SELEJT, KORA, BER FROM TERMMOZG WHERE TERMJEGYID = ? AND DOLGID = 3"),
                            {m_t.jegy}, &r));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows[0][1].toInt(), 25);
        QCOMPARE(r.rows[0][2].toInt(), 2);
        QCOMPARE(r.rows[0][3].toString(), QStringLiteral("09"));
        // 23 × 120 = 2760: the wage followed the corrected quantity.
        QCOMPARE(r.rows[0][4].toDouble(), 23 * 120.0);
        QVERIFY(column(grid(s), 1).contains(r.rows[0][0].toString()));
    }

    // The quantity as typed: a fraction or a pasted eleven-digit number is held
    // to the limit on the keystroke, and without a limit refused on OK because
    // no whole number of the table holds it.
    void quantityAsTyped_data()
    {
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        // "30,5" has the Hungarian decimal comma. It passes as 3 and 30 and is refused when it
        // becomes 30.5; cut to a whole number it would have passed. Eleven nines do not fit into
        // 32 bits, so the comparison has to be made on the value as typed.
        QTest::newRow("30,5 of the 30 left") << true << "30,5" << false;
        QTest::newRow("eleven digits pasted") << true << "99999999999" << true;
        QTest::newRow("eleven digits pasted, no limit") << false << "99999999999" << true;
        QTest::newRow("30,5, no limit") << false << "30,5" << false;
    }
    void quantityAsTyped()
    {
        QFETCH(bool, limited);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        ensure(Engine::Sqlite);
        TestDb &db = m_program.db();
        QVERIFY(db.adminSql(QStringLiteral("DELETE FROM TERMMOZG WHERE TERMJEGYID IN (?, ?)"), {m_t.jegy, m_free.jegy}));
        QVERIFY(addRegistration(db, m_t, 4, QStringLiteral("2024-11-05"), 70, 0));
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG")).toInt();
        QList<MessageRecorder::Box> onKeys, onOk;
        QString shown;
        bool open = false;
        newRegistration([&](QWidget *d) {
            QVERIFY(chooseWork(d, limited ? m_t : m_free));
            QLineEdit *b = box(d, "txtMENNY");
            b->setFocus();
            b->clear();
            // insert() puts the whole text in as one change, the way pasting does, so the screen
            // sees no shorter number before it.
            if (pasted)
                b->insert(typed);
            else
                typeText(b, typed);
            shown = b->text();
            // The messages of typing and of OK are kept apart by emptying the recorder in between.
            onKeys = m_msgs->boxes;
            m_msgs->clear();
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
            onOk = m_msgs->boxes;
            open = d->isVisible();
        });
        // With a limit the refusal has already set the box to "0", so what OK says afterwards is
        // the missing quantity, covered by confirmRules. Without a limit typing is silent and OK
        // names the field.
        if (limited) {
            QCOMPARE(onKeys.size(), 1);
            QCOMPARE(onKeys[0].text, limitMessage(100, 70));
            QCOMPARE(onKeys[0].title, QStringLiteral("Mennyiség!"));
            QCOMPARE(shown, QStringLiteral("0"));
        } else {
            QVERIFY2(onKeys.isEmpty(), qPrintable(m_msgs->texts()));
            QCOMPARE(shown, typed);
            QCOMPARE(onOk.size(), 1);
            QCOMPARE(onOk[0].text, QStringLiteral("Hibás szám adatbevitel : 'Mennyiség' mezőnél!"));
            QCOMPARE(onOk[0].title, QStringLiteral("Hibás adatbevitel!"));
        }
        // Both ways end with the screen still open and no row written.
        QVERIFY(open);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG")).toInt(), before);
    }

    // A ticket's entry names its customer, product and date: the open list is
    // as wide as its longest entry, so none of them is cut.
    void ticketListShowsWholeEntries()
    {
        ensure(Engine::Sqlite);
        // A long product name makes a long entry. The ticket has no products and therefore no
        // limit.
        const TestTicket t = addTestTicket(m_program.db(), QStringLiteral("Lépcsőházi korlátelem a második emeleti fordulóhoz"),
                                           80, 1, 0);
        QVERIFY(t.jegy > 0);
        QString entry;
        int comboWidth = 0, needed = 0, shownWidth = 0;
        newRegistration([&](QWidget *d) {
            QComboBox *c = combo(d, "cmbTERMJEGYID");
            QAbstractItemView *v = c->view();
            // The longest entry is found by its width in the list's own font and not by its number
            // of characters.
            for (int i = 0; i < c->count(); ++i)
                if (v->fontMetrics().horizontalAdvance(c->itemText(i)) > v->fontMetrics().horizontalAdvance(entry))
                    entry = c->itemText(i);
            // What the style needs to show the entry whole: as a menu item, as
            // Qt's menus size theirs, or as a list item.
            QStyleOptionComboBox look;
            look.initFrom(c);
            // The style decides whether the open list looks like a menu or like a plain list, and
            // the two need different room for the same text.
            if (c->style()->styleHint(QStyle::SH_ComboBox_Popup, &look, c)) {
                QMenu menu;
                menu.setFont(v->font());
                // Checkable, because the menu look keeps room for a mark beside the chosen entry.
                menu.addAction(entry)->setCheckable(true);
                // Frame and margin stand on both sides of a menu but outside the viewport measured
                // below, so they are taken off twice.
                const int inner = c->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu)
                                  + c->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu);
                needed = menu.sizeHint().width() - 2 * inner;
            } else {
                needed = v->sizeHintForIndex(c->model()->index(c->findText(entry), 0)).width();
            }
            comboWidth = c->width();
            // The list gets its final width when it opens, so the viewport is measured between
            // showing and hiding it.
            c->showPopup();
            shownWidth = v->viewport()->width();
            c->hidePopup();
            QTest::keyClick(box(d, "txtMENNY"), Qt::Key_Escape);
        });
        // If the entry fitted into the closed box anyway, the second check would pass without the
        // list having been widened.
        QVERIFY2(needed > comboWidth, qPrintable(QStringLiteral("%1 <= %2: ").arg(needed).arg(comboWidth) + entry));
        QVERIFY2(shownWidth >= needed, qPrintable(QStringLiteral("%1 < %2: ").arg(shownWidth).arg(needed) + entry));
    }
    // An administrator closes the month from the wage query after a question;
    // a registration of the closed month is then refused on its screen, which
    // keeps what was typed; a reopen that is not confirmed changes nothing.
    void wageCloseThroughScreens_data() { enginesData(); }
    void wageCloseThroughScreens()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        CadminADO *ado = ScreenConnection();
        QVERIFY(ado);
        // Reopens November however the test ends, a failed check included. A month left closed
        // would refuse the November registrations of the tests and rows that follow on this
        // database.
        auto reopen = qScopeGuard([ado] { closeWageMonth(*ado, 2024, 11, false); });
        frmBerLekerdez *s = wages();
        QVERIFY(s);
        QAbstractButton *close = child<QAbstractButton>(s, "cmdBerZaras");
        QVERIFY(close->isVisible());
        QString before, after;
        int year = 0, month = 0;
        {
            ModalDriver driver({closing([&](QWidget *d) {
                QVERIFY(qobject_cast<frmBerZaras *>(d));
                year = child<QSpinBox>(d, "spnEV")->value();
                // The list of months starts at index 0, the months at 1.
                month = child<QComboBox>(d, "cboHO")->currentIndex() + 1;
                before = child<QLabel>(d, "lblALLAPOT")->text();
                click(child<QAbstractButton>(d, "cmdLEZAR"));
                // The state is read again on the same open screen, which has to show the result
                // without being opened anew.
                after = child<QLabel>(d, "lblALLAPOT")->text();
            })});
            click(close);
            QCOMPARE(driver.handled(), 1);
        }
        // The month the list shows.
        QCOMPARE(year, 2024);
        QCOMPARE(month, 11);
        QCOMPARE(before, QStringLiteral("Nyitott."));
        QCOMPARE(after, QStringLiteral("Lezárva (ADMIN, 2024.11.15)."));
        // The question first, then the notice that it is done. No answer was set, and the month
        // closes, so the recorder's own answer counts as a yes.
        QCOMPARE(m_msgs->boxes.size(), 2);
        QCOMPARE(m_msgs->boxes[0].text, wageCloseQuestion(2024, 11));
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::YesNo);
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Question);
        QCOMPARE(m_msgs->boxes[1].title, WageCloseTitle);
        QVERIFY(m_msgs->boxes[1].text.startsWith(QStringLiteral("A 2024. november havi bérek lezárva.")));
        // Read from the database, so the label alone is not taken for proof.
        QVERIFY(readWageMonth(*ado, 2024, 11).closed);

        // A registration of this month: refused on OK, the screen keeps it.
        m_msgs->clear();
        const int rows = value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG")).toInt();
        bool stillOpen = false;
        QString kept;
        newRegistration([&](QWidget *d) {
            // The ticket without a limit leaves the closed month as the reason for the refusal.
            // The day is the proposed one, 15 November 2024.
            QVERIFY(chooseWork(d, m_free));
            retype(d, "txtMENNY", QStringLiteral("3"));
            click(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")));
            stillOpen = d->isVisible();
            kept = box(d, "txtMENNY")->text();
            QTest::keyClick(box(d, "txtMENNY"), Qt::Key_Escape);
        });
        QVERIFY(stillOpen);
        QCOMPARE(kept, QStringLiteral("3"));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, WageMonthClosedText() + CR + QStringLiteral("Az Ön által kért művelet nem hajtódott végre."));
        QCOMPARE(m_msgs->boxes[0].title, WageCloseTitle);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG")).toInt(), rows);

        // Reopening asks too; "No" leaves the month closed, "Yes" reopens it.
        m_msgs->clear();
        // Applies to the next question alone: the first click on cmdFELOLD is answered with No,
        // the second gets the recorder's usual answer and reopens the month.
        m_msgs->setNextAnswer(Msg::No);
        {
            ModalDriver driver({closing([&](QWidget *d) {
                click(child<QAbstractButton>(d, "cmdFELOLD"));
                // Read between the two clicks, to show that No left the month closed.
                before = child<QLabel>(d, "lblALLAPOT")->text();
                click(child<QAbstractButton>(d, "cmdFELOLD"));
                after = child<QLabel>(d, "lblALLAPOT")->text();
            })});
            click(close);
            QCOMPARE(driver.handled(), 1);
        }
        QCOMPARE(before, QStringLiteral("Lezárva (ADMIN, 2024.11.15)."));
        QCOMPARE(after, QStringLiteral("Nyitott; a zárást feloldotta: ADMIN, 2024.11.15."));
        // Two questions and one notice: the refused reopening ends with its question and reports
        // nothing.
        QCOMPARE(m_msgs->boxes.size(), 3);
        QCOMPARE(m_msgs->boxes[0].text, wageReopenQuestion(2024, 11));
        QCOMPARE(m_msgs->boxes[1].text, wageReopenQuestion(2024, 11));
        QVERIFY(!readWageMonth(*ado, 2024, 11).closed);
    }
};

// Creates a QApplication, which the widgets of these tests need.
QTEST_MAIN(TestWorkScreens)
#include "tst_workscreens.moc"
