#include "AppPaths.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString g_folder;
QString g_name;
}

namespace AppPaths {

QString programFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral(".")).absoluteFilePath();
}

QString executableName()
{
    if (!g_name.isEmpty())
        return g_name;
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("zaveduve");
}

void setProgramFolder(const QString &folder) { g_folder = folder; }
void setExecutableName(const QString &name) { g_name = name; }

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

}
