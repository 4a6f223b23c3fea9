/*
 * Replaces a database with the content of a backup archive, either as SQLite files or as a
 * PostgreSQL schema. Restore reads the manifest and settles engine and schema version first, then
 * hands over to restoreSqlite or restorePostgres. The SQLite path unpacks, compares and upgrades a
 * working copy before it touches the live files. The PostgreSQL path drops and rebuilds the schema
 * in one transaction, with ScriptRunner feeding in pg_restore's script and restoreHistory the
 * change history, and commits after the comparison and the upgrade. On both paths the comparison
 * has to come before the upgrade, since the manifest describes the data as it was saved.
 */
#include "Accounts.h"
#include "Archive.h"
#include "Common.h"
#include "DbInstaller.h"
#include "HistoryRows.h"
#include "Operations.h"
#include "PgTools.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace OpsCommon;

namespace {

using Engine = DbConnection::Engine;

// Begins with a space because it is appended to a finished sentence. It may be used only where
// nothing has been written yet or the transaction is rolled back.
QString unchanged() { return QStringLiteral(" Az adatbázis nem változott."); }

QString newerMessage(int backup)
{
    return QStringLiteral("A mentés újabb sémaváltozatú (%1), mint amit ez a program ismer (%2); a visszaállításhoz a program "
                          "újabb változata kell.")
               .arg(backup)
               .arg(DbInstaller::ShippedVersion())
           + unchanged();
}

QString notEmptyMessage(const QString &table)
{
    return QStringLiteral("A cél adatbázisban már vannak adatok (%1 tábla); felülírásához adja meg a --replace kapcsolót.").arg(table)
           + unchanged();
}

QString damagedMessage(const QString &why) { return why + unchanged(); }

// Every table of the manifest, and no other, holds what the manifest says.
bool compare(const Archive::Manifest &m, const QList<TableData::Sum> &now, QList<Operations::Check> *checks, QString *bad)
{
    // Goes through the manifest first and then through the tables found, so both a missing and a
    // surplus table count as a difference. *bad keeps the name of the first one and has to be
    // empty on entry.
    checks->clear();
    bool ok = true;
    for (const TableData::Sum &t : m.tables) {
        // The result side starts at -1 rows, so a table that is missing now differs even from one
        // saved with 0 rows.
        Operations::Check c{t.table, t.rows, t.sha256, -1, {}};
        for (const TableData::Sum &n : now)
            if (n.table == t.table) {
                c.resultRows = n.rows;
                c.resultSha256 = n.sha256;
            }
        if (!c.equal() && bad->isEmpty())
            *bad = t.table;
        ok = ok && c.equal();
        checks->append(c);
    }
    for (const TableData::Sum &n : now)
        if (!m.table(n.table)) {
            // A table the manifest does not know gets -1 on the source side; with 5 rows found the
            // check reads -1 against 5.
            checks->append(Operations::Check{n.table, -1, {}, n.rows, n.sha256});
            if (bad->isEmpty())
                *bad = n.table;
            ok = false;
        }
    return ok;
}

QString checksumMismatch(const QString &table)
{
    return damagedMessage(QStringLiteral("A mentés sérült: a(z) %1 tábla sorai nem egyeznek a tartalomjegyzék ellenőrzőösszegével.").arg(table));
}

bool integrityOk(DbConnection &cnn, QString *error)
{
    // SQLite answers with the single row "ok" for a sound file and otherwise with one row per
    // problem, of which the first goes into the message.
    DbRows r;
    if (!cnn.execRaw(QStringLiteral("PRAGMA integrity_check"), {}, &r)) {
        *error = TableData::LastError(cnn);
        return false;
    }
    if (r.rows.size() == 1 && r.rows[0][0].toString() == QLatin1String("ok"))
        return true;
    *error = QStringLiteral("Az adatbázis szerkezete hibás: %1").arg(r.rows.isEmpty() ? QString() : r.rows[0][0].toString());
    return false;
}

// The verified file goes into the live one through the engine's backup, in
// one write transaction: workstations still connected see the restored data
// with their next statement and never a half-written file.
bool copyInto(const QString &from, const QString &live, QString *error)
{
    sqlite3 *src = nullptr, *dst = nullptr;
    // The one way out of this function. The message is read before the handles are closed, because
    // it belongs to them, and from dst when that exists, since the backup functions record their
    // errors on the destination. Closing a null handle does nothing.
    auto done = [&](bool ok) {
        if (!ok && error->isEmpty())
            *error = QStringLiteral("A visszaállítás nem írható a helyére: %1 (%2)")
                         .arg(live, QString::fromUtf8(sqlite3_errmsg(dst ? dst : src)));
        sqlite3_close_v2(src);
        sqlite3_close_v2(dst);
        return ok;
    };
    // The live file is opened without the create flag, so a missing one is an error and not a new
    // empty database.
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_open_v2(QFile::encodeName(live).constData(), &dst, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return done(false);
    // Lets the copy wait for a workstation's lock instead of failing at once.
    sqlite3_busy_timeout(dst, DbConnection::busyTimeout());
    sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b)
        return done(false);
    // -1 copies all pages in a single step, so no other connection can write in between. If the
    // step fails, finish rolls the target back to its former content.
    int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    // The text comes from the saved code, as the finish call lies in between; done keeps a message
    // that is already set.
    if (rc != SQLITE_DONE) {
        *error = QStringLiteral("A visszaállítás nem írható a helyére: %1 (%2)").arg(live, QString::fromUtf8(sqlite3_errstr(rc)));
        return done(false);
    }
    return done(true);
}

Operations::Result restoreSqlite(const QString &archive, const Archive::Manifest &m, const DbConnection::Settings &s,
                                 bool replace, Operations::Progress *p)
{
    Operations::Result res;
    res.schemaVersion = m.schemaVersion;
    // Decides two things: whether the administrator must log in to the database being replaced,
    // and whether the new files are copied into the old ones or renamed into place.
    const bool present = QFileInfo(s.database).isFile();
    if (present) {
        // Lives in this block only, so the login is over before the files are replaced.
        DbConnection live;
        if (!openAdmin(live, s, &res.error))
            return res;
        QString table;
        // If the check left an error of its own, that goes back to the caller instead of the
        // message about existing data.
        if (!replace && TableData::HoldsBusinessData(live, &table, &res.error)) {
            if (res.error.isEmpty())
                res.error = notEmptyMessage(table);
            return res;
        }
    }
    const QString folder = QFileInfo(s.database).absolutePath();
    const QString wgFolder = QFileInfo(s.workgroup).absolutePath();
    if (!privateFolder(folder, &res.error) || !privateFolder(wgFolder, &res.error))
        return res;
    // Lies beside the database, so that the final rename of the database file stays on one file
    // system. The folder and whatever is left in it go when the function returns.
    QTemporaryDir work(folder + QStringLiteral("/.zaveduve-visszaallitas-XXXXXX"));
    if (!work.isValid()) {
        res.error = QStringLiteral("Nem hozható létre munkamappa: %1").arg(folder);
        return res;
    }
    const QString db = work.filePath(QLatin1String(kDatabaseFile));
    const QString wg = work.filePath(QLatin1String(kWorkgroupFile));
    // Builds the progress callback for one file; without a Progress it answers true, which means
    // go on.
    auto bytes = [p](const QString &item) {
        return [p, item](qint64 done, qint64 total) { return !p || p->step(stageRestore(), item, done, total); };
    };
    if (!Archive::Extract(archive, m, QLatin1String(kDatabaseFile), db, bytes(QFileInfo(s.database).fileName()), &res.error)
        || !Archive::Extract(archive, m, QLatin1String(kWorkgroupFile), wg, bytes(QFileInfo(s.workgroup).fileName()), &res.error)) {
        res.error = damagedMessage(res.error);
        return res;
    }
    {
        // The block closes the copy before its file is read by copyInto or renamed.
        DbConnection copy;
        if (!copy.openForInstall({DbConnection::sqliteDriverName(), db, wg, QStringLiteral("ADMIN"), QString()})) {
            res.error = damagedMessage(QStringLiteral("A mentés adatbázisa nem nyitható meg: ") + TableData::LastError(copy));
            return res;
        }
        QString why;
        if (!integrityOk(copy, &why)) {
            res.error = damagedMessage(QStringLiteral("A mentés sérült: ") + why);
            return res;
        }
        QList<TableData::Sum> now;
        if (!sums(copy, p, &now, &res.error))
            return res;
        QString bad;
        // A wrong schema version skips compare, which leaves bad empty; the message then names
        // ZVVERSION. So a manifest that says 7 over data that says 6 is reported as a mismatch of
        // that table.
        if (schemaVersion(copy) != m.schemaVersion || !compare(m, now, &res.checks, &bad)) {
            res.error = checksumMismatch(bad.isEmpty() ? QStringLiteral("ZVVERSION") : bad);
            return res;
        }
        if (m.schemaVersion < DbInstaller::ShippedVersion()) {
            if (!DbInstaller::Upgrade(copy, wg, &res.error))
                return res;
            res.upgraded = true;
        }
        // In write-ahead mode the latest changes can sit in a separate -wal file. This brings
        // everything into the main file, the only one that is moved.
        if (!copy.execRaw(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
            res.error = TableData::LastError(copy);
            return res;
        }
    }
    // The last point at which the user can stop the restore; the answer to the closing step
    // further down is not used.
    if (p && !p->step(stageRestore(), QFileInfo(s.database).fileName(), 0, 1)) {
        res.error = stoppedMessage();
        return res;
    }
    // From here on the live files change.
    bool ok;
    if (present) {
        // An existing database is overwritten through SQLite, because a rename would leave
        // connected workstations on the old file. The accounts file follows only when the database
        // went in, and is renamed into place if there was none.
        ok = copyInto(db, s.database, &res.error)
             && (QFileInfo(s.workgroup).isFile() ? copyInto(wg, s.workgroup, &res.error)
                                                 : QFile::rename(wg, s.workgroup));
    } else {
        // QFile::rename does not replace an existing file, so a workgroup file left without its
        // database has to go first.
        QFile::remove(s.workgroup);
        // The database comes last: if its rename fails there is still no database file, and
        // another attempt takes this same branch.
        ok = QFile::rename(wg, s.workgroup) && QFile::rename(db, s.database);
        if (!ok && res.error.isEmpty())
            res.error = QStringLiteral("A visszaállított fájlok nem tehetők a helyükre: %1").arg(folder);
    }
    if (!ok)
        return res;
    // Opens the files where they now stand. The live data has already changed here, so these
    // errors do not carry the unchanged() sentence.
    DbConnection check;
    if (!check.openForInstall({DbConnection::sqliteDriverName(), s.database, s.workgroup, QStringLiteral("ADMIN"), QString()})
        || !integrityOk(check, &res.error)) {
        if (res.error.isEmpty())
            res.error = TableData::LastError(check);
        return res;
    }
    if (p)
        p->step(stageRestore(), QFileInfo(s.database).fileName(), 1, 1);
    res.ok = true;
    return res;
}

// A plain SQL script of pg_restore, run statement by statement on the
// connection's own transaction; the rows of a COPY go in as they stand.
class ScriptRunner
{
public:
    ScriptRunner(PGconn *c, Operations::Progress *p, int tables) : m_c(c), m_p(p), m_tables(tables) {}

    bool run(QFile &in, QString *error)
    {
        // Lines take one of two ways: inside a COPY they are data for m_buffer, otherwise they
        // gather in stmt until complete() finds the end of the statement. exec() switches to the
        // first way and endCopy() back.
        QByteArray stmt;
        while (!in.atEnd()) {
            QByteArray line = in.readLine();
            if (m_copying) {
                // The line "\." ends the rows of a COPY; the second form is for a file that stops
                // right there without a newline.
                if (line == "\\.\n" || line == "\\.") {
                    if (!endCopy(error))
                        return false;
                    continue;
                }
                m_buffer += line;
                // Sends the rows in pieces of a little over 1 MiB (1 << 20 = 1048576 bytes), so a
                // large table is not held in memory whole.
                if (m_buffer.size() > (1 << 20) && !flush(error))
                    return false;
                continue;
            }
            // Comments, and the psql commands that newer tools write around the script.
            if (stmt.isEmpty() && (line.trimmed().isEmpty() || line.startsWith("--") || line.startsWith("\\")))
                continue;
            // Blank lines and lines starting with "--" are kept once a statement has begun, as
            // they may belong to a quoted text or a function body.
            stmt += line;
            if (complete(line)) {
                if (!exec(stmt.trimmed(), error))
                    return false;
                stmt.clear();
            }
        }
        // The file must end between two statements; open COPY rows or half a statement mean that
        // its end is lost.
        if (m_copying || !stmt.trimmed().isEmpty()) {
            *error = QStringLiteral("A mentés sérült: a visszaállító parancsfájl csonka.");
            return false;
        }
        return true;
    }

private:
    // Tracks quotes across lines; true when the line ends a statement.
    bool complete(const QByteArray &line)
    {
        // m_tag and m_quote keep their values from one line to the next, so a ';' inside a
        // function body or a text of several lines does not end the statement. A doubled quote, as
        // in 'it''s', closes and reopens the text and leaves the right state.
        for (int i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (!m_tag.isEmpty()) {
                if (c == '$' && line.mid(i, m_tag.size()) == m_tag) {
                    i += int(m_tag.size()) - 1;
                    m_tag.clear();
                }
                continue;
            }
            if (m_quote) {
                if (c == m_quote)
                    m_quote = 0;
                continue;
            }
            if (c == '\'' || c == '"') {
                m_quote = c;
            } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
                // The rest of the line is a comment; a quote or ';' in it must not count.
                break;
            } else if (c == '$') {
                int j = i + 1;
                while (j < line.size() && (std::isalnum(uchar(line[j])) || line[j] == '_'))
                    ++j;
                // With "$body$" at i = 0 the loop stops at j = 5 and the tag is the six characters
                // "$body$"; "$$" gives a tag of two. A parameter such as "$1," has no closing '$'
                // and is passed over.
                if (j < line.size() && line[j] == '$') {
                    m_tag = line.mid(i, j - i + 1);
                    i = j;
                }
            } else if (c == ';' && line.mid(i + 1).trimmed().isEmpty()) {
                // Only a ';' with nothing but white space behind it counts, so statements that
                // share a line go to the server together.
                return true;
            }
        }
        return false;
    }

    bool exec(QByteArray sql, QString *error)
    {
        // The script's settings last for this transaction only.
        if (sql.startsWith("SET ") && !sql.startsWith("SET LOCAL "))
            sql.insert(4, "LOCAL ");
        // The third argument true ties the setting to the transaction, as LOCAL does for SET.
        // Otherwise a committed restore would leave the script's search path on the connection.
        sql.replace("set_config('search_path', '', false)", "set_config('search_path', '', true)");
        PGresult *r = PQexec(m_c, sql.constData());
        const ExecStatusType st = PQresultStatus(r);
        // The server now expects rows and takes no other command until endCopy() has finished, so
        // the following lines are no longer read as SQL.
        if (st == PGRES_COPY_IN) {
            PQclear(r);
            m_copying = true;
            // The name runs from after "COPY " to the next space: "COPY public.torzs (id) FROM
            // stdin;" gives 17 - 5 = 12 characters, "public.torzs". The progress shows the part
            // after the dot in capitals, TORZS.
            m_table = sql.mid(5, sql.indexOf(' ', 5) - 5);
            if (m_p)
                m_p->step(stageRestore(), QString::fromUtf8(m_table).section(QLatin1Char('.'), -1).toUpper(), m_done, m_tables);
            return true;
        }
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            *error = QStringLiteral("A visszaállítás nem sikerült: %1").arg(QString::fromUtf8(PQresultErrorMessage(r)).trimmed());
            PQclear(r);
            return false;
        }
        PQclear(r);
        return true;
    }

