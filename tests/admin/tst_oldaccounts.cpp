/*
 * Checks that the upgrade command moves a PostgreSQL database from server roles shared between
 * databases (kovacs, zv_office) to roles that carry the database's name (kovacs@db, zv_office@db).
 * makeOld() first turns a fresh fixture database back into the shared layout; the program is then
 * run as a child process, and its output, the logins and the server catalogues are examined.
 * dataPrint(), rolePrint() and layoutPrint() reduce rows, roles and rights to text, so "nothing
 * changed" becomes a string comparison of before and after. Roles belong to the whole server, not
 * to one database, so RoleCleanup has to outlive the fixtures.
 */
#include "Accounts.h"
#include "DbFixture.h"

#include <QProcess>
#include <QtTest>

using Engine = DbConnection::Engine;

namespace {

// Exit code and decoded output of one finished zaveduve-admin process.
struct Run
{
    int code = -1;
    QString out, err;
};

// Runs the program from ZV_PROGRAM_DIR to its end, with input as its whole standard input.
Run admin(const QString &ini, const QStringList &args, const QString &input)
{
    QProcess p;
    p.start(qEnvironmentVariable("ZV_PROGRAM_DIR") + QStringLiteral("/zaveduve-admin"),
            QStringList{QStringLiteral("--ini"), ini} + args);
    p.write(input.toUtf8());
    // Closing the channel turns a question for a further password into end of input, so the child
    // does not wait for an answer that will not come.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Fixed passwords, because the logins are shared: makeOld() may set them twice, for two databases,
// and both must end with the same one.
const QString kOfficePwd = QStringLiteral("Kovacs-Regi-1");
const QString kReaderPwd = QStringLiteral("Olvaso-Regi-1");
const QString kOtherPwd = QStringLiteral("Masik-App-1");

// The process id sets this role apart from those of a simultaneous run, as in masapp_4711. The
// group of the other application adds _csoport to it.
QString otherApp() { return QStringLiteral("masapp_%1").arg(QCoreApplication::applicationPid()); }

// The roles the earlier build made; the other application's are ours to clean up too.
QStringList oldRoles()
{
    // Serves two purposes: RoleCleanup drops these names, and layoutPrint() includes them in its
    // picture. A role added to makeOld() belongs here as well.
    return {QStringLiteral("admin"), QStringLiteral("kovacs"), QStringLiteral("olvaso"), QStringLiteral("cimke"),
            QStringLiteral("zv_admin"), QStringLiteral("zv_office"), QStringLiteral("zv_readonly"), QStringLiteral("zv_label"),
            otherApp(), otherApp() + QStringLiteral("_csoport")};
}

// Connects with the server administrator's login from the environment. The helpers below read
// pg_authid, which PostgreSQL opens to superusers alone.
bool superOpen(DbConnection &c, const QString &db)
{
    return c.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(db), QString(), qEnvironmentVariable("ZV_PG_USER"),
                   qEnvironmentVariable("ZV_PG_PASSWORD"), true});
}

// Runs the statements in order on one connection, so a SET early in the list holds for those after
// it, and stops at the first failure. rows goes to each statement, so callers that want a result
// pass a single query.
bool superSql(const QString &db, const QStringList &sql, DbRows *rows = nullptr)
{
    DbConnection c;
    if (!superOpen(c, db))
        return false;
    for (const QString &s : sql)
        if (!c.execRaw(s, {}, rows)) {
            // Shortened to 200 characters because some of the statements are whole DO blocks.
            qWarning("%s: %s", qPrintable(s.left(200)), qPrintable(c.errors().value(0).description));
            return false;
        }
    return true;
}

// First column of the first row as text. A failed query or an empty result gives a marker, which
// cannot be mistaken for an expected "0" or "true".
QString superValue(const QString &db, const QString &sql)
{
    DbRows r;
    if (!superSql(db, {sql}, &r) || r.rows.isEmpty())
        return QStringLiteral("<nincs>");
    return r.rows[0][0].toString();
}

QString dbName(TestDb &t) { return DbConnection::pgDatabaseName(t.settings({}, {}).database); }

