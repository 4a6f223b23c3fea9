/*
 * Moves an embedded SQLite database into a PostgreSQL one. The source is opened and checked first,
 * then a run reads one snapshot of it, works out a copy order and fills the target in a single
 * transaction: old rows out, new rows in, sequences, accounts, and a checksum comparison before
 * the commit. The same filling step serves a database that is already there and one being created.
 * The source connection and its account list are kept between the two calls, so opening must come
 * before running.
 */
#include "Accounts.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "Common.h"
#include "DbInstaller.h"
#include "HistoryRows.h"
#include "Operations.h"

#include <QMap>
#include <QSet>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace OpsCommon;

namespace {

using Engine = DbConnection::Engine;

// Earlier errors are cleared first so that LastError speaks of this statement.
bool exec(DbConnection &cnn, const QString &sql, QString *error, const QVariantList &binds = {}, DbRows *rows = nullptr)
{
    cnn.clearErrors();
    if (cnn.execRaw(sql, binds, rows))
        return true;
    *error = TableData::LastError(cnn);
    return false;
}

// Parents before their children, so that every foreign key finds its row.
bool parentsFirst(DbConnection &src, QList<TableData::Table> *tables, QString *error)
{
    QMap<QString, QSet<QString>> parents;
    for (const TableData::Table &t : std::as_const(*tables)) {
        DbRows r;
        if (!exec(src, QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list(?)"), error, {t.name}, &r))
            return false;
        for (const auto &row : std::as_const(r.rows))
            if (row[0].toString().compare(t.name, Qt::CaseInsensitive) != 0)
                parents[t.name.toUpper()].insert(row[0].toString().toUpper());
    }
    QList<TableData::Table> ordered;
    QSet<QString> placed;
    while (ordered.size() < tables->size()) {
        bool progressed = false;
        for (const TableData::Table &t : std::as_const(*tables)) {
            const QString n = t.name.toUpper();
            if (placed.contains(n))
                continue;
            bool ready = true;
            // A parent that is not in the list, such as a table the caller has removed, holds
            // nothing back.
            for (const QString &p : parents.value(n))
                ready = ready && (placed.contains(p) || !std::any_of(tables->cbegin(), tables->cend(), [&](const TableData::Table &x) {
                                      return x.name.toUpper() == p;
                                  }));
            if (ready) {
                ordered << t;
                placed.insert(n);
                progressed = true;
            }
        }
        // A whole pass without a placement means the remaining tables wait for each other; without
        // this test the loop would not end.
        if (!progressed) {
            *error = QStringLiteral("A táblák idegen kulcsai körbe hivatkoznak, a másolás sorrendje nem állapítható meg.");
            return false;
        }
    }
    *tables = ordered;
    return true;
}

// One value in COPY's text form.
void copyValue(sqlite3_stmt *st, int i, QByteArray *out)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        // An unescaped \N is NULL. A text that reads \N gets its backslash doubled below, so the
        // two stay apart.
        out->append("\\N");
        return;
    case SQLITE_INTEGER:
        out->append(QByteArray::number(qint64(sqlite3_column_int64(st, i))));
        return;
    case SQLITE_FLOAT:
        // The shortest form that reads back as the same double, so the number survives the trip
        // through text.
        out->append(QString::number(sqlite3_column_double(st, i), 'g', QLocale::FloatingPointShortest).toLatin1());
        return;
    case SQLITE_BLOB: {
        // COPY removes one level of backslashes: the bytes 01 FF are sent as \\x01ff and arrive as
        // \x01ff, the hex form of bytea.
        out->append("\\\\x");
        out->append(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)).toHex());
        return;
    }
    default: {
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        // Asked after sqlite3_column_text, so it is the length of the UTF-8 text in bytes.
        const int n = sqlite3_column_bytes(st, i);
        for (int k = 0; k < n; ++k) {
            // Tab and newline separate fields and rows in COPY, so inside a value they go out as a
            // backslash and a letter.
            switch (t[k]) {
            case '\\': out->append("\\\\"); break;
            case '\n': out->append("\\n"); break;
            case '\r': out->append("\\r"); break;
            case '\t': out->append("\\t"); break;
            default: out->append(t[k]);
            }
        }
    }
    }
}

// Streams tables from the SQLite handle into COPY on the server connection. It owns neither
// handle, and p may be null.
struct Copier
{
    sqlite3 *src;
    PGconn *dst;
    Operations::Progress *p;

