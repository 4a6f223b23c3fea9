/*
 * Plays the loss of a database server against a ServerPair, in one long test whose steps build on
 * each other. A database is created through the two-server list, twenty codes are saved, the
 * primary is stopped inside a transaction, and after the promotion the same AdoHarness has to save
 * again by itself. The list acknowledged collects the saves reported as done; at the end it must
 * equal what savedCodes() reads through both settings files. Message boxes and status texts go to
 * recorders, so the test can check what the user is told at each step.
 */
#include "DbFixture.h"
#include "DbInstaller.h"
#include "MessageRecorder.h"
#include "ServerPair.h"

#include <QProcess>
#include <QtTest>

namespace {
const QString kLostInTransaction =
    QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel. A megkezdett tranzakció nem fejeződött be, "
                   "a módosítások nem kerültek mentésre.");
// Compared only as the beginning of the box, so further detail may follow it.
const QString kReconnectFailed =
    QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel, és az újrakapcsolódás nem sikerült.");
const QString kReconnected = QStringLiteral("Megszakadt, majd helyreállt a kapcsolat.");
}

// A plant on a primary server with a streaming standby: the settings name both,
// and the program follows the standby when it takes over.
class TestFailover : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServerPair> m_pair;
    QTemporaryDir m_dir;
    // Made anew for each test function by init(), so boxes of one cannot count in the next.
    MessageRecorder *m_msgs = nullptr;
    StatusRecorder m_status;
    const QString m_db = QStringLiteral("zvfail");

    QString iniFor(const QString &name, const QString &conninfo)
    {
        const QString ini = m_dir.filePath(name);
        TestDb::writeIni(ini, DbConnection::Engine::Postgres, conninfo, QString());
        return ini;
    }
    // The records differ only in KODERT, the field savedCodes() reads back. ADATUM and LOGIN are
    // passed as null values.
    CFieldList code(const QString &kodert)
    {
        return CFieldList{{QStringLiteral("KODTIP"), QStringLiteral("FO")}, {QStringLiteral("KODERT"), kodert},
                          {QStringLiteral("KODENEV"), QStringLiteral("átállás")}, {QStringLiteral("ADATUM"), QVariant()}, {QStringLiteral("LOGIN"), QVariant()}};
    }
    // The saved codes, read on the server that is writable now.
    QStringList savedCodes(const QString &ini)
    {
        // A new harness makes its own connection, so the result does not depend on the one that
        // went through the failover.
        CIniFile file(ini);
        AdoHarness h(file);
        // A failed login comes back as a list entry, so the comparison fails with a readable
        // reason instead of looking like an empty table.
        if (h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword) != 0)
            return {QStringLiteral("(no login)")};
        DbRows r;
        h.ado->GetCnn().execRaw(QStringLiteral("SELECT KODERT FROM KODSZOT WHERE KODTIP = 'FO' ORDER BY KODERT"), {}, &r);
        QStringList out;
        for (const auto &row : r.rows)
            out << row[0].toString();
        return out;
    }
    int adminCall(const QString &ini, QString *err)
    {
        QProcess p;
        p.start(qEnvironmentVariable("ZV_PROGRAM_DIR") + QStringLiteral("/zaveduve-admin"),
                {QStringLiteral("--ini"), ini, QStringLiteral("call"), QStringLiteral("ADMIN"), QStringLiteral("rpc_GetRParam")});
        // The password goes through standard input and stays out of the argument list; closing the
        // channel gives the program its end of input.
        p.write((TestDb::AdminPassword + QLatin1Char('\n')).toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(60000);
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // Without a test server that is required the run fails; with only the binaries missing it
        // is skipped, and cleanupTestCase() then resets an empty pointer.
        if (qEnvironmentVariable("ZV_PG_BINDIR").isEmpty())
            QSKIP("needs the PostgreSQL server binaries (the test server script gives ZV_PG_BINDIR)");
        m_pair = std::make_unique<ServerPair>();
        QVERIFY2(m_pair->start(), qPrintable(m_pair->error));
        CStatusBar::setViewFactory([this] { return &m_status; });
    }
    void cleanupTestCase()
    {
        // The factory hands out a pointer to m_status, so it is taken away before this object
        // ends.
        CStatusBar::setViewFactory({});
        m_pair.reset();
    }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    void followsThePromotedStandby()
    {
        // The server list too long for the settings file stands in a service file.
        const QString services = m_dir.filePath(QStringLiteral("pg_service.conf"));
        {
            QFile f(services);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The same two servers as in conninfo(), under the name that "service=zvgyar" refers
            // to. connect_timeout limits the wait for one host to five seconds.
            f.write(QStringLiteral("# the plant's servers\n[zvgyar]\nhost=127.0.0.1,127.0.0.1\nport=%1,%2\ndbname=%3\n"
                                   "target_session_attrs=read-write\nconnect_timeout=5\n")
                        .arg(m_pair->primaryPort)
                        .arg(m_pair->standbyPort)
                        .arg(m_db)
                        .toUtf8());
        }
        // The variable is set for this process and inherited by the programs adminCall() starts,
        // so both find the service.
        qputenv("PGSERVICEFILE", services.toLocal8Bit());
        const QString ini = iniFor(QStringLiteral("zaveduve.ini"), m_pair->conninfo(m_db));
        const QString serviceIni = iniFor(QStringLiteral("szolgaltatas.ini"), QStringLiteral("service=zvgyar"));

        CIniFile file(ini);
        const DbInstaller::ServerAdmin sa{m_pair->user, m_pair->password};
        QString error;
        QVERIFY2(DbInstaller::CreateDatabase(file, TestDb::AdminPassword, &sa, false, &error), qPrintable(error));
        // The label account went into the first settings file only.
        CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"),
                                     CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, ini),
                                     serviceIni);

        // This harness stays logged in through the whole failover; its own reconnecting is what
        // the later steps test.
        AdoHarness h(file);
        QCOMPARE(h.ado->PreMessLoad(), qint16(1));  // the label account reads through the same list
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QStringList acknowledged;
        for (int i = 0; i < 20; ++i) {
            // Two digits filled with zeros: i = 7 gives E07, so the keys run from E00 to E19 and
            // sort as text in order of number.
            const QString k = QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'));
            CFieldList f = code(k);
            QVERIFY2(h.ado->Exec(QStringLiteral("rpc_InsKod"), f), qPrintable(m_msgs->texts()));
            acknowledged << k;
        }
        QString err;
        QVERIFY2(adminCall(serviceIni, &err) == 0, qPrintable(err));

        // The primary is lost in the middle of a save.
        QCOMPARE(h.ado->BeginTrans(), 1);
        CFieldList open = code(QStringLiteral("K01"));
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKod"), open));
        QVERIFY2(m_pair->stopPrimary(), qPrintable(m_pair->error));
        // The insert before it succeeded, so the commit is the first call to meet the dead server.
        // It must report the loss once and not try the transaction again elsewhere.
        QCOMPARE(h.ado->CommitTrans(), 0);
        QVERIFY(!h.ado->LastTransOk());
        QVERIFY2(m_msgs->boxes.size() == 1 && m_msgs->boxes[0].text == kLostInTransaction, qPrintable(m_msgs->texts()));
        m_msgs->clear();

        // Before the standby takes over there is no server to write to: a clear failure.
        CFieldList during = code(QStringLiteral("D01"));
        // The standby is up but still read-only, and target_session_attrs=read-write turns it
        // down, so neither server in the list will do.
        QVERIFY(!h.ado->Exec(QStringLiteral("rpc_InsKod"), during));
        QVERIFY2(!m_msgs->boxes.isEmpty() && m_msgs->boxes[0].text.startsWith(kReconnectFailed), qPrintable(m_msgs->texts()));
        // Driver detail may be part of the box, so it is checked that the password has not come
        // along.
        QVERIFY(!m_msgs->texts().contains(TestDb::AdminPassword));
        m_msgs->clear();

        QVERIFY2(m_pair->promoteStandby(), qPrintable(m_pair->error));
        CFieldList after = code(QStringLiteral("U01"));
        // The first call after the promotion has to reconnect and save in one go, with no box;
        // only the status bar tells of it.
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKod"), after));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(m_status.texts[3], kReconnected);
        acknowledged << QStringLiteral("U01");

        // Every acknowledged save is there, the interrupted one was not carried on.
        acknowledged.sort();
        // An exact comparison of 21 keys, E00 to E19 and U01: a lost save would be missing, and
        // K01 or D01 would be one too many.
        QCOMPARE(savedCodes(ini), acknowledged);
        QCOMPARE(savedCodes(serviceIni), acknowledged);
        // The separate program made the same call before the failover, so this shows that the
        // service file needs no change for the new server.
        QVERIFY2(adminCall(serviceIni, &err) == 0, qPrintable(err));
        qunsetenv("PGSERVICEFILE");
    }
};

QTEST_GUILESS_MAIN(TestFailover)
#include "tst_failover.moc"
