// Movements booked against the paint stock by workstations of their own, on
// both engines: the stock always equals the signed sum of the movements.
#include "StockBooking.h"
#include "CRecord.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "StockCheck.h"
#include "TableCatalogue.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using Engine = DbConnection::Engine;
// QTest::addColumn<Engine> and QFETCH carry the enum inside a QVariant, which needs it declared as
// a metatype. The macro specialises a Qt template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// Line feed comes first, then carriage return. The message built from it is compared character for
// character, so the order counts.
const QString LFCR = QStringLiteral("\n\r");
// The text expected when a save meets a record that changed since its load. The leading spaces and
// the missing full stops are part of the comparison.
const QString kChanged = QStringLiteral(" Az aktuális rekord tartalmát a módosítás ideje alatt megváltozott!") + LFCR
                         + QStringLiteral(" A változtatások nem kerültek elmentésre") + LFCR + QStringLiteral("Frissítse a lekérdezést.");

// One workstation: its own connection object, logged in as an office user.
struct Workstation
{
    // Must stay declared before booking: members are initialised in declaration order and booking
    // is built on *h.ado. Destruction runs the other way round, so booking goes before the
    // connection it was given.
    AdoHarness h;
    StockBooking booking;
    explicit Workstation(TestDb &db) : h(db.ini()), booking(*h.ado)
    {
        // logIn() gives 0 on success. A QVERIFY here would merely leave the constructor and let
        // the test run on without a login, so qFatal ends the run instead. The user is the one
        // initTestCase() adds.
        if (h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")) != 0)
            qFatal("login failed");
    }
    // As the screens do: the unit's steps, then what it tells. The unit's own
    // closing refusal is checked here and left out of the boxes, which then
    // hold what the database said.
    bool tell(const StockStep &step, const Notice &refusal)
    {
        // A copy, because takeLast() below shortens the list and the step is const.
        Notices told = step.notices;
        // A failed step must end with exactly the given refusal. With the notices [database error,
        // refusal], takeLast() removes the refusal and ShowNotices() gets the database error
        // alone. A step that succeeded skips this test, so whatever it has to tell is shown in
        // full.
        if (!step.done && (told.isEmpty() || told.takeLast() != refusal))
            qFatal("no refusal told");
        ShowNotices(told);
        return step.done;
    }
    // Needs no loadStock() beforehand, which is why a refused movement can simply be passed here
    // again.
    bool book(CRecord &mv)
    {
        return tell(booking.book(mv), Notice{StockBooking::BookFailedText, StockBooking::BookFailedTitle, Msg::Critical});
    }
    // Works on the stock record fetched by an earlier loadStock(). Splitting load and save lets a
    // test put another workstation's change between the two.
    bool save(CRecord &mv)
    {
        return tell(booking.save(mv), Notice{StockBooking::BookFailedText, StockBooking::BookFailedTitle, Msg::Critical});
    }
    bool create(CRecord &stock)
    {
        return tell(booking.createPaint(stock),
                    Notice{StockBooking::CreateFailedText, StockBooking::CreateFailedTitle, Msg::Critical});
    }
    // A new movement record as the movement screen hands it over.
    std::unique_ptr<CRecord> movement(int paint, const QString &kind, double menny, const QVariant &ar = QVariant(),
                                      const QVariant &ticket = QVariant())
    {
        // The order is ini(), InsertIni(), then the values. Null comes back when InsertIni()
        // fails.
        auto rec = std::make_unique<CRecord>(*h.ado);
        rec->ini(*Tables().Find(QStringLiteral("ANYAGMOZG")), 0);
        if (!rec->InsertIni())
            return nullptr;
        CFieldList &f = rec->Fields();
        f.find(QStringLiteral("ANYAGKID"))->Value = paint;
        f.find(QStringLiteral("MOZG"))->Value = kind;
        f.find(QStringLiteral("ORA"))->Value = QStringLiteral("10");
        f.find(QStringLiteral("PERC"))->Value = QStringLiteral("30");
        // The quantity is handed over unsigned; whether it adds to the stock or takes off follows
        // from MOZG. Price and ticket default to an invalid QVariant, meaning no value.
        f.find(QStringLiteral("MENNY"))->Value = menny;
        f.find(QStringLiteral("AR"))->Value = ar;
        f.find(QStringLiteral("TERMJEGYID"))->Value = ticket;
        return rec;
    }
};
}