    bool flush(QString *error)
    {
        // An empty buffer sends nothing and succeeds, which is the case for a table without rows.
        if (!m_buffer.isEmpty() && PQputCopyData(m_c, m_buffer.constData(), int(m_buffer.size())) != 1) {
            *error = QString::fromUtf8(PQerrorMessage(m_c)).trimmed();
            return false;
        }
        m_buffer.clear();
        return true;
    }

    bool endCopy(QString *error)
    {
        m_copying = false;
        if (!flush(error) || PQputCopyEnd(m_c, nullptr) != 1) {
            *error = QString::fromUtf8(PQerrorMessage(m_c)).trimmed();
            return false;
        }
        bool ok = true;
        // The results must be read until null before the connection accepts the next command, so
        // the loop goes on after an error too. A bad row sent earlier may be reported only here.
        while (PGresult *r = PQgetResult(m_c)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                *error = QStringLiteral("A visszaállítás nem sikerült (%1): %2")
                             .arg(QString::fromUtf8(m_table), QString::fromUtf8(PQresultErrorMessage(r)).trimmed());
                ok = false;
            }
            PQclear(r);
        }
        ++m_done;
        return ok;
    }

    // Borrowed from the DbConnection, as is the progress from the caller; neither is closed or
    // deleted here.
    PGconn *m_c;
    Operations::Progress *m_p;
    int m_tables;
    // COPY blocks ended so far, shown as the progress out of m_tables.
    int m_done = 0;
    bool m_copying = false;
    QByteArray m_table;
    QByteArray m_buffer;
    // The dollar quote that is open, such as "$$", or empty outside of one.
    QByteArray m_tag;
    // The open quote character, ' or ", or 0 outside of quoted text.
    char m_quote = 0;
};

