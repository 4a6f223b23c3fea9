/*
 * Checks the status bar's panel texts, repaints and wait cursor without a real window. Recorders
 * take the place of the view and the cursor; both are registered through static setters before
 * each test and removed after it, so no test sees another's. Panel 1 shows the user, panel 2 the
 * running step and panel 3 the database activity.
 */
#include "CStatusBar.h"
#include "MessageRecorder.h"
#include "UiServices.h"

#include <QtTest>

namespace {
// Keeps the order of the calls, so a test can tell a single switch-on from an on and off pair.
struct CursorRecorder : IWaitCursor
{
    QList<bool> calls;
    void setWaiting(bool on) override { calls << on; }
};
}

class TestStatusBar : public QObject
{
    Q_OBJECT
    StatusRecorder *m_view = nullptr;
    CursorRecorder m_cursor;

private slots:
    void init()
    {
        m_view = new StatusRecorder;
        StatusRecorder *v = m_view;
        // The factory hands out one recorder, owned by the test class, so the texts can be read
        // through m_view.
        CStatusBar::setViewFactory([v] { return v; });
        m_cursor.calls.clear();
        UiServices::setWaitCursor(&m_cursor);
    }
    void cleanup()
    {
        // The factory is removed before the recorder is deleted, because its lambda holds the
        // pointer.
        CStatusBar::setViewFactory(nullptr);
        UiServices::setWaitCursor(nullptr);
        delete m_view;
    }

    void waitOn_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // An empty text must not hide a step that is already shown; only the idle text gives way
        // to the general "running" text.
        QTest::newRow("empty text keeps a running step") << "Bejelentkezés..." << "" << "Bejelentkezés...";
        QTest::newRow("empty text when idle") << QStringLiteral("Kész…") << "" << QStringLiteral("Program végrehatás…");
        QTest::newRow("own text") << QStringLiteral("Kész…") << "Új adat mentése..." << "Új adat mentése...";
    }
    void waitOn()
    {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, after);
        CStatusBar bar;
        bar.St(before);
        WaitOn(bar, text);
        QCOMPARE(m_view->texts[2], after);
        QCOMPARE(m_cursor.calls, QList<bool>{true});
        WaitOff(bar);
        QCOMPARE(m_view->texts[2], QStringLiteral("Kész…"));
        QCOMPARE(m_cursor.calls, (QList<bool>{true, false}));
    }

    void panelsAndImmediateRepaint()
    {
        CStatusBar bar;
        bar.ServerGo();
        QCOMPARE(m_view->texts[3], QStringLiteral("Adatbázis művelet végrehajtása…"));
        const int repaints = m_view->repaints;
        bar.ServerHalt();
        QCOMPARE(m_view->texts[3], QString());
        // Clearing the panel repaints at once and exactly once, without waiting for the event
        // loop.
        QCOMPARE(m_view->repaints, repaints + 1);
        bar.St2(QStringLiteral("x"));
        bar.StDel2();
        QCOMPARE(m_view->texts[3], QString());
        bar.St(QStringLiteral("y"));
        bar.StDel();
        QCOMPARE(m_view->texts[2], QStringLiteral("Kész…"));
    }

    void userSet()
    {
        CStatusBar bar;
        bar.setDisplayNameProvider([] { return QStringLiteral("Aktuális"); });
        bar.UserSet(QStringLiteral("kovacs"));
        QCOMPARE(m_view->texts[1], QStringLiteral("kovacs"));
        // The tip joins the provider's text with a fixed word, while the panel shows the user name
        // as given.
        QCOMPARE(m_view->tips[1], QStringLiteral("Aktuális felhasználó"));
    }

    void withoutWindowNothingBreaks()
    {
        // Overrides the factory set by init, so the bar has no view: calls do nothing visible and
        // text() returns an empty string.
        CStatusBar::setViewFactory(nullptr);
        CStatusBar bar;
        WaitOn(bar, QStringLiteral("x"));
        WaitOff(bar);
        bar.UserSet(QStringLiteral("a"));
        QCOMPARE(bar.text(2), QString());
    }
};

QTEST_GUILESS_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
