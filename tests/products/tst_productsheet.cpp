// The product sheet: a new sheet's defaults, the unit price, the status line
// of its documents and the drawing and picture buttons, on a logged-in demo
// database with the document folder in the test's own folder.
#include "HuFormat.h"
#include "OfficeTestSupport.h"
#include "ProductFixture.h"
#include "WordCall.h"
#include "frmTermTetelAdat.h"
#include "frmTermekAdat.h"
#include "frmTermekLekerdez.h"

#include <QCalendarWidget>
#include <QDir>

namespace {
// The expected status texts, compared character for character. The fourth case, no document at
// all, is taken from the form's own NoDocuments constant instead.
const QString kDrawingAndPicture = QStringLiteral("A terméklaphoz létezik termék rajz") + QStringLiteral(" és termék kép is egyaránt.");
const QString kDrawingOnly = QStringLiteral("A terméklaphoz létezik termék rajz") + QStringLiteral(", de a képét még nem tároltuk!");
const QString kPictureOnly = QStringLiteral("A terméklaphoz csak a kép dokumentum lett létrehozva.");
}

// One database session serves the whole class, while the record, the screen and the message
// recorder are made anew for each test function and each data row. A test gets a record, passes it
// through open(), works the widgets by object name and then compares labels, files or recorded
// messages. Documents from the previous row are deleted in init(), so file checks start from an
// empty state.
class TestProductSheet : public QObject
{
    Q_OBJECT
    Program m_program;
    MessageRecorder *m_msgs = nullptr;
    // The screen works on a record owned by m_rec, so it has to be destroyed first. Members die in
    // reverse order of declaration, which is why cleanup() resets the two explicitly.
    std::unique_ptr<frmTermekAdat> m_screen;
    std::unique_ptr<CRecord> m_rec;

