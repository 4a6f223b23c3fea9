#include "Startup.h"
#include "App.h"
#include "AppPaths.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DbInstaller.h"
#include "MenuTable.h"
#include "ScreenLinks.h"
#include "CKodSzotar.h"
#include "TableCatalogue.h"
#include "QtUiServices.h"
#include "SystemParams.h"
#include "UiServices.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmUjJelszo.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The embedded database is a file beside the program; on a first start it is
// not there yet. Offer to create it rather than failing at the label preload.
bool PrepareEmbeddedDatabase()
{
    CadminADO &ado = App::ado();
    if (!DbInstaller::EmbeddedDatabaseMissing(App::ini()))
        return true;
    const QString question = QStringLiteral("Az adatbázis nem található:") + CR + ado.DbName + CR + CR
                             + QStringLiteral("Létrehozza most az új, üres adatbázist?");
    if (MsgBox(question, Msg::Question, Msg::YesNo, frmUjJelszo::Title) != Msg::Yes)
        return false;
    frmUjJelszo dlg;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    QString error;
    WaitOn(App::bar(), QStringLiteral("Adatbázis létrehozása..."));
    const bool ok = DbInstaller::CreateDatabase(App::ini(), dlg.password(), nullptr, false, &error);
    WaitOff(App::bar());
    if (ok)
        MsgBox(QStringLiteral("Az adatbázis elkészült.") + CR
                   + QStringLiteral("Jelentkezzen be az ADMIN felhasználóval és az imént megadott jelszóval!"),
               Msg::Information, Msg::OkOnly, frmUjJelszo::Title);
    else
        MsgBox(QStringLiteral("Az adatbázis létrehozása nem sikerült:") + CR + error, Msg::Critical, Msg::OkOnly,
               frmUjJelszo::Title);
    // Without a database the label preload could only fail again.
    return ok;
}

// Repeats the login dialog until a connection is made or the user gives up.
qint16 LoginLoop(frmMain &w)
{
    CStatusBar &bar = App::bar();
    qint16 result = -1;
    do {
        WaitOff(bar);
        bar.St(QStringLiteral("Bejelentkezés..."));
        bool accepted = false;
        {
            frmLogin dlg(App::login(), App::ado(), &w);
            dlg.exec();
            accepted = dlg.brendben;
        }
        if (!accepted) {
            result = -1;
            App::setLoginResult(result);
            break;
        }
        w.menu()->repaint();
        WaitOn(bar, QString());
        result = App::ado().Login();
        App::setLoginResult(result);
        // 1: the connection could not be opened and the error was shown; going on
        // without a connection would only repeat it at every step, so ask again.
    } while (result == 6 || result == 1);
    return result;
}

// The code lists, then the table catalogue, after the menu and the system parameters.
void PrepareUserWork()
{
    App::CreateKodSzotar().DefineStandardLists();
    Tables().Build();
    RegisterBusinessScreens();
}
}

bool Startup()
{
    App::CreateGlobals();
    if (const QString notice = AppPaths::firstStartNotice(); !notice.isEmpty())
        MsgBox(notice, Msg::Information, Msg::OkOnly, QStringLiteral("Első indítás"));
    if (!PrepareEmbeddedDatabase())
        return false;

    frmMain &w = App::mainWindow();
    if (!w.Load())
        return false;
    App::ado().Init();
    w.showMaximized();

    const qint16 result = LoginLoop(w);
    w.menu()->repaint();
    if (result == -1 || result == 7) {
        WaitOff(App::bar());
        w.close();
        return w.isVisible();
    }

    w.menu()->OutMenuFill();
    LoadSystemParams(App::ado());
    App::bar().setDisplayNameProvider([] { return UserDisplayName(App::ado()); });
    App::bar().UserSet(App::login().Name);
    PrepareUserWork();
    WaitOff(App::bar());
    return true;
}

void UseHungarian(QApplication &app)
{
    // The widgets' own names of months and days (the calendars) follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // Qt's own texts (context menus, standard dialogs) in Hungarian where the translation is installed.
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtTexts);
    else
        delete qtTexts;
}

int RunProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/logo.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zaveduve"));
    UseHungarian(app);
    QtMessageService messages;
    QtWaitCursor cursor;
    UiServices::setMessages(&messages);
    UiServices::setWaitCursor(&cursor);

    const int rc = Startup() ? app.exec() : 0;

    App::Shutdown();
    UiServices::setWaitCursor(nullptr);
    UiServices::setMessages(nullptr);
    return rc;
}