    // The names in to must stand in the same order as from.columns, since COPY matches values by
    // position. The error has to be empty on entry, because later messages are only written into
    // an empty one.
    bool copy(const TableData::Table &from, const QStringList &to, const QString &table, QString *error)
    {
        sqlite3_stmt *count = nullptr;
        qint64 total = 0;
        const QByteArray countSql = "SELECT COUNT(*) FROM " + from.name.toUtf8();
        // The count serves the progress display alone. If it fails, total stays 0 and the SELECT
        // below reports the real trouble.
        if (sqlite3_prepare_v2(src, countSql.constData(), -1, &count, nullptr) == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW)
            total = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);

        sqlite3_stmt *st = nullptr;
        const QByteArray sql = "SELECT " + from.columns.join(QStringLiteral(", ")).toUtf8() + " FROM " + from.name.toUtf8();
        if (sqlite3_prepare_v2(src, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            *error = QStringLiteral("%1: %2").arg(from.name, QString::fromUtf8(sqlite3_errmsg(src)));
            return false;
        }
        // Once this succeeds the connection is in COPY mode and takes no other statement until the
        // copy is ended and its results are read.
        const QByteArray copySql = "COPY " + table.toUtf8() + " (" + to.join(QStringLiteral(", ")).toUtf8() + ") FROM STDIN";
        PGresult *r = PQexec(dst, copySql.constData());
        if (PQresultStatus(r) != PGRES_COPY_IN) {
            *error = QStringLiteral("%1: %2").arg(table, QString::fromUtf8(PQresultErrorMessage(r)).trimmed());
            PQclear(r);
            sqlite3_finalize(st);
            return false;
        }
        PQclear(r);
        const int n = from.columns.size();
        QByteArray buf;
        buf.reserve(1 << 21);
        qint64 rows = 0;
        bool ok = true;
        int rc;
        while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                if (i)
                    buf.append('\t');
                copyValue(st, i, &buf);
            }
            buf.append('\n');
            ++rows;
            // Rows are sent in batches of a little over 1 MiB, and a stop is asked about only
            // after a batch. A smaller table is sent whole after the loop.
            if (buf.size() > (1 << 20)) {
                ok = PQputCopyData(dst, buf.constData(), int(buf.size())) == 1;
                buf.clear();
                if (ok && p && !p->step(stageCopy(), from.name.toUpper(), rows, total)) {
                    *error = stoppedMessage();
                    // Ending with a message makes the server fail the COPY. The results must still
                    // be drained, or the caller's rollback could not run.
                    PQputCopyEnd(dst, "stopped");
                    while (PGresult *x = PQgetResult(dst))
                        PQclear(x);
                    sqlite3_finalize(st);
                    return false;
                }
            }
        }
        // rc is looked at only while ok holds, as then the loop ended on the value just returned.
        // Anything but SQLITE_DONE is a read error, and the COPY must not be completed with part
        // of the rows.
        if (ok && rc != SQLITE_DONE) {
            *error = QStringLiteral("%1: %2").arg(from.name, QString::fromUtf8(sqlite3_errmsg(src)));
            ok = false;
        }
        sqlite3_finalize(st);
        if (ok && !buf.isEmpty())
            ok = PQputCopyData(dst, buf.constData(), int(buf.size())) == 1;
        // Null completes the COPY; a text makes the server discard it. It is called after a
        // failure as well, to bring the connection out of COPY mode.
        if (PQputCopyEnd(dst, ok ? nullptr : "failed") != 1)
            ok = false;
        // Constraint and format errors of the rows show up only here, in the final result. A read
        // error noted earlier keeps its place.
        while (PGresult *x = PQgetResult(dst)) {
            if (PQresultStatus(x) != PGRES_COMMAND_OK) {
                if (error->isEmpty())
                    *error = QStringLiteral("%1: %2").arg(table, QString::fromUtf8(PQresultErrorMessage(x)).trimmed());
                ok = false;
            }
            PQclear(x);
        }
        if (!ok && error->isEmpty())
            *error = QStringLiteral("%1: %2").arg(table, QString::fromUtf8(PQerrorMessage(dst)).trimmed());
        if (ok && p)
            p->step(stageCopy(), from.name.toUpper(), rows, rows);
        return ok;
    }
};