// Read from the file at each call, so it follows a test that rewrites the entry.
QString labelPwd(TestDb &t)
{
    return CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, t.iniPath());
}

// Every table's rows, as one fingerprint per table.
QString dataPrint(const QString &db)
{
    // Gives one line per table of the public schema, name=count:md5. The rows are turned into text
    // and sorted before hashing, so their physical order does not matter.
    DbRows tables;
    // An empty return means the table list could not be read.
    if (!superSql(db, {QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY 1")}, &tables))
        return QString();
    QStringList out;
    for (const auto &row : tables.rows) {
        const QString t = row[0].toString();
        // Over an empty table string_agg yields NULL; coalesce turns it into an empty text, so
        // such a table prints as name=0: and still counts. The name goes in unquoted and therefore
        // has to be a plain lower-case one.
        out << t + QLatin1Char('=')
                   + superValue(db, QStringLiteral("SELECT count(*) || ':' || coalesce(md5(string_agg(x::text, '|' ORDER BY x::text)), '')"
                                                   " FROM public.%1 x").arg(t));
    }
    return out.join(QLatin1Char('\n'));
}

// Roles with their attributes, password hashes and groups.
QString rolePrint(const QString &db, const QString &which)
{
    // One entry per role: name, may log in, may create roles, md5 of the stored password, groups.
    // An office login looks like kovacs:true:false:<md5>:zv_office, and a role without password
    // has a dash. which is pasted in as the WHERE condition and refers to the role as a.
    return superValue(db, QStringLiteral(
        "SELECT string_agg(a.rolname || ':' || a.rolcanlogin || ':' || a.rolcreaterole || ':' || coalesce(md5(a.rolpassword), '-')"
        " || ':' || coalesce((SELECT string_agg(g.rolname, ',' ORDER BY g.rolname) FROM pg_auth_members m"
        " JOIN pg_roles g ON g.oid = m.roleid WHERE m.member = a.oid), ''), ';' ORDER BY a.rolname)"
        " FROM pg_authid a WHERE ") + which);
}

// Matches the login and its group alike. Roles are server-wide, so the postgres database serves as
// well as any other.
QString otherAppPrint() { return rolePrint(QStringLiteral("postgres"), QStringLiteral("a.rolname LIKE '%1%'").arg(otherApp())); }

// Roles of this database and of the earlier layout; owners and rights of the
// database's objects and of the database.
QString layoutPrint(const QString &db)
{
    QStringList names;
    for (const QString &r : oldRoles())
        names << QLatin1Char('\'') + r + QLatin1Char('\'');
    // Takes in roles that end in @ and this database's name, along with the shared names, so both
    // layouts and any mixture of them show up.
    const QString roles = rolePrint(db, QStringLiteral("a.rolname LIKE '%@' || current_database() OR a.rolname IN (%1)")
                                            .arg(names.join(QLatin1Char(','))));
    // An object with default rights has a NULL relacl. Without coalesce the whole entry would
    // become NULL, and string_agg would silently leave the object out.
    const QString objects = superValue(db, QStringLiteral(
        "SELECT string_agg(c.relname || ':' || c.relowner::regrole || ':' || coalesce(c.relacl::text, ''), ';' ORDER BY c.relname)"
        " FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace"));
    const QString database = superValue(db, QStringLiteral(
        "SELECT datdba::regrole || ':' || coalesce(datacl::text, '') FROM pg_database WHERE datname = current_database()"));
    return roles + QLatin1Char('\n') + objects + QLatin1Char('\n') + database;
}

// Chooses which logins get an md5 password instead of a SCRAM one. PostgreSQL salts md5 hashes
// with the role name, so renaming such a role clears its password, while a SCRAM secret survives
// the rename.
struct OldAccounts
{
    bool md5Office = false;
    bool md5Label = false;
};

// Turns a database of this build into one of the earlier build: the shared
// groups own the objects and hold the same rights, the logins are named after
// the users, and the database's own roles are gone. Roles that exist already
// (another database made by that build) are shared, as they were then.
bool makeOld(TestDb &t, const OldAccounts &how)
{
    const QString db = dbName(t);
    // The earlier build kept no change history: its schema goes, with the triggers that use it.
    QStringList sql{QStringLiteral("DROP SCHEMA zv_valtozas CASCADE")};
    // PostgreSQL has no CREATE ROLE IF NOT EXISTS; catching duplicate_object lets a second
    // database reuse the groups the first one made.
    for (const QString &g : {QStringLiteral("admin"), QStringLiteral("office"), QStringLiteral("readonly"), QStringLiteral("label")})
        sql << QStringLiteral("DO $$ BEGIN CREATE ROLE zv_%1 NOLOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$").arg(g);
    // Appends the statements for one login. password_encryption must be set before ALTER ROLE,
    // because it decides the form in which the password is stored. For a role that exists already
    // the attributes stay, but the password is set again and the membership granted again.
    auto login = [&](const QString &name, const QString &group, const QString &pwd, bool md5, const QString &attrs) {
        sql << QStringLiteral("SET password_encryption = '%1'").arg(md5 ? QStringLiteral("md5") : QStringLiteral("scram-sha-256"))
            << QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN %2; EXCEPTION WHEN duplicate_object THEN NULL; END $$").arg(name, attrs)
            << QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(name, pwd)
            << QStringLiteral("GRANT zv_%1 TO %2").arg(group, name);
    };
    // The administrator's login alone gets CREATEROLE; after the move the test expects no login of
    // the database to have it.
    login(QStringLiteral("admin"), QStringLiteral("admin"), TestDb::AdminPassword, false, QStringLiteral("CREATEROLE"));
    login(QStringLiteral("kovacs"), QStringLiteral("office"), kOfficePwd, how.md5Office, QStringLiteral("NOCREATEROLE"));
    login(QStringLiteral("olvaso"), QStringLiteral("readonly"), kReaderPwd, false, QStringLiteral("NOCREATEROLE"));
    // This password comes from the settings file of t. As cimke is shared, calling makeOld() for a
    // second database replaces it with that file's value.
    login(QStringLiteral("cimke"), QStringLiteral("label"), labelPwd(t), how.md5Label, QStringLiteral("NOCREATEROLE"));
    // The DO block reads the rights of the groups named after the database and grants the same to
    // the shared ones, cutting the name at the @: zv_office@db becomes zv_office. The owner's
    // entries are skipped, since REASSIGN OWNED hands ownership over next. This has to happen
    // while the new groups and their rights still exist.
    sql << QStringLiteral("RESET password_encryption")
        // The same table rights, given to the shared groups.
        << QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN"
                          " SELECT c.oid::regclass AS obj, CASE c.relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END AS kind,"
                          " a.privilege_type AS priv, g.rolname AS grp FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a"
                          " JOIN pg_roles g ON g.oid = a.grantee WHERE g.rolname LIKE 'zv\\_%@' || current_database()"
                          " AND g.oid <> c.relowner LOOP"
                          " EXECUTE format('GRANT %s ON %s %s TO %I', r.priv, r.kind, r.obj, split_part(r.grp, '@', 1));"
                          " END LOOP; END $$")
        << QStringLiteral("REASSIGN OWNED BY \"zv_admin@%1\" TO zv_admin").arg(db)
        << QStringLiteral("GRANT CONNECT ON DATABASE %1 TO zv_admin, zv_office, zv_readonly, zv_label").arg(db);
    if (!superSql(db, sql))
        return false;
    DbRows r;
    // false sorts before true, so the logins come first and the zv_ groups after them.
    if (!superSql(db, {QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname LIKE '%@' || current_database()"
                                      " ORDER BY starts_with(rolname, 'zv_')")},
                  &r))
        return false;
    QStringList drop;
    // DROP ROLE refuses while a role still holds rights, so DROP OWNED clears them first. It would
    // also delete objects the role owns, which is why REASSIGN OWNED had to run before.
    for (const auto &row : r.rows)
        drop << QStringLiteral("DROP OWNED BY \"%1\"").arg(row[0].toString()) << QStringLiteral("DROP ROLE \"%1\"").arg(row[0].toString());
    // The settings must name the label login as the shared layout does, without the database's
    // name.
    return superSql(db, drop)
           && CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_UID"), QStringLiteral("cimke"), t.iniPath());
}

// Another application's login on the same server.
bool makeOtherApp()
{
    // The group is created first because IN ROLE needs it to exist.
    return superSql(QStringLiteral("postgres"),
                    {QStringLiteral("CREATE ROLE %1_csoport NOLOGIN").arg(otherApp()),
                     QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %1_csoport").arg(otherApp(), kOtherPwd)});
}

// Tries a server role under its exact name. groupOf() differs in going through the fixture's
// connect() with the name a user types.
bool serverLogin(const QString &db, const QString &role, const QString &password)
{
    DbConnection c;
    return c.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(db), QString(), role, password, true});
}

// Drops what the earlier layout left on the server, after the databases went.
struct RoleCleanup
{
    // Being a destructor, it also runs when a failed check leaves the test early. IF EXISTS passes
    // over roles the upgrade has already removed, and one failed drop does not stop the others.
    ~RoleCleanup()
    {
        DbConnection c;
        if (superOpen(c, QStringLiteral("postgres")))
            for (const QString &r : oldRoles())
                c.execRaw(QStringLiteral("DROP ROLE IF EXISTS %1").arg(r));
    }
};

// Returns an empty string when the login fails, so one comparison tests both the password and the
// group.
QString groupOf(TestDb &t, const QString &user, const QString &password)
{
    DbConnection c;
    return t.connect(c, user, password) ? c.group() : QString();
}

// Empty both when the login fails and when the call is refused; the names are upper-cased for
// comparison.
QStringList userList(TestDb &t, const QString &user, const QString &password)
{
    DbConnection c;
    DbRows r;
    QStringList out;
    if (t.connect(c, user, password) && c.call(QStringLiteral("viw_Users"), {}, &r))
        for (const auto &row : r.rows)
            out << row.value(0).toString().toUpper();
    return out;
}

} // namespace

