/*
 * Keeps login accounts, their groups and the groups' table rights in an SQLite file, and checks
 * passwords against it. No connection is kept between calls: every access opens its own Db, whose
 * destructor closes it. The file must first be made by create, because the other calls refuse a
 * path that does not exist. A login goes through verify, which finds the user, checks the password
 * and only then reads the group's rights into an Account. The error pointer may be null
 * throughout.
 */
#include "Workgroup.h"

#include <QFileInfo>
#include <sodium.h>
#include <sqlite3.h>

namespace {

// sodium_init returns 1 when the library is already initialised and a negative number on failure,
// hence the test for >= 0. The static runs it once, and a failure stays in force for the life of
// the process.
bool ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Owns the connection. SQLite usually sets the handle even when opening fails, so the destructor
// must close it then too and error() can still read the reason. Pass it by reference: a copy would
// close the same handle twice.
struct Db
{
    sqlite3 *h = nullptr;
    ~Db() { if (h) sqlite3_close(h); }
    QString error() const { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory"); }
};

// create needs write as well, since SQLite takes the CREATE flag only together with READWRITE.
// Without create, a missing file is reported before SQLite is asked, with a message of its own.
bool openDb(Db &db, const QString &path, bool write, bool create, QString *error)
{
    if (!create && !QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("A munkacsoport-fájl nem található: %1").arg(path);
        return false;
    }
    int flags = write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db.h, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("A munkacsoport-fájl nem nyitható meg: %1 (%2)").arg(path, db.error());
        return false;
    }
    // A statement that meets another connection's lock waits up to 15 seconds before it fails as
    // busy.
    sqlite3_busy_timeout(db.h, 15000);
    return true;
}

// Runs one statement with text binds; each row goes to the callback.
template <typename F>
bool run(Db &db, const char *sql, const QStringList &binds, F &&onRow, QString *error)
{
    sqlite3_stmt *st = nullptr;
    // Only the first statement of sql is compiled; text with several statements has to go through
    // sqlite3_exec, as in create.
    if (sqlite3_prepare_v2(db.h, sql, -1, &st, nullptr) != SQLITE_OK) {
        if (error)
            *error = db.error();
        return false;
    }
    // SQLite numbers parameters from 1, so binds[0] fills ?1. The UTF-8 bytes die at the end of
    // each pass, and SQLITE_TRANSIENT makes SQLite take its own copy.
    for (int i = 0; i < binds.size(); ++i) {
        const QByteArray b = binds[i].toUtf8();
        sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        onRow(st);
    // Finalizing reports the failed step's error again, so db.error() still gives the right text
    // afterwards.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = db.error();
        return false;
    }
    return true;
}

bool run(Db &db, const char *sql, const QStringList &binds, QString *error)
{
    return run(db, sql, binds, [](sqlite3_stmt *) {}, error);
}

// The column's memory is valid only until the next step, so the text is copied into the QString.
// SQL NULL gives an empty string.
QString col(sqlite3_stmt *st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
}

} // namespace

