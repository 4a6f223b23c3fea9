/*
 * Drives the report chooser and the per-screen report object through real modal windows and checks
 * what is offered, selected and remembered. The database, the login, the code dictionary and the
 * report engine are members built together by open and shared between tests, which reopen them
 * when they need another engine. Show blocks until the dialog closes, so a test queues its dialog
 * step first and that step has to close the window. Message boxes go to a recorder that is emptied
 * before each test.
 */
#include "AppPaths.h"
#include "CKodSzotar.h"
#include "CListak.h"
#include "CReport.h"
#include "DbFixture.h"
#include "Labels.h"
#include "MessageRecorder.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "SystemParams.h"
#include "frmListak.h"

#include <QPushButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// The literals hold accented letters as UTF-8 bytes, so they are decoded explicitly.
QString str(const char *s) { return QString::fromUtf8(s); }

// Texts from top to bottom; the tests compare the order as well as the content.
QStringList entries(QListWidget *l)
{
    QStringList s;
    for (int i = 0; i < l->count(); ++i)
        s << l->item(i)->text();
    return s;
}

// Runs `step` on the chooser once its modal loop runs; the step closes it.
void whenChooserOpens(std::function<void(frmListak *)> step)
{
    // A zero timer fires as soon as an event loop runs, here the modal loop inside Show. It
    // therefore has to be queued before Show, with no other event loop running in between.
    QTimer::singleShot(0, [step] {
        auto *dlg = qobject_cast<frmListak *>(QApplication::activeModalWidget());
        if (!dlg) {
            QWARN("no report chooser open");
            // Closes whatever modal window is up, as its loop would otherwise go on waiting. The
            // warning does not fail the test by itself; the caller's checks see that the step set
            // nothing.
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        step(dlg);
    });
}
}

