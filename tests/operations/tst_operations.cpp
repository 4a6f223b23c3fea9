/*
 * Runs backup, restore and the move to a server on real databases and compares what comes out with
 * what went in. The helpers before the class do the comparing: tableSums() and historySum() reduce
 * tables to row counts and checksums, makeHistory() makes known changes, madeHistory() reads their
 * record back, and historyLocked() tries to alter it. The tests create their databases through
 * TestDb, then call Operations directly or start zaveduve-admin as a separate process. They share
 * one message recorder, and a box found there after a test fails it.
 */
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
    // An empty map stands for a failed login or listing, and a table whose checksum failed is left
    // out. Callers that compare two maps should first see that one is not empty, or two failures
    // would pass as equal.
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
    // Gives -1 when the statement fails or returns no row, a value COUNT(*) cannot have. A null,
    // such as MAX over an empty table, becomes 0.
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
    // Not atomic, unlike the two counters, so it may be read only after wait() has returned; saved
    // can be polled while the thread runs.
    qint64 slowestMs = 0;

    void run() override
    {
        // Opened inside run(), so the connection is made and used on the saving thread alone.
        DbConnection cnn;
        if (!cnn.open(m_settings)) {
            // Counts the whole batch as failed, so that saved and failed still add up to the
            // number of records.
            failed = m_records;
            return;
        }
        for (int i = 0; i < m_records; ++i) {
            QElapsedTimer t;
            t.start();
            // Keys start at 50000, so 1000 records take 50000 to 50999; a key already in the table
            // would make the insert fail. Both rows of a record share key and name, which lets the
            // test pair them again in the copy.
            const int key = 50000 + i;
            // The chain stops at the first step that fails, so commit is reached only with both
            // rows inserted; otherwise the rollback below removes a lone first row.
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
            // Measures the whole transaction with any waiting for locks, which shows how long a
            // backup held up a save.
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

// The input holds the answers the program reads, one on each line and in the order it asks. The
// channel is closed after them, so a further question meets end of input instead of waiting.
Run admin(const QString &ini, const QStringList &args, const QString &input)
{
    QProcess p;
    p.start(qEnvironmentVariable("ZV_PROGRAM_DIR") + QStringLiteral("/zaveduve-admin"), QStringList{QStringLiteral("--ini"), ini} + args);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The database named here need not exist yet; the move creates it.
QString serverIni(const QString &folder, const QString &dbname)
{
    const QString ini = folder + QStringLiteral("/szerver.ini");
    TestDb::writeIni(ini, Engine::Postgres, TestDb::pgConnInfo(dbname), QString());
    return ini;
}

// The server keeps the history in a schema of its own, while the embedded file has no schemas.
QString historyTable(Engine e)
{
    return e == Engine::Postgres ? QStringLiteral("zv_valtozas.ZVVALTOZAS") : QStringLiteral("ZVVALTOZAS");
}

// A registration of a month whose wages are closed.
const int kClosedRegistration = 90001;

// Real changes before the move or the backup: an office worker and the
// administrator edit records, and a month is closed with a registration in it.
QString makeHistory(TestDb &db)
{
    // Returns an empty string on success, otherwise the name of the step or the statement that
    // failed.
    if (!db.addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")))
        return QStringLiteral("addUser");
    DbConnection office, adm;
    // Two logins make the changes, so the tests can see that each history row keeps the right one.
    if (!db.connect(office, QStringLiteral("irodista"), QStringLiteral("Iroda-1")) || !db.connect(adm, QStringLiteral("ADMIN"), TestDb::AdminPassword))
        return QStringLiteral("login");
    // The order matters: the registration dated 15 January 2026 has to be in before the last step
    // closes month 1 of 2026, because changes to it are expected to be refused from then on.
    const QStringList steps{
        QStringLiteral("UPDATE UGYFEL SET MEGJ = 'Átköltözés előtt', TEL = '06-1-234-5678' WHERE UGYFID = 1"),
        QStringLiteral("UPDATE TERMJEGY SET MEGJ = 'Sürgős' WHERE TERMJEGYID = (SELECT MIN(TERMJEGYID) FROM TERMJEGY)"),
        QStringLiteral("INSERT INTO TERMMOZG (TERMMID, TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT, KORA, KPERC, BORA, BPERC, BER)"
                       " VALUES (%1, (SELECT MIN(TERMJEGYID) FROM TERMJEGY), 1, 1, ?, 5, 0, '08', '00', '10', '30', 186.25)")
            .arg(kClosedRegistration),
        QStringLiteral("INSERT INTO BERZARAS (EV, HO, ZARVA) VALUES (2026, 1, 'y')"),
    };
    for (int i = 0; i < steps.size(); ++i) {
        // The first step is the office worker's, the others the administrator's. Only the step
        // with index 2 has a placeholder, and it gets the date.
        DbConnection &cnn = i == 0 ? office : adm;
        if (!cnn.execRaw(steps[i], i == 2 ? QVariantList{QDate(2026, 1, 15)} : QVariantList{}))
            return steps[i] + QStringLiteral(": ") + TableData::LastError(cnn);
    }
    return QString();
}

// What the history says of those changes: login, table, action, field, new
// value and time, in the order recorded.
QStringList madeHistory(DbConnection &cnn)
{
    // The server's timestamp is turned into text of the form the embedded engine holds, so lists
    // from the two engines can be compared directly after a move.
    const bool pg = cnn.engine() == Engine::Postgres;
    DbRows r;
    // The filter keeps just the changes of makeHistory(), leaving out other rows such as those of
    // the demo data. A failed query returns its error as the single entry, so it shows up in the
    // comparison.
    if (!cnn.execRaw(QStringLiteral("SELECT LOGIN, TABLA, MUVELET, MEZO, UJ, %1 FROM %2"
                                    " WHERE (TABLA = 'UGYFEL' AND KULCS = '1' AND MUVELET = 'M') OR UJ = 'Sürgős'"
                                    " OR (TABLA = 'TERMMOZG' AND KULCS = '%3') OR TABLA = 'BERZARAS' ORDER BY VALTID")
                         .arg(pg ? QStringLiteral("to_char(IDOPONT, 'YYYY-MM-DD HH24:MI:SS')") : QStringLiteral("IDOPONT"),
                              historyTable(cnn.engine()))
                         .arg(kClosedRegistration),
                     {}, &r))
        return {TableData::LastError(cnn)};
    QStringList out;
    for (const auto &row : std::as_const(r.rows)) {
        // One row becomes one line, such as "ADMIN|TERMJEGY|M|MEGJ|Sürgős|" followed by the time.
        QStringList f;
        for (const QVariant &v : row)
            f << v.toString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// The history's rows and checksum as the operations see them.
QPair<qint64, QByteArray> historySum(DbConnection &cnn)
{
    QList<TableData::Table> tables;
    QString error;
    TableData::Sum s;
    // The schema is cut off before comparing: "zv_valtozas.ZVVALTOZAS" and plain "ZVVALTOZAS" both
    // match. A table not found or not readable gives -1 rows.
    if (TableData::ListTables(cnn, &tables, &error))
        for (const TableData::Table &t : std::as_const(tables))
            if (t.name.section(QLatin1Char('.'), -1).toUpper() == QLatin1String("ZVVALTOZAS") && TableData::Checksum(cnn, t, &s, &error))
                return {s.rows, s.sha256};
    return {-1, {}};
}

// An administrator's own SQL cannot add, change or remove history rows, nor
// take over rows into a history in use; the closed month stays closed.
// Returns what got through.
QStringList historyLocked(DbConnection &adm)
{
    const QString h = historyTable(adm.engine());
    // Each of these must be refused. The last leaves the history alone and tries to change the
    // registration in the closed month.
    QStringList sql{
        QStringLiteral("INSERT INTO %1 (TABLA, KULCS, MUVELET, MEZO, REGI, UJ, LOGIN, IDOPONT)"
                       " VALUES ('UGYFEL', '1', 'M', 'NEV', 'a', 'b', 'senki', '2020-01-01 00:00:00')")
            .arg(h),
        QStringLiteral("UPDATE %1 SET LOGIN = 'senki'").arg(h),
        QStringLiteral("DELETE FROM %1").arg(h),
        QStringLiteral("UPDATE TERMMOZG SET MENNY = 6 WHERE TERMMID = %1").arg(kClosedRegistration),
    };
    // TRUNCATE fires no row triggers, so guards on UPDATE and DELETE do not cover it. The function
    // call tries to feed in a made-up row as if it came from another database.
    if (adm.engine() == Engine::Postgres)
        sql << QStringLiteral("TRUNCATE %1").arg(h)
            << QStringLiteral("SELECT zv_valtozas.atvesz('[{\"valtid\": 999999, \"tabla\": \"UGYFEL\", \"kulcs\": \"1\","
                              " \"muvelet\": \"M\", \"login\": \"senki\", \"idopont\": \"2020-01-01 00:00:00\"}]')");
    const auto before = historySum(adm);
    QStringList through;
    // With no rows an UPDATE or DELETE would have nothing to touch and the check would prove
    // little, so an empty or unreadable history is itself reported.
    if (before.first <= 0)
        through << QStringLiteral("no history to guard");
    for (const QString &st : std::as_const(sql))
        if (adm.execRaw(st))
            through << st;
    // Catches a statement that reported an error and still left a change behind.
    if (historySum(adm) != before)
        through << QStringLiteral("the history changed");
    return through;
}

bool serverHasDatabase(const QString &dbname)
{
    // Asks the server's own catalogue through the postgres database, since the one looked for may
    // not exist. A failed connection also gives false, so an expected absence is best paired with
    // a lookup that must succeed.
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

    // Shared by the data functions of several tests. It is not a slot, so Qt Test does not run it
    // as a test.
    void engines()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }
    // Runs after each test function and each data row, so a stray box is charged to the row that
    // showed it.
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
        // The backup starts only when 50 records are committed and more are on the way. The loop
        // also ends when the saver stops or a minute has passed, so a broken saver cannot hang the
        // test.
        while (saver.saved < 50 && saver.isRunning() && wait.elapsed() < 60000)
            QThread::msleep(2);
        const Operations::Result b =
            Operations::Backup(live.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), m_dir.filePath(TestDb::engineName(engine)), nullptr);
        // Read before wait(), so it tells how far the saver was when the backup ended; it only
        // serves the message at the end.
        const int savedMeanwhile = saver.saved;
        QVERIFY(saver.wait(300000));
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(saver.failed.load(), 0);
        QCOMPARE(saver.saved.load(), 1000);
        QCOMPARE(count(live, QStringLiteral("SELECT COUNT(*) FROM TERMEK WHERE NEV LIKE 'MENT %'")), 1000);
        // The backup may not hold up a single save for three seconds. The saver has finished here,
        // so the plain field can be read.
        QVERIFY2(saver.slowestMs < 3000, qPrintable(QString::number(saver.slowestMs)));

        TestDb target(engine, false);
        QVERIFY2(target.ok(), qPrintable(target.error()));
        const Operations::Result r = Operations::Restore(b.path, target.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), false, nullptr);
        QVERIFY2(r.ok, qPrintable(r.error));
        const qint64 customers = count(target, QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE NEV LIKE 'MENT %'"));
        // At least the 50 records committed before the backup began must be in the copy; how many
        // of the later ones are is a matter of timing.
        QVERIFY2(customers >= 50 && customers <= 1000, qPrintable(QString::number(customers)));
        // Three equal counts prove whole records. With 400 customers, a customer without its
        // product makes the joined count 399, and a product without its customer makes the product
        // count below exceed the joined one.
        QCOMPARE(count(target, QStringLiteral("SELECT COUNT(*) FROM TERMEK T JOIN UGYFEL U ON U.UGYFID = T.UGYFID"
                                              " WHERE T.NEV LIKE 'MENT %' AND U.NEV = T.NEV")),
                 customers);
        QCOMPARE(count(target, QStringLiteral("SELECT COUNT(*) FROM TERMEK WHERE NEV LIKE 'MENT %'")), customers);
        qInfo("%d records saved while the backup ran; the copy holds %lld of them", savedMeanwhile, customers);
        if (engine == Engine::Sqlite) {
            DbRows ic;
            // Rows alone would not show damage to the file's inner structure; SQLite answers with
            // the single row "ok" when it finds none.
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
        // The message is the expected beginning of the error; the row with an empty one is the
        // case that must succeed.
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
        // The office account is made in the target, because the case about rights logs in there
        // for both the backup and the restore.
        QVERIFY(target.addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
        const int shipped = DbInstaller::ShippedVersion();
        // Lowered before the backup is made, so the archive itself carries the older version
        // number.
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
            // Inverts 64 bytes at six tenths of the file, for 100000 bytes at 60000. Inverting
            // changes each byte for certain, which writing a fixed value would not.
            const qint64 at = f.size() * 6 / 10;
            f.seek(at);
            QByteArray bytes = f.read(64);
            for (char &c : bytes)
                c = char(~c);
            // Reading moved the position on by 64 bytes, so it is set back before the changed
            // bytes are written.
            f.seek(at);
            f.write(bytes);
        } else if (kind == QLatin1String("newer")) {
            // The archive is unpacked and written again with only the version raised. Its files
            // stay intact, so the version is the one reason left for refusing it.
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
        // The case that needs a filled target restores into the source itself; the others use the
        // fresh database.
        TestDb &into = kind == QLatin1String("notEmpty") ? source : target;
        const auto before = tableSums(into);
        // Without this, two failed readings would agree at the end and pass for an unchanged
        // database.
        QVERIFY(!before.isEmpty());
        // An office worker may not make a backup either, and the refused attempt must leave no
        // file behind.
        if (kind == QLatin1String("rights")) {
            const Operations::Result r = Operations::Backup(target.settings(QStringLiteral("irodista"), QStringLiteral("Iroda-1")),
                                                            dir.filePath(QStringLiteral("iroda.zip")), nullptr);
            QVERIFY(!r.ok);
            QCOMPARE(r.error, message);
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("iroda.zip"))));
        }
        const QString user = kind == QLatin1String("rights") ? QStringLiteral("irodista") : QStringLiteral("ADMIN");
        const QString pwd = kind == QLatin1String("rights") ? QStringLiteral("Iroda-1") : TestDb::AdminPassword;
        // Replacing is allowed only in the case that must succeed. In the others false is passed,
        // which is what lets the filled target be refused.
        const Operations::Result r = Operations::Restore(archive, into.settings(user, pwd), kind == QLatin1String("older"), nullptr);
        if (kind == QLatin1String("older")) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(r.upgraded);
            // The archive brought version shipped - 1, so finding the shipped one shows that the
            // upgrade ran after the data was put in.
            QCOMPARE(count(target, QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION")), qint64(shipped));
            const auto after = tableSums(target);
            const auto original = tableSums(source);
            // Only business tables are compared: the source stays one version behind, so the
            // version table cannot match.
            for (const char *t : {"UGYFEL", "TERMEK", "TERMJEGY", "TERMMOZG", "ANYAGMOZG", "DOLGOZO"})
                QVERIFY2(after.value(QLatin1String(t)) == original.value(QLatin1String(t)), t);
            return;
        }
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(message), qPrintable(r.error));
        if (kind != QLatin1String("rights"))
            QVERIFY2(r.error.endsWith(QStringLiteral("Az adatbázis nem változott.")), qPrintable(r.error));
        // Covers each table the operations list, in rows as well as content, so a restore that
        // wrote something before giving up is noticed.
        QVERIFY(tableSums(into) == before);
    }

    // A backup restored into a new database keeps the change history with its
    // logins and times, and the closed month with its registration; the
    // history stays the history role's. Restored into the same database
    // again, the server keeps what it recorded since (nothing leaves its
    // history), the embedded file is the backup's; the server refuses a
    // history that is not the backup's.
    void historyRestored_data() { engines(); }
    void historyRestored()
    {
        QFETCH(Engine, engine);
        TestDb source(engine, true);
        QVERIFY2(source.ok(), qPrintable(source.error()));
        const QString made = makeHistory(source);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        DbConnection src;
        QVERIFY(source.connect(src, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        const QStringList history = madeHistory(src);
        // That makes 18. The insert of the registration names 12 columns and the one of the closed
        // month names 3, each giving one history row per column; the two updates give one row for
        // each field they change.
        QCOMPARE(history.size(), 2 + 1 + 12 + 3);  // two customer fields, the ticket, the registration, the month
        QVERIFY2(history.first().startsWith(QStringLiteral("irodista|UGYFEL|M|")), qPrintable(history.first()));
        // The login is compared without regard to case, as the administrator's may be recorded in
        // either.
        QVERIFY2(history.value(2).startsWith(QStringLiteral("ADMIN|TERMJEGY|M|MEGJ|Sürgős|"), Qt::CaseInsensitive), qPrintable(history.value(2)));
        const auto sourceHistory = historySum(src);
        QTemporaryDir dir;
        const Operations::Result b = Operations::Backup(source.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword),
                                                        dir.filePath(QStringLiteral("m.zip")), nullptr);
        QVERIFY2(b.ok, qPrintable(b.error));

        TestDb target(engine, false);
        QVERIFY2(target.ok(), qPrintable(target.error()));
        Operations::Result r = Operations::Restore(b.path, target.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), false, nullptr);
        QVERIFY2(r.ok, qPrintable(r.error));
        QStringList checked;
        // Only tables found equal are collected, so the lists checked below prove both that a
        // table was compared and that it matched.
        for (const auto &c : r.checks)
            if (c.equal())
                checked << c.table;
        QVERIFY2(checked.contains(QStringLiteral("ZVVALTOZAS")) && checked.contains(QStringLiteral("BERZARAS")), qPrintable(checked.join(' ')));
        const auto sums = tableSums(target), original = tableSums(source);
        for (const char *t : {"ZVVALTOZAS", "BERZARAS", "TERMMOZG"})
            QVERIFY2(sums.value(QLatin1String(t)) == original.value(QLatin1String(t)), t);
        DbConnection adm;
        QVERIFY(target.connect(adm, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QCOMPARE(historySum(adm), sourceHistory);
        QCOMPARE(madeHistory(adm), history);
        // Tried on the restored copy, to show that the restore put the guards back along with the
        // rows.
        QCOMPARE(historyLocked(adm), QStringList());

        // Brought back once more over a change made since.
        QVERIFY(adm.execRaw(QStringLiteral("UPDATE UGYFEL SET MEGJ = 'Visszaállítás után' WHERE UGYFID = 1")));
        const qint64 recorded = historySum(adm).first;
        // One field was changed, so exactly one row is added.
        QCOMPARE(recorded, sourceHistory.first + 1);
        // Closed first, so the restore does not meet an open session of the test itself.
        adm.close();
        // The target now holds data, so replacing has to be allowed explicitly; with false it
        // would be refused.
        r = Operations::Restore(b.path, target.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), true, nullptr);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(count(target, QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE UGYFID = 1 AND MEGJ = 'Átköltözés előtt'")), qint64(1));
        // If the backup held 40 rows, the change made since brings the history to 41: the server
        // must still show 41, the embedded file 40 again.
        QCOMPARE(count(target, QStringLiteral("SELECT COUNT(*) FROM ") + historyTable(engine)),
                 engine == Engine::Postgres ? recorded : sourceHistory.first);
        if (engine != Engine::Postgres)
            return;

        // Another database's history in use is not the backup's.
        TestDb other(engine, false);
        QVERIFY2(other.ok(), qPrintable(other.error()));
        // A change made here gives this database a history of its own that the backup knows
        // nothing about.
        QVERIFY(other.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, NEV) VALUES (1, 'Másik')")));
        const auto before = tableSums(other);
        QVERIFY(before.value(QStringLiteral("ZVVALTOZAS")).first > 0);
        r = Operations::Restore(b.path, other.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), true, nullptr);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("A mentés változásnaplója nem egyezik a cél adatbázis változásnaplójával"))
                     && r.error.endsWith(QStringLiteral("Az adatbázis nem változott.")),
                 qPrintable(r.error));
        // Replacing was allowed, yet the mismatch has to stop the restore before it touches any
        // table.
        QVERIFY(tableSums(other) == before);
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
        // With the row gone, 900 survives only in the source's key counter. A move that took the
        // highest existing key instead would hand it out again; the insert further down expects
        // 901.
        QVERIFY(source.adminSql(QStringLiteral("DELETE FROM UGYFEL WHERE UGYFID = 900")));
        const QString made = makeHistory(source);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        DbConnection src;
        QVERIFY(source.connect(src, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        const QStringList history = madeHistory(src);
        QVERIFY(history.size() > 10);
        const auto sourceHistory = historySum(src);
        src.close();
        // The process number keeps databases of test runs on the same server apart.
        const QString dbname = QStringLiteral("zvmig_%1").arg(QCoreApplication::applicationPid());
        QTemporaryDir dir;
        CIniFile target(serverIni(dir.path(), dbname));
        Operations::Migration m;
        QString error;
        // The source is opened first, as the accounts offered for the move are read from it.
        QVERIFY2(m.openSource(source.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), &error), qPrintable(error));
        QStringList names;
        for (const auto &a : m.accounts())
            names << a.name + QLatin1Char('/') + a.group;
        QCOMPARE(names.value(0), QStringLiteral("ADMIN/admin"));
        QVERIFY2(names.contains(QStringLiteral("NAGYP/office")), qPrintable(names.join(QLatin1Char(' '))));
        // VARGAL is left out on purpose: the move must name that account in its notes and let
        // nobody log in with it.
        const QHash<QString, QString> passwords{{QStringLiteral("ADMIN"), QStringLiteral("Szerver-1")},
                                                {QStringLiteral("NAGYP"), QStringLiteral("Nagy-Uj-1")}};
        const Operations::Result r = m.run(target, qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD"),
                                           passwords, nullptr);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.checks.size() >= 13);
        QStringList checked;
        for (const auto &c : r.checks) {
            // Both the checksums and the row counts of source and result must agree for each table
            // reported.
            QVERIFY2(c.equal() && c.rows == c.resultRows, qPrintable(c.table));
            checked << c.table;
        }
        QVERIFY(checked.contains(QStringLiteral("ZVVALTOZAS")) && checked.contains(QStringLiteral("BERZARAS")));
        QVERIFY(!r.notes.contains(QStringLiteral("NAGYP")));
        QVERIFY(r.notes.contains(QStringLiteral("VARGAL")));

        CLoginStruct login;
        CStatusBar bar;
        // Builds its connection settings from the target's file, so the logins below go the
        // program's own way rather than the fixture's.
        CadminADO ado(target, login, bar);
        DbConnection nagyp, vargal, adm;
        QVERIFY2(nagyp.open(ado.SettingsFor(ado.DriverName(), QStringLiteral("NAGYP"), QStringLiteral("Nagy-Uj-1"))),
                 qPrintable(TableData::LastError(nagyp)));
        QCOMPARE(nagyp.group(), QStringLiteral("office"));
        // An account moved without a new password must not be open to an empty one.
        QVERIFY(!vargal.open(ado.SettingsFor(ado.DriverName(), QStringLiteral("VARGAL"), QString())));
        QVERIFY(adm.open(ado.SettingsFor(ado.DriverName(), QStringLiteral("ADMIN"), QStringLiteral("Szerver-1"))));
        // The history moved whole, with its logins and times, and the move itself left none.
        QCOMPARE(historySum(adm), sourceHistory);
        QCOMPARE(madeHistory(adm), history);
        QCOMPARE(count(source, QStringLiteral("SELECT COUNT(*) FROM TERMMOZG WHERE TERMMID = %1").arg(kClosedRegistration)), qint64(1));
        DbRows key;
        // The registration belongs to a closed month, so its arrival shows that the copying is not
        // stopped by the rule that guards such months.
        QVERIFY(adm.execRaw(QStringLiteral("SELECT COUNT(*) FROM TERMMOZG WHERE TERMMID = ?"), {kClosedRegistration}, &key));
        QCOMPARE(key.rows.value(0).value(0).toInt(), 1);
        QCOMPARE(historyLocked(adm), QStringList());
        QVERIFY(adm.execRaw(QStringLiteral("SELECT COUNT(*), MIN(LOGIN) FROM zv_valtozas.ZVATVETEL"), {}, &key));
        QCOMPARE(key.rows.value(0).value(0).toInt(), 1);
        // The take-over of the history is itself recorded, once, under the administrator who ran
        // the move.
        QCOMPARE(key.rows.value(0).value(1).toString(), QStringLiteral("admin"));
        QVERIFY(nagyp.execRaw(QStringLiteral("INSERT INTO UGYFEL (NEV) VALUES ('Új ügyfél') RETURNING UGYFID"), {}, &key));
        // No key is given in the insert, so the server's sequence supplies it: one past 900,
        // although customer 900 was deleted in the source.
        QCOMPARE(key.rows.value(0).value(0).toInt(), 901);
        // New changes are recorded after the moved ones.
        QVERIFY(adm.execRaw(QStringLiteral("SELECT COUNT(*), MIN(LOGIN) FROM zv_valtozas.ZVVALTOZAS WHERE VALTID > ?"),
                            {count(source, QStringLiteral("SELECT MAX(VALTID) FROM ZVVALTOZAS"))}, &key));
        QVERIFY(key.rows.value(0).value(0).toInt() > 0);
        // MIN gives the alphabetically first login. A row left by the administrator's refused
        // attempts would sort before it as "admin", so this also shows that those recorded
        // nothing.
        QCOMPARE(key.rows.value(0).value(1).toString(), QStringLiteral("nagyp"));
        QVERIFY(nagyp.execRaw(QStringLiteral("INSERT INTO TERMJEGY (UGYFID, TERMID, ANYAGKID, MENNY) VALUES (1, 1, 1, 1) RETURNING TERMJEGYID"),
                              {}, &key));
        // No ticket was deleted here, so the next key simply follows the highest one in the
        // source.
        QCOMPARE(key.rows.value(0).value(0).toLongLong(), count(source, QStringLiteral("SELECT MAX(TERMJEGYID) FROM TERMJEGY")) + 1);

        // A second move into a database that holds business data is refused.
        Operations::Migration again;
        // The same source, target and passwords are used again, so the data now in the target is
        // the only thing that has changed.
        QVERIFY(again.openSource(source.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), &error));
        const Operations::Result twice = again.run(target, qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD"),
                                                   passwords, nullptr);
        QVERIFY(!twice.ok);
        QVERIFY2(twice.error.startsWith(QStringLiteral("A szerveres adatbázisban már vannak üzleti adatok")), qPrintable(twice.error));
        // PostgreSQL does not drop a database while sessions are connected to it, so all three are
        // closed first.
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
        // A large plant keeps the copying going long enough for the loop below to catch it half
        // way.
        QVERIFY(GeneratePlant(source, 2000, 30000, 5000));
        const QString dbname = QStringLiteral("zvkill_%1").arg(QCoreApplication::applicationPid());
        QTemporaryDir dir;
        const QString ini = serverIni(dir.path(), dbname);
        const QStringList args{QStringLiteral("migrate"), QStringLiteral("--to"), ini, QStringLiteral("--server-admin"),
                               qEnvironmentVariable("ZV_PG_USER")};
        // Three lines in the order they are read: the administrator's password in the source, the
        // server administrator's password, and the new password for ADMIN on the server.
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
            // Waits for the progress text that announces the copying, looking every 50
            // milliseconds at most; it also ends when the program stops or after two minutes.
            while (!seen.contains("Másolás") && p.state() == QProcess::Running && t.elapsed() < 120000) {
                p.waitForReadyRead(50);
                seen += p.readAllStandardError();
            }
            // If the program had already finished, killing it would test nothing. SIGKILL cannot
            // be caught, so it gets no chance to tidy up after itself.
            QVERIFY2(p.state() == QProcess::Running, seen.constData());
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished(30000);
        }
        // Cut off while filling: only create's unfinished database is left, never one in place.
        QVERIFY(!serverHasDatabase(dbname));
        // The filling happens under a temporary name: for zvkill_4711 the server holds
        // zvuj_zvkill_4711 and no zvkill_4711. This positive lookup also shows that the negative
        // one before it did reach the server.
        QVERIFY(serverHasDatabase(QStringLiteral("zvuj_") + dbname));
        // The same command again, with the unfinished database still there, so the program has to
        // cope with the leftover by itself.
        const Run r = admin(source.iniPath(), args, input);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Az átköltözés kész: minden tábla egyezik.")), qPrintable(r.out));
        // A line of the report holds the table, its rows in the source, its rows on the server and
        // the verdict; both counts have to be 30125.
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("TERMMOZG\\s+30125\\s+30125\\s+egyezik"))), qPrintable(r.out));
        // The number of history rows is not fixed in the test, so both figures are captured and
        // compared with each other and with a count taken in the source.
        const auto history = QRegularExpression(QStringLiteral("ZVVALTOZAS\\s+(\\d+)\\s+(\\d+)\\s+egyezik")).match(r.out);
        QVERIFY2(history.hasMatch() && history.captured(1) == history.captured(2)
                     && history.captured(1).toLongLong() == count(source, QStringLiteral("SELECT COUNT(*) FROM ZVVALTOZAS")),
                 qPrintable(r.out));
        qInfo("%s history rows moved", qPrintable(history.captured(1)));
        // The new password was typed in as input and must not turn up in either output stream.
        QVERIFY(!r.out.contains(QStringLiteral("Szerver-1")) && !r.err.contains(QStringLiteral("Szerver-1")));
        QVERIFY(TestDb::dropServerDatabase(dbname));
    }
};

QTEST_GUILESS_MAIN(TestOperations)
#include "tst_operations.moc"
