/*
 * Manages an application's user accounts on two engines. AddUser, SetPassword and RemoveUser check
 * the input and the caller's administrator right, then branch: for SQLite they work on the
 * workgroup file, for PostgreSQL they call a function of the zv_accounts schema inside one
 * transaction. On that path a password is turned into a SCRAM verifier first, and SQLSTATE codes
 * coming back are turned into the same messages as on SQLite. The set-up part creates the role
 * that owns those functions, and has to succeed before the server path can work. Failures are
 * reported as a false or empty result, often with a Hungarian text in *error.
 */
#include "Accounts.h"
#include "DbInstaller.h"
#include "Workgroup.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace {

// The server cuts role names at 63 bytes; a cut name would be another account.
constexpr int kMaxRoleBytes = 63;

// Joins the descriptions of the errors the connection holds at this moment. Callers clear the list
// before their statement, so that the text does not carry errors of an earlier one.
QString errors(DbConnection &cnn)
{
    QStringList parts;
    for (const DbError &e : cnn.errors())
        parts << e.description;
    return parts.join(QStringLiteral("; "));
}

// The connection must be open before its administrator flag is asked. As in the other helpers
// here, error is written only on refusal and is dereferenced without a test, so callers must pass
// a valid pointer.
bool needAdmin(DbConnection &cnn, QString *error)
{
    if (cnn.isOpen() && cnn.isAdmin())
        return true;
    *error = QStringLiteral("Felhasználókat csak rendszergazda kezelhet.");
    return false;
}

bool checkName(const QString &name, QString *error)
{
    if (Accounts::IsValidUserName(name))
        return true;
    *error = QStringLiteral("Érvénytelen felhasználónév: '%1' (betűvel kezdődik; betű, szám, _ . - lehet benne).").arg(name);
    return false;
}

QString labelRefusal()
{
    return QStringLiteral("A címke-fiók nem törölhető és a jelszava sem módosítható: a munkaállomások ezzel olvassák "
                          "a feliratokat. A címke-fiókot a create parancs kezeli.");
}

// An account of this database other than the label account, told by its group
// ("" when there is none); false with the reason otherwise.
bool changeable(const QString &group, const QString &name, QString *error)
{
    if (group.isEmpty()) {
        *error = Accounts::MissingMessage(name);
        return false;
    }
    // Workstations log in with the label account, so a new password or a removal would cut them
    // off from the captions. The test comes after the one for an empty group, so a name without an
    // account is reported as missing.
    if (group == QLatin1String("label")) {
        *error = labelRefusal();
        return false;
    }
    return true;
}

// Quotes a value through libpq, as an identifier or as a string literal. The result includes the
// quotes, so even an empty value gives a non-empty text, and an empty result can only mean
// failure: no connection handle, or libpq refused the value. Callers rely on this to tell the two
// apart.
QString escaped(PGconn *c, const QString &v, bool identifier)
{
    if (!c)
        return QString();
    const QByteArray b = v.toUtf8();
    char *q = identifier ? PQescapeIdentifier(c, b.constData(), b.size()) : PQescapeLiteral(c, b.constData(), b.size());
    if (!q)
        return QString();
    const QString out = QString::fromUtf8(q);
    // The buffer was allocated by libpq and must go back through PQfreemem, after the copy above
    // has been made.
    PQfreemem(q);
    return out;
}

// The server gets the password only as a SCRAM verifier, never in the clear,
// so that no statement log holds it; SCRAM whatever the server's own setting.
QString pgVerifier(PGconn *c, const QString &role, const QString &password)
{
    if (!c)
        return QString();
    // Naming the algorithm keeps libpq from asking the server for its password_encryption setting.
    // The hashing is done on the client.
    char *enc = PQencryptPasswordConn(c, password.toUtf8().constData(), role.toUtf8().constData(), "scram-sha-256");
    if (!enc)
        return QString();
    const QString out = QString::fromLatin1(enc);
    PQfreemem(enc);
    return out;
}