bool pgExec(DbConnection &cnn, const QString &sql, QString *error)
{
    // Errors of earlier statements are dropped, so that LastError tells about this one.
    cnn.clearErrors();
    if (cnn.execRaw(sql))
        return true;
    *error = TableData::LastError(cnn);
    return false;
}

// The backup's history rows, by key, for the comparison.
const char kBackupHistory[] = "pg_temp.zv_mentett_valtozas";

QString foreignHistoryMessage()
{
    return QStringLiteral("A mentés változásnaplója nem egyezik a cél adatbázis változásnaplójával: a mentés más adatbázisról készült. "
                          "A változásnaplóból semmi sem törölhető, ezért ez a mentés csak üres változásnaplójú (például újonnan "
                          "létrehozott) adatbázisba állítható vissza.")
           + unchanged();
}

// The history is not in the dump: its rows come from their own file. An empty
// history takes them over through the history role's function; one that has
// recorded changes keeps them all, and must hold the backup's rows already
// (the same database brought back to an earlier state).
bool restoreHistory(DbConnection &cnn, const QString &path, Operations::Progress *p, bool *inUse, QString *error)
{
    // Needs an open transaction: the temporary table is dropped at commit, so without one it would
    // be gone before the first row arrives.
    DbRows r;
    cnn.clearErrors();
    if (!cnn.execRaw(QStringLiteral("SELECT EXISTS (SELECT 1 FROM zv_valtozas.ZVVALTOZAS)"), {}, &r) || r.rows.isEmpty()
        || !pgExec(cnn, QStringLiteral("CREATE TEMP TABLE zv_mentett_valtozas (VALTID BIGINT PRIMARY KEY) ON COMMIT DROP"), error)) {
        if (error->isEmpty())
            *error = TableData::LastError(cnn);
        return false;
    }
    *inUse = r.rows[0][0].toBool();
    // Each chunk is a JSON array bound to $1; [{"valtid": 7}] puts the key 7 into the temporary
    // table. Its primary key makes a history file with a repeated key fail.
    QStringList statements{QStringLiteral("INSERT INTO %1 SELECT (e ->> 'valtid')::bigint FROM jsonb_array_elements($1::jsonb) AS e")
                               .arg(QLatin1String(kBackupHistory))};
    // The rows themselves are taken over only into an empty history. Otherwise just the keys are
    // stored, and the caller's comparison decides whether the rows match.
    if (!*inUse)
        statements << HistoryRows::TakeOver();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("A változásnapló fájlja nem olvasható.");
        return false;
    }
    const QString item = QStringLiteral("ZVVALTOZAS");
    // Progress is measured in bytes of the file, as the number of rows is not known beforehand.
    const qint64 size = in.size();
    HistoryRows::Chunks chunks(static_cast<PGconn *>(cnn.pgHandle()), statements,
                               [&](qint64) { return !p || p->step(stageRestore(), item, in.pos(), size); });
    while (!in.atEnd()) {
        const QByteArray line = in.readLine().trimmed();
        if (!line.isEmpty() && !chunks.add(line, error))
            return false;
    }
    return chunks.finish(error);
}

