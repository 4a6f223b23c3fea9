// The work program proposal over the database, on both engines: the open
// tickets the daily program's filters select, and the accepted proposal
// numbered in its order after the program, leaving out what another
// workstation took meanwhile, with nothing shown while the database is held.
#include "CadminADO.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "ProgramProposal.h"
#include "TableCatalogue.h"
#include "WorkProgram.h"
#include "WorkProgramProposal.h"

#include <QtTest>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
const QDate kDay(2026, 3, 4);  // a Wednesday

bool runAll(TestDb &db, const QStringList &statements)
{
    DbConnection cnn;
    if (!db.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword))
        return false;
    for (const QString &sql : statements)
        if (!cnn.execRaw(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(cnn.errors().value(0).description));
            return false;
        }
    return true;
}

// Tickets 1-12 of customer 1 in four colours (paints 1-4; paint 4's RAL is
// written "ral 7016 "), deadlines from 2026.03.02 on, alternating colours by
// number. Besides them: 13 already in the program (position 3), 14 with all
// its pieces made, 15 invoiced, 16 of another customer, 17 with a deadline
// before the year's first day.
QStringList fixture()
{
    QStringList s{
        QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV) VALUES (1, '2', 'Első Kft.')"),
        QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV) VALUES (2, '2', 'Második Bt.')"),
        QStringLiteral("INSERT INTO DOLGOZO (DOLGID, BEOSZT, NEV) VALUES (1, '1', 'Festő')"),
        QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, FEDES) VALUES (1, '9005', 'PE matt', 9.5)"),
        QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, FEDES) VALUES (2, '3020', 'PE fényes', 9.5)"),
        QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, FEDES) VALUES (3, '5010', 'PE fényes', 9.5)"),
        QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, FEDES) VALUES (4, 'ral 7016 ', 'Struktúrás', 7)"),
        QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (1, 1, 'Keret')"),
        QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (2, 2, 'Rács')"),
        QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) VALUES (1, 1, 1, 2, 'Oldal', 0.4)"),
        QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) VALUES (2, 2, 1, 1, 'Rács', 1)"),
    };
    for (int i = 1; i <= 12; ++i)
        s << QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, FIZET, SZAMLAZ) "
                            "VALUES (%1, 1, 1, %2, '2026-02-20', 5, '%3', 'n', 'n')")
                 .arg(i)
                 .arg((i - 1) % 4 + 1)
                 .arg(kDay.addDays((i - 1) / 2 - 2).toString(Qt::ISODate));
    s << QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, FIZET, SZAMLAZ, SORSZAM) "
                        "VALUES (13, 1, 1, 1, '2026-02-20', 5, '2026-03-05', 'n', 'n', 3)")
      << QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, FIZET, SZAMLAZ) "
                        "VALUES (14, 1, 1, 1, '2026-02-20', 5, '2026-03-05', 'n', 'n')")
      << QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (14, 1, 1, '2026-03-02', 12, 2)")
      << QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (1, 1, 1, '2026-03-02', 4, 1)")
      << QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, FIZET, SZAMLAZ) "
                        "VALUES (15, 1, 1, 1, '2026-02-20', 5, '2026-03-05', 'n', 'y')")
      << QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, FIZET, SZAMLAZ) "
                        "VALUES (16, 2, 2, 2, '2026-02-20', 5, '2026-03-05', 'n', 'n')")
      << QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, FIZET, SZAMLAZ) "
                        "VALUES (17, 1, 1, 1, '2026-02-20', 5, '2025-12-30', 'n', 'n')");
    return s;
}

// The daily work program's filters as it opens, for customer 1.
CFieldList programFilters(const QVariant &customer = 1)
{
    return {{QStringLiteral("TERMJEGYID"), QString(), 15, FieldType::Int32},
            {QStringLiteral("UGYFID"), customer, 15, FieldType::Int32},
            {QStringLiteral("TERMID"), QString(), 15, FieldType::Int32},
            {QStringLiteral("ANYAGKID"), QString(), 15, FieldType::Int32},
            {QStringLiteral("HATARIDO"), QDate(2026, 1, 1), 15, FieldType::Date},
            {QStringLiteral("SORSZAM"), QString(), 15, FieldType::Int16},
            {QStringLiteral("FIZET"), QStringLiteral("n"), 15, FieldType::Text},
            {QStringLiteral("SZAMLAZ"), QStringLiteral("n"), 15, FieldType::Text},
            {QStringLiteral("AKTEV"), QStringLiteral("2026"), 15, FieldType::Text},
            {QStringLiteral("HONAP"), QString(), 15, FieldType::Text},
            {QStringLiteral("LOGIN"), QString(), 15, FieldType::Text}};
}

QMap<int, int> positions(TestDb &db)
{
    DbRows r;
    db.adminSql(QStringLiteral("SELECT TERMJEGYID, SORSZAM FROM TERMJEGY WHERE COALESCE(SORSZAM, 0) > 0"), {}, &r);
    QMap<int, int> out;
    for (const auto &row : std::as_const(r.rows))
        out[row[0].toInt()] = row[1].toInt();
    return out;
}
}

