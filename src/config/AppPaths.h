#pragma once
#include <QString>

// Where the program lives: the folder of the running executable and its base name.
namespace AppPaths {
QString programFolder();
QString executableName();  // without extension
// Tests and the admin tool point the program folder elsewhere.
void setProgramFolder(const QString &folder);
void setExecutableName(const QString &name);
QString joinPath(const QString &folder, const QString &name);

// Where the settings file and the embedded database live: the program folder
// when it can be written, otherwise (an installed program) the user's data
// folder, "zaveduve" under $XDG_DATA_HOME (~/.local/share), made owner-only at
// its first use and started from a settings file the administrator placed in
// the program folder or in a system data folder ($XDG_DATA_DIRS/zaveduve).
QString dataFolder();
// The text telling the user where the settings and the database are, when
// this run has just prepared the user's data folder; empty otherwise.
QString firstStartNotice();
// Tests running with every right stand for a program folder they cannot write.
void setProgramFolderReadOnly(bool readOnly);
}
