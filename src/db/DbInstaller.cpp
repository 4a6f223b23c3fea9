#include "DbInstaller.h"
#include "Accounts.h"
#include "AppPaths.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "Workgroup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <sodium.h>

namespace {

using Engine = DbConnection::Engine;

QString resourceText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Shipped files of one folder, sorted by name.
QStringList resourceFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/database/") + folder, {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

int fileVersion(const QString &path)
{
    return QFileInfo(path).fileName().section(QLatin1Char('_'), 0, 0).toInt();
}

QString lastError(DbConnection &cnn)
{
    QStringList parts;
    for (const DbError &e : cnn.errors())
        parts << QStringLiteral("%1 (%2)").arg(e.description).arg(e.nativeError);
    return parts.join(QStringLiteral("; "));
}

bool runScript(DbConnection &cnn, const QString &path, QString *error)
{
    for (const QString &st : DbInstaller::SplitStatements(resourceText(path), cnn.engine())) {
        if (!cnn.execRaw(st)) {
            *error = QStringLiteral("%1: %2\n%3").arg(QFileInfo(path).fileName(), lastError(cnn), st.left(300));
            return false;
        }
    }
    return true;
}

bool loadCatalogue(DbConnection &cnn, QString *error)
{
    const QString rowsTable = QStringLiteral("MSysQueries");
    const bool cleared = cnn.engine() == Engine::Postgres
                             ? cnn.execRaw(QStringLiteral("TRUNCATE MSysQueries, MSysObjects"))
                             : cnn.execRaw(QStringLiteral("DELETE FROM MSysQueries")) && cnn.execRaw(QStringLiteral("DELETE FROM MSysObjects"));
    if (!cleared) {
        *error = lastError(cnn);
        return false;
    }
    int id = 0;
    for (const QString &path : resourceFiles(QStringLiteral("queries"))) {
        DbInstaller::QueryFile q;
        if (!DbInstaller::ParseQuery(QFileInfo(path).completeBaseName(), resourceText(path), cnn.engine(), &q, error))
            return false;
        ++id;
        if (!cnn.execRaw(QStringLiteral("INSERT INTO MSysObjects (Id, Name, Type, SqlText) VALUES (?, ?, 5, ?)"),
                         {id, q.name, q.sql})) {
            *error = q.name + QStringLiteral(": ") + lastError(cnn);
            return false;
        }
        for (int i = 0; i < q.params.size(); ++i)
            if (!cnn.execRaw(QStringLiteral("INSERT INTO ") + rowsTable
                                 + QStringLiteral(" (ObjectId, Attribute, Seq, Name1, Flag) VALUES (?, 2, ?, ?, ?)"),
                             {id, i + 1, q.params[i].name, int(q.params[i].type)})) {
                *error = q.name + QStringLiteral(": ") + lastError(cnn);
                return false;
            }
    }
    return true;
}

QList<Workgroup::Right> shippedRights()
{
    return Workgroup::parseRights(resourceText(QStringLiteral(":/database/rights.txt")));
}

bool applyPgRights(DbConnection &cnn, QString *error)
{
    QStringList sql;
    // zv_admin owns the objects and keeps every right on them.
    for (const QString &g : Workgroup::groups())
        if (g != QLatin1String("admin"))
            sql << QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM zv_") + g;
    for (const Workgroup::Right &r : shippedRights()) {
        if (r.group == QLatin1String("admin"))
            continue;
        QStringList privs;
        if (r.mask & 1) privs << QStringLiteral("SELECT");
        if (r.mask & 2) privs << QStringLiteral("UPDATE");
        if (r.mask & 4) privs << QStringLiteral("INSERT");
        if (r.mask & 8) privs << QStringLiteral("DELETE");
        if (privs.isEmpty())
            continue;
        const QString on = r.object == QLatin1String("*") ? QStringLiteral("ALL TABLES IN SCHEMA public")
                                                          : QStringLiteral("TABLE ") + r.object;
        sql << QStringLiteral("GRANT %1 ON %2 TO zv_%3").arg(privs.join(QLatin1Char(',')), on, r.group);
    }
    for (const QString &g : Workgroup::groups())
        sql << QStringLiteral("GRANT SELECT ON MSysObjects, MSysQueries, ZVVERSION TO zv_") + g;
    sql << QStringLiteral("ANALYZE MSysObjects") << QStringLiteral("ANALYZE MSysQueries");
    for (const QString &s : sql)
        if (!cnn.execRaw(s)) {
            *error = lastError(cnn);
            return false;
        }
    return true;
}

int currentVersion(DbConnection &cnn)
{
    DbRows r;
    if (!cnn.execRaw(QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION"), {}, &r) || r.rows.isEmpty())
        return 0;
    return r.rows[0][0].toInt();
}

// Schema steps, catalogue and seed in one transaction.
bool install(DbConnection &cnn, QString *error)
{
    if (cnn.engine() == Engine::Postgres && !cnn.execRaw(QStringLiteral("SET ROLE zv_admin"))) {
        *error = lastError(cnn);
        return false;
    }
    if (cnn.beginTransaction() != 1) {
        *error = lastError(cnn);
        return false;
    }
    bool ok = runScript(cnn, QStringLiteral(":/database/schema/000_catalogue.sql"), error);
    const int from = ok ? currentVersion(cnn) : 0;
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
        ok = applyPgRights(cnn, error);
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

QString randomSecret()
{
    if (sodium_init() < 0)
        return QString();
    unsigned char buf[18];
    randombytes_buf(buf, sizeof buf);
    return QString::fromLatin1(QByteArray(reinterpret_cast<char *>(buf), sizeof buf)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool createPostgres(const QString &conninfo, const QString &admin, const QString &adminPassword,
                    const QString &label, const QString &labelPassword, const DbInstaller::ServerAdmin &sa,
                    bool demo, QString *error)
{
    const QString dbname = DbConnection::pgDatabaseName(conninfo);
    if (dbname.isEmpty() || !DbConnection::isValidName(dbname)) {
        *error = QStringLiteral("A kapcsolat leírása nem nevez meg érvényes adatbázist (dbname): %1").arg(dbname);
        return false;
    }
    DbConnection server;
    DbConnection::Settings s{DbConnection::postgresDriverName(), DbConnection::pgWithDatabase(conninfo, QStringLiteral("postgres")),
                             QString(), sa.name, sa.password};
    if (!server.open(s)) {
        *error = QStringLiteral("Nem sikerült kapcsolódni a szerverhez: ") + lastError(server);
        return false;
    }
    DbRows r;
    if (!server.execRaw(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {dbname}, &r)) {
        *error = lastError(server);
        return false;
    }
    if (!r.rows.isEmpty()) {
        *error = QStringLiteral("A(z) '%1' adatbázis már létezik; a meglévő adatbázist az upgrade parancs frissíti.").arg(dbname);
        return false;
    }
    for (const QString &g : Workgroup::groups()) {
        const QString role = QStringLiteral("zv_") + g;
        if (!Accounts::PgRoleExists(server, role) && !server.execRaw(QStringLiteral("CREATE ROLE ") + role + QStringLiteral(" NOLOGIN"))
            && !Accounts::PgRoleExists(server, role)) {
            *error = lastError(server);
            return false;
        }
    }
    if (!server.execRaw(QStringLiteral("CREATE DATABASE ") + Accounts::PgIdentifier(server, dbname) + QStringLiteral(" OWNER zv_admin"))
        || !server.execRaw(QStringLiteral("REVOKE ALL ON DATABASE ") + Accounts::PgIdentifier(server, dbname) + QStringLiteral(" FROM PUBLIC"))) {
        *error = lastError(server);
        return false;
    }
    for (const QString &g : Workgroup::groups())
        server.execRaw(QStringLiteral("GRANT CONNECT ON DATABASE ") + Accounts::PgIdentifier(server, dbname) + QStringLiteral(" TO zv_") + g);
    if (!Accounts::AddUser(server, QString(), admin, QStringLiteral("admin"), adminPassword, error)
        || !Accounts::AddUser(server, QString(), label, QStringLiteral("label"), labelPassword, error))
        return false;
    server.close();

    DbConnection cnn;
    s.database = DbConnection::pgWithDatabase(conninfo, dbname);
    if (!cnn.open(s)) {
        *error = lastError(cnn);
        return false;
    }
    if (!install(cnn, error))
        return false;
    return !demo || DbInstaller::LoadDemo(cnn, error);
}

bool createSqlite(const QString &dbPath, const QString &wgPath, const QString &admin, const QString &adminPassword,
                  const QString &label, const QString &labelPassword, bool demo, QString *error)
{
    if (QFileInfo::exists(dbPath)) {
        *error = QStringLiteral("Az adatbázis-fájl már létezik: %1; a meglévő adatbázist az upgrade parancs frissíti.").arg(dbPath);
        return false;
    }
    if (QFileInfo::exists(wgPath)) {
        *error = QStringLiteral("A munkacsoport-fájl már létezik: %1").arg(wgPath);
        return false;
    }
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    QDir().mkpath(QFileInfo(wgPath).absolutePath());
    auto cleanup = [&] {
        for (const QString &p : {dbPath, wgPath, dbPath + QStringLiteral("-wal"), dbPath + QStringLiteral("-shm")})
            QFile::remove(p);
    };
    bool ok = Workgroup::create(wgPath, error) && Workgroup::setRights(wgPath, shippedRights(), error)
              && Workgroup::addUser(wgPath, admin, QStringLiteral("admin"), adminPassword, error)
              && Workgroup::addUser(wgPath, label, QStringLiteral("label"), labelPassword, error);
    if (ok) {
        DbConnection cnn;
        ok = cnn.openForInstall({DbConnection::sqliteDriverName(), dbPath, wgPath, admin, QString()});
        if (!ok)
            *error = lastError(cnn);
        ok = ok && install(cnn, error) && (!demo || DbInstaller::LoadDemo(cnn, error));
    }
    if (!ok)
        cleanup();
    return ok;
}

QStringList placeholders(const QString &sql)
{
    // Named parameters outside string literals and "::" casts.
    QStringList out;
    bool inString = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            inString = !inString;
            continue;
        }
        if (inString || c != QLatin1Char(':'))
            continue;
        if (i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            ++i;
            continue;
        }
        if (i > 0 && sql[i - 1] == QLatin1Char(':'))
            continue;
        int j = i + 1;
        while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
            ++j;
        if (j > i + 1)
            out << sql.mid(i + 1, j - i - 1);
        i = j - 1;
    }
    return out;
}

} // namespace

namespace DbInstaller {

QStringList SplitStatements(const QString &text, Engine engine)
{
    QStringList out;
    QString current;
    bool wanted = true;
    bool inDollar = false;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!inDollar) {
            if (line == QLatin1String("@sqlite")) { wanted = engine == Engine::Sqlite; continue; }
            if (line == QLatin1String("@postgresql")) { wanted = engine == Engine::Postgres; continue; }
            if (line == QLatin1String("@both")) { wanted = true; continue; }
        }
        if (!wanted)
            continue;
        if (!inDollar && (line.isEmpty() || line.startsWith(QLatin1String("--"))))
            continue;
        current += raw + QLatin1Char('\n');
        if (line.count(QStringLiteral("$$")) % 2 == 1)
            inDollar = !inDollar;
        if (!inDollar && line.endsWith(QLatin1Char(';'))) {
            QString st = current.trimmed();
            st.chop(1);
            if (!st.trimmed().isEmpty())
                out << st.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

bool ParseQuery(const QString &name, const QString &text, Engine engine, QueryFile *out, QString *error)
{
    QStringList st = SplitStatements(text, engine);
    out->name = name;
    out->params.clear();
    if (!st.isEmpty() && st.first().startsWith(QLatin1String("PARAMETERS"), Qt::CaseInsensitive)) {
        const QString decl = st.takeFirst().mid(10).trimmed();
        for (const QString &part : decl.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList p = part.simplified().split(QLatin1Char(' '));
            bool ok = false;
            const int type = p.size() == 2 ? p[1].toInt(&ok) : 0;
            if (!ok || !DbConnection::isValidName(p[0]) || !QList<int>{2, 3, 5, 7, 8}.contains(type)) {
                *error = QStringLiteral("%1: hibás paraméter-deklaráció: %2").arg(name, part.trimmed());
                return false;
            }
            out->params.append(ParamDecl{p[0], quint8(type)});
        }
    }
    if (st.size() != 1) {
        *error = QStringLiteral("%1: pontosan egy SQL utasítás kell (%2 van)").arg(name).arg(st.size());
        return false;
    }
    out->sql = st.first();
    for (const QString &ph : placeholders(out->sql)) {
        bool declared = false;
        for (const ParamDecl &d : out->params)
            declared = declared || d.name == ph;
        if (!declared) {
            *error = QStringLiteral("%1: a(z) :%2 paraméter nincs deklarálva").arg(name, ph);
            return false;
        }
    }
    return true;
}

int ShippedVersion()
{
    int v = 0;
    for (const QString &path : resourceFiles(QStringLiteral("schema")))
        v = qMax(v, fileVersion(path));
    return v;
}

bool EmbeddedDatabaseMissing(CIniFile &ini)
{
    CLoginStruct login;
    CStatusBar bar;
    CadminADO ado(ini, login, bar);
    return DbConnection::engineFor(ado.DriverName()) == Engine::Sqlite && !QFileInfo::exists(ado.DbName);
}

bool CreateDatabase(CIniFile &ini, const QString &adminPassword, const ServerAdmin *serverAdmin, bool demo,
                    QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    error->clear();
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
    bool ok = false;
    switch (DbConnection::engineFor(driver)) {
    case Engine::Sqlite:
        ok = createSqlite(ado.DbName, ado.DbPerm, QStringLiteral("ADMIN"), adminPassword, label, labelPassword, demo, error);
        break;
    case Engine::Postgres:
        if (!serverAdmin) {
            *error = QStringLiteral("A szerveres adatbázis létrehozásához meg kell adni a szerver adminisztrátor fiókját.");
            return false;
        }
        ok = createPostgres(ado.DbName, QStringLiteral("ADMIN"), adminPassword, label, labelPassword, *serverAdmin, demo, error);
        break;
    case Engine::Unusable:
        *error = QStringLiteral("A(z) '%1' adatbázis driver nem használható.").arg(driver);
        return false;
    }
    if (!ok)
        return false;
    // The label account's password lives in the settings file, readable by its owner only.
    if (!CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), labelPassword, ini.IniFile())) {
        *error = QStringLiteral("A beállítófájl nem írható: %1").arg(ini.IniFile());
        return false;
    }
    QFile::setPermissions(ini.IniFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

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
    return install(cnn, error);
}

bool LoadDemo(DbConnection &cnn, QString *error)
{
    if (cnn.engine() == Engine::Postgres && !cnn.execRaw(QStringLiteral("SET ROLE zv_admin"))) {
        *error = lastError(cnn);
        return false;
    }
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

}
