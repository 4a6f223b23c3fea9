// Two workstations saving at the same moment: each thread is one workstation
// with its own connection to the same database.
#include "CRecord.h"
#include "CRecordDef.h"
#include "WorkProgram.h"
#include "WorkRegistration.h"
#include "TableCatalogue.h"
#include "WorkFixture.h"

#include <QThread>
#include <QtTest>
#include <functional>
#include <latch>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// Locks the workstation's session still holds on the server (0 on the embedded engine).
int heldLocks(CadminADO &ado)
{
    if (ado.GetCnn().engine() != DbConnection::Engine::Postgres)
        return 0;
    DbRows r;
    if (!ado.GetCnn().execRaw(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' "
                                             "AND pid = pg_backend_pid()"),
                              {}, &r)
        || r.rows.isEmpty())
        return -1;
    return r.rows[0][0].toInt();
}

// Runs body on two workstations at once; each gets its logged-in connection
// and its number (0, 1). They start together after both logged in.
void twoWorkstations(TestDb &db, const std::function<void(CadminADO &, int)> &body, bool *loggedIn)
{
    std::latch ready(2);
    bool ok[2] = {false, false};
    QList<QThread *> threads;
    for (int n = 0; n < 2; ++n) {
        threads << QThread::create([&, n] {
            CIniFile ini(db.iniPath());
            AdoHarness h(ini);
            ok[n] = h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword) == 0;
            ready.arrive_and_wait();
            if (ok[n])
                body(*h.ado, n);
        });
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    *loggedIn = ok[0] && ok[1];
}
}

