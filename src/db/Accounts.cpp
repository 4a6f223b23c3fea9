#include "Accounts.h"
#include "Workgroup.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace {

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

QString escaped(PGconn *c, const QString &v, bool identifier)
{
    const QByteArray b = v.toUtf8();
    char *q = identifier ? PQescapeIdentifier(c, b.constData(), b.size()) : PQescapeLiteral(c, b.constData(), b.size());
    if (!q)
        return QString();
    const QString out = QString::fromUtf8(q);
    PQfreemem(q);
    return out;
}

// The server gets the password only as a SCRAM verifier, never in the clear.
QString pgPasswordLiteral(PGconn *c, const QString &role, const QString &password)
{
    char *enc = PQencryptPasswordConn(c, password.toUtf8().constData(), role.toUtf8().constData(), nullptr);
    if (!enc)
        return QString();
    const QString lit = escaped(c, QString::fromLatin1(enc), false);
    PQfreemem(enc);
    return lit;
}

bool pgExec(DbConnection &cnn, const QString &sql, QString *error)
{
    if (cnn.execRaw(sql))
        return true;
    *error = errors(cnn);
    return false;
}

} // namespace

namespace Accounts {

bool PgRoleExists(DbConnection &cnn, const QString &role)
{
    DbRows r;
    return cnn.execRaw(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}, &r) && !r.rows.isEmpty();
}

QString PgIdentifier(DbConnection &cnn, const QString &name)
{
    return escaped(static_cast<PGconn *>(cnn.pgHandle()), name, true);
}

bool IsValidUserName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_.-]{0,62}$"));
    return re.match(name).hasMatch();
}

bool AddUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, const QString &group,
             const QString &password, QString *error)
{
    if (!IsValidUserName(name)) {
        *error = QStringLiteral("Érvénytelen felhasználónév: '%1' (betűvel kezdődik; betű, szám, _ . - lehet benne).").arg(name);
        return false;
    }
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
    if (cnn.engine() == DbConnection::Engine::Sqlite)
        return Workgroup::addUser(workgroupPath, name, group, password, error);

    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    const QString role = name.toLower();
    const QString ident = escaped(c, role, true);
    const QString pw = pgPasswordLiteral(c, role, password);
    if (ident.isEmpty() || pw.isEmpty()) {
        *error = QStringLiteral("A jelszó előkészítése nem sikerült.");
        return false;
    }
    const QString attrs = group == QLatin1String("admin") ? QStringLiteral(" LOGIN CREATEROLE PASSWORD ")
                                                          : QStringLiteral(" LOGIN NOCREATEROLE PASSWORD ");
    const bool exists = PgRoleExists(cnn, role);
    if (!pgExec(cnn, (exists ? QStringLiteral("ALTER ROLE ") : QStringLiteral("CREATE ROLE ")) + ident + attrs + pw, error))
        return false;
    // One group per account.
    for (const QString &g : Workgroup::groups())
        if (g != group)
            cnn.execRaw(QStringLiteral("REVOKE zv_") + g + QStringLiteral(" FROM ") + ident);
    return pgExec(cnn, QStringLiteral("GRANT zv_") + group + QStringLiteral(" TO ") + ident, error);
}

bool SetPassword(DbConnection &cnn, const QString &workgroupPath, const QString &name, const QString &password,
                 QString *error)
{
    if (password.isEmpty()) {
        *error = QStringLiteral("A jelszó nem lehet üres.");
        return false;
    }
    if (!needAdmin(cnn, error))
        return false;
    if (cnn.engine() == DbConnection::Engine::Sqlite)
        return Workgroup::setPassword(workgroupPath, name, password, error);
    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    const QString role = name.toLower();
    if (!PgRoleExists(cnn, role)) {
        *error = QStringLiteral("Nincs ilyen felhasználó: %1").arg(name);
        return false;
    }
    return pgExec(cnn, QStringLiteral("ALTER ROLE ") + escaped(c, role, true) + QStringLiteral(" PASSWORD ")
                           + pgPasswordLiteral(c, role, password),
                  error);
}

bool RemoveUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, QString *error)
{
    if (!needAdmin(cnn, error))
        return false;
    if (name.compare(cnn.userName(), Qt::CaseInsensitive) == 0) {
        *error = QStringLiteral("A bejelentkezett fiók nem törölhető.");
        return false;
    }
    if (cnn.engine() == DbConnection::Engine::Sqlite)
        return Workgroup::removeUser(workgroupPath, name, error);
    PGconn *c = static_cast<PGconn *>(cnn.pgHandle());
    const QString role = name.toLower();
    if (!PgRoleExists(cnn, role)) {
        *error = QStringLiteral("Nincs ilyen felhasználó: %1").arg(name);
        return false;
    }
    return pgExec(cnn, QStringLiteral("DROP ROLE ") + escaped(c, role, true), error);
}

}
