/*
 * Runs the real Startup() against a throwaway database and checks what it leaves behind: login
 * result, message boxes, main window, status bar and menu screen. Startup blocks in modal dialogs,
 * so a test first builds a ModalDriver with one step per expected dialog and a MessageRecorder
 * with its queued answers, and only then calls it. The init and cleanup slots give each test its
 * own TestDb and point the program at that folder; the missing database test then switches to an
 * empty folder of its own.
 */
#include "App.h"
#include "AppPaths.h"
#include "CadminADO.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "QtUiServices.h"
#include "Startup.h"
#include "SystemParams.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmTermJegyAdat.h"
#include "frmTermekAdat.h"

#include <QCalendarWidget>
#include <QDir>
#include <QToolButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QtTest>

namespace {
// Compared with the recorded text character by character, so the bare carriage returns matter: the
// recorder keeps the text as it was before QtMessageService::screenText turns them into line
// feeds.
const QString kLoginMessage = QStringLiteral("Nem megfelelő felhasználói név vagy jelszó miatt a program nem \r"
                                             "tud beljelentkezni az adatbázis szerverre!!!\r\r"
                                             "Megpróbál újra beljelentkezni?");
const QString kCloseQuestion = QStringLiteral("Ki akar lépni az alkalmazásból?");

// A missing box fails the test but returns only from this helper; the step that called it carries
// on.
void type(QWidget *dialog, const char *box, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(box));
    QVERIFY(edit);
    QTest::keyClicks(edit, text);
}

// Builds a step and does not run it. User and password are captured by value because the step
// normally runs later, when the dialog appears and the arguments are gone. Return in the password
// box submits the dialog.
ModalDriver::Step logIn(const QString &user, const QString &pwd)
{
    return [user, pwd](QWidget *d) {
        type(d, "txtUser", user);
        type(d, "txtPwd", pwd);
        QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txtPwd")), Qt::Key_Return);
    };
}

// Panels count from 1. It reads the main window's own status bar, so it is called after Startup()
// has run.
QLabel *panel(int n) { return App::mainWindow().statusBarView()->panel(n); }
}

class TestStartup : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;

    // The executable name matches the zaveduve.ini that TestDb writes into its folder.
    void useFolder(const QString &folder)
    {
        AppPaths::setProgramFolder(folder);
        AppPaths::setExecutableName(QStringLiteral("zaveduve"));
    }

