/*
 * Drives the main window's tree menu with mouse and key events and checks the outcome: the nodes a
 * login gets, a group's picture and status text, and the screen or message box that a function
 * node brings up. One temporary SQLite database and one set of App globals serve the whole run.
 * Each test first refills the menu for its login and then works on the items of that tree. Where a
 * screen has to open, the test registers a callback for the node number and takes it out again at
 * the end. Message boxes go to a recorder, which answers them without a user.
 */
#include "App.h"
#include "AppPaths.h"
#include "CListData.h"
#include "CadminADO.h"
#include "DbFixture.h"
#include "MenuTable.h"
#include "MessageRecorder.h"
#include "TableCatalogue.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>

class TestMenu : public QObject
{
    Q_OBJECT
    MessageRecorder *m_msgs = nullptr;
    // Has to outlive the App globals, whose program folder lies in its temporary directory.
    // cleanupTestCase shuts them down before this object is destroyed.
    std::unique_ptr<TestDb> m_db;

    QTreeWidget *tree() { return App::mainWindow().menu()->findChild<QTreeWidget *>(QStringLiteral("TreeView1")); }
    void fill(const QString &login)
    {
        App::login().Name = login;
        App::mainWindow().menu()->OutMenuFill();
    }
    // A failed QVERIFY in here leaves only this helper; the failure is recorded and the calling
    // test runs on.
    void doubleClick(int number)
    {
        QTreeWidgetItem *item = App::mainWindow().menu()->Node(number);
        QVERIFY(item);
        QTreeWidget *t = tree();
        // Scrolling comes before the rectangle is taken, since the clicks go to viewport
        // coordinates and the item must lie inside the visible part.
        t->scrollToItem(item);
        const QRect r = t->visualItemRect(item);
        // A double-click counts only on the item the press went to, as with a real mouse.
        QTest::mousePress(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>(DbConnection::Engine::Sqlite);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        // Folder and program name are set before the globals are created, so that they start from
        // the temporary folder and not from the test binary's.
        AppPaths::setProgramFolder(m_db->folder());
        AppPaths::setExecutableName(QStringLiteral("zaveduve"));
        App::CreateGlobals();
        Tables().Build();
        // The clicks need a tree that is laid out and visible, so the window gets a fixed size and
        // is shown once for all tests.
        App::mainWindow().resize(1000, 800);
        App::mainWindow().show();
    }
    void cleanupTestCase() { App::Shutdown(); }
    // The recorder installs itself as the message service when constructed and withdraws when
    // deleted. A new one for each data row keeps boxes and queued answers from carrying over.
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    // The counts cover the whole tree, children included. The login is matched whatever its case,
    // and the office user has one node fewer, number 6.
    void tables_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("nodes");
        QTest::newRow("ADMIN") << "ADMIN" << 12;
        QTest::newRow("admin typed in lower case") << "admin" << 12;
        QTest::newRow("ZODEZ") << "Zodez" << 12;
        QTest::newRow("office user") << "irodista" << 11;
    }
    void tables()
    {
        QFETCH(QString, login);
        QFETCH(int, nodes);
        fill(login);
        int count = 0;
        // The iterator walks all levels, so the two children count even while their group is
        // closed.
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            ++count;
        QCOMPARE(count, nodes);
        // 12 nodes leave 10 at the top level, the office user's 11 leave 9.
        QCOMPARE(tree()->topLevelItemCount(), nodes - 2);  // 9 and 10 hang under "Rendszer"
        QTreeWidgetItem *system = App::mainWindow().menu()->Node(8);
        QCOMPARE(system->childCount(), 2);
        QCOMPARE(system->child(0)->text(0), QStringLiteral("Paraméterek beállítása"));
        QCOMPARE(tree()->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("R1"));
        // Node looks up by number, not by position: with 6 gone for the office user, 7 and 12 must
        // still give their own texts.
        QCOMPARE(App::mainWindow().menu()->Node(6) != nullptr, nodes == 12);
        QCOMPARE(App::mainWindow().menu()->Node(12)->text(0), QStringLiteral("Festékfelhasználás"));
        QCOMPARE(App::mainWindow().menu()->Node(7)->text(0), QStringLiteral("Munkaprogram kezelése"));
    }

