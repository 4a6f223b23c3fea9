// The saving units on both engines, each workstation its own connection
// object: nothing waits for the user while the database is held, the work
// program's numbering, the price carry-over, and what the user is told when
// another workstation or a lost connection gets in the way.
#include "CRecord.h"
#include "CRecordDef.h"
#include "DbFixture.h"
#include "DbTransaction.h"
#include "MessageRecorder.h"
#include "PriceCarryOver.h"
#include "TableCatalogue.h"
#include "Wage.h"
#include "WorkFixture.h"
#include "WorkProgram.h"
#include "WorkRegistration.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
const QString kLostInTransaction =
    QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel. A megkezdett tranzakció nem fejeződött be, "
                   "a módosítások nem kerültek mentésre.");

struct Workstation
{
    AdoHarness h;
    Workstation(TestDb &db, const QString &user, const QString &password) : h(db.ini())
    {
        if (h.logIn(user, password) != 0)
            qFatal("login failed");
    }
    CadminADO &ado() { return *h.ado; }
};

std::unique_ptr<CRecord> record(CadminADO &ado, const char *table)
{
    auto rec = std::make_unique<CRecord>(ado);
    rec->ini(*Tables().Find(QLatin1String(table)), 0);
    return rec;
}

// A new registration of 3 good pieces on the ticket, as the screen hands it over.
std::unique_ptr<CRecord> registration(CadminADO &ado, const TestTicket &t, double rate)
{
    auto rec = record(ado, "TERMMOZG");
    rec->InsertIni();
    CFieldList &f = rec->Fields();
    f.add(QStringLiteral("TERMJEGYID"), t.jegy, FieldType::Int32);
    f.add(QStringLiteral("TERMTID"), t.elem, FieldType::Int32);
    f.add(QStringLiteral("DOLGID"), 4, FieldType::Int32);
    f.add(QStringLiteral("MIKOR"), QDate(2024, 11, 6), FieldType::Date);
    f.add(QStringLiteral("MENNY"), 3, FieldType::Int32);
    f.add(QStringLiteral("SELEJT"), 0, FieldType::Int32);
    for (const char *k : {"KORA", "KPERC", "BORA", "BPERC"})
        f.add(QLatin1String(k), QStringLiteral("10"));
    f.add(QStringLiteral("BER"), registrationWage(3, 0, rate), FieldType::Double);
    return rec;
}

int position(TestDb &db, int ticket)
{
    return adminValue(db, QStringLiteral("SELECT COALESCE(SORSZAM, 0) FROM TERMJEGY WHERE TERMJEGYID = ?"), {ticket}).toInt();
}
}

