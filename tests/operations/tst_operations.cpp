#include "Archive.h"
#include "DbFixture.h"
#include "DbInstaller.h"
#include "MessageRecorder.h"
#include "Operations.h"
#include "PlantGenerator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <csignal>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {

// Every table's rows and checksum, as the operations see them.
QMap<QString, QPair<qint64, QByteArray>> tableSums(TestDb &db)
{
    QMap<QString, QPair<qint64, QByteArray>> out;
    DbConnection cnn;
    if (!db.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword))
        return out;
    QList<TableData::Table> tables;
    QString error;
    if (!TableData::ListTables(cnn, &tables, &error))
        return out;
    for (const TableData::Table &t : tables) {
        TableData::Sum s;
        if (TableData::Checksum(cnn, t, &s, &error))
            out.insert(s.table, {s.rows, s.sha256});
    }
    return out;
}

qint64 count(TestDb &db, const QString &sql)
{
    DbRows r;
    return db.adminSql(sql, {}, &r) && !r.rows.isEmpty() ? r.rows[0][0].toLongLong() : -1;
}

// Another workstation saving records of two rows each, one transaction per record.
class Saver : public QThread
{
public:
    Saver(DbConnection::Settings s, int records) : m_settings(std::move(s)), m_records(records) {}
    std::atomic<int> saved{0};
    std::atomic<int> failed{0};
    qint64 slowestMs = 0;

    void run() override
    {
        DbConnection cnn;
        if (!cnn.open(m_settings)) {
            failed = m_records;
            return;
        }
        for (int i = 0; i < m_records; ++i) {
            QElapsedTimer t;
            t.start();
            const int key = 50000 + i;
            const bool ok = cnn.beginTransaction() == 1
                            && cnn.execRaw(QStringLiteral("INSERT INTO UGYFEL (UGYFID, NEV) VALUES (?, ?)"), {key, QStringLiteral("MENT %1").arg(i)})
                            && cnn.execRaw(QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (?, ?, ?)"),
                                           {key, key, QStringLiteral("MENT %1").arg(i)})
                            && cnn.commit();
            if (!ok) {
                cnn.rollback();
                ++failed;
            } else {
                ++saved;
            }
            slowestMs = qMax(slowestMs, t.elapsed());
        }
    }

private:
    DbConnection::Settings m_settings;
    int m_records;
};

struct Run
{
    int code = -1;
    QString out, err;
};

Run admin(const QString &ini, const QStringList &args, const QString &input)
{
    QProcess p;
    p.start(qEnvironmentVariable("ZV_PROGRAM_DIR") + QStringLiteral("/zaveduve-admin"), QStringList{QStringLiteral("--ini"), ini} + args);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString serverIni(const QString &folder, const QString &dbname)
{
    const QString ini = folder + QStringLiteral("/szerver.ini");
    TestDb::writeIni(ini, Engine::Postgres, TestDb::pgConnInfo(dbname), QString());
    return ini;
}

bool serverHasDatabase(const QString &dbname)
{
    DbConnection su;
    DbRows r;
    return su.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(QStringLiteral("postgres")), QString(),
                    qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD"), true})
           && su.execRaw(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {dbname}, &r) && !r.rows.isEmpty();
}

} // namespace

