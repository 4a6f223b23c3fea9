/*
 * Tallies the outcomes of saves made by competing processes and compares them with a counter kept
 * in the record itself. The row starts with MEGJ at 0, the zv_saver processes are started and
 * released together through their standard input, and a thread takes and drops the lock while they
 * work. Each process then reports tab-separated totals, which are added up here. Cleaning up the
 * processes and the thread comes before the checks on the totals, since a failed check leaves the
 * function at once.
 */
#include "DbFixture.h"
#include "MessageRecorder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <atomic>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
const QString LFCR = QStringLiteral("\n\r");
const QString kChanged = QStringLiteral(" Az aktuális rekord tartalmát a módosítás ideje alatt megváltozott!") + LFCR
                         + QStringLiteral(" A változtatások nem kerültek elmentésre") + LFCR + QStringLiteral("Frissítse a lekérdezést.");
const QString kBusy = QStringLiteral("Az adatbázist egy másik munkaállomás éppen zárolja, ezért a művelet most nem hajtható végre.")
                      + CR + QStringLiteral("Semmi sem került mentésre; próbálja újra néhány másodperc múlva.");
// With 500 saves each, the four processes have to account for 2000 outcomes.
const int kWorkstations = 4;
const int kSaves = 500;
const int kBusyMs = 200;
}

// Four workstation processes save one record against each other while a fifth
// connection now and then holds the write lock past the busy timeout: every
// save that reported success is in the record, and every refusal said why.
class TestStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    void conflictingSaves_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void conflictingSaves()
    {
        QFETCH(Engine, engine);
        QElapsedTimer clock;
        clock.start();
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(t.addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
        // MEGJ is a text field used as a counter, so it starts as the text 0 and is converted back
        // to a number at the end.
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, MEGJ) VALUES (77, '2', 'Közös', '0')")));
        { AdoHarness settle(t.ini()); }  // every default in the settings file before the processes share it

        // Both are shared with the holder thread, hence atomic: one tells it to finish, the other
        // counts the locks it obtained.
        std::atomic<bool> stop{false};
        std::atomic<int> holds{0};
        QThread *holder = QThread::create([&] {
            DbConnection cnn;
            // A failed connection ends the thread quietly, but holds then stays at zero and the
            // check on it near the end fails.
            if (!t.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword))
                return;
            while (!stop) {
                if (cnn.beginTransaction() == 1) {
                    // Opening a transaction in PostgreSQL locks no table by itself, so the lock is
                    // requested explicitly.
                    if (engine == Engine::Postgres)
                        cnn.execRaw(QStringLiteral("LOCK TABLE UGYFEL IN EXCLUSIVE MODE"));
                    ++holds;
                    // 600 ms against a timeout of 200 ms: a save that starts early in this period
                    // runs out of time. The 400 ms pause after the commit gives the others room to
                    // succeed.
                    QThread::msleep(3 * kBusyMs);
                    cnn.commit();
                }
                QThread::msleep(2 * kBusyMs);
            }
        });

        QList<QProcess *> saver;
        for (int i = 0; i < kWorkstations; ++i) {
            // The parent object takes care of the process if a check returns early; otherwise
            // qDeleteAll removes it below.
            auto *p = new QProcess(this);
            p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/zv_saver"),
                     {t.iniPath(), QStringLiteral("77"), QString::number(kSaves), QString::number(kBusyMs), QStringLiteral("irodista")});
            p->write("Iroda-1\n");
            p->waitForBytesWritten();
            saver << p;
        }
        for (QProcess *p : std::as_const(saver)) {
            // Output may arrive in pieces, so this waits until a complete line is there, or until
            // nothing has come for 60 seconds.
            while (!p->canReadLine() && p->waitForReadyRead(60000)) {
            }
            QCOMPARE(p->readLine(), QByteArray("ready\n"));
        }
        // A separate loop, entered after all processes have reported ready, so none gets a head
        // start while others are still logging in.
        for (QProcess *p : std::as_const(saver)) {
            p->write("go\n");
            p->waitForBytesWritten();
        }
        for (QProcess *p : std::as_const(saver))
            p->closeWriteChannel();
        holder->start();
        int saved = 0, refused = 0, unclear = 0;
        QMap<QString, int> boxes;
        bool finished = true;
        for (QProcess *p : std::as_const(saver)) {
            // The earlier result stands last in the chain on purpose: placed first, one failure
            // would short-circuit the wait for the remaining processes.
            finished = p->waitForFinished(110000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && finished;
            const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString &line : lines) {
                const QStringList f = line.split(QLatin1Char('\t'));
                if (f[0] == QLatin1String("saved"))
                    saved += f[1].toInt();
                else if (f[0] == QLatin1String("refused"))
                    refused += f[1].toInt();
                else if (f[0] == QLatin1String("unclear"))
                    unclear += f[1].toInt();
                else if (f[0] == QLatin1String("box") && f.size() == 3)
                    boxes[QString(f[2]).replace(QStringLiteral("\\r"), QStringLiteral("\r")).replace(QStringLiteral("\\n"), QStringLiteral("\n"))] += f[1].toInt();
            }
            // A process that outlasted the wait is ended before its object is deleted.
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        }
        // Set once the savers are done; the holder notices it at the end of its current lock and
        // pause, roughly a second at worst.
        stop = true;
        holder->wait();
        delete holder;
        qDeleteAll(saver);
        QVERIFY(finished);

        QCOMPARE(saved + refused, kWorkstations * kSaves);
        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT MEGJ FROM UGYFEL WHERE UGYFID = 77"), {}, &r));
        // If 1200 saves were reported, the counter must read 1200. A smaller number means a
        // success was overwritten, a larger one that a refused save was written after all.
        QCOMPARE(r.rows[0][0].toString().toInt(), saved);  // no success lost
        QCOMPARE(unclear, 0);
        // Gathers unexpected messages with their counts, so a failure shows them all together.
        QStringList other;
        for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
            if (it.key() != kChanged && it.key() != kBusy)
                other << QStringLiteral("%1 x %2").arg(it.value()).arg(it.key());
        QVERIFY2(other.isEmpty(), qPrintable(other.join(QLatin1Char('\n'))));
        // The saves did compete, and the held lock did turn some away.
        QVERIFY(saved > 0);
        // Without real conflicts and real lock timeouts the totals would agree trivially, so both
        // kinds of refusal must have occurred.
        QVERIFY(boxes.value(kChanged) > 0);
        QVERIFY(holds > 0);
        QVERIFY(boxes.value(kBusy) > 0);
        qInfo("%s: %d saved, %d changed meanwhile, %d locked out, %d holds, %lld ms", qPrintable(TestDb::engineName(engine)),
              saved, boxes.value(kChanged), boxes.value(kBusy), int(holds), clock.elapsed());
        QVERIFY(clock.elapsed() < 120000);
    }
};

QTEST_GUILESS_MAIN(TestStress)
#include "tst_stress.moc"
