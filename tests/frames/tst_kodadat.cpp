/*
 * Drives KodInsert and KodUpdate through the real frmKodAdat dialog and compares what it showed
 * with what KODSZOT and the combo hold afterwards. A case opens a Workstation on a shared test
 * database, builds a CodeCombo and hands an answer() step to a ModalDriver before the call,
 * because the call comes back only when the dialog has closed. The step fills a Seen record, which
 * the case checks after that. The databases live for the whole run, so rows stored by one case are
 * still there for the next, and a confirmed insert raises the number proposed later for the same
 * code type.
 */
#include "Binding.h"
#include "FrameFixture.h"
#include "frmKodAdat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// At file scope because the factory set in initTestCase hands out its address, which has to stay
// valid until cleanupTestCase clears the factory.
StatusRecorder g_status;

// What the dialog showed when it opened.
struct Seen
{
    QString kodtip, kodert, kodenev, header;
    // All false until the step proves otherwise, so a dialog that never opened cannot pass the
    // checks.
    bool kodtipLocked = false, kodertLocked = false, exitHidden = false, opened = false;
};

// Builds the step that plays the user: it copies the dialog's state into seen, runs meanwhile,
// types the name and ends with Return or Escape. The name and meanwhile are copied into the step,
// but seen is a plain pointer and must outlive it.
ModalDriver::Step answer(Seen *seen, const QString &name, bool confirm, std::function<void()> meanwhile = {})
{
    return closing([=](QWidget *dialog) {
        seen->opened = qobject_cast<frmKodAdat *>(dialog) != nullptr;
        auto *tip = dialog->findChild<QLineEdit *>(QStringLiteral("txtKODTIP"));
        auto *ert = dialog->findChild<QLineEdit *>(QStringLiteral("txtKODERT"));
        auto *nev = dialog->findChild<QLineEdit *>(QStringLiteral("txtKODENEV"));
        if (!tip || !ert || !nev)
            return;
        seen->kodtip = tip->text();
        seen->kodert = ert->text();
        seen->kodenev = nev->text();
        // Locked needs both states; a box that is only disabled or only read-only counts as not
        // locked.
        seen->kodtipLocked = !tip->isEnabled() && tip->isReadOnly();
        seen->kodertLocked = !ert->isEnabled() && ert->isReadOnly();
        seen->header = dialog->findChild<QLabel *>(QStringLiteral("lblHeader"))->text();
        seen->exitHidden = dialog->findChild<QPushButton *>(QStringLiteral("cmdExit"))->isHidden();
        // Falls after the proposed value was recorded and before the name is confirmed, which is
        // the gap where another workstation can take the same value.
        if (meanwhile)
            meanwhile();
        nev->setFocus();
        nev->setText(name);
        QTest::keyClick(nev, confirm ? Qt::Key_Return : Qt::Key_Escape);
    });
}
}