class TestUnits : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    MessageRecorder *m_msgs = nullptr;
    int m_seq = 0;

    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        Tables().Build();
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            QVERIFY(d->addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
            QVERIFY(d->addUser(QStringLiteral("olvaso"), QStringLiteral("readonly"), QStringLiteral("Olvas-1")));
            m_dbs.insert(int(e), d);
        }
    }
    void cleanupTestCase() { qDeleteAll(m_dbs); }
    void init()
    {
        m_msgs = new MessageRecorder;
        DbConnection::setBusyTimeout(3000);
    }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
        DbConnection::setBusyTimeout(15000);
    }

    // A box that waits for its answer holds nothing: meanwhile another
    // workstation saves the same rows at once, instead of waiting out the
    // busy timeout and being refused.
    void noBoxWhileHeld_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("step");
        for (Engine e : TestDb::engines())
            for (const char *step : {"refused insert", "registration changed meanwhile"})
                QTest::newRow(qPrintable(TestDb::engineName(e) + QLatin1Char(' ') + QLatin1String(step)))
                    << e << QString::fromLatin1(step);
    }
    void noBoxWhileHeld()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, step);
        TestDb &t = db(engine);
        Workstation b(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        bool otherSaved = false;
        qint64 otherTook = -1;
        std::function<bool()> other;
        std::function<void()> mine;
        const TestTicket ticket = addTestTicket(t, QStringLiteral("Tartott termék %1").arg(++m_seq), 10, 1, 0);
        QVERIFY(ticket.jegy > 0);
        std::unique_ptr<Workstation> a;
        std::unique_ptr<CRecord> rec;
        if (step == QLatin1String("refused insert")) {
            // A read-only user's new customer is refused; another saves a customer meanwhile.
            a = std::make_unique<Workstation>(t, QStringLiteral("olvaso"), QStringLiteral("Olvas-1"));
            rec = record(a->ado(), "UGYFEL");
            QVERIFY(rec->InsertIni());
            rec->Fields().find(QStringLiteral("NEV"))->Value = QStringLiteral("Tiltott új ügyfél");
            rec->Fields().find(QStringLiteral("TIPUS"))->Value = QStringLiteral("2");
            const int id = adminValue(t, QStringLiteral("SELECT MIN(UGYFID) FROM UGYFEL")).toInt();
            other = [&b, id] {
                auto theirs = record(b.ado(), "UGYFEL");
                CFieldList k{{QStringLiteral("UGYFID"), id, FieldType::Int32}};
                if (!theirs->UpdateIni(k))
                    return false;
                theirs->Fields().find(QStringLiteral("VAROS"))->Value = QStringLiteral("Közben-%1").arg(QTime::currentTime().msec());
                return theirs->Update();
            };
            mine = [&] { QVERIFY(!rec->Insert()); };
        } else {
            // A registration changed by another workstation since it was loaded
            // is refused inside the ticket's lock; another registers on the ticket meanwhile.
            QVERIFY(addRegistration(t, ticket, 3, QStringLiteral("2024-11-05"), 2, 0));
            const int termmid = adminValue(t, QStringLiteral("SELECT MAX(TERMMID) FROM TERMMOZG")).toInt();
            a = std::make_unique<Workstation>(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
            rec = record(a->ado(), "TERMMOZG");
            CFieldList k{{QStringLiteral("TERMMID"), termmid, FieldType::Int32}};
            QVERIFY(rec->UpdateIni(k));
            QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMMOZG SET MEGJ = 'közben' WHERE TERMMID = ?"), {termmid}));
            rec->Fields().find(QStringLiteral("MENNY"))->Value = 3;
            other = [&b, ticket] {
                auto theirs = registration(b.ado(), ticket, 10);
                return saveRegistration(b.ado(), *theirs, false).outcome == RegistrationSave::Saved;
            };
            mine = [&] {
                const RegistrationSave r = saveRegistration(a->ado(), *rec, true);
                QCOMPARE(r.outcome, RegistrationSave::Failed);
                ShowNotices(r.notices);  // as the screen does, once the unit ended
            };
        }
        m_msgs->whileShown = [&](const MessageRecorder::Box &) {
            if (otherTook >= 0)
                return;
            QElapsedTimer clock;
            clock.start();
            otherSaved = other();
            otherTook = clock.elapsed();
        };
        mine();
        QVERIFY2(!m_msgs->boxes.isEmpty(), "the refusal is told");
        QVERIFY2(m_msgs->heldWhileShown.isEmpty(), qPrintable(m_msgs->heldWhileShown.join(QLatin1Char('\n'))));
        QVERIFY2(otherSaved, qPrintable(m_msgs->texts()));
        QVERIFY2(otherTook < 1500, qPrintable(QString::number(otherTook)));
        QCOMPARE(a->ado().GetCnn().transactionLevel(), 0);
    }

    // The work program numbers its tickets one after the other; when the last
    // position is taken it is numbered afresh in its order; a ticket deleted
    // meanwhile is not confirmed.
    void workProgram_data() { engineRows(); }
    void workProgram()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMJEGY SET SORSZAM = NULL")));
        Workstation a(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        QList<int> tickets;
        for (int i = 0; i < 3; ++i) {
            const TestTicket tt = addTestTicket(t, QStringLiteral("Programozott %1").arg(++m_seq), 10, 1, 1);
            QVERIFY(tt.jegy > 0);
            tickets << tt.jegy;
        }
        const Notice done{WorkProgramDone, WorkProgramTitle, Msg::Information};
        WorkProgramStep s = putOnWorkProgram(a.ado(), tickets[0]);
        QVERIFY(s.done);
        QCOMPARE(s.position, 1);
        QCOMPARE(s.notices, Notices{done});
        s = putOnWorkProgram(a.ado(), tickets[1]);
        QCOMPARE(s.position, 2);
        // Moved to the end again and again until the column's last position.
        QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMJEGY SET SORSZAM = 32767 WHERE TERMJEGYID = ?"), {tickets[1]}));
        s = putOnWorkProgram(a.ado(), tickets[2]);
        QVERIFY2(s.done, qPrintable(s.notices.isEmpty() ? QString() : s.notices[0].text));
        QCOMPARE(s.position, 3);
        QCOMPARE(position(t, tickets[0]), 1);
        QCOMPARE(position(t, tickets[1]), 2);
        QCOMPARE(position(t, tickets[2]), 3);
        QCOMPARE(s.notices, Notices{done});

        // Deleted by another workstation before the double-click reached the database.
        const int gone = tickets[2] + 1000;
        s = putOnWorkProgram(a.ado(), gone);
        QVERIFY(!s.done);
        QCOMPARE(s.notices.size(), 1);
        QVERIFY(s.notices[0].text.contains(QString::number(gone)));
        QVERIFY(!s.notices.contains(done));

        s = takeOffWorkProgram(a.ado(), tickets[1]);
        QVERIFY(s.done);
        QVERIFY(s.notices.isEmpty());
        QCOMPARE(position(t, tickets[1]), 0);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // The product's price follows its elements to its open tickets and to the
    // wages registered on them; a wage the program stored is never taken for
    // one that differs.
    void priceCarryOver_data() { engineRows(); }
    void priceCarryOver()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        Workstation a(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        const TestTicket tt = addTestTicket(t, QStringLiteral("Árkövető %1").arg(++m_seq), 61.2, 1, 3);
        QVERIFY(tt.jegy > 0);
        QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMTETEL SET EGYSAR = 250 WHERE TERMTID = ?"), {tt.elem}));
        // 9 × 61,2 as the registration stores it, and one with its binary tail.
        auto mine = registration(a.ado(), tt, 61.2);
        QVERIFY(mine->Insert());
        QVERIFY(addRegistration(t, tt, 3, QStringLiteral("2024-11-05"), 9, 0));
        QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMMOZG SET BER = ? WHERE TERMMID = (SELECT MAX(TERMMID) FROM TERMMOZG)"),
                           {9 * 61.2}));
        CFieldList fields;
        fields.add(QStringLiteral("TERMID"), tt.termek, FieldType::Int32);
        fields.add(QStringLiteral("EGYSAR"), 0.0, FieldType::Double);
        fields.add(QStringLiteral("ADATUM"), QString(), FieldType::Date);
        fields.add(QStringLiteral("LOGIN"), QString(), FieldType::Text);
        PriceUpdate r = updateProductPrice(a.ado(), fields);
        QVERIFY(r.ok);
        QCOMPARE(r.price, 250.0);
        QCOMPARE(r.tickets, 1);
        QCOMPARE(r.wages, 1);  // the one with the tail, not the program's own
        QCOMPARE(r.notices, (Notices{{ticketsRepricedText(1), QStringLiteral("Termékjegy módosítás"), Msg::Information},
                                     {wagesRecomputedText(1), QStringLiteral("Bér módosítás"), Msg::Information}}));
        QCOMPARE(adminValue(t, QStringLiteral("SELECT AR FROM TERMJEGY WHERE TERMJEGYID = ?"), {tt.jegy}).toDouble(), 750.0);
        QCOMPARE(adminValue(t, QStringLiteral("SELECT MAX(BER) FROM TERMMOZG WHERE TERMJEGYID = ?"), {tt.jegy}).toDouble(),
                 550.8);
        // Nothing is left to carry over.
        r = updateProductPrice(a.ado(), fields);
        QVERIFY(r.ok);
        QCOMPARE(r.tickets, 0);
        QCOMPARE(r.wages, 0);
        QVERIFY(r.notices.isEmpty());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Two workstations update the same product's prices at once on the server:
    // the one that comes second is told in plain words that nothing changed.
    void concurrentPriceUpdate()
    {
        if (!m_dbs.contains(int(Engine::Postgres)))
            QSKIP("the server's snapshot rule");
        TestDb &t = db(Engine::Postgres);
        Workstation a(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        Workstation b(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        const TestTicket tt = addTestTicket(t, QStringLiteral("Versengő ár %1").arg(++m_seq), 10, 1, 3);
        QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMTETEL SET EGYSAR = 100 WHERE TERMTID = ?"), {tt.elem}));
        CFieldList fields;
        fields.add(QStringLiteral("TERMID"), tt.termek, FieldType::Int32);
        fields.add(QStringLiteral("EGYSAR"), 0.0, FieldType::Double);
        fields.add(QStringLiteral("ADATUM"), QString(), FieldType::Date);
        fields.add(QStringLiteral("LOGIN"), QString(), FieldType::Text);
        PriceUpdate mine;
        QString why;
        {
            DbTransaction tr(a.ado());
            QVERIFY(tr.begun());
            QVariant seen;
            QVERIFY(a.ado().FirstCell(QStringLiteral("rpc_GetTermJegyArNull"), fields, &seen));
            CFieldList theirs = fields;
            QVERIFY(updateProductPrice(b.ado(), theirs).ok);
            QVERIFY(!carryPriceOver(a.ado(), fields, mine, &why));
            QVERIFY2(m_msgs->boxes.isEmpty(), "nothing is shown while the transaction is open");
        }
        QCOMPARE(m_msgs->boxes.size(), 1);
        QVERIFY2(m_msgs->boxes[0].text.startsWith(QStringLiteral("Egy másik munkaállomás közben ugyanezeket az adatokat módosította")),
                 qPrintable(m_msgs->texts()));
        QVERIFY(!m_msgs->texts().contains(QLatin1String("40001")));
    }

    // A connection lost in the middle of a registration's save is told once,
    // clearly, and nothing else follows it.
    void lostInRegistration()
    {
        if (!m_dbs.contains(int(Engine::Postgres)))
            QSKIP("a server connection");
        TestDb t(Engine::Postgres);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        const TestTicket tt = addTestTicket(t, QStringLiteral("Elvesző kapcsolat"), 10, 1, 5);
        QVERIFY(tt.jegy > 0);
        // The limit's second read ends the workstation's own server connection.
        QVERIFY(t.adminSql(QStringLiteral("UPDATE MSysObjects SET SqlText = 'SELECT pg_terminate_backend(pg_backend_pid()) AS KESZ' "
                                          "WHERE Name = 'rpc_GetTermJegyKesz'")));
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        auto rec = registration(*h.ado, tt, 10);
        const RegistrationSave r = saveRegistration(*h.ado, *rec, false);
        QCOMPARE(r.outcome, RegistrationSave::Failed);
        QVERIFY(m_msgs->boxes.isEmpty());
        ShowNotices(r.notices);
        QCOMPARE(m_msgs->texts(), QStringLiteral("Adatbázis üzenet: ") + kLostInTransaction);
        QCOMPARE(adminValue(t, QStringLiteral("SELECT COUNT(*) FROM TERMMOZG WHERE TERMJEGYID = ?"), {tt.jegy}).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
