/*
 * Creates and removes throwaway databases for the tests, on SQLite or on a PostgreSQL server named
 * by environment variables. The constructor writes an ini file and lets DbInstaller create the
 * database from it; settings() later reads the same ini, so connections go where the installer
 * went. Failure is kept in m_ok and m_error, to be checked before the object is used. The helpers
 * that work as ADMIN open a connection of their own for each call.
 */
#include "DbFixture.h"
#include "Accounts.h"
#include "DbInstaller.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>

const QString TestDb::AdminPassword = QStringLiteral("Admin-Teszt-1");

namespace {
// Tells apart the databases of one process, while the process id in the name tells apart test
// programs sharing a server: the first in process 4711 is zvt_4711_0.
QAtomicInt g_seq;

DbInstaller::ServerAdmin serverAdmin()
{
    return {qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD")};
}
}

QList<DbConnection::Engine> TestDb::engines()
{
    QList<DbConnection::Engine> e{DbConnection::Engine::Sqlite};
    // A server that is required but missing is still listed, so the tests for it fail with the
    // constructor's error instead of silently not running.
    if (!qEnvironmentVariable("ZV_PG_PORT").isEmpty() || serverRequiredButMissing())
        e << DbConnection::Engine::Postgres;
    return e;
}

bool TestDb::serverRequiredButMissing()
{
    return qEnvironmentVariable("ZV_REQUIRE_PG") == QLatin1String("1") && qEnvironmentVariable("ZV_PG_PORT").isEmpty();
}

QString TestDb::engineName(DbConnection::Engine e)
{
    return e == DbConnection::Engine::Postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

QString TestDb::pgConnInfo(const QString &dbname)
{
    // Only the host has a default, used when its variable is unset. The values are filled in
    // together, so a percent sign in one is not taken for a placeholder.
    return QStringLiteral("host=%1 port=%2 dbname=%3")
        .arg(qEnvironmentVariable("ZV_PG_HOST", QStringLiteral("127.0.0.1")), qEnvironmentVariable("ZV_PG_PORT"), dbname);
}

bool TestDb::writeIni(const QString &path, DbConnection::Engine engine, const QString &db, const QString &wg)
{
    const QString driver = engine == DbConnection::Engine::Postgres ? DbConnection::postgresDriverName()
                                                                    : DbConnection::sqliteDriverName();
    // Writing stops at the first entry that fails.
    return CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("DEFAULT_DB_NAME"), db, path)
           && CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("DEFAULT_DB_PERM"), wg, path)
           && CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("DRIVER"), driver, path);
}

TestDb::TestDb(DbConnection::Engine engine, bool demo) : m_engine(engine)
{
    // On this path m_ini stays null, so settings() and the helpers built on it must not be called,
    // and m_pgName stays empty, so the destructor drops nothing.
    if (engine == DbConnection::Engine::Postgres && qEnvironmentVariable("ZV_PG_PORT").isEmpty()) {
        m_error = QStringLiteral("the PostgreSQL test server is not running (ZV_PG_PORT unset)");
        return;
    }
    const QString ini = m_dir.filePath(QStringLiteral("zaveduve.ini"));
    QString db = m_dir.filePath(QStringLiteral("Data/Proc.Mdb"));
    if (engine == DbConnection::Engine::Postgres) {
        // The name is stored before the database is created, so the destructor also clears up
        // after a creation that failed halfway.
        m_pgName = QStringLiteral("zvt_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_seq.fetchAndAddRelaxed(1));
        db = pgConnInfo(m_pgName);
    }
    writeIni(ini, engine, db, m_dir.filePath(QStringLiteral("Data/Rovovir.Mdw")));
    m_ini = std::make_unique<CIniFile>(ini);
    const DbInstaller::ServerAdmin sa = serverAdmin();
    m_ok = DbInstaller::CreateDatabase(*m_ini, AdminPassword, engine == DbConnection::Engine::Postgres ? &sa : nullptr,
                                       demo, &m_error);
}

TestDb::~TestDb()
{
    if (!m_pgName.isEmpty())
        dropServerDatabase(m_pgName);
}

bool TestDb::dropServerDatabase(const QString &dbname)
{
    DbConnection server;
    const DbInstaller::ServerAdmin sa = serverAdmin();
    // Connects to the postgres database because a server refuses to drop the database a session is
    // using.
    if (!server.open({DbConnection::postgresDriverName(), pgConnInfo(QStringLiteral("postgres")), QString(), sa.name,
                      sa.password, true}))
        return false;
    // FORCE ends connections still open to it. The database goes before its roles, since a role
    // that owns objects or holds rights in it cannot be dropped.
    bool ok = server.execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Accounts::PgIdentifier(server, dbname)));
    // Its accounts first, then its groups.
    DbRows r;
    // Roles of this database end in @ and its name. For zvt_4711_0, 10 characters long, the last
    // 11 are compared; an exact comparison avoids LIKE, where each underscore would match any
    // character.
    ok = ok && server.execRaw(QStringLiteral("SELECT rolname FROM pg_roles WHERE right(rolname, ?) = ?"
                                             " ORDER BY starts_with(rolname, 'zv_')"),
                              {int(dbname.size()) + 1, QStringLiteral("@") + dbname}, &r);
    for (const auto &row : r.rows)
        ok = server.execRaw(QStringLiteral("DROP ROLE ") + Accounts::PgIdentifier(server, row[0].toString())) && ok;
    return ok;
}