class TestOperations : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    MessageRecorder m_msgs;  // a box shown here, or while a transaction is held, fails the test

    void engines()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }
    void cleanup() { QVERIFY2(m_msgs.boxes.isEmpty(), qPrintable(m_msgs.texts())); }

    // Saves go on during the backup; the copy holds each record whole or not at all.
    void backupWhileSaving_data() { engines(); }
    void backupWhileSaving()
    {
        QFETCH(Engine, engine);
        TestDb live(engine, true);
        QVERIFY2(live.ok(), qPrintable(live.error()));
        Saver saver(live.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), 1000);
        saver.start();
        QElapsedTimer wait;
        wait.start();
        while (saver.saved < 50 && saver.isRunning() && wait.elapsed() < 60000)
            QThread::msleep(2);
        const Operations::Result b =
            Operations::Backup(live.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), m_dir.filePath(TestDb::engineName(engine)), nullptr);
        const int savedMeanwhile = saver.saved;
        QVERIFY(saver.wait(300000));
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(saver.failed.load(), 0);
        QCOMPARE(saver.saved.load(), 1000);
        QCOMPARE(count(live, QStringLiteral("SELECT COUNT(*) FROM TERMEK WHERE NEV LIKE 'MENT %'")), 1000);
        QVERIFY2(saver.slowestMs < 3000, qPrintable(QString::number(saver.slowestMs)));

        TestDb target(engine, false);
        QVERIFY2(target.ok(), qPrintable(target.error()));
        const Operations::Result r = Operations::Restore(b.path, target.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), false, nullptr);
        QVERIFY2(r.ok, qPrintable(r.error));
        const qint64 customers = count(target, QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE NEV LIKE 'MENT %'"));
        QVERIFY2(customers >= 50 && customers <= 1000, qPrintable(QString::number(customers)));
        QCOMPARE(count(target, QStringLiteral("SELECT COUNT(*) FROM TERMEK T JOIN UGYFEL U ON U.UGYFID = T.UGYFID"
                                              " WHERE T.NEV LIKE 'MENT %' AND U.NEV = T.NEV")),
                 customers);
        QCOMPARE(count(target, QStringLiteral("SELECT COUNT(*) FROM TERMEK WHERE NEV LIKE 'MENT %'")), customers);
        qInfo("%d records saved while the backup ran; the copy holds %lld of them", savedMeanwhile, customers);
        if (engine == Engine::Sqlite) {
            DbRows ic;
            QVERIFY(target.adminSql(QStringLiteral("PRAGMA integrity_check"), {}, &ic));
            QCOMPARE(ic.rows.value(0).value(0).toString(), QStringLiteral("ok"));
        }
        // The restored database is the program's: the office account of the backup logs in.
        DbConnection office;
        QVERIFY(target.connect(office, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QCOMPARE(office.group(), QStringLiteral("admin"));
    }

    // A restore that must not happen changes nothing; an older backup is upgraded.
    void restoreRefusals_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " damaged")) << e << "damaged" << "A mentés sérült";
            QTest::newRow(qPrintable(n + " newer")) << e << "newer" << "A mentés újabb sémaváltozatú";
            QTest::newRow(qPrintable(n + " target holds data")) << e << "notEmpty" << "A cél adatbázisban már vannak adatok";
            QTest::newRow(qPrintable(n + " not an administrator")) << e << "rights" << "Nincs jogosultsága a művelet végrehajtására!";
            QTest::newRow(qPrintable(n + " older, replaced")) << e << "older" << "";
        }
    }
    void restoreRefusals()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestDb source(engine, true);
        TestDb target(engine, false);
        QVERIFY2(source.ok() && target.ok(), qPrintable(source.error() + target.error()));
        QVERIFY(target.addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
        const int shipped = DbInstaller::ShippedVersion();
        if (kind == QLatin1String("older"))
            QVERIFY(source.adminSql(QStringLiteral("UPDATE ZVVERSION SET VERSION = ?"), {shipped - 1}));
        QTemporaryDir dir;
        Operations::Result b = Operations::Backup(source.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword),
                                                  dir.filePath(QStringLiteral("m.zip")), nullptr);
        QVERIFY2(b.ok, qPrintable(b.error));
        QString archive = b.path;
        if (kind == QLatin1String("damaged")) {
            QFile f(archive);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 at = f.size() * 6 / 10;
            f.seek(at);
            QByteArray bytes = f.read(64);
            for (char &c : bytes)
                c = char(~c);
            f.seek(at);
            f.write(bytes);
        } else if (kind == QLatin1String("newer")) {
            Archive::Manifest m;
            QString error;
            QVERIFY(Archive::ReadManifest(archive, &m, &error));
            QList<QPair<QString, QString>> files;
            for (const Archive::File &file : m.files) {
                QVERIFY2(Archive::Extract(archive, m, file.name, dir.filePath(file.name), {}, &error), qPrintable(error));
                files << qMakePair(file.name, dir.filePath(file.name));
            }
            m.schemaVersion = shipped + 1;
            archive = dir.filePath(QStringLiteral("ujabb.zip"));
            QVERIFY2(Archive::Write(archive, m, files, {}, &error), qPrintable(error));
        }
        TestDb &into = kind == QLatin1String("notEmpty") ? source : target;
        const auto before = tableSums(into);
        QVERIFY(!before.isEmpty());
        if (kind == QLatin1String("rights")) {
            const Operations::Result r = Operations::Backup(target.settings(QStringLiteral("irodista"), QStringLiteral("Iroda-1")),
                                                            dir.filePath(QStringLiteral("iroda.zip")), nullptr);
            QVERIFY(!r.ok);
            QCOMPARE(r.error, message);
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("iroda.zip"))));
        }
        const QString user = kind == QLatin1String("rights") ? QStringLiteral("irodista") : QStringLiteral("ADMIN");
        const QString pwd = kind == QLatin1String("rights") ? QStringLiteral("Iroda-1") : TestDb::AdminPassword;
        const Operations::Result r = Operations::Restore(archive, into.settings(user, pwd), kind == QLatin1String("older"), nullptr);
        if (kind == QLatin1String("older")) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(r.upgraded);
            QCOMPARE(count(target, QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION")), qint64(shipped));
            const auto after = tableSums(target);
            const auto original = tableSums(source);
            for (const char *t : {"UGYFEL", "TERMEK", "TERMJEGY", "TERMMOZG", "ANYAGMOZG", "DOLGOZO"})
                QVERIFY2(after.value(QLatin1String(t)) == original.value(QLatin1String(t)), t);
            return;
        }
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(message), qPrintable(r.error));
        if (kind != QLatin1String("rights"))
            QVERIFY2(r.error.endsWith(QStringLiteral("Az adatbázis nem változott.")), qPrintable(r.error));
        QVERIFY(tableSums(into) == before);
    }

    // The demo plant moves to the server: every table equal, accounts in
    // their groups with their new passwords, keys handed out past the copied ones.
    void migrateDemo()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("needs the PostgreSQL test server");
        TestDb source(Engine::Sqlite, true);
        QVERIFY2(source.ok(), qPrintable(source.error()));
        // A deleted customer's key is not handed out again on the server either.
        QVERIFY(source.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, NEV) VALUES (900, 'Törölt')")));
        QVERIFY(source.adminSql(QStringLiteral("DELETE FROM UGYFEL WHERE UGYFID = 900")));
        const QString dbname = QStringLiteral("zvmig_%1").arg(QCoreApplication::applicationPid());
        QTemporaryDir dir;
        CIniFile target(serverIni(dir.path(), dbname));
        Operations::Migration m;
        QString error;
        QVERIFY2(m.openSource(source.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), &error), qPrintable(error));
        QStringList names;
        for (const auto &a : m.accounts())
            names << a.name + QLatin1Char('/') + a.group;
        QCOMPARE(names.value(0), QStringLiteral("ADMIN/admin"));
        QVERIFY2(names.contains(QStringLiteral("NAGYP/office")), qPrintable(names.join(QLatin1Char(' '))));
        const QHash<QString, QString> passwords{{QStringLiteral("ADMIN"), QStringLiteral("Szerver-1")},
                                                {QStringLiteral("NAGYP"), QStringLiteral("Nagy-Uj-1")}};
        const Operations::Result r = m.run(target, qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD"),
                                           passwords, nullptr);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.checks.size() >= 13);
        for (const auto &c : r.checks)
            QVERIFY2(c.equal() && c.rows == c.resultRows, qPrintable(c.table));
        QVERIFY(!r.notes.contains(QStringLiteral("NAGYP")));
        QVERIFY(r.notes.contains(QStringLiteral("VARGAL")));

        CLoginStruct login;
        CStatusBar bar;
        CadminADO ado(target, login, bar);
        DbConnection nagyp, vargal, adm;
        QVERIFY2(nagyp.open(ado.SettingsFor(ado.DriverName(), QStringLiteral("NAGYP"), QStringLiteral("Nagy-Uj-1"))),
                 qPrintable(TableData::LastError(nagyp)));
        QCOMPARE(nagyp.group(), QStringLiteral("office"));
        QVERIFY(!vargal.open(ado.SettingsFor(ado.DriverName(), QStringLiteral("VARGAL"), QString())));
        QVERIFY(adm.open(ado.SettingsFor(ado.DriverName(), QStringLiteral("ADMIN"), QStringLiteral("Szerver-1"))));
        DbRows key;
        QVERIFY(nagyp.execRaw(QStringLiteral("INSERT INTO UGYFEL (NEV) VALUES ('Új ügyfél') RETURNING UGYFID"), {}, &key));
        QCOMPARE(key.rows.value(0).value(0).toInt(), 901);
        QVERIFY(nagyp.execRaw(QStringLiteral("INSERT INTO TERMJEGY (UGYFID, TERMID, ANYAGKID, MENNY) VALUES (1, 1, 1, 1) RETURNING TERMJEGYID"),
                              {}, &key));
        QCOMPARE(key.rows.value(0).value(0).toLongLong(), count(source, QStringLiteral("SELECT MAX(TERMJEGYID) FROM TERMJEGY")) + 1);

        // A second move into a database that holds business data is refused.
        Operations::Migration again;
        QVERIFY(again.openSource(source.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), &error));
        const Operations::Result twice = again.run(target, qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD"),
                                                   passwords, nullptr);
        QVERIFY(!twice.ok);
        QVERIFY2(twice.error.startsWith(QStringLiteral("A szerveres adatbázisban már vannak üzleti adatok")), qPrintable(twice.error));
        nagyp.close();
        vargal.close();
        adm.close();
        QVERIFY(TestDb::dropServerDatabase(dbname));
    }

    // A move killed half way leaves no database in place, and the next one succeeds.
    void killedMigrate()
    {
        if (!TestDb::engines().contains(Engine::Postgres))
            QSKIP("needs the PostgreSQL test server");
        TestDb source(Engine::Sqlite, true);
        QVERIFY2(source.ok(), qPrintable(source.error()));
        QVERIFY(GeneratePlant(source, 2000, 30000, 5000));
        const QString dbname = QStringLiteral("zvkill_%1").arg(QCoreApplication::applicationPid());
        QTemporaryDir dir;
        const QString ini = serverIni(dir.path(), dbname);
        const QStringList args{QStringLiteral("migrate"), QStringLiteral("--to"), ini, QStringLiteral("--server-admin"),
                               qEnvironmentVariable("ZV_PG_USER")};
        const QString input = TestDb::AdminPassword + QLatin1Char('\n') + qEnvironmentVariable("ZV_PG_PASSWORD")
                              + QStringLiteral("\nSzerver-1\n");
        {
            QProcess p;
            p.start(qEnvironmentVariable("ZV_PROGRAM_DIR") + QStringLiteral("/zaveduve-admin"),
                    QStringList{QStringLiteral("--ini"), source.iniPath()} + args);
            QVERIFY(p.waitForStarted(30000));
            p.write(input.toUtf8());
            p.closeWriteChannel();
            QByteArray seen;
            QElapsedTimer t;
            t.start();
            while (!seen.contains("Másolás") && p.state() == QProcess::Running && t.elapsed() < 120000) {
                p.waitForReadyRead(50);
                seen += p.readAllStandardError();
            }
            QVERIFY2(p.state() == QProcess::Running, seen.constData());
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished(30000);
        }
        // Cut off while filling: only create's unfinished database is left, never one in place.
        QVERIFY(!serverHasDatabase(dbname));
        QVERIFY(serverHasDatabase(QStringLiteral("zvuj_") + dbname));
        const Run r = admin(source.iniPath(), args, input);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Az átköltözés kész: minden tábla egyezik.")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("TERMMOZG\\s+30125\\s+30125\\s+egyezik"))), qPrintable(r.out));
        QVERIFY(!r.out.contains(QStringLiteral("Szerver-1")) && !r.err.contains(QStringLiteral("Szerver-1")));
        QVERIFY(TestDb::dropServerDatabase(dbname));
    }
};

QTEST_GUILESS_MAIN(TestOperations)
#include "tst_operations.moc"