private slots:
    void init()
    {
        // TestDb reports a failed creation through ok() and error() rather than by an exception,
        // so the check has to come before its folder is used.
        m_db = std::make_unique<TestDb>(DbConnection::Engine::Sqlite, false);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        useFolder(m_db->folder());
    }
    void cleanup()
    {
        // The program shuts down while its TestDb still lives, and the folder setting is cleared
        // before the object it came from is destroyed.
        App::Shutdown();
        AppPaths::setProgramFolder(QString());
        m_db.reset();
    }

    void cancelAtLogin()
    {
        // The picture has to be in the folder before Startup() loads the menu screen. The last
        // check here finds it in Image6, while successfulLogin, which writes no picture, expects
        // Image6 to be empty.
        QPixmap clouds(64, 40);
        clouds.fill(Qt::cyan);
        QVERIFY(clouds.save(m_db->folder() + QStringLiteral("/clouds.jpg")));

        MessageRecorder messages;
        QString userCaption;
        bool mainShown = false;
        // The caption and the visibility are copied while the login is open. Afterwards the dialog
        // is gone and the main window, visible behind it until now, is hidden again.
        ModalDriver driver({[&](QWidget *d) {
            userCaption = d->findChild<QLabel *>(QStringLiteral("cimUser"))->text();
            mainShown = App::mainWindow().isVisible();
            QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txtUser")), Qt::Key_Escape);
        }});
        QVERIFY(!Startup());
        QCOMPARE(driver.classes(), QStringList{QStringLiteral("frmLogin")});
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.texts()));
        QCOMPARE(App::loginResult(), qint16(-1));
        QVERIFY(mainShown);
        QVERIFY(!App::mainWindow().isVisible());

        // What the load step put on the menu screen before the login.
        QCOMPARE(userCaption, QStringLiteral("Felhasználó:"));
        frmMenu *menu = App::mainWindow().menu();
        QCOMPARE(menu->findChild<QLabel *>(QStringLiteral("lblMENUFEJ"))->text(), QStringLiteral("Funkciók"));
        QVERIFY(!SystemParameters().SystemInfo.isEmpty());
        // The labels hold the converted text, so the expected value passes through the same
        // conversion.
        QCOMPARE(menu->findChild<QLabel *>(QStringLiteral("lblSYSTEMINF"))->text(),
                 QtMessageService::screenText(SystemParameters().SystemInfo));
        QCOMPARE(menu->findChild<QLabel *>(QStringLiteral("lblRTULINF"))->text(),
                 QtMessageService::screenText(SystemParameters().OwnerInfo));
        QVERIFY(!menu->findChild<QLabel *>(QStringLiteral("Image6"))->pixmap().isNull());
    }

    void successfulLogin()
    {
        MessageRecorder messages;
        ModalDriver driver({logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword)});
        QVERIFY(Startup());
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.texts()));
        QCOMPARE(App::loginResult(), qint16(0));
        QVERIFY(App::ado().GetCnn().isOpen());
        QVERIFY(App::mainWindow().isVisible());
        QCOMPARE(panel(1)->text(), QStringLiteral("ADMIN"));
        QVERIFY(panel(1)->toolTip().endsWith(QStringLiteral(" felhasználó")));
        QCOMPARE(panel(2)->text(), QStringLiteral("Kész…"));
        QCOMPARE(App::login().Name, QStringLiteral("ADMIN"));
        // No background picture beside the program: the menu works without one.
        QVERIFY(App::mainWindow().menu()->findChild<QLabel *>(QStringLiteral("Image6"))->pixmap().isNull());
    }

    // The answers are given to the message boxes in order; dialogs counts the login windows, texts
    // lists the boxes shown, and running is both the result of Startup() and the visibility of the
    // main window.
    void wrongPassword_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("running");

        QTest::newRow("retry, then cancel") << QList<int>{Msg::Yes} << 2 << QStringList{kLoginMessage} << false;
        // Traced: the wrong password brings the login message, No declines a retry, the close
        // question follows, and Yes ends the program after one login window. In the row above, Yes
        // opens a second login, and cancelling that one asks nothing more.
        QTest::newRow("no retry, leave") << QList<int>{Msg::No, Msg::Yes} << 1
                                         << QStringList{kLoginMessage, kCloseQuestion} << false;
        QTest::newRow("no retry, stay") << QList<int>{Msg::No, Msg::No} << 1
                                        << QStringList{kLoginMessage, kCloseQuestion} << true;
    }
    void wrongPassword()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, dialogs);
        QFETCH(QStringList, texts);
        QFETCH(bool, running);

        MessageRecorder messages;
        for (int a : answers)
            messages.setNextAnswer(a);
        // Starts as a non-empty mark, so the later comparison with an empty string also proves
        // that the second step ran.
        QString userAgain = QStringLiteral("?");
        ModalDriver driver({logIn(QStringLiteral("ADMIN"), QStringLiteral("rossz")), [&](QWidget *d) {
                                // A fresh dialog: both boxes empty.
                                userAgain = d->findChild<QLineEdit *>(QStringLiteral("txtUser"))->text()
                                            + d->findChild<QLineEdit *>(QStringLiteral("txtPwd"))->text();
                                QTest::keyClick(d, Qt::Key_Escape);
                            }});
        // True does not mean logged in: in the row that stays, the login failed and the user chose
        // to keep the program open.
        QCOMPARE(Startup(), running);
        QCOMPARE(driver.handled(), dialogs);
        if (dialogs == 2)
            QCOMPARE(userAgain, QString());
        QStringList shown;
        for (const auto &b : messages.boxes)
            shown << b.text;
        QCOMPARE(shown, texts);
        QCOMPARE(App::mainWindow().isVisible(), running);
        if (running) {
            // Left open without a connection and without a user.
            QVERIFY(!App::ado().GetCnn().isOpen());
            QCOMPARE(panel(1)->text(), QString());
        }
    }

    // A connection that cannot be opened is reported, and the login is asked again.
    void connectionErrorAsksAgain()
    {
        MessageRecorder messages;
        const QString db = m_db->folder() + QStringLiteral("/Data/Proc.Mdb");
        QVERIFY(QFile::exists(db));
        // The file must still exist when Startup() begins, or the question about a missing
        // database would come instead of the login. It is therefore moved away only inside the
        // first login step, just before the password is sent, and put back in the second.
        ModalDriver driver({[&](QWidget *d) {
                                QVERIFY(QFile::rename(db, db + QStringLiteral(".away")));
                                logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword)(d);
                            },
                            [&](QWidget *d) {
                                QVERIFY(QFile::rename(db + QStringLiteral(".away"), db));
                                QTest::keyClick(d, Qt::Key_Escape);
                            }});
        QVERIFY(!Startup());
        QCOMPARE(driver.handled(), 2);
        // Only the presence of a report is checked, not its wording or the number of boxes.
        QVERIFY(!messages.boxes.isEmpty());
        QCOMPARE(App::loginResult(), qint16(-1));
        QVERIFY(!App::ado().GetCnn().isOpen());
    }

    void missingDatabase_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // With Yes, the new administrator password is typed twice in the first dialog and then used
    // for the login in the second. With No, neither step may run.
    void missingDatabase()
    {
        QFETCH(bool, create);
        QTemporaryDir empty;
        useFolder(empty.path());
        MessageRecorder messages;
        messages.setNextAnswer(create ? Msg::Yes : Msg::No);
        ModalDriver driver({[](QWidget *d) {
                                type(d, "txtJelszo1", QStringLiteral("Uj-Admin-1"));
                                type(d, "txtJelszo2", QStringLiteral("Uj-Admin-1"));
                                QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txtJelszo2")), Qt::Key_Return);
                            },
                            logIn(QStringLiteral("ADMIN"), QStringLiteral("Uj-Admin-1"))});
        const bool running = Startup();
        QCOMPARE(running, create);
        QVERIFY(!messages.boxes.isEmpty());
        QCOMPARE(messages.boxes[0].icon, Msg::Question);
        QCOMPARE(messages.boxes[0].buttons, Msg::YesNo);
        QVERIFY(messages.boxes[0].text.contains(empty.path() + QStringLiteral("/Data/Proc.Mdb")));
        if (!create) {
            QCOMPARE(messages.boxes.size(), 1);
            QCOMPARE(driver.handled(), 0);
            // Either outcome is accepted, no main window or a hidden one; asking hasMainWindow()
            // first avoids reaching for a window that was not made.
            QVERIFY(!App::hasMainWindow() || !App::mainWindow().isVisible());
            return;
        }
        QCOMPARE(driver.classes(), (QStringList{QStringLiteral("frmUjJelszo"), QStringLiteral("frmLogin")}));
        QCOMPARE(messages.boxes.size(), 2);
        QCOMPARE(messages.boxes[1].icon, Msg::Information);
        QCOMPARE(App::loginResult(), qint16(0));
        QVERIFY(QFile::exists(empty.path() + QStringLiteral("/Data/Proc.Mdb")));
    }

    // The calendars of the screens name the months and days in Hungarian.
    void calendarsInHungarian()
    {
        UseHungarian(*qApp);
        frmTermJegyAdat ticket;
        frmTermekAdat sheet;
        // The element type is written out because the two pointers have different types and the
        // list's type could not be deduced from them.
        for (QWidget *form : std::initializer_list<QWidget *>{&ticket, &sheet}) {
            const auto cals = form->findChildren<QCalendarWidget *>();
            // Without this check a form that lost its calendars would pass, as the loop would have
            // nothing to test.
            QVERIFY(!cals.isEmpty());
            for (QCalendarWidget *cal : cals) {
                // A fixed page makes the month name predictable.
                cal->setCurrentPage(2026, 12);
                // This is the name Qt itself gives the month button inside a calendar widget.
                auto *month = cal->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
                QVERIFY(month);
                QCOMPARE(month->text(), QStringLiteral("december"));
                // Qt counts days from Monday as 1, so this is the short form of "hétfő".
                QCOMPARE(cal->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("H"));
            }
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