// The history's rows go to the history role's function, which takes them over
// with their keys, logins and times; administrators cannot write them otherwise.
bool copyHistory(sqlite3 *src, PGconn *dst, Operations::Progress *p, QString *error)
{
    qint64 total = 0;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(src, "SELECT COUNT(*) FROM ZVVALTOZAS", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        total = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(src, HistoryRows::SqliteSelect().toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("ZVVALTOZAS: %1").arg(QString::fromUtf8(sqlite3_errmsg(src)));
        return false;
    }
    const QString item = QStringLiteral("ZVVALTOZAS");
    // The callback runs after each chunk handed over, and its false answer comes back as a failed
    // add or finish.
    HistoryRows::Chunks chunks(dst, {HistoryRows::TakeOver()},
                               [&](qint64 rows) { return !p || p->step(stageCopy(), item, rows, total); });
    bool ok = true;
    int rc;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
        ok = chunks.add(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0)), error);
    if (ok && rc != SQLITE_DONE) {
        *error = QStringLiteral("ZVVALTOZAS: %1").arg(QString::fromUtf8(sqlite3_errmsg(src)));
        ok = false;
    }
    sqlite3_finalize(st);
    // Sends the last partial chunk, and is skipped after a failure so that no further rows go to a
    // broken transaction.
    ok = ok && chunks.finish(error);
    if (ok && p)
        p->step(stageCopy(), item, chunks.rows(), chunks.rows());
    return ok;
}

QString notEmptyMessage(const QString &table)
{
    return QStringLiteral("A szerveres adatbázisban már vannak üzleti adatok (%1 tábla); átköltözni csak üres adatbázisba lehet. "
                          "Semmi sem változott.")
        .arg(table);
}

} // namespace

