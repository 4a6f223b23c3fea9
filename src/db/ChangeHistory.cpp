/*
 * Installs the server-side store of the change history and checks that it is intact. The SQL text
 * in the program's resources is the single source: PgSetUp has it installed under a role and
 * schema of their own and passes its SHA-256 print along, and PgReady compares that print with the
 * schema's comment. A changed resource text therefore makes PgReady false until PgSetUp has run
 * again. Statement errors gather in the connection, from where PgSetUp joins them into one message
 * for its caller.
 */
#include "ChangeHistory.h"
#include "Accounts.h"
#include "DbInstaller.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

const char kSchema[] = "zv_valtozas";

// Empty when the resource cannot be opened; PgSetUp then stops before it changes anything on the
// server.
QString historyText()
{
    QFile f(QStringLiteral(":/database/history.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Kept as the schema's comment, which only its owner can set: tells whether
// the objects in place are the ones shipped. Hex digits only.
QString historyPrint()
{
    return QString::fromLatin1(QCryptographicHash::hash(historyText().toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString errors(DbConnection &cnn)
{
    QStringList parts;
    for (const DbError &e : cnn.errors())
        parts << e.description;
    return parts.join(QStringLiteral("; "));
}

} // namespace

namespace ChangeHistory {

const QStringList &Tables()
{
    static const QStringList tables{QStringLiteral("UGYFEL"),   QStringLiteral("DOLGOZO"),  QStringLiteral("ANYAGKESZL"),
                                    QStringLiteral("TERMEK"),   QStringLiteral("TERMTETEL"), QStringLiteral("TERMJEGY"),
                                    QStringLiteral("TERMMOZG"), QStringLiteral("ANYAGMOZG")};
    return tables;
}

// The names in Tables() are upper case and the lookup is exact, so the argument is folded first:
// "ugyfel" is found as "UGYFEL".
bool Recorded(const QString &table) { return Tables().contains(table.toUpper()); }

bool MayRead(const DbConnection &cnn) { return cnn.isOpen() && cnn.isAdmin(); }

QString PgRole(const QString &database) { return QStringLiteral("zv_history@") + database; }

bool PgReady(DbConnection &cnn, const QString &database)
{
    // One query asks for everything at once, so a single unmet condition leaves the result empty.
    // A query that fails also gives false, with its error left in the connection.
    DbRows r;
    return cnn.execRaw(QStringLiteral(
                           "SELECT 1 FROM pg_roles a JOIN pg_namespace n ON n.nspowner = a.oid"
                           " WHERE a.rolname = ? AND NOT a.rolcanlogin AND NOT a.rolsuper AND NOT a.rolcreaterole"
                           "  AND NOT EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.roleid = a.oid)"
                           "  AND n.nspname = ? AND obj_description(n.oid, 'pg_namespace') = ?"),
                       {PgRole(database), QString::fromLatin1(kSchema), historyPrint()}, &r)
           && !r.rows.isEmpty();
}

bool PgSetUp(DbConnection &cnn, const QString &database, QString *error)
{
    const QString role = PgRole(database);
    const QString id = Accounts::PgIdentifier(cnn, role);
    const QString schema = QString::fromLatin1(kSchema);
    const QString text = historyText();
    auto fail = [&](const QString &why) {
        *error = why.isEmpty() ? QStringLiteral("A változásnapló beállítása nem sikerült: ") + errors(cnn) : why;
        return false;
    };
    // The general message of fail lists all errors the connection holds, so those of earlier work
    // must go first.
    cnn.clearErrors();
    Accounts::PgSession me;
    if (id.isEmpty() || text.isEmpty() || !Accounts::PgSessionRights(cnn, &me))
        return fail(QString());
    const bool super = me.super;
    if (!super && !me.createRole)
        return fail(QStringLiteral("A(z) %1 adatbázis változásnaplója a(z) %2 szerepköré, de az még nincs a helyén, és a(z) %3 "
                                   "nem hozhatja létre (nincs CREATEROLE joga). A szerver adminisztrátora ideiglenesen "
                                   "megadhatja: ALTER ROLE %4 CREATEROLE; a frissítés utána el is veszi.")
                        .arg(database, role, me.login, Accounts::PgIdentifier(cnn, me.login)));
    // Nobody logs in as it or acts as it: only its function writes the rows.
    const bool exists = Accounts::PgRoleExists(cnn, role);
    // An existing role gets the same attributes again, which takes back a login or role-creating
    // right it was given meanwhile; PgReady would refuse either. A new role starts without a
    // password, so only ALTER removes one.
    if (!cnn.execRaw((exists ? QStringLiteral("ALTER ROLE ") : QStringLiteral("CREATE ROLE ")) + id
                     + QStringLiteral(" NOLOGIN NOINHERIT NOCREATEROLE NOCREATEDB")
                     + (exists ? QStringLiteral(" PASSWORD NULL") : QString())))
        return fail(QString());
    const Accounts::PgRoleSchema owned{role, schema, database, QStringLiteral("zv.history_db"), text,
                                       QLatin1Char('\'') + historyPrint() + QLatin1Char('\''),
                                       QStringLiteral("a változásnapló %1 szerepköréé").arg(role)};
    QString why;
    // An empty reason makes fail fall back on the connection's errors.
    return Accounts::PgInstallRoleSchema(cnn, owned, super, &why) || fail(why);
}

}