Operations::Result restorePostgres(const QString &archive, const Archive::Manifest &m, const DbConnection::Settings &s,
                                   bool replace, Operations::Progress *p)
{
    Operations::Result res;
    res.schemaVersion = m.schemaVersion;
    DbConnection cnn;
    if (!openAdmin(cnn, s, &res.error))
        return res;
    QString table;
    if (!replace && TableData::HoldsBusinessData(cnn, &table, &res.error)) {
        if (res.error.isEmpty())
            res.error = notEmptyMessage(table);
        return res;
    }
    // Holds no password file: pg_restore only converts the dump here and does not log in.
    PgTools::WorkFolder work;
    if (!work.isValid()) {
        res.error = QStringLiteral("Nem hozható létre munkamappa a visszaállításhoz.");
        return res;
    }
    const QString dump = work.filePath(QLatin1String(kDumpFile));
    const QString script = work.filePath(QStringLiteral("restore.sql"));
    const QString history = work.filePath(QLatin1String(kHistoryFile));
    // A backup of a schema with the history carries its rows; an older one has none to bring back.
    const bool withHistory = m.table(QStringLiteral("ZVVALTOZAS")) != nullptr;
    QList<QPair<QString, QString>> files{{QLatin1String(kDumpFile), dump}};
    if (withHistory)
        files << qMakePair(QLatin1String(kHistoryFile), history);
    for (const auto &[name, dest] : std::as_const(files))
        if (!Archive::Extract(archive, m, name, dest,
                              [p, name = name](qint64 d, qint64 t) { return !p || p->step(stageRestore(), name, d, t); },
                              &res.error)) {
            res.error = damagedMessage(res.error);
            return res;
        }
    // Turned into plain SQL without a connection: the rows then go in on this
    // connection's transaction, together with the check and the upgrade.
    if (!PgTools::Run(PgTools::Find(QStringLiteral("pg_restore")),
                      {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--file=") + script, dump},
                      QString(), {}, &res.error)) {
        res.error = damagedMessage(QStringLiteral("A mentés sérült: ") + res.error);
        return res;
    }
    QFile in(script);
    if (!in.open(QIODevice::ReadOnly)) {
        res.error = QStringLiteral("A visszaállító parancsfájl nem olvasható.");
        return res;
    }
    const QString dbname = cnn.database().databaseName();
    const QString admins = Accounts::PgIdentifier(cnn, Accounts::PgGroupRole(dbname, QStringLiteral("admin")));
    if (cnn.beginTransaction() != 1) {
        res.error = TableData::LastError(cnn);
        return res;
    }
    // The way out for failures between the start of the transaction and the commit. The rollback
    // brings back the dropped schema with its data; res.ok is still false.
    auto fail = [&](const QString &why) {
        res.error = why;
        cnn.rollback();
        return res;
    };
    // Everything in the schema goes, then comes back from the backup; the
    // objects belong to the database's administrators.
    if (!pgExec(cnn, QStringLiteral("SET LOCAL ROLE ") + admins, &res.error)
        || !pgExec(cnn, QStringLiteral("SET LOCAL statement_timeout = 0"), &res.error)
        || !pgExec(cnn, QStringLiteral("DROP SCHEMA public CASCADE"), &res.error))
        return fail(res.error);
    // Uses the connection's own libpq handle, so its statements fall into the transaction begun
    // above and go with its rollback.
    ScriptRunner runner(static_cast<PGconn *>(cnn.pgHandle()), p, m.tables.size() + 2);
    QString why;
    if (!runner.run(in, &why))
        return fail(why);
    // Every role may look into the schema, as into the one a new database has.
    if (!pgExec(cnn, QStringLiteral("CREATE SCHEMA IF NOT EXISTS public"), &res.error)
        || !pgExec(cnn, QStringLiteral("GRANT USAGE ON SCHEMA public TO PUBLIC"), &res.error)
        || !pgExec(cnn, QStringLiteral("SET LOCAL search_path TO DEFAULT"), &res.error)
        || !pgExec(cnn, QStringLiteral("SET LOCAL check_function_bodies TO DEFAULT"), &res.error)
        || !pgExec(cnn, QStringLiteral("SET LOCAL client_min_messages TO DEFAULT"), &res.error))
        return fail(res.error);
    bool historyInUse = false;
    // Limits the history's checksum to the keys of the backup. If the backup holds keys 1 to 100
    // and the database has gone on to 130, the 30 later rows are not counted as a difference.
    QHash<QString, QString> where;
    if (withHistory) {
        if (!restoreHistory(cnn, history, p, &historyInUse, &res.error))
            return fail(QStringLiteral("A visszaállítás nem sikerült: ") + res.error + unchanged());
        where.insert(QStringLiteral("ZVVALTOZAS"), QStringLiteral("VALTID IN (SELECT VALTID FROM %1)").arg(QLatin1String(kBackupHistory)));
    }
    QList<TableData::Sum> now;
    if (!sums(cnn, p, &now, &res.error, where))
        return fail(res.error);
    // The history table is outside the dropped schema and may exist although the older manifest
    // does not list it; compare would take it for a surplus table.
    if (!withHistory)
        now.erase(std::remove_if(now.begin(), now.end(), [](const TableData::Sum &t) { return t.table == QLatin1String("ZVVALTOZAS"); }),
                  now.end());
    QString bad;
    // If the history already had rows and is the first table to differ, the backup belongs to
    // another database, which is a different message from a damaged archive.
    if (schemaVersion(cnn) != m.schemaVersion || !compare(m, now, &res.checks, &bad))
        return fail(historyInUse && bad == QLatin1String("ZVVALTOZAS") ? foreignHistoryMessage()
                                                                       : checksumMismatch(bad.isEmpty() ? QStringLiteral("ZVVERSION") : bad));
    // The rights are this database's groups', also when the backup was
    // taken of another database; an older backup gets the current schema.
    if (!pgExec(cnn, QStringLiteral("RESET ROLE"), &res.error) || !DbInstaller::Upgrade(cnn, QString(), &res.error))
        return fail(res.error);
    // Upgrade runs in any case, for the rights; the flag is set only when the backup's schema was
    // older than the program's.
    res.upgraded = m.schemaVersion < DbInstaller::ShippedVersion();
    // The last chance to stop: the transaction is still open, so a refusal undoes everything.
    if (p && !p->step(stageRestore(), dbname, 1, 1))
        return fail(stoppedMessage());
    if (!cnn.commit()) {
        res.error = TableData::LastError(cnn);
        return res;
    }
    res.ok = true;
    return res;
}

} // namespace