DbConnection::Settings TestDb::settings(const QString &user, const QString &password) const
{
    CIniFile &ini = *m_ini;
    DbConnection::Settings s;
    s.driver = ini.GetProfileString(QStringLiteral("Connect"), QStringLiteral("DRIVER"), QString(), 100, ini.IniFile());
    s.database = ini.GetProfileString(QStringLiteral("Connect"), QStringLiteral("DEFAULT_DB_NAME"), QString(), 1000, ini.IniFile());
    s.workgroup = ini.GetProfileString(QStringLiteral("Connect"), QStringLiteral("DEFAULT_DB_PERM"), QString(), 1000, ini.IniFile());
    s.user = user;
    s.password = password;
    return s;
}

bool TestDb::connect(DbConnection &cnn, const QString &user, const QString &password)
{
    return cnn.open(settings(user, password));
}

bool TestDb::adminSql(const QString &sql, const QVariantList &binds, DbRows *rows)
{
    DbConnection cnn;
    if (!connect(cnn, QStringLiteral("ADMIN"), AdminPassword))
        return false;
    return cnn.execRaw(sql, binds, rows);
}

bool TestDb::addUser(const QString &name, const QString &group, const QString &password)
{
    DbConnection cnn;
    if (!connect(cnn, QStringLiteral("ADMIN"), AdminPassword))
        return false;
    QString error;
    // Only the workgroup path is needed from settings(), hence the empty user and password.
    const bool ok = Accounts::AddUser(cnn, settings(QString(), QString()).workgroup, name, group, password, &error);
    if (!ok)
        qWarning("addUser: %s", qPrintable(error));
    return ok;
}

bool TestDb::addQuery(const QString &name, const QList<QPair<QString, int>> &params, const QString &sql)
{
    DbConnection cnn;
    if (!connect(cnn, QStringLiteral("ADMIN"), AdminPassword))
        return false;
    DbRows r;
    // The next free Id; COALESCE makes it 1 when the table is empty.
    if (!cnn.execRaw(QStringLiteral("SELECT COALESCE(MAX(Id), 0) + 1 FROM MSysObjects"), {}, &r))
        return false;
    const int id = r.rows[0][0].toInt();
    const QString rows = QStringLiteral("MSysQueries");
    bool ok = cnn.execRaw(QStringLiteral("INSERT INTO MSysObjects (Id, Name, Type, SqlText) VALUES (?, ?, 5, ?)"), {id, name, sql});
    // Parameters are numbered from 1 in list order, with the pair's name in Name1 and its number
    // in Flag. The first failure ends the loop.
    for (int i = 0; ok && i < params.size(); ++i)
        ok = cnn.execRaw(QStringLiteral("INSERT INTO %1 (ObjectId, Attribute, Seq, Name1, Flag) VALUES (?, 2, ?, ?, ?)").arg(rows),
                         {id, i + 1, params[i].first, params[i].second});
    if (!ok)
        for (const DbError &e : cnn.errors())
            qWarning("addQuery: %s", qPrintable(e.description));
    return ok;
}
