#pragma once
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DbConnection.h"

#include <QTemporaryDir>
#include <memory>

// A fresh database on one engine, created by the install step, with its own
// settings file in a temporary folder. The server database is dropped at the end.
class TestDb
{
public:
    static const QString AdminPassword;

    // Engines the tests run on: SQLite always, PostgreSQL when the test server is
    // up (the test script starts it; with ZV_REQUIRE_PG=1 a missing server fails).
    static QList<DbConnection::Engine> engines();
    static QString engineName(DbConnection::Engine e);
    static bool serverRequiredButMissing();

    explicit TestDb(DbConnection::Engine engine, bool demo = true);
    ~TestDb();

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    DbConnection::Engine engine() const { return m_engine; }
    QString iniPath() const { return m_ini->IniFile(); }
    CIniFile &ini() { return *m_ini; }
    QString folder() const { return m_dir.path(); }
    // Runs an administrator's SQL outside the stored queries, to set up or check data.
    bool adminSql(const QString &sql, const QVariantList &binds = {}, DbRows *rows = nullptr);
    // Opens a connection as an account of the database.
    bool connect(DbConnection &cnn, const QString &user, const QString &password);
    // Puts an extra stored query into the catalogue: params as "NAME type" pairs.
    bool addQuery(const QString &name, const QList<QPair<QString, int>> &params, const QString &sql);
    // Adds an account through an administrator's connection.
    bool addUser(const QString &name, const QString &group, const QString &password);
    // Settings (engine, database, workgroup) of this database.
    DbConnection::Settings settings(const QString &user, const QString &password) const;
    static bool writeIni(const QString &path, DbConnection::Engine engine, const QString &db, const QString &wg);
    static QString pgConnInfo(const QString &dbname);
    // Drops a server database with its own accounts and groups.
    static bool dropServerDatabase(const QString &dbname);

private:
    DbConnection::Engine m_engine;
    QTemporaryDir m_dir;
    std::unique_ptr<CIniFile> m_ini;
    QString m_pgName;
    bool m_ok = false;
    QString m_error;
};

// The connection object with its globals, logged in or not.
struct AdoHarness
{
    CLoginStruct login;
    CStatusBar bar;
    std::unique_ptr<CadminADO> ado;
    explicit AdoHarness(CIniFile &ini) : ado(std::make_unique<CadminADO>(ini, login, bar)) {}
    // Logs in as the program does; returns what Login returned.
    int logIn(const QString &user, const QString &password)
    {
        login.Name = user;
        login.Pwd = password;
        ado->UserName = user;
        ado->Password = password;
        return ado->Login();
    }
};