QString pgPasswordLiteral(PGconn *c, const QString &role, const QString &password)
{
    const QString verifier = pgVerifier(c, role, password);
    // The empty verifier has to be caught before quoting: escaped() would turn it into a pair of
    // quotes, which callers testing for an empty result would take for a usable password literal.
    return verifier.isEmpty() ? QString() : escaped(c, verifier, false);
}

// Runs one statement that takes no bound values. The error list is cleared first, so the message
// holds only what this statement caused.
bool pgExec(DbConnection &cnn, const QString &sql, QString *error)
{
    cnn.clearErrors();
    if (cnn.execRaw(sql))
        return true;
    *error = QStringLiteral("A szerver elutasította a fiók módosítását: ") + errors(cnn);
    return false;
}

QString databaseOf(DbConnection &cnn) { return cnn.database().databaseName(); }

QString selfRefusal() { return QStringLiteral("A bejelentkezett fiók nem törölhető."); }

// The account functions' refusals (database/accounts.sql), as the embedded engine words them.
QString pgRefusal(DbConnection &cnn, const QString &name)
{
    // Only the first error decides the wording. With no error recorded the code is 0, and unless a
    // state below also classifies to 0, the general message at the end is used.
    const qint64 code = cnn.errors().isEmpty() ? 0 : cnn.errors().first().nativeError;
    // nativeError holds a number, not the five-character SQLSTATE, so each state is sent through
    // the same classification before comparing.
    auto is = [code](const char *state) { return code == DbConnection::classifyPostgres(QLatin1String(state)); };
    if (is("ZV001"))
        return Accounts::MissingMessage(name);
    // 42710: another administrator made the same name a moment earlier.
    if (is("ZV002") || is("42710"))
        return Accounts::ExistsMessage(name);
    if (is("ZV003"))
        return labelRefusal();
    if (is("ZV004"))
        return selfRefusal();
    return QStringLiteral("A szerver elutasította a fiók módosítását: ") + errors(cnn);
}

// One call of an account function.
bool pgAccountCall(DbConnection &cnn, const QString &name, const QString &sql, const QVariantList &binds, QString *error)
{
    cnn.clearErrors();
    if (cnn.execRaw(sql, binds))
        return true;
    *error = pgRefusal(cnn, name);
    return false;
}

const char kAccountSchema[] = "zv_accounts";

