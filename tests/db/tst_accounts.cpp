/*
 * Exercises account handling on real databases: adding, changing and removing accounts, logging
 * in, upgrading a database, and creating one that is killed part way. A check seldom trusts a
 * call's return value alone; a fresh login, a catalogue query or a file listing afterwards shows
 * what really changed. Rows are built per engine from TestDb::engines(), and tests that need the
 * server skip when that list lacks it. Unchanged server state is proved by comparing two texts
 * from accountPrint(), one taken before and one after. Killed creates run in a forked child whose
 * step hook exits at a named step, while the parent waits and then inspects what is left.
 */
#include "Accounts.h"
#include "DbFixture.h"
#include "DbInstaller.h"
#include "Workgroup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using Engine = DbConnection::Engine;
// Lets the enum travel through QVariant, which addColumn<Engine>() and QFETCH depend on.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {

// Stays null in the test process. The forked children set their own copy after fork(), so the
// parent's later creates are not cut.
const char *g_cutAt = nullptr;

// Stands for the process being killed at that step: no clean-up of any kind.
void cutOff(const char *step)
{
    // The names are compared as text, because the step string comes from other code and its
    // address means nothing here. _exit() skips destructors and exit handlers, so the OwnDb
    // inherited by the child removes nothing. Status 0 tells the parent that the step was reached;
    // the children use 1 for the opposite.
    if (g_cutAt && qstrcmp(step, g_cutAt) == 0)
        _exit(0);
}

// The login comes from the environment at each call. An unset variable gives an empty string, and
// the failure then shows up as a refused server login.
DbInstaller::ServerAdmin serverAdmin()
{
    return {qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD")};
}

// The tests give create() a password for ADMIN but none for the label account, so that one has to
// be read back from the ini file after the database is made.
QString labelPassword(const QString &ini)
{
    return CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, ini);
}

// A database created by hand in its own folder, dropped at the end.
struct OwnDb
{
    Engine engine;
    // Must stay declared before ini: members are initialised in declaration order, and ini's path
    // is built from this folder.
    QTemporaryDir dir;
    QString name;
    QString ini;
    // Prepares the folder and the ini file but makes no database. That stays with create(), so a
    // test can cut it off or call it again on the same object.
    OwnDb(Engine e, const QString &dbname) : engine(e), name(dbname), ini(dir.filePath(QStringLiteral("zaveduve.ini")))
    {
        TestDb::writeIni(ini, e, e == Engine::Postgres ? TestDb::pgConnInfo(name) : dir.filePath(QStringLiteral("Data/Proc.Mdb")),
                         dir.filePath(QStringLiteral("Data/Rovovir.Mdw")));
    }
    ~OwnDb()
    {
        // The embedded database lies inside dir and goes with it when the members are destroyed
        // after this body. A server database lives outside the folder and needs an explicit drop.
        if (engine == Engine::Postgres)
            TestDb::dropServerDatabase(name);
    }
    // May be called repeatedly, since the ini file is opened anew each time. The administrator's
    // login is passed for the server engine and is null for the embedded one; the pointer refers
    // to a local and is good for this call alone.
    bool create(const QString &adminPassword, QString *error, bool demo = false)
    {
        CIniFile f(ini);
        const DbInstaller::ServerAdmin sa = serverAdmin();
        return DbInstaller::CreateDatabase(f, adminPassword, engine == Engine::Postgres ? &sa : nullptr, demo, error);
    }
    // Reads the ini file again at each call, so it follows whatever create() has written there
    // since. Callers that need just the workgroup path pass an empty user and password.
    DbConnection::Settings settings(const QString &user, const QString &password) const
    {
        auto get = [&](const char *key) {
            return CIniFile::GetProfileString(QStringLiteral("Connect"), QString::fromLatin1(key), QString(), 1000, ini);
        };
        return {get("DRIVER"), get("DEFAULT_DB_NAME"), get("DEFAULT_DB_PERM"), user, password};
    }
    // Uses a new connection for each attempt, so no session opened earlier can influence the
    // answer.
    bool logsIn(const QString &user, const QString &password) const
    {
        DbConnection c;
        return c.open(settings(user, password));
    }
};