class TestProgramProposal : public QObject
{
    Q_OBJECT
    MessageRecorder *m_msgs = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        Tables().Build();
    }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    void engines_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

    // The open tickets of the filters, then the proposal accepted and numbered
    // after the program's last position, in the proposed order.
    void proposeAndAccept_data() { engines_data(); }
    void proposeAndAccept()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(runAll(t, fixture()));
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), qint16(0));

        CFieldList filters = programFilters();
        const OpenTickets open = readOpenTickets(*h.ado, filters);
        QVERIFY(open.ok);
        QList<int> keys;
        for (const OpenTicket &o : open.tickets)
            keys << o.key;
        QCOMPARE(keys, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(open.tickets[3].deadline, QDate(2026, 3, 3));
        QCOMPARE(open.tickets[3].customer, QStringLiteral("Első Kft."));
        QCOMPARE(lineColour(open.tickets[3]), QStringLiteral("7016"));
        QCOMPARE(lineColour(open.tickets[0]), QStringLiteral("9005"));
        // Every customer: the other customer's ticket too.
        CFieldList everyone = programFilters(QString());
        QCOMPARE(readOpenTickets(*h.ado, everyone).tickets.size(), 13);

        const QList<ProposalTicket> tickets = proposalTickets(open.tickets);
        const ProgramProposal p = proposeProgram(tickets, {kDay, 4});
        QCOMPARE(p.deadlineChanges, 11);
        QVERIFY2(p.changes < p.deadlineChanges, qPrintable(QString::number(p.changes)));
        QCOMPARE(p.late, p.lateByDeadline);
        QList<int> order;
        for (int i : p.order)
            order << tickets[i].key;

        const WorkProgramBatch b = putOnWorkProgramInOrder(*h.ado, order);
        QVERIFY(b.done);
        QCOMPARE(b.placed, order);
        QVERIFY(b.skipped.isEmpty());
        QCOMPARE(b.first, 4);  // after ticket 13 at 3
        QCOMPARE(b.notices, (Notices{{QStringLiteral("12 termékjegy munkaprogramra kijelölve, a(z) 4–15. helyre."),
                                      WorkProgramTitle, Msg::Information}}));
        const QMap<int, int> at = positions(t);
        QCOMPARE(at.value(13), 3);
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(at.value(order[i]), 4 + i);
        // Now in the program, they are no longer open.
        QCOMPARE(readOpenTickets(*h.ado, filters).tickets.size(), 0);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Between the proposal and its acceptance another workstation deleted one
    // ticket and put another on the program: both are left out and named, the
    // rest close up; the box comes after the database was let go.
    void takenMeanwhile_data() { engines_data(); }
    void takenMeanwhile()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(runAll(t, fixture()));
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), qint16(0));
        QVERIFY(t.adminSql(QStringLiteral("DELETE FROM TERMMOZG WHERE TERMJEGYID = 1")));
        QVERIFY(t.adminSql(QStringLiteral("DELETE FROM TERMJEGY WHERE TERMJEGYID = 1")));
        QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMJEGY SET SORSZAM = 4 WHERE TERMJEGYID = 5")));
        const WorkProgramBatch b = putOnWorkProgramInOrder(*h.ado, {2, 1, 6, 5, 9});
        QVERIFY(b.done);
        QCOMPARE(b.placed, (QList<int>{2, 6, 9}));
        QCOMPARE(b.skipped, (QList<int>{1, 5}));
        QCOMPARE(b.first, 5);
        QCOMPARE(b.notices.size(), 2);
        QVERIFY(b.notices[0].text.startsWith(QStringLiteral("A(z) 1, 5 számú termékjegyet")));
        QCOMPARE(b.notices[1].text, QStringLiteral("3 termékjegy munkaprogramra kijelölve, a(z) 5–7. helyre."));
        const QMap<int, int> at = positions(t);
        QCOMPARE(at, (QMap<int, int>{{13, 3}, {5, 4}, {2, 5}, {6, 6}, {9, 7}}));
        ShowNotices(b.notices);  // as the dialog does, once the unit ended
        QCOMPARE(m_msgs->boxes.size(), 2);
        QVERIFY(m_msgs->heldWhileShown.isEmpty());
        QCOMPARE(h.ado->GetCnn().transactionLevel(), 0);
    }

    // Twelve more tickets than the position column holds after the last: the
    // program is numbered afresh from 1 in its order first.
    void renumbersWhenFull_data() { engines_data(); }
    void renumbersWhenFull()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(runAll(t, fixture()));
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), qint16(0));
        QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMJEGY SET SORSZAM = 32760 WHERE TERMJEGYID = 13")));
        const WorkProgramBatch b = putOnWorkProgramInOrder(*h.ado, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
        QVERIFY2(b.done, qPrintable(b.notices.value(0).text));
        QCOMPARE(b.first, 2);
        const QMap<int, int> at = positions(t);
        QCOMPARE(at.value(13), 1);
        QCOMPARE(at.value(12), 2);
        QCOMPARE(at.value(1), 13);
    }
};

QTEST_GUILESS_MAIN(TestProgramProposal)
#include "tst_programproposal.moc"
