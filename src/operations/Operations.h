#pragma once
#include "DbConnection.h"
#include "TableData.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class CIniFile;

// Backup, restore and the move of an embedded plant to a server. The same
// work runs from zaveduve-admin and from the program's menu; it shows nothing
// itself: it reports its progress and returns what happened.
namespace Operations {

// Told as the work goes on; returning false stops it (nothing is left half made).
class Progress
{
public:
    virtual ~Progress() = default;
    // stage: what is being done; item: the table or file; done of total units.
    virtual bool step(const QString &stage, const QString &item, qint64 done, qint64 total) = 0;
};

// One table as the source had it and as the result has it.
struct Check
{
    QString table;
    qint64 rows = -1;
    QByteArray sha256;
    qint64 resultRows = -1;
    QByteArray resultSha256;
    bool equal() const { return rows == resultRows && sha256 == resultSha256; }
};

struct Result
{
    bool ok = false;
    QString error;
    QString path;          // the backup written
    QList<Check> checks;   // per table, in name order
    QStringList notes;     // what the administrator should know
    int schemaVersion = 0; // of the backup or the source
    bool upgraded = false; // the restored data was brought to the current schema
};

// The program's own rights message, for a user who is not an administrator.
QString RightsMessage();

// Takes a consistent copy of the database while others keep working. dest is
// an archive file (*.zip) or a folder that gets one named after the database
// and the time. The settings log in to the database; administrators only.
Result Backup(const DbConnection::Settings &settings, const QString &dest, Progress *progress);

// True when a restore into these settings needs the administrator's login:
// there is a database to replace (always on the server engine).
bool RestoreNeedsLogin(const DbConnection::Settings &settings);

// Restores a backup into the database of the settings. Refused, with nothing
// changed, for a backup of a newer schema, a damaged archive, another engine's
// backup, or a target that holds business data unless replace is set. An older
// backup is brought to the current schema; every table is checked against the
// manifest before the restore counts as done.
Result Restore(const QString &archive, const DbConnection::Settings &settings, bool replace, Progress *progress);

// An account of the embedded database, as the move recreates it.
struct Account
{
    QString name;
    QString group;
};

// The move of an embedded database to a server database.
class Migration
{
public:
    Migration();
    ~Migration();

    // Logs in to the embedded database (administrators only) and reads its accounts.
    bool openSource(const DbConnection::Settings &source, QString *error);
    // The accounts to recreate, ADMIN first, then by name; the label account
    // is left out (the new database gets its own).
    QList<Account> accounts() const { return m_accounts; }

    // Makes the server database that target names as create does, copies
    // every table of the plant with its keys, moves the key sequences past
    // them, recreates the accounts, and compares every table. passwords holds
    // the new password of each account by name; an account without one stays
    // locked until it gets one. ADMIN's is needed: for a database that is
    // there already (holding no business data) it is its password there.
    // serverAdmin may create roles and databases (needed for a new database).
    Result run(CIniFile &target, const QString &serverAdmin, const QString &serverPassword,
               const QHash<QString, QString> &passwords, Progress *progress);

private:
    struct Source;
    std::unique_ptr<Source> m_source;
    QList<Account> m_accounts;
};

}
