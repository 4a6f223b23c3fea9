/*
 * Makes a backup archive of an SQLite or PostgreSQL database. Backup connects as administrator and
 * settles the archive's path, then backupSqlite or backupPostgres puts the files into a work
 * folder and fills in the manifest's schema version and table sums, and Archive::Write packs the
 * result. m.database must be set before backupPostgres, which derives a login role from it. The
 * first step that fails ends the run, with its reason in the result's error.
 */
#include "Accounts.h"
#include "Archive.h"
#include "Common.h"
#include "DbInstaller.h"
#include "HistoryRows.h"
#include "Operations.h"
#include "PgTools.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#ifndef ZV_PROGRAM_VERSION
// Goes into the manifest when the build defines no version.
#define ZV_PROGRAM_VERSION "0"
#endif

using namespace OpsCommon;

namespace {

using Engine = DbConnection::Engine;

// The archive's path: dest itself, or a file named after the database and the time in the folder dest.
QString archivePath(const QString &dest, const QString &database, QString *error)
{
    // A dest ending in .zip is taken as the file itself, so its folder must exist already, whereas
    // a folder given as dest is created. An existing file is refused here because the rename in
    // Archive::Write would replace it.
    if (dest.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        if (!QFileInfo(QFileInfo(dest).absolutePath()).isDir()) {
            *error = QStringLiteral("A mentés mappája nem létezik: %1").arg(QFileInfo(dest).absolutePath());
            return QString();
        }
        if (QFileInfo::exists(dest)) {
            *error = QStringLiteral("A mentés fájlja már létezik: %1").arg(dest);
            return QString();
        }
        return QFileInfo(dest).absoluteFilePath();
    }
    if (!QDir().mkpath(dest)) {
        *error = QStringLiteral("A mentés mappája nem hozható létre: %1").arg(dest);
        return QString();
    }
    // Other characters than letters, digits, '_' and '-' become '_': "a b.c" gives "a_b_c", while
    // accented letters stay. No '%' survives either, so the name cannot disturb the arg() calls
    // below.
    QString base = database;
    for (QChar &c : base)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = QDir(dest).absoluteFilePath(QStringLiteral("zaveduve_%1_%2.zip").arg(base, stamp));
    // A second backup within the same second gets "_2" at the end, the next one "_3".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(dest).absoluteFilePath(QStringLiteral("zaveduve_%1_%2_%3.zip").arg(base, stamp).arg(n));
    return path;
}

// Without a progress object the answer is true, meaning carry on. Both values are captured by
// copy, so item may be a temporary.
Archive::ByteProgress archiveProgress(Operations::Progress *p, const QString &item)
{
    return [p, item](qint64 done, qint64 total) { return !p || p->step(stageArchive(), item, done, total); };
}

bool backupSqlite(const DbConnection::Settings &s, Archive::Manifest *m, const QString &work, Operations::Progress *p,
                  QList<QPair<QString, QString>> *files, QString *error)
{
    const QString db = work + QLatin1Char('/') + QLatin1String(kDatabaseFile);
    // Inside the archive the files have these fixed names, whatever the originals are called; the
    // original names serve only as progress labels.
    const QString wg = work + QLatin1Char('/') + QLatin1String(kWorkgroupFile);
    if (!sqliteCopy(s.database, db, QFileInfo(s.database).fileName(), p, error)
        || !sqliteCopy(s.workgroup, wg, QFileInfo(s.workgroup).fileName(), p, error))
        return false;
    // The manifest tells what the copy holds, read from the copy itself.
    DbConnection copy;
    if (!copy.openForInstall({DbConnection::sqliteDriverName(), db, QString(), QStringLiteral("ADMIN"), QString()})) {
        *error = TableData::LastError(copy);
        return false;
    }
    m->schemaVersion = schemaVersion(copy);
    if (!sums(copy, p, &m->tables, error))
        return false;
    // Takes the copy out of WAL mode, if it was in it, so that its whole content is in the one
    // file that gets archived and no -wal file beside it is needed. It must come before close and
    // before the file is hashed.
    if (!copy.execRaw(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
        *error = TableData::LastError(copy);
        return false;
    }
    copy.close();
    *files = {{QLatin1String(kDatabaseFile), db}, {QLatin1String(kWorkgroupFile), wg}};
    return true;
}

// The change history is the history role's, whose schema the dump leaves out
// (the administrator may read it, not restore it): its rows are written from
// the same snapshot into a file of their own.
bool writeHistory(DbConnection &cnn, const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("A fájl nem hozható létre: %1").arg(path);
        return false;
    }
    // Keeps a failed write apart from a failed query: the callback sets it to false on a short
    // write, and the text below then names the file instead of the query's error.
    bool written = true;
    const bool ok = HistoryRows::PgEach(static_cast<PGconn *>(cnn.pgHandle()), HistoryRows::PgSelect(),
                                        [&](const QByteArray &row) {
                                            written = f.write(row) == row.size() && f.putChar('\n');
                                            return written;
                                        },
                                        error);
    // Rows may still be in QFile's buffer, so a full disk can show up only at the flush.
    if (!written || !f.flush()) {
        *error = QStringLiteral("A fájl nem írható: %1").arg(path);
        return false;
    }
    return ok;
}

// The dump and the checksums come from one snapshot: the transaction that
// exports it stays open until pg_dump has taken it.
bool backupPostgres(DbConnection &cnn, const DbConnection::Settings &s, Archive::Manifest *m, PgTools::WorkFolder &work,
                    Operations::Progress *p, QList<QPair<QString, QString>> *files, QString *error)
{
    if (cnn.beginTransaction() != 1) {
        *error = TableData::LastError(cnn);
        return false;
    }
    DbRows r;
    // The id returned lets pg_dump's own connection see the same data as this transaction.
    bool ok = cnn.execRaw(QStringLiteral("SELECT pg_export_snapshot()"), {}, &r) && !r.rows.isEmpty();
    if (!ok)
        *error = TableData::LastError(cnn);
    const QString snapshot = ok ? r.rows[0][0].toString() : QString();
    if (ok) {
        m->schemaVersion = schemaVersion(cnn);
        ok = sums(cnn, p, &m->tables, error);
    }
    const QString dump = work.filePath(QLatin1String(kDumpFile));
    const QString history = work.filePath(QLatin1String(kHistoryFile));
    // Taken from the sums just read, so a database without this table gets neither a history file
    // nor an archive entry for one. When sums failed, ok keeps the next step from running.
    const bool hasHistory = m->table(QStringLiteral("ZVVALTOZAS")) != nullptr;
    if (ok && hasHistory)
        ok = writeHistory(cnn, history, error);
    if (ok) {
        // A server account logs in under its own name; any other user's role is derived from the
        // database name and the user name.
        const QString role = s.serverAccount ? s.user : Accounts::PgLoginRole(m->database, s.user);
        const QString pass = work.passFile(role, s.password, error);
        // An empty path means that the password file could not be written, and pg_dump is then not
        // started.
        ok = !pass.isEmpty();
        const int tables = m->tables.size() + 2;
        int dumped = 0;
        ok = ok
             && PgTools::Run(PgTools::Find(QStringLiteral("pg_dump")),
                             {QStringLiteral("--format=custom"), QStringLiteral("--schema=public"),
                              // The search keys' indexes need it, and the restore drops it with the schema.
                              QStringLiteral("--extension=pg_trgm"), QStringLiteral("--verbose"),
                              QStringLiteral("--snapshot=") + snapshot, QStringLiteral("--file=") + dump,
                              QStringLiteral("--dbname=") + PgTools::ConnInfo(s.database, role)},
                             pass,
                             [&](const QString &line) {
                                 // From a line ending in table "public.cikk" the quoted part is
                                 // cut out, then what follows its last dot, giving CIKK. qMin
                                 // holds the count at the total if more lines come than expected.
                                 if (line.contains(QLatin1String("dumping contents of table")) && p)
                                     p->step(stageBackup(), line.section(QLatin1Char('"'), 1, 1).section(QLatin1Char('.'), -1).toUpper(),
                                             qMin(++dumped, tables), tables);
                             },
                             error);
        // Removed whether pg_dump succeeded or not, so the password does not lie in the work
        // folder while the archive is written.
        QFile::remove(pass);
    }
    // Only reads were done, so there is nothing to commit. This also ends the exported snapshot,
    // and failed runs pass here too so that no transaction stays open.
    cnn.rollback();
    if (!ok)
        return false;
    *files = {{QLatin1String(kDumpFile), dump}};
    if (hasHistory)
        *files << qMakePair(QLatin1String(kHistoryFile), history);
    return true;
}

} // namespace