class TestWorkRace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        Tables().Build();
    }

    void engines_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

    // Both workstations passed the check at the keystroke and save what is
    // left of the element: one gets in, the other the limit message, and the
    // good pieces never exceed what the ticket undertakes.
    void limitHoldsBetweenWorkstations_data() { engines_data(); }
    void limitHoldsBetweenWorkstations()
    {
        QFETCH(Engine, engine);
        TestDb db(engine);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const int rounds = 12;
        QList<TestTicket> tickets;
        for (int i = 0; i < rounds; ++i) {
            // 4 products of 3 pieces: 12 pieces; 5 good ones already made.
            tickets << addTestTicket(db, QStringLiteral("Versenyzett termék %1").arg(i), 50, 3, 4);
            QVERIFY(tickets.last().jegy > 0);
            QVERIFY(addRegistration(db, tickets.last(), 3, QStringLiteral("2024-11-05"), 6, 1));
        }
        CRecordDef def = *Tables().Find(QStringLiteral("TERMMOZG"));
        QList<RegistrationSave> results[2];
        int locksLeft[2] = {-1, -1};
        bool loggedIn = false;
        twoWorkstations(db, [&](CadminADO &ado, int n) {
            for (const TestTicket &t : tickets) {
                CRecordDef mine = def;
                CRecord rec(ado);
                rec.ini(mine, 0);
                rec.InsertIni();
                CFieldList &f = rec.Fields();
                f.add(QStringLiteral("TERMJEGYID"), t.jegy, FieldType::Int32);
                f.add(QStringLiteral("TERMTID"), t.elem, FieldType::Int32);
                f.add(QStringLiteral("DOLGID"), 4 + n, FieldType::Int32);
                f.add(QStringLiteral("MIKOR"), QDate(2024, 11, 6), FieldType::Date);
                f.add(QStringLiteral("MENNY"), 7, FieldType::Int32);
                f.add(QStringLiteral("SELEJT"), 0, FieldType::Int32);
                for (const char *k : {"KORA", "KPERC", "BORA", "BPERC"})
                    f.add(QLatin1String(k), QStringLiteral("10"));
                f.add(QStringLiteral("BER"), 350.0, FieldType::Double);
                results[n] << saveRegistration(ado, rec, false);
            }
            locksLeft[n] = heldLocks(ado);
        }, &loggedIn);
        QVERIFY(loggedIn);
        // Saved or refused, every save gave its lock back.
        QCOMPARE(locksLeft[0], 0);
        QCOMPARE(locksLeft[1], 0);
        for (int i = 0; i < rounds; ++i) {
            const RegistrationSave &a = results[0][i];
            const RegistrationSave &b = results[1][i];
            const int saved = (a.outcome == RegistrationSave::Saved) + (b.outcome == RegistrationSave::Saved);
            const int refused = (a.outcome == RegistrationSave::OverLimit) + (b.outcome == RegistrationSave::OverLimit);
            QCOMPARE(saved, 1);
            QCOMPARE(refused, 1);
            // The one refused read the other's registration inside its transaction.
            const RegistrationSave &r = a.outcome == RegistrationSave::OverLimit ? a : b;
            QCOMPARE(r.limit.max, 12.0);
            QCOMPARE(r.limit.made, 12.0);
            // Told once the unit ended: the limit, nothing else.
            QCOMPARE(r.notices.size(), 1);
            QCOMPARE(r.notices[0].text, workLimitText(r.limit));
            QCOMPARE(adminValue(db, QStringLiteral("SELECT SUM(MENNY - SELEJT) FROM TERMMOZG WHERE TERMJEGYID = ?"),
                                {tickets[i].jegy}).toInt(),
                     12);
            QCOMPARE(adminValue(db, QStringLiteral("SELECT COUNT(*) FROM TERMMOZG WHERE TERMJEGYID = ?"), {tickets[i].jegy})
                         .toInt(),
                     2);
        }
    }

    // Both workstations fill the work program at once: every ticket gets its
    // own position, one after the other.
    void programPositionsAreUnique_data() { engines_data(); }
    void programPositionsAreUnique()
    {
        QFETCH(Engine, engine);
        TestDb db(engine);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.adminSql(QStringLiteral("UPDATE TERMJEGY SET SORSZAM = NULL")));
        const int each = 15;
        QList<int> tickets;
        for (int i = 0; i < 2 * each; ++i) {
            const TestTicket t = addTestTicket(db, QStringLiteral("Programtermék %1").arg(i), 10, 1, 1);
            QVERIFY(t.jegy > 0);
            tickets << t.jegy;
        }
        QList<int> given[2];
        int locksLeft[2] = {-1, -1};
        bool loggedIn = false;
        twoWorkstations(db, [&](CadminADO &ado, int n) {
            for (int i = 0; i < each; ++i)
            {
                const WorkProgramStep step = putOnWorkProgram(ado, tickets[2 * i + n]);
                given[n] << (step.done ? step.position : -1);
            }
            locksLeft[n] = heldLocks(ado);
        }, &loggedIn);
        QVERIFY(loggedIn);
        QCOMPARE(locksLeft[0], 0);
        QCOMPARE(locksLeft[1], 0);
        QList<int> all = given[0] + given[1];
        std::sort(all.begin(), all.end());
        QList<int> expected;
        for (int i = 1; i <= 2 * each; ++i)
            expected << i;
        QCOMPARE(all, expected);
        DbRows r;
        QVERIFY(db.adminSql(QStringLiteral("SELECT SORSZAM, COUNT(*) FROM TERMJEGY WHERE SORSZAM > 0 GROUP BY SORSZAM "
                                           "HAVING COUNT(*) > 1"),
                            {}, &r));
        QCOMPARE(r.rows.size(), 0);
        QCOMPARE(adminValue(db, QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE SORSZAM > 0")).toInt(), 2 * each);
        // Each workstation's tickets hold the positions it was given.
        for (int n = 0; n < 2; ++n)
            for (int i = 0; i < each; ++i)
                QCOMPARE(adminValue(db, QStringLiteral("SELECT SORSZAM FROM TERMJEGY WHERE TERMJEGYID = ?"),
                                    {tickets[2 * i + n]}).toInt(),
                         given[n][i]);
    }
};

QTEST_GUILESS_MAIN(TestWorkRace)
#include "tst_workrace.moc"
