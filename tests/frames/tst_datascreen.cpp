/*
 * Drives data-entry screens as a keyboard or mouse user would and compares the title, buttons,
 * message boxes, record fields and stored rows with what is expected. Two small screens stand for
 * real ones: a customer screen with mandatory fields, and a product screen that owns a customer
 * screen and opens it from buttons beside a combo. A case usually creates a customer, opens a
 * workstation on the same database, then calls Load and ini on a screen before showing it. A modal
 * screen blocks its caller, so the user's actions are queued beforehand as a zero timer or a
 * ModalDriver, and what they see is copied into locals for checking afterwards. The databases live
 * for the whole run, while the message recorder is new for each test row.
 */
#include "Binding.h"
#include "CListData.h"
#include "CListDef.h"
#include "FrameFixture.h"
#include "frmKodAdat.h"
#include "ui_frmTesztTermek.h"
#include "ui_frmTesztUgyfel.h"

#include <QLabel>

namespace {
// The status bar's view factory hands out the address of this object, so it has static lifetime
// and outlasts every screen made by the tests.
StatusRecorder g_status;

// A customer screen as the business screens build theirs.
class frmTesztUgyfel : public CDataScreen
{
public:
    Ui::frmTesztUgyfel ui;
    // The "01" is the code type of this screen: codeValueBesideCombo finds the same value already
    // filled in when a new code is added beside the combo.
    frmTesztUgyfel() : CDataScreen(QStringLiteral("01"))
    {
        // The widgets exist only after setupUi, so the AddMandatory calls that take their pointers
        // have to follow it.
        ui.setupUi(this);
        // The order of these calls matters: the message lists missing fields in this order and the
        // focus goes to the first of them. With name and city both empty, the name comes first
        // because it is registered first.
        AddMandatory(ui.cmbTIPUS, QStringLiteral("- Ügyfél típusa"));
        AddMandatory(ui.txtNEV, QStringLiteral("- Ügyfél neve"));
        AddMandatory(ui.txtCIM, QStringLiteral("- Ügyfél címe"));
        AddMandatory(ui.txtVAROS, QStringLiteral("- Ügyfél város"));
        AddMandatory(ui.txtIRSZ, QStringLiteral("- Ügyfél irányítószáma"));
    }
};

// A product screen whose customer combo opens the customer screen.
class frmTesztTermek : public CDataScreen
{
public:
    Ui::frmTesztTermek ui;
    // Held by value, so it is already constructed when the constructor body passes its address to
    // WireRecordButtons, and it lives as long as the product screen does.
    frmTesztUgyfel customer;
    frmTesztTermek()
    {
        ui.setupUi(this);
        AddMandatory(ui.txtNEV, QStringLiteral("- Termék neve"));
        // Ties the combo to the customer table and the screen that edits it. The buttons insUGYFID
        // and updUGYFID, which the combo tests click, work through this.
        WireRecordButtons(ui.cmbUGYFID, QStringLiteral("UGYFEL"), &customer);
    }
};

// Fills the definition from which a CListData saves customers. Tables().Build() must have run
// first, as the record definition is looked up there.
void customerList(CListDef &def)
{
    def.PermisSourceName = QStringLiteral("UGYFEL");
    def.RecordDef = Tables().Find(QStringLiteral("UGYFEL"));
    def.RecordMsg(QStringLiteral("Az ügyfél adat"));
    def.AddParam(QStringLiteral("UGYFELNEV"));
    // The key name has to match the one given to list.Update, which passes a pair of UGYFID and
    // the number.
    def.AddKey(QStringLiteral("UGYFID"));
    def.KeyType(FieldType::Int32);
}

// The label pointer is used unchecked, so the screen passed in must contain a QLabel named
// lblHeader.
QString header(QWidget *screen) { return screen->findChild<QLabel *>(QStringLiteral("lblHeader"))->text(); }

// Fills the customer screen as a user would for a complete customer.
void typeCustomer(frmTesztUgyfel &s, const QString &name)
{
    // Chosen by its text, not its position. This type is stored as code 3, while customer() writes
    // code 2, so a saved screen differs from the row it started from in type as well.
    s.ui.cmbTIPUS->setCurrentIndex(s.ui.cmbTIPUS->findText(QStringLiteral("Közület")));
    const std::pair<QLineEdit *, QString> boxes[] = {{s.ui.txtNEV, name},
                                                     {s.ui.txtCIM, QStringLiteral("Fő u. 1.")},
                                                     {s.ui.txtVAROS, QStringLiteral("Szeged")},
                                                     {s.ui.txtIRSZ, QStringLiteral("6720")}};
    // Plain setText replaces whatever the boxes held, so the helper serves both an empty screen
    // and one loaded with a customer.
    for (const auto &[box, text] : boxes)
        box->setText(text);
}
}