// Runs the booking unit on one shared database per engine. The cases isolate themselves by
// creating their own paints, yet StockMismatches() looks at the whole database, so a case that
// left one stock unexplained would make later cases fail as well.
class TestMaterialBooking : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    // Lives for a single test row: init() makes it and cleanup() deletes it, so the box counts of
    // one row don't run into the next.
    MessageRecorder *m_msgs = nullptr;
    // Counts on through the whole run and both engines, so no id comes twice. The first paint()
    // gets id 700 and RAL "T700"; newPaint() draws its high id and its RAL text from the same
    // counter.
    int m_nextPaint = 700;

    // Valid just for the engines initTestCase() has put into m_dbs; for another one value() would
    // give a null pointer.
    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    QVariant scalar(TestDb &t, const QString &sql, const QVariantList &binds = {})
    {
        DbRows r;
        if (!t.adminSql(sql, binds, &r) || r.rows.isEmpty())
            return QStringLiteral("<nincs>");
        return r.rows[0][0];
    }
    // A paint of its own with its opening movement, so that each case starts from known figures.
    int paint(TestDb &t, double menny, double egysar)
    {
        const int id = m_nextPaint++;
        // Stock and opening purchase get the same quantity, so the signed sum agrees from the
        // start: paint(t, 20, 4000) leaves a stock of 20 and one movement of kind '1' over 20. If
        // either insert fails the result is -1.
        const bool ok = t.adminSql(QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR) VALUES (?, ?, 'PE matt', ?, ?)"),
                                   {id, QStringLiteral("T%1").arg(id), menny, egysar})
                        && t.adminSql(QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, MOZG, ORA, PERC, MENNY, AR) VALUES (?, '1', '08', '00', ?, ?)"),
                                      {id, menny, egysar});
        return ok ? id : -1;
    }
    // The lowest ticket number, so that repeated calls pick the same existing ticket.
    int ticket(TestDb &t) { return scalar(t, QStringLiteral("SELECT MIN(TERMJEGYID) FROM TERMJEGY")).toInt(); }
    int movements(TestDb &t, int paint)
    {
        return scalar(t, QStringLiteral("SELECT COUNT(*) FROM ANYAGMOZG WHERE ANYAGKID = ?"), {paint}).toInt();
    }
    // The column name is spliced into the SQL because a name cannot be bound as a parameter; the
    // callers pass "MENNY" or "EGYSAR". The id is bound.
    double stock(TestDb &t, int paint, const char *col = "MENNY")
    {
        return scalar(t, QStringLiteral("SELECT %1 FROM ANYAGKESZL WHERE ANYAGKID = ?").arg(QLatin1String(col)), {paint}).toDouble();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // Has to run before the cases, which look up table descriptions with Tables().Find() and
        // dereference the result.
        Tables().Build();
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            QVERIFY(d->addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
            m_dbs.insert(int(e), d);
        }
    }
    void cleanupTestCase() { qDeleteAll(m_dbs); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    // The demo data as shipped: every paint's stock is explained by its movements.
    void demoStockMatchesMovements_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void demoStockMatchesMovements()
    {
        QFETCH(Engine, engine);
        // A database of its own, since the shared ones collect the paints and movements of the
        // other cases and would no longer hold the plain demo data.
        TestDb t(engine);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QCOMPARE(StockMismatches(t), QStringList());
        // Issues and returns name a ticket of the demo data.
        QCOMPARE(scalar(t, QStringLiteral("SELECT COUNT(*) FROM ANYAGMOZG M WHERE M.MOZG IN ('3', '4') AND NOT EXISTS ("
                                          "SELECT 1 FROM TERMJEGY J WHERE J.TERMJEGYID = M.TERMJEGYID)"))
                     .toInt(),
                 0);
        // Keeps the check above from passing merely because there are no issues or returns to look
        // at.
        QVERIFY(scalar(t, QStringLiteral("SELECT COUNT(*) FROM ANYAGMOZG WHERE MOZG IN ('3', '4')")).toInt() > 0);
    }

    // One movement on a paint of 20 kg at 4000 Ft/kg, booked by one workstation.
    void bookOne_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("menny");
        QTest::addColumn<QVariant>("ar");
        QTest::addColumn<bool>("withTicket");
        QTest::addColumn<double>("stockAfter");
        QTest::addColumn<double>("unitAfter");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QStringLiteral(" ");
            // A purchase raises the unit price when it costs more and never lowers it: 4500
            // against 4000 gives 4500, while 3500 in the next row leaves 4000. The stock becomes
            // 20 + 5 = 25 either way.
            QTest::newRow(qPrintable(n + "purchase above the unit price")) << e << "1" << 5.0 << QVariant(4500.0) << false << 25.0 << 4500.0;
            QTest::newRow(qPrintable(n + "purchase below the unit price")) << e << "1" << 5.0 << QVariant(3500.0) << false << 25.0 << 4000.0;
            QTest::newRow(qPrintable(n + "issue to a ticket")) << e << "3" << 2.0 << QVariant() << true << 18.0 << 4000.0;
            QTest::newRow(qPrintable(n + "return from a ticket")) << e << "4" << 1.5 << QVariant() << true << 21.5 << 4000.0;
            QTest::newRow(qPrintable(n + "other issue")) << e << "2" << 0.5 << QVariant() << false << 19.5 << 4000.0;
            // A kind other than '1' and '4' takes off, so 20 - 3 = 17.
            QTest::newRow(qPrintable(n + "own kind after 4")) << e << "5" << 3.0 << QVariant() << false << 17.0 << 4000.0;
        }
    }
    void bookOne()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, kind);
        QFETCH(double, menny);
        QFETCH(QVariant, ar);
        QFETCH(bool, withTicket);
        QFETCH(double, stockAfter);
        QFETCH(double, unitAfter);
        TestDb &t = db(engine);
        const int id = paint(t, 20, 4000);
        Workstation a(t);
        auto mv = a.movement(id, kind, menny, ar, withTicket ? QVariant(ticket(t)) : QVariant());
        QVERIFY(mv);
        QVERIFY2(a.book(*mv), qPrintable(m_msgs->texts()));
        QCOMPARE(stock(t, id), stockAfter);
        QCOMPARE(stock(t, id, "EGYSAR"), unitAfter);
        // The opening movement from paint() plus the one booked here.
        QCOMPARE(movements(t, id), 2);
        // paint() inserts no LOGIN, so the name found here can only come from the booking.
        QCOMPARE(scalar(t, QStringLiteral("SELECT LOGIN FROM ANYAGKESZL WHERE ANYAGKID = ?"), {id}).toString(),
                 QStringLiteral("irodista"));
        QCOMPARE(StockMismatches(t), QStringList());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // What happens to the stock record between the load and the save of one
    // workstation; a refused save leaves neither the movement nor a stock change.
    void otherWorkstationBetweenLoadAndSave_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("saved");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QStringLiteral(" ");
            QTest::newRow(qPrintable(n + "books a movement on the paint")) << e << "book" << false;
            // The save is refused although the quantity has not moved, because another column of
            // the stock record has.
            QTest::newRow(qPrintable(n + "edits the remark")) << e << "remark" << false;
            QTest::newRow(qPrintable(n + "books on another paint")) << e << "elsewhere" << true;
            QTest::newRow(qPrintable(n + "does nothing")) << e << "nothing" << true;
        }
    }
    void otherWorkstationBetweenLoadAndSave()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, other);
        QFETCH(bool, saved);
        TestDb &t = db(engine);
        const int id = paint(t, 20, 4000);
        const int elsewhere = paint(t, 10, 3000);
        Workstation a(t), b(t);
        auto mine = a.movement(id, QStringLiteral("3"), 2, QVariant(), ticket(t));
        // The load has to come before the other workstation's action; that is what makes it stale
        // at the save below.
        QVERIFY(a.booking.loadStock(id));
        if (other == QLatin1String("book")) {
            auto theirs = b.movement(id, QStringLiteral("1"), 7, 4100.0);
            QVERIFY(b.book(*theirs));
        } else if (other == QLatin1String("elsewhere")) {
            auto theirs = b.movement(elsewhere, QStringLiteral("1"), 7, 3100.0);
            QVERIFY(b.book(*theirs));
        } else if (other == QLatin1String("remark")) {
            QVERIFY(t.adminSql(QStringLiteral("UPDATE ANYAGKESZL SET MEGJ = 'átnevezve' WHERE ANYAGKID = ?"), {id}));
        }
        // Read after the other side's action, so the expectations already include it. In the
        // "book" row this is 20 + 7 = 27: the refused save must leave 27, and the repeated booking
        // then gives 25.
        const double before = stock(t, id);
        const int count = movements(t, id);
        QCOMPARE(a.save(*mine), saved);
        QCOMPARE(movements(t, id), count + (saved ? 1 : 0));
        QCOMPARE(stock(t, id), before - (saved ? 2 : 0));
        QCOMPARE(StockMismatches(t), QStringList());
        // The whole recorded text is compared, so a second message would fail here just as a
        // missing one would.
        QCOMPARE(m_msgs->texts(), saved ? QString() : CRecord::Title + QStringLiteral(": ") + kChanged);
        // A refused workstation loads again and then gets through.
        if (!saved) {
            m_msgs->clear();
            // The same movement record is used again: the refusal must leave it fit for a new
            // attempt, and book() fetches the current stock itself.
            QVERIFY(a.book(*mine));
            QCOMPARE(stock(t, id), before - 2);
            QCOMPARE(StockMismatches(t), QStringList());
        }
    }

    // A movement the database refuses leaves the stock as it was.
    void refusedMovement_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("cause");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QStringLiteral(" ");
            QTest::newRow(qPrintable(n + "unknown ticket")) << e << "ticket";
            QTest::newRow(qPrintable(n + "movements refused")) << e << "blocked";
            QTest::newRow(qPrintable(n + "paint gone")) << e << "gone";
        }
    }
    void refusedMovement()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, cause);
        TestDb &t = db(engine);
        const int id = paint(t, 20, 4000);
        Workstation a(t);
        auto mv = a.movement(id, QStringLiteral("3"), 2, QVariant(), cause == QLatin1String("ticket") ? 987654 : ticket(t));
        if (cause == QLatin1String("blocked"))
            QVERIFY(BlockMovements(t, true));
        int target = id;
        if (cause == QLatin1String("gone")) {
            // A number taken from the counter but never inserted, so no paint carries it.
            target = m_nextPaint++;
            mv->Fields().find(QStringLiteral("ANYAGKID"))->Value = target;
        }
        const bool booked = a.book(*mv);
        // The trigger goes before the results are checked, because a failing check returns at once
        // and would leave it in place for later cases. The drop uses IF EXISTS, so rows that never
        // blocked anything pass too.
        QVERIFY(BlockMovements(t, false));
        QVERIFY(!booked);
        QCOMPARE(stock(t, id), 20.0);
        QCOMPARE(movements(t, id), 1);
        QCOMPARE(movements(t, target), target == id ? 1 : 0);
        QCOMPARE(StockMismatches(t), QStringList());
        // The database's refusal is told once; a missing paint is no database error.
        QVERIFY2(m_msgs->boxes.size() == (target == id ? 1 : 0), qPrintable(m_msgs->texts()));
        // The connection is usable again: no transaction was left open.
        QCOMPARE(a.h.ado->GetCnn().transactionLevel(), 0);
        // Booked on the same connection as the refused one. The stock is still 20, so one more
        // unit taken off gives 19.
        auto next = a.movement(id, QStringLiteral("2"), 1);
        QVERIFY2(a.book(*next), qPrintable(m_msgs->texts()));
        QCOMPARE(stock(t, id), 19.0);
    }

    // A new paint gets its opening purchase on the key its insert produced, even
    // when another paint has a higher id; a refused opening leaves no paint.
    void newPaint_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("blocked");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e << false;
            QTest::newRow(qPrintable(TestDb::engineName(e) + " opening refused")) << e << true;
        }
    }
    void newPaint()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, blocked);
        TestDb &t = db(engine);
        // Another workstation's newest paint with the highest id of all.
        const int highest = 90000 + m_nextPaint++;
        // Stock 0 without a movement agrees with an empty sum. If the opening purchase were booked
        // on the highest id instead of the generated one, it would land on this paint, and the
        // movement count checked further down would no longer be 0.
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR) VALUES (?, 'MÁS', 'PE', 0, 1)"),
                           {highest}));
        Workstation a(t);
        CRecord stockRec(*a.h.ado);
        stockRec.ini(*Tables().Find(QStringLiteral("ANYAGKESZL")), 0);
        QVERIFY(stockRec.InsertIni());
        // A RAL of its own, since the new paint is found again by it.
        const QString ral = QStringLiteral("U%1").arg(m_nextPaint++);
        CFieldList &f = stockRec.Fields();
        f.find(QStringLiteral("RAL"))->Value = ral;
        f.find(QStringLiteral("TIPUS"))->Value = QStringLiteral("Metál");
        f.find(QStringLiteral("MENNY"))->Value = 10.0;
        f.find(QStringLiteral("EGYSAR"))->Value = 6100.0;
        const int paints = scalar(t, QStringLiteral("SELECT COUNT(*) FROM ANYAGKESZL")).toInt();
        if (blocked)
            QVERIFY(BlockMovements(t, true));
        const bool created = a.create(stockRec);
        QVERIFY(BlockMovements(t, false));
        QCOMPARE(created, !blocked);
        // Refused, the paint's own insert must be undone along with the movement, so the count
        // stays as it was.
        QCOMPARE(scalar(t, QStringLiteral("SELECT COUNT(*) FROM ANYAGKESZL")).toInt(), paints + (blocked ? 0 : 1));
        QCOMPARE(movements(t, highest), 0);
        QCOMPARE(StockMismatches(t), QStringList());
        QCOMPARE(a.h.ado->GetCnn().transactionLevel(), 0);
        if (blocked)
            return;
        const int id = scalar(t, QStringLiteral("SELECT ANYAGKID FROM ANYAGKESZL WHERE RAL = ?"), {ral}).toInt();
        // create() has to leave the generated key in the caller's record too, not just in the
        // table.
        QCOMPARE(f.value(QStringLiteral("ANYAGKID")).toInt(), id);
        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT MOZG, MENNY, AR, TERMJEGYID, LOGIN FROM ANYAGMOZG WHERE ANYAGKID = ?"), {id}, &r));
        // One opening movement: a purchase over the full quantity, at the paint's unit price, with
        // no ticket and under the logged-in user.
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows[0][0].toString(), QStringLiteral("1"));
        QCOMPARE(r.rows[0][1].toDouble(), 10.0);
        QCOMPARE(r.rows[0][2].toDouble(), 6100.0);
        QVERIFY(r.rows[0][3].isNull());
        QCOMPARE(r.rows[0][4].toString(), QStringLiteral("irodista"));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Two workstations booking 200 movements each on one paint, their loads and
    // saves interleaved; the record check refuses the saves whose load went stale.
    void twoWorkstationsStress_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void twoWorkstationsStress()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        const int id = paint(t, 500, 4000);
        const int jegy = ticket(t);
        Workstation a(t), b(t);
        Workstation *ws[2] = {&a, &b};
        bool loaded[2] = {false, false};
        int attempts[2] = {0, 0};
        int kept = 0, refused = 0;
        double keptSum = 500;
        // A fixed seed, so the kinds, quantities and turns are drawn in the same sequence on each
        // run.
        QRandomGenerator rnd(20261224);
        const QString kinds[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        QElapsedTimer clock;
        clock.start();
        // A turn is either a load or a save of one workstation. If both load and the first one
        // saves, the second one's save meets a record changed since its load and is refused.
        while (attempts[0] < 200 || attempts[1] < 200) {
            int w = int(rnd.bounded(2));
            // Once one workstation has used up its 200 attempts, the other takes the remaining
            // turns.
            if (attempts[w] >= 200)
                w = 1 - w;
            if (!loaded[w]) {
                QVERIFY(ws[w]->booking.loadStock(id));
                loaded[w] = true;
                // The load uses up the turn, which gives the other side a chance to save in
                // between.
                continue;
            }
            const QString kind = kinds[rnd.bounded(4)];
            // From 0.5 to 4.0 in steps of 0.5; such values are exact in binary, so the long sum
            // gathers no rounding error.
            const double menny = 0.5 * (1 + int(rnd.bounded(8)));
            auto mv = ws[w]->movement(id, kind, menny, kind == QLatin1String("1") ? QVariant(3900.0 + rnd.bounded(300)) : QVariant(),
                                      MovementKind::namesTicket(kind) ? QVariant(jegy) : QVariant());
            ++attempts[w];
            // Kept or refused, the next turn of this workstation starts with a fresh load.
            loaded[w] = false;
            if (ws[w]->save(*mv)) {
                ++kept;
                keptSum += MovementKind::signedQuantity(kind, menny);
            } else {
                ++refused;
            }
        }
        const qint64 ms = clock.elapsed();
        qInfo("%s: %d kept, %d refused in %lld ms", qPrintable(TestDb::engineName(engine)), kept, refused, ms);
        // Both outcomes must occur; a run without any refusal would not have tested the record
        // check.
        QVERIFY(kept > 0);
        QVERIFY(refused > 0);
        QCOMPARE(kept + refused, 400);
        // The opening movement plus the kept ones; refused attempts leave no row.
        QCOMPARE(movements(t, id), 1 + kept);
        QVERIFY(qAbs(stock(t, id) - keptSum) < 1e-6);
        QCOMPARE(StockMismatches(t), QStringList());
        // Each refusal told its user once, with the record check's message.
        QCOMPARE(m_msgs->boxes.size(), refused);
        for (const MessageRecorder::Box &box : std::as_const(m_msgs->boxes))
            QCOMPARE(box.text, kChanged);
        QVERIFY2(ms < 120000, "the stress run took too long");
    }
};

// The Q_OBJECT class stands in a .cpp file, so its generated .moc has to be included below the
// class.
QTEST_MAIN(TestMaterialBooking)
#include "tst_materialbooking.moc"
