#include "ChangeHistory.h"
#include "Accounts.h"
#include "DbInstaller.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

const char kSchema[] = "zv_valtozas";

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

bool Recorded(const QString &table) { return Tables().contains(table.toUpper()); }

bool MayRead(const DbConnection &cnn) { return cnn.isOpen() && cnn.isAdmin(); }

QString PgRole(const QString &database) { return QStringLiteral("zv_history@") + database; }

bool PgReady(DbConnection &cnn, const QString &database)
{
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
    cnn.clearErrors();
    DbRows r;
    if (id.isEmpty() || text.isEmpty()
        || !cnn.execRaw(QStringLiteral("SELECT rolsuper, rolcreaterole, session_user FROM pg_roles WHERE rolname = session_user"),
                        {}, &r)
        || r.rows.isEmpty())
        return fail(QString());
    const bool super = r.rows[0][0].toBool();
    if (!super && !r.rows[0][1].toBool())
        return fail(QStringLiteral("A(z) %1 adatbázis változásnaplója a(z) %2 szerepköré, de az még nincs a helyén, és a(z) %3 "
                                   "nem hozhatja létre (nincs CREATEROLE joga). A szerver adminisztrátora ideiglenesen "
                                   "megadhatja: ALTER ROLE %4 CREATEROLE; a frissítés utána el is veszi.")
                        .arg(database, role, r.rows[0][2].toString(), Accounts::PgIdentifier(cnn, r.rows[0][2].toString())));
    // Nobody logs in as it or acts as it: only its function writes the rows.
    const bool exists = Accounts::PgRoleExists(cnn, role);
    if (!cnn.execRaw((exists ? QStringLiteral("ALTER ROLE ") : QStringLiteral("CREATE ROLE ")) + id
                     + QStringLiteral(" NOLOGIN NOINHERIT NOCREATEROLE NOCREATEDB")
                     + (exists ? QStringLiteral(" PASSWORD NULL") : QString())))
        return fail(QString());
    if (!cnn.execRaw(QStringLiteral("SELECT u.rolname FROM pg_auth_members m JOIN pg_roles u ON u.oid = m.member"
                                    " JOIN pg_roles a ON a.oid = m.roleid WHERE a.rolname = ?"),
                     {role}, &r))
        return fail(QString());
    for (const auto &row : std::as_const(r.rows))
        if (!cnn.execRaw(QStringLiteral("REVOKE ") + id + QStringLiteral(" FROM ") + Accounts::PgIdentifier(cnn, row[0].toString())))
            return fail(QString());
    // Membership for this transaction only, to hand it its schema and objects.
    if (!super && !cnn.execRaw(QStringLiteral("GRANT ") + id + QStringLiteral(" TO SESSION_USER")))
        return fail(QString());
    if (!cnn.execRaw(QStringLiteral("SELECT o.rolname FROM pg_namespace n JOIN pg_roles o ON o.oid = n.nspowner WHERE n.nspname = ?"),
                     {schema}, &r))
        return fail(QString());
    if (r.rows.isEmpty()) {
        if (!cnn.execRaw(QStringLiteral("CREATE SCHEMA ") + schema + QStringLiteral(" AUTHORIZATION ") + id))
            return fail(QString());
    } else if (r.rows[0][0].toString() != role) {
        return fail(QStringLiteral("A(z) %1 adatbázisban már van %2 séma, de az a(z) %3 szerepköré, nem a változásnapló %4 "
                                   "szerepköréé; nevezze át vagy törölje, majd ismételje meg a frissítést.")
                        .arg(database, schema, r.rows[0][0].toString(), role));
    }
    if (!cnn.execRaw(QStringLiteral("SELECT set_config('zv.history_db', ?, true)"), {database})
        || !cnn.execRaw(QStringLiteral("SET ROLE ") + id))
        return fail(QString());
    for (const QString &st : DbInstaller::SplitStatements(text, DbConnection::Engine::Postgres))
        if (!cnn.execRaw(st))
            return fail(QString());
    if (!cnn.execRaw(QStringLiteral("COMMENT ON SCHEMA ") + schema + QStringLiteral(" IS '") + historyPrint() + QLatin1Char('\''))
        || !cnn.execRaw(QStringLiteral("RESET ROLE"))
        || (!super && !cnn.execRaw(QStringLiteral("REVOKE ") + id + QStringLiteral(" FROM SESSION_USER"))))
        return fail(QString());
    return true;
}

}