// Holds one database per engine for the whole run and hands them to the cases. Customers
// accumulate in them, so the cases work with the ids they get back or with names of their own, not
// with fixed row counts.
class TestDataScreen : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    // Made in init and deleted in cleanup, which QtTest runs around every data row, so each row
    // counts its message boxes from zero.
    MessageRecorder *m_msgs = nullptr;

    // An engine that initTestCase did not insert would give a null pointer here, so pass only
    // engines that TestDb::engines() lists.
    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    // The cases about screen behaviour run on this engine alone; listSave, where the saving itself
    // is the subject, goes through all engines.
    TestDb &sqlite() { return db(Engine::Sqlite); }
    // A complete customer of type 2, for the cases that open one.
    int customer(TestDb &t, const QString &name)
    {
        // Takes the highest number plus one. On an empty table MAX is null, COALESCE turns it into
        // 9000 and the first customer gets 9001.
        const int id = scalar(t, QStringLiteral("SELECT COALESCE(MAX(UGYFID), 9000) + 1 FROM UGYFEL")).toInt();
        // The later checks rely on these literals: type 2 is shown as "Cég/Vállalkozás", and the
        // remark 'első' must come back unchanged after Enter in the remark box.
        if (!t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS, IRSZ, CIM, MEGJ) "
                                       "VALUES (?, '2', ?, 'Szeged', '6720', 'Fő u. 1.', 'első')"),
                        {id, name}))
            qFatal("customer");
        return id;
    }
    // Reads the stored row, not the screen or the record, so it tells whether a change really
    // reached the database.
    QString customerName(TestDb &t, int id)
    {
        return scalar(t, QStringLiteral("SELECT NEV FROM UGYFEL WHERE UGYFID = ?"), {id}).toString();
    }
    // Counts exact matches over rows left by earlier cases too. Callers therefore put the test
    // row's tag into the name, which makes 0 or 1 the possible right answer.
    int countNamed(TestDb &t, const QString &name)
    {
        return scalar(t, QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE NEV = ?"), {name}).toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // The table definitions must be built before any case calls Tables().Find, as customerList
        // and listSave do.
        Tables().Build();
        CStatusBar::setViewFactory([] { return &g_status; });
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e, false);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            QVERIFY(d->addUser(kUser, QStringLiteral("office"), kPassword));
            // Entered in the map only after the database opened and the user was added, so db()
            // finds engines that passed both checks.
            m_dbs.insert(int(e), d);
        }
    }
    void cleanupTestCase()
    {
        qDeleteAll(m_dbs);
        // An empty function takes the recorder's factory out again, so no later status bar asks
        // for it.
        CStatusBar::setViewFactory({});
    }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    // Title and buttons by mode and rights; Enter then confirms or leaves.
    void modes_data()
    {
        // The rights are a bit mask: 15 has the four lowest bits set and 13 lacks the bit of value
        // 2. That one bit is all that separates the "modify" row from the "view" row.
        QTest::addColumn<bool>("bUpdate");
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("okShown");
        QTest::addColumn<QString>("enter");  // "message", "ok" or "exit"
        // Enter on a new, empty screen gives a message because the mandatory boxes are still
        // blank; in the "modify" row the loaded customer has them all filled.
        QTest::newRow("insert") << false << 15 << "Ügyfél felvitel" << true << "message";
        QTest::newRow("modify") << true << 15 << "Ügyfél módosítás" << true << "ok";
        QTest::newRow("view") << true << 13 << "Ügyfél jellemzők" << false << "exit";
    }
    void modes()
    {
        QFETCH(bool, bUpdate);
        QFETCH(int, rights);
        QFETCH(QString, title);
        QFETCH(bool, okShown);
        QFETCH(QString, enter);
        TestDb &t = sqlite();
        const int id = customer(t, QStringLiteral("Mód Kft."));
        Workstation ws(t);
        frmTesztUgyfel screen;
        // An earlier opening in the other mode leaves no word behind.
        auto other = ws.record(QStringLiteral("UGYFEL"));
        CRecord *r = other.get();
        screen.Load();
        // This round runs in update mode without a key, so the title and button states it sets are
        // there for the second ini to overwrite.
        screen.ini(r, true);
        // Ends the first round; the same screen object is then loaded again with another record.
        screen.Unload();

        // The key is given for an update only. An insert starts from an empty record, which is why
        // the name box is expected to be empty below.
        auto rec = bUpdate ? ws.record(QStringLiteral("UGYFEL"), quint8(rights), QStringLiteral("UGYFID"), id)
                           : ws.record(QStringLiteral("UGYFEL"), quint8(rights));
        r = rec.get();
        screen.Load();
        screen.ini(r, bUpdate);
        QCOMPARE(header(&screen), title);
        // The screen is not shown yet, so isVisible would be false for every button. isHidden
        // tells whether the button itself was hidden.
        QCOMPARE(screen.ui.cmdOK->isHidden(), !okShown);
        QCOMPARE(screen.ui.cmdCancel->isHidden(), !okShown);
        QCOMPARE(screen.ui.cmdExit->isHidden(), okShown);
        QCOMPARE(screen.ui.txtNEV->text(), bUpdate ? QStringLiteral("Mód Kft.") : QString());

        bool stayedOpen = false;
        // Queued before ShowModal and run by the modal event loop, as ShowModal does not return
        // until the screen closes.
        QTimer::singleShot(0, &screen, [&] {
            QTest::keyClick(screen.ui.txtNEV, Qt::Key_Return);
            stayedOpen = screen.isVisible();
            // When Enter brought a message instead of closing, the test must close the screen
            // itself, or ShowModal would never return.
            if (stayedOpen)
                screen.close();
        });
        screen.ShowModal();
        QCOMPARE(stayedOpen, enter == QLatin1String("message"));
        // True in the "ok" row alone. Closing after a message and Enter on a view-only screen both
        // leave it false.
        QCOMPARE(screen.brendben(), enter == QLatin1String("ok"));
        QCOMPARE(m_msgs->boxes.size(), enter == QLatin1String("message") ? 1 : 0);
        screen.Unload();
    }

    void mandatory_data()
    {
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("items");  // empty: accepted
        QTest::addColumn<QString>("focus");
        QTest::newRow("postal code only") << QStringList{"txtIRSZ"} << "Kiss Kft." << QStringList{"- Ügyfél irányítószáma"}
                                          << "txtIRSZ";
        // Cleared as city, then name, but expected as name, then city: the screen's order of
        // registration decides, not the order of clearing.
        QTest::newRow("in the screen's order") << QStringList{"txtVAROS", "txtNEV"} << ""
                                               << QStringList{"- Ügyfél neve", "- Ügyfél város"} << "txtNEV";
        QTest::newRow("type not chosen") << QStringList{"cmbTIPUS"} << "Kiss Kft." << QStringList{"- Ügyfél típusa"}
                                         << "cmbTIPUS";
        // A name of three blanks passes the check, and the record must then hold the three blanks
        // untrimmed.
        QTest::newRow("spaces count as filled") << QStringList{} << "   " << QStringList{} << "";
    }
    void mandatory()
    {
        QFETCH(QStringList, cleared);
        QFETCH(QString, name);
        QFETCH(QStringList, items);
        QFETCH(QString, focus);
        Workstation ws(sqlite());
        auto rec = ws.record(QStringLiteral("UGYFEL"));
        frmTesztUgyfel screen;
        CRecord *r = rec.get();
        screen.Load();
        screen.ini(r, false);
        bool stayedOpen = false;
        QString focused, city;
        QTimer::singleShot(0, &screen, [&] {
            // Everything is filled first and then single fields are emptied, so what is reported
            // as missing is exactly what the row cleared.
            typeCustomer(screen, name);
            for (const QString &c : cleared) {
                // Index -1 means no choice in a combo. A name that is not a combo is looked up as
                // a line edit.
                if (auto *combo = screen.findChild<QComboBox *>(c))
                    combo->setCurrentIndex(-1);
                else if (auto *box = screen.findChild<QLineEdit *>(c))
                    box->clear();
            }
            // The focus starts on the OK button, so finding it on the missing field afterwards
            // shows that the check moved it there.
            screen.ui.cmdOK->setFocus();
            QTest::keyClick(screen.ui.cmdOK, Qt::Key_Return);
            stayedOpen = screen.isVisible();
            // Focus and city are copied while the screen is still open, since closing it may
            // change what can be read.
            focused = screen.focusWidget() ? screen.focusWidget()->objectName() : QString();
            city = screen.ui.txtVAROS->text();
            if (stayedOpen)
                screen.close();
        });
        screen.ShowModal();

        QCOMPARE(stayedOpen, !items.isEmpty());
        QCOMPARE(screen.brendben(), items.isEmpty());
        // An accepted screen shows no box and its name is in the record; the message checks
        // further down do not apply to it.
        if (items.isEmpty()) {
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            QCOMPARE(rec->Fields().value(QStringLiteral("NEV")).toString(), name);
            return;
        }
        // The text is one heading line and one line per missing field, each ended by CR. Two
        // missing fields give three CRs.
        QString expected = QStringLiteral("Kötelezőan kitöltendő mező(k) (*-jelölt) nincs kitöltve: ") + CR;
        for (const QString &item : items)
            expected += item + CR;
        // All missing fields share a single box, even when two are empty.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, expected);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Kötelezően kitöltendő mezők (*)"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
        QCOMPARE(focused, focus);
        // Nothing was read back; the user's typing stays on the screen.
        QCOMPARE(rec->Fields().value(QStringLiteral("NEV")).toString(), QString());
        // The city typed in must survive the refusal, except in the row that cleared it.
        QCOMPARE(city, cleared.contains(QStringLiteral("txtVAROS")) ? QString() : QStringLiteral("Szeged"));
    }

    void keys_data()
    {
        // "closes" tells whether the key itself ends the screen, "confirmed" whether it does so as
        // OK. Esc closes without confirming; Shift+Enter does neither.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("confirmed");
        const int none = Qt::NoModifier;
        QTest::newRow("Enter in a text box") << int(Qt::Key_Return) << none << "txtNEV" << true << true;
        // A real keypad sends Key_Enter together with KeypadModifier, so a check for "no modifiers
        // at all" would wrongly refuse it.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "txtCIM" << true << true;
        QTest::newRow("Enter in the remark box") << int(Qt::Key_Return) << none << "txtMEGJ" << true << true;
        // Enter means OK wherever the focus is, even on the cancel button.
        QTest::newRow("Enter on the cancel button") << int(Qt::Key_Return) << none << "cmdCancel" << true << true;
        QTest::newRow("Shift+Enter left to the remark box") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "txtMEGJ"
                                                            << false << false;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "txtNEV" << false << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << "txtNEV" << true << false;
        QTest::newRow("Esc in the combo") << int(Qt::Key_Escape) << none << "cmbTIPUS" << true << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << "txtNEV" << false << false;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focus);
        QFETCH(bool, closes);
        QFETCH(bool, confirmed);
        TestDb &t = sqlite();
        const int id = customer(t, QStringLiteral("Billentyű Kft."));
        Workstation ws(t);
        auto rec = ws.record(QStringLiteral("UGYFEL"), 0, QStringLiteral("UGYFID"), id);
        frmTesztUgyfel screen;
        CRecord *r = rec.get();
        screen.Load();
        screen.ini(r, true);
        bool stillOpen = false;
        QTimer::singleShot(0, &screen, [&] {
            // The name is changed before every key, so a record that was read back can be told
            // from one left as loaded.
            screen.ui.txtNEV->setText(QStringLiteral("Átírt Kft."));
            QWidget *w = screen.findChild<QWidget *>(focus);
            w->setFocus();
            // With the cursor at the end, a line break let through by the remark box would be
            // added after "első" and show up in the remark check below.
            if (w == screen.ui.txtMEGJ)
                screen.ui.txtMEGJ->moveCursor(QTextCursor::End);
            QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            stillOpen = screen.isVisible();
            if (stillOpen)
                screen.close();
        });
        screen.ShowModal();
        // A key that does not close leaves the closing to the timer code above, and that way out
        // must not count as confirmed.
        QCOMPARE(!stillOpen, closes);
        QCOMPARE(screen.brendben(), confirmed);
        // OK reads the controls back; every other way out leaves the record as loaded.
        QCOMPARE(rec->Fields().value(QStringLiteral("NEV")).toString(),
                 confirmed ? QStringLiteral("Átírt Kft.") : QStringLiteral("Billentyű Kft."));
        // Guards against Enter confirming the screen and also leaving a line break in the remark.
        if (confirmed)
            QCOMPARE(rec->Fields().value(QStringLiteral("MEGJ")).toString(), QStringLiteral("első"));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // A keyboard user tabs through the remark box like through any other field.
    void tabLeavesRemark()
    {
        TestDb &t = sqlite();
        const int id = customer(t, QStringLiteral("Tabulátor Kft."));
        Workstation ws(t);
        auto rec = ws.record(QStringLiteral("UGYFEL"), 0, QStringLiteral("UGYFID"), id);
        frmTesztUgyfel screen;
        CRecord *r = rec.get();
        screen.Load();
        screen.ini(r, true);
        QString remark;
        QWidget *after = nullptr;
        QTimer::singleShot(0, &screen, [&] {
            screen.ui.txtMEGJ->setFocus();
            // A known text, so a tab character typed into the box instead of moving the focus
            // would make the comparison fail.
            screen.ui.txtMEGJ->setPlainText(QStringLiteral("első"));
            QTest::keyClick(screen.ui.txtMEGJ, Qt::Key_Tab);
            remark = screen.ui.txtMEGJ->toPlainText();
            // Taken before close; the widget itself is a child of the screen, so the pointer stays
            // valid for the checks.
            after = screen.focusWidget();
            screen.close();
        });
        screen.ShowModal();
        QCOMPARE(remark, QStringLiteral("első"));
        QVERIFY(after);
        // The OK button follows the remark box in the tab order.
        QCOMPARE(after->objectName(), QStringLiteral("cmdOK"));
    }

    // The list data opens the screen and saves only what was confirmed.
    void listSave_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("bUpdate");
        QTest::addColumn<QString>("leave");  // "enter", "click", "esc", "cancel", "close"
        QTest::addColumn<bool>("saved");
        // The engine's name is part of each tag, and the tags become part of customer names, so
        // rows on the same database cannot count each other's customers.
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QLatin1Char(' ');
            QTest::newRow(qPrintable(n + "insert, Enter")) << e << false << "enter" << true;
            QTest::newRow(qPrintable(n + "insert, OK button")) << e << false << "click" << true;
            QTest::newRow(qPrintable(n + "insert, Esc")) << e << false << "esc" << false;
            QTest::newRow(qPrintable(n + "update, Enter")) << e << true << "enter" << true;
            QTest::newRow(qPrintable(n + "update, cancel button")) << e << true << "cancel" << false;
            // "close" has no branch in the driver's action: the name is typed, then the leaving is
            // left to the closing() wrapper.
            QTest::newRow(qPrintable(n + "update, close box")) << e << true << "close" << false;
        }
    }
    void listSave()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, bUpdate);
        QFETCH(QString, leave);
        QFETCH(bool, saved);
        TestDb &t = db(engine);
        // Made for inserts too, though only the update rows open it.
        const int id = customer(t, QStringLiteral("Régi név ") + QTest::currentDataTag());
        const QString name = QStringLiteral("Mentett ") + QTest::currentDataTag();
        Workstation ws(t);
        frmTesztUgyfel screen;
        CListDef def;
        customerList(def);
        // The list data works on the workstation's own connection, while the checks read through
        // the test database.
        CListData list(ws.ado());
        QVERIFY(list.ini(def));
        // Puts the screen and the table definition under the name UGYFEL; AktItem then picks that
        // entry, and Insert and Update open its screen.
        list.AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), 0,
                     QStringLiteral("Az ügyfél adat"));
        QVERIFY(list.AktItem(QStringLiteral("UGYFEL")));

        // Must exist before Insert or Update is called, because that call stays inside the modal
        // screen until it is left.
        ModalDriver driver({closing([&](QWidget *) {
            typeCustomer(screen, name);
            if (leave == QLatin1String("enter"))
                QTest::keyClick(screen.ui.txtNEV, Qt::Key_Return);
            else if (leave == QLatin1String("click"))
                QTest::mouseClick(screen.ui.cmdOK, Qt::LeftButton);
            else if (leave == QLatin1String("esc"))
                QTest::keyClick(screen.ui.txtNEV, Qt::Key_Escape);
            else if (leave == QLatin1String("cancel"))
                QTest::mouseClick(screen.ui.cmdCancel, Qt::LeftButton);
        })});
        // The result has to say whether a row was saved, so Esc, cancel and the close box all give
        // false.
        const bool result = bUpdate ? list.Update({QStringLiteral("UGYFID"), id}) : list.Insert();
        QCOMPARE(driver.handled(), 1);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(result, saved);
        QCOMPARE(countNamed(t, name), saved ? 1 : 0);
        // Compares in both directions: the stored name equals the new one after a save and differs
        // from it otherwise.
        if (bUpdate)
            QCOMPARE(customerName(t, id) == name, saved);
        // The screen showed "Közület", but the table must hold its code.
        if (saved && !bUpdate)
            QCOMPARE(scalar(t, QStringLiteral("SELECT TIPUS FROM UGYFEL WHERE NEV = ?"), {name}).toString(),
                     QStringLiteral("3"));
    }

    // The screen object outlives an opening: OK once does not make the next close box save.
    void closeBoxAfterOk()
    {
        TestDb &t = sqlite();
        const int id = customer(t, QStringLiteral("Kétszer Kft."));
        Workstation ws(t);
        frmTesztUgyfel screen;
        CListDef def;
        customerList(def);
        CListData list(ws.ado());
        QVERIFY(list.ini(def));
        list.AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), 0,
                     QStringLiteral("Az ügyfél adat"));
        list.AktItem(QStringLiteral("UGYFEL"));
        auto rename = [&](const QString &to, bool confirm) {
            // The text and the flag are captured by value because the action runs after rename has
            // returned; the screen outlives both drivers and goes by reference.
            return closing([&screen, to, confirm](QWidget *) {
                screen.ui.txtNEV->setText(to);
                if (confirm)
                    QTest::keyClick(screen.ui.txtNEV, Qt::Key_Return);
            });
        };
        {
            // The braces end the first driver before the second one is made, so each handles its
            // own opening.
            ModalDriver driver({rename(QStringLiteral("Első mentés"), true)});
            QVERIFY(list.Update({QStringLiteral("UGYFID"), id}));
            QCOMPARE(driver.handled(), 1);
        }
        ModalDriver driver({rename(QStringLiteral("Második"), false)});
        // The close box follows an earlier OK on the same screen object; the flag set by that OK
        // must be gone by now.
        QVERIFY(!list.Update({QStringLiteral("UGYFID"), id}));
        QCOMPARE(driver.handled(), 1);
        QCOMPARE(customerName(t, id), QStringLiteral("Első mentés"));
    }

    // A new customer from beside the product's customer combo.
    void comboRecordNew_data()
    {
        // A saved customer joins the combo's list but is not chosen: the product keeps the
        // customer shown before the click.
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("userChose");  // the user picked another customer before the click
        QTest::newRow("saved") << true << false;
        QTest::newRow("saved after choosing another") << true << true;
        QTest::newRow("cancelled") << false << false;
    }
    void comboRecordNew()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, userChose);
        TestDb &t = sqlite();
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const int first = customer(t, QStringLiteral("Első vevő ") + tag);
        // A second customer, so the user has something else to pick in the "choosing another" row.
        customer(t, QStringLiteral("Második vevő ") + tag);
        const QString newName = QStringLiteral("Új vevő ") + tag;
        Workstation ws(t);
        auto rec = ws.record(QStringLiteral("TERMEK"));
        // Set before ini, which puts the record's value into the combo.
        rec->Fields().find(QStringLiteral("UGYFID"))->Value = first;
        frmTesztTermek product;
        CRecord *r = rec.get();
        product.Load();
        product.ini(r, false);
        product.show();
        QCOMPARE(product.ui.cmbUGYFID->currentText(), QStringLiteral("Első vevő ") + tag);
        // This changes the combo alone. The record still holds the first customer, as the last
        // check of the case confirms.
        if (userChose)
            product.ui.cmbUGYFID->setCurrentIndex(product.ui.cmbUGYFID->findText(QStringLiteral("Második vevő ") + tag));
        const QString shown = product.ui.cmbUGYFID->currentText();

        QString customerTitle;
        ModalDriver driver({closing([&](QWidget *) {
            // The title is read while the customer screen is open, then the form is filled and
            // left by Enter or Esc.
            customerTitle = header(&product.customer);
            typeCustomer(product.customer, newName);
            QTest::keyClick(product.customer.ui.txtNEV, confirm ? Qt::Key_Return : Qt::Key_Escape);
        })});
        QTest::mouseClick(product.ui.insUGYFID, Qt::LeftButton);
        QCOMPARE(driver.handled(), 1);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(customerTitle, QStringLiteral("Ügyfél felvitel"));
        QCOMPARE(countNamed(t, newName), confirm ? 1 : 0);
        QCOMPARE(comboEntries(product.ui.cmbUGYFID).contains(newName), confirm);
        // The combo's list was reloaded after a save, yet the current text must be the one noted
        // before the click.
        QCOMPARE(product.ui.cmbUGYFID->currentText(), shown);
        QCOMPARE(rec->Fields().value(QStringLiteral("UGYFID")).toInt(), first);
    }

    void comboRecordModify()
    {
        TestDb &t = sqlite();
        customer(t, QStringLiteral("Alma Bt."));
        const int chosen = customer(t, QStringLiteral("Körte Bt."));
        Workstation ws(t);
        auto rec = ws.record(QStringLiteral("TERMEK"));
        rec->Fields().find(QStringLiteral("UGYFID"))->Value = chosen;
        frmTesztTermek product;
        CRecord *r = rec.get();
        product.Load();
        product.ini(r, false);
        product.show();
        // Counted before the change, to show afterwards that the entry was renamed and not added a
        // second time.
        const int entries = product.ui.cmbUGYFID->count();

        QString customerTitle, shownName;
        ModalDriver driver({closing([&](QWidget *) {
            customerTitle = header(&product.customer);
            // The old name in the box proves that the button opened the customer chosen in the
            // combo.
            shownName = product.customer.ui.txtNEV->text();
            product.customer.ui.txtNEV->setText(QStringLiteral("Körte Zrt."));
            QTest::keyClick(product.customer.ui.txtNEV, Qt::Key_Return);
        })});
        QTest::mouseClick(product.ui.updUGYFID, Qt::LeftButton);
        QCOMPARE(driver.handled(), 1);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(customerTitle, QStringLiteral("Ügyfél módosítás"));
        QCOMPARE(shownName, QStringLiteral("Körte Bt."));
        QCOMPARE(customerName(t, chosen), QStringLiteral("Körte Zrt."));
        QCOMPARE(product.ui.cmbUGYFID->currentText(), QStringLiteral("Körte Zrt."));
        // The new text alone would not show that it is the same customer, so the combo's value is
        // compared with the id too.
        QCOMPARE(ComboValue(nullptr, product.ui.cmbUGYFID), QString::number(chosen));
        QCOMPARE(product.ui.cmbUGYFID->count(), entries);
    }

    void comboRecordModifyNeedsChoice()
    {
        Workstation ws(sqlite());
        auto rec = ws.record(QStringLiteral("TERMEK"));
        frmTesztTermek product;
        CRecord *r = rec.get();
        product.Load();
        product.ini(r, false);
        product.show();
        QCOMPARE(product.ui.cmbUGYFID->currentText(), QString());
        // A driver without actions, there to count: any modal screen that opened would show in
        // handled().
        ModalDriver driver({});
        QTest::mouseClick(product.ui.updUGYFID, Qt::LeftButton);
        // Gives a screen opened by a queued event the chance to appear before the count is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(driver.handled(), 0);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Először válasszon tételt a módosításhoz!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Módosítás!"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
    }

    // The new button beside a code combo of a data screen adds a value of the screen's code type.
    void codeValueBesideCombo()
    {
        TestDb &t = sqlite();
        const int id = customer(t, QStringLiteral("Kódos Kft."));
        Workstation ws(t);
        auto rec = ws.record(QStringLiteral("UGYFEL"), 0, QStringLiteral("UGYFID"), id);
        frmTesztUgyfel screen;
        CRecord *r = rec.get();
        screen.Load();
        screen.ini(r, true);
        screen.show();
        QCOMPARE(screen.ui.cmbTIPUS->currentText(), QStringLiteral("Cég/Vállalkozás"));
        // A choice not yet read back: the combo says "Közület" while the record still has code 2.
        // Adding a code must leave both as they are.
        screen.ui.cmbTIPUS->setCurrentIndex(screen.ui.cmbTIPUS->findText(QStringLiteral("Közület")));

        QString kodtip, kodert;
        ModalDriver driver({closing([&](QWidget *dialog) {
            // The dialog fills in the code type and the new code itself; the test types just the
            // name.
            kodtip = dialog->findChild<QLineEdit *>(QStringLiteral("txtKODTIP"))->text();
            kodert = dialog->findChild<QLineEdit *>(QStringLiteral("txtKODERT"))->text();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("txtKODENEV"));
            name->setText(QStringLiteral("Alapítvány"));
            QTest::keyClick(name, Qt::Key_Return);
        })});
        QTest::mouseClick(screen.ui.insTIPUS, Qt::LeftButton);
        QCOMPARE(driver.handled(), 1);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(kodtip, QStringLiteral("01"));
        QCOMPARE(kodert, QStringLiteral("6"));
        QCOMPARE(scalar(t, QStringLiteral("SELECT KODENEV FROM KODSZOT WHERE KODTIP = '01' AND KODERT = '6'")).toString(),
                 QStringLiteral("Alapítvány"));
        QVERIFY(comboEntries(screen.ui.cmbTIPUS).contains(QStringLiteral("Alapítvány")));
        // The combo was reloaded with the new value, but the user's choice stays and the new value
        // is not selected.
        QCOMPARE(screen.ui.cmbTIPUS->currentText(), QStringLiteral("Közület"));
        QCOMPARE(rec->Fields().value(QStringLiteral("TIPUS")).toString(), QStringLiteral("2"));
    }
};

// The screens are widgets, so the main function made here creates a QApplication. The moc file is
// included below because the class with Q_OBJECT stands in a source file.
QTEST_MAIN(TestDataScreen)
#include "tst_datascreen.moc"
