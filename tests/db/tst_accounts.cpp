#include "Accounts.h"
#include "DbFixture.h"
#include "DbInstaller.h"
#include "Workgroup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {

const char *g_cutAt = nullptr;

// Stands for the process being killed at that step: no clean-up of any kind.
void cutOff(const char *step)
{
    if (g_cutAt && qstrcmp(step, g_cutAt) == 0)
        _exit(0);
}

DbInstaller::ServerAdmin serverAdmin()
{
    return {qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD")};
}

QString labelPassword(const QString &ini)
{
    return CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, ini);
}

// A database created by hand in its own folder, dropped at the end.
struct OwnDb
{
    Engine engine;
    QTemporaryDir dir;
    QString name;
    QString ini;
    OwnDb(Engine e, const QString &dbname) : engine(e), name(dbname), ini(dir.filePath(QStringLiteral("zaveduve.ini")))
    {
        TestDb::writeIni(ini, e, e == Engine::Postgres ? TestDb::pgConnInfo(name) : dir.filePath(QStringLiteral("Data/Proc.Mdb")),
                         dir.filePath(QStringLiteral("Data/Rovovir.Mdw")));
    }
    ~OwnDb()
    {
        if (engine == Engine::Postgres)
            TestDb::dropServerDatabase(name);
    }
    bool create(const QString &adminPassword, QString *error, bool demo = false)
    {
        CIniFile f(ini);
        const DbInstaller::ServerAdmin sa = serverAdmin();
        return DbInstaller::CreateDatabase(f, adminPassword, engine == Engine::Postgres ? &sa : nullptr, demo, error);
    }
    DbConnection::Settings settings(const QString &user, const QString &password) const
    {
        auto get = [&](const char *key) {
            return CIniFile::GetProfileString(QStringLiteral("Connect"), QString::fromLatin1(key), QString(), 1000, ini);
        };
        return {get("DRIVER"), get("DEFAULT_DB_NAME"), get("DEFAULT_DB_PERM"), user, password};
    }
    bool logsIn(const QString &user, const QString &password) const
    {
        DbConnection c;
        return c.open(settings(user, password));
    }
};