namespace Workgroup {

// A table's own mask replaces the default and is not added to it: with default 1 and CIKK set to
// 2, maskFor("cikk") gives 2, and a table without an entry gives 1. The keys are upper case
// because verify stores them so.
int Account::maskFor(const QString &table) const
{
    return rights.value(table.toUpper(), defaultMask);
}

QStringList groups()
{
    return {QStringLiteral("admin"), QStringLiteral("office"), QStringLiteral("readonly"), QStringLiteral("label")};
}

// Returns an empty string on failure, which callers must test before storing it. The result is
// plain ASCII and carries its own salt and cost settings.
QString hashPassword(const QString &password, Cost cost)
{
    if (!ensureSodium())
        return QString();
    char out[crypto_pwhash_STRBYTES];
    const QByteArray pw = password.toUtf8();
    const bool cheap = cost == Cost::Cheap;
    if (crypto_pwhash_str(out, pw.constData(), pw.size(),
                          cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

Cost costFor(const QString &group)
{
    return group == QLatin1String("label") ? Cost::Cheap : Cost::Full;
}

// Zero means that the hash was made with exactly the minimum limits. A malformed hash gives
// another value and so counts as not cheap.
bool isCheap(const QString &hash)
{
    if (!ensureSodium())
        return false;
    const QByteArray h = hash.toLatin1();
    return crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) == 0;
}

// Needs no cost argument, because salt and limits are read from the hash itself; cheap and full
// hashes both pass through here.
bool verifyPassword(const QString &hash, const QString &password)
{
    if (!ensureSodium())
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
}

Result verify(const QString &path, const QString &user, const QString &password,
              Account *account, QString *error)
{
    Db db;
    if (!openDb(db, path, false, false, error))
        return QFileInfo::exists(path) ? Result::Failed : Result::NoFile;
    QString hash, name, group;
    bool found = false;
    // The Name column is NOCASE, so "admin" finds "Admin", and the stored spelling is what goes
    // into the account. SQLite folds only ASCII letters this way: "Á" and "á" stay different
    // names.
    if (!run(db, "SELECT Name, GroupName, Hash FROM Users WHERE Name = ?1", {user},
             [&](sqlite3_stmt *st) {
                 name = col(st, 0);
                 group = col(st, 1);
                 hash = col(st, 2);
                 found = true;
             },
             error))
        return Result::Failed;
    if (!found || !verifyPassword(hash, password)) {
        if (error)
            *error = QStringLiteral("Nem megfelelő felhasználói név vagy jelszó.");
        return Result::Refused;
    }
    // Filled locally and handed over only at the end, so a failure while reading the rights leaves
    // the caller's account as it was.
    Account a;
    a.name = name;
    a.group = group;
    if (!run(db, "SELECT ObjectName, Mask FROM Rights WHERE GroupName = ?1", {group},
             [&](sqlite3_stmt *st) {
                 const QString object = col(st, 0).toUpper();
                 const int mask = sqlite3_column_int(st, 1);
                 if (object == QLatin1String("*"))
                     a.defaultMask = mask;
                 else
                     a.rights.insert(object, mask);
             },
             error))
        return Result::Failed;
    if (account)
        *account = a;
    return Result::Ok;
}

// Can be run again on an existing file: tables and groups already there are kept, and only what is
// absent is added.
bool create(const QString &path, QString *error)
{
    Db db;
    if (!openDb(db, path, true, true, error))
        return false;
    const char *ddl =
        "CREATE TABLE IF NOT EXISTS Groups (Name TEXT PRIMARY KEY COLLATE NOCASE);"
        "CREATE TABLE IF NOT EXISTS Users (Name TEXT PRIMARY KEY COLLATE NOCASE,"
        " GroupName TEXT NOT NULL REFERENCES Groups(Name), Hash TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS Rights (GroupName TEXT NOT NULL REFERENCES Groups(Name),"
        " ObjectName TEXT NOT NULL COLLATE NOCASE, Mask INTEGER NOT NULL,"
        " PRIMARY KEY (GroupName, ObjectName));";
    char *msg = nullptr;
    if (sqlite3_exec(db.h, ddl, nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(msg);
        sqlite3_free(msg);
        return false;
    }
    for (const QString &g : groups())
        if (!run(db, "INSERT OR IGNORE INTO Groups (Name) VALUES (?1)", {g}, error))
            return false;
    return true;
}

// Replaces the whole table of rights, so an empty list clears it. BEGIN IMMEDIATE takes the write
// lock at the start, which puts any waiting before the DELETE.
bool setRights(const QString &path, const QList<Right> &rights, QString *error)
{
    Db db;
    if (!openDb(db, path, true, false, error))
        return false;
    if (!run(db, "BEGIN IMMEDIATE", {}, error))
        return false;
    bool ok = run(db, "DELETE FROM Rights", {}, error);
    for (const Right &r : rights) {
        if (!ok)
            break;
        // For a repeated group and object the later entry wins, and the object's case does not
        // count: "CIKK" 1 followed by "cikk" 3 leaves 3. The mask is bound as text and becomes a
        // number through the column's INTEGER type.
        ok = run(db, "INSERT OR REPLACE INTO Rights (GroupName, ObjectName, Mask) VALUES (?1, ?2, ?3)",
                 {r.group, r.object, QString::number(r.mask)}, error);
    }
    run(db, ok ? "COMMIT" : "ROLLBACK", {}, nullptr);
    return ok;
}

bool addUser(const QString &path, const QString &user, const QString &group,
             const QString &password, QString *error)
{
    // SQLite by default does not enforce REFERENCES, so this test keeps unknown groups out of
    // Users. It heeds case: "Admin" is refused.
    if (!groups().contains(group)) {
        if (error)
            *error = QStringLiteral("Ismeretlen csoport: %1").arg(group);
        return false;
    }
    const QString hash = hashPassword(password, costFor(group));
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("A jelszó kivonatolása nem sikerült.");
        return false;
    }
    Db db;
    if (!openDb(db, path, true, false, error))
        return false;
    // Opens a second connection, which works because db holds no lock yet. The primary key would
    // refuse the duplicate too, but with SQLite's own text.
    if (hasUser(path, user)) {
        if (error)
            *error = QStringLiteral("Már van ilyen nevű felhasználó: %1").arg(user);
        return false;
    }
    return run(db, "INSERT INTO Users (Name, GroupName, Hash) VALUES (?1, ?2, ?3)", {user, group, hash}, error);
}

bool setPassword(const QString &path, const QString &user, const QString &password, QString *error)
{
    if (!hasUser(path, user)) {
        if (error)
            *error = QStringLiteral("Nincs ilyen felhasználó: %1").arg(user);
        return false;
    }
    const QString hash = hashPassword(password, costFor(groupOf(path, user)));
    Db db;
    if (hash.isEmpty() || !openDb(db, path, true, false, error))
        return false;
    return run(db, "UPDATE Users SET Hash = ?2 WHERE Name = ?1", {user, hash}, error);
}

// True means that nothing failed, not that a new hash was written. isCheap is asked before
// verifyPassword, so once the hash is cheap a call no longer pays for checking the password.
bool cheapenLabel(const QString &path, const QString &user, const QString &password, QString *error)
{
    QString hash, group;
    {
        Db db;
        if (!openDb(db, path, false, false, error))
            return false;
        if (!run(db, "SELECT GroupName, Hash FROM Users WHERE Name = ?1", {user},
                 [&](sqlite3_stmt *st) {
                     group = col(st, 0);
                     hash = col(st, 1);
                 },
                 error))
            return false;
    }
    // Only the label account, and only with the password it really has.
    if (group != QLatin1String("label") || isCheap(hash) || !verifyPassword(hash, password))
        return true;
    return setPassword(path, user, password, error);
}

// A DELETE that matches no row still succeeds in SQL, so an unknown user has to be caught
// beforehand.
bool removeUser(const QString &path, const QString &user, QString *error)
{
    if (!hasUser(path, user)) {
        if (error)
            *error = QStringLiteral("Nincs ilyen felhasználó: %1").arg(user);
        return false;
    }
    Db db;
    if (!openDb(db, path, true, false, error))
        return false;
    return run(db, "DELETE FROM Users WHERE Name = ?1", {user}, error);
}

bool hasUser(const QString &path, const QString &user)
{
    return !groupOf(path, user).isEmpty();
}

// Empty for an unknown user, but also when the file cannot be opened or read; hasUser therefore
// answers false in those cases too.
QString groupOf(const QString &path, const QString &user)
{
    Db db;
    QString group;
    if (openDb(db, path, false, false, nullptr))
        run(db, "SELECT GroupName FROM Users WHERE Name = ?1", {user},
            [&](sqlite3_stmt *st) { group = col(st, 0); }, nullptr);
    return group;
}

// "office cikk 3 # note" loses its comment and becomes office, CIKK, 3. A line without exactly
// three words is skipped, and a mask that is not a number becomes 0.
QList<Right> parseRights(const QString &text)
{
    QList<Right> out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        const QStringList parts = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        out.append(Right{parts[0], parts[1].toUpper(), parts[2].toInt()});
    }
    return out;
}

}