// Runs a named query and returns its first column in upper case, in row order. *native becomes 0
// on success, the first error's code on failure, and -1 when the call failed without recording an
// error, so a failure cannot pass for success.
QStringList call(DbConnection &cnn, const QString &query, qint64 *native)
{
    DbRows r;
    // Without this an error left by an earlier call on the same connection would be first in the
    // list and be reported as this one's.
    cnn.clearErrors();
    *native = cnn.call(query, {}, &r) ? 0 : (cnn.errors().isEmpty() ? -1 : cnn.errors().first().nativeError);
    QStringList names;
    for (const auto &row : r.rows)
        names << row.value(0).toString().toUpper();
    return names;
}

// One value read by the server administrator, "<none>" when the query fails.
QString serverValue(const QString &db, const QString &sql)
{
    DbConnection c;
    DbRows r;
    const DbInstaller::ServerAdmin sa = serverAdmin();
    if (!c.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(db), QString(), sa.name, sa.password, true})
        || !c.execRaw(sql, {}, &r) || r.rows.isEmpty())
        return QStringLiteral("<none>");
    return r.rows[0][0].toString();
}

// The roles of the given databases with their attributes, password hashes,
// groups and members, and the account functions with their owners and rights.
QString accountPrint(const QStringList &databases)
{
    // Account roles end in "@" and the database name, so for databases a and b the condition
    // becomes rolname LIKE '%@a' OR rolname LIKE '%@b'.
    QStringList likes;
    for (const QString &db : databases)
        likes << QStringLiteral("a.rolname LIKE '%@%1'").arg(db);
    // Roles belong to the whole server, so one query from the postgres database covers them. It
    // reads pg_authid because the pg_roles view masks the password. concat_ws leaves out null
    // parts, such as the hash of a role without a password, where || would turn the entire entry
    // null. The fixed sort orders make two prints comparable as plain text.
    const QString roles = serverValue(QStringLiteral("postgres"), QStringLiteral(
        "SELECT string_agg(concat_ws(':', a.rolname, a.rolcanlogin, a.rolsuper, a.rolcreaterole, a.rolcreatedb, a.rolinherit,"
        " md5(a.rolpassword),"
        " (SELECT string_agg(g.rolname, ',' ORDER BY g.rolname) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid"
        "  WHERE m.member = a.oid),"
        " (SELECT string_agg(u.rolname, ',' ORDER BY u.rolname) FROM pg_auth_members m JOIN pg_roles u ON u.oid = m.member"
        "  WHERE m.roleid = a.oid)), ';' ORDER BY a.rolname) FROM pg_authid a WHERE ") + likes.join(QStringLiteral(" OR ")));
    QStringList out{roles};
    // Functions belong to one database, so this query runs in each. A function whose rights were
    // not altered has a null proacl; without coalesce its entry would be null and string_agg would
    // drop it. Hashing the body makes a replaced function visible.
    for (const QString &db : databases)
        out << serverValue(db, QStringLiteral(
            "SELECT string_agg(p.oid::regprocedure::text || ':' || p.proowner::regrole::text || ':' || p.prosecdef"
            " || ':' || coalesce(p.proacl::text, '') || ':' || md5(p.prosrc), ';' ORDER BY p.oid::regprocedure::text)"
            " FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'zv_accounts'"));
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT

    // Two plant databases on one server, each with an office account "irodai".
    std::unique_ptr<TestDb> m_mine, m_other;
    // Builds the pair at first use and keeps it for the following data rows, which saves two
    // database creations per row. Both databases get the same login name with different passwords,
    // so a mix-up between them would show at login.
    bool neighbours()
    {
        if (!m_mine) {
            m_mine = std::make_unique<TestDb>(Engine::Postgres, false);
            m_other = std::make_unique<TestDb>(Engine::Postgres, false);
            if (!m_mine->ok() || !m_other->ok()
                || !m_mine->addUser(QStringLiteral("irodai"), QStringLiteral("office"), QStringLiteral("Iroda-1"))
                || !m_other->addUser(QStringLiteral("irodai"), QStringLiteral("office"), QStringLiteral("Iroda-2")))
                return false;
        }
        return true;
    }

    // An engine missing from TestDb::engines() gets no row, so tests using this helper leave it
    // out instead of failing on it.
    static void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

    // Runs one statement as the server administrator on a connection of its own, leaving the
    // test's account sessions untouched. The database matters for schemas and functions, which
    // exist inside one database.
    static bool serverSql(const QString &db, const QString &sql)
    {
        DbConnection server;
        const DbInstaller::ServerAdmin sa = serverAdmin();
        return server.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(db), QString(), sa.name, sa.password, true})
               && server.execRaw(sql);
    }
    // Role statements act on the whole server, so any database would do; postgres is used.
    static bool serverSql(const QString &sql) { return serverSql(QStringLiteral("postgres"), sql); }

    // Connects to the postgres database instead of a plant database, so the answer depends on the
    // role and its password and not on its standing as an account.
    static bool serverRoleLogsIn(const QString &role, const QString &password)
    {
        DbConnection c;
        return c.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(QStringLiteral("postgres")), QString(), role,
                       password, true});
    }

