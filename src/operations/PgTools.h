#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// The server's own tools (pg_dump, pg_restore), run with the user's account
// but never with the password on a command line or in an environment.
namespace PgTools {

// The newest server's binary of that name (/usr/lib/postgresql/*/bin), else one on PATH.
QString Find(const QString &name);

// A private folder for the work files; the password file goes into it.
class WorkFolder
{
public:
    WorkFolder();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Writes a libpq password file (mode 0600) for the role; its path.
    QString passFile(const QString &role, const QString &password, QString *error);

private:
    QTemporaryDir m_dir;
};

// The connection string of the settings with the role to log in as; the
// password is never part of it.
QString ConnInfo(const QString &conninfo, const QString &role);

// Runs a tool with the password file; each line it writes to its error output
// goes to onLine. False with the tool's last words when it fails.
bool Run(const QString &program, const QStringList &args, const QString &passFile,
         const std::function<void(const QString &line)> &onLine, QString *error);

}
