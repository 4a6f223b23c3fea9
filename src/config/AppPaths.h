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
}
