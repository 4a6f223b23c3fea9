/*
 * Decides which folder holds the settings file and the embedded database. The program folder is
 * used if it can be written; otherwise a folder in the user's data location is prepared, with a
 * settings file copied from the first source that works. The choice is made at the first call of
 * dataFolder and kept in file-level variables that have no locking. Changing the program folder or
 * its read-only flag drops the choice.
 */
#include "AppPaths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace {
QString g_folder;
QString g_name;
bool g_readOnly = false;
// True once the choice has been made. An empty g_dataFolder then stands for the program folder.
bool g_dataKnown = false;
QString g_dataFolder;
QString g_notice;

const char *kFolderName = "zaveduve";

bool programFolderWritable(const QString &folder)
{
    if (g_readOnly)
        return false;
    // A folder that is not there yet is made by whoever set it up.
    if (!QFileInfo(folder).isDir())
        return true;
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// Does nothing if the settings file exists, so a user's own settings are never overwritten and the
// notice appears only in the run that prepares the folder.
void prepareUserFolder(const QString &program, const QString &folder)
{
    const QString ini = AppPaths::joinPath(folder, AppPaths::executableName() + QStringLiteral(".ini"));
    if (QFileInfo::exists(ini))
        return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The administrator's settings (e.g. the plant's server) are the starting point.
    QStringList seeds{AppPaths::joinPath(program, AppPaths::executableName() + QStringLiteral(".ini"))};
    // The first location is the user's own writable one, the place being filled, so it is left out
    // of the sources.
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).mid(1))
        seeds << AppPaths::joinPath(AppPaths::joinPath(dir, QString::fromLatin1(kFolderName)),
                                    AppPaths::executableName() + QStringLiteral(".ini"));
    // The program folder's file comes first, then the system folders in order. The first
    // successful copy ends the search. With none, the folder stays without a settings file, but
    // the notice is still set.
    for (const QString &seed : seeds)
        if (QFileInfo(seed).isFile() && QFile::copy(seed, ini)) {
            QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            break;
        }
    g_notice = QStringLiteral("A program mappája (%1) nem írható, ezért a beállítófájl és a helyi adatbázis "
                              "ebben a mappában van:\n%2")
                   .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(folder));
}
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

void setProgramFolder(const QString &folder)
{
    g_folder = folder;
    // The kept choice belonged to the previous folder, so the next dataFolder call must test
    // again.
    g_dataKnown = false;
}
void setExecutableName(const QString &name) { g_name = name; }

void setProgramFolderReadOnly(bool readOnly)
{
    g_readOnly = readOnly;
    g_dataKnown = false;
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString dataFolder()
{
    const QString program = programFolder();
    if (g_dataKnown)
        return g_dataFolder.isEmpty() ? program : g_dataFolder;
    g_dataKnown = true;
    g_dataFolder.clear();
    g_notice.clear();
    if (programFolderWritable(program))
        return program;
    g_dataFolder = joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QString::fromLatin1(kFolderName));
    prepareUserFolder(program, g_dataFolder);
    return g_dataFolder;
}

QString firstStartNotice()
{
    // Called for its effect: it makes the choice, and with it the notice, if nothing has asked for
    // the folder yet.
    dataFolder();
    return g_notice;
}

}