namespace Operations {

QString RightsMessage() { return QStringLiteral("Nincs jogosultsága a művelet végrehajtására!"); }

Result Backup(const DbConnection::Settings &settings, const QString &dest, Progress *progress)
{
    Result res;
    DbConnection cnn;
    if (!openAdmin(cnn, settings, &res.error))
        return res;
    Archive::Manifest m;
    m.engine = Archive::EngineName(cnn.engine());
    m.database = cnn.engine() == Engine::Postgres ? cnn.database().databaseName() : QFileInfo(settings.database).fileName();
    m.programVersion = QStringLiteral(ZV_PROGRAM_VERSION);
    m.created = QDateTime::currentDateTimeUtc();
    // For an SQLite file "adat.db" the manifest keeps the full name, while the archive's name is
    // built from "adat".
    const QString path = archivePath(dest, cnn.engine() == Engine::Postgres ? m.database : QFileInfo(settings.database).completeBaseName(),
                                     &res.error);
    if (path.isEmpty())
        return res;
    // The files to be packed lie in this folder or in local. Both must stay in scope until
    // Archive::Write returns, since it reads the files by path.
    PgTools::WorkFolder work;
    // The embedded copy is written beside the archive, on the same disk.
    QTemporaryDir local(QFileInfo(path).absolutePath() + QStringLiteral("/.zaveduve-mentes-XXXXXX"));
    if (!work.isValid() || !local.isValid()) {
        res.error = QStringLiteral("Nem hozható létre munkamappa a mentéshez.");
        return res;
    }
    // Pairs of the name inside the archive and the path on disk.
    QList<QPair<QString, QString>> files;
    bool ok;
    if (cnn.engine() == Engine::Postgres) {
        ok = backupPostgres(cnn, settings, &m, work, progress, &files, &res.error);
    } else {
        // The copy is made from the paths in settings, so this connection is no longer needed.
        cnn.close();
        ok = backupSqlite(settings, &m, local.path(), progress, &files, &res.error);
    }
    if (!ok)
        return res;
    // fromJson refuses a negative schema version, so an archive written with one could not be read
    // back.
    if (m.schemaVersion < 0) {
        res.error = QStringLiteral("Az adatbázis sémaváltozata nem olvasható.");
        return res;
    }
    if (!Archive::Write(path, m, files, archiveProgress(progress, QFileInfo(path).fileName()), &res.error))
        return res;
    res.ok = true;
    res.path = path;
    res.schemaVersion = m.schemaVersion;
    // The sums were taken once for each table, and that one measurement fills both halves of its
    // check.
    for (const TableData::Sum &t : std::as_const(m.tables))
        res.checks << Check{t.table, t.rows, t.sha256, t.rows, t.sha256};
    return res;
}

}