    void branchSwitchesPicture()
    {
        fill(QStringLiteral("ADMIN"));
        QTreeWidgetItem *system = App::mainWindow().menu()->Node(8);
        const QImage openImage = frmMenu::MenuImage(QStringLiteral("open")).pixmap(16).toImage();
        const QImage closeImage = frmMenu::MenuImage(QStringLiteral("close")).pixmap(16).toImage();
        QVERIFY(!system->isExpanded());
        doubleClick(8);
        QVERIFY(system->isExpanded());
        QCOMPARE(system->icon(0).pixmap(16).toImage(), openImage);
        QCOMPARE(App::bar().text(2), QStringLiteral("Rendszer paramétereinek, jellemzőinek beállítása"));
        doubleClick(8);
        QVERIFY(!system->isExpanded());
        QCOMPARE(system->icon(0).pixmap(16).toImage(), closeImage);
        // Opening and closing a group must not end in the message that function nodes without a
        // screen show.
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    void nodesWithoutScreen_data()
    {
        QTest::addColumn<int>("node");
        QTest::newRow("parameters") << 9;
        QTest::newRow("logo") << 10;
        QTest::newRow("stock (screen not yet there)") << 3;
    }
    void nodesWithoutScreen()
    {
        QFETCH(int, node);
        fill(QStringLiteral("ADMIN"));
        // Nodes 9 and 10 have no place in the viewport until their group is open, so a click could
        // not reach them.
        App::mainWindow().menu()->Node(8)->setExpanded(true);
        doubleClick(node);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("A funkció fejlesztés alatt!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Fejlesztői üzenet!"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Information);
        // A single click opens nothing.
        m_msgs->clear();
        QTreeWidgetItem *item = App::mainWindow().menu()->Node(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    void registeredScreenOpensWithItsList()
    {
        fill(QStringLiteral("ADMIN"));
        // The callback below writes to these locals by reference, so it has to be unregistered
        // before they go out of scope.
        QStringList params;
        QString statusWhileOpening;
        RegisterQueryScreen(1, [&](std::unique_ptr<CListData> list) -> QWidget * {
            for (const CField &f : list->Params())
                params << f.Name;
            // Read while the screen is being made, because the text is replaced once opening has
            // finished.
            statusWhileOpening = App::bar().text(2);
            auto *w = new QLabel(QStringLiteral("ügyfelek"));
            w->setObjectName(QStringLiteral("frmUgyfelLekerdez"));
            return w;
        });
        doubleClick(1);
        QCOMPARE(params, (QStringList{"UGYFELNEV", "VAROS", "TIPUS"}));
        QCOMPARE(statusWhileOpening, QStringLiteral("Ügyfelek lekérdezés betöltése..."));
        QCOMPARE(App::bar().text(2), QStringLiteral("Kész…"));
        bool found = false;
        for (QMdiSubWindow *w : App::mainWindow().mdiArea()->subWindowList())
            found = found || (w->widget() && w->widget()->objectName() == QLatin1String("frmUgyfelLekerdez"));
        QVERIFY(found);
        RegisterQueryScreen(1, {});
    }

    // Keyboard only: the arrows show each node's description, Enter opens a
    // function node and opens or closes a group node.
    void keyboardOpensNodes()
    {
        fill(QStringLiteral("ADMIN"));
        bool opened = false;
        RegisterQueryScreen(1, [&](std::unique_ptr<CListData>) -> QWidget * {
            opened = true;
            return new QLabel(QStringLiteral("ügyfelek"));
        });
        QTreeWidget *t = tree();
        t->setFocus();
        // Starts one node below the target, so that it is the arrow key that makes node 1 current.
        t->setCurrentItem(App::mainWindow().menu()->Node(2));
        QTest::keyClick(t, Qt::Key_Up);
        QCOMPARE(t->currentItem(), App::mainWindow().menu()->Node(1));
        QString first;
        for (const MenuNode &n : MenuTable(QStringLiteral("ADMIN")))
            if (n.number == 1)
                first = n.description;
        QVERIFY(!first.isEmpty());
        QCOMPARE(App::bar().text(2), first);
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(opened);
        RegisterQueryScreen(1, {});
        QTreeWidgetItem *group = nullptr;
        for (int i = 0; i < t->topLevelItemCount() && !group; ++i)
            if (t->topLevelItem(i)->childCount() > 0)
                group = t->topLevelItem(i);
        QVERIFY(group);
        t->setCurrentItem(group);
        const bool wasOpen = group->isExpanded();
        // The keypad's Enter is tried here and the main Return key above, as Qt reports them as
        // different keys.
        QTest::keyClick(t, Qt::Key_Enter);
        QCOMPARE(group->isExpanded(), !wasOpen);
    }

    void exitNodeAsksTheProgramQuestion()
    {
        fill(QStringLiteral("ADMIN"));
        App::setLoginResult(0);
        // Queued before the click, because the recorder would otherwise answer a yes/no question
        // with Yes.
        m_msgs->setNextAnswer(Msg::No);
        doubleClick(11);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Ki akar lépni az alkalmazásból?"));
        QVERIFY(App::mainWindow().isVisible());
    }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
