#pragma once
#include "App.h"
#include "AppPaths.h"
#include "CListData.h"
#include "CQueryScreen.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "QueryGrid.h"
#include "Startup.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

// The program as a user finds it after logging in as ADMIN on a fresh demo
// database: start-up with its login dialog, the main window and the menu.
class Program
{
public:
    ~Program() { stop(); }

    // user: another account than ADMIN, made in the given group for the run.
    bool start(Engine engine = Engine::Sqlite, const QString &user = QStringLiteral("ADMIN"),
               const QString &group = QString())
    {
        stop();
        m_db = std::make_unique<TestDb>(engine);
        if (!m_db->ok()) {
            m_error = m_db->error();
            return false;
        }
        if (!group.isEmpty() && !m_db->addUser(user, group, TestDb::AdminPassword)) {
            m_error = QStringLiteral("no account ") + user;
            return false;
        }
        AppPaths::setProgramFolder(m_db->folder());
        AppPaths::setExecutableName(QStringLiteral("zaveduve"));
        ModalDriver login({[user](QWidget *d) {
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("txtUser")), user);
            auto *pwd = d->findChild<QLineEdit *>(QStringLiteral("txtPwd"));
            QTest::keyClicks(pwd, TestDb::AdminPassword);
            QTest::keyClick(pwd, Qt::Key_Return);
        }});
        if (!Startup()) {
            m_error = QStringLiteral("start-up failed");
            return false;
        }
        App::mainWindow().resize(1100, 800);
        App::mainWindow().activateWindow();
        return QTest::qWaitForWindowActive(&App::mainWindow());
    }
    void stop()
    {
        if (!m_db)
            return;
        App::Shutdown();
        AppPaths::setProgramFolder(QString());
        m_db.reset();
    }

    TestDb &db() { return *m_db; }
    QString error() const { return m_error; }

    // A double-click on the menu node, as a user opens a function.
    void openNode(int number)
    {
        frmMenu *menu = App::mainWindow().menu();
        QTreeWidgetItem *item = menu->Node(number);
        QVERIFY(item);
        auto *tree = menu->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // The open query screen of that class, or nullptr.
    template <typename Screen> Screen *screen() const
    {
        for (QMdiSubWindow *w : App::mainWindow().mdiArea()->subWindowList())
            if (auto *s = qobject_cast<Screen *>(w->widget()); s && !s->Unloaded())
                return s;
        return nullptr;
    }
    int subWindows() const { return int(App::mainWindow().mdiArea()->subWindowList().size()); }

    // One value from the database, as an administrator reads it.
    QVariant scalar(const QString &sql, const QVariantList &binds = {})
    {
        DbRows r;
        if (!m_db->adminSql(sql, binds, &r) || r.rows.isEmpty())
            return QStringLiteral("<nincs>");
        return r.rows[0][0];
    }
    // A customer nothing refers to, so that it can be deleted.
    int addCustomer(const QString &name, const QString &city = QStringLiteral("Szeged"), const QString &type = QStringLiteral("2"))
    {
        const int id = scalar(QStringLiteral("SELECT COALESCE(MAX(UGYFID), 0) + 1 FROM UGYFEL")).toInt();
        if (!m_db->adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS, IRSZ, CIM) "
                                           "VALUES (?, ?, ?, ?, '6720', 'Fő tér 1.')"),
                            {id, type, name, city}))
            return -1;
        return id;
    }

private:
    std::unique_ptr<TestDb> m_db;
    QString m_error;
};

template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// A key as the user presses it: to the control that has the focus.
inline void press(QWidget *fallback, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : fallback, key, mods);
}

// Typed text, accented letters too (keyClicks knows only ASCII).
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

inline void click(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

// The texts of one grid column, data rows only.
inline QStringList column(const QueryGrid *g, int col)
{
    QStringList s;
    for (int r = 1; r < g->Rows(); ++r)
        s << g->TextMatrix(r, col);
    return s;
}

inline QStringList comboEntries(const QComboBox *c)
{
    QStringList s;
    for (int i = 0; i < c->count(); ++i)
        s << c->itemText(i);
    return s;
}

// A modal dialog step that always ends the dialog, so a failing check cannot hang the test.
inline ModalDriver::Step closing(ModalDriver::Step step)
{
    return [step](QWidget *dialog) {
        step(dialog);
        if (dialog->isVisible())
            dialog->close();
    };
}

// Lets posted events (deferred deletes, queued calls) run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
