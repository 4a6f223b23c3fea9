/*
 * Checks the Qt implementations of the status bar, wait cursor and message box on a bare
 * QMainWindow, without starting the program. The init slot installs a StatusBarView and a
 * QtWaitCursor behind the interfaces that CStatusBar, WaitOn and WaitOff work through, so a test
 * writes through those and reads the result from the panels or from the application's override
 * cursor. The cleanup slot uninstalls both before it deletes anything.
 */
#include "CStatusBar.h"
#include "DbConnection.h"
#include "QtUiServices.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

class TestUiServices : public QObject
{
    Q_OBJECT
    QMainWindow *m_window = nullptr;
    StatusBarView *m_view = nullptr;
    // These two flags replace the keyboard's real lock state, so the tests do not depend on the
    // machine they run on.
    bool m_caps = false;
    bool m_num = false;
    QtWaitCursor *m_cursor = nullptr;

private slots:
    void init()
    {
        // Reset before the view is built, so a state left by the previous test cannot reach the
        // new panels.
        m_caps = m_num = false;
        m_window = new QMainWindow;
        m_view = new StatusBarView(m_window->statusBar(), [this](bool *caps, bool *num) {
            *caps = m_caps;
            *num = m_num;
            return true;
        });
        // The lambda keeps a copy of the pointer, and each CStatusBar gets this same view. That is
        // why text written through a local bar can be read from m_view.
        StatusBarView *v = m_view;
        CStatusBar::setViewFactory([v] { return v; });
        m_cursor = new QtWaitCursor;
        UiServices::setWaitCursor(m_cursor);
        m_window->show();
    }
    void cleanup()
    {
        // Both services are detached first, so nothing still refers to the cursor or the window
        // when they are deleted.
        CStatusBar::setViewFactory(nullptr);
        UiServices::setWaitCursor(nullptr);
        delete m_cursor;
        delete m_window;
        // Override cursors form one stack for the whole application; one left behind would carry
        // over into the next test.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Widths are in twips, 1440 to the inch. At 96 dpi the user panel's 1764 twips give 117.6,
    // rounded to 118 pixels, and the five panels together need about 1007.
    void panels_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("twips");
        QTest::addColumn<QString>("tip");
        QTest::newRow("user") << 1 << 1764 << "Aktuális felhasználó neve";
        QTest::newRow("message") << 2 << 6703 << "Rendszer üzenetek";
        QTest::newRow("database") << 3 << 4410 << "Adatbázis, rendszer üzenetek";
        QTest::newRow("caps") << 4 << 1111 << "CapsLock indikátor";
        QTest::newRow("num") << 5 << 1111 << "NumLock indikátor";
    }
    void panels()
    {
        QFETCH(int, panel);
        QFETCH(int, twips);
        QFETCH(QString, tip);
        QLabel *label = m_view->panel(panel);
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), m_window->statusBar());
        QCOMPARE(label->toolTip(), tip);
        QCOMPARE(label->minimumWidth(), qRound(twips * m_window->statusBar()->logicalDpiX() / 1440.0));
        // Panels stand side by side in their order, none covering another.
        m_window->resize(1280, 800);
        // Positions are final only after the window is exposed and the pending layout events have
        // been delivered; before that the geometry checks would read stale values.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCoreApplication::sendPostedEvents();
        QVERIFY(label->width() >= label->minimumWidth());
        // The first panel has no left neighbour to compare with.
        if (panel > 1)
            QVERIFY(m_view->panel(panel - 1)->geometry().right() < label->x());
        QVERIFY(label->geometry().right() < m_window->statusBar()->width());
    }

    // The user's login name goes into the panel and the provider's display name into its tooltip,
    // so the provider is set before UserSet. ServerGo and ServerHalt fill and clear panel 3 and
    // leave the message in panel 2 alone.
    void statusBarWritesPanels()
    {
        CStatusBar bar;
        bar.setDisplayNameProvider([] { return QStringLiteral("Kiss Anna"); });
        bar.UserSet(QStringLiteral("kissa"));
        bar.St(QStringLiteral("Új adat mentése..."));
        bar.ServerGo();
        QCOMPARE(m_view->panel(1)->text(), QStringLiteral("kissa"));
        QCOMPARE(m_view->panel(1)->toolTip(), QStringLiteral("Kiss Anna felhasználó"));
        QCOMPARE(m_view->panel(2)->text(), QStringLiteral("Új adat mentése..."));
        QCOMPARE(m_view->panel(3)->text(), QStringLiteral("Adatbázis művelet végrehajtása…"));
        bar.ServerHalt();
        QCOMPARE(m_view->panel(3)->text(), QString());
    }

    // What the program writes into the database panel is read whole.
    void databasePanelTextsFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("database call") << QStringLiteral("Adatbázis művelet végrehajtása…");
        // Taken from DbConnection itself, so a reworded notice is measured here without changing
        // the test.
        QTest::newRow("reconnected") << DbConnection::reconnectedNotice();
    }
    void databasePanelTextsFit()
    {
        QFETCH(QString, text);
        m_window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        CStatusBar bar;
        bar.St2(text);
        QLabel *label = m_view->panel(3);
        QCOMPARE(label->text(), text);
        // The text is measured in the label's own font against the area inside its frame and
        // margins, which is narrower than the label.
        QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(), qPrintable(text));
    }

    // The key press only prompts the view to read the state again, so the flag is set before the
    // key is sent. The NumLock press must also clear CAPS, which shows that one key refreshes both
    // panels.
    void lockPanelsFollowKeys()
    {
        QCOMPARE(m_view->panel(4)->text(), QString());
        QCOMPARE(m_view->panel(5)->text(), QString());
        m_caps = true;
        QTest::keyClick(m_window, Qt::Key_CapsLock);
        QCOMPARE(m_view->panel(4)->text(), QStringLiteral("CAPS"));
        QCOMPARE(m_view->panel(5)->text(), QString());
        m_caps = false;
        m_num = true;
        QTest::keyClick(m_window, Qt::Key_NumLock);
        QCOMPARE(m_view->panel(4)->text(), QString());
        QCOMPARE(m_view->panel(5)->text(), QStringLiteral("NUM"));
    }

    void waitCursor()
    {
        CStatusBar bar;
        bar.StDel();
        // An empty text selects the default message checked below.
        WaitOn(bar, QString());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(m_view->panel(2)->text(), QStringLiteral("Program végrehatás…"));
        // The inner step's WaitOff ends the indication although the outer still runs.
        WaitOn(bar, QStringLiteral("Belső lépés..."));
        WaitOff(bar);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(m_view->panel(2)->text(), QStringLiteral("Kész…"));
        // Nothing is waiting any more, and this extra call must not disturb the cursor.
        WaitOff(bar);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Each row gives the button set and icon asked for, the button pressed, and the answer and Qt
    // icon expected. Esc counts as Ok when that is the only button, and as Cancel when the box has
    // one.
    void messageBox_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("press");  // index of the button to press, -1 for Esc
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("boxIcon");
        QTest::newRow("ok") << int(Msg::OkOnly) << int(Msg::Critical) << 0 << int(Msg::Ok) << int(QMessageBox::Critical);
        QTest::newRow("ok by Esc") << int(Msg::OkOnly) << int(Msg::Information) << -1 << int(Msg::Ok) << int(QMessageBox::Information);
        QTest::newRow("cancel") << int(Msg::OkCancel) << int(Msg::Exclamation) << 1 << int(Msg::Cancel) << int(QMessageBox::Warning);
        QTest::newRow("yes") << int(Msg::YesNo) << int(Msg::Question) << 0 << int(Msg::Yes) << int(QMessageBox::Question);
        QTest::newRow("no") << int(Msg::YesNo) << int(Msg::Question) << 1 << int(Msg::No) << int(QMessageBox::Question);
        QTest::newRow("yes/no/cancel Esc") << int(Msg::YesNoCancel) << int(Msg::NoIcon) << -1 << int(Msg::Cancel) << int(QMessageBox::NoIcon);
    }
    void messageBox()
    {
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, press);
        QFETCH(int, answer);
        QFETCH(int, boxIcon);

        QString shownText, shownTitle;
        int shownIcon = -1;
        bool arrow = false;
        // Has to be scheduled before show(), which blocks until the box is closed; the timer fires
        // inside the box's own event loop. The values are copied out because they are compared
        // only after show() has returned.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            shownTitle = box->windowTitle();
            shownIcon = box->icon();
            arrow = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::ArrowCursor;
            if (press < 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->buttons().at(press)->click();
        });
        QtMessageService service;
        // Waiting is switched on first to prove two things: the box shows an arrow while it is
        // open, and the wait cursor is back once it closes.
        m_cursor->setWaiting(true);
        const int result = service.show(QStringLiteral("Első sor\rmásodik sor"), QStringLiteral("Cím"), Msg::Icon(icon),
                                         Msg::Buttons(buttons));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        m_cursor->setWaiting(false);
        QCOMPARE(result, answer);
        QCOMPARE(shownText, QStringLiteral("Első sor\nmásodik sor"));
        QCOMPARE(shownTitle, QStringLiteral("Cím"));
        QCOMPARE(shownIcon, boxIcon);
        QVERIFY(arrow);
    }

    // A CR and LF pair in either order makes one line break, while a lone CR makes one of its own,
    // so two in a row keep the empty line between them.
    void screenText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cr") << "a\rb" << "a\nb";
        QTest::newRow("cr lf") << "a\r\nb" << "a\nb";
        QTest::newRow("lf cr of the record messages") << "a\n\rb" << "a\nb";
        QTest::newRow("two cr") << "a\r\rb" << "a\n\nb";
    }
    void screenText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(QtMessageService::screenText(text), shown);
    }
};

QTEST_MAIN(TestUiServices)
#include "tst_uiservices.moc"
