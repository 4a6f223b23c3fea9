/*
 * Creates login accounts, sets their passwords and removes them, in the workgroup file on SQLite
 * and as roles on the PostgreSQL server. AddUser, SetPassword and RemoveUser check the name and
 * the administrator right first, then branch on the engine. On the server pgChange wraps the work
 * in one transaction, inside which the role is looked up before it is changed. Role names are
 * built by PgLoginRole and PgGroupRole, and the lookups compare whole names, so an account of
 * another database does not match. A refusal returns false with its text in *error, which must
 * point to a string.
 */
#include "Accounts.h"
#include "Workgroup.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace {

// The server cuts role names at 63 bytes; a cut name would be another account.
constexpr int kMaxRoleBytes = 63;

QString errors(DbConnection &cnn)
{
    QStringList parts;
    for (const DbError &e : cnn.errors())
        parts << e.description;
    return parts.join(QStringLiteral("; "));
}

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
    // PgAccountGroup also returns "" when its query fails, so an account whose group could not be
    // read is refused here rather than changed.
    if (group.isEmpty()) {
        *error = Accounts::MissingMessage(name);
        return false;
    }
    if (group == QLatin1String("label")) {
        *error = labelRefusal();
        return false;
    }
    return true;
}

// The result already carries its quotes and goes into the SQL as it is. An empty string means
// failure, since even an empty value would come back as a pair of quotes.
QString escaped(PGconn *c, const QString &v, bool identifier)
{
    if (!c)
        return QString();
    const QByteArray b = v.toUtf8();
    char *q = identifier ? PQescapeIdentifier(c, b.constData(), b.size()) : PQescapeLiteral(c, b.constData(), b.size());
    if (!q)
        return QString();
    const QString out = QString::fromUtf8(q);
    // libpq allocated the buffer, so PQfreemem must release it, after the text has been copied
    // into out.
    PQfreemem(q);
    return out;
}

// The server gets the password only as a SCRAM verifier, never in the clear.
QString pgPasswordLiteral(PGconn *c, const QString &role, const QString &password)
{
    if (!c)
        return QString();
    // The null algorithm makes libpq use the server's password_encryption setting. The role must
    // be the full "name@DB", not the typed name, because some password formats mix the role name
    // into the result.
    char *enc = PQencryptPasswordConn(c, password.toUtf8().constData(), role.toUtf8().constData(), nullptr);
    if (!enc)
        return QString();
    const QString lit = escaped(c, QString::fromLatin1(enc), false);
    PQfreemem(enc);
    return lit;
}

bool pgExec(DbConnection &cnn, const QString &sql, QString *error)
{
    // Old errors are cleared first so that the message built below names only what this statement
    // caused.
    cnn.clearErrors();
    if (cnn.execRaw(sql))
        return true;
    *error = QStringLiteral("A szerver elutasította a fiók módosítását: ") + errors(cnn);
    return false;
}

QString databaseOf(DbConnection &cnn) { return cnn.database().databaseName(); }

// Groups of one database, in the order of Workgroup::groups().
QVariantList groupRoles(const QString &database)
{
    // The result fills the four placeholders of the IN lists in PgAccountGroup and PgCurrentGroup.
    // A change in the number of groups needs a change in both queries.
    QVariantList out;
    for (const QString &g : Workgroup::groups())
        out << Accounts::PgGroupRole(database, g);
    return out;
}

QString groupFromRole(const QString &database, const QString &role)
{
    // Builds each group's role and compares, instead of cutting the name apart: with database
    // "Proc", "zv_office@Proc" gives "office", while "zv_office@Other" or an empty name gives "".
    for (const QString &g : Workgroup::groups())
        if (Accounts::PgGroupRole(database, g) == role)
            return g;
    return QString();
}

// One account change on the server: the check and the change in one transaction.
template <typename F>
bool pgChange(DbConnection &cnn, QString *error, F &&change)
{
    cnn.clearErrors();
    // Level 1 means this is the outermost transaction, so the commit below really makes the change
    // final.
    if (cnn.beginTransaction() != 1) {
        *error = QStringLiteral("A fiók módosítása nem kezdhető el: ") + errors(cnn);
        return false;
    }
    // change must fill *error itself before it returns false; nothing is added here.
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
    // Only the user name is lowered: "Kovacs" in database "Proc" becomes "kovacs@Proc". Names that
    // differ in letter case therefore mean the same account.
    return name.toLower() + QLatin1Char('@') + database;
}

QString PgGroupRole(const QString &database, const QString &group)
{
    return QStringLiteral("zv_") + group + QLatin1Char('@') + database;
}

int PgMaxDatabaseName()
{
    // Measured with an empty database name, in bytes. If "readonly" is the longest group,
    // "zv_readonly@" takes 12, the minimum of 16 wins, and 63 - 16 leaves 47 bytes for the
    // database. The 16 cover a login name of 15 bytes and the "@".
    int longest = 0;
    for (const QString &g : Workgroup::groups())
        longest = qMax(longest, int(PgGroupRole(QString(), g).toUtf8().size()));
    // Room for a short login name as well.
    return kMaxRoleBytes - qMax(longest, 16);
}

QString PgPasswordLiteral(DbConnection &cnn, const QString &role, const QString &password)
{
    return pgPasswordLiteral(static_cast<PGconn *>(cnn.pgHandle()), role, password);
}

bool PgRoleExists(DbConnection &cnn, const QString &role)
{
    DbRows r;
    // False means either that there is no such role or that the query failed.
    return cnn.execRaw(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}, &r) && !r.rows.isEmpty();
}

QString PgIdentifier(DbConnection &cnn, const QString &name)
{
    return escaped(static_cast<PGconn *>(cnn.pgHandle()), name, true);
}