namespace Operations {

// The open source database with the settings it was opened with, kept from openSource to run.
struct Migration::Source
{
    DbConnection cnn;
    DbConnection::Settings settings;
};

Migration::Migration() = default;
// Defined after Source, whose full type is needed to destroy it.
Migration::~Migration() = default;

// Checks engine, administrator rights and schema version, then reads the accounts that run will
// create.
bool Migration::openSource(const DbConnection::Settings &source, QString *error)
{
    if (DbConnection::engineFor(source.driver) != Engine::Sqlite) {
        *error = QStringLiteral("Az átköltözés beágyazott adatbázisból indul, a beállítófájl pedig nem ilyet nevez meg.");
        return false;
    }
    m_source = std::make_unique<Source>();
    m_source->settings = source;
    if (!openAdmin(m_source->cnn, source, error))
        return false;
    const int version = schemaVersion(m_source->cnn);
    // The versions must be equal, because run copies column by column into tables of the shipped
    // schema.
    if (version != DbInstaller::ShippedVersion()) {
        *error = version < DbInstaller::ShippedVersion()
                     ? QStringLiteral("A beágyazott adatbázis sémaváltozata (%1) régebbi a programénál (%2); előbb frissítse "
                                      "(upgrade), azután költöztesse.")
                           .arg(version)
                           .arg(DbInstaller::ShippedVersion())
                     : QStringLiteral("A beágyazott adatbázis sémaváltozata (%1) újabb a programénál (%2).")
                           .arg(version)
                           .arg(DbInstaller::ShippedVersion());
        return false;
    }
    DbRows r;
    // The comparison gives 0 for ADMIN and 1 for the others, so ADMIN comes first and the rest
    // follow by name.
    if (!exec(m_source->cnn, QStringLiteral("SELECT Name, GroupName FROM wg.Users ORDER BY Name <> 'ADMIN', Name"), error, {}, &r))
        return false;
    m_accounts.clear();
    // Rows whose group is label are not taken as accounts.
    for (const auto &row : std::as_const(r.rows))
        if (row[1].toString() != QLatin1String("label"))
            m_accounts << Account{row[0].toString(), row[1].toString()};
    return true;
}

// Leaves the source unchanged and returns with ok set only after the target has committed. On
// failure res.error tells why, and the checks and notes are empty.
Result Migration::run(CIniFile &target, const QString &serverAdmin, const QString &serverPassword,
                      const QHash<QString, QString> &passwords, Progress *progress)
{
    Result res;
    if (!m_source) {
        res.error = QStringLiteral("A forrás adatbázis nincs megnyitva.");
        return res;
    }
    CLoginStruct login;
    CStatusBar bar;
    CadminADO ado(target, login, bar);
    const QString driver = ado.DriverName();
    if (DbConnection::engineFor(driver) != Engine::Postgres) {
        res.error = QStringLiteral("A --to beállítófájlnak szerveres adatbázist kell megneveznie (DRIVER={PostgreSQL}).");
        return res;
    }
    // Needed in both cases: to log in to an existing database, or as the password given to
    // CreateDatabase.
    const QString adminPassword = passwords.value(QStringLiteral("ADMIN"));
    if (adminPassword.isEmpty()) {
        res.error = QStringLiteral("Az ADMIN jelszava nem lehet üres.");
        return res;
    }
    DbConnection &src = m_source->cnn;
    sqlite3 *h = src.sqliteHandle();
    // One snapshot of the source for the copy and its checksums.
    if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        res.error = QString::fromUtf8(sqlite3_errmsg(h));
        return res;
    }
    // Ends the read transaction on every return below, so the source connection can be used again.
    struct EndRead
    {
        sqlite3 *h;
        ~EndRead() { sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead{h};

    QList<TableData::Table> tables;
    QList<TableData::Sum> sourceSums;
    // The sums are taken inside the snapshot, so they describe the very rows that are copied later
    // even if others save meanwhile.
    if (!TableData::ListTables(src, &tables, &res.error) || !sums(src, progress, &sourceSums, &res.error))
        return res;
    // Program tables are not copied. They leave the list before the ordering, so a key pointing at
    // one does not hold its child back.
    tables.erase(std::remove_if(tables.begin(), tables.end(), [](const TableData::Table &t) { return TableData::IsProgramTable(t.name); }),
                 tables.end());
    if (!parentsFirst(src, &tables, &res.error))
        return res;
    // The highest key SQLite has handed out per table, by upper case name.
    QHash<QString, qint64> sequences;
    {
        DbRows r;
        if (exec(src, QStringLiteral("SELECT name, seq FROM sqlite_sequence"), &res.error, {}, &r))
            for (const auto &row : std::as_const(r.rows))
                sequences.insert(row[0].toString().toUpper(), row[1].toLongLong());
        // sqlite_sequence exists only once a table with AUTOINCREMENT has been made, so a failed
        // query just leaves the map empty. The text is cleared because later steps keep a message
        // they find there.
        res.error.clear();
    }

    // The copy, the keys, the accounts and the comparison, in one transaction
    // of the new database's administrator.
    auto fill = [&](DbConnection &cnn, DbConnection *owner, const QString &dbname, QString *error) -> bool {
        QList<TableData::Table> targetTables;
        if (!TableData::ListTables(cnn, &targetTables, error))
            return false;
        // Common names are the link between the engines, whose own table names may differ.
        QHash<QString, TableData::Table> byName;
        for (const TableData::Table &t : std::as_const(targetTables))
            byName.insert(TableData::CommonName(t), t);
        // Runs parallel to tables: entry i holds the server's spelling of table i's columns, in
        // the source's order.
        QList<QStringList> targetColumns;
        for (const TableData::Table &t : std::as_const(tables)) {
            const auto it = byName.constFind(TableData::CommonName(t));
            if (it == byName.cend()) {
                *error = QStringLiteral("A(z) %1 tábla hiányzik a szerveres adatbázisból.").arg(t.name);
                return false;
            }
            QStringList cols;
            for (const QString &c : t.columns) {
                const auto found = std::find_if(it->columns.cbegin(), it->columns.cend(),
                                                [&](const QString &x) { return x.compare(c, Qt::CaseInsensitive) == 0; });
                if (found == it->columns.cend()) {
                    *error = QStringLiteral("A(z) %1.%2 oszlop hiányzik a szerveres adatbázisból.").arg(t.name, c);
                    return false;
                }
                cols << *found;
            }
            // Every source column was found, so a different count means the server's table has a
            // column the source could not fill.
            if (cols.size() != it->columns.size()) {
                *error = QStringLiteral("A(z) %1 tábla oszlopai eltérnek a két adatbázisban.").arg(t.name);
                return false;
            }
            targetColumns << cols;
        }
        if (cnn.beginTransaction() != 1) {
            *error = TableData::LastError(cnn);
            return false;
        }
        // From here on each failure goes through this, which undoes the whole transaction.
        auto fail = [&](const QString &why) {
            *error = why;
            cnn.rollback();
            return false;
        };
        // A large table may copy for longer than a configured limit allows. LOCAL makes the
        // setting end with the transaction.
        if (!exec(cnn, QStringLiteral("SET LOCAL statement_timeout = 0"), error))
            return fail(*error);
        // The key triggers would move a sequence row by row; the keys are given, the sequences follow below.
        // Nor is the copy a change: the history's triggers and the wage close's
        // stay out of it, also while the install's own rows give way.
        // The history itself is the history role's, taken over through its function.
        for (const TableData::Table &t : std::as_const(tables))
            if (!TableData::IsHistory(t)
                && !exec(cnn, QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(byName.value(TableData::CommonName(t)).name), error))
                return fail(*error);
        // The install's own rows (labels, views, code values ...) give way to the plant's.
        for (int i = tables.size() - 1; i >= 0; --i)
            if (!TableData::IsHistory(tables[i])
                && !exec(cnn, QStringLiteral("DELETE FROM ") + byName.value(TableData::CommonName(tables[i])).name, error))
                return fail(*error);
        // The raw handle of the same connection, so the COPY commands run inside the transaction
        // begun above.
        PGconn *pg = static_cast<PGconn *>(cnn.pgHandle());
        Copier copier{h, pg, progress};
        for (int i = 0; i < tables.size(); ++i) {
            const bool ok = TableData::IsHistory(tables[i])
                                ? copyHistory(h, pg, progress, error)
                                : copier.copy(tables[i], targetColumns[i], byName.value(TableData::CommonName(tables[i])).name, error);
            if (!ok)
                return fail(*error);
        }
        // Must come before the commit, or the disabled state would become permanent.
        for (const TableData::Table &t : std::as_const(tables))
            if (!TableData::IsHistory(t)
                && !exec(cnn, QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(byName.value(TableData::CommonName(t)).name), error))
                return fail(*error);
        // Each key sequence past the copied keys, and past those the embedded
        // engine had handed out already (deleted rows' keys are never reused).
        DbRows seq;
        // Finds the sequences owned by a column of a table in the public schema; deptype a stands
        // for serial columns and i for identity columns. Each row gives sequence, table and
        // column.
        if (!exec(cnn, QStringLiteral("SELECT s.relname, t.relname, a.attname FROM pg_class s"
                                      " JOIN pg_namespace n ON n.oid = s.relnamespace AND n.nspname = 'public'"
                                      " JOIN pg_depend d ON d.objid = s.oid AND d.classid = 'pg_class'::regclass"
                                      "  AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')"
                                      " JOIN pg_class t ON t.oid = d.refobjid"
                                      " JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = d.refobjsubid"
                                      " WHERE s.relkind = 'S'"),
                  error, {}, &seq))
            return fail(*error);
        for (const auto &row : std::as_const(seq.rows)) {
            const QString sequence = row[0].toString(), table = row[1].toString(), column = row[2].toString();
            // Both names are put into the SQL text below, so only plain valid ones go through.
            if (!DbConnection::isValidName(table) || !DbConnection::isValidName(column))
                continue;
            DbRows mx;
            if (!exec(cnn, QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table), error, {}, &mx))
                return fail(*error);
            // With a highest copied key of 40 and 57 already handed out by SQLite, the sequence is
            // set to 57 and the next key is 58. When both are 0 the sequence stays as it is, since
            // 0 lies below the usual minimum of 1.
            const qint64 last = qMax(mx.rows.value(0).value(0).toLongLong(), sequences.value(table.toUpper()));
            if (last > 0 && !exec(cnn, QStringLiteral("SELECT setval(?::regclass, ?)"), error, {sequence, last}))
                return fail(*error);
        }
        // The accounts in their groups; one without a new password stays locked.
        for (const Account &a : std::as_const(m_accounts)) {
            // ADMIN belongs to the target already: it is the login used here or was set up by
            // CreateDatabase.
            if (a.name.compare(QStringLiteral("ADMIN"), Qt::CaseInsensitive) == 0)
                continue;
            const QString pwd = passwords.value(a.name);
            // Without a given password the account gets a fresh secret that is not passed on; its
            // name goes into the notes instead.
            const QString password = pwd.isEmpty() ? DbInstaller::NewSecret() : pwd;
            QString why;
            bool ok;
            // A new database creates accounts through the owner connection. In an existing one, an
            // account already there only has its password set, and only if one was given; others
            // are added.
            if (owner) {
                ok = Accounts::PgCreateAccount(*owner, dbname, a.name, a.group, password, &why);
            } else if (!Accounts::PgAccountGroup(cnn, dbname, a.name).isEmpty()) {
                ok = pwd.isEmpty() || Accounts::SetPassword(cnn, QString(), a.name, password, &why);
            } else {
                ok = Accounts::AddUser(cnn, QString(), a.name, a.group, password, &why);
            }
            if (!ok)
                return fail(QStringLiteral("A(z) %1 fiók nem hozható létre: %2").arg(a.name, why));
            if (pwd.isEmpty())
                res.notes << a.name;
        }
        // The comparison, before anything is committed.
        for (const TableData::Sum &s : std::as_const(sourceSums)) {
            // The result count starts at -1, which no real table can have, so a table without a
            // counterpart on the server cannot pass as an empty one.
            Check c{s.table, s.rows, s.sha256, -1, {}};
            const auto it = byName.constFind(s.table);
            TableData::Sum now;
            if (it != byName.cend()) {
                if (progress)
                    progress->step(stageCheck(), s.table, res.checks.size(), sourceSums.size());
                // Read through the connection that did the copy, so it sees the rows not yet
                // committed.
                if (!TableData::Checksum(cnn, *it, &now, error))
                    return fail(*error);
                c.resultRows = now.rows;
                c.resultSha256 = now.sha256;
            }
            res.checks << c;
        }
        for (const Check &c : std::as_const(res.checks))
            if (!c.equal())
                return fail(QStringLiteral("A(z) %1 tábla a másolás után eltér a forrástól; semmi sem került át.").arg(c.table));
        if (!cnn.commit())
            return fail(TableData::LastError(cnn));
        return true;
    };

