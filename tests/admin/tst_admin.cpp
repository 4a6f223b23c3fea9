/*
 * Runs the command-line program zaveduve-admin as a child process and checks its exit code, its
 * two output channels and the files it leaves behind. The runs go through admin(), which passes
 * the settings file by --ini and the passwords line by line on standard input. accountsAndCalls is
 * one long story whose later steps rely on the accounts and passwords of the earlier ones, so its
 * order matters. labelHashCheap also opens the SQLite workgroup file directly to look at the
 * stored hashes.
 */
#include "DbFixture.h"
#include "DbInstaller.h"
#include "Workgroup.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using Engine = DbConnection::Engine;
// Qt Test keeps column values in a QVariant; this makes the enum known to Qt's type system for
// addColumn<Engine> and QFETCH.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// What one finished child process left: exit code, standard output and standard error.
struct Run
{
    // Differs from the codes 0, 1 and 2 the tests expect, so a Run that was not filled in cannot
    // pass for a result.
    int code = -1;
    QString out, err;
};
}

// Drives zaveduve-admin as a batch user would: arguments, passwords on standard input.
class TestAdmin : public QObject
{
    Q_OBJECT

    Run admin(const QString &ini, const QStringList &args, const QString &input)
    {
        QProcess p;
        // ZV_PROGRAM_DIR must hold the folder of the built program. The --ini pair goes before the
        // command, so callers list just the command and its own arguments.
        p.start(qEnvironmentVariable("ZV_PROGRAM_DIR") + QStringLiteral("/zaveduve-admin"),
                QStringList{QStringLiteral("--ini"), ini} + args);
        p.write(input.toUtf8());
        // Ends the child's input after the buffered bytes. A program that asks for one password
        // more than the test supplied then meets end of input instead of waiting for it.
        p.closeWriteChannel();
        // Up to two minutes, against Qt's default of 30 seconds, since creating a database can
        // take longer than an ordinary call.
        p.waitForFinished(120000);
        // Both channels are decoded as UTF-8, so the accented Hungarian messages compare correctly
        // with the literals below.
        return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    // When a check fails in initTestCase, Qt Test runs none of the test functions, so a required
    // but absent server shows up as a failure.
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    void accountsAndCalls_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    // Takes one fresh database through creation, calls, refusals, account changes and an upgrade,
    // once for each engine the fixture offers.
    void accountsAndCalls()
    {
        QFETCH(Engine, engine);
        // Deleted with its contents at the end of the test, which takes the settings, the
        // workgroup file and the SQLite database along.
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zaveduve.ini"));
        // The process id keeps simultaneous runs apart on a shared server: process 4711 works in
        // zvadm_4711.
        const QString dbname = QStringLiteral("zvadm_%1").arg(QCoreApplication::applicationPid());
        TestDb::writeIni(ini, engine,
                         engine == Engine::Sqlite ? dir.filePath(QStringLiteral("Data/Proc.Mdb")) : TestDb::pgConnInfo(dbname),
                         dir.filePath(QStringLiteral("Data/Rovovir.Mdw")));
        QStringList create{QStringLiteral("create"), QStringLiteral("--demo")};
        QString serverPw;
        // The server administrator's password is the first input line, ahead of the new ADMIN
        // password. For SQLite serverPw stays empty, so the same expression below suits both
        // engines.
        if (engine == Engine::Postgres) {
            create << QStringLiteral("--server-admin") << qEnvironmentVariable("ZV_PG_USER");
            serverPw = qEnvironmentVariable("ZV_PG_PASSWORD") + QLatin1Char('\n');
        }
        Run r = admin(ini, create, serverPw + QStringLiteral("Titok-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The password typed in must not be echoed among the prompts and messages.
        QVERIFY(!r.err.contains(QStringLiteral("Titok-1")));
        // Every demo employee's login is an account, so the employee can be saved.
        const QStringList staff{"VARGAL", "NAGYP", "SZABOI", "TOTHG", "HORVATHZS", "MOLNARA"};
        for (const QString &n : staff)
            QVERIFY2(r.out.contains(n), qPrintable(r.out));
        {
            const Run users = admin(ini, {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("viw_Users")},
                                    QStringLiteral("Titok-1\n"));
            QVERIFY2(users.code == 0, qPrintable(users.err));
            // Upper-casing the output makes the check independent of the case in which the list
            // spells the names.
            for (const QString &n : staff)
                QVERIFY2(users.out.toUpper().contains(n), qPrintable(users.out));
        }
        // The same command again must stop at the existing database and say so, not overwrite it.
        r = admin(ini, create, serverPw + QStringLiteral("Titok-1\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("már létezik")));

        // Parameters are given as NAME=value. The lower-case value must still find the account
        // stored as ADMIN.
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("rpc_GetUserID"), QStringLiteral("UID=admin")},
                  QStringLiteral("Titok-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Dropping empty parts removes the piece after the final newline, so 2 means the header
        // and exactly one data row, with tabs between the fields.
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("LOGNEV\tNEV"));
        QVERIFY(lines[1].startsWith(QStringLiteral("ADMIN\t")));

        // Refusals come back as the program's classified messages, exit code 1.
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("rpc_GetRParam")}, QStringLiteral("rossz\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Bejelentkezési hibaüzenet")));
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("rpc_GetSemmi")}, QStringLiteral("Titok-1\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("nem található")));
        // create wrote the label account's password into the settings file; the test has to read
        // it there to log in as cimke.
        const QString labelPwd = CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, ini);
        // The login is good here, so the refusal concerns rights: the label account may not call
        // rpc_GetUserID but may call rpc_GetLabMess just below.
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("cimke"), QStringLiteral("rpc_GetUserID")}, labelPwd + QLatin1Char('\n'));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Nincs jogosultsága a művelet végrehajtására!")), qPrintable(r.err));
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("cimke"), QStringLiteral("rpc_GetLabMess")}, labelPwd + QLatin1Char('\n'));
        QCOMPARE(r.code, 0);

        // Accounts: add, change password, remove; only an administrator may.
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("irodista"), QStringLiteral("office")},
                  QStringLiteral("Titok-1\nIroda-1\n"));
        // Two input lines went in: the password of the acting ADMIN, then the one for the new
        // account, which the next call logs in with.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("irodista"), QStringLiteral("viw_Users")}, QStringLiteral("Iroda-1\n"));
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.toUpper().contains(QStringLiteral("IRODISTA")));
        // With --as the first input line is the password of the named account instead of ADMIN's;
        // an office account is refused.
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("masik"), QStringLiteral("office"),
                        QStringLiteral("--as"), QStringLiteral("irodista")},
                  QStringLiteral("Iroda-1\nx\n"));
        QCOMPARE(r.code, 1);
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("masik"), QStringLiteral("gazda")},
                  QStringLiteral("Titok-1\nx\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Ismeretlen csoport")));
        // The input is again ADMIN's password followed by the new one. The next two calls show
        // that the old password stops working and the new one works.
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("passwd"), QStringLiteral("irodista")}, QStringLiteral("Titok-1\nUj-2\n"));
        QCOMPARE(r.code, 0);
        QCOMPARE(admin(ini, {QStringLiteral("call"), QStringLiteral("irodista"), QStringLiteral("rpc_GetRParam")}, QStringLiteral("Iroda-1\n")).code, 1);
        QCOMPARE(admin(ini, {QStringLiteral("call"), QStringLiteral("irodista"), QStringLiteral("rpc_GetRParam")}, QStringLiteral("Uj-2\n")).code, 0);
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("del"), QStringLiteral("irodista")}, QStringLiteral("Titok-1\n"));
        QCOMPARE(r.code, 0);
        // Uses the password that was valid until the removal, so the failure can come from the
        // missing account alone.
        QCOMPARE(admin(ini, {QStringLiteral("call"), QStringLiteral("irodista"), QStringLiteral("rpc_GetRParam")}, QStringLiteral("Uj-2\n")).code, 1);
        r = admin(ini, {QStringLiteral("upgrade")}, QStringLiteral("Titok-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Worded so that no article has to agree with the number.
        QVERIFY2(r.out.endsWith(QStringLiteral("Az adatbázis sémaváltozata: %1.\n").arg(DbInstaller::ShippedVersion())),
                 qPrintable(r.out));
        // An unknown command ends with 2, which lets a script tell wrong usage from a refused
        // operation, code 1.
        QCOMPARE(admin(ini, {QStringLiteral("bogus")}, QString()).code, 2);

        // The server database lies outside the temporary folder and has to be dropped separately.
        if (engine == Engine::Postgres)
            QVERIFY(TestDb::dropServerDatabase(dbname));
    }

    // The label account's random password gets a cheap hash, at create and
    // at the upgrade of a workgroup file an earlier build wrote; the real
    // accounts keep the full cost, and a wrong password changes nothing.
    void labelHashCheap()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zaveduve.ini"));
        const QString wg = dir.filePath(QStringLiteral("Data/Rovovir.Mdw"));
        TestDb::writeIni(ini, Engine::Sqlite, dir.filePath(QStringLiteral("Data/Proc.Mdb")), wg);
        Run r = admin(ini, {QStringLiteral("create")}, QStringLiteral("Titok-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString labelPwd = CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, ini);
        QVERIFY(!labelPwd.isEmpty());
        const QString conn = QStringLiteral("wg");
        // Reads the hash afresh through the named connection at each call, so it sees what the
        // child process wrote meanwhile. A failed query or an unknown user gives an empty string.
        auto hashOf = [&](const QString &user) {
            QSqlQuery q(QSqlDatabase::database(conn));
            q.prepare(QStringLiteral("SELECT Hash FROM Users WHERE Name = ?"));
            q.addBindValue(user);
            return q.exec() && q.next() ? q.value(0).toString() : QString();
        };
        {
            // The inner block ends the life of db and q before removeDatabase() at the end, while
            // the connection itself stays open under its name for hashOf().
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(wg);
            QVERIFY(db.open());
            QVERIFY(Workgroup::isCheap(hashOf(QStringLiteral("cimke"))));
            // A missing row would give an empty string, which tells nothing about the cost, so
            // presence is checked first.
            QVERIFY(!hashOf(QStringLiteral("ADMIN")).isEmpty());
            QVERIFY(!Workgroup::isCheap(hashOf(QStringLiteral("ADMIN"))));
            // As an earlier build left it.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE Users SET Hash = ? WHERE Name = 'cimke'"));
            q.addBindValue(Workgroup::hashPassword(labelPwd, Workgroup::Cost::Full));
            QVERIFY(q.exec());
            QVERIFY(!Workgroup::isCheap(hashOf(QStringLiteral("cimke"))));
        }
        QString error;
        const QString full = hashOf(QStringLiteral("cimke"));
        // Neither a wrong password nor a real account counts as an error: both calls return true,
        // and the checks after them show that the hashes stayed as they were.
        QVERIFY(Workgroup::cheapenLabel(wg, QStringLiteral("cimke"), QStringLiteral("nem-ez"), &error));
        QVERIFY(Workgroup::cheapenLabel(wg, QStringLiteral("ADMIN"), QStringLiteral("Titok-1"), &error));
        QCOMPARE(hashOf(QStringLiteral("cimke")), full);
        QVERIFY(!Workgroup::isCheap(hashOf(QStringLiteral("ADMIN"))));

        // The input holds ADMIN's password alone; the label's hash must become cheap without
        // anyone typing the label's password.
        r = admin(ini, {QStringLiteral("upgrade")}, QStringLiteral("Titok-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(Workgroup::isCheap(hashOf(QStringLiteral("cimke"))));
        QVERIFY(!Workgroup::isCheap(hashOf(QStringLiteral("ADMIN"))));
        // The cheap hash must still accept the label's password and refuse another one.
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("cimke"), QStringLiteral("rpc_GetLabMess")}, labelPwd + QLatin1Char('\n'));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("cimke"), QStringLiteral("rpc_GetLabMess")}, QStringLiteral("nem-ez\n"));
        QCOMPARE(r.code, 1);
        QSqlDatabase::removeDatabase(conn);
    }

    // The header names are the query's own spelling, the same on both engines.
    void callHeaderAsDeclared_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("header");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // PostgreSQL folds unquoted names to lower case, so a header taken straight from the
            // server would read kodtip, not KODTIP.
            QTest::newRow(qPrintable(n + " plain")) << e << "SELECT KODTIP, KODENEV FROM KODSZOT ORDER BY KODTIP, KODERT"
                                                    << "KODTIP\tKODENEV";
            // Mixed-case aliases, over a column written in lower case, must come back exactly as
            // written.
            QTest::newRow(qPrintable(n + " aliases")) << e << "SELECT KODTIP AS KodTipus, kodenev AS Megnevezes, KODERT FROM KODSZOT ORDER BY 1, 3"
                                                      << "KodTipus\tMegnevezes\tKODERT";
            // With a star the query spells no column names, yet both engines must agree on them.
            QTest::newRow(qPrintable(n + " star")) << e << "SELECT * FROM KODSZOT WHERE KODTIP = '01' ORDER BY KODERT"
                                                   << "KODTIP\tKODERT\tKODENEV";
        }
    }
    void callHeaderAsDeclared()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, sql);
        QFETCH(QString, header);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        // Stores the row's SQL under a name, so that the program can run it through call like its
        // own queries.
        QVERIFY(t.addQuery(QStringLiteral("viw_FejlecTeszt"), {}, sql));
        const Run r = admin(t.iniPath(), {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("viw_FejlecTeszt")},
                            TestDb::AdminPassword + QLatin1Char('\n'));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 2);
        // Compares the beginning of the line, which leaves room for further columns.
        QVERIFY2(lines[0].startsWith(header), qPrintable(lines[0]));
    }

    // A wrong driver is reported with the settings file that was read.
    void driverMessageNamesTheSettingsFile()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("gyar.ini"));
        // The file holds this one entry and no database exists, so the driver name is what the
        // program must stumble over.
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("DRIVER"), QStringLiteral("{Nincs}"), ini));
        const Run r = admin(ini, {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("rpc_GetRParam")},
                            QStringLiteral("x\n"));
        QCOMPARE(r.code, 1);
        // Folder and file name are quoted separately: /tmp/x/gyar.ini must appear as '/tmp/x/' and
        // 'gyar.ini'.
        QVERIFY2(r.err.contains(QStringLiteral("'") + QFileInfo(ini).absolutePath() + QStringLiteral("/'")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("'gyar.ini'")), qPrintable(r.err));
        QVERIFY(!r.err.contains(QStringLiteral("zaveduve-admin")));
    }
};

// Supplies main() with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