// Owns one TestDb per engine, keyed by the enum's integer value, until cleanupTestCase deletes
// them. The message recorder is replaced around each data row, so the box counts refer to that row
// alone.
class TestKodAdat : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    MessageRecorder *m_msgs = nullptr;

    // The engine must have been opened in initTestCase: an unknown key gives a null pointer, which
    // is dereferenced here.
    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }

    // A combo of one vocabulary as a screen has it, bound to the field TIPUS.
    struct CodeCombo
    {
        // Parent of the combo, so it deletes the combo when the struct goes.
        QWidget host;
        QComboBox *combo;
        CFieldList fields;
        CodeCombo(const QString &kodTip, const QString &selected)
        {
            combo = new QComboBox(&host);
            combo->setObjectName(QStringLiteral("cmbTIPUS"));
            SetControlTag(combo, QStringLiteral("KODOK"));
            fields.add(QStringLiteral("TIPUS"), selected).Permis = 2;
            // Narrows the KODOK section to one code type before the fill, because ComboFill takes
            // its entries from that section and is not told the code type.
            KodSzotar()->Refresh(QStringLiteral("KODOK"), {QStringLiteral("KODTIP"), kodTip});
            ComboFill(combo, *fields.find(QStringLiteral("TIPUS")));
            host.show();
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        Tables().Build();
        CStatusBar::setViewFactory([] { return &g_status; });
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e, false);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            QVERIFY(d->addUser(kUser, QStringLiteral("office"), kPassword));
            // Vocabularies of the cases beside the seeded ones.
            QVERIFY(d->adminSql(QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES "
                                               "('T1', '1', 'Egy'), ('T1', '2', 'Kettő'), ('T1', '10', 'Tíz'), "
                                               "('T3', '5', 'Öt'), ('T4', '1', 'Első')")));
            m_dbs.insert(int(e), d);
        }
    }
    void cleanupTestCase()
    {
        qDeleteAll(m_dbs);
        CStatusBar::setViewFactory({});
    }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    // The next value is the largest leading whole number above 0 plus one, or 1 when there is
    // none. So "7b" counts as 7 and gives 8, and " 12" gives 13. Values compare as numbers: as
    // text "2" would beat "10" and the first row would give 3 instead of 11.
    void nextValue_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("next");
        QTest::newRow("1, 2 and 10") << QStringList{"1", "2", "10"} << 11;
        QTest::newRow("empty vocabulary") << QStringList{} << 1;
        QTest::newRow("nothing above 0") << QStringList{"0", "-4", "x"} << 1;
        QTest::newRow("leading number of a text") << QStringList{"7b", "3"} << 8;
        QTest::newRow("blanks before the number") << QStringList{" 12", "9"} << 13;
    }
    void nextValue()
    {
        QFETCH(QStringList, values);
        QFETCH(int, next);
        QList<CKod> codes;
        // The names are all the same, so only the values can decide the result.
        for (const QString &v : values)
            codes.append(CKod{v, QStringLiteral("név")});
        QCOMPARE(NextKodErtek(codes), next);
    }

    // Each row has a code type of its own, so a value stored by one row cannot shift the proposal
    // of another. T2 gets no rows in initTestCase and starts at 1. T3 holds 5, so 6 is proposed,
    // but the row cancels and nothing is stored.
    void insert_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("kodTip");
        QTest::addColumn<QString>("selected");  // the combo's value before
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("proposed");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QLatin1Char(' ');
            QTest::newRow(qPrintable(n + "customer types")) << e << "01" << "2" << true << "6";
            QTest::newRow(qPrintable(n + "1, 2 and 10")) << e << "T1" << "10" << true << "11";
            QTest::newRow(qPrintable(n + "empty vocabulary")) << e << "T2" << "" << true << "1";
            QTest::newRow(qPrintable(n + "cancelled")) << e << "T3" << "5" << false << "6";
        }
    }
    // A confirmed insert adds the new name to the combo's entries without choosing it: the shown
    // text and the field TIPUS stay as they were, just as after a cancel.
    void insert()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, kodTip);
        QFETCH(QString, selected);
        QFETCH(bool, confirm);
        QFETCH(QString, proposed);
        TestDb &t = db(engine);
        Workstation ws(t);
        CodeCombo c(kodTip, selected);
        const QString shownBefore = c.combo->currentText();
        const QString name = QStringLiteral("Új érték ") + kodTip;

        Seen seen;
        ModalDriver driver({answer(&seen, name, confirm)});
        QCOMPARE(KodInsert(c.combo, kodTip, c.fields), confirm);
        QVERIFY(seen.opened);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // The proposal and the code type are shown and locked.
        QCOMPARE(seen.kodtip, kodTip);
        QCOMPARE(seen.kodert, proposed);
        QVERIFY(seen.kodtipLocked);
        QVERIFY(seen.kodertLocked);
        QCOMPARE(seen.header, QStringLiteral("Kódérték felvitel"));
        QVERIFY(seen.exitHidden);

        // The cancelled row expects "<nincs>", the text that stands for no row found.
        const QVariant stored = scalar(t, QStringLiteral("SELECT KODENEV FROM KODSZOT WHERE KODTIP = ? AND KODERT = ?"),
                                       {kodTip, proposed});
        QCOMPARE(stored.toString(), confirm ? name : QStringLiteral("<nincs>"));
        QCOMPARE(comboEntries(c.combo).contains(name), confirm);
        QCOMPARE(c.combo->currentText(), shownBefore);
        QCOMPARE(c.fields.value(QStringLiteral("TIPUS")).toString(), selected);
    }

    // One row per engine; duplicateRefused_data reuses it.
    void update_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void update()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        Workstation ws(t);
        CodeCombo c(QStringLiteral("01"), QStringLiteral("3"));
        QCOMPARE(c.combo->currentText(), QStringLiteral("Közület"));
        // Counted here instead of written as a number, because the insert case adds an entry to
        // code type 01 on the same database.
        const int entries = c.combo->count();

        Seen seen;
        ModalDriver driver({answer(&seen, QStringLiteral("Közintézmény"), true)});
        QVERIFY(KodUpdate(c.combo, QStringLiteral("01"), c.fields));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(seen.header, QStringLiteral("Kódérték módosítás"));
        QCOMPARE(seen.kodtip, QStringLiteral("01"));
        QCOMPARE(seen.kodert, QStringLiteral("3"));
        QCOMPARE(seen.kodenev, QStringLiteral("Közület"));
        QVERIFY(seen.kodtipLocked);
        QVERIFY(seen.kodertLocked);

        QCOMPARE(scalar(t, QStringLiteral("SELECT KODENEV FROM KODSZOT WHERE KODTIP = '01' AND KODERT = '3'")).toString(),
                 QStringLiteral("Közintézmény"));
        QCOMPARE(c.combo->currentText(), QStringLiteral("Közintézmény"));
        // Only the name changed: the selected entry still gives the code value "3".
        QCOMPARE(ComboValue(nullptr, c.combo), QStringLiteral("3"));
        QCOMPARE(c.combo->count(), entries);
        QVERIFY(!comboEntries(c.combo).contains(QStringLiteral("Közület")));
    }

    // With nothing chosen KodUpdate returns false after one warning, opens no dialog and puts the
    // focus on the combo.
    void updateNeedsChoice()
    {
        Workstation ws(db(Engine::Sqlite));
        CodeCombo c(QStringLiteral("01"), QString());
        QCOMPARE(c.combo->currentText(), QString());
        ModalDriver driver({});
        QVERIFY(!KodUpdate(c.combo, QStringLiteral("01"), c.fields));
        // Lets pending events run first, so a count of 0 really means that no dialog came up.
        QCoreApplication::processEvents();
        QCOMPARE(driver.handled(), 0);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Előbb válasszont tételt a listából!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Elemválasztás!"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
        QCOMPARE(c.host.focusWidget(), c.combo);
    }

    // Another workstation saved the proposed value while the dialog was open.
    void duplicateRefused_data() { update_data(); }
    // T4 holds only "1", so "2" is proposed; the other station stores "2" first, and the save ends
    // in one critical box. The other station's name must survive in the table.
    void duplicateRefused()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        Workstation ws(t);
        CodeCombo c(QStringLiteral("T4"), QStringLiteral("1"));
        Seen seen;
        // Holding t by reference is enough, since the step runs while KodInsert is still being
        // called from here.
        auto otherStation = [&t] {
            t.adminSql(QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('T4', '2', 'Másik gép')"));
        };
        ModalDriver driver({answer(&seen, QStringLiteral("Saját"), true, otherStation)});
        QVERIFY(!KodInsert(c.combo, QStringLiteral("T4"), c.fields));
        QCOMPARE(seen.kodert, QStringLiteral("2"));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QVERIFY2(m_msgs->boxes[0].text.startsWith(
                     QStringLiteral("A felvitel ideje alatt létrejött egy ugyanilyen azonosítójú rekord!")),
                 qPrintable(m_msgs->texts()));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QCOMPARE(scalar(t, QStringLiteral("SELECT KODENEV FROM KODSZOT WHERE KODTIP = 'T4' AND KODERT = '2'")).toString(),
                 QStringLiteral("Másik gép"));
        // The list is not reloaded after a failed save.
        QCOMPARE(comboEntries(c.combo), QStringList{QStringLiteral("Első")});
        // The dictionary section must not have the code either, or a later refill from it would
        // offer the value.
        QVERIFY(!KodSzotar()->Section(QStringLiteral("KODOK"))->Find(QStringLiteral("2")));
    }

    // Works on the dialog without KodInsert, to look at it between two keys: Return with an empty
    // name gives one message and leaves it open, Escape then closes it with brendben() false.
    void emptyValueStaysOpen()
    {
        Workstation ws(db(Engine::Sqlite));
        // Keeps ownership of the record. The dialog gets only the plain pointer, so rec is
        // declared before it and is destroyed after it.
        auto rec = ws.record(QStringLiteral("KODSZOT"));
        rec->Fields().find(QStringLiteral("KODTIP"))->Value = QStringLiteral("01");
        frmKodAdat dialog;
        dialog.Load();
        CRecord *r = rec.get();
        dialog.ini(r, false);
        bool stayedOpen = false;
        // Queued before ShowModal, which blocks; the zero timer fires in the dialog's own event
        // loop. Without the Escape at the end ShowModal would not return.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClick(dialog.findChild<QLineEdit *>(QStringLiteral("txtKODENEV")), Qt::Key_Return);
            stayedOpen = dialog.isVisible();
            QTest::keyClick(dialog.findChild<QLineEdit *>(QStringLiteral("txtKODENEV")), Qt::Key_Escape);
        });
        dialog.ShowModal();
        QVERIFY(stayedOpen);
        QVERIFY(!dialog.brendben());
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Nincs kódérték megadva!"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::NoIcon);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
    }
};

QTEST_MAIN(TestKodAdat)
#include "tst_kodadat.moc"