QStringList call(DbConnection &cnn, const QString &query, qint64 *native)
{
    DbRows r;
    cnn.clearErrors();
    *native = cnn.call(query, {}, &r) ? 0 : (cnn.errors().isEmpty() ? -1 : cnn.errors().first().nativeError);
    QStringList names;
    for (const auto &row : r.rows)
        names << row.value(0).toString().toUpper();
    return names;
}

} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT

    static void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

    static bool serverSql(const QString &sql)
    {
        DbConnection server;
        const DbInstaller::ServerAdmin sa = serverAdmin();
        return server.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(QStringLiteral("postgres")), QString(),
                            sa.name, sa.password, true})
               && server.execRaw(sql);
    }

    static bool serverRoleLogsIn(const QString &role, const QString &password)
    {
        DbConnection c;
        return c.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(QStringLiteral("postgres")), QString(), role,
                       password, true});
    }

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    // An existing account is refused with one message on both engines, and
    // keeps its password and rights; ADMIN keeps the right to manage accounts.
    void addExistingIsRefused_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("password");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " ADMIN as readonly")) << e << "ADMIN" << "readonly" << TestDb::AdminPassword;
            QTest::newRow(qPrintable(n + " office again, other case")) << e << "IRODAI" << "office" << "Iroda-1";
            QTest::newRow(qPrintable(n + " office as admin")) << e << "irodai" << "admin" << "Iroda-1";
        }
    }
    void addExistingIsRefused()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, password);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(t.addUser(QStringLiteral("irodai"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
        DbConnection admin;
        QVERIFY(t.connect(admin, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QString error;
        QVERIFY(!Accounts::AddUser(admin, t.settings({}, {}).workgroup, name, group, QStringLiteral("Uj-jelszo-9"), &error));
        QCOMPARE(error, Accounts::ExistsMessage(name));
        QCOMPARE(admin.transactionLevel(), 0);

        DbConnection again;
        QVERIFY(!t.connect(again, name, QStringLiteral("Uj-jelszo-9")));
        QVERIFY(t.connect(again, name, password));
        QCOMPARE(again.group(), name.compare(QStringLiteral("ADMIN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("admin")
                                                                                                 : QStringLiteral("office"));
        // The same administrator connection still manages accounts.
        QVERIFY2(Accounts::AddUser(admin, t.settings({}, {}).workgroup, QStringLiteral("ujabb"), QStringLiteral("readonly"),
                                   QStringLiteral("Olvas-1"), &error),
                 qPrintable(error));
        DbConnection reader;
        QVERIFY(t.connect(reader, QStringLiteral("ujabb"), QStringLiteral("Olvas-1")));
        QCOMPARE(reader.group(), QStringLiteral("readonly"));
    }

    // Roles of the server that are not accounts of this database are never touched.
    void foreignRolesAreNotTouched_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::newRow("add") << "add";
        QTest::newRow("passwd") << "passwd";
        QTest::newRow("del") << "del";
    }
    void foreignRolesAreNotTouched()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("server engine only");
        QFETCH(QString, verb);
        TestDb t(Engine::Postgres, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        const QString dbname = DbConnection::pgDatabaseName(t.settings({}, {}).database);
        // Another application's login, and a role that only looks like one of ours.
        const QString plain = QStringLiteral("idegen_%1").arg(QCoreApplication::applicationPid());
        const QString lookalike = Accounts::PgLoginRole(dbname, plain);
        serverSql(QStringLiteral("DROP ROLE IF EXISTS %1").arg(plain));
        QVERIFY(serverSql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'Idegen-1'").arg(plain)));
        QVERIFY(serverSql(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD 'Idegen-1'").arg(lookalike)));
        DbConnection admin;
        QVERIFY(t.connect(admin, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QString error;
        bool ok = true;
        if (verb == QLatin1String("add"))
            ok = Accounts::AddUser(admin, QString(), plain, QStringLiteral("office"), QStringLiteral("Atvett-1"), &error);
        else if (verb == QLatin1String("passwd"))
            ok = Accounts::SetPassword(admin, QString(), plain, QStringLiteral("Atvett-1"), &error);
        else
            ok = Accounts::RemoveUser(admin, QString(), plain, &error);
        QVERIFY(!ok);
        QCOMPARE(error, verb == QLatin1String("add") ? Accounts::ExistsMessage(plain) : Accounts::MissingMessage(plain));
        QVERIFY(serverRoleLogsIn(plain, QStringLiteral("Idegen-1")));
        QVERIFY(serverRoleLogsIn(lookalike, QStringLiteral("Idegen-1")));
        // Even where the server would let it in, a role outside the groups is no account.
        QVERIFY(serverSql(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO \"%2\"").arg(dbname, lookalike)));
        QVERIFY(!t.connect(admin, plain, QStringLiteral("Idegen-1")));
        QCOMPARE(admin.errors().value(0).nativeError, qint64(NativeCode::LoginRefused));
        QVERIFY(serverSql(QStringLiteral("DROP ROLE %1").arg(plain)));
    }

    // Two plant databases on one server keep their own accounts.
    void secondCreateKeepsFirstDatabase()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("server engine only");
        TestDb first(Engine::Postgres, false);
        QVERIFY2(first.ok(), qPrintable(first.error()));
        QVERIFY(first.addUser(QStringLiteral("csakelso"), QStringLiteral("office"), QStringLiteral("Elso-1")));
        const QString firstLabel = labelPassword(first.iniPath());
        OwnDb second(Engine::Postgres, QStringLiteral("zvmasik_%1").arg(QCoreApplication::applicationPid()));
        QString error;
        QVERIFY2(second.create(QStringLiteral("Masik-2"), &error), qPrintable(error));

        DbConnection c;
        QVERIFY(first.connect(c, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QVERIFY(first.connect(c, QStringLiteral("cimke"), firstLabel));
        QVERIFY(first.connect(c, QStringLiteral("csakelso"), QStringLiteral("Elso-1")));
        QVERIFY(!first.connect(c, QStringLiteral("ADMIN"), QStringLiteral("Masik-2")));
        QVERIFY(second.logsIn(QStringLiteral("ADMIN"), QStringLiteral("Masik-2")));
        QVERIFY(!second.logsIn(QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QVERIFY(!second.logsIn(QStringLiteral("csakelso"), QStringLiteral("Elso-1")));
        QVERIFY(second.logsIn(QStringLiteral("cimke"), labelPassword(second.ini)));
        QVERIFY(labelPassword(second.ini) != firstLabel);

        // Each lists only its own login names.
        DbConnection admin2;
        QVERIFY(admin2.open(second.settings(QStringLiteral("ADMIN"), QStringLiteral("Masik-2"))));
        qint64 native = 0;
        QCOMPARE(call(admin2, QStringLiteral("viw_Users"), &native), QStringList{QStringLiteral("ADMIN")});
        QVERIFY(first.connect(c, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QCOMPARE(call(c, QStringLiteral("viw_Users"), &native), (QStringList{QStringLiteral("ADMIN"), QStringLiteral("CSAKELSO")}));
        // An administrator of one database cannot manage the other's accounts.
        QVERIFY(!Accounts::RemoveUser(admin2, QString(), QStringLiteral("csakelso"), &error));
        QVERIFY(first.connect(c, QStringLiteral("csakelso"), QStringLiteral("Elso-1")));
    }

    // The label account reads the labels and the system parameters, nothing else.
    void labelAccountReadsLabelsOnly_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("allowed");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " label labels")) << e << "cimke" << "rpc_GetLabMess" << true;
            QTest::newRow(qPrintable(n + " label parameters")) << e << "cimke" << "rpc_GetRParam" << true;
            QTest::newRow(qPrintable(n + " label login names")) << e << "cimke" << "viw_Users" << false;
            QTest::newRow(qPrintable(n + " label employees")) << e << "cimke" << "viw_DolgozoLista" << false;
            QTest::newRow(qPrintable(n + " office login names")) << e << "irodai" << "viw_Users" << true;
            QTest::newRow(qPrintable(n + " readonly login names")) << e << "olvaso" << "viw_Users" << true;
        }
    }
    void labelAccountReadsLabelsOnly()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, user);
        QFETCH(QString, query);
        QFETCH(bool, allowed);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(t.addUser(QStringLiteral("irodai"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
        QVERIFY(t.addUser(QStringLiteral("olvaso"), QStringLiteral("readonly"), QStringLiteral("Olvas-1")));
        const QString password = user == QLatin1String("cimke") ? labelPassword(t.iniPath())
                                 : user == QLatin1String("irodai") ? QStringLiteral("Iroda-1") : QStringLiteral("Olvas-1");
        DbConnection c;
        QVERIFY(t.connect(c, user, password));
        qint64 native = 0;
        const QStringList rows = call(c, query, &native);
        if (!allowed) {
            QCOMPARE(native, qint64(NativeCode::NoPermission));
            QVERIFY(rows.isEmpty());
            return;
        }
        QCOMPARE(native, qint64(0));
        QVERIFY(!rows.isEmpty());
        if (query == QLatin1String("viw_Users"))
            QCOMPARE(rows, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("IRODAI"), QStringLiteral("OLVASO")}));
    }

    // Every workstation reads its captions with the label account: it stays.
    void labelAccountIsKept_data() { engineRows(); }
    void labelAccountIsKept()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        const QString pwd = labelPassword(t.iniPath());
        DbConnection admin;
        QVERIFY(t.connect(admin, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QString error;
        QVERIFY(!Accounts::RemoveUser(admin, t.settings({}, {}).workgroup, QStringLiteral("cimke"), &error));
        QVERIFY(error.contains(QStringLiteral("címke-fiók")));
        QVERIFY(!Accounts::SetPassword(admin, t.settings({}, {}).workgroup, QStringLiteral("CIMKE"), QStringLiteral("x"), &error));
        QVERIFY(error.contains(QStringLiteral("címke-fiók")));
        DbConnection label;
        QVERIFY(t.connect(label, QStringLiteral("cimke"), pwd));
        QCOMPARE(label.group(), QStringLiteral("label"));
    }

    // The embedded database and the workgroup file (password hashes) are the owner's alone.
    void createdFilesAreOwnerOnly()
    {
        TestDb t(Engine::Sqlite, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        DbConnection c;
        QVERIFY(t.connect(c, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QVERIFY(c.execRaw(QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('98', '1', 'x')")));
        const QString db = t.settings({}, {}).database;
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        int checked = 0;
        for (const QString &path : {db, t.settings({}, {}).workgroup, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")}) {
            if (!QFileInfo::exists(path))
                continue;
            QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
            QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
            ++checked;
        }
        QVERIFY(checked >= 3);
    }

    // A create killed at any step leaves nothing that can be logged in to,
    // and the next create gives a complete database.
    void createCutOffThenCreateAgain_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("step");
        for (Engine e : TestDb::engines()) {
            const QStringList steps = e == Engine::Sqlite
                ? QStringList{"workgroup", "database", "settings", "ready", "workgroup-moved"}
                : QStringList{"roles", "database", "installed", "settings"};
            for (const QString &s : steps)
                QTest::newRow(qPrintable(TestDb::engineName(e) + QLatin1Char(' ') + s)) << e << s;
        }
    }
    void createCutOffThenCreateAgain()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, step);
        static int seq = 0;
        OwnDb d(engine, QStringLiteral("zvfel_%1_%2").arg(QCoreApplication::applicationPid()).arg(++seq));
        const QByteArray at = step.toLatin1();
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            g_cutAt = at.constData();
            DbInstaller::SetCreateStepHook(cutOff);
            QString error;
            d.create(QStringLiteral("Elso-1"), &error);
            _exit(1);  // the step was never reached
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        // Nothing half-made can be opened.
        QVERIFY(!d.logsIn(QStringLiteral("ADMIN"), QStringLiteral("Elso-1")));
        CIniFile ini(d.ini);
        QVERIFY(engine == Engine::Postgres || DbInstaller::EmbeddedDatabaseMissing(ini));

        QString error;
        QVERIFY2(d.create(QStringLiteral("Masodik-2"), &error), qPrintable(error));
        QVERIFY(d.logsIn(QStringLiteral("ADMIN"), QStringLiteral("Masodik-2")));
        DbConnection label;
        QVERIFY(label.open(d.settings(QStringLiteral("cimke"), labelPassword(d.ini))));
        qint64 native = 0;
        QVERIFY(!call(label, QStringLiteral("rpc_GetLabMess"), &native).isEmpty());
        DbConnection admin;
        QVERIFY(admin.open(d.settings(QStringLiteral("ADMIN"), QStringLiteral("Masodik-2"))));
        QVERIFY2(DbInstaller::Upgrade(admin, d.settings({}, {}).workgroup, &error), qPrintable(error));
        if (engine == Engine::Sqlite) {
            const QStringList left = QDir(d.dir.filePath(QStringLiteral("Data"))).entryList({QStringLiteral("*.part*"), QStringLiteral("*.ready")});
            QCOMPARE(left, QStringList());
        } else {
            DbRows r;
            QVERIFY(admin.execRaw(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname LIKE 'zvuj%'"), {}, &r));
            QCOMPARE(r.rows[0][0].toInt(), 0);
        }
    }

    // A demo create killed once the database is in place leaves it whole:
    // every demo employee's login is an office account whose password the
    // administrator can set.
    void demoCreateCutOffAfterMove_data() { engineRows(); }
    void demoCreateCutOffAfterMove()
    {
        QFETCH(Engine, engine);
        OwnDb d(engine, QStringLiteral("zvdemo_%1").arg(QCoreApplication::applicationPid()));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            g_cutAt = "done";
            DbInstaller::SetCreateStepHook(cutOff);
            QString error;
            d.create(QStringLiteral("Elso-1"), &error, true);
            _exit(1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        QString error;
        QVERIFY(!d.create(QStringLiteral("Masodik-2"), &error, true));
        QVERIFY2(error.contains(QStringLiteral("már létezik")), qPrintable(error));
        DbConnection admin;
        QVERIFY(admin.open(d.settings(QStringLiteral("ADMIN"), QStringLiteral("Elso-1"))));
        QVERIFY2(DbInstaller::Upgrade(admin, d.settings({}, {}).workgroup, &error), qPrintable(error));
        DbRows staff;
        QVERIFY(admin.execRaw(QStringLiteral("SELECT LOGNEV FROM DOLGOZO WHERE LOGNEV IS NOT NULL AND LOGNEV <> ''"
                                             " AND UPPER(LOGNEV) <> 'ADMIN'"), {}, &staff));
        QStringList logins;
        for (const auto &row : std::as_const(staff.rows))
            logins << row[0].toString();
        QVERIFY2(logins.contains(QStringLiteral("MOLNARA")), qPrintable(logins.join(',')));
        for (const QString &name : std::as_const(logins)) {
            QVERIFY2(Accounts::SetPassword(admin, d.settings({}, {}).workgroup, name, QStringLiteral("Dolgozo-1"), &error),
                     qPrintable(name + QStringLiteral(": ") + error));
            DbConnection c;
            QVERIFY2(c.open(d.settings(name, QStringLiteral("Dolgozo-1"))), qPrintable(name));
            QCOMPARE(c.group(), QStringLiteral("office"));
        }
    }
};

QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"
