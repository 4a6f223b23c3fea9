#include "DbInstaller.h"
#include "Accounts.h"
#include "AppPaths.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "ChangeHistory.h"
#include "InstallScripts.h"
#include "Workgroup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <libpq-fe.h>
#include <sodium.h>

namespace {

using Engine = DbConnection::Engine;
using namespace InstallScripts;

// One list serves both engines: it goes into the workgroup file on SQLite and becomes GRANT
// statements on PostgreSQL.
QList<Workgroup::Right> shippedRights()
{
    return Workgroup::parseRights(resourceText(QStringLiteral(":/database/rights.txt")));
}

// The group roles of the database whose accounts use this connection.
QString groupRole(const QString &accountDb, const QString &group)
{
    return Accounts::PgGroupRole(accountDb, group);
}

// Collects the statements first and runs them in order: revoke everything, then grant what the
// list says. A right dropped from the shipped list therefore disappears at the next upgrade. It
// has to run after the schema steps, because "ALL TABLES IN SCHEMA" covers only the tables that
// exist at that moment.
bool applyPgRights(DbConnection &cnn, const QString &accountDb, QString *error)
{
    auto role = [&](const QString &g) { return Accounts::PgIdentifier(cnn, groupRole(accountDb, g)); };
    QStringList sql;
    // The admin group owns the objects and keeps every right on them.
    for (const QString &g : Workgroup::groups())
        if (g != QLatin1String("admin"))
            sql << QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM ") + role(g);
    for (const Workgroup::Right &r : shippedRights()) {
        if (r.group == QLatin1String("admin") || !Workgroup::groups().contains(r.group))
            continue;
        // The mask is a sum of bits: 5 is 1 + 4 and gives SELECT,INSERT, while 15 gives all four.
        // With none of these bits set no GRANT is built, and the group stays without rights from
        // this entry.
        QStringList privs;
        if (r.mask & 1) privs << QStringLiteral("SELECT");
        if (r.mask & 2) privs << QStringLiteral("UPDATE");
        if (r.mask & 4) privs << QStringLiteral("INSERT");
        if (r.mask & 8) privs << QStringLiteral("DELETE");
        if (privs.isEmpty())
            continue;
        const QString on = r.object == QLatin1String("*") ? QStringLiteral("ALL TABLES IN SCHEMA public")
                                                          : QStringLiteral("TABLE ") + r.object;
        sql << QStringLiteral("GRANT %1 ON %2 TO %3").arg(privs.join(QLatin1Char(',')), on, role(r.group));
    }
    // These three tables are readable for every group whatever the rights list says. The REVOKE
    // above removed this grant as well, so it has to be given again each time.
    for (const QString &g : Workgroup::groups())
        sql << QStringLiteral("GRANT SELECT ON MSysObjects, MSysQueries, ZVVERSION TO ") + role(g);
    // The catalogue has just been emptied and refilled, so the planner's statistics on it are out
    // of date.
    sql << QStringLiteral("ANALYZE MSysObjects") << QStringLiteral("ANALYZE MSysQueries");
    for (const QString &st : sql)
        if (!cnn.execRaw(st)) {
            *error = lastError(cnn);
            return false;
        }
    return true;
}

// Works as the database's admin group, so that the objects belong to it.
bool setAdminRole(DbConnection &cnn, const QString &accountDb, QString *error)
{
    // On SQLite the first test already succeeds and no statement is sent. On the server SET ROLE
    // lasts for the session, so each caller sends RESET ROLE when it is done.
    if (cnn.engine() != Engine::Postgres
        || cnn.execRaw(QStringLiteral("SET ROLE ") + Accounts::PgIdentifier(cnn, groupRole(accountDb, QStringLiteral("admin")))))
        return true;
    *error = lastError(cnn);
    return false;
}

// MAX over an empty table is one row holding NULL, which converts to 0; 0 thus means that no
// numbered step has been recorded yet.
int currentVersion(DbConnection &cnn)
{
    DbRows r;
    if (!cnn.execRaw(QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION"), {}, &r) || r.rows.isEmpty())
        return 0;
    return r.rows[0][0].toInt();
}

// The step that makes a login name one employee's cannot run while two
// employees share one; the administrator is told which, to mend them first.
constexpr int kOneLoginStep = 5;

// True means "do not go on", with the reason in *error: either logins are shared or the query
// itself failed. Case is ignored, so "kiss" and "KISS" count as one login; empty and NULL logins
// are left out and may repeat.
bool sharedLogins(DbConnection &cnn, QString *error)
{
    DbRows rows;
    if (!cnn.execRaw(QStringLiteral(
                         "SELECT UPPER(D.LOGNEV), D.NEV FROM DOLGOZO D WHERE UPPER(D.LOGNEV) IN ("
                         "SELECT UPPER(LOGNEV) FROM DOLGOZO WHERE LOGNEV IS NOT NULL AND LOGNEV <> '' "
                         "GROUP BY UPPER(LOGNEV) HAVING COUNT(*) > 1) ORDER BY 1, D.DOLGID"),
                     {}, &rows)) {
        *error = lastError(cnn);
        return true;
    }
    if (rows.rows.isEmpty())
        return false;
    // The map gives one line per login in sorted order, and the names within a line keep the
    // DOLGID order of the query.
    QMap<QString, QStringList> byLogin;
    for (const auto &r : std::as_const(rows.rows))
        byLogin[r.value(0).toString()] << r.value(1).toString();
    QStringList lines;
    for (auto it = byLogin.cbegin(); it != byLogin.cend(); ++it)
        lines << QStringLiteral("  %1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    *error = QStringLiteral("Több dolgozónak azonos a bejelentkező neve:\n") + lines.join(QLatin1Char('\n'))
             + QStringLiteral("\nEgy bejelentkező név csak egy dolgozóé lehet: javítsa ezeket, majd ismételje meg a frissítést.");
    return true;
}

// Schema steps, catalogue and seed in one transaction. accountDb names the
// database whose roles get the rights (server engine).
bool install(DbConnection &cnn, const QString &accountDb, QString *error)
{
    if (!setAdminRole(cnn, accountDb, error))
        return false;
    // A savepoint when the caller's transaction holds a restore that is upgraded with it.
    const int outer = cnn.transactionLevel();
    if (cnn.beginTransaction() != outer + 1) {
        *error = lastError(cnn);
        return false;
    }
    bool ok = runScript(cnn, QStringLiteral(":/database/schema/000_catalogue.sql"), error);
    const int from = ok ? currentVersion(cnn) : 0;
    if (ok && from >= 1 && from < kOneLoginStep)
        ok = !sharedLogins(cnn, error);
    int version = from;
    for (const QString &path : resourceFiles(QStringLiteral("schema"))) {
        const int v = fileVersion(path);
        if (!ok || v == 0 || v <= from)
            continue;
        ok = runScript(cnn, path, error);
        version = v;
    }
    if (ok && version != from)
        ok = cnn.execRaw(QStringLiteral("DELETE FROM ZVVERSION"))
             && cnn.execRaw(QStringLiteral("INSERT INTO ZVVERSION (VERSION) VALUES (?)"), {version});
    if (ok)
        ok = loadCatalogue(cnn, error);
    for (const QString &path : resourceFiles(QStringLiteral("seed")))
        if (ok)
            ok = runScript(cnn, path, error);
    if (ok && cnn.engine() == Engine::Postgres)
        ok = applyPgRights(cnn, accountDb, error);
    if (ok) {
        ok = cnn.commit();
        if (!ok)
            *error = lastError(cnn);
    } else {
        if (error->isEmpty())
            *error = lastError(cnn);
        cnn.rollback();
    }
    if (cnn.engine() == Engine::Postgres)
        cnn.execRaw(QStringLiteral("RESET ROLE"));
    cnn.resetStatementCache();
    return ok;
}

// 18 random bytes become 24 Base64 characters, with no padding because 18 divides by 3. The URL
// variant uses only letters, digits, '-' and '_'. An empty result means that libsodium could not
// start, and CreateDatabase gives up on it.
QString randomSecret()
{
    // sodium_init returns 1 when it was already initialised, so only a negative value is a
    // failure.
    if (sodium_init() < 0)
        return QString();
    unsigned char buf[18];
    randombytes_buf(buf, sizeof buf);
    return QString::fromLatin1(QByteArray(reinterpret_cast<char *>(buf), sizeof buf)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Called after each named stage of a create, so that a caller can observe or interrupt it at that
// point. Null means no hook. It is one pointer for the whole process.
DbInstaller::StepHook g_stepHook = nullptr;

void step(const char *name)
{
    if (g_stepHook)
        g_stepHook(name);
}

// Expects install() to have committed: the demo scripts need the finished tables. A failure rolls
// back the demo rows alone; during a create the caller then discards the whole temporary database.
bool loadDemo(DbConnection &cnn, const QString &accountDb, QString *error)
{
    if (!setAdminRole(cnn, accountDb, error))
        return false;
    bool ok = cnn.beginTransaction() == 1;
    for (const QString &path : resourceFiles(QStringLiteral("demo")))
        if (ok)
            ok = runScript(cnn, path, error);
    if (ok)
        ok = cnn.commit();
    else
        cnn.rollback();
    if (!ok && error->isEmpty())
        *error = lastError(cnn);
    if (cnn.engine() == Engine::Postgres)
        cnn.execRaw(QStringLiteral("RESET ROLE"));
    return ok;
}

// Server engine: the account role and its functions, in one transaction, when
// they are not in place as shipped; cnn's own role must then be allowed to create roles.
bool setUpAccountRole(DbConnection &cnn, const QString &accountDb, QString *error)
{
    if (Accounts::PgAccountRoleReady(cnn, accountDb))
        return true;
    if (cnn.beginTransaction() != 1) {
        *error = lastError(cnn);
        return false;
    }
    if (!Accounts::PgSetUpAccountRole(cnn, accountDb, error)) {
        cnn.rollback();
        return false;
    }
    if (!cnn.commit()) {
        *error = lastError(cnn);
        return false;
    }
    return true;
}

// Server engine: the change history's own role with its schema, table and
// trigger function, in one transaction, when they are not in place as
// shipped; cnn's own role must then be allowed to create roles.
bool setUpHistoryRole(DbConnection &cnn, const QString &accountDb, QString *error)
{
    if (ChangeHistory::PgReady(cnn, accountDb))
        return true;
    if (cnn.beginTransaction() != 1) {
        *error = lastError(cnn);
        return false;
    }
    if (!ChangeHistory::PgSetUp(cnn, accountDb, error)) {
        cnn.rollback();
        return false;
    }
    if (!cnn.commit()) {
        *error = lastError(cnn);
        return false;
    }
    return true;
}

// The demo employees' logins (an employee's login must be an account), the
// administrator's own left out.
bool demoLogins(DbConnection &cnn, const QString &admin, QStringList *out, QString *error)
{
    DbRows rows;
    if (!cnn.execRaw(QStringLiteral("SELECT LOGNEV FROM DOLGOZO WHERE LOGNEV IS NOT NULL AND LOGNEV <> '' ORDER BY DOLGID"), {},
                     &rows)) {
        *error = QStringLiteral("A bemutató dolgozók fiókjai nem készültek el: ") + lastError(cnn);
        return false;
    }
    out->clear();
    for (const auto &row : std::as_const(rows.rows)) {
        const QString name = row.value(0).toString();
        if (name.compare(admin, Qt::CaseInsensitive) != 0)
            *out << name;
    }
    return true;
}

QString demoAccountError(const QString &name, const QString &why)
{
    return QStringLiteral("A bemutató dolgozó fiókja nem készült el (%1): %2").arg(name, why);
}

// On the server administrator's connection: the demo employees get office
// accounts with passwords nobody knows until the administrator sets them.
bool pgDemoAccounts(DbConnection &cnn, const QString &accountDb, const QString &admin, QStringList *made, QString *error)
{
    QStringList names;
    if (!demoLogins(cnn, admin, &names, error))
        return false;
    if (cnn.beginTransaction() != 1) {
        *error = lastError(cnn);
        return false;
    }
    for (const QString &name : std::as_const(names)) {
        QString why;
        if (!Accounts::PgCreateAccount(cnn, accountDb, name, QStringLiteral("office"), randomSecret(), &why)) {
            *error = demoAccountError(name, why);
            cnn.rollback();
            return false;
        }
    }
    if (!cnn.commit()) {
        *error = lastError(cnn);
        return false;
    }
    if (made)
        *made = names;
    return true;
}

using SettingsWriter = std::function<bool(QString *error)>;

// The server side of a create: the accounts and groups of the database are its
// own roles; the database is built under a temporary name and renamed into
// place last, so a create cut off at any step leaves no database behind and the
// next create starts afresh.
bool createPostgres(const QString &conninfo, const QString &admin, const QString &adminPassword,
                    const QString &label, const QString &labelPassword, const DbInstaller::ServerAdmin &sa,
                    bool demo, const SettingsWriter &writeSettings, QStringList *demoAccounts,
                    const DbInstaller::FillStep &fill, QString *error)
{
    const QString dbname = DbConnection::pgDatabaseName(conninfo);
    if (dbname.isEmpty() || !DbConnection::isValidName(dbname)) {
        *error = QStringLiteral("A kapcsolat leírása nem nevez meg érvényes adatbázist (dbname): %1").arg(dbname);
        return false;
    }
    if (dbname.toUtf8().size() > Accounts::PgMaxDatabaseName()) {
        *error = QStringLiteral("Az adatbázis neve legfeljebb %1 karakter lehet: %2").arg(Accounts::PgMaxDatabaseName()).arg(dbname);
        return false;
    }
    const QString building = QStringLiteral("zvuj_") + dbname;
    DbConnection server;
    DbConnection::Settings s{DbConnection::postgresDriverName(), DbConnection::pgWithDatabase(conninfo, QStringLiteral("postgres")),
                             QString(), sa.name, sa.password, true};
    if (!server.open(s)) {
        *error = QStringLiteral("Nem sikerült kapcsolódni a szerverhez: ") + lastError(server);
        return false;
    }
    auto fail = [&](const QString &what) {
        *error = what.isEmpty() ? lastError(server) : what;
        return false;
    };
    DbRows r;
    if (!server.execRaw(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {dbname}, &r))
        return fail(QString());
    if (!r.rows.isEmpty())
        return fail(QStringLiteral("A(z) '%1' adatbázis már létezik; a meglévő adatbázist az upgrade parancs frissíti.").arg(dbname));
    const QString target = Accounts::PgIdentifier(server, dbname);
    const QString temp = Accounts::PgIdentifier(server, building);
    // What a cut-off create left: its unfinished database.
    if (!server.execRaw(QStringLiteral("DROP DATABASE IF EXISTS ") + temp + QStringLiteral(" WITH (FORCE)")))
        return fail(QString());

    // The database's groups and its two first accounts, in one transaction.
    // Accounts left in the groups belong to no database (it does not exist), so they go.
    if (server.beginTransaction() != 1)
        return fail(QString());
    bool ok = true;
    for (const QString &g : Workgroup::groups()) {
        const QString role = Accounts::PgGroupRole(dbname, g);
        if (ok && !Accounts::PgRoleExists(server, role))
            ok = server.execRaw(QStringLiteral("CREATE ROLE ") + Accounts::PgIdentifier(server, role) + QStringLiteral(" NOLOGIN"));
    }
    if (ok) {
        QVariantList binds{int(dbname.size()) + 1, QStringLiteral("@") + dbname};
        for (const QString &g : Workgroup::groups())
            binds << Accounts::PgGroupRole(dbname, g);
        ok = server.execRaw(QStringLiteral("SELECT DISTINCT r.rolname FROM pg_roles r"
                                           " JOIN pg_auth_members m ON m.member = r.oid"
                                           " JOIN pg_roles g ON g.oid = m.roleid"
                                           " WHERE right(r.rolname, ?) = ? AND g.rolname IN (?, ?, ?, ?)"),
                            binds, &r);
        for (int i = 0; ok && i < r.rows.size(); ++i)
            ok = server.execRaw(QStringLiteral("DROP ROLE ") + Accounts::PgIdentifier(server, r.rows[i][0].toString()));
    }
    QString accountError;
    if (ok)
        ok = Accounts::PgCreateAccount(server, dbname, admin, QStringLiteral("admin"), adminPassword, &accountError)
             && Accounts::PgCreateAccount(server, dbname, label, QStringLiteral("label"), labelPassword, &accountError);
    if (!ok) {
        const QString why = accountError.isEmpty() ? lastError(server) : accountError;
        server.rollback();
        return fail(why);
    }
    if (!server.commit())
        return fail(QString());
    step("roles");

    const QString adminGroup = Accounts::PgIdentifier(server, Accounts::PgGroupRole(dbname, QStringLiteral("admin")));
    if (!server.execRaw(QStringLiteral("CREATE DATABASE ") + temp + QStringLiteral(" OWNER ") + adminGroup)
        || !server.execRaw(QStringLiteral("REVOKE ALL ON DATABASE ") + temp + QStringLiteral(" FROM PUBLIC")))
        return fail(QString());
    auto dropTemp = [&] { server.execRaw(QStringLiteral("DROP DATABASE IF EXISTS ") + temp + QStringLiteral(" WITH (FORCE)")); };
    for (const QString &g : Workgroup::groups())
        if (!server.execRaw(QStringLiteral("GRANT CONNECT ON DATABASE ") + temp + QStringLiteral(" TO ")
                            + Accounts::PgIdentifier(server, Accounts::PgGroupRole(dbname, g)))) {
            fail(QString());
            dropTemp();
            return false;
        }
    step("database");
    {
        // The account role's functions live in the new database and are made
        // there by the server administrator, who may create roles.
        DbConnection owner;
        ok = owner.open({s.driver, DbConnection::pgWithDatabase(conninfo, building), QString(), sa.name, sa.password, true});
        if (!ok)
            *error = lastError(owner);
        ok = ok && setUpAccountRole(owner, dbname, error) && setUpHistoryRole(owner, dbname, error);
        if (ok) {
            DbConnection cnn;
            DbConnection::Settings as{s.driver, DbConnection::pgWithDatabase(conninfo, building), QString(),
                                      Accounts::PgLoginRole(dbname, admin), adminPassword, true};
            ok = cnn.open(as);
            if (!ok)
                *error = lastError(cnn);
            ok = ok && install(cnn, dbname, error) && (!demo || loadDemo(cnn, dbname, error));
            ok = ok && (!fill || fill(cnn, &owner, dbname, error));
        }
        // The demo employees' accounts are in place with the database or not at all:
        // a create cut off before the rename leaves them to the next create to remove.
        if (ok && demo)
            ok = pgDemoAccounts(owner, dbname, admin, demoAccounts, error);
    }
    if (ok) {
        step("installed");
        ok = writeSettings(error);
    }
    if (ok) {
        step("settings");
        ok = server.execRaw(QStringLiteral("ALTER DATABASE ") + temp + QStringLiteral(" RENAME TO ") + target);
        if (!ok)
            *error = lastError(server);
    }
    if (!ok) {
        dropTemp();
        return false;
    }
    step("done");
    return true;
}

// A new file the owner alone may read and write.
bool createPrivateFile(const QString &path, QString *error)
{
    // O_EXCL makes the call fail if the file already exists, instead of taking over one with other
    // permissions. Mode 0600 applies from the moment of creation, so there is no interval in which
    // others could open the file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("A fájl nem hozható létre: %1 (%2)").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
}

// rename() replaces an existing target in one step but works only within one file system. The
// temporary files sit beside their targets, so this holds.
bool moveFile(const QString &from, const QString &to, QString *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QStringLiteral("A fájl nem nevezhető át: %1 -> %2 (%3)").arg(from, to, QString::fromLocal8Bit(strerror(errno)));
    return false;
}

// SQLite keeps a log or journal beside the database file under the same name plus a suffix. One
// left behind could be replayed into a new file of that name, so they go together. Files that do
// not exist are passed over.
void removeDatabaseFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// The embedded side of a create: both files are built owner-only under
// temporary names and moved into place last. "DB.ready" marks a finished build
// whose workgroup file may already be in place; a create cut off at any step
// leaves only such files of its own, which the next create removes.
bool sqliteDemoAccounts(DbConnection &cnn, const QString &workgroup, const QString &admin, QStringList *made, QString *error)
{
    QStringList names;
    if (!demoLogins(cnn, admin, &names, error))
        return false;
    for (const QString &name : std::as_const(names)) {
        QString why;
        if (!Workgroup::addUser(workgroup, name, QStringLiteral("office"), randomSecret(), &why)) {
            *error = demoAccountError(name, why);
            return false;
        }
    }
    if (made)
        *made = names;
    return true;
}

// Creates the missing folders of the path, each the owner's alone whatever the umask.
bool makeFolders(const QString &path, QString *error)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makeFolders(parent, error))
        return false;
    const QByteArray p = QFile::encodeName(path);
    if ((::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) || ::chmod(p.constData(), 0700) != 0) {
        *error = QStringLiteral("A mappa nem hozható létre: %1 (%2)").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

// The folder of the embedded files holds the password hashes: whoever may
// write in it may replace the workgroup file. A folder of ours is the owner's
// alone, unless its group may write in it: then it was given to a plant group
// by hand, and only those outside the group lose their rights.
bool privateFolder(const QString &path, QString *error)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0)
        return makeFolders(path, error);
    if (!S_ISDIR(st.st_mode)) {
        *error = QStringLiteral("Nem mappa: %1").arg(path);
        return false;
    }
    // Someone else's folder was given to us by hand.
    if (st.st_uid != ::geteuid())
        return true;
    const mode_t mode = st.st_mode & 07777;
    const mode_t wanted = (mode & S_IWGRP) ? mode_t(mode & ~S_IRWXO) : mode_t(S_IRWXU);
    if (wanted != mode && ::chmod(p.constData(), wanted) != 0) {
        *error = QStringLiteral("A mappa jogai nem állíthatók be: %1 (%2)").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

bool createSqlite(const QString &dbPath, const QString &wgPath, const QString &admin, const QString &adminPassword,
                  const QString &label, const QString &labelPassword, bool demo, const SettingsWriter &writeSettings,
                  QStringList *demoAccounts, const DbInstaller::FillStep &fill, QString *error)
{
    const QString dbPart = dbPath + QStringLiteral(".part");
    const QString dbReady = dbPath + QStringLiteral(".ready");
    const QString wgPart = wgPath + QStringLiteral(".part");
    if (QFileInfo::exists(dbPath)) {
        *error = QStringLiteral("Az adatbázis-fájl már létezik: %1; a meglévő adatbázist az upgrade parancs frissíti.").arg(dbPath);
        return false;
    }
    if (QFileInfo::exists(dbReady)) {
        // Cut off while moving into place: the workgroup file there, if any, is that create's.
        if (!QFileInfo::exists(wgPart))
            QFile::remove(wgPath);
        QFile::remove(dbReady);
    }
    removeDatabaseFiles(dbPart);
    QFile::remove(wgPart);
    if (QFileInfo::exists(wgPath)) {
        *error = QStringLiteral("A munkacsoport-fájl már létezik: %1").arg(wgPath);
        return false;
    }
    bool ok = privateFolder(QFileInfo(dbPath).absolutePath(), error) && privateFolder(QFileInfo(wgPath).absolutePath(), error)
              && createPrivateFile(wgPart, error) && createPrivateFile(dbPart, error) && Workgroup::create(wgPart, error)
              && Workgroup::setRights(wgPart, shippedRights(), error)
              && Workgroup::addUser(wgPart, admin, QStringLiteral("admin"), adminPassword, error)
              && Workgroup::addUser(wgPart, label, QStringLiteral("label"), labelPassword, error);
    if (ok) {
        step("workgroup");
        DbConnection cnn;
        ok = cnn.openForInstall({DbConnection::sqliteDriverName(), dbPart, wgPart, admin, QString()});
        if (!ok)
            *error = lastError(cnn);
        ok = ok && install(cnn, QString(), error) && (!demo || loadDemo(cnn, QString(), error));
        // The demo employees' accounts go into the workgroup file before it is moved.
        if (ok && demo)
            ok = sqliteDemoAccounts(cnn, wgPart, admin, demoAccounts, error);
        ok = ok && (!fill || fill(cnn, nullptr, QString(), error));
        // Back to a single file before it is moved.
        if (ok && !cnn.execRaw(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
            *error = lastError(cnn);
            ok = false;
        }
    }
    if (ok) {
        step("database");
        ok = writeSettings(error);
    }
    if (ok) {
        step("settings");
        ok = moveFile(dbPart, dbReady, error);
    }
    if (!ok) {
        removeDatabaseFiles(dbPart);
        QFile::remove(wgPart);
        return false;
    }
    step("ready");
    if (!moveFile(wgPart, wgPath, error))
        return false;
    step("workgroup-moved");
    if (!moveFile(dbReady, dbPath, error))
        return false;
    step("done");
    return true;
}

} // namespace

namespace DbInstaller {

QString NewSecret() { return randomSecret(); }

// The version that a database has after a full install; 0 if no numbered schema file is shipped.
int ShippedVersion()
{
    int v = 0;
    for (const QString &path : resourceFiles(QStringLiteral("schema")))
        v = qMax(v, fileVersion(path));
    return v;
}

// Always false for the server engine, whose database is not a local file.
bool EmbeddedDatabaseMissing(CIniFile &ini)
{
    CLoginStruct login;
    CStatusBar bar;
    CadminADO ado(ini, login, bar);
    return DbConnection::engineFor(ado.DriverName()) == Engine::Sqlite && !QFileInfo::exists(ado.DbName);
}

bool CreateDatabase(CIniFile &ini, const QString &adminPassword, const ServerAdmin *serverAdmin, bool demo,
                    QString *error, QStringList *demoAccounts, const FillStep &fill)
{
    QString dummy;
    if (!error)
        error = &dummy;
    error->clear();
    if (demoAccounts)
        demoAccounts->clear();
    if (adminPassword.isEmpty()) {
        *error = QStringLiteral("Az ADMIN jelszava nem lehet üres.");
        return false;
    }
    CLoginStruct login;
    CStatusBar bar;
    CadminADO ado(ini, login, bar);
    const QString driver = ado.DriverName();
    const QString label = ini.IniGet(QStringLiteral("Connect"), QStringLiteral("LABEL_UID"), QStringLiteral("cimke"));
    if (!Accounts::IsValidUserName(label)) {
        *error = QStringLiteral("Érvénytelen címke-fiók név: %1").arg(label);
        return false;
    }
    const QString labelPassword = randomSecret();
    if (labelPassword.isEmpty()) {
        *error = QStringLiteral("A címke-fiók jelszavának előállítása nem sikerült.");
        return false;
    }
    // The label account's password lives in the settings file, readable by its
    // owner only; it is written before the finished database is moved into place.
    const SettingsWriter writeSettings = [&](QString *why) {
        if (!CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), labelPassword, ini.IniFile())
            || !QFile::setPermissions(ini.IniFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            *why = QStringLiteral("A beállítófájl nem írható: %1").arg(ini.IniFile());
            return false;
        }
        return true;
    };
    switch (DbConnection::engineFor(driver)) {
    case Engine::Sqlite:
        return createSqlite(ado.DbName, ado.DbPerm, QStringLiteral("ADMIN"), adminPassword, label, labelPassword, demo,
                            writeSettings, demoAccounts, fill, error);
    case Engine::Postgres:
        if (!serverAdmin) {
            *error = QStringLiteral("A szerveres adatbázis létrehozásához meg kell adni a szerver adminisztrátor fiókját.");
            return false;
        }
        return createPostgres(ado.DbName, QStringLiteral("ADMIN"), adminPassword, label, labelPassword, *serverAdmin, demo,
                              writeSettings, demoAccounts, fill, error);
    case Engine::Unusable:
        break;
    }
    *error = QStringLiteral("A(z) '%1' adatbázis driver nem használható.").arg(driver);
    return false;
}

void SetCreateStepHook(StepHook hook) { g_stepHook = hook; }

bool Upgrade(DbConnection &cnn, const QString &workgroupPath, QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    error->clear();
    if (!cnn.isOpen() || !cnn.isAdmin()) {
        *error = QStringLiteral("Az adatbázis frissítéséhez rendszergazdai bejelentkezés kell.");
        return false;
    }
    if (cnn.engine() == Engine::Sqlite && !Workgroup::setRights(workgroupPath, shippedRights(), error))
        return false;
    // A server database of an earlier build let its administrators create
    // roles, which reaches every database of the server; the account role
    // takes that over first, in a transaction of its own.
    const QString accountDb = cnn.engine() == Engine::Postgres ? cnn.database().databaseName() : QString();
    // The history's role needs the same right, which the account role's set-up takes away.
    if (cnn.engine() == Engine::Postgres
        && (!setUpHistoryRole(cnn, accountDb, error) || !setUpAccountRole(cnn, accountDb, error)))
        return false;
    return install(cnn, accountDb, error);
}

// Here error must not be null, as it is handed on without a substitute. The database name matters
// only on the server, where it selects the admin group role; on SQLite it is ignored.
bool LoadDemo(DbConnection &cnn, QString *error)
{
    return loadDemo(cnn, cnn.database().databaseName(), error);
}

}