// Reads the account functions' script from the program's resources. An empty text means it could
// not be read, and PgSetUpAccountRole refuses to go on with that.
QString accountFunctionsText()
{
    QFile f(QStringLiteral(":/database/accounts.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Kept as the schema's comment, which only its owner can set: tells whether
// the functions in place are the ones shipped.
QString accountFunctionsPrint()
{
    // A SHA-256 digest in hex, 64 characters. Changing a single character of the script changes
    // it, so PgAccountRoleReady then answers false until PgSetUpAccountRole has run again and
    // stored the new digest.
    return QString::fromLatin1(QCryptographicHash::hash(accountFunctionsText().toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Groups of one database, in the order of Workgroup::groups().
QVariantList groupRoles(const QString &database)
{
    // The queries using this list have exactly four placeholders per IN (...), so the number of
    // groups must stay four. A further group needs a further placeholder in each of those queries.
    QVariantList out;
    for (const QString &g : Workgroup::groups())
        out << Accounts::PgGroupRole(database, g);
    return out;
}

// The database's groups and accounts that may create roles, the session's own role last.
bool createRoleHolders(DbConnection &cnn, const QString &database, DbRows *rows)
{
    // The binds must follow the order of the placeholders: four groups, suffix length, suffix,
    // four groups, ten in all. For a database "shop" the suffix test is right(rolname, 5) =
    // '@shop'. The account role ends that way too, and stays out of the result as long as it is a
    // member of none of the groups.
    QVariantList binds = groupRoles(database);
    binds << int(database.size()) + 1 << QStringLiteral("@") + database;
    binds += groupRoles(database);
    // False sorts before true, so the session's own role comes last. PgSetUpAccountRole takes the
    // right away in this order; a session that is no superuser could not alter the remaining roles
    // once it had lost its own CREATEROLE.
    return cnn.execRaw(QStringLiteral("SELECT r.rolname FROM pg_roles r WHERE r.rolcreaterole AND NOT r.rolsuper"
                                      " AND (r.rolname IN (?, ?, ?, ?) OR (right(r.rolname, ?) = ? AND EXISTS ("
                                      "  SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid"
                                      "  WHERE m.member = r.oid AND g.rolname IN (?, ?, ?, ?))))"
                                      " ORDER BY r.rolname = session_user, r.rolname"),
                       binds, rows);
}

// The reverse of PgGroupRole, found by building each group's role name and comparing exactly:
// "zv_office@shop" gives "office" for the database "shop". Another database's group, or an empty
// role, gives an empty string.
QString groupFromRole(const QString &database, const QString &role)
{
    for (const QString &g : Workgroup::groups())
        if (Accounts::PgGroupRole(database, g) == role)
            return g;
    return QString();
}

// One account change on the server: the check and the change in one transaction.
template <typename F>
bool pgChange(DbConnection &cnn, QString *error, F &&change)
{
    // A result other than 1 from beginTransaction ends the call before change runs. When change
    // returns false it must already have filled *error, because this function only rolls back and
    // adds no text of its own.
    cnn.clearErrors();
    if (cnn.beginTransaction() != 1) {
        *error = QStringLiteral("A fiók módosítása nem kezdhető el: ") + errors(cnn);
        return false;
    }
    if (!change()) {
        cnn.rollback();
        return false;
    }
    if (!cnn.commit()) {
        *error = QStringLiteral("A fiók módosítása nem véglegesíthető: ") + errors(cnn);
        return false;
    }
    return true;
}

} // namespace

namespace Accounts {

QString ExistsMessage(const QString &name) { return QStringLiteral("Már van ilyen nevű felhasználó: %1").arg(name); }
QString MissingMessage(const QString &name) { return QStringLiteral("Nincs ilyen felhasználó: %1").arg(name); }

QString PgLoginRole(const QString &database, const QString &name)
{
    // Only the user name is lowered; the database name keeps its case. "Clerk" in "Shop" becomes
    // "clerk@Shop", so "CLERK" and "clerk" are the same account.
    return name.toLower() + QLatin1Char('@') + database;
}

QString PgGroupRole(const QString &database, const QString &group)
{
    return QStringLiteral("zv_") + group + QLatin1Char('@') + database;
}

// Works out the room left for the database name in bytes. With the groups admin, office, readonly
// and label the longest prefix is 12 bytes ("zv_accounts@", "zv_readonly@"), which is raised to
// 16, so the limit is 63 - 16 = 47. That leaves a login name of 15 bytes plus the "@" even for the
// longest database name.
int PgMaxDatabaseName()
{
    int longest = int(PgAccountRole(QString()).toUtf8().size());
    for (const QString &g : Workgroup::groups())
        longest = qMax(longest, int(PgGroupRole(QString(), g).toUtf8().size()));
    // Room for a short login name as well.
    return kMaxRoleBytes - qMax(longest, 16);
}

QString PgPasswordLiteral(DbConnection &cnn, const QString &role, const QString &password)
{
    return pgPasswordLiteral(static_cast<PGconn *>(cnn.pgHandle()), role, password);
}

QString PgPasswordVerifier(DbConnection &cnn, const QString &role, const QString &password)
{
    return pgVerifier(static_cast<PGconn *>(cnn.pgHandle()), role, password);
}

QString PgAccountRole(const QString &database)
{
    return QStringLiteral("zv_accounts@") + database;
}

// Two queries must both agree. The first wants the account role without login, superuser right or
// members, and the schema owned by it with the shipped script's digest as its comment; a schema
// without a comment fails the comparison. A query that fails counts as not ready.
bool PgAccountRoleReady(DbConnection &cnn, const QString &database)
{
    DbRows r;
    if (!cnn.execRaw(QStringLiteral(
                         "SELECT EXISTS (SELECT 1 FROM pg_roles a WHERE a.rolname = ? AND NOT a.rolcanlogin"
                         "  AND a.rolcreaterole AND NOT a.rolsuper"
                         "  AND NOT EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.roleid = a.oid))"
                         " AND EXISTS (SELECT 1 FROM pg_namespace n JOIN pg_roles a ON a.oid = n.nspowner"
                         "  WHERE n.nspname = ? AND a.rolname = ? AND obj_description(n.oid, 'pg_namespace') = ?)"),
                     {PgAccountRole(database), QString::fromLatin1(kAccountSchema), PgAccountRole(database),
                      accountFunctionsPrint()},
                     &r)
        || r.rows.isEmpty() || !r.rows[0][0].toBool())
        return false;
    // The second condition: a single group or account of the database that may still create roles
    // makes the answer false.
    return createRoleHolders(cnn, database, &r) && r.rows.isEmpty();
}

// Brings the account role to its required state whether or not it exists yet, so it can be run
// again. The order matters: the role comes first, then its schema and functions, and the others
// lose CREATEROLE last, because the session may be one of them and needs the right for the earlier
// steps. A failure returns at once and leaves the undoing to the caller's rollback.
bool PgSetUpAccountRole(DbConnection &cnn, const QString &database, QString *error)
{
    const QString role = PgAccountRole(database);
    const QString id = PgIdentifier(cnn, role);
    const QString schema = QString::fromLatin1(kAccountSchema);
    const QString text = accountFunctionsText();
    // An empty reason means that a statement failed, and the text is then taken from the
    // connection's errors; otherwise the reason itself is the message.
    auto fail = [&](const QString &why) {
        *error = why.isEmpty() ? QStringLiteral("A fiókkezelő szerepkör beállítása nem sikerült: ") + errors(cnn) : why;
        return false;
    };
    cnn.clearErrors();
    DbRows r;
    PgSession me;
    if (id.isEmpty() || text.isEmpty() || !PgSessionRights(cnn, &me))
        return fail(QString());
    const bool super = me.super;
    if (!super && !me.createRole)
        return fail(QStringLiteral("A(z) %1 adatbázis fiókjait a(z) %2 szerepkör kezeli, de az még nincs a helyén, és a(z) %3 "
                                   "nem hozhatja létre (nincs CREATEROLE joga). A szerver adminisztrátora ideiglenesen "
                                   "megadhatja: ALTER ROLE %4 CREATEROLE; a frissítés utána el is veszi.")
                        .arg(database, role, me.login, PgIdentifier(cnn, me.login)));
    // Only through its functions: no login, no password, no members.
    const bool exists = PgRoleExists(cnn, role);
    // An existing role may have gained a login, a password or CREATEDB in the meantime, so ALTER
    // ROLE takes these away explicitly. A newly created role has neither a password nor CREATEDB
    // by default.
    if (!cnn.execRaw((exists ? QStringLiteral("ALTER ROLE ") : QStringLiteral("CREATE ROLE ")) + id
                     + (exists ? QStringLiteral(" NOLOGIN NOINHERIT CREATEROLE NOCREATEDB PASSWORD NULL")
                               : QStringLiteral(" NOLOGIN NOINHERIT CREATEROLE"))))
        return fail(QString());
    // The seven fields are set by position and all are strings, so a change of their order in
    // PgRoleSchema would still compile here. The digest is quoted beforehand because it goes into
    // the COMMENT statement as it stands.
    const PgRoleSchema owned{role, schema, database, QStringLiteral("zv.accounts_db"), text,
                             escaped(static_cast<PGconn *>(cnn.pgHandle()), accountFunctionsPrint(), false),
                             QStringLiteral("a fiókkezelő %1 szerepköré").arg(role)};
    if (QString why; !PgInstallRoleSchema(cnn, owned, super, &why))
        return fail(why);
    // The right to create roles reaches every role of the server: no account
    // or group of the database keeps it.
    if (!createRoleHolders(cnn, database, &r))
        return fail(QString());
    for (const auto &row : std::as_const(r.rows))
        if (!cnn.execRaw(QStringLiteral("ALTER ROLE ") + PgIdentifier(cnn, row[0].toString()) + QStringLiteral(" NOCREATEROLE")))
            return fail(QString());
    return true;
}

// Asks about session_user, the role that logged in, so a SET ROLE in force does not change the
// answer. *out is left as it was when the query fails.
bool PgSessionRights(DbConnection &cnn, PgSession *out)
{
    DbRows r;
    if (!cnn.execRaw(QStringLiteral("SELECT rolsuper, rolcreaterole, session_user FROM pg_roles WHERE rolname = session_user"), {}, &r)
        || r.rows.isEmpty())
        return false;
    *out = PgSession{r.rows[0][0].toBool(), r.rows[0][1].toBool(), r.rows[0][2].toString()};
    return true;
}

// Revokes the role's members, makes sure the schema exists and belongs to the role, then runs the
// script as that role. It must be called inside a transaction: an early return can leave the
// temporary membership and SET ROLE in force, and the caller's rollback is what undoes both. The
// schema name goes into the SQL unquoted, so it must be a plain lower-case name to match the
// lookup in pg_namespace.
bool PgInstallRoleSchema(DbConnection &cnn, const PgRoleSchema &s, bool super, QString *why)
{
    // Cleared first, because an empty *why on a false result tells the caller to look at the
    // connection's errors. Only the foreign-owner case fills it.
    why->clear();
    const QString id = PgIdentifier(cnn, s.role);
    DbRows r;
    if (!cnn.execRaw(QStringLiteral("SELECT u.rolname FROM pg_auth_members m JOIN pg_roles u ON u.oid = m.member"
                                    " JOIN pg_roles a ON a.oid = m.roleid WHERE a.rolname = ?"),
                     {s.role}, &r))
        return false;
    for (const auto &row : std::as_const(r.rows))
        if (!cnn.execRaw(QStringLiteral("REVOKE ") + id + QStringLiteral(" FROM ") + PgIdentifier(cnn, row[0].toString())))
            return false;
    // Membership for this transaction only, to hand it its schema and objects.
    if (!super && !cnn.execRaw(QStringLiteral("GRANT ") + id + QStringLiteral(" TO SESSION_USER")))
        return false;
    // Tells three cases apart: no such schema, so it is created for the role; a schema the role
    // already owns, which is used again; and one with another owner, which is refused untouched
    // rather than taken over.
    if (!cnn.execRaw(QStringLiteral("SELECT o.rolname FROM pg_namespace n JOIN pg_roles o ON o.oid = n.nspowner WHERE n.nspname = ?"),
                     {s.schema}, &r))
        return false;
    if (r.rows.isEmpty()) {
        if (!cnn.execRaw(QStringLiteral("CREATE SCHEMA ") + s.schema + QStringLiteral(" AUTHORIZATION ") + id))
            return false;
    } else if (r.rows[0][0].toString() != s.role) {
        *why = QStringLiteral("A(z) %1 adatbázisban már van %2 séma, de az a(z) %3 szerepköré, nem %4; "
                              "nevezze át vagy törölje, majd ismételje meg a frissítést.")
                   .arg(s.database, s.schema, r.rows[0][0].toString(), s.owner);
        return false;
    }
    // The third argument makes the setting local to the transaction. Both the setting and the role
    // must be in place before the script, so that it can read the database's name and its new
    // objects belong to the role.
    if (!cnn.execRaw(QStringLiteral("SELECT set_config(?, ?, true)"), {s.setting, s.database})
        || !cnn.execRaw(QStringLiteral("SET ROLE ") + id))
        return false;
    for (const QString &st : DbInstaller::SplitStatements(s.script, DbConnection::Engine::Postgres))
        if (!cnn.execRaw(st))
            return false;
    // The comment needs the schema's owner, so it is set before RESET ROLE. It also comes after
    // the whole script, so the digest is stored only once each statement has succeeded. The final
    // REVOKE takes back the membership granted above, which a superuser never got.
    return cnn.execRaw(QStringLiteral("COMMENT ON SCHEMA ") + s.schema + QStringLiteral(" IS ") + s.comment)
           && cnn.execRaw(QStringLiteral("RESET ROLE"))
           && (super || cnn.execRaw(QStringLiteral("REVOKE ") + id + QStringLiteral(" FROM SESSION_USER")));
}

bool PgRoleExists(DbConnection &cnn, const QString &role)
{
    DbRows r;
    return cnn.execRaw(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}, &r) && !r.rows.isEmpty();
}

QString PgIdentifier(DbConnection &cnn, const QString &name)
{
    return escaped(static_cast<PGconn *>(cnn.pgHandle()), name, true);
}

// min() returns one row even when nothing matches, then with NULL, which ends as an empty group.
// For an account in several groups the alphabetically first role counts, so "zv_admin@shop" wins
// over "zv_office@shop". A role that may not log in is no account.
QString PgAccountGroup(DbConnection &cnn, const QString &database, const QString &name)
{
    DbRows r;
    QVariantList binds{PgLoginRole(database, name)};
    binds += groupRoles(database);
    if (!cnn.execRaw(QStringLiteral("SELECT min(g.rolname) FROM pg_roles r"
                                    " JOIN pg_auth_members m ON m.member = r.oid"
                                    " JOIN pg_roles g ON g.oid = m.roleid"
                                    " WHERE r.rolname = ? AND r.rolcanlogin AND g.rolname IN (?, ?, ?, ?)"),
                     binds, &r)
        || r.rows.isEmpty())
        return QString();
    return groupFromRole(database, r.rows[0][0].toString());
}

// Unlike PgSessionRights this goes by current_user, so a SET ROLE in force does change the answer.
QString PgCurrentGroup(DbConnection &cnn, const QString &database)
{
    DbRows r;
    if (!cnn.execRaw(QStringLiteral("SELECT r.rolsuper, (SELECT min(g.rolname) FROM pg_auth_members m"
                                    " JOIN pg_roles g ON g.oid = m.roleid"
                                    " WHERE m.member = r.oid AND g.rolname IN (?, ?, ?, ?))"
                                    " FROM pg_roles r WHERE r.rolname = current_user"),
                     groupRoles(database), &r)
        || r.rows.isEmpty())
        return QString();
    // A superuser counts as an administrator of the database without being in any of its groups.
    if (r.rows[0][0].toBool())
        return QStringLiteral("admin");
    return groupFromRole(database, r.rows[0][1].toString());
}

// Creates the role directly instead of through the account functions, so the session itself needs
// the right to create roles. It neither checks the name's form or the group nor opens a
// transaction; both are up to the caller.
bool PgCreateAccount(DbConnection &cnn, const QString &database, const QString &name, const QString &group,
                     const QString &password, QString *error)
{
    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    const QString role = PgLoginRole(database, name);
    // Counted in UTF-8 bytes, as the server does: an accented letter in the database name takes
    // two or more of the 63.
    if (role.toUtf8().size() > kMaxRoleBytes) {
        *error = QStringLiteral("A felhasználónév túl hosszú: %1").arg(name);
        return false;
    }
    if (PgRoleExists(cnn, role)) {
        *error = ExistsMessage(name);
        return false;
    }
    const QString ident = escaped(c, role, true);
    // CREATE ROLE takes no bound parameters, so the verifier has to be a quoted literal here,
    // while AddUser can bind it to a function call.
    const QString pw = pgPasswordLiteral(c, role, password);
    if (ident.isEmpty() || pw.isEmpty()) {
        *error = QStringLiteral("A jelszó előkészítése nem sikerült.");
        return false;
    }
    // Administrators too: they change accounts through the account role's functions.
    return pgExec(cnn,
                  QStringLiteral("CREATE ROLE ") + ident + QStringLiteral(" LOGIN NOCREATEROLE PASSWORD ") + pw
                      + QStringLiteral(" IN ROLE ") + escaped(c, PgGroupRole(database, group), true),
                  error);
}

// An ASCII letter first, then up to 62 letters, digits, "_", "." or "-". "clerk.2" passes and
// "2clerk" does not. Since "@" is not accepted, the first "@" of a login role is where the
// database name begins. The role's full length is checked separately.
bool IsValidUserName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_.-]{0,62}$"));
    return re.match(name).hasMatch();
}

// Input is checked before the administrator right, and that before anything is changed. On the
// server there is no look-up for an existing name: the function's refusal comes back through
// pgRefusal and gives the same ExistsMessage as the SQLite branch.
bool AddUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, const QString &group,
             const QString &password, QString *error)
{
    if (!checkName(name, error))
        return false;
    if (!Workgroup::groups().contains(group)) {
        *error = QStringLiteral("Ismeretlen csoport: '%1' (admin, office, readonly).").arg(group);
        return false;
    }
    if (password.isEmpty()) {
        *error = QStringLiteral("A jelszó nem lehet üres.");
        return false;
    }
    if (!needAdmin(cnn, error))
        return false;
    if (cnn.engine() == DbConnection::Engine::Sqlite) {
        if (Workgroup::hasUser(workgroupPath, name)) {
            *error = ExistsMessage(name);
            return false;
        }
        return Workgroup::addUser(workgroupPath, name, group, password, error);
    }
    const QString role = PgLoginRole(databaseOf(cnn), name);
    if (role.toUtf8().size() > kMaxRoleBytes) {
        *error = QStringLiteral("A felhasználónév túl hosszú: %1").arg(name);
        return false;
    }
    // Prepared before pgChange, so a failure here returns without a transaction having been
    // started.
    const QString verifier = PgPasswordVerifier(cnn, role, password);
    if (verifier.isEmpty()) {
        *error = QStringLiteral("A jelszó előkészítése nem sikerült.");
        return false;
    }
    return pgChange(cnn, error, [&] {
        return pgAccountCall(cnn, name, QStringLiteral("SELECT zv_accounts.add_account(?, ?, ?)"), {name, group, verifier}, error);
    });
}

bool SetPassword(DbConnection &cnn, const QString &workgroupPath, const QString &name, const QString &password,
                 QString *error)
{
    if (!checkName(name, error))
        return false;
    if (password.isEmpty()) {
        *error = QStringLiteral("A jelszó nem lehet üres.");
        return false;
    }
    if (!needAdmin(cnn, error))
        return false;
    if (cnn.engine() == DbConnection::Engine::Sqlite) {
        // Only the SQLite branch asks for the group here. On the server, a missing account and the
        // label account are reported by the function as ZV001 and ZV003, which pgRefusal turns
        // into the same two messages.
        if (!changeable(Workgroup::groupOf(workgroupPath, name), name, error))
            return false;
        return Workgroup::setPassword(workgroupPath, name, password, error);
    }
    const QString verifier = PgPasswordVerifier(cnn, PgLoginRole(databaseOf(cnn), name), password);
    if (verifier.isEmpty()) {
        *error = QStringLiteral("A jelszó előkészítése nem sikerült.");
        return false;
    }
    return pgChange(cnn, error, [&] {
        return pgAccountCall(cnn, name, QStringLiteral("SELECT zv_accounts.set_password(?, ?)"), {name, verifier}, error);
    });
}

bool RemoveUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, QString *error)
{
    if (!checkName(name, error))
        return false;
    if (!needAdmin(cnn, error))
        return false;
    // Compared without regard to case, because PgLoginRole lowers the name: "Clerk" must not get
    // past this test and then remove "clerk". It stands before the branch, so it covers both
    // engines.
    if (name.compare(cnn.userName(), Qt::CaseInsensitive) == 0) {
        *error = selfRefusal();
        return false;
    }
    if (cnn.engine() == DbConnection::Engine::Sqlite) {
        if (!changeable(Workgroup::groupOf(workgroupPath, name), name, error))
            return false;
        return Workgroup::removeUser(workgroupPath, name, error);
    }
    return pgChange(cnn, error, [&] {
        return pgAccountCall(cnn, name, QStringLiteral("SELECT zv_accounts.remove_account(?)"), {name}, error);
    });
}

}