    // Takes over the record and shows the sheet for it: bUpdate is false for a new record and true
    // for a stored one. A null record or a window not exposed in time gives false, so callers wrap
    // the call in QVERIFY.
    bool open(std::unique_ptr<CRecord> rec, bool bUpdate)
    {
        if (!rec)
            return false;
        m_rec = std::move(rec);
        m_screen = std::make_unique<frmTermekAdat>();
        m_screen->Load();
        // Only a plain pointer is handed over; m_rec stays the owner, and tests read field values
        // through it later.
        CRecord *r = m_rec.get();
        m_screen->ini(r, bUpdate);
        m_screen->show();
        return QTest::qWaitForWindowExposed(m_screen.get());
    }
    QString status() { return child<QLabel>(m_screen.get(), "DocLetezes")->text(); }
    // An empty file is enough, because the status line is tested on a document's existence. A
    // failed open marks the test as failed but returns from this helper only.
    static void touch(const QString &name)
    {
        QFile f(WordCall::DocumentPath(name, QStringLiteral(".doc")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    static void clearDocuments()
    {
        // The pattern catches "Termék_rajz_..." and "Termék_kép_..." but spares RajzMinta.ott and
        // KépMinta.ott, which are copied only once for the whole run.
        QDir dir(WordCall::docFolder());
        for (const QString &f : dir.entryList({QStringLiteral("Term*")}, QDir::Files))
            dir.remove(f);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_program.start(Engine::Sqlite), qPrintable(m_program.error()));
        // QFile::copy creates no directories, so the folder has to exist before the templates are
        // copied.
        QDir().mkpath(WordCall::docFolder());
        // With the variable unset this becomes "/DOC/", and the copy below fails unless templates
        // happen to be there.
        const QString shipped = qEnvironmentVariable("ZV_PROGRAM_DIR") + QStringLiteral("/DOC/");
        // The copy also fails when the target exists, so the folder must not hold these templates
        // at the start. The name is appended directly, so docFolder() has to end in a separator.
        for (const char *t : {"RajzMinta.ott", "KépMinta.ott"})
            QVERIFY(QFile::copy(shipped + QString::fromUtf8(t), WordCall::docFolder() + QString::fromUtf8(t)));
    }
    void cleanupTestCase()
    {
        m_screen.reset();
        m_rec.reset();
        m_program.stop();
    }
    void init()
    {
        // The recorder is in place before a screen exists, so messages raised while opening are
        // caught too.
        m_msgs = new MessageRecorder;
        clearDocuments();
    }
    void cleanup()
    {
        // Runs after failed tests as well; resetting an empty pointer does nothing, so tests that
        // never called open() need no special case.
        m_screen.reset();
        m_rec.reset();
        delete m_msgs;
        m_msgs = nullptr;
    }

    void newSheet()
    {
        QVERIFY(open(newRecord(QStringLiteral("TERMEK")), false));
        QCOMPARE(child<QLineEdit>(m_screen.get(), "txtVONDAT")->text(), HuFormat::dateText(Clock::today()));
        QVERIFY(!child<QCheckBox>(m_screen.get(), "chkGARN")->isChecked());
        QCOMPARE(status(), frmTermekAdat::NoDocuments);
        // A record without a calculated price must show 0, not a blank label.
        QCOMPARE(child<QLabel>(m_screen.get(), "lblEGYSAR")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(m_screen.get(), "lblHeader")->text(), QStringLiteral("Terméklap felvitel"));
    }

    // The status line by the documents that exist under the stored customer and name.
    void documentStatus_data()
    {
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << true << true << kDrawingAndPicture;
        QTest::newRow("drawing only") << true << false << kDrawingOnly;
        QTest::newRow("picture only") << false << true << kPictureOnly;
        QTest::newRow("none") << false << false << frmTermekAdat::NoDocuments;
    }
    // The files are created before open(), since the status is read straight after it. Their names
    // must match product 1 exactly: kind, customer number 1, underscore, product name.
    void documentStatus()
    {
        QFETCH(bool, drawing);
        QFETCH(bool, picture);
        QFETCH(QString, shown);
        // "Tolókapu 4 m" of customer 1.
        if (drawing)
            touch(QStringLiteral("Termék_rajz_1_Tolókapu 4 m"));
        if (picture)
            touch(QStringLiteral("Termék_kép_1_Tolókapu 4 m"));
        QVERIFY(open(loadRecord(QStringLiteral("TERMEK"), QStringLiteral("TERMID"), 1), true));
        QCOMPARE(status(), shown);
        // The expected text is formatted from the record's own price, so the test does not depend
        // on a particular demo amount.
        QCOMPARE(child<QLabel>(m_screen.get(), "lblEGYSAR")->text(),
                 HuFormat::numberText(m_rec->Fields().value(QStringLiteral("EGYSAR")).toDouble()));
    }

    void neverCalculatedShowsZero()
    {
        QVERIFY(open(loadRecord(QStringLiteral("TERMEK"), QStringLiteral("TERMID"), 18), true));
        // Confirms the premise that product 18 has no stored price; without it the 0 below could
        // be a real price.
        QVERIFY(HuFormat::valueText(m_rec->Fields().value(QStringLiteral("EGYSAR"))).isEmpty());
        QCOMPARE(child<QLabel>(m_screen.get(), "lblEGYSAR")->text(), QStringLiteral("0"));
    }

    // The first press creates the picture from its template and fills it; the second only opens it.
    void pictureTwice()
    {
        LauncherRecorder launcher;
        QVERIFY(open(loadRecord(QStringLiteral("TERMEK"), QStringLiteral("TERMID"), 1), true));
        const QString path = WordCall::DocumentPath(QStringLiteral("Termék_kép_1_Tolókapu 4 m"), QStringLiteral(".doc"));
        // Guards the premise: a leftover picture would make the first press take the path of the
        // second.
        QVERIFY(!QFile::exists(path));
        click(child<QAbstractButton>(m_screen.get(), "cmdKEP"));
        QVERIFY(QFile::exists(path));
        // Despite its .doc ending the document is a ZIP package, made from an .ott template, with
        // its text in content.xml.
        const QByteArray content = ZipRead::entry(path, "content.xml");
        // The name is looked for first, because unreadable, empty content would pass the next
        // check, that the escaped TERMEK placeholder is gone.
        QVERIFY(content.contains(QStringLiteral("Tolókapu 4 m").toUtf8()));
        QVERIFY(!content.contains("&lt;TERMEK&gt;"));
        const QDateTime written = QFileInfo(path).lastModified();
        click(child<QAbstractButton>(m_screen.get(), "cmdKEP"));
        // Both presses must launch the same path, and the unchanged modification time shows that
        // the second did not write the file again.
        QCOMPARE(launcher.paths, (QStringList{path, path}));
        QCOMPARE(QFileInfo(path).lastModified(), written);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // A new sheet with a customer and a name gets its drawing before it is saved.
    void drawingBeforeSaving_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("created");
        QTest::newRow("customer and name") << true << "Új Kapu" << true;
        QTest::newRow("no customer") << false << "Új Kapu" << false;
        QTest::newRow("no name") << true << "" << false;
    }
    void drawingBeforeSaving()
    {
        QFETCH(bool, customer);
        QFETCH(QString, name);
        QFETCH(bool, created);
        LauncherRecorder launcher;
        QVERIFY(open(newRecord(QStringLiteral("TERMEK")), false));
        auto *combo = child<QComboBox>(m_screen.get(), "cmbUGYFID");
        // Index 0 picks the first customer and -1 leaves the box without a selection.
        combo->setCurrentIndex(customer ? 0 : -1);
        retype(child<QLineEdit>(m_screen.get(), "txtNEV"), name);
        click(child<QAbstractButton>(m_screen.get(), "cmdRAJZ"));
        // A missing part stays empty in the path: without a customer it is "Termék_rajz__Új
        // Kapu.doc". The check thus also proves that no half-named file was written.
        const QString ugyfid = customer ? combo->itemData(0).toString() : QString();
        const QString path =
            WordCall::DocumentPath(QStringLiteral("Termék_rajz_") + ugyfid + QLatin1Char('_') + name, QStringLiteral(".doc"));
        QCOMPARE(QFile::exists(path), created);
        QCOMPARE(launcher.paths.size(), created ? 1 : 0);
        if (!created) {
            // QCOMPARE leaves the function on a mismatch, so boxes[0] is read only when there is
            // exactly one message.
            QCOMPARE(m_msgs->boxes.size(), 1);
            QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Előbb válassza ki az ügyfelet, majd adja meg a termék nevét!"));
            QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Ügyfél és név"));
        }
    }

    // Every control of the three screens that takes a label finds a Hungarian
    // caption and tooltip; the surcharge boxes carry a tooltip only.
    void everyTagLabelled()
    {
        // The forms are only constructed, neither loaded nor shown, so the tags have to be set by
        // their constructors.
        frmTermekLekerdez query;
        frmTermekAdat sheet;
        frmTermTetelAdat element;
        // Matched against the first three letters of the object name, so "lblEGYSAR" counts
        // through "lbl". Widgets with other prefixes or an empty tag are passed over.
        const QStringList prefixes{"cim", "lbl", "cmd", "chk", "opt", "grd", "ins", "upd", "txt"};
        QSet<QString> tags;
        for (QWidget *form : std::initializer_list<QWidget *>{&query, &sheet, &element})
            for (QWidget *w : form->findChildren<QWidget *>())
                if (prefixes.contains(w->objectName().left(3)) && !w->property("tag").toString().isEmpty())
                    tags.insert(w->property("tag").toString());
        // Keeps the loop from passing with nothing to check, for instance if the tag property were
        // no longer set.
        QVERIFY(tags.size() > 40);
        const QSet<QString> boxesOnly{"ZSIRTL", "ROZSDL", "FOSZFL", "CSOMAGL", "SZALLITL", "GRID"};
        for (const QString &tag : std::as_const(tags)) {
            DbRows r;
            QVERIFY(m_program.db().adminSql(QStringLiteral("SELECT TARTALOM, MAGYARAZAT FROM CIMKE WHERE KULCS = ?"), {tag}, &r));
            // A missing key and a duplicate one both fail here, before the row is indexed.
            QVERIFY2(r.rows.size() == 1, qPrintable(tag));
            QVERIFY2(!r.rows[0][1].toString().isEmpty(), qPrintable(tag));
            // Works in both directions: "GRID" must have an empty caption, and a tag outside the
            // set must have a filled one.
            QVERIFY2(r.rows[0][0].toString().isEmpty() == boxesOnly.contains(tag), qPrintable(tag));
        }
    }

    // The calendar writes the chosen date and follows a typed one.
    void calendar()
    {
        QVERIFY(open(newRecord(QStringLiteral("TERMEK")), false));
        auto *cal = child<QCalendarWidget>(m_screen.get(), "calDATUM");
        auto *date = child<QLineEdit>(m_screen.get(), "txtVONDAT");
        QVERIFY(!cal->isVisible());
        retype(date, QStringLiteral("2026.03.15"));
        QCOMPARE(cal->selectedDate(), QDate(2026, 3, 15));
        click(child<QAbstractButton>(m_screen.get(), "cmdDATE"));
        QVERIFY(cal->isVisible());
        // The signal is emitted directly, which avoids having to find the day's cell on the
        // screen.
        emit cal->clicked(QDate(2026, 4, 2));
        QCOMPARE(date->text(), QStringLiteral("2026.04.02"));
        QVERIFY(!cal->isVisible());
        // Leaving it for another field without picking a day closes it too.
        m_screen->activateWindow();
        // A widget gets keyboard focus only in an active window, so without this wait the focus
        // change below might not happen.
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        click(child<QAbstractButton>(m_screen.get(), "cmdDATE"));
        QVERIFY(cal->isVisible());
        child<QWidget>(m_screen.get(), "txtMEGJ")->setFocus(Qt::MouseFocusReason);
        // Polls, because the closing may need a turn of the event loop.
        QTRY_VERIFY(!cal->isVisible());
        QCOMPARE(date->text(), QStringLiteral("2026.04.02"));
    }
};

QTEST_MAIN(TestProductSheet)
#include "tst_productsheet.moc"
