#include "DbFixture.h"
#include "MessageRecorder.h"

#include <QProcess>
#include <QThread>
#include <QtTest>
#include <unistd.h>

namespace {
// The boxes are compared with this text in full, so a change of wording in the program has to be
// made here too.
const QString kLostInTransaction =
    QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel. A megkezdett tranzakció nem fejeződött be, "
                   "a módosítások nem kerültek mentésre.");
const QString kReconnected = QStringLiteral("Megszakadt, majd helyreállt a kapcsolat.");

DbConnection::Settings superuser()
{
    // Connects to the server's postgres database and not to the test database, because PostgreSQL
    // does not let a session forbid connections to the database it is in.
    DbConnection::Settings s{DbConnection::postgresDriverName(), TestDb::pgConnInfo(QStringLiteral("postgres")), QString(),
                             qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD")};
    s.serverAccount = true;  // the test server's own superuser, no account of a plant database
    return s;
}

// Stops and starts the test server with the options it was started with (same port).
bool restartServer(QString *why)
{
    const QString bindir = qEnvironmentVariable("ZV_PG_BINDIR");
    const QString dir = qEnvironmentVariable("ZV_PG_DIR");
    // Mode fast cuts off connected clients instead of waiting for them to leave, and -w makes
    // pg_ctl return when the server is up again or 60 seconds have passed.
    QStringList args{QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-l"), dir + QStringLiteral("/server.log"),
                     QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                     QStringLiteral("restart")};
    QString program = bindir + QStringLiteral("/pg_ctl");
    // pg_ctl refuses to run as root, so root hands the command to the postgres user. The arguments
    // take in the program path before it is replaced by runuser.
    if (::geteuid() == 0) {
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    // The 90 seconds exceed pg_ctl's own 60, so pg_ctl gives up first and its error text can still
    // be read.
    if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// Kills one server process and returns when it is really gone. pg_terminate_backend merely sends
// the signal, so going on at once could let the next call still reach the old connection.
bool terminateBackend(int pid)
{
    DbConnection su;
    if (!su.open(superuser()) || !su.execRaw(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}))
        return false;
    // At most 100 looks, 50 ms apart, so about five seconds before it reports failure.
    for (int i = 0; i < 100; ++i) {
        DbRows r;
        if (!su.execRaw(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}, &r))
            return false;
        if (r.rows[0][0].toInt() == 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Asks over the program's own connection, so the answer is the process to kill. A failed query
// gives 0, which the test rejects before using it.
int backendPid(CadminADO &ado)
{
    DbRows r;
    return ado.GetCnn().execRaw(QStringLiteral("SELECT pg_backend_pid()"), {}, &r) ? r.rows[0][0].toInt() : 0;
}
}

// A server connection that broke under a running program: the next call opens it
// again with the account it was opened with; a transaction that was cut off is reported.
class TestReconnect : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    // Made anew for each test function and data row, so boxes from one do not show up in the next.
    MessageRecorder *m_msgs = nullptr;
    StatusRecorder m_status;
    // Numbers the codes, so that rows sharing the database do not find each other's records.
    int m_seq = 0;

    // Gives -1 when the query fails, so a broken check cannot pass for "no such record".
    int codeCount(const QString &kodert)
    {
        DbRows r;
        m_db->adminSql(QStringLiteral("SELECT COUNT(*) FROM KODSZOT WHERE KODTIP = 'RC' AND KODERT = ?"), {kodert}, &r);
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toInt();
    }
    // ADATUM and LOGIN are passed by name alone, without a value.
    CFieldList code(const QString &kodert)
    {
        return CFieldList{{QStringLiteral("KODTIP"), QStringLiteral("RC")}, {QStringLiteral("KODERT"), kodert},
                          {QStringLiteral("KODENEV"), QStringLiteral("próba")}, {QStringLiteral("ADATUM")}, {QStringLiteral("LOGIN")}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // A server that is absent but not required skips the whole class; the check above has
        // already failed if it was required.
        if (!TestDb::engines().contains(DbConnection::Engine::Postgres))
            QSKIP("needs the PostgreSQL test server");
        QVERIFY2(!qEnvironmentVariable("ZV_PG_BINDIR").isEmpty() && !qEnvironmentVariable("ZV_PG_DIR").isEmpty(),
                 "the test server script gives ZV_PG_BINDIR and ZV_PG_DIR");
        m_db = std::make_unique<TestDb>(DbConnection::Engine::Postgres, false);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        QVERIFY(m_db->addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
        CStatusBar::setViewFactory([this] { return &m_status; });
    }
    void cleanupTestCase()
    {
        // The factory captured this object, so it is taken back before the object goes.
        CStatusBar::setViewFactory({});
        m_db.reset();
    }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    void lostConnection_data()
    {
        QTest::addColumn<bool>("restart");  // the server restarted, or only this connection was killed
        QTest::addColumn<QString>("phase"); // where the program was when the connection broke
        for (bool restart : {false, true}) {
            const QString how = restart ? QStringLiteral("server restarted") : QStringLiteral("connection killed");
            QTest::newRow(qPrintable(how + QStringLiteral(", idle"))) << restart << "idle";
            QTest::newRow(qPrintable(how + QStringLiteral(", before the commit"))) << restart << "commit";
            QTest::newRow(qPrintable(how + QStringLiteral(", before a statement"))) << restart << "statement";
        }
    }
    void lostConnection()
    {
        QFETCH(bool, restart);
        QFETCH(QString, phase);
        AdoHarness h(m_db->ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        const QString first = QStringLiteral("A%1").arg(++m_seq), second = QStringLiteral("B%1").arg(m_seq);
        const int pid = backendPid(*h.ado);
        QVERIFY(pid > 0);
        CFieldList f = code(first);
        if (phase != QLatin1String("idle")) {
            QCOMPARE(h.ado->BeginTrans(), 1);
            QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKod"), f));
        }
        QString why;
        if (restart)
            QVERIFY2(restartServer(&why), qPrintable(why));
        else
            QVERIFY(terminateBackend(pid));

        if (phase != QLatin1String("idle")) {
            if (phase == QLatin1String("statement")) {
                // Never carried on silently on a new connection: the transaction is gone.
                CFieldList g = code(second);
                QVERIFY(!h.ado->Exec(QStringLiteral("rpc_InsKod"), g));
                // Told once the transaction is over, not while it is still open.
                QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            }
            QCOMPARE(h.ado->CommitTrans(), 0);
            QVERIFY(!h.ado->LastTransOk());
            // Reported once, by the statement or by the commit that found it.
            QVERIFY2(m_msgs->boxes.size() == 1, qPrintable(m_msgs->texts()));
            QCOMPARE(m_msgs->boxes[0].text, kLostInTransaction);
            QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Adatbázis üzenet"));
            QCOMPARE(codeCount(first), 0);
            QCOMPARE(codeCount(second), 0);
            QVERIFY(m_status.texts[3].isEmpty());
            m_msgs->clear();
        }

        // The next call opens the connection again, says so, and works.
        CFieldList key{{QStringLiteral("KODTIP"), QStringLiteral("RC")}, {QStringLiteral("KODERT"), first}};
        CFieldList rec{{QStringLiteral("KODERT")}, {QStringLiteral("KODENEV")}};
        QVERIFY(!h.ado->LoadFirstRecord(QStringLiteral("rpc_GetKod"), key, rec));
        QVERIFY(!h.ado->LoadFailed());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(m_status.texts[3], kReconnected);
        const int again = backendPid(*h.ado);
        QVERIFY(again > 0 && again != pid);
        QCOMPARE(h.ado->BeginTrans(), 1);
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKod"), f));
        h.ado->CommitTrans();
        QVERIFY(h.ado->LastTransOk());
        QCOMPARE(codeCount(first), 1);
        QCOMPARE(m_status.texts[3], kReconnected);  // the rest of the step's calls keep the note
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCoreApplication::processEvents();  // the step is over
        QVERIFY(h.ado->LoadFirstRecord(QStringLiteral("rpc_GetKod"), key, rec));
        QVERIFY(m_status.texts[3].isEmpty());  // the note goes with the next step's call
    }

    // The server is down at the next call: one clear failure, and a later call
    // gets through once it is back.
    void serverStillDown()
    {
        AdoHarness h(m_db->ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        const int pid = backendPid(*h.ado);
        // Stands in for a server that is down: this connection is killed and new ones are refused.
        DbConnection su;
        QVERIFY(su.open(superuser()));
        // New connections are refused before the old one is killed, so there is no moment in which
        // a reconnect could succeed.
        QVERIFY(su.execRaw(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false")
                               .arg(DbConnection::pgDatabaseName(m_db->settings({}, {}).database))));
        QVERIFY(terminateBackend(pid));
        CFieldList key{{QStringLiteral("KODTIP"), QStringLiteral("RC")}, {QStringLiteral("KODERT"), QStringLiteral("x")}};
        CFieldList rec{{QStringLiteral("KODERT")}};
        // Returns false as for a missing record, but this time LoadFailed is true.
        QVERIFY(!h.ado->LoadFirstRecord(QStringLiteral("rpc_GetKod"), key, rec));
        QVERIFY(h.ado->LoadFailed());
        QVERIFY(!m_msgs->boxes.isEmpty());
        QVERIFY2(m_msgs->boxes[0].text.startsWith(
                     QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel, és az újrakapcsolódás nem sikerült.")),
                 qPrintable(m_msgs->texts()));
        // The failed reconnect used the stored login, and its password must not appear in a
        // message.
        QVERIFY(!m_msgs->texts().contains(QStringLiteral("Iroda-1")));
        QVERIFY(su.execRaw(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true")
                               .arg(DbConnection::pgDatabaseName(m_db->settings({}, {}).database))));
        m_msgs->clear();
        // The same object recovers without a new login: no record with code x is found, yet the
        // load did not fail.
        QVERIFY(!h.ado->LoadFirstRecord(QStringLiteral("rpc_GetKod"), key, rec));
        QVERIFY(!h.ado->LoadFailed());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(m_status.texts[3], kReconnected);
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