QString PgAccountGroup(DbConnection &cnn, const QString &database, const QString &name)
{
    DbRows r;
    // The login role must come first, because binds follow the order of the question marks.
    QVariantList binds{PgLoginRole(database, name)};
    binds += groupRoles(database);
    if (!cnn.execRaw(QStringLiteral("SELECT min(g.rolname) FROM pg_roles r"
                                    " JOIN pg_auth_members m ON m.member = r.oid"
                                    " JOIN pg_roles g ON g.oid = m.roleid"
                                    " WHERE r.rolname = ? AND r.rolcanlogin AND g.rolname IN (?, ?, ?, ?)"),
                     binds, &r)
        || r.rows.isEmpty())
        return QString();
    // min() yields one row even without a match, and its null reads as "", which no group role
    // equals. For a member of several groups the alphabetically first one counts, so admin comes
    // before label, office and readonly.
    return groupFromRole(database, r.rows[0][0].toString());
}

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
    // A superuser counts as admin without being a member of the database's admin group.
    if (r.rows[0][0].toBool())
        return QStringLiteral("admin");
    return groupFromRole(database, r.rows[0][1].toString());
}

bool PgCreateAccount(DbConnection &cnn, const QString &database, const QString &name, const QString &group,
                     const QString &password, QString *error)
{
    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    const QString role = PgLoginRole(database, name);
    // Tested on the whole role in bytes: a name that passes IsValidUserName can still be too long
    // once "@" and the database are added.
    if (role.toUtf8().size() > kMaxRoleBytes) {
        *error = QStringLiteral("A felhasználónév túl hosszú: %1").arg(name);
        return false;
    }
    if (PgRoleExists(cnn, role)) {
        *error = ExistsMessage(name);
        return false;
    }
    // Quoting is required, since "@" is not allowed in a bare SQL identifier. Both parts are
    // prepared before the statement is put together, so a failure here sends nothing to the
    // server.
    const QString ident = escaped(c, role, true);
    const QString pw = pgPasswordLiteral(c, role, password);
    if (ident.isEmpty() || pw.isEmpty()) {
        *error = QStringLiteral("A jelszó előkészítése nem sikerült.");
        return false;
    }
    // CREATEROLE lets an administrator account create and drop roles itself; the other groups are
    // denied it explicitly.
    const QString attrs = group == QLatin1String("admin") ? QStringLiteral(" LOGIN CREATEROLE PASSWORD ")
                                                          : QStringLiteral(" LOGIN NOCREATEROLE PASSWORD ");
    // IN ROLE gives the membership in the same statement, so the login never exists without its
    // group. PgAccountGroup would not recognise such a role as an account.
    return pgExec(cnn,
                  QStringLiteral("CREATE ROLE ") + ident + attrs + pw + QStringLiteral(" IN ROLE ")
                      + escaped(c, PgGroupRole(database, group), true),
                  error);
}

bool IsValidUserName(const QString &name)
{
    // Accepts 1 to 63 characters, the first a letter. "@" is excluded, which keeps the name part
    // of "name@DB" unambiguous.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_.-]{0,62}$"));
    return re.match(name).hasMatch();
}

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
        // The workgroup file is asked first so that a duplicate gets the same ExistsMessage as on
        // the server.
        if (Workgroup::hasUser(workgroupPath, name)) {
            *error = ExistsMessage(name);
            return false;
        }
        return Workgroup::addUser(workgroupPath, name, group, password, error);
    }
    const QString db = databaseOf(cnn);
    return pgChange(cnn, error, [&] { return PgCreateAccount(cnn, db, name, group, password, error); });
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
        if (!changeable(Workgroup::groupOf(workgroupPath, name), name, error))
            return false;
        return Workgroup::setPassword(workgroupPath, name, password, error);
    }
    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    const QString db = databaseOf(cnn);
    const QString role = PgLoginRole(db, name);
    // The group is read inside the transaction that changes the role; the label account and names
    // outside this database's groups stop here, before a password is prepared.
    return pgChange(cnn, error, [&] {
        if (!changeable(PgAccountGroup(cnn, db, name), name, error))
            return false;
        const QString pw = pgPasswordLiteral(c, role, password);
        if (pw.isEmpty()) {
            *error = QStringLiteral("A jelszó előkészítése nem sikerült.");
            return false;
        }
        return pgExec(cnn, QStringLiteral("ALTER ROLE ") + escaped(c, role, true) + QStringLiteral(" PASSWORD ") + pw, error);
    });
}

bool RemoveUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, QString *error)
{
    if (!checkName(name, error))
        return false;
    if (!needAdmin(cnn, error))
        return false;
    // Compared without letter case because PgLoginRole lowers names: "KOVACS" would drop the role
    // of "kovacs". It stands before the engine branch, so it holds for both.
    if (name.compare(cnn.userName(), Qt::CaseInsensitive) == 0) {
        *error = QStringLiteral("A bejelentkezett fiók nem törölhető.");
        return false;
    }
    if (cnn.engine() == DbConnection::Engine::Sqlite) {
        if (!changeable(Workgroup::groupOf(workgroupPath, name), name, error))
            return false;
        return Workgroup::removeUser(workgroupPath, name, error);
    }
    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    const QString db = databaseOf(cnn);
    return pgChange(cnn, error, [&] {
        if (!changeable(PgAccountGroup(cnn, db, name), name, error))
            return false;
        // PostgreSQL refuses to drop a role that still owns objects or holds privileges; pgExec
        // then puts the server's reason into *error and pgChange rolls back.
        return pgExec(cnn, QStringLiteral("DROP ROLE ") + escaped(c, PgLoginRole(db, name), true), error);
    });
}

}
