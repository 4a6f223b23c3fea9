#pragma once
#include "DbConnection.h"
#include <QString>

class QWidget;

// The menu's "Adatmentés": the same backup as zaveduve-admin's, on a worker
// thread with its own connection, while a progress dialog keeps the window
// alive and can stop it.
namespace BackupRunner {

// Runs the backup into folder; the result is told in a box once it is over.
void Run(QWidget *parent, const DbConnection::Settings &settings, const QString &folder);

// Asks for the folder, then runs it.
void AskAndRun(QWidget *parent, const DbConnection::Settings &settings);

}
