// The paint stock screens as the office uses them: the stock query opened from
// the menu, the stock entry and the movement entry, on a logged-in demo database.
#include "StockBooking.h"
#include "CKodSzotar.h"
#include "CNezet.h"
#include "Binding.h"
#include "HuFormat.h"
#include "Labels.h"
#include "MaterialScreens.h"
#include "QueryFixture.h"
#include "StockCheck.h"
#include "UiServices.h"
#include "frmAnyagKeszAdat.h"
#include "frmAnyagKeszLekerdez.h"
#include "frmAnyagMozgAdat.h"

#include <QListWidget>

namespace {

// Builds the complete text of the box, with a CR after the last item too. For {"- EgységÁr"} that
// is the heading, CR, "- EgységÁr", CR. The items must come in the order in which the screen lists
// them.
QString mandatoryMessage(const QStringList &items)
{
    QString m = QStringLiteral("Kötelezőan kitöltendő mező(k) (*-jelölt) nincs kitöltve: ") + CR;
    for (const QString &i : items)
        m += i + CR;
    return m;
}

// Looks the control up by object name and type, and with the default QWidget by name alone. When
// there is none it logs the name and returns null; the callers use the pointer directly, so the
// name must exist on the dialog.
template <typename T = QWidget> T *in(QWidget *d, const char *name)
{
    T *w = d->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

// Serves both single-line and multi-line boxes, trying QLineEdit first. The old content is
// cleared, then the text goes in through typeText(), so checks that react to typing take part. An
// empty text just leaves the box empty.
void setText(QWidget *d, const char *name, const QString &text)
{
    if (auto *e = d->findChild<QLineEdit *>(QLatin1String(name))) {
        e->setFocus();
        e->clear();
        typeText(e, text);
    } else if (auto *p = d->findChild<QPlainTextEdit *>(QLatin1String(name))) {
        p->clear();
        typeText(p, text);
    } else {
        qWarning("no text box %s", name);
    }
}

void choose(QWidget *d, const char *combo, const QString &entry)
{
    auto *c = in<QComboBox>(d, combo);
    // Index -1 means nothing chosen. findText() also gives -1 for an entry the list does not have,
    // so a misspelt name clears the choice instead of failing here.
    c->setCurrentIndex(entry.isEmpty() ? -1 : c->findText(entry));
}

// Where screenshots go when asked for.
void shot(QWidget *w, const char *name)
{
    // Without the environment variable this does nothing, so ordinary runs write no files.
    // Otherwise the whole top-level window is saved, not just the widget passed in.
    const QString dir = qEnvironmentVariable("ZV_SCREENSHOTS");
    if (!dir.isEmpty() && w)
        w->window()->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// The names as the kind list shows them. choose() searches by them and the results are compared
// with them, so they must match the code table letter for letter.
const QString kBeszerzes = QStringLiteral("Beszerzés");
const QString kEgyeb = QStringLiteral("Egyéb kiadás (selejtezés)");
const QString kKiadas = QStringLiteral("Kiadás termékjegyre");
const QString kVisszavet = QStringLiteral("Visszavét termékjegyről");
const QString kLeltar = QStringLiteral("Leltári korrekció beszerzési áron");  // own kind "0"
const QString kMinta = QStringLiteral("Mintadarabra kiadva");                  // own kind "5"
}

// Drives the real screens of one running program. Qt Test runs the slots in the order of their
// declaration, and the program and its database live on between them, so bookings add up. Figures
// are therefore mostly taken before and after a step rather than written as fixed numbers, and
// tests that create paints use RAL numbers of their own.
class TestMaterials : public QObject
{
    Q_OBJECT
    Program m_program;
    // Set once the start and both inserts have succeeded. After a failure it stays false, so the
    // next ensure() starts again instead of going on with a half-prepared database.
    bool m_running = false;
    Engine m_engine = Engine::Sqlite;
    MessageRecorder *m_msgs = nullptr;

    // Keeps the running program when it already uses the wanted engine, so data booked by earlier
    // rows stays. A change of engine starts the program anew and inserts the two own kinds again.
    void ensure(Engine e)
    {
        if (m_running && m_engine == e)
            return;
        m_running = false;
        QVERIFY2(m_program.start(e), qPrintable(m_program.error()));
        // Two kinds of the plant's own: one sorting before the purchase, one after the built-in ones.
        QVERIFY(m_program.db().adminSql(QStringLiteral(
            "INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('02', '0', 'Leltári korrekció beszerzési áron')")));
        QVERIFY(m_program.db().adminSql(
            QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('02', '5', 'Mintadarabra kiadva')")));
        m_running = true;
        m_engine = e;
    }
    // Opens the stock query and brings its list up to date. Null means that the screen did not
    // open or that the main window did not become active in time; callers check for it.
    frmAnyagKeszLekerdez *stock()
    {
        m_program.openNode(3);
        auto *s = m_program.screen<frmAnyagKeszLekerdez>();
        if (s) {
            child<QCheckBox>(s, "optRefresh")->setChecked(true);
            // Fetches the rows afresh, so paints a test has just inserted by SQL are in the grid
            // before it looks for them.
            s->RefreshNow();
            // The tests work with keyboard focus, and Qt gives a widget real focus only in an
            // active window.
            App::mainWindow().activateWindow();
            if (!QTest::qWaitForWindowActive(&App::mainWindow()))
                return nullptr;
        }
        return s;
    }
    static QueryGrid *grid(QWidget *s) { return child<QueryGrid>(s, "grdGrid"); }
    // Makes the row with this RAL (column 2) the current one. Grid rows count from 1 below the
    // header while the list counts from 0, so a hit at index 0 is row 1 and a miss, -1, becomes 0.
    static bool selectRal(QWidget *s, const QString &ral)
    {
        QueryGrid *g = grid(s);
        const int r = int(column(g, 2).indexOf(ral)) + 1;
        if (r <= 0)
            return false;
        g->setRow(r);
        g->setCol(2);
        g->setFocus();
        return true;
    }
    // Text of one cell in the row of this RAL, or "<nincs>" when the grid does not list it; tests
    // also compare with that text to show that a paint is absent. In the stock view column 3 is
    // the type, 5 the stock and 6 the unit price.
    static QString cell(QWidget *s, const QString &ral, int col)
    {
        QueryGrid *g = grid(s);
        const int r = int(column(g, 2).indexOf(ral)) + 1;
        return r > 0 ? g->TextMatrix(r, col) : QStringLiteral("<nincs>");
    }
    QVariant value(const QString &sql, const QVariantList &binds = {}) { return m_program.scalar(sql, binds); }
    int paintId(const QString &ral) { return value(QStringLiteral("SELECT ANYAGKID FROM ANYAGKESZL WHERE RAL = ?"), {ral}).toInt(); }
    int movementCount() { return value(QStringLiteral("SELECT COUNT(*) FROM ANYAGMOZG")).toInt(); }
    // The movement screen for the selected paint, opened with the Space key on the grid.
    int moveWith(QWidget *s, ModalDriver::Step step)
    {
        // The driver has to exist before the key press: the dialog is modal, so keyClick() does
        // not return until it is closed, and the step runs while it is open. The result is the
        // number of dialogs handled.
        ModalDriver driver({closing(std::move(step))});
        grid(s)->setFocus();
        QTest::keyClick(grid(s), Qt::Key_Space);
        return driver.handled();
    }
    // Switches the view through its selection dialog and returns the names offered, in list order.
    // The name must match exactly; if it is not found, OK is pressed on whatever entry was
    // current.
    QStringList chooseView(QWidget *s, const QString &view)
    {
        QStringList offered;
        ModalDriver driver({closing([&](QWidget *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("lstNEZET"));
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            const auto found = list->findItems(view, Qt::MatchExactly);
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            QTest::mouseClick(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        })});
        click(child<QAbstractButton>(s, "cmdNezet"));
        return offered;
    }
    // The paint names from the program's own code list, not from the database. Comparing the two
    // shows whether a screen has reloaded the list after a change. Empty when the section does not
    // exist.
    static QStringList paintCodes()
    {
        QStringList names;
        if (CKodSection *sec = KodSzotar()->Section(QStringLiteral("ALAPANYAG")))
            for (const CKod &k : KodSzotar()->Codes(*sec))
                names << k.Nev;
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // Starts on SQLite; tests with an engine column switch over through ensure().
        ensure(Engine::Sqlite);
    }
    void cleanupTestCase() { m_program.stop(); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    // Right after opening the kind is an issue and the price boxes are read-only;
    // choosing a kind then applies its rules.
    void kindRules_data()
    {
        QTest::addColumn<QString>("kind");
        // Whether the price and voucher boxes are open for the kind; the next column says the same
        // of the ticket controls. No kind here has both.
        QTest::addColumn<bool>("priced");
        QTest::addColumn<bool>("ticket");
        QTest::newRow("purchase") << kBeszerzes << true << false;
        QTest::newRow("other issue") << kEgyeb << false << false;
        QTest::newRow("issue to a ticket") << kKiadas << false << true;
        QTest::newRow("return from a ticket") << kVisszavet << false << true;
        // Code '0' comes before the purchase's '1' and is treated as a purchase: price and voucher
        // on, ticket off. Code '5' in the next row gets neither.
        QTest::newRow("own kind sorting before the purchase") << kLeltar << true << false;
        QTest::newRow("own kind after the built-in ones") << kMinta << false << false;
    }
    void kindRules()
    {
        QFETCH(QString, kind);
        QFETCH(bool, priced);
        QFETCH(bool, ticket);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(selectRal(s, QStringLiteral("9005")));
        const int before = movementCount();
        QStringList opened, after;
        // Turns the enabled state of eight controls into texts such as "txtAR=on", so that a
        // failing comparison names the control that differs.
        const auto state = [](QWidget *d) {
            QStringList st;
            for (const char *n : {"txtAR", "txtBIZSZAM", "cimAR", "cimBIZSZAM", "cmbTERMJEGYID", "cimTERMJEGYID",
                                  "updTERMJEGYID", "insTERMJEGYID"})
                st << QStringLiteral("%1=%2").arg(QLatin1String(n), in(d, n)->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
            return st;
        };
        // The state is taken twice: on opening, before anything is chosen, and again after the
        // kind under test has been applied.
        const int dialogs = moveWith(s, [&](QWidget *d) {
            opened << in<QLabel>(d, "lblHeader")->text() << in<QComboBox>(d, "cmbMOZG")->currentText() << state(d);
            // A purchase first, with its price and voucher typed in.
            choose(d, "cmbMOZG", kBeszerzes);
            // Gives the next choice something to clear: a kind without a price must empty both
            // boxes, while a priced one must keep "4100" and "SZ-1".
            setText(d, "txtAR", QStringLiteral("4100"));
            setText(d, "txtBIZSZAM", QStringLiteral("SZ-1"));
            choose(d, "cmbMOZG", kind);
            after << state(d) << in<QLineEdit>(d, "txtAR")->text() << in<QLineEdit>(d, "txtBIZSZAM")->text()
                  << QString::number(in<QLineEdit>(d, "txtAR")->isReadOnly());
            // Leaves the dialog without booking, which the unchanged movement count below
            // confirms.
            QTest::keyClick(in(d, "txtMENNY"), Qt::Key_Escape);
        });
        QCOMPARE(dialogs, 1);
        const QString on = QStringLiteral("on"), off = QStringLiteral("off");
        QCOMPARE(opened, (QStringList{QStringLiteral("Anyagmozgás felvitel"), kKiadas, "txtAR=off", "txtBIZSZAM=off",
                                      "cimAR=off", "cimBIZSZAM=off", "cmbTERMJEGYID=on", "cimTERMJEGYID=on",
                                      "updTERMJEGYID=on", "insTERMJEGYID=on"}));
        // The expected list follows from the two flags. For the own kind '5' both are false: eight
        // times "off", two empty texts and "1" for read-only.
        const QString p = priced ? on : off, t = ticket ? on : off;
        QCOMPARE(after, (QStringList{"txtAR=" + p, "txtBIZSZAM=" + p, "cimAR=" + p, "cimBIZSZAM=" + p, "cmbTERMJEGYID=" + t,
                                     "cimTERMJEGYID=" + t, "updTERMJEGYID=" + t, "insTERMJEGYID=" + t,
                                     priced ? QStringLiteral("4100") : QString(), priced ? QStringLiteral("SZ-1") : QString(),
                                     QString::number(!priced)}));
        QCOMPARE(movementCount(), before);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Going from an issue to a purchase drops the chosen ticket; going back offers it empty.
    void purchaseClearsTheTicket()
    {
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(selectRal(s, QStringLiteral("7016")));
        QStringList seen;
        QCOMPARE(moveWith(s, [&](QWidget *d) {
                     auto *jegy = in<QComboBox>(d, "cmbTERMJEGYID");
                     // Makes sure there is a ticket to choose; with an empty list the clearing
                     // below would prove nothing.
                     seen << QString::number(jegy->count() > 0);
                     jegy->setCurrentIndex(0);
                     seen << QString::number(!jegy->currentText().isEmpty());
                     choose(d, "cmbMOZG", kBeszerzes);
                     seen << jegy->currentText();
                     choose(d, "cmbMOZG", kVisszavet);
                     seen << jegy->currentText() << QString::number(jegy->isEnabled());
                     QTest::keyClick(in(d, "txtMENNY"), Qt::Key_Escape);
                 }),
                 1);
        // In order: tickets are offered, one is chosen, the purchase empties it, the return finds
        // it still empty, and the box is enabled again.
        QCOMPARE(seen, (QStringList{"1", "1", "", "", "1"}));
    }

    // The check runs while typing and complains of numbers out of range only. 24 is still accepted
    // as an hour, and so is text that is no plain number, such as "x" or "9h". An empty message
    // stands for no box at all.
    void timeChecks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString hour = QStringLiteral("Az óra 0-24-ig adható meg");
        const QString minute = QStringLiteral("A perc 0-59-ig adható meg");
        QTest::newRow("hour 25") << "txtORA" << "25" << hour;
        QTest::newRow("hour 24") << "txtORA" << "24" << "";
        QTest::newRow("hour 0") << "txtORA" << "0" << "";
        QTest::newRow("hour without digits") << "txtORA" << "x" << "";
        QTest::newRow("hour 9 and a letter") << "txtORA" << "9h" << "";
        QTest::newRow("minute 60") << "txtPERC" << "60" << minute;
        QTest::newRow("minute 59") << "txtPERC" << "59" << "";
        QTest::newRow("minute 99") << "txtPERC" << "99" << minute;
    }
    void timeChecks()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(selectRal(s, QStringLiteral("9010")));
        QString text, focus;
        QCOMPARE(moveWith(s, [&](QWidget *d) {
                     auto *e = in<QLineEdit>(d, box.toLatin1().constData());
                     e->setFocus();
                     e->clear();
                     // From here on just the boxes caused by the typing and by the Escape below
                     // are counted.
                     m_msgs->clear();
                     typeText(e, typed);
                     text = e->text();
                     // After a complaint the focus must still be in the same box, with the typed
                     // text unchanged.
                     focus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
                     // Sent while the rejected number is still in the box. A single box in the end
                     // shows that neither leaving the dialog nor the first digit brought up
                     // another: "2" is fine, "25" complains once.
                     QTest::keyClick(e, Qt::Key_Escape);
                 }),
                 1);
        QCOMPARE(text, typed);
        QCOMPARE(focus, box);
        if (message.isEmpty()) {
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            return;
        }
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, message);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Hibás adat bevitel!"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
    }

    // The kinds that drive the stock cannot be edited; the plant's own ones can.
    void builtInKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("editable");
        QTest::newRow("purchase") << kBeszerzes << false;
        QTest::newRow("other issue") << kEgyeb << false;
        QTest::newRow("issue") << kKiadas << false;
        QTest::newRow("return") << kVisszavet << false;
        // Locked although it is one of the plant's own kinds: code '0' sorts before the purchase
        // and counts among the kinds that drive the stock. Code '5' can be edited.
        QTest::newRow("own kind before the purchase") << kLeltar << false;
        QTest::newRow("own kind after the built-in ones") << kMinta << true;
    }
    void builtInKinds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, editable);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(selectRal(s, QStringLiteral("9010")));
        QString codeDialog;
        int inner = 0;
        // Two drivers are nested: this one works the movement dialog, the one inside waits for the
        // code value entry that the button may open on top of it.
        ModalDriver driver({closing([&](QWidget *d) {
            choose(d, "cmbMOZG", kind);
            // The code value entry opens on top of this dialog.
            ModalDriver code({closing([&](QWidget *k) { codeDialog = QString::fromLatin1(k->metaObject()->className()); })});
            click(in<QAbstractButton>(d, "updMOZG"));
            // 1 when the code value entry came up, 0 when the refusal was shown instead; message
            // boxes go to the recorder and don't count as dialogs.
            inner = code.handled();
            // The movement dialog is still open beneath, in both outcomes, and has to be closed
            // for keyClick() to return.
            QTest::keyClick(in(d, "txtMENNY"), Qt::Key_Escape);
        })});
        grid(s)->setFocus();
        QTest::keyClick(grid(s), Qt::Key_Space);
        QCOMPARE(driver.handled(), 1);
        if (editable) {
            QCOMPARE(inner, 1);
            QCOMPARE(codeDialog, QStringLiteral("frmKodAdat"));
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            return;
        }
        QCOMPARE(inner, 0);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Ez az elem nem módosítható, mert alapelem") + CR
                                            + QStringLiteral("és vezérli a készletek kezelését a rendszerben!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Rendszerüzenet!"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Information);
    }

    // Each row leaves something out and names the items the message must list. An empty kind keeps
    // the one set on opening, "-" removes the choice altogether.
    void mandatory_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("menny");
        QTest::addColumn<bool>("clearHour");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("purchase without price") << kBeszerzes << "5" << false << QStringList{"- EgységÁr"};
        QTest::newRow("issue without ticket") << kKiadas << "2" << false << QStringList{"- Termékjegy"};
        // The dialog opens as an issue to a ticket, with the time already filled in, so just the
        // quantity and the ticket are missing.
        QTest::newRow("only the defaults") << QString() << "" << false << QStringList{"- Mennyiség", "- Termékjegy"};
        // This kind needs neither price nor ticket, which leaves the cleared hour as the one thing
        // missing.
        QTest::newRow("no hour") << kEgyeb << "1" << true << QStringList{"- Mozgás időpontja"};
        // With no kind chosen the ticket is still demanded along with the kind itself.
        QTest::newRow("no kind") << "-" << "1" << false << QStringList{"- Mozgás típusa", "- Termékjegy"};
    }
    void mandatory()
    {
        QFETCH(QString, kind);
        QFETCH(QString, menny);
        QFETCH(bool, clearHour);
        QFETCH(QStringList, items);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(selectRal(s, QStringLiteral("9010")));
        const int before = movementCount();
        bool stillOpen = false;
        QCOMPARE(moveWith(s, [&](QWidget *d) {
                     if (kind == QLatin1String("-"))
                         in<QComboBox>(d, "cmbMOZG")->setCurrentIndex(-1);
                     else if (!kind.isEmpty())
                         choose(d, "cmbMOZG", kind);
                     setText(d, "txtMENNY", menny);
                     if (clearHour)
                         in<QLineEdit>(d, "txtORA")->clear();
                     // Drops boxes that filling in the form may have caused, so the count below
                     // belongs to OK.
                     m_msgs->clear();
                     click(in<QAbstractButton>(d, "cmdOK"));
                     // Read inside the step, right after OK, because the dialog is gone by the
                     // time moveWith() returns.
                     stillOpen = d->isVisible();
                     QTest::keyClick(in(d, "txtMENNY"), Qt::Key_Escape);
                 }),
                 1);
        QVERIFY(stillOpen);
        // A single box lists everything that is missing, rather than one box per field.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, mandatoryMessage(items));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Kötelezően kitöltendő mezők (*)"));
        QCOMPARE(movementCount(), before);
    }

