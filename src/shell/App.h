#pragma once
#include <QString>

class CIniFile;
struct CLoginStruct;
class CStatusBar;
class CadminADO;
class frmMain;
class CKodSzotar;

// The program's global objects, created once at start-up and kept for the whole run.
namespace App {

// Start-up's first steps: configuration, login data, status bar and connection
// object, in this order, and the document folder. The status bar writes into
// the main window, which comes into existence at the first write.
void CreateGlobals();
// Releases everything, the main window first; before the application object goes.
void Shutdown();
bool HasGlobals();
// The code dictionary, created after a successful login.
CKodSzotar &CreateKodSzotar();

CIniFile &ini();
CLoginStruct &login();
CStatusBar &bar();
CadminADO &ado();
// Program folder + "/DOC/": product drawings, pictures and their templates.
QString docFolder();

// Outcome of the login loop: -1 cancelled, otherwise the last result of Login.
qint16 loginResult();
void setLoginResult(qint16 result);

// Created on first use (the first status bar write, or start-up's load step).
frmMain &mainWindow();
bool hasMainWindow();

// Registers the pictures compiled into the shell.
void InitResources();
}