private slots:
    // When this fails QtTest runs none of the test functions, so a server that is required but
    // absent cannot pass unnoticed as a shorter list of engines.
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }
    void cleanupTestCase()
    {
        m_mine.reset();
        m_other.reset();
    }

    // An existing account is refused with one message on both engines, and
    // keeps its password and rights; ADMIN keeps the right to manage accounts.
    void addExistingIsRefused_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("password");
        // The password column holds the one the account already has, which must go on working. The
        // rows try to move ADMIN to a weaker group, to repeat an account in other letter case, and
        // to raise an office account to admin.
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
        // The message carries the name as it was typed, so the second row expects IRODAI although
        // the account was added as irodai.
        QCOMPARE(error, Accounts::ExistsMessage(name));
        // A transaction left open by the refusal would swallow the later AddUser() on this same
        // connection.
        QCOMPARE(admin.transactionLevel(), 0);

        DbConnection again;
        // Both directions are needed: the refused password must not work, and the old one must.
        QVERIFY(!t.connect(again, name, QStringLiteral("Uj-jelszo-9")));
        QVERIFY(t.connect(again, name, password));
        // Expects the group from before the attempt: admin for ADMIN although readonly was asked
        // for, and office for irodai although admin was asked for.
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
        // This is the server role the program would use for the login name held in plain, here
        // made directly on the server and so without membership in an account group.
        const QString lookalike = Accounts::PgLoginRole(dbname, plain);
        // Clears a role left by an earlier run that happened to have the same process id. The
        // result is ignored, since the CREATE ROLE that follows is checked.
        serverSql(QStringLiteral("DROP ROLE IF EXISTS %1").arg(plain));
        QVERIFY(serverSql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'Idegen-1'").arg(plain)));
        QVERIFY(serverSql(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD 'Idegen-1'").arg(lookalike)));
        DbConnection admin;
        QVERIFY(t.connect(admin, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QString error;
        // Starts as true so that the check for a refusal can pass only if the chosen call really
        // returned false.
        bool ok = true;
        if (verb == QLatin1String("add"))
            ok = Accounts::AddUser(admin, QString(), plain, QStringLiteral("office"), QStringLiteral("Atvett-1"), &error);
        else if (verb == QLatin1String("passwd"))
            ok = Accounts::SetPassword(admin, QString(), plain, QStringLiteral("Atvett-1"), &error);
        else
            ok = Accounts::RemoveUser(admin, QString(), plain, &error);
        QVERIFY(!ok);
        // The name is taken on the server, so adding it reports that it exists; yet it is no
        // account of this database, so changing or removing it reports that it is missing.
        QCOMPARE(error, verb == QLatin1String("add") ? Accounts::ExistsMessage(plain) : Accounts::MissingMessage(plain));
        // The old passwords still opening both roles shows that neither was dropped or given the
        // password Atvett-1.
        QVERIFY(serverRoleLogsIn(plain, QStringLiteral("Idegen-1")));
        QVERIFY(serverRoleLogsIn(lookalike, QStringLiteral("Idegen-1")));
        // Even where the server would let it in, a role outside the groups is no account.
        QVERIFY(serverSql(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO \"%2\"").arg(dbname, lookalike)));
        // The GRANT has just removed the server's own barrier, so this refusal has to come from
        // the group check, and the code below must be LoginRefused.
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
        // Saved before the second database is created, so the later checks can tell whether that
        // creation changed the first one's label account.
        const QString firstLabel = labelPassword(first.iniPath());
        OwnDb second(Engine::Postgres, QStringLiteral("zvmasik_%1").arg(QCoreApplication::applicationPid()));
        QString error;
        QVERIFY2(second.create(QStringLiteral("Masik-2"), &error), qPrintable(error));

        DbConnection c;
        QVERIFY(first.connect(c, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QVERIFY(first.connect(c, QStringLiteral("cimke"), firstLabel));
        QVERIFY(first.connect(c, QStringLiteral("csakelso"), QStringLiteral("Elso-1")));
        // The same names exist in both databases with different passwords, so the passwords are
        // also tried crosswise and must fail there.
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
        // The label account cimke exists in this database too, but viw_Users does not list it, so
        // ADMIN stands alone.
        QCOMPARE(call(admin2, QStringLiteral("viw_Users"), &native), QStringList{QStringLiteral("ADMIN")});
        QVERIFY(first.connect(c, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QCOMPARE(call(c, QStringLiteral("viw_Users"), &native), (QStringList{QStringLiteral("ADMIN"), QStringLiteral("CSAKELSO")}));
        // An administrator of one database cannot manage the other's accounts.
        QVERIFY(!Accounts::RemoveUser(admin2, QString(), QStringLiteral("csakelso"), &error));
        QVERIFY(first.connect(c, QStringLiteral("csakelso"), QStringLiteral("Elso-1")));
    }

    // Everyone may connect with psql and an own password, so the server's own
    // rights must keep a database's administrator inside it: whatever SQL the
    // administrator sends, no role of another database, and no right of the
    // server, is changed.
    void administratorStaysInsideTheDatabase_data()
    {
        // %3 stands bare in the statements, so the inserted verifier has to bring its own quotes.
        QTest::addColumn<QString>("sql");  // %1 this database, %2 the other one, %3 a SCRAM verifier
        QTest::newRow("other admin's password") << "ALTER ROLE \"admin@%2\" PASSWORD %3";
        QTest::newRow("other account's attributes") << "ALTER ROLE \"irodai@%2\" LOGIN CREATEROLE";
        QTest::newRow("own account creates roles") << "ALTER ROLE \"admin@%1\" CREATEROLE";
        QTest::newRow("other admin group to self") << "GRANT \"zv_admin@%2\" TO \"admin@%1\"";
        QTest::newRow("other admin group to own account") << "GRANT \"zv_admin@%2\" TO \"irodai@%1\"";
        QTest::newRow("own admin group to other account") << "GRANT \"zv_admin@%1\" TO \"irodai@%2\"";
        QTest::newRow("drop other account") << "DROP ROLE \"irodai@%2\"";
        QTest::newRow("new server role") << "CREATE ROLE zv_idegen LOGIN";
        QTest::newRow("server's file reader to self") << "GRANT pg_read_server_files TO \"admin@%1\"";
        // The account role is the one that may create roles, as the upgrade test checks. Becoming
        // it, joining it or giving it a login would each hand that right to the administrator.
        QTest::newRow("become the account role") << "SET ROLE \"zv_accounts@%1\"";
        QTest::newRow("become other account role") << "SET ROLE \"zv_accounts@%2\"";
        QTest::newRow("account role to self") << "GRANT \"zv_accounts@%1\" TO \"admin@%1\"";
        QTest::newRow("account role logs in") << "ALTER ROLE \"zv_accounts@%1\" LOGIN PASSWORD %3";
        QTest::newRow("replace an account function")
            << "CREATE OR REPLACE FUNCTION zv_accounts.set_password(login text, verifier text) RETURNS void"
               " LANGUAGE sql AS 'SELECT NULL'";
        // These rows go through the account functions instead of direct role statements. Names of
        // the other database are passed in full, with its suffix, to see that the functions do not
        // accept them.
        QTest::newRow("function: other admin's password") << "SELECT zv_accounts.set_password('admin@%2', %3)";
        QTest::newRow("function: remove other account") << "SELECT zv_accounts.remove_account('irodai@%2')";
        QTest::newRow("function: add other's name") << "SELECT zv_accounts.add_account('irodai@%2', 'office', %3)";
        QTest::newRow("function: inner helper") << "SELECT zv_accounts.login_role('x')";
        // A clear password would stay in the server's statement log.
        QTest::newRow("function: clear password") << "SELECT zv_accounts.set_password('irodai', 'Atvett-1')";
    }
    void administratorStaysInsideTheDatabase()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("server engine only");
        QFETCH(QString, sql);
        QVERIFY(neighbours());
        const QString mine = DbConnection::pgDatabaseName(m_mine->settings({}, {}).database);
        const QString other = DbConnection::pgDatabaseName(m_other->settings({}, {}).database);
        // Taken after neighbours() has built both databases and before the administrator sends
        // anything, so a difference later can only stem from the statement under test.
        const QString before = accountPrint({mine, other});
        DbConnection admin;
        QVERIFY(m_mine->connect(admin, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        const QString verifier = Accounts::PgPasswordLiteral(admin, QStringLiteral("x"), QStringLiteral("Atvett-1"));
        // With an empty verifier the rows using %3 would fail on their syntax and say nothing
        // about rights.
        QVERIFY(!verifier.isEmpty());
        // The verifier goes in last, so its text is not searched for the other placeholders.
        sql.replace(QLatin1String("%1"), mine).replace(QLatin1String("%2"), other).replace(QLatin1String("%3"), verifier);
        QVERIFY2(!admin.execRaw(sql), qPrintable(sql));
        // Refused for want of a right or by the account functions' checks, not for a typing error.
        const qint64 code = admin.errors().value(0).nativeError;
        QVERIFY2(code == NativeCode::NoPermission || code == DbConnection::classifyPostgres(QStringLiteral("ZV005")),
                 qPrintable(admin.errors().value(0).description));
        QCOMPARE(accountPrint({mine, other}), before);
        // zv_idegen has no "@database" suffix, so accountPrint() would not list it; the row that
        // creates it needs this separate count.
        QCOMPARE(serverValue(QStringLiteral("postgres"), QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'zv_idegen'")),
                 QStringLiteral("0"));
        DbConnection c;
        QVERIFY(m_other->connect(c, QStringLiteral("irodai"), QStringLiteral("Iroda-2")));
    }

    // A server database of the earlier build lets its administrators create
    // roles; upgrade hands that right to the database's account role in one
    // transaction, and a second upgrade changes nothing.
    void upgradeTakesAwayCreateRole_data()
    {
        // Each row with a cause runs the upgrade twice, once expected to fail and once after mend
        // has undone the cause. The plain row goes straight to the upgrade that must succeed.
        QTest::addColumn<QString>("cause");  // what makes the first upgrade fail, "" for nothing
        QTest::addColumn<QString>("mend");
        QTest::newRow("plain") << "" << "";
        // A schema of that name the administrators made: not the account role's.
        QTest::newRow("schema taken") << "CREATE SCHEMA zv_accounts AUTHORIZATION \"zv_admin@%1\"" << "DROP SCHEMA zv_accounts";
        // Nobody of the database may make the account role.
        QTest::newRow("no right to create roles") << "ALTER ROLE \"admin@%1\" NOCREATEROLE" << "ALTER ROLE \"admin@%1\" CREATEROLE";
    }
    void upgradeTakesAwayCreateRole()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("server engine only");
        QFETCH(QString, cause);
        QFETCH(QString, mend);
        TestDb t(Engine::Postgres, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(t.addUser(QStringLiteral("irodai"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
        const QString db = DbConnection::pgDatabaseName(t.settings({}, {}).database);
        // As the earlier build left it: administrators with CREATEROLE, no account role.
        QVERIFY(serverSql(db, QStringLiteral("DROP SCHEMA IF EXISTS zv_accounts CASCADE")));
        // The schema has to go first, because the server refuses to drop a role that still owns
        // objects.
        QVERIFY(serverSql(db, QStringLiteral("DROP ROLE IF EXISTS \"zv_accounts@%1\"").arg(db)));
        QVERIFY(serverSql(db, QStringLiteral("ALTER ROLE \"admin@%1\" CREATEROLE").arg(db)));
        // Applied after the earlier state is in place: one cause creates the schema dropped above,
        // and the other takes back the CREATEROLE just granted.
        if (!cause.isEmpty())
            QVERIFY(serverSql(db, cause.arg(db)));
        // Includes the effect of cause, so the comparison after the failed upgrade measures the
        // upgrade alone.
        const QString earlier = accountPrint({db});
        QString error;
        DbConnection admin;
        if (!cause.isEmpty()) {
            QVERIFY(t.connect(admin, QStringLiteral("ADMIN"), TestDb::AdminPassword));
            QVERIFY(!DbInstaller::Upgrade(admin, QString(), &error));
            QVERIFY2(error.contains(QStringLiteral("zv_accounts")), qPrintable(error));
            // Equal prints mean the failed upgrade was rolled back as a whole, with no right moved
            // half way.
            QCOMPARE(accountPrint({db}), earlier);
            QVERIFY(serverSql(db, mend.arg(db)));
        }
        // The first connection in the plain row; in the others it replaces the session in which
        // the upgrade failed.
        QVERIFY(t.connect(admin, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QVERIFY2(DbInstaller::Upgrade(admin, QString(), &error), qPrintable(error));
        // Lists the roles of this database that may create roles. Exactly one name must come back,
        // so both an administrator keeping the right and an account role lacking it would fail
        // here. It runs inside db because the pattern uses current_database().
        QCOMPARE(serverValue(db, QStringLiteral("SELECT string_agg(rolname, ',') FROM pg_roles WHERE rolcreaterole"
                                                " AND rolname LIKE '%@' || current_database()")),
                 QStringLiteral("zv_accounts@%1").arg(db));
        // With CREATEROLE gone the administrator can no longer change another role directly; the
        // account commands further down must still manage it.
        QVERIFY(!admin.execRaw(QStringLiteral("ALTER ROLE \"irodai@%1\" PASSWORD 'Atvett-1'").arg(db)));
        const QString layout = accountPrint({db});
        QVERIFY2(DbInstaller::Upgrade(admin, QString(), &error), qPrintable(error));
        QCOMPARE(accountPrint({db}), layout);

        // The program's own account commands go on working.
        QVERIFY2(Accounts::AddUser(admin, QString(), QStringLiteral("ujabb"), QStringLiteral("readonly"), QStringLiteral("Olvas-1"), &error),
                 qPrintable(error));
        // Typed in upper case on purpose: the login as irodai with Iroda-2 below shows that both
        // spellings reach one account.
        QVERIFY2(Accounts::SetPassword(admin, QString(), QStringLiteral("IRODAI"), QStringLiteral("Iroda-2"), &error), qPrintable(error));
        QVERIFY2(Accounts::RemoveUser(admin, QString(), QStringLiteral("ujabb"), &error), qPrintable(error));
        DbConnection c;
        QVERIFY(t.connect(c, QStringLiteral("irodai"), QStringLiteral("Iroda-2")));
        QVERIFY(!t.connect(c, QStringLiteral("ujabb"), QStringLiteral("Olvas-1")));
        // ADMIN cannot be removed even by itself, and an unknown name must be refused with the
        // missing-account message.
        QVERIFY(!Accounts::RemoveUser(admin, QString(), QStringLiteral("ADMIN"), &error));
        QVERIFY(!Accounts::SetPassword(admin, QString(), QStringLiteral("nincsilyen"), QStringLiteral("x"), &error));
        QCOMPARE(error, Accounts::MissingMessage(QStringLiteral("nincsilyen")));
    }

    // The label account reads the labels and the system parameters, nothing else.
    void labelAccountReadsLabelsOnly_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("allowed");
        // The label account gets two queries it may run and two it may not. The office and
        // readonly rows run viw_Users successfully, which shows that the refusal comes from the
        // label account's rights and not from the query.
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
            // The exact code matters: a query that failed for another reason would otherwise count
            // as a refusal.
            QCOMPARE(native, qint64(NativeCode::NoPermission));
            QVERIFY(rows.isEmpty());
            return;
        }
        QCOMPARE(native, qint64(0));
        // An allowed query must also return rows, since an empty answer without an error could
        // hide a missing right.
        QVERIFY(!rows.isEmpty());
        // call() has put the names in upper case. The label account is absent from the list
        // although it exists in the database.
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
        // Other letter case than in the removal above, so the protection must not depend on how
        // the name is spelled.
        QVERIFY(!Accounts::SetPassword(admin, t.settings({}, {}).workgroup, QStringLiteral("CIMKE"), QStringLiteral("x"), &error));
        QVERIFY(error.contains(QStringLiteral("címke-fiók")));
        DbConnection label;
        // The password read before the two attempts still works, so the refused change did not
        // take effect.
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
        // A write makes SQLite create its side files if the database uses write-ahead logging. The
        // connection stays open during the check because closing the last one normally deletes
        // them.
        QVERIFY(c.execRaw(QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('98', '1', 'x')")));
        const QString db = t.settings({}, {}).database;
        // Covers reading and writing by group and others. Execute bits are not part of the mask.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        int checked = 0;
        for (const QString &path : {db, t.settings({}, {}).workgroup, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")}) {
            if (!QFileInfo::exists(path))
                continue;
            QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
            QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
            ++checked;
        }
        // Files that do not exist are skipped above, so this guards against a test that checked
        // too little: with just the database and the workgroup file the count is 2 and the test
        // fails.
        QVERIFY(checked >= 3);
    }

    // A create killed at any step leaves nothing that can be logged in to,
    // and the next create gives a complete database.
    void createCutOffThenCreateAgain_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("step");
        for (Engine e : TestDb::engines()) {
            // The names must match those the installer passes to its hook. A name it does not use
            // lets the child run to the end and exit with 1, which fails the row.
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
        // Counts the rows within one process, so process 41 uses zvfel_41_1, then zvfel_41_2, and
        // what one row leaves behind cannot disturb the next.
        static int seq = 0;
        OwnDb d(engine, QStringLiteral("zvfel_%1_%2").arg(QCoreApplication::applicationPid()).arg(++seq));
        // g_cutAt points into this buffer, so it has to outlive the create in the child.
        const QByteArray at = step.toLatin1();
        // The child gets a copy of d that refers to the same folder and database. It must leave
        // through _exit(), or its destructors would delete what the parent is about to inspect.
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
        // Waiting comes before the checks, so the create is over by then. WIFEXITED tells a normal
        // exit from death by a signal, and status 0 confirms that the intended step was reached.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        // Nothing half-made can be opened.
        QVERIFY(!d.logsIn(QStringLiteral("ADMIN"), QStringLiteral("Elso-1")));
        CIniFile ini(d.ini);
        QVERIFY(engine == Engine::Postgres || DbInstaller::EmbeddedDatabaseMissing(ini));

        QString error;
        // A different password than in the killed attempt, so the login that follows proves that
        // this create set up the account itself.
        QVERIFY2(d.create(QStringLiteral("Masodik-2"), &error), qPrintable(error));
        QVERIFY(d.logsIn(QStringLiteral("ADMIN"), QStringLiteral("Masodik-2")));
        DbConnection label;
        QVERIFY(label.open(d.settings(QStringLiteral("cimke"), labelPassword(d.ini))));
        qint64 native = 0;
        QVERIFY(!call(label, QStringLiteral("rpc_GetLabMess"), &native).isEmpty());
        DbConnection admin;
        QVERIFY(admin.open(d.settings(QStringLiteral("ADMIN"), QStringLiteral("Masodik-2"))));
        // The upgrade has to accept the new database, a further sign that nothing is missing from
        // it.
        QVERIFY2(DbInstaller::Upgrade(admin, d.settings({}, {}).workgroup, &error), qPrintable(error));
        if (engine == Engine::Sqlite) {
            // Looks for working files the killed create may have left beside the finished
            // database; the second create must have cleared them or used them up.
            const QStringList left = QDir(d.dir.filePath(QStringLiteral("Data"))).entryList({QStringLiteral("*.part*"), QStringLiteral("*.ready")});
            QCOMPARE(left, QStringList());
        } else {
            DbRows r;
            // Counts over the whole server, so a temporary database left by the killed create
            // would be found from this connection as well.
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
            // A string literal lives as long as the process, so no separate buffer is needed here.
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
        // The killed create had already put the database in place, so a second one must be refused
        // and leave it alone. ADMIN therefore still logs in below with Elso-1, not with Masodik-2.
        QVERIFY(!d.create(QStringLiteral("Masodik-2"), &error, true));
        QVERIFY2(error.contains(QStringLiteral("már létezik")), qPrintable(error));
        DbConnection admin;
        QVERIFY(admin.open(d.settings(QStringLiteral("ADMIN"), QStringLiteral("Elso-1"))));
        QVERIFY2(DbInstaller::Upgrade(admin, d.settings({}, {}).workgroup, &error), qPrintable(error));
        DbRows staff;
        // Employees without a login name have no account to check, and ADMIN is left out because
        // the loop below expects the office group.
        QVERIFY(admin.execRaw(QStringLiteral("SELECT LOGNEV FROM DOLGOZO WHERE LOGNEV IS NOT NULL AND LOGNEV <> ''"
                                             " AND UPPER(LOGNEV) <> 'ADMIN'"), {}, &staff));
        QStringList logins;
        for (const auto &row : std::as_const(staff.rows))
            logins << row[0].toString();
        // Without a name known to be in the demo data, an empty list would let the loop pass
        // having checked nothing.
        QVERIFY2(logins.contains(QStringLiteral("MOLNARA")), qPrintable(logins.join(',')));
        for (const QString &name : std::as_const(logins)) {
            // Setting the password succeeds only for an existing account, so this shows that the
            // employee's login was created; the login and group check after it confirm that the
            // account is usable.
            QVERIFY2(Accounts::SetPassword(admin, d.settings({}, {}).workgroup, name, QStringLiteral("Dolgozo-1"), &error),
                     qPrintable(name + QStringLiteral(": ") + error));
            DbConnection c;
            QVERIFY2(c.open(d.settings(name, QStringLiteral("Dolgozo-1"))), qPrintable(name));
            QCOMPARE(c.group(), QStringLiteral("office"));
        }
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"