namespace Operations {

bool RestoreNeedsLogin(const DbConnection::Settings &settings)
{
    // An unusable driver also answers true here; Restore rejects it later with its own message.
    return DbConnection::engineFor(settings.driver) != DbConnection::Engine::Sqlite || QFileInfo(settings.database).isFile();
}

Result Restore(const QString &archive, const DbConnection::Settings &settings, bool replace, Progress *progress)
{
    Result res;
    Archive::Manifest m;
    if (!Archive::ReadManifest(archive, &m, &res.error)) {
        res.error = damagedMessage(res.error);
        return res;
    }
    const Engine engine = DbConnection::engineFor(settings.driver);
    if (engine == Engine::Unusable) {
        res.error = QStringLiteral("A(z) '%1' adatbázis driver nem használható.").arg(settings.driver);
        return res;
    }
    // The dump formats differ, so a backup goes back only to the kind of engine it was taken from.
    if (m.engine != Archive::EngineName(engine)) {
        res.error = QStringLiteral("A mentés %1 adatbázisról készült, a cél pedig %2; ezek között a migrate parancs költöztet.")
                        .arg(m.engine == QLatin1String("sqlite") ? QStringLiteral("beágyazott") : QStringLiteral("szerveres"),
                             engine == Engine::Sqlite ? QStringLiteral("beágyazott") : QStringLiteral("szerveres"))
                    + unchanged();
        return res;
    }
    // Equal and older versions go on: a program that ships schema 8 takes a backup of 8 or 5 and
    // refuses 9, which it could not bring back down.
    if (m.schemaVersion > DbInstaller::ShippedVersion()) {
        res.error = newerMessage(m.schemaVersion);
        return res;
    }
    return engine == Engine::Sqlite ? restoreSqlite(archive, m, settings, replace, progress)
                                    : restorePostgres(archive, m, settings, replace, progress);
}

}
