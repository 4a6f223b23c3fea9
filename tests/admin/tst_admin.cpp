#include "DbFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
struct Run
{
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
        p.start(qEnvironmentVariable("ZV_PROGRAM_DIR") + QStringLiteral("/zaveduve-admin"),
                QStringList{QStringLiteral("--ini"), ini} + args);
        p.write(input.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(120000);
        return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    void accountsAndCalls_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void accountsAndCalls()
    {
        QFETCH(Engine, engine);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zaveduve.ini"));
        const QString dbname = QStringLiteral("zvadm_%1").arg(QCoreApplication::applicationPid());
        TestDb::writeIni(ini, engine,
                         engine == Engine::Sqlite ? dir.filePath(QStringLiteral("Data/Proc.Mdb")) : TestDb::pgConnInfo(dbname),
                         dir.filePath(QStringLiteral("Data/Rovovir.Mdw")));
        QStringList create{QStringLiteral("create"), QStringLiteral("--demo")};
        QString serverPw;
        if (engine == Engine::Postgres) {
            create << QStringLiteral("--server-admin") << qEnvironmentVariable("ZV_PG_USER");
            serverPw = qEnvironmentVariable("ZV_PG_PASSWORD") + QLatin1Char('\n');
        }
        Run r = admin(ini, create, serverPw + QStringLiteral("Titok-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(!r.err.contains(QStringLiteral("Titok-1")));
        r = admin(ini, create, serverPw + QStringLiteral("Titok-1\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("már létezik")));

        r = admin(ini, {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("rpc_GetUserID"), QStringLiteral("UID=admin")},
                  QStringLiteral("Titok-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].toUpper(), QStringLiteral("LOGNEV\tNEV"));
        QVERIFY(lines[1].startsWith(QStringLiteral("ADMIN\t")));

        // Refusals come back as the program's classified messages, exit code 1.
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("rpc_GetRParam")}, QStringLiteral("rossz\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Bejelentkezési hibaüzenet")));
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("rpc_GetSemmi")}, QStringLiteral("Titok-1\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("nem található")));
        const QString labelPwd = CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, ini);
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("cimke"), QStringLiteral("rpc_GetUserID")}, labelPwd + QLatin1Char('\n'));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Nincs jogosultsága a művelet végrehajtására!")), qPrintable(r.err));
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("cimke"), QStringLiteral("rpc_GetLabMess")}, labelPwd + QLatin1Char('\n'));
        QCOMPARE(r.code, 0);

        // Accounts: add, change password, remove; only an administrator may.
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("irodista"), QStringLiteral("office")},
                  QStringLiteral("Titok-1\nIroda-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = admin(ini, {QStringLiteral("call"), QStringLiteral("irodista"), QStringLiteral("viw_Users")}, QStringLiteral("Iroda-1\n"));
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.toUpper().contains(QStringLiteral("IRODISTA")));
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("masik"), QStringLiteral("office"),
                        QStringLiteral("--as"), QStringLiteral("irodista")},
                  QStringLiteral("Iroda-1\nx\n"));
        QCOMPARE(r.code, 1);
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("masik"), QStringLiteral("gazda")},
                  QStringLiteral("Titok-1\nx\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Ismeretlen csoport")));
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("passwd"), QStringLiteral("irodista")}, QStringLiteral("Titok-1\nUj-2\n"));
        QCOMPARE(r.code, 0);
        QCOMPARE(admin(ini, {QStringLiteral("call"), QStringLiteral("irodista"), QStringLiteral("rpc_GetRParam")}, QStringLiteral("Iroda-1\n")).code, 1);
        QCOMPARE(admin(ini, {QStringLiteral("call"), QStringLiteral("irodista"), QStringLiteral("rpc_GetRParam")}, QStringLiteral("Uj-2\n")).code, 0);
        r = admin(ini, {QStringLiteral("user"), QStringLiteral("del"), QStringLiteral("irodista")}, QStringLiteral("Titok-1\n"));
        QCOMPARE(r.code, 0);
        QCOMPARE(admin(ini, {QStringLiteral("call"), QStringLiteral("irodista"), QStringLiteral("rpc_GetRParam")}, QStringLiteral("Uj-2\n")).code, 1);
        r = admin(ini, {QStringLiteral("upgrade")}, QStringLiteral("Titok-1\n"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(admin(ini, {QStringLiteral("bogus")}, QString()).code, 2);

        if (engine == Engine::Postgres) {
            DbConnection server;
            QVERIFY(server.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(QStringLiteral("postgres")), QString(),
                                 qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD")}));
            server.execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dbname));
        }
    }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
