/*
 * Owns the program's global objects and hands them out by reference. CreateGlobals builds them in
 * the order they need one another and publishes the connection and its labels; CreateKodSzotar
 * adds the dictionary, and mainWindow makes the window on first use. The accessors from ini to ado
 * dereference without a check, so CreateGlobals must have run before them. Shutdown releases users
 * before what they use.
 */
#include "App.h"
#include "AppPaths.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CadminADO.h"
#include "Labels.h"
#include "frmMain.h"

#include <memory>

namespace {
std::unique_ptr<CIniFile> g_ini;
std::unique_ptr<CLoginStruct> g_login;
std::unique_ptr<CStatusBar> g_bar;
std::unique_ptr<CadminADO> g_ado;
std::unique_ptr<frmMain> g_main;
std::unique_ptr<CKodSzotar> g_kodok;
QString g_docFolder;
qint16 g_loginResult = 0;
}

namespace App {

void CreateGlobals()
{
    if (HasGlobals())
        return;
    g_ini = std::make_unique<CIniFile>();
    g_login = std::make_unique<CLoginStruct>();
    g_bar = std::make_unique<CStatusBar>();
    CStatusBar::setViewFactory([]() -> IStatusView * { return mainWindow().statusView(); });
    g_ado = std::make_unique<CadminADO>(*g_ini, *g_login, *g_bar);
    SetLabelStore(&g_ado->Labels());
    SetScreenConnection(g_ado.get());
    g_docFolder = AppPaths::joinPath(AppPaths::dataFolder(), QStringLiteral("DOC/"));
    g_loginResult = 0;
}

void Shutdown()
{
    // The factory goes first: its mainWindow() call would build a new window if something wrote to
    // the status bar after g_main is gone.
    CStatusBar::setViewFactory(nullptr);
    g_main.reset();
    SetKodSzotar(nullptr);
    g_kodok.reset();
    // The published pointers are cleared before the object behind them is destroyed.
    SetScreenConnection(nullptr);
    SetLabelStore(nullptr);
    g_ado.reset();
    g_bar.reset();
    g_login.reset();
    g_ini.reset();
}

bool HasGlobals() { return g_ado != nullptr; }

CKodSzotar &CreateKodSzotar()
{
    // A repeated call destroys the earlier dictionary, so references to that one end here.
    g_kodok = std::make_unique<CKodSzotar>(*g_ado);
    SetKodSzotar(g_kodok.get());
    return *g_kodok;
}

CIniFile &ini() { return *g_ini; }
CLoginStruct &login() { return *g_login; }
CStatusBar &bar() { return *g_bar; }
CadminADO &ado() { return *g_ado; }
QString docFolder() { return g_docFolder; }

qint16 loginResult() { return g_loginResult; }
void setLoginResult(qint16 result) { g_loginResult = result; }

frmMain &mainWindow()
{
    if (!g_main)
        g_main = std::make_unique<frmMain>();
    return *g_main;
}

bool hasMainWindow() { return g_main != nullptr; }

}

// At global scope: the resource initialiser is declared in the enclosing namespace.
static void initShellResources() { Q_INIT_RESOURCE(resources); }

void App::InitResources()
{
    static const bool done = (initShellResources(), true);
    Q_UNUSED(done);
}