// The report chooser and the report object of the query screens, on the
// report groups of the seed data, under the offscreen platform.
class TestListak : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    // The members are declared in order of dependence: the harness uses the database's settings,
    // and the dictionary and the report use the harness's connection. Destruction runs in reverse,
    // so users go before what they use.
    std::unique_ptr<AdoHarness> m_h;
    std::unique_ptr<CKodSzotar> m_dict;
    std::unique_ptr<CReport> m_report;
    // Owned by the class through a plain pointer: created in initTestCase, deleted in
    // cleanupTestCase.
    MessageRecorder *m_msgs = nullptr;

    // Replaces the whole fixture with one for the given engine. The old objects go first,
    // dependants before the connection they use, and the database is exchanged last. A failed
    // check returns from this helper only, not from the test that called it.
    void open(Engine e)
    {
        // The global pointer is cleared before the dictionary it points to is destroyed.
        SetKodSzotar(nullptr);
        m_dict.reset();
        m_report.reset();
        m_h.reset();
        m_db = std::make_unique<TestDb>(e);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_h = std::make_unique<AdoHarness>(m_db->ini());
        QCOMPARE(m_h->logIn(str("ADMIN"), TestDb::AdminPassword), 0);
        m_h->ado->Labels().Load(*m_h->ado);
        // The store belongs to the connection of the new harness, so it has to be registered again
        // on each reopening.
        SetLabelStore(&m_h->ado->Labels());
        LoadSystemParams(*m_h->ado);
        m_dict = std::make_unique<CKodSzotar>(*m_h->ado);
        m_dict->DefineStandardLists();
        // Registered only once its standard lists are defined, so no form finds a half-filled
        // dictionary.
        SetKodSzotar(m_dict.get());
        m_report = std::make_unique<CReport>(*m_h->ado);
    }

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test leave out the test functions altogether.
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        AppPaths::setProgramFolder(qEnvironmentVariable("ZV_PROGRAM_DIR"));
        m_msgs = new MessageRecorder;
        open(Engine::Sqlite);
    }
    void cleanupTestCase()
    {
        // Both global pointers are cleared before the objects behind them are destroyed.
        SetKodSzotar(nullptr);
        SetLabelStore(nullptr);
        m_dict.reset();
        m_report.reset();
        m_h.reset();
        m_db.reset();
        delete m_msgs;
        AppPaths::setProgramFolder(QString());
    }
    void init() { m_msgs->clear(); }

    // Which reports each screen offers, on both engines.
    void groups_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("names");
        const QStringList tickets{str("Termékjegyek ügyfelenként"), str("Munkalap (napi munkaprogram)")};
        for (Engine e : TestDb::engines()) {
            // The engine name is part of the row tag, which keeps the same group apart on
            // different engines.
            const QString en = TestDb::engineName(e) + QLatin1Char(' ');
            auto row = [&](const char *group, const QStringList &names) {
                QTest::newRow(qPrintable(en + str(group))) << e << str(group) << names;
            };
            row("frm001", {str("Ügyfelek listája")});
            row("frm002", {str("Alapanyagkészlet RAL szám szerint")});
            row("frm003", {str("Dolgozók listája")});
            row("frm004", {str("Terméklapok termékelemekkel")});
            row("frm005", tickets + QStringList{str("Számlázandó tételek ügyfelenként")});
            // Same group as the row above but with a capital F: the lookup has to ignore case.
            row("Frm005", tickets + QStringList{str("Számlázandó tételek ügyfelenként")});
            row("frm006", {str("Dolgozói bérek havonta")});
            // frm016 and Frm000 offer the two ticket reports without the list of items to be
            // invoiced that frm005 adds.
            row("frm016", tickets);
            row("Frm000", tickets);
        }
    }
    void groups()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, group);
        QFETCH(QStringList, names);
        // Rows are ordered by engine, so the costly rebuild happens when the engine changes and
        // not for each row.
        if (m_db->engine() != engine)
            open(engine);
        CListak listak;
        listak.Init(m_report.get(), str("Rep001"), group);
        QStringList shown;
        // The step writes to locals by reference; this works because Show returns only after the
        // dialog has closed.
        whenChooserOpens([&](frmListak *dlg) {
            shown = entries(dlg->lstLISTA());
            dlg->reject();
        });
        listak.Show();
        QCOMPARE(shown, names);
    }

    void chooserOpensOnCurrentReport()
    {
        if (m_db->engine() != Engine::Sqlite)
            open(Engine::Sqlite);
        CListak listak;
        // This login is not one of those that keep the screen's own group, so ReportGroupFor turns
        // frm016 into Frm000.
        listak.Init(m_report.get(), str("Rep010"), ReportGroupFor(str("frm016"), str("vargal")));
        QCOMPARE(listak.indextag, str("Frm000"));
        QString caption, header, selected;
        bool okDefault = false;
        whenChooserOpens([&](frmListak *dlg) {
            caption = dlg->windowTitle();
            header = dlg->findChild<QLabel *>(str("lblHeader"))->text();
            okDefault = dlg->findChild<QPushButton *>(str("cmdOK"))->isDefault();
            // currentItem is null when nothing is current; the empty string then fails the
            // comparison below instead of crashing here.
            selected = dlg->lstLISTA()->currentItem() ? dlg->lstLISTA()->currentItem()->text() : QString();
            // Sent to the list, where a user's focus would be, so the key has to travel on to the
            // dialog to cancel it.
            QTest::keyClick(dlg->lstLISTA(), Qt::Key_Escape);
        });
        listak.Show();
        QCOMPARE(caption, str("Listák"));
        QCOMPARE(header, str("Nyomtatható listák"));  // labels applied
        QVERIFY(okDefault);
        QCOMPARE(selected, str("Munkalap (napi munkaprogram)"));
        // Esc cancels: the current report stays.
        QVERIFY(!listak.RendBenClk());
        QCOMPARE(listak.index, str("Rep010"));
        QCOMPARE(listak.RptListaName(), str("Munkalap (napi munkaprogram)"));
    }

    void doubleClickConfirms()
    {
        CListak listak;
        listak.Init(m_report.get(), str("Rep010"), str("frm005"));
        whenChooserOpens([](frmListak *dlg) {
            QListWidget *l = dlg->lstLISTA();
            QListWidgetItem *item = l->findItems(str("Termékjegyek ügyfelenként"), Qt::MatchExactly).value(0);
            QVERIFY(item);
            // A real double-click: press and release, then the double-click and release.
            const QPoint at = l->visualItemRect(item).center();
            // The clicks go to the viewport because visualItemRect gives viewport coordinates and
            // the view takes its mouse events there.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
            // If the double-click did not confirm, rejecting lets Show return; RendBenClk is then
            // false and the test fails instead of hanging.
            if (dlg->isVisible())
                dlg->reject();
        });
        listak.Show();
        QVERIFY(listak.RendBenClk());
        QCOMPARE(listak.index, str("Rep007"));
        QCOMPARE(listak.RptListaName(), str("Termékjegyek ügyfelenként"));

        // The next time the chooser opens on the report chosen last; Enter confirms it.
        QString selected;
        whenChooserOpens([&](frmListak *dlg) {
            selected = dlg->lstLISTA()->currentItem()->text();
            QTest::keyClick(dlg->lstLISTA(), Qt::Key_Return);
        });
        listak.Show();
        QCOMPARE(selected, str("Termékjegyek ügyfelenként"));
        QVERIFY(listak.RendBenClk());
        QCOMPARE(listak.index, str("Rep007"));
    }

    // A current report the group does not offer: nothing selected, OK gives "",
    // and printing that looks for ".rpt".
    void nothingSelected()
    {
        CListak listak;
        // frm001 offers the customer list, Rep001, and nothing else, so Rep004 cannot be
        // preselected.
        listak.Init(m_report.get(), str("Rep004"), str("frm001"));
        bool none = false;
        whenChooserOpens([&](frmListak *dlg) {
            none = dlg->lstLISTA()->selectedItems().isEmpty();
            dlg->findChild<QPushButton *>(str("cmdOK"))->click();
        });
        listak.Show();
        QVERIFY(none);
        QVERIFY(listak.RendBenClk());
        QCOMPARE(listak.index, QString());
        listak.Printing(listak.index, listak.RptListaName(), {});
        // The recorder was empty at the start, so a count of one also shows that the chooser
        // itself raised no message.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text,
                 str("Hiányzó listafile: ") + AppPaths::joinPath(AppPaths::programFolder(), str(".rpt")));
    }

    // Each screen's report object keeps its own group and current report.
    void twoScreens()
    {
        // Both objects share one CReport and are shown in the reverse order of Init. If the group
        // were kept in the shared object, the customers' chooser would show the employees' list,
        // as that Init ran last.
        CListak customers, employees;
        customers.Init(m_report.get(), str("Rep001"), str("frm001"));
        employees.Init(m_report.get(), str("Rep003"), str("frm003"));
        QStringList shown;
        auto look = [&](frmListak *dlg) {
            shown = entries(dlg->lstLISTA());
            QTest::keyClick(dlg->lstLISTA(), Qt::Key_Return);
        };
        whenChooserOpens(look);
        employees.Show();
        QCOMPARE(shown, QStringList{str("Dolgozók listája")});
        whenChooserOpens(look);
        customers.Show();
        QCOMPARE(shown, QStringList{str("Ügyfelek listája")});
        QCOMPARE(customers.index, str("Rep001"));
        QCOMPARE(employees.index, str("Rep003"));
        QCOMPARE(customers.RptListaName(), str("Ügyfelek listája"));
        QCOMPARE(employees.RptListaName(), str("Dolgozók listája"));
    }

    // Printing shows the pages in the preview window, titled from the system parameters.
    void preview()
    {
        CReport::SetViewer({});  // the report object installs the preview window itself
        CListak listak;
        listak.Init(m_report.get(), str("Rep001"), str("frm001"));
        CFieldList filters;
        filters.add(str("UGYFELNEV"), QString(), FieldType::Text);
        filters.add(str("VAROS"), QString(), FieldType::Text);
        filters.add(str("TIPUS"), QString(), FieldType::Text);
        listak.Printing(str("Rep001"), str("Ügyfelek listája"), filters);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // A QPointer turns null when the window is deleted, which the last check of this test
        // relies on.
        QPointer<ReportPreview> preview = ReportPreview::Last();
        QVERIFY(preview);
        // The part before the dash comes from what LoadSystemParams read in open, the rest is the
        // title of the report.
        QCOMPARE(preview->windowTitle(), str("Raroruzed Zaveduve rendszer (RZV) verzió: 2.0 - Ügyfelek listája"));
        QVERIFY(preview->isVisible());
        // Polls with the event loop running, by default for up to five seconds, as the pages may
        // be ready only after the window is shown.
        QTRY_VERIFY(preview->pageCount() >= 1);
        QVERIFY(preview->findChild<QAction *>(str("savePdfAction")));
        QTemporaryDir dir;
        QVERIFY(preview->SavePdf(dir.filePath(str("ugyfelek.pdf"))));
        // size gives 0 for a missing file too, so this covers both a file not written and an empty
        // one.
        QVERIFY(QFileInfo(dir.filePath(str("ugyfelek.pdf"))).size() > 0);
        preview->close();
        // Deletion after close may wait for the event loop, hence polling instead of a single
        // check.
        QTRY_VERIFY(!preview);  // the window goes with closing
        CReport::SetViewer({});
    }
};

QTEST_MAIN(TestListak)
#include "tst_listak.moc"
