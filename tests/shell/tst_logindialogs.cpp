/*
 * Drives the login dialog and the new-password dialog with simulated keys and clicks and checks
 * what they leave behind. initTestCase installs an in-memory label table and a recording status
 * view, then builds the CadminADO from the ini file object, the shared login structure and the
 * bar. The modal tests queue their input with a zero timer before exec, which blocks until the
 * dialog closes. Afterwards they compare the result, the name and password, or the recorded
 * message boxes.
 */
#include "CFVisib.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "Labels.h"
#include "MessageRecorder.h"
#include "frmLogin.h"
#include "frmUjJelszo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
QHash<QString, CFVisSection> g_entries;

void addEntry(const QString &key, const QString &caption, const QString &tip)
{
    CFVisSection s;
    s.Kulcs = key;
    s.Tartalom = caption;
    s.Magyarazat = tip;
    g_entries.insert(key, s);
}

// findChild matches type and name together, so a control of another class counts as missing too.
// The warning puts the name in the log before null is returned.
template<class T> T *child(QWidget *form, const char *name)
{
    T *w = form->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}
}

class TestLoginDialogs : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // m_ado is built from m_ini, m_login and m_bar and is declared after them, so it is destroyed
    // first. m_dir stands before them all and keeps the temporary folder until they are gone.
    std::unique_ptr<CIniFile> m_ini;
    CLoginStruct m_login;
    CStatusBar m_bar;
    StatusRecorder m_status;
    std::unique_ptr<CadminADO> m_ado;