// Each test builds its own databases in the shared layout, runs the real upgrade and compares the
// server before and after. They need PostgreSQL and are skipped where the fixture does not offer
// it.
class TestOldAccounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    // A database of the earlier build, alone on the server, moves over whole:
    // the same passwords log in, the data and the rights stay, the old roles
    // go, the other application is untouched, and a second run changes nothing.
    void upgradeMovesOldAccounts_data()
    {
        // At most one login has an md5 password in a row, so each consequence shows up by itself.
        QTest::addColumn<bool>("md5Office");
        QTest::addColumn<bool>("md5Label");
        QTest::newRow("scram") << false << false;
        QTest::newRow("md5 office") << true << false;
        QTest::newRow("md5 label") << false << true;
    }
    void upgradeMovesOldAccounts()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("server engine only");
        QFETCH(bool, md5Office);
        QFETCH(bool, md5Label);
        // Declared before the fixture on purpose: locals are destroyed in reverse order, so the
        // database goes first and the roles, no longer needed by it, can be dropped.
        RoleCleanup cleanup;
        TestDb t(Engine::Postgres, true);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        const QString db = dbName(t);
        // Taken before makeOld(), so the final comparison covers the step back as well as the
        // upgrade.
        const QString data = dataPrint(db);
        QVERIFY(!data.isEmpty());
        QVERIFY(makeOld(t, {md5Office, md5Label}));
        QVERIFY(makeOtherApp());
        // Kept to show later that the renamed role holds the same stored secret, not merely one
        // made from the same password.
        const QString officeHash = superValue(db, QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = 'kovacs'"));
        const QString otherBefore = otherAppPrint();
        // Makes sure the print really contains the other application's roles; otherwise the later
        // comparison could be between two empty results.
        QVERIFY(otherBefore.contains(otherApp() + QStringLiteral("_csoport")));
        // Locked out as it stands: the old role works, the login name does not.
        QVERIFY(serverLogin(db, QStringLiteral("admin"), TestDb::AdminPassword));
        QCOMPARE(groupOf(t, QStringLiteral("ADMIN"), TestDb::AdminPassword), QString());

        // ADMIN's password is the whole input, so the other accounts have to move without theirs
        // being typed.
        Run r = admin(t.iniPath(), {QStringLiteral("upgrade")}, TestDb::AdminPassword + QLatin1Char('\n'));
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        QVERIFY2(r.out.contains(QStringLiteral("átkerültek")), qPrintable(r.out));
        // The hint to set a new password must appear exactly when the office login lost its md5
        // password.
        QCOMPARE(r.out.contains(QStringLiteral("user passwd kovacs")), md5Office);
        // Not even in the md5 label row: the label's password is in the settings file, and the
        // login as cimke below must work with it.
        QVERIFY(!r.out.contains(QStringLiteral("user passwd cimke")));

        QCOMPARE(groupOf(t, QStringLiteral("ADMIN"), TestDb::AdminPassword), QStringLiteral("admin"));
        QCOMPARE(groupOf(t, QStringLiteral("olvaso"), kReaderPwd), QStringLiteral("readonly"));
        QCOMPARE(groupOf(t, QStringLiteral("cimke"), labelPwd(t)), QStringLiteral("label"));
        QCOMPARE(groupOf(t, QStringLiteral("kovacs"), kOfficePwd), md5Office ? QString() : QStringLiteral("office"));
        if (md5Office) {
            // The renamed role is there but has no password, so nobody can log in with it until an
            // administrator sets one.
            QCOMPARE(superValue(db, QStringLiteral("SELECT rolpassword IS NULL FROM pg_authid WHERE rolname = 'kovacs@' || current_database()")),
                     QStringLiteral("true"));
            r = admin(t.iniPath(), {QStringLiteral("user"), QStringLiteral("passwd"), QStringLiteral("kovacs")},
                      TestDb::AdminPassword + QStringLiteral("\nKovacs-Uj-2\n"));
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QCOMPARE(groupOf(t, QStringLiteral("kovacs"), QStringLiteral("Kovacs-Uj-2")), QStringLiteral("office"));
        } else {
            // The rename kept the very same secret.
            QCOMPARE(superValue(db, QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = 'kovacs@' || current_database()")),
                     officeHash);
        }
        QCOMPARE(dataPrint(db), data);
        // The list holds the three personal accounts and leaves out cimke. The order is compared
        // too.
        QCOMPARE(userList(t, QStringLiteral("olvaso"), kReaderPwd),
                 (QStringList{QStringLiteral("ADMIN"), QStringLiteral("KOVACS"), QStringLiteral("OLVASO")}));
        // cimke has just logged in successfully above, so an empty list here means that the label
        // account gets no user list.
        QVERIFY(userList(t, QStringLiteral("cimke"), labelPwd(t)).isEmpty());
        {
            // Tries the delete on a connection of the reader's own, which the block closes again
            // before the catalogue checks.
            DbConnection reader;
            QVERIFY(t.connect(reader, QStringLiteral("olvaso"), kReaderPwd));
            QVERIFY(!reader.execRaw(QStringLiteral("DELETE FROM UGYFEL")));
        }

        // The earlier layout is gone, everything belongs to the database's own groups.
        QCOMPARE(superValue(db, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname IN"
                                               " ('admin', 'kovacs', 'olvaso', 'cimke', 'zv_admin', 'zv_office', 'zv_readonly', 'zv_label')")),
                 QStringLiteral("0"));
        // The role name contains an @, so it must stand in double quotes inside the regrole
        // literal; the server prints it with the same quotes in the next check.
        QCOMPARE(superValue(db, QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace"
                                               " AND relowner <> '\"zv_admin@%1\"'::regrole").arg(db)),
                 QStringLiteral("0"));
        QCOMPARE(superValue(db, QStringLiteral("SELECT datdba::regrole::text FROM pg_database WHERE datname = current_database()")),
                 QStringLiteral("\"zv_admin@%1\"").arg(db));
        // The print includes password hash and group membership, so even a reset to the same
        // password would show.
        QCOMPARE(otherAppPrint(), otherBefore);
        QVERIFY(serverLogin(QStringLiteral("postgres"), otherApp(), kOtherPwd));
        // No account of the database may change roles of the server.
        QCOMPARE(superValue(db, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolcanlogin AND rolcreaterole"
                                               " AND rolname LIKE '%@' || current_database()")),
                 QStringLiteral("0"));

        // The picture after the first upgrade, password hashes included, is what the second run
        // must leave as it is.
        const QString layout = layoutPrint(db);
        r = admin(t.iniPath(), {QStringLiteral("upgrade")}, TestDb::AdminPassword + QLatin1Char('\n'));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(!r.out.contains(QStringLiteral("átkerültek")));
        QCOMPARE(layoutPrint(db), layout);
        QCOMPARE(dataPrint(db), data);
    }

    // A move that fails part-way changes nothing, and runs through once the cause is gone.
    void failedMoveChangesNothing_data()
    {
        // cause holds the statements that get in the way of the move, mend those that remove the
        // obstacle, and reported a text the error message must contain.
        QTest::addColumn<QStringList>("cause");
        QTest::addColumn<QStringList>("mend");
        QTest::addColumn<QString>("reported");
        // An object the new admin group may not take over: its schema gives it no right.
        QTest::newRow("object in a foreign schema")
            << QStringList{"CREATE SCHEMA kulso", "CREATE TABLE kulso.tabla (x int)", "ALTER TABLE kulso.tabla OWNER TO zv_admin"}
            << QStringList{"DROP SCHEMA kulso CASCADE"} << "kulso";
        // Someone else's role already bears an account's new name.
        QTest::newRow("new name taken") << QStringList{"CREATE ROLE \"kovacs@%1\" LOGIN PASSWORD 'Idegen-1'"}
                                        << QStringList{"DROP ROLE \"kovacs@%1\""} << "kovacs@";
    }
    void failedMoveChangesNothing()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("server engine only");
        QFETCH(QStringList, cause);
        QFETCH(QStringList, mend);
        QFETCH(QString, reported);
        RoleCleanup cleanup;
        TestDb t(Engine::Postgres, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(makeOld(t, {}));
        const QString db = dbName(t);
        // The database's name is known only now, so the data rows carry %1: "kovacs@%1" becomes
        // kovacs@ and the name. Statements without %1 come out unchanged.
        for (QString &s : cause)
            s = s.arg(db);
        for (QString &s : mend)
            s = s.arg(db);
        // Comes after makeOld(), because the first row gives its table to zv_admin, which has to
        // exist by then.
        QVERIFY(superSql(db, cause));
        // Taken with the obstacle in place, so a foreign role named kovacs@ plus the database
        // belongs to the state that must be kept.
        const QString layout = layoutPrint(db);
        const QString data = dataPrint(db);
        Run r = admin(t.iniPath(), {QStringLiteral("upgrade")}, TestDb::AdminPassword + QLatin1Char('\n'));
        QCOMPARE(r.code, 1);
        // The message must say that the database is unchanged and also name the obstacle.
        QVERIFY2(r.err.contains(QStringLiteral("változatlan")) && r.err.contains(reported), qPrintable(r.err));
        QCOMPARE(layoutPrint(db), layout);
        QCOMPARE(dataPrint(db), data);
        // Besides the matching prints, the old administrator can really still log in.
        QVERIFY(serverLogin(db, QStringLiteral("admin"), TestDb::AdminPassword));

        QVERIFY(superSql(db, mend));
        // The same command, with nothing repaired but the cause, must now go through and keep the
        // accounts' passwords.
        r = admin(t.iniPath(), {QStringLiteral("upgrade")}, TestDb::AdminPassword + QLatin1Char('\n'));
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        QCOMPARE(groupOf(t, QStringLiteral("ADMIN"), TestDb::AdminPassword), QStringLiteral("admin"));
        QCOMPARE(groupOf(t, QStringLiteral("kovacs"), kOfficePwd), QStringLiteral("office"));
        QCOMPARE(dataPrint(db), data);
    }

    // Two databases of the earlier build share the groups and the logins: the
    // first one moved leaves them to the other, which keeps working, and takes
    // no right of theirs along.
    void sharedOldGroupsStay()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("server engine only");
        // Must be declared before both fixtures: roles can be dropped only when no database
        // depends on them any more.
        RoleCleanup cleanup;
        TestDb first(Engine::Postgres, true);
        TestDb second(Engine::Postgres, false);
        QVERIFY2(first.ok(), qPrintable(first.error()));
        QVERIFY2(second.ok(), qPrintable(second.error()));
        QVERIFY(makeOld(first, {}));
        // The shared label role has one password: the second file is a copy of the first.
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), labelPwd(first), second.iniPath()));
        // The shared roles exist by now, so their creation is passed over; passwords and
        // memberships are set again, this time with the second file's label password.
        QVERIFY(makeOld(second, {}));
        const QString db1 = dbName(first), db2 = dbName(second);
        const QString data1 = dataPrint(db1);
        // Includes the shared roles with their hashes, so a rename or a password change made while
        // moving the first database would show here.
        const QString secondLayout = layoutPrint(db2);

        Run r = admin(first.iniPath(), {QStringLiteral("upgrade")}, TestDb::AdminPassword + QLatin1Char('\n'));
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        // The output must name the other database and say that the shared roles stayed in place.
        QVERIFY2(r.out.contains(db2) && r.out.contains(QStringLiteral("helyükön maradtak")), qPrintable(r.out));
        // Unlike the move of a lone database, kovacs needs a new password here although the old
        // one is not md5: the shared login stays behind for the second database. ADMIN's password
        // was typed and the label's is in the settings file, so those two work at once.
        QVERIFY2(r.out.contains(QStringLiteral("user passwd kovacs")), qPrintable(r.out));
        QCOMPARE(groupOf(first, QStringLiteral("ADMIN"), TestDb::AdminPassword), QStringLiteral("admin"));
        QCOMPARE(groupOf(first, QStringLiteral("cimke"), labelPwd(first)), QStringLiteral("label"));
        QCOMPARE(groupOf(first, QStringLiteral("kovacs"), kOfficePwd), QString());
        QCOMPARE(dataPrint(db1), data1);

        // The second database is as it was; the old logins still work there, no longer in the first.
        QCOMPARE(layoutPrint(db2), secondLayout);
        // Each old login must open the second database and read a table there, while the same role
        // and password are turned away from the first.
        for (const QString &role : {QStringLiteral("admin"), QStringLiteral("kovacs")}) {
            const QString pwd = role == QLatin1String("admin") ? TestDb::AdminPassword : kOfficePwd;
            DbConnection c;
            QVERIFY(c.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(db2), QString(), role, pwd, true}));
            QVERIFY(c.execRaw(QStringLiteral("SELECT count(*) FROM UGYFEL")));
            QVERIFY(!serverLogin(db1, role, pwd));
        }
        // Counts rights still granted in the first database to groups whose names begin with zv_
        // and have no @, which are the shared ones.
        QCOMPARE(superValue(db1, QStringLiteral("SELECT count(*) FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a"
                                                " JOIN pg_roles g ON g.oid = a.grantee WHERE g.rolname LIKE 'zv\\_%' AND g.rolname NOT LIKE '%@%'")),
                 QStringLiteral("0"));

        // The second database moves over as well, with the same passwords.
        r = admin(second.iniPath(), {QStringLiteral("upgrade")}, TestDb::AdminPassword + QLatin1Char('\n'));
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        QCOMPARE(groupOf(second, QStringLiteral("ADMIN"), TestDb::AdminPassword), QStringLiteral("admin"));
        QCOMPARE(groupOf(second, QStringLiteral("cimke"), labelPwd(second)), QStringLiteral("label"));
        // Checks the first database once more, because moving the second one changes the shared
        // roles they had in common.
        QCOMPARE(groupOf(first, QStringLiteral("ADMIN"), TestDb::AdminPassword), QStringLiteral("admin"));
    }
};

// Generates main() without a GUI; the moc output is included below because the test class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestOldAccounts)
#include "tst_oldaccounts.moc"