    // A database that is there already gets the data only when it holds no
    // business data; otherwise the new one is made as create makes it, with
    // the copy as its last step before it is moved into place.
    const QString dbname = DbConnection::pgDatabaseName(ado.DbName);
    // Without a server administrator there is no way to look, so the database is taken to exist
    // and the login below decides.
    bool there = true;
    if (!serverAdmin.isEmpty()) {
        DbConnection server;
        DbRows r;
        // Connects to the postgres database, because the target itself may not exist yet.
        if (!server.open({driver, DbConnection::pgWithDatabase(ado.DbName, QStringLiteral("postgres")), QString(), serverAdmin,
                          serverPassword, true})
            || !server.execRaw(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {dbname}, &r)) {
            res.error = QStringLiteral("Nem sikerült kapcsolódni a szerverhez: ") + TableData::LastError(server);
            return res;
        }
        there = !r.rows.isEmpty();
    }
    DbConnection existing;
    if (there && !existing.open(ado.SettingsFor(driver, QStringLiteral("ADMIN"), adminPassword))) {
        // The hint about the server administrator is given when the database is missing or no such
        // account was passed. Otherwise the lookup has found the database, and the ADMIN login is
        // what failed.
        res.error = existing.errors().value(0).nativeError == NativeCode::DatabaseMissing || serverAdmin.isEmpty()
                        ? QStringLiteral("A szerveres adatbázis nem érhető el (%1); egy még nem létező adatbázishoz meg kell "
                                         "adni a szerver adminisztrátor fiókját (--server-admin).")
                              .arg(TableData::LastError(existing))
                        : QStringLiteral("A szerveres adatbázis már létezik, de az ADMIN nem tud belépni: ")
                              + TableData::LastError(existing);
        return res;
    }
    bool ok;
    if (there) {
        if (!existing.isAdmin()) {
            res.error = RightsMessage();
            return res;
        }
        QString table;
        // A true answer with an error text means the question could not be settled; that refuses
        // the move as well and keeps its own message.
        if (TableData::HoldsBusinessData(existing, &table, &res.error)) {
            if (res.error.isEmpty())
                res.error = notEmptyMessage(table);
            return res;
        }
        // No owner is passed, so fill handles the accounts through the ADMIN connection.
        ok = fill(existing, nullptr, existing.database().databaseName(), &res.error);
    } else {
        const DbInstaller::ServerAdmin sa{serverAdmin, serverPassword};
        // CreateDatabase calls fill itself, with the connections to the database it is making.
        ok = DbInstaller::CreateDatabase(target, adminPassword, &sa, false, &res.error, nullptr, fill);
    }
    if (!ok) {
        // fill may have collected these before it failed, and they would describe rows and
        // accounts that were rolled back.
        res.checks.clear();
        res.notes.clear();
        return res;
    }
    res.ok = true;
    res.schemaVersion = DbInstaller::ShippedVersion();
    return res;
}

}