private slots:
    void initTestCase()
    {
        // Entries and lookup must be in place before a dialog is built: loginLoad finds the
        // captions right after the constructor, before show or exec.
        addEntry(QStringLiteral("USER"), QStringLiteral("Felhasználó"), QStringLiteral("A bejelentkező név"));
        addEntry(QStringLiteral("JELSZO"), QStringLiteral("Jelszó"), QStringLiteral("A jelszó"));
        addEntry(QStringLiteral("RENDBEN"), QStringLiteral("Rendben"), QStringLiteral("Elfogadás"));
        addEntry(QStringLiteral("MEGSEM"), QStringLiteral("Mégsem"), QStringLiteral("Bezárás"));
        SetLabelLookup([](const QString &key) -> const CFVisSection * {
            auto it = g_entries.constFind(key);
            return it == g_entries.constEnd() ? nullptr : &it.value();
        });
        // The lambda captures this and hands out a member, so cleanupTestCase removes the factory
        // while the test object still exists.
        CStatusBar::setViewFactory([this] { return &m_status; });
        m_ini = std::make_unique<CIniFile>(m_dir.filePath(QStringLiteral("zaveduve.ini")));
        m_ado = std::make_unique<CadminADO>(*m_ini, m_login, m_bar);
    }
    void cleanupTestCase()
    {
        SetLabelLookup({});
        CStatusBar::setViewFactory(nullptr);
    }

    void loginLoad()
    {
        m_bar.StDel();
        frmLogin dlg(m_login, *m_ado);
        QCOMPARE(m_status.texts[2], QStringLiteral("Bejelentkezés..."));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Bejelentkezés"));
        // Equal minimum and maximum sizes fix the size of the dialog.
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        QCOMPARE(child<QLabel>(&dlg, "cimUser")->text(), QStringLiteral("Felhasználó:"));
        QCOMPARE(child<QLabel>(&dlg, "cimPwd")->text(), QStringLiteral("Jelszó:"));
        QCOMPARE(child<QLabel>(&dlg, "cimPwd")->toolTip(), QStringLiteral("A jelszó"));
        auto *ok = child<QPushButton>(&dlg, "cmdRendben");
        QCOMPARE(ok->text(), QStringLiteral("Rendben"));
        QVERIFY(ok->isDefault());
        QCOMPARE(child<QPushButton>(&dlg, "cmdMegsem")->text(), QStringLiteral("Mégsem"));
        QVERIFY(child<QLabel>(&dlg, "Picture1")->pixmap().width() > 0);
        QVERIFY(!dlg.brendben);

        auto *pwd = child<QLineEdit>(&dlg, "txtPwd");
        QVERIFY(child<QLineEdit>(&dlg, "txtUser")->text().isEmpty());
        QVERIFY(pwd->text().isEmpty());
        dlg.show();
        QTest::keyClicks(pwd, QStringLiteral("titok"));
        // displayText is what the user sees: the five characters of "titok" give five asterisks,
        // while text() would return the word itself.
        QCOMPARE(pwd->displayText(), QStringLiteral("*****"));
    }

    void loginKeys_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");  // 0: mouse click on the control
        QTest::addColumn<bool>("accepted");

        QTest::newRow("Esc in the user box") << "kiss" << "titok" << "txtUser" << int(Qt::Key_Escape) << false;
        QTest::newRow("Esc in the password box") << "kiss" << "titok" << "txtPwd" << int(Qt::Key_Escape) << false;
        QTest::newRow("Esc on the accept button") << "kiss" << "titok" << "cmdRendben" << int(Qt::Key_Escape) << false;
        // The dialog takes the input as typed: an empty password is accepted, and the space in "ti
        // tok" is kept.
        QTest::newRow("Enter in the user box, empty password") << "Kiss Anna" << "" << "txtUser" << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter in the user box") << "kiss" << "titok" << "txtUser" << int(Qt::Key_Enter) << true;
        QTest::newRow("Enter in the password box") << "kiss" << "ti tok" << "txtPwd" << int(Qt::Key_Return) << true;
        QTest::newRow("accept button") << "ADMIN" << "x" << "cmdRendben" << 0 << true;
        QTest::newRow("cancel button") << "ADMIN" << "x" << "cmdMegsem" << 0 << false;
    }
    void loginKeys()
    {
        QFETCH(QString, user);
        QFETCH(QString, pwd);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(bool, accepted);

        // Known old values go into both places, so a cancelled dialog that still wrote something
        // would show up in either.
        m_login = CLoginStruct{QStringLiteral("elozo"), QStringLiteral("regi")};
        m_ado->UserName = m_login.Name;
        m_ado->Password = m_login.Pwd;

        frmLogin dlg(m_login, *m_ado);
        // Runs inside exec and uses the locals by reference, which works because they live until
        // exec has returned.
        QTimer::singleShot(0, &dlg, [&] {
            QTest::keyClicks(child<QLineEdit>(&dlg, "txtUser"), user);
            QTest::keyClicks(child<QLineEdit>(&dlg, "txtPwd"), pwd);
            QWidget *target = dlg.findChild<QWidget *>(control);
            target->setFocus();
            if (key)
                QTest::keyClick(target, Qt::Key(key));
            else
                QTest::mouseClick(target, Qt::LeftButton);
        });
        // If the input leaves the dialog open, this rejects it after 5 seconds, so that exec
        // returns.
        QTimer guard;
        connect(&guard, &QTimer::timeout, &dlg, &QDialog::reject);
        guard.start(5000);
        dlg.exec();
        QVERIFY(guard.isActive());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.brendben, accepted);
        // In the "cancel button" row "ADMIN" and "x" are typed, yet "elozo" and "regi" must
        // remain. In the "accept button" row the typed pair must stand in both m_login and m_ado.
        const QString expectUser = accepted ? user : QStringLiteral("elozo");
        const QString expectPwd = accepted ? pwd : QStringLiteral("regi");
        QCOMPARE(m_login.Name, expectUser);
        QCOMPARE(m_login.Pwd, expectPwd);
        QCOMPARE(m_ado->UserName, expectUser);
        QCOMPARE(m_ado->Password, expectPwd);
    }

    void adminPassword_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::newRow("empty") << "" << "" << "A jelszó nem lehet üres!";
        // The two boxes differ here, but the message is the one for an empty password, so
        // emptiness has to be tested before equality.
        QTest::newRow("only the second") << "" << "titok" << "A jelszó nem lehet üres!";
        QTest::newRow("different") << "titok" << "titkos" << "A két jelszó nem egyezik, kérem, adja meg újra!";
        QTest::newRow("same") << "Tit0k 1" << "Tit0k 1" << "";
    }
    void adminPassword()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);

        MessageRecorder messages;
        frmUjJelszo dlg;
        bool openAfterOk = false;
        // No row types "?", so it would betray input that never ran. An empty start value would
        // look like a cleared box.
        QString firstAfter = QStringLiteral("?");
        QTimer::singleShot(0, &dlg, [&] {
            QTest::keyClicks(child<QLineEdit>(&dlg, "txtJelszo1"), first);
            QTest::keyClicks(child<QLineEdit>(&dlg, "txtJelszo2"), second);
            QTest::keyClick(child<QLineEdit>(&dlg, "txtJelszo2"), Qt::Key_Return);
            // A refused password keeps the dialog open, and Escape then ends exec with Rejected.
            // For "titok" and "titkos" openAfterOk becomes true and firstAfter empty. For "Tit0k
            // 1" twice, Return has already closed the dialog and Escape is not sent.
            openAfterOk = dlg.isVisible();
            firstAfter = child<QLineEdit>(&dlg, "txtJelszo1")->text();
            if (openAfterOk)
                QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        const int result = dlg.exec();
        if (message.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(dlg.password(), first);
            QVERIFY(messages.boxes.isEmpty());
        } else {
            QVERIFY(openAfterOk);
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(messages.boxes.size(), 1);
            QCOMPARE(messages.boxes[0].text, message);
            QCOMPARE(messages.boxes[0].icon, Msg::Exclamation);
            // A mismatch is typed again from the start.
            if (!first.isEmpty())
                QCOMPARE(firstAfter, QString());
        }
    }
};

QTEST_MAIN(TestLoginDialogs)
#include "tst_logindialogs.moc"
