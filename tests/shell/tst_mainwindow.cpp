/*
 * Tests the main window, the menu screen and the query screens without a database, with labels
 * served from a small table in memory. initTestCase() fills that table and installs the lookup, so
 * the screens built by the tests find their captions there. Message boxes are caught by a
 * MessageRecorder, which also gives the answers. The login result in App is shared by the tests
 * and decides whether a main window asks before closing, so a test sets it before it builds one.
 */
#include "App.h"
#include "AppPaths.h"
#include "CFVisib.h"
#include "Labels.h"
#include "MessageRecorder.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmAnyagKeszLekerdez.h"
#include "frmBerLekerdez.h"
#include "frmDolgLekerdez.h"
#include "frmMunkaLekerdez.h"
#include "frmTermJegyLekerdez.h"
#include "frmTermekLekerdez.h"
#include "frmUgyfelLekerdez.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {
// The lookup returns pointers into this table, so it is filled completely before a screen asks for
// a label; a later insert could move the entries.
QHash<QString, CFVisSection> g_entries;

// A second call with the same key replaces the earlier entry.
void addEntry(const QString &key, const QString &caption, const QString &tip)
{
    CFVisSection s;
    s.Kulcs = key;
    s.Tartalom = caption;
    s.Magyarazat = tip;
    g_entries.insert(key, s);
}
}

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // The frame keeps the grid's right margin of the design when the screen
    // grows, so a wide design margin leaves a strip of nothing beside the list.
    void queryGridsReachTheRightEdge()
    {
        // A lambda fills the vector because unique_ptr cannot be copied out of an initializer
        // list. The screens are deleted when the test ends.
        const std::vector<std::unique_ptr<QWidget>> screens = [] {
            std::vector<std::unique_ptr<QWidget>> v;
            v.emplace_back(new frmUgyfelLekerdez);
            v.emplace_back(new frmDolgLekerdez);
            v.emplace_back(new frmAnyagKeszLekerdez);
            v.emplace_back(new frmTermekLekerdez);
            v.emplace_back(new frmTermJegyLekerdez);
            v.emplace_back(new frmBerLekerdez);
            v.emplace_back(new frmMunkaLekerdez);
            return v;
        }();
        for (const auto &w : screens) {
            const QWidget *grid = w->findChild<QWidget *>(QStringLiteral("grdGrid"));
            QVERIFY2(grid, qPrintable(w->objectName()));
            // right() is x + width - 1, so the limit of 10 allows nine free pixels: on a screen
            // 800 wide, a grid with right() at 790 leaves 791 to 799 empty and just passes.
            QVERIFY2(w->width() - grid->geometry().right() <= 10, qPrintable(w->objectName()));
        }
    }

    // QTest runs this first wherever it stands in the class. PANEL2 is left out of the table on
    // purpose of the test in menuScreen(), which expects a fallback text for it.
    void initTestCase()
    {
        addEntry(QStringLiteral("MENUFEJ"), QStringLiteral("Funkciók"), QStringLiteral("Dupla kattintással"));
        addEntry(QStringLiteral("PANEL1"), QStringLiteral("Fejlesztő"), QString());
        addEntry(QStringLiteral("RNEV"), QStringLiteral("Raroruzed Zaveduve"), QString());
        addEntry(QStringLiteral("LOGO"), QStringLiteral("Logó"), QStringLiteral("A fejlesztő logója"));
        // Returns null for an unknown key, and otherwise the address of the entry in the table,
        // not of a copy.
        SetLabelLookup([](const QString &key) -> const CFVisSection * {
            auto it = g_entries.constFind(key);
            return it == g_entries.constEnd() ? nullptr : &it.value();
        });
    }
    void cleanupTestCase() { SetLabelLookup({}); }

    // The rows cross the login result with the way of closing and the user's answer. After a
    // cancelled login, -1, the window closes without a question; with 0 or 7 it asks, and the
    // answer decides.
    void closeRequest_data()
    {
        QTest::addColumn<int>("loginResult");
        QTest::addColumn<bool>("closeBox");
        // 0 stands for no prepared answer, in the rows where no question may appear.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");  // empty: closes without asking
        QTest::addColumn<bool>("closes");

        const QString box = QStringLiteral("Ki akar lépni a képernyőből?");
        const QString program = QStringLiteral("Ki akar lépni az alkalmazásból?");
        QTest::newRow("cancelled login, close box") << -1 << true << 0 << "" << true;
        QTest::newRow("cancelled login, program") << -1 << false << 0 << "" << true;
        QTest::newRow("close box, yes") << 0 << true << int(Msg::Yes) << box << true;
        QTest::newRow("close box, no") << 0 << true << int(Msg::No) << box << false;
        QTest::newRow("program, yes") << 0 << false << int(Msg::Yes) << program << true;
        QTest::newRow("program, no") << 0 << false << int(Msg::No) << program << false;
        QTest::newRow("no to the retry question, program") << 7 << false << int(Msg::No) << program << false;
    }
    void closeRequest()
    {
        QFETCH(int, loginResult);
        QFETCH(bool, closeBox);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, closes);

        // Declared before the window, so it is destroyed after it and still catches a message
        // raised while the window goes away.
        MessageRecorder messages;
        if (answer)
            messages.setNextAnswer(answer);
        App::setLoginResult(qint16(loginResult));
        frmMain w;
        w.show();
        bool closed;
        if (closeBox) {
            // The close box is tested through QueryUnload() itself, which returns whether closing
            // is allowed; the other rows go through close() and check the visibility too.
            closed = w.QueryUnload(frmMain::UnloadMode::CloseBox);
        } else {
            closed = w.close();
            QCOMPARE(w.isVisible(), !closed);
        }
        QCOMPARE(closed, closes);
        if (question.isEmpty()) {
            QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.texts()));
        } else {
            QCOMPARE(messages.boxes.size(), 1);
            QCOMPARE(messages.boxes[0].text, question);
            QCOMPARE(messages.boxes[0].title, QStringLiteral("Raroruzed Zaveduve Rendszer"));
            QCOMPARE(messages.boxes[0].icon, Msg::Question);
            QCOMPARE(messages.boxes[0].buttons, Msg::YesNo);
        }
        App::setLoginResult(-1);  // let the window go quietly
    }

    // No database beside the program: the label preload fails and the program ends.
    void loadFailure()
    {
        QTemporaryDir dir;
        AppPaths::setProgramFolder(dir.path());
        AppPaths::setExecutableName(QStringLiteral("zaveduve"));
        MessageRecorder messages;
        // Comes after the program folder is set, because the document folder checked next is
        // derived from it.
        App::CreateGlobals();
        QCOMPARE(App::docFolder(), dir.path() + QStringLiteral("/DOC/"));
        QVERIFY(!App::mainWindow().Load());
        QCOMPARE(messages.boxes.size(), 1);
        QCOMPARE(messages.boxes[0].text, QStringLiteral("Nem sikerült előolvasni a rendszer cimkéket, rövid helszövegét'"));
        QCOMPARE(messages.boxes[0].title, QStringLiteral("Előolvasás"));
        QCOMPARE(messages.boxes[0].icon, Msg::Critical);
        QCOMPARE(messages.boxes[0].buttons, Msg::OkOnly);
        QVERIFY(!App::mainWindow().isVisible());
        // Takes the globals down before the folder is reset, so later tests start without them.
        App::Shutdown();
        AppPaths::setProgramFolder(QString());
    }

    // Builds the menu screen alone and checks the texts, pictures and tree it gets without a
    // login.
    void menuScreen()
    {
        frmMenu m;
        QCOMPARE(m.windowTitle(), QStringLiteral("Menü"));
        QCOMPARE(m.findChild<QLabel *>(QStringLiteral("lblMENUFEJ"))->text(), QStringLiteral("Funkciók"));
        QCOMPARE(m.findChild<QLabel *>(QStringLiteral("lblMENUFEJ"))->toolTip(), QStringLiteral("Dupla kattintással"));
        QCOMPARE(m.findChild<QLabel *>(QStringLiteral("cimPANEL1"))->text(), QStringLiteral("Fejlesztő:"));
        // PANEL2 has no entry in the table, so its caption falls back to "*", while PANEL1 gets
        // its text with a colon added.
        QCOMPARE(m.findChild<QLabel *>(QStringLiteral("cimPANEL2"))->text(), QStringLiteral("*"));
        // The program name is two overlapping labels of one tag.
        for (const char *name : {"lblRNEV", "lblRNEV_2"}) {
            auto *l = m.findChild<QLabel *>(QLatin1String(name));
            QVERIFY(l);
            QCOMPARE(l->text(), QStringLiteral("Raroruzed Zaveduve"));
        }
        auto *logo = m.findChild<QLabel *>(QStringLiteral("grdLOGO"));
        QCOMPARE(logo->toolTip(), QStringLiteral("A fejlesztő logója"));
        QVERIFY(logo->pixmap().width() > 0);
        auto *tree = m.findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        QVERIFY(tree);
        m.OutMenuFill();  // nobody logged in: the table without the privileged node
        QCOMPARE(tree->topLevelItemCount(), 9);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(m.findChild<QLabel *>(QStringLiteral("Image%1").arg(i))->pixmap().width() > 0);

        // The texts come with \r as line separator and must reach the labels with \n.
        m.setInfoTexts(QStringLiteral("Fejlesztő Bt.\rSzeged"), QStringLiteral("Rendszer\rTel.:1"));
        QCOMPARE(m.findChild<QLabel *>(QStringLiteral("lblSYSTEMINF"))->text(), QStringLiteral("Fejlesztő Bt.\nSzeged"));
        QCOMPARE(m.findChild<QLabel *>(QStringLiteral("lblRTULINF"))->text(), QStringLiteral("Rendszer\nTel.:1"));

        // The background label is empty until setBackground() is called, so the check after the
        // call shows that the picture really arrived.
        QVERIFY(m.findChild<QLabel *>(QStringLiteral("Image6"))->pixmap().isNull());
        QPixmap clouds(8, 8);
        clouds.fill(Qt::white);
        m.setBackground(clouds);
        QVERIFY(!m.findChild<QLabel *>(QStringLiteral("Image6"))->pixmap().isNull());

        for (const char *key : {"1", "5", "8", "9", "10", "11", "12", "13", "14", "open", "close"})
            QVERIFY2(!frmMenu::MenuImage(QLatin1String(key)).isNull(), key);
    }

    // The odd size tests the rounding of the centring, and the small one a frame that does not
    // fit.
    void menuFrameCentred_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("large") << QSize(1280, 900);
        QTest::newRow("odd") << QSize(1001, 777);
        QTest::newRow("smaller than the frame") << QSize(400, 300);
    }
    void menuFrameCentred()
    {
        QFETCH(QSize, size);
        frmMenu m;
        m.resize(size);
        m.show();
        // Waits until the window is on screen, so that the resize has been handled before
        // positions are read.
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        auto *frame = m.findChild<QFrame *>(QStringLiteral("frmMenuFrame"));
        // Integer division cuts toward zero, also below it: a frame 601 wide in a window of 400
        // would belong at -100, not -101. The frame then overhangs on both sides instead of
        // sticking to the corner.
        QCOMPARE(frame->x(), (size.width() - frame->width()) / 2);
        QCOMPARE(frame->y(), (size.height() - frame->height()) / 2);
        QCOMPARE(m.findChild<QLabel *>(QStringLiteral("Image6"))->geometry(), QRect(QPoint(0, 0), size));
    }

    // The menu must refuse to close both by itself and through its MDI subwindow, since either way
    // would leave the main window without it.
    void menuScreenStaysOpen()
    {
        // Set before the window is built, so that it closes without a question at the end of the
        // test.
        App::setLoginResult(-1);
        frmMain w;
        w.show();
        w.menuWindow()->showMaximized();
        QVERIFY(w.menu()->isVisible());
        QVERIFY(!w.menu()->close());
        QVERIFY(!w.menuWindow()->close());
        QVERIFY(w.menuWindow()->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.windowTitle(), QStringLiteral("Raroruzed Zaveduve Rendszer"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
