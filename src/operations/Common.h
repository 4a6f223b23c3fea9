#pragma once
#include "Operations.h"

#include <QHash>
#include <QString>

struct sqlite3;

// What the backup, the restore and the move share.
namespace OpsCommon {

extern const char *const kDatabaseFile;   // the embedded database inside an archive
extern const char *const kWorkgroupFile;  // its workgroup file
extern const char *const kDumpFile;       // the server database inside an archive
extern const char *const kHistoryFile;    // the server's change history inside an archive

QString stageBackup();
QString stageCheck();
QString stageRestore();
QString stageCopy();
QString stageArchive();

// A stop asked for through the progress.
QString stoppedMessage();

// Opens a connection with the settings and checks that it is an administrator's.
bool openAdmin(DbConnection &cnn, const DbConnection::Settings &s, QString *error);

int schemaVersion(DbConnection &cnn);

// Checksums of every table of the database, the program's catalogue left out
// (the install step writes it for each engine), told table by table. where
// may pick the rows of a table by its common name (TableData::Checksum).
bool sums(DbConnection &cnn, Operations::Progress *p, QList<TableData::Sum> *out, QString *error,
          const QHash<QString, QString> &where = {});

// Copies an embedded database file page by page through the engine's online
// backup, reading one snapshot throughout, so that others keep saving meanwhile.
bool sqliteCopy(const QString &from, const QString &to, const QString &item, Operations::Progress *p, QString *error);

// A file the owner alone may read and write, created empty.
bool privateFile(const QString &path, QString *error);
// A folder (and its missing parents) the owner alone may enter.
bool privateFolder(const QString &path, QString *error);

}
