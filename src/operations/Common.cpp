/*
 * Carries the groundwork for backing up, restoring and moving databases. Functions report failure
 * by returning false and filling the caller's error text, and long work is told through an
 * optional Progress whose false answer stops it. The table sums are gathered over an open
 * connection, one table after another, while the file copy works on SQLite handles of its own and
 * first has its target created through the private file helper.
 */
#include "Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OpsCommon {

const char *const kDatabaseFile = "database.sqlite";
const char *const kWorkgroupFile = "workgroup.sqlite";
const char *const kDumpFile = "database.dump";
const char *const kHistoryFile = "history.jsonl";

// Stage labels for the first argument of Progress::step; sqliteCopy reports under stageBackup and
// sums under stageCheck.
QString stageBackup() { return QStringLiteral("Mentés"); }
QString stageCheck() { return QStringLiteral("Ellenőrzés"); }
QString stageRestore() { return QStringLiteral("Visszaállítás"); }
QString stageCopy() { return QStringLiteral("Másolás"); }
QString stageArchive() { return QStringLiteral("Archiválás"); }

QString stoppedMessage() { return QStringLiteral("A műveletet leállították; semmi sem változott."); }

// On success the connection is left open for the caller.
bool openAdmin(DbConnection &cnn, const DbConnection::Settings &s, QString *error)
{
    if (!cnn.open(s)) {
        *error = TableData::LastError(cnn);
        return false;
    }
    // The login worked but lacks the rights, so the connection is closed again before returning.
    if (!cnn.isAdmin()) {
        *error = Operations::RightsMessage();
        cnn.close();
        return false;
    }
    return true;
}

// Returns -1 when the query fails. MAX over an empty table still gives one row holding NULL, which
// toInt turns into 0.
int schemaVersion(DbConnection &cnn)
{
    DbRows r;
    if (!cnn.execRaw(QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION"), {}, &r) || r.rows.isEmpty())
        return -1;
    return r.rows[0][0].toInt();
}

bool sums(DbConnection &cnn, Operations::Progress *p, QList<TableData::Sum> *out, QString *error, const QHash<QString, QString> &where)
{
    QList<TableData::Table> tables;
    if (!TableData::ListTables(cnn, &tables, error))
        return false;
    // The two catalogue tables are dropped before the loop so that the progress total counts just
    // the tables that are summed.
    QList<TableData::Table> wanted;
    for (const TableData::Table &t : std::as_const(tables))
        if (t.name.toUpper() != QLatin1String("MSYSOBJECTS") && t.name.toUpper() != QLatin1String("MSYSQUERIES"))
            wanted << t;
    out->clear();
    for (int i = 0; i < wanted.size(); ++i) {
        const QString name = TableData::CommonName(wanted[i]);
        // Asked before each table, so a stop takes effect between two checksums and not inside
        // one. On a stop or an error, out keeps the sums made so far and must not be used.
        if (p && !p->step(stageCheck(), name, i, wanted.size())) {
            *error = stoppedMessage();
            return false;
        }
        TableData::Sum s;
        if (!TableData::Checksum(cnn, wanted[i], &s, error, where.value(name)))
            return false;
        out->append(s);
    }
    // Reports the stage as complete. The answer is ignored, since there is nothing left to stop.
    if (p)
        p->step(stageCheck(), QString(), wanted.size(), wanted.size());
    // Sorting by name makes the result independent of the order in which the tables were listed.
    std::sort(out->begin(), out->end(), [](const TableData::Sum &a, const TableData::Sum &b) { return a.table < b.table; });
    return true;
}

bool sqliteCopy(const QString &from, const QString &to, const QString &item, Operations::Progress *p, QString *error)
{
    sqlite3 *src = nullptr;
    sqlite3 *dst = nullptr;
    // Common exit of every path: it ends the read transaction and closes both handles. A message
    // already in error is kept, so callers that have set one pass an empty reason, and error has
    // to be empty on entry for a new one to be written. The reason is copied into a QString before
    // the handles it came from are closed.
    auto done = [&](bool ok, const QString &why) {
        if (!ok && error->isEmpty())
            *error = QStringLiteral("%1: %2").arg(item, why);
        if (src)
            sqlite3_exec(src, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(src);
        sqlite3_close_v2(dst);
        return ok;
    };
    // A failed open can still leave a handle that holds the message, which is why done closes src
    // here as well.
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return done(false, QString::fromUtf8(sqlite3_errmsg(src)));
    sqlite3_busy_timeout(src, DbConnection::busyTimeout());
    // One read transaction across every step: the copy is the database as it
    // was at its start, and no save of another workstation restarts it. In WAL
    // mode a reader holds no writer back.
    if (sqlite3_exec(src, "BEGIN; SELECT COUNT(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return done(false, QString::fromUtf8(sqlite3_errmsg(src)));
    // The target is created first with its narrow permissions; SQLite then opens it without the
    // create flag and takes the empty file as an empty database.
    if (!privateFile(to, error))
        return done(false, QString());
    if (sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return done(false, QString::fromUtf8(sqlite3_errmsg(dst)));
    sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b)
        return done(false, QString::fromUtf8(sqlite3_errmsg(dst)));
    int rc;
    do {
        // Copies up to 2048 pages a turn. A database of 5000 pages reports 2048, 4096 and 5000,
        // and the third step returns SQLITE_DONE.
        rc = sqlite3_backup_step(b, 2048);
        const qint64 total = sqlite3_backup_pagecount(b);
        if (p && !p->step(stageBackup(), item, total - sqlite3_backup_remaining(b), total)) {
            // The backup object is finished before done closes the two connections it uses.
            sqlite3_backup_finish(b);
            *error = stoppedMessage();
            return done(false, QString());
        }
        // Busy and locked are passing states: wait a little and try the same step again.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            QThread::msleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        return done(false, QString::fromUtf8(sqlite3_errstr(rc)));
    return done(true, QString());
}

bool privateFile(const QString &path, QString *error)
{
    // The old file goes first because O_EXCL refuses an existing path. Creating with mode 0600
    // means the file is never open to others, not even for a moment.
    QFile::remove(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("A fájl nem hozható létre: %1 (%2)").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
}

// Works upwards by recursion: for /a/b/c with only /a present it makes /a/b, then /a/b/c. Folders
// that exist keep their permissions.
bool privateFolder(const QString &path, QString *error)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    // The root is its own parent, so this comparison ends the recursion.
    if (parent != path && !privateFolder(parent, error))
        return false;
    // EEXIST counts as success, as another process may have made the folder since the check above.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("A mappa nem hozható létre: %1 (%2)").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

}