    // A purchase booked from the list: the stock grows, a higher price becomes the
    // unit price, the grid shows it, and the movements still explain every stock.
    void purchase_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("unitAfter");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e) + " above the unit price")) << e << "3600" << 3600.0;
            // Relies on the row before it: on the same engine that purchase raised the unit price
            // to 3600, and 3000,5 must not lower it again. The rows of an engine must therefore
            // stay together and in this order.
            QTest::newRow(qPrintable(TestDb::engineName(e) + " below the unit price")) << e << "3000,5" << 3600.0;
        }
    }
    void purchase()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, price);
        QFETCH(double, unitAfter);
        ensure(engine);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        const int id = paintId(QStringLiteral("9005"));
        // Taken afresh for each row, since the paint keeps what the previous row bought.
        const double before = value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble();
        const int count = movementCount();
        QVERIFY(selectRal(s, QStringLiteral("9005")));
        QCOMPARE(moveWith(s, [&](QWidget *d) {
                     choose(d, "cmbMOZG", kBeszerzes);
                     setText(d, "txtMENNY", QStringLiteral("5,5"));
                     setText(d, "txtAR", price);
                     setText(d, "txtBIZSZAM", QStringLiteral("SZ-2026/00300"));
                     setText(d, "txtMEGJ", QStringLiteral("Beszerzés a Színpor Kft.-től"));
                     shot(d, "purchase");
                     click(in<QAbstractButton>(d, "cmdOK"));
                 }),
                 1);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(movementCount(), count + 1);
        QCOMPARE(value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble(), before + 5.5);
        QCOMPARE(value(QStringLiteral("SELECT EGYSAR FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble(), unitAfter);
        DbRows r;
        // The newest movement comes first, so row 0 is the one just booked.
        QVERIFY(m_program.db().adminSql(QStringLiteral("SELECT MOZG, AR, BIZSZAM, TERMJEGYID, MEGJ FROM ANYAGMOZG "
                                                       "WHERE ANYAGKID = ? ORDER BY ANYAGMID DESC"),
                                        {id}, &r));
        QCOMPARE(r.rows[0][0].toString(), QStringLiteral("1"));
        // The price paid is stored as typed, "3000,5" with its decimal comma when formatted again,
        // even where the paint's unit price stays at 3600.
        QCOMPARE(HuFormat::valueText(r.rows[0][1]), price);
        QCOMPARE(r.rows[0][2].toString(), QStringLiteral("SZ-2026/00300"));
        QVERIFY(r.rows[0][3].isNull());
        QCOMPARE(r.rows[0][4].toString(), QStringLiteral("Beszerzés a Színpor Kft.-től"));
        // The grid shows the new stock and unit price.
        QCOMPARE(cell(s, QStringLiteral("9005"), 5), HuFormat::numberText(before + 5.5));
        QCOMPARE(cell(s, QStringLiteral("9005"), 6), HuFormat::numberText(unitAfter));
        QCOMPARE(StockMismatches(m_program.db()), QStringList());
        shot(s, "stocklist");
    }

    // A movement the database refuses: the flow's message, and neither a movement nor a stock change.
    void refusedBooking_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void refusedBooking()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        const int id = paintId(QStringLiteral("7035"));
        const double before = value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble();
        const int count = movementCount();
        QVERIFY(selectRal(s, QStringLiteral("7035")));
        // Set after the screen is ready and before the dialog opens, so that the insert made by OK
        // is the one that fails.
        QVERIFY(BlockMovements(m_program.db(), true));
        const int dialogs = moveWith(s, [&](QWidget *d) {
            choose(d, "cmbMOZG", kEgyeb);
            setText(d, "txtMENNY", QStringLiteral("2"));
            click(in<QAbstractButton>(d, "cmdOK"));
        });
        // Lifted before the results are checked, since a failing check leaves the function at once
        // and the trigger would then stop the later tests from booking.
        QVERIFY(BlockMovements(m_program.db(), false));
        QCOMPARE(dialogs, 1);
        QVERIFY(!m_msgs->boxes.isEmpty());
        // The database's own refusal first, then the flow's message, once each.
        QVERIFY2(m_msgs->boxes.size() == 2, qPrintable(m_msgs->texts()));
        // The text raised by the trigger in BlockMovements(), which shows that the refusal came
        // from there and not from some other error.
        QVERIFY(m_msgs->boxes[0].text.contains(QStringLiteral("mozgás tiltva")));
        const MessageRecorder::Box last = m_msgs->boxes.last();
        // Compared letter for letter, so the texts here have to be spelled just as the program
        // shows them.
        QCOMPARE(last.text, QStringLiteral("Nem sikerült felvenni a mozgás adatokat!") + CR + QStringLiteral("Nem módoult a készlet."));
        QCOMPARE(last.title, QStringLiteral("Trabzakció hiba!"));
        QCOMPARE(last.icon, Msg::Critical);
        QCOMPARE(movementCount(), count);
        QCOMPARE(value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble(), before);
        QCOMPARE(StockMismatches(m_program.db()), QStringList());
    }

    // In the stock view a double-click opens the paint; in the other views it
    // books a movement and the delete and properties buttons are off.
    void viewsDecideTheDoubleClick()
    {
        ensure(Engine::Sqlite);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        // The complete list of views is compared, order included, not just the one chosen.
        QCOMPARE(chooseView(s, QStringLiteral("Anyagmozgások")),
                 (QStringList{"Alapanyagkészlet", "Anyagmozgások", "Készlet és mozgások egyeztetése"}));
        QCOMPARE(s->Nezet()->index, QStringLiteral("2"));
        QVERIFY(!child<QWidget>(s, "cmdTorol")->isEnabled());
        QVERIFY(!child<QWidget>(s, "cmdJellemzok")->isEnabled());
        QVERIFY(child<QWidget>(s, "cmdMozgas")->isEnabled());
        // The latest movement of 6005: an issue to a ticket; book a return on the same paint.
        const int id = paintId(QStringLiteral("6005"));
        const double before = value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble();
        // The movement view can list a paint several times; indexOf() finds the first row, which
        // is its topmost movement.
        QVERIFY(selectRal(s, QStringLiteral("6005")));
        QStringList tickets;
        {
            // The block ends this driver's life before another one is set up for the double-click
            // further down.
            ModalDriver driver({closing([&](QWidget *d) {
                choose(d, "cmbMOZG", kVisszavet);
                auto *jegy = in<QComboBox>(d, "cmbTERMJEGYID");
                tickets = comboEntries(jegy);
                jegy->setCurrentIndex(0);
                setText(d, "txtMENNY", QStringLiteral("1,5"));
                click(in<QAbstractButton>(d, "cmdOK"));
            })});
            // Mouse events of an item view go to its viewport, so the click is aimed at the middle
            // of the current row's RAL cell in viewport coordinates.
            const QRect r = grid(s)->visualRect(grid(s)->model()->index(grid(s)->Row(), 2));
            QTest::mouseDClick(grid(s)->viewport(), Qt::LeftButton, {}, r.center());
            // The class name tells the two outcomes apart: here the movement entry opens, in the
            // stock view the paint entry.
            QCOMPARE(driver.classes(), QStringList{QStringLiteral("frmAnyagMozgAdat")});
        }
        QVERIFY(!tickets.isEmpty());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble(), before + 1.5);
        // The movement view shows the new return on top.
        QCOMPARE(grid(s)->TextMatrix(1, 2), QStringLiteral("6005"));
        // The columns differ from the stock view: in this one 6 holds the kind and 8 the quantity.
        QCOMPARE(grid(s)->TextMatrix(1, 6), kVisszavet);
        QCOMPARE(grid(s)->TextMatrix(1, 8), QStringLiteral("1,5"));
        // Back in the stock view: the buttons again, and a double-click opens the paint.
        chooseView(s, QStringLiteral("Alapanyagkészlet"));
        QVERIFY(child<QWidget>(s, "cmdTorol")->isEnabled());
        QVERIFY(child<QWidget>(s, "cmdJellemzok")->isEnabled());
        QVERIFY(selectRal(s, QStringLiteral("6005")));
        ModalDriver driver({closing([&](QWidget *d) { QTest::keyClick(in(d, "txtRAL"), Qt::Key_Escape); })});
        const QRect r = grid(s)->visualRect(grid(s)->model()->index(grid(s)->Row(), 2));
        QTest::mouseDClick(grid(s)->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(driver.classes(), QStringList{QStringLiteral("frmAnyagKeszAdat")});
    }

    // A new paint and its opening purchase; refused, neither of them.
    void newPaint_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("blocked");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e << false;
            QTest::newRow(qPrintable(TestDb::engineName(e) + " opening refused")) << e << true;
        }
    }
    void newPaint()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, blocked);
        ensure(engine);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        // The refused row uses another RAL than the successful one, because it must find its paint
        // missing from a database in which 1018 has just been created.
        const QString ral = blocked ? QStringLiteral("1021") : QStringLiteral("1018");
        const int paints = value(QStringLiteral("SELECT COUNT(*) FROM ANYAGKESZL")).toInt();
        QStringList seen;
        // One call for both rows: with false it drops a trigger that is not there, which does
        // nothing.
        QVERIFY(BlockMovements(m_program.db(), blocked));
        {
            ModalDriver driver({closing([&](QWidget *d) {
                // The quantity can be entered for a new paint; for an existing one, as
                // changePaint() shows, the box is disabled.
                seen << in<QLabel>(d, "lblHeader")->text() << QString::number(in(d, "txtMENNY")->isEnabled());
                setText(d, "txtRAL", ral);
                setText(d, "txtTIPUS", QStringLiteral("PE fényes"));
                setText(d, "txtMENNY", QStringLiteral("10"));
                setText(d, "txtEGYSAR", QStringLiteral("5150"));
                setText(d, "txtMEGJ", QStringLiteral("Cinksárga"));
                click(in<QAbstractButton>(d, "cmdOK"));
            })});
            grid(s)->setFocus();
            // Insert on the grid opens the entry for a new paint, and the call returns once the
            // driver has dealt with it.
            QTest::keyClick(grid(s), Qt::Key_Insert);
            QCOMPARE(driver.handled(), 1);
        }
        QVERIFY(BlockMovements(m_program.db(), false));
        QCOMPARE(seen, (QStringList{QStringLiteral("Alapanyag készlet felvitel"), QStringLiteral("1")}));
        QCOMPARE(StockMismatches(m_program.db()), QStringList());
        // The form in which the code list names a paint, for example "RAL 1018 PE fényes".
        const QString listed = QStringLiteral("RAL ") + ral + QStringLiteral(" PE fényes");
        if (blocked) {
            QCOMPARE(m_msgs->boxes.size(), 2);
            QVERIFY(m_msgs->boxes[0].text.contains(QStringLiteral("mozgás tiltva")));
            QCOMPARE(m_msgs->boxes.last().text,
                     QStringLiteral("Nem sikerült felvinni a mozgás adatokat!") + CR + QStringLiteral("A tranzakció visszavonva."));
            QCOMPARE(m_msgs->boxes.last().title, QStringLiteral("Tranzakció hiba!"));
            // The paint itself must be gone again: the table, the grid and the code list are
            // checked in turn.
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ANYAGKESZL")).toInt(), paints);
            QCOMPARE(cell(s, ral, 2), QStringLiteral("<nincs>"));
            QVERIFY(!paintCodes().contains(listed));
            return;
        }
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        const int id = paintId(ral);
        QVERIFY(id > 0);
        DbRows r;
        QVERIFY(m_program.db().adminSql(QStringLiteral("SELECT MOZG, MENNY, AR FROM ANYAGMOZG WHERE ANYAGKID = ?"), {id}, &r));
        // Exactly one movement, the purchase that explains the initial stock of 10 at the unit
        // price entered.
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows[0][0].toString(), QStringLiteral("1"));
        QCOMPARE(r.rows[0][1].toDouble(), 10.0);
        QCOMPARE(r.rows[0][2].toDouble(), 5150.0);
        QCOMPARE(cell(s, ral, 5), QStringLiteral("10"));
        QVERIFY(paintCodes().contains(listed));
        // The keyboard focus has to return to the list, so that work can go on there by keys.
        QCOMPARE(App::mainWindow().focusWidget(), grid(s));
    }

    // A paint created from the selector of another screen gets its opening
    // movement too, and the selector then offers and shows it.
    void newPaintFromAnotherScreen_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void newPaintFromAnotherScreen()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        // Stands in for another screen: it owns the combo box, which is tagged with the paint
        // section and filled like a real selector.
        QWidget host;
        auto *combo = new QComboBox(&host);
        combo->setObjectName(QStringLiteral("cmbANYAGKID"));
        SetControlTag(combo, QStringLiteral("ALAPANYAG"));
        CField field;
        field.Name = QStringLiteral("ANYAGKID");
        field.Tipus = FieldType::Int32;
        field.Permis = 2;
        ComboFill(combo, field);
        // The size before the new paint, for comparison with the list afterwards.
        const int entries = combo->count();
        frmAnyagKeszAdat screen;
        // Set up before AnyagKeszlNew(), which returns after the dialog has closed.
        ModalDriver driver({closing([&](QWidget *d) {
            setText(d, "txtRAL", QStringLiteral("6018"));
            setText(d, "txtTIPUS", QStringLiteral("PE fényes"));
            setText(d, "txtMENNY", QStringLiteral("12,5"));
            setText(d, "txtEGYSAR", QStringLiteral("4480"));
            click(in<QAbstractButton>(d, "cmdOK"));
        })});
        QVERIFY(AnyagKeszlNew(combo, screen, field));
        QCOMPARE(driver.handled(), 1);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        const int id = paintId(QStringLiteral("6018"));
        QVERIFY(id > 0);
        // The new key reaches the caller through the field, while the combo box gains one entry
        // and shows it as chosen.
        QCOMPARE(field.Value.toInt(), id);
        QCOMPARE(combo->count(), entries + 1);
        QCOMPARE(combo->currentText(), QStringLiteral("RAL 6018 PE fényes"));
        QCOMPARE(value(QStringLiteral("SELECT MENNY FROM ANYAGMOZG WHERE ANYAGKID = ? AND MOZG = '1'"), {id}).toDouble(), 12.5);
        QCOMPARE(StockMismatches(m_program.db()), QStringList());
    }

    // The quantity notice comes on the first opening of a paint in a run only;
    // a saved change reloads the paint list and leaves the grid as it was.
    void changePaint()
    {
        ensure(Engine::Sqlite);
        // Whether the notice has been shown is remembered beyond a single screen, and earlier
        // tests have opened paints already. Without the reset no box would appear here.
        frmAnyagKeszAdat::ResetQuantityNotice();
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QStringList enabled;
        // The first round opens the paint and leaves it with Escape, the second changes the type
        // and saves. The notice belongs to the first, so one box in total is right.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(selectRal(s, QStringLiteral("9016")));
            ModalDriver driver({closing([&](QWidget *d) {
                enabled << QString::number(in(d, "txtMENNY")->isEnabled());
                if (round == 1) {
                    setText(d, "txtTIPUS", QStringLiteral("PE matt"));
                    click(in<QAbstractButton>(d, "cmdOK"));
                } else {
                    QTest::keyClick(in(d, "txtRAL"), Qt::Key_Escape);
                }
            })});
            QTest::keyClick(grid(s), Qt::Key_Control);
            QTest::keyClick(grid(s), Qt::Key_Return);
            QCOMPARE(driver.handled(), 1);
        }
        // The quantity box is disabled in both rounds, also in the second one, where no notice
        // explains it.
        QCOMPARE(enabled, (QStringList{"0", "0"}));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("A készlet mennyisége nem módosítható!") + CR
                                            + QStringLiteral("Ha módosítani akarja, akkor a készlet") + CR
                                            + QStringLiteral("mozgás tétel felvételével teheti ezt meg."));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Mennyiség"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Information);
        QCOMPARE(value(QStringLiteral("SELECT TIPUS FROM ANYAGKESZL WHERE RAL = '9016'")).toString(), QStringLiteral("PE matt"));
        QVERIFY(paintCodes().contains(QStringLiteral("RAL 9016 PE matt")));
        // The code list has the new type at once, but the grid goes on showing "PE fényes" until
        // it is refreshed.
        QCOMPARE(cell(s, QStringLiteral("9016"), 3), QStringLiteral("PE fényes"));
        s->RefreshNow();
        QCOMPARE(cell(s, QStringLiteral("9016"), 3), QStringLiteral("PE matt"));
    }

    // Cancelling changes nothing but still reloads the paint list; Space in a filter is a space.
    void cancelAndSpace()
    {
        ensure(Engine::Sqlite);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(!paintCodes().isEmpty());  // loaded before the other workstation's change
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE ANYAGKESZL SET TIPUS = 'Fémhatású' WHERE RAL = '9006'")));
        // The change was made by SQL behind the program's back, so the old name shows that the
        // list is held in memory. Without this the check after Cancel would prove nothing.
        QVERIFY(!paintCodes().contains(QStringLiteral("RAL 9006 Fémhatású")));
        const int count = movementCount();
        QVERIFY(selectRal(s, QStringLiteral("9006")));
        QCOMPARE(moveWith(s, [&](QWidget *d) { click(in<QAbstractButton>(d, "cmdCancel")); }), 1);
        QCOMPARE(movementCount(), count);
        QVERIFY(paintCodes().contains(QStringLiteral("RAL 9006 Fémhatású")));
        auto *filter = child<QLineEdit>(s, "txtTIPUS");
        // No dialog is expected: on the grid Space opens the movement entry, whereas in the filter
        // box it has to arrive as a character.
        ModalDriver none({});
        filter->setFocus();
        typeText(filter, QStringLiteral("PE"));
        QTest::keyClick(filter, Qt::Key_Space);
        typeText(filter, QStringLiteral("m"));
        QCOMPARE(filter->text(), QStringLiteral("PE m"));
        QCOMPARE(none.handled(), 0);
        // Reduced to the distinct types, which must leave "PE matt" alone. A lost space would have
        // given the filter "PEm".
        QStringList types = column(grid(s), 3);
        types.removeDuplicates();
        QCOMPARE(types, QStringList{QStringLiteral("PE matt")});
        click(child<QAbstractButton>(s, "cmdParDel"));
    }

    // The delete question names the paint by its RAL number.
    void deletePaint()
    {
        ensure(Engine::Sqlite);
        // Inserted before stock() refreshes the list, so that the row can be selected. Stock 0
        // without movements keeps the sum check in agreement.
        QVERIFY(m_program.db().adminSql(
            QStringLiteral("INSERT INTO ANYAGKESZL (RAL, TIPUS, MENNY, EGYSAR) VALUES ('3009', 'PE matt', 0, 4000)")));
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(selectRal(s, QStringLiteral("3009")));
        // The answer has to be waiting beforehand, because the question comes up while the key
        // press is still being handled.
        m_msgs->setNextAnswer(Msg::Ok);
        QTest::keyClick(grid(s), Qt::Key_Delete);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Törölni akarja a 3009 RAL számú alapanyagot?"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ANYAGKESZL WHERE RAL = '3009'")).toInt(), 0);
        QCOMPARE(cell(s, QStringLiteral("3009"), 2), QStringLiteral("<nincs>"));
    }

    // A booking the database refuses leaves the movement on its screen: once
    // the cause is gone, OK books it from there.
    void refusedMovementStaysOpen_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void refusedMovementStaysOpen()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        const int id = paintId(QStringLiteral("7035"));
        const double before = value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble();
        const int count = movementCount();
        QVERIFY(selectRal(s, QStringLiteral("7035")));
        QVERIFY(BlockMovements(m_program.db(), true));
        QList<MessageRecorder::Box> refusal;
        QStringList kept;
        bool open = false;
        const int dialogs = moveWith(s, [&](QWidget *d) {
            choose(d, "cmbMOZG", kEgyeb);
            setText(d, "txtMENNY", QStringLiteral("2"));
            setText(d, "txtMEGJ", QStringLiteral("Selejtezés, második próba"));
            click(in<QAbstractButton>(d, "cmdOK"));
            open = d->isVisible();
            // Copied and then cleared, so the boxes of the refused attempt and those of the second
            // OK can be checked apart.
            refusal = m_msgs->boxes;
            m_msgs->clear();
            kept << in<QComboBox>(d, "cmbMOZG")->currentText() << in<QLineEdit>(d, "txtMENNY")->text()
                 << in<QPlainTextEdit>(d, "txtMEGJ")->toPlainText();
            // Lifted while the dialog is still open, so that the second OK works on the same
            // movement as the refused one.
            QVERIFY(BlockMovements(m_program.db(), false));
            click(in<QAbstractButton>(d, "cmdOK"));
        });
        // Covers the case where the dialog never opened and the step did not run; otherwise it
        // drops nothing.
        QVERIFY(BlockMovements(m_program.db(), false));
        QCOMPARE(dialogs, 1);
        QVERIFY(open);
        QVERIFY2(refusal.size() == 2, qPrintable(m_msgs->texts()));
        QCOMPARE(refusal.last().title, QStringLiteral("Trabzakció hiba!"));
        // The entries must survive the refusal, so that nothing has to be typed again.
        QCOMPARE(kept, (QStringList{kEgyeb, QStringLiteral("2"), QStringLiteral("Selejtezés, második próba")}));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // One movement from two attempts: the refused one left nothing behind, and the stock falls
        // by 2, not by 4.
        QCOMPARE(movementCount(), count + 1);
        QCOMPARE(value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble(), before - 2);
        QCOMPARE(value(QStringLiteral("SELECT MEGJ FROM ANYAGMOZG WHERE ANYAGKID = ? ORDER BY ANYAGMID DESC"), {id}).toString(),
                 QStringLiteral("Selejtezés, második próba"));
        QCOMPARE(StockMismatches(m_program.db()), QStringList());
    }

    // An issue larger than the stock is booked only when the user wants it;
    // No leaves the movement on its screen and books nothing.
    void negativeStock_data()
    {
        QTest::addColumn<QString>("ral");
        QTest::addColumn<QString>("menny");
        QTest::addColumn<int>("answer");  // 0: not asked
        QTest::addColumn<double>("after");
        QTest::addColumn<QString>("told");  // the stock after the movement, in the question
        // The paint starts with 3, so taking 5 leaves -2. With 5,5 it would be -2,5, but the
        // answer No keeps it at 3. Taking exactly 3 gives 0, which is not negative and brings no
        // question.
        QTest::newRow("yes") << "8001" << "5" << int(Msg::Yes) << -2.0 << "-2";
        QTest::newRow("no") << "8002" << "5,5" << int(Msg::No) << 3.0 << "-2,5";
        QTest::newRow("within the stock") << "8003" << "3" << 0 << 0.0 << "";
    }
    void negativeStock()
    {
        QFETCH(QString, ral);
        QFETCH(QString, menny);
        QFETCH(int, answer);
        QFETCH(double, after);
        QFETCH(QString, told);
        ensure(Engine::Sqlite);
        TestDb &db = m_program.db();
        // The paint and its opening movement are both over 3, so the sum check agrees before the
        // issue. Each row has its own RAL, since the rows share one database.
        QVERIFY(db.adminSql(QStringLiteral("INSERT INTO ANYAGKESZL (RAL, TIPUS, MENNY, EGYSAR) VALUES (?, 'PE matt', 3, 4000)"), {ral}));
        const int id = paintId(ral);
        QVERIFY(db.adminSql(QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, MOZG, ORA, PERC, MENNY, AR) VALUES (?, '1', '08', '00', 3, 4000)"),
                            {id}));
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(selectRal(s, ral));
        const int count = movementCount();
        if (answer)
            m_msgs->setNextAnswer(answer);
        bool open = false;
        QString kept;
        QCOMPARE(moveWith(s, [&](QWidget *d) {
                     choose(d, "cmbMOZG", kEgyeb);
                     setText(d, "txtMENNY", menny);
                     click(in<QAbstractButton>(d, "cmdOK"));
                     open = d->isVisible();
                     kept = in<QLineEdit>(d, "txtMENNY")->text();
                 }),
                 1);
        // True for Yes and also for 0, where no question is expected and the booking goes straight
        // through.
        const bool booked = answer != Msg::No;
        // The dialog stays open exactly when nothing was booked.
        QCOMPARE(open, !booked);
        QCOMPARE(kept, menny);
        QCOMPARE(movementCount(), count + (booked ? 1 : 0));
        QCOMPARE(value(QStringLiteral("SELECT MENNY FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toDouble(), after);
        QCOMPARE(StockMismatches(db), QStringList());
        if (!answer) {
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            return;
        }
        QCOMPARE(m_msgs->boxes.size(), 1);
        // The question gives the stock before and after the movement, the latter with a decimal
        // comma, as in "-2,5".
        QCOMPARE(m_msgs->boxes[0].text,
                 QStringLiteral("A készlet negatívba kerülne (jelenleg 3, a mozgás után %1). Folytatja?").arg(told));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Készlet"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Question);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::YesNo);
    }

    // A new paint whose opening movement is refused stays on the stock entry
    // screen, from the list as from another screen's paint selector; once the
    // cause is gone, OK creates it from there.
    void refusedNewPaintStaysOpen_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("fromSelector");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e) + " from the list")) << e << false;
            QTest::newRow(qPrintable(TestDb::engineName(e) + " from a selector")) << e << true;
        }
    }
    void refusedNewPaintStaysOpen()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, fromSelector);
        ensure(engine);
        // Both rows of an engine run on the same database, and the check further down expects
        // exactly one paint with this RAL.
        const QString ral = fromSelector ? QStringLiteral("2004") : QStringLiteral("2008");
        QList<MessageRecorder::Box> refusal;
        QStringList kept;
        bool open = false;
        // Used by both ways into the screen: fill in, press OK and be refused, keep what is shown,
        // lift the block, press OK again.
        const auto step = [&](QWidget *d) {
            setText(d, "txtRAL", ral);
            setText(d, "txtTIPUS", QStringLiteral("PE fényes"));
            setText(d, "txtMENNY", QStringLiteral("7,5"));
            setText(d, "txtEGYSAR", QStringLiteral("5300"));
            click(in<QAbstractButton>(d, "cmdOK"));
            open = d->isVisible();
            refusal = m_msgs->boxes;
            m_msgs->clear();
            for (const char *n : {"txtRAL", "txtTIPUS", "txtMENNY", "txtEGYSAR"})
                kept << in<QLineEdit>(d, n)->text();
            QVERIFY(BlockMovements(m_program.db(), false));
            click(in<QAbstractButton>(d, "cmdOK"));
        };
        // Put in place before either way is taken; the step itself removes it between the two
        // attempts.
        QVERIFY(BlockMovements(m_program.db(), true));
        int dialogs = 0;
        QWidget host;
        auto *combo = new QComboBox(&host);
        CField field;
        if (fromSelector) {
            combo->setObjectName(QStringLiteral("cmbANYAGKID"));
            SetControlTag(combo, QStringLiteral("ALAPANYAG"));
            field.Name = QStringLiteral("ANYAGKID");
            field.Tipus = FieldType::Int32;
            field.Permis = 2;
            frmAnyagKeszAdat screen;
            ModalDriver driver({closing(step)});
            // True although the first attempt failed, because the call lasts until the dialog
            // closes, after the successful second OK.
            QVERIFY(AnyagKeszlNew(combo, screen, field));
            dialogs = driver.handled();
        } else {
            frmAnyagKeszLekerdez *s = stock();
            QVERIFY(s);
            // Set up after stock() has prepared the list and before Insert opens the dialog.
            ModalDriver driver({closing(step)});
            grid(s)->setFocus();
            QTest::keyClick(grid(s), Qt::Key_Insert);
            dialogs = driver.handled();
            QCOMPARE(cell(s, ral, 5), QStringLiteral("7,5"));
        }
        // Drops the block in case the step never ran, so that later tests can book.
        QVERIFY(BlockMovements(m_program.db(), false));
        QCOMPARE(dialogs, 1);
        QVERIFY(open);
        QVERIFY2(refusal.size() == 2, qPrintable(m_msgs->texts()));
        QCOMPARE(refusal.last().title, QStringLiteral("Tranzakció hiba!"));
        QCOMPARE(kept, (QStringList{ral, QStringLiteral("PE fényes"), QStringLiteral("7,5"), QStringLiteral("5300")}));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        const int id = paintId(ral);
        QVERIFY(id > 0);
        // The refused attempt must not leave a paint behind; otherwise the second OK would make it
        // two.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ANYAGKESZL WHERE RAL = ?"), {ral}).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT MENNY FROM ANYAGMOZG WHERE ANYAGKID = ? AND MOZG = '1'"), {id}).toDouble(), 7.5);
        if (fromSelector) {
            // Coming from a selector, the caller's field and combo box have to show the paint that
            // the second attempt created.
            QCOMPARE(field.Value.toInt(), id);
            QCOMPARE(combo->currentText(), QStringLiteral("RAL ") + ral + QStringLiteral(" PE fényes"));
        }
        QCOMPARE(StockMismatches(m_program.db()), QStringList());
    }

    // A quantity that is not a number is refused on OK naming its field.
    void movementQuantityNamesItsField()
    {
        ensure(Engine::Sqlite);
        frmAnyagKeszLekerdez *s = stock();
        QVERIFY(s);
        QVERIFY(selectRal(s, QStringLiteral("9010")));
        const int count = movementCount();
        bool open = false;
        QCOMPARE(moveWith(s, [&](QWidget *d) {
                     choose(d, "cmbMOZG", kEgyeb);
                     // Accepted while typing and refused on OK, unlike the hour and minute boxes,
                     // which complain at once.
                     setText(d, "txtMENNY", QStringLiteral("2 kg"));
                     click(in<QAbstractButton>(d, "cmdOK"));
                     open = d->isVisible();
                     QTest::keyClick(in(d, "txtMENNY"), Qt::Key_Escape);
                 }),
                 1);
        QVERIFY(open);
        // The conversion error is the only message; no second box follows from the refused
        // booking.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Hibás szám adatbevitel : 'Mennyiség' mezőnél!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Hibás adatbevitel!"));
        // Neither the refused OK nor the Escape after it may leave a movement.
        QCOMPARE(movementCount(), count);
    }
};

QTEST_MAIN(TestMaterials)
#include "tst_materials.moc"
