/*
 * Drives CRecord through load, update, insert and delete on the engines TestDb offers, with a
 * second connection, thread or workstation interfering where a case needs it. A case usually
 * writes a known customer straight through the admin connection, loads it into one or two
 * Workstation objects, lets them act, and then compares three things: the return value, the
 * message boxes caught by the recorder, and the row read back by stored(). The databases are built
 * once and live for the whole run, so rows pile up and customer() has to find free keys. The
 * message recorder is new for each data row, which lets a case count boxes from zero.
 */
#include "CRecord.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "TableCatalogue.h"

#include <QThread>
#include <QtTest>
#include <future>

using Engine = DbConnection::Engine;
// Lets the enum travel inside a QVariant, which addColumn and QFETCH need. The alias Engine names
// the same type, so the one declaration serves both spellings.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// Line feed comes first here. The expected texts are compared character by character, so swapping
// the two would fail the cases that check these messages.
const QString LFCR = QStringLiteral("\n\r");
const QString kChanged = QStringLiteral(" Az aktuális rekord tartalmát a módosítás ideje alatt megváltozott!") + LFCR
                         + QStringLiteral(" A változtatások nem kerültek elmentésre") + LFCR + QStringLiteral("Frissítse a lekérdezést.");
const QString kDeleted = QStringLiteral(" Az aktuális rekordod módosítás ideje alatt törölték!") + LFCR + QStringLiteral("Frissítse a lekérdezést!");
const QString kBusy = QStringLiteral("Az adatbázist egy másik munkaállomás éppen zárolja, ezért a művelet most nem hajtható végre.")
                      + CR + QStringLiteral("Semmi sem került mentésre; próbálja újra néhány másodperc múlva.");
const QString kNotDone = QStringLiteral("Az Ön által kért művelet nem hajtódott végre.");
const QString kTaken = QStringLiteral("A felvitel ideje alatt létrejött egy ugyanilyen azonosítójú rekord!") + LFCR
                       + QStringLiteral("Ismételje a felvitet vagy ellenőrizze az új rekordot a lekérdezes frissítésével!");

// One workstation: its own connection object, logged in, with a customer record.
struct Workstation
{
    // Must stay ahead of rec: members are built in declaration order, and rec is constructed from
    // the connection object inside h. Destruction runs the other way, so rec goes first.
    AdoHarness h;
    CRecord rec;
    explicit Workstation(TestDb &db) : h(db.ini()), rec(*h.ado)
    {
        // A QVERIFY in a constructor would merely leave the constructor and let the case go on
        // with a half-ready workstation, so a failed login ends the whole run instead.
        if (h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")) != 0)
            qFatal("login failed");
        // Zero gives the record its full rights, which show up as Permis() 15 in the load case;
        // rights() passes 1 for read only. The catalogue must have been built by now, since the
        // result of Find is dereferenced at once.
        rec.ini(*Tables().Find(QStringLiteral("UGYFEL")), 0);
    }
    bool load(int id)
    {
        // Loads through UpdateIni, so the record is ready for a later Update. The key field is
        // checked too: a true return with an empty key would still count as a failed load.
        CFieldList k{{QStringLiteral("UGYFID"), id, FieldType::Int32}};
        return rec.UpdateIni(k) && rec.Fields().value(QStringLiteral("UGYFID")).isValid();
    }
    // Changes the value in memory only; nothing reaches the database before Update or Insert. The
    // name has to be a field of the record, because the result of find is used directly.
    void set(const char *field, const QVariant &v) { rec.Fields().find(QString::fromLatin1(field))->Value = v; }
};
}

class TestRecord : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    // Owned by init() and cleanup(), which Qt Test runs around each data row.
    MessageRecorder *m_msgs = nullptr;
    // One counter for all the databases, so ids keep growing across engines and cases. It is a
    // starting point only, as customer() may push it higher.
    int m_nextId = 500;

    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    void engineRows()
    {
        // Called from the _data slots of cases that need nothing but an engine. The column name
        // has to match the variable name given to QFETCH.
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    // A fresh customer, written directly, so that each case starts from a known row.
    int customer(TestDb &t, const QVariant &tel = QVariant())
    {
        // The highest stored key can be above the counter when an insert generated or was given
        // one. With the counter at 510 and a stored maximum of 4000, the new customer gets 4001;
        // with a maximum of 12 it gets 510.
        DbRows top;
        if (t.adminSql(QStringLiteral("SELECT MAX(UGYFID) FROM UGYFEL"), {}, &top) && !top.rows.isEmpty())
            m_nextId = std::max(m_nextId, top.rows[0][0].toInt() + 1);  // keys handed out by inserts are taken
        const int id = m_nextId++;
        // TIPUS and VAROS are the same for each customer, and later checks rely on Szeged as the
        // untouched value. The name carries the id, so a case can tell which row it is looking at.
        if (!t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS, TEL) VALUES (?, '2', ?, 'Szeged', ?)"),
                        {id, QStringLiteral("Ügyfél %1").arg(id), tel}))
            qFatal("customer");
        return id;
    }
    QVariant stored(TestDb &t, int id, const QString &col)
    {
        // The column name is pasted into the statement because a placeholder can stand for a value
        // but not for an identifier. A vanished row yields the marker text, which keeps it apart
        // from a row whose column is null.
        DbRows r;
        t.adminSql(QStringLiteral("SELECT %1 FROM UGYFEL WHERE UGYFID = ?").arg(col), {id}, &r);
        return r.rows.isEmpty() ? QVariant(QStringLiteral("<nincs>")) : r.rows[0][0];
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the remaining cases, so a missing server
        // shows up as one clear error.
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        Tables().Build();
        for (Engine e : TestDb::engines()) {
            // The map takes ownership once the database has opened and has its office user;
            // cleanupTestCase deletes what the map holds.
            auto *d = new TestDb(e);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            QVERIFY(d->addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
            m_dbs.insert(int(e), d);
        }
    }
    void cleanupTestCase() { qDeleteAll(m_dbs); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    void loadFillsFieldsAndSnapshot_data() { engineRows(); }
    void loadFillsFieldsAndSnapshot()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        const int id = customer(t);
        Workstation a(t);
        QVERIFY(a.load(id));
        QCOMPARE(a.rec.Fields().value(QStringLiteral("NEV")).toString(), QStringLiteral("Ügyfél %1").arg(id));
        QVERIFY(!a.rec.Fields().value(QStringLiteral("TEL")).isValid());  // null stays null
        QCOMPARE(a.rec.Snapshot().value(QStringLiteral("VAROS")).toString(), QStringLiteral("Szeged"));
        // All four low bits are set, the result of passing 0 to ini.
        QCOMPARE(a.rec.Permis(), quint8(15));
        // A missing record leaves the values as they were.
        CFieldList k{{QStringLiteral("UGYFID"), 99999}};
        // Asks for a key that no row has. Load reports this through its return value alone, as the
        // check for an empty box list below confirms.
        QVERIFY(!a.rec.Load(k));
        QCOMPARE(a.rec.Fields().value(QStringLiteral("UGYFID")).toInt(), id);
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // An empty message marks the row where the save has to succeed. The two TEL rows cover null to
    // value and value to null: in SQL a plain equality with null is neither true nor false, so a
    // comparison built on it could miss either change.
    void concurrentChanges_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("other");  // what the other workstation does after both loaded
        QTest::addColumn<QString>("message");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " changed")) << e << "change" << kChanged;
            QTest::newRow(qPrintable(n + " deleted")) << e << "delete" << kDeleted;
            QTest::newRow(qPrintable(n + " null filled in")) << e << "fill" << kChanged;
            QTest::newRow(qPrintable(n + " value cleared")) << e << "clear" << kChanged;
            QTest::newRow(qPrintable(n + " untouched")) << e << "nothing" << QString();
        }
    }
    void concurrentChanges()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, other);
        QFETCH(QString, message);
        TestDb &t = db(engine);
        // Clearing is a change only if there was something to clear, so this row starts with a
        // telephone number and the others with null.
        const int id = customer(t, other == QLatin1String("clear") ? QVariant(QStringLiteral("62/111-111")) : QVariant());
        Workstation a(t), b(t);
        // Both workstations load before either writes, which leaves the first one holding outdated
        // values once the second has saved.
        QVERIFY(a.load(id));
        QVERIFY(b.load(id));
        if (other == QLatin1String("delete")) {
            QVERIFY(b.rec.Delete());
        } else if (other != QLatin1String("nothing")) {
            if (other == QLatin1String("change"))
                b.set("NEV", QStringLiteral("Másik név"));
            else
                b.set("TEL", other == QLatin1String("fill") ? QVariant(QStringLiteral("62/222-222")) : QVariant(QString()));
            QVERIFY(b.rec.Update());
        }
        // Read after the second workstation's write, so the comparison at the end shows that its
        // value survived, and not merely that the original one is there.
        const QVariant before = stored(t, id, QStringLiteral("TEL"));
        // The second workstation touched NEV or TEL, while this one changes VAROS. The save must
        // be refused all the same: a change to a different field counts as a conflict.
        a.set("VAROS", QStringLiteral("Makó"));
        // One comparison serves both outcomes: an empty message expects true, any other expects
        // false.
        QCOMPARE(a.rec.Update(), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(m_msgs->boxes.isEmpty());
            QCOMPARE(stored(t, id, QStringLiteral("VAROS")).toString(), QStringLiteral("Makó"));
            return;
        }
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, message);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Raroruzed Zaveduve Rendszer"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        // Nothing of the refused save reached the database.
        if (other != QLatin1String("delete")) {
            // Skipped after a delete, where no row is left to compare.
            QCOMPARE(stored(t, id, QStringLiteral("VAROS")).toString(), QStringLiteral("Szeged"));
            QCOMPARE(stored(t, id, QStringLiteral("TEL")), before);
        }
    }

    void savedTwiceWithoutReload_data() { engineRows(); }
    // A successful save does not make the record fit for another one. The second Update is refused
    // with the same message as a change from elsewhere, so callers have to load again between
    // saves.
    void savedTwiceWithoutReload()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        const int id = customer(t);
        Workstation a(t);
        QVERIFY(a.load(id));
        a.set("NEV", QStringLiteral("Első mentés"));
        QVERIFY(a.rec.Update());
        // The user name was not set by the case; the record shows it after the save.
        QCOMPARE(a.rec.Fields().value(QStringLiteral("LOGIN")).toString(), QStringLiteral("irodista"));
        a.set("NEV", QStringLiteral("Második mentés"));
        QVERIFY(!a.rec.Update());
        QCOMPARE(m_msgs->boxes.value(0).text, kChanged);
        QCOMPARE(stored(t, id, QStringLiteral("NEV")).toString(), QStringLiteral("Első mentés"));
    }

    // The other workstation's write is still open while this one saves.
    void writeInFlight_data() { engineRows(); }
    void writeInFlight()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        const int id = customer(t);
        Workstation a(t);
        QVERIFY(a.load(id));
        // The promise holds this thread back until the other one has written its change inside an
        // open transaction. Without it the save could run first and meet no conflict.
        std::promise<bool> begun;
        auto begunFuture = begun.get_future();
        QThread *other = QThread::create([&] {
            // Created inside the thread, so the connection is opened, used and closed by the same
            // thread.
            DbConnection cnn;
            bool ok = t.connect(cnn, QStringLiteral("irodista"), QStringLiteral("Iroda-1")) && cnn.beginTransaction() == 1
                      && cnn.execRaw(QStringLiteral("UPDATE UGYFEL SET NEV = 'Közben' WHERE UGYFID = ?"), {id});
            begun.set_value(ok);
            // Keeps the transaction open while the main thread tries to save. That save has to
            // wait for the commit and then notice the new name; the expected text is the one for a
            // changed record, not the one for a lock.
            QThread::msleep(700);
            cnn.commit();
        });
        other->start();
        QVERIFY(begunFuture.get());
        a.set("NEV", QStringLiteral("Felülírná"));
        // The result is kept and checked after the thread has ended, because a failing QVERIFY
        // returns at once and the thread's lambda refers to local variables of this function.
        const bool saved = a.rec.Update();
        other->wait();
        delete other;
        QVERIFY(!saved);
        QCOMPARE(m_msgs->boxes.value(0).text, kChanged);
        QCOMPARE(stored(t, id, QStringLiteral("NEV")).toString(), QStringLiteral("Közben"));
    }

    // Another connection holds the write lock past the busy timeout: the save
    // writes nothing, fails, and says so once.
    void lockHeldPastBusyTimeout_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("op");
        for (Engine e : TestDb::engines())
            for (const char *op : {"update", "insert", "delete"})
                QTest::newRow(qPrintable(TestDb::engineName(e) + QLatin1Char(' ') + QLatin1String(op))) << e << QString::fromLatin1(op);
    }
    void lockHeldPastBusyTimeout()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, op);
        TestDb &t = db(engine);
        const int id = customer(t);
        // The holder sleeps five times this long, so the lock lasts 1500 ms against a timeout of
        // 300 ms. That gap lets the elapsed time show whether the save gave up or waited.
        const int busyMs = 300;
        DbConnection::setBusyTimeout(busyMs);
        // The timeout is a static setting that would leak into later cases. The guard puts 15000
        // back on every way out, including the early return of a failed check.
        auto restore = qScopeGuard([] { DbConnection::setBusyTimeout(15000); });
        Workstation a(t);
        QVERIFY(a.load(id));
        std::promise<bool> begun;
        auto begunFuture = begun.get_future();
        QThread *holder = QThread::create([&] {
            DbConnection cnn;
            bool ok = t.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword) && cnn.beginTransaction() == 1;
            // In PostgreSQL the UPDATE below locks just its own row, so inserting another customer
            // would go through. The table lock makes all three operations meet an obstacle, while
            // plain reads remain possible in this mode.
            if (ok && engine == Engine::Postgres)
                ok = cnn.execRaw(QStringLiteral("LOCK TABLE UGYFEL IN EXCLUSIVE MODE"));
            ok = ok && cnn.execRaw(QStringLiteral("UPDATE UGYFEL SET NEV = 'Közben' WHERE UGYFID = ?"), {id});
            begun.set_value(ok);
            QThread::msleep(5 * busyMs);
            cnn.commit();
        });
        holder->start();
        QVERIFY(begunFuture.get());
        QElapsedTimer clock;
        // Started after the lock is known to be held, so only the operation itself is timed.
        clock.start();
        bool saved;
        if (op == QLatin1String("update")) {
            a.set("VAROS", QStringLiteral("Makó"));
            saved = a.rec.Update();
        } else if (op == QLatin1String("insert")) {
            // The refused insert leaves the entered values in the record, and the retry further
            // down calls Insert again without preparing a new one.
            QVERIFY(a.rec.InsertIni());
            a.set("NEV", QStringLiteral("Zárolt új %1").arg(id));
            a.set("TIPUS", QStringLiteral("2"));
            saved = a.rec.Insert();
        } else {
            saved = a.rec.Delete();
        }
        // Taken before joining the holder, whose remaining sleep would otherwise be counted.
        const qint64 took = clock.elapsed();
        holder->wait();
        delete holder;
        QVERIFY(!saved);
        QVERIFY2(m_msgs->boxes.size() == 1, qPrintable(m_msgs->texts()));
        QCOMPARE(m_msgs->boxes[0].text, kBusy);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Adatbázis üzenet"));
        QVERIFY2(took < 5 * busyMs, qPrintable(QString::number(took)));  // gave up, did not wait for the holder
        // Only the holder's change is in the database.
        QCOMPARE(stored(t, id, QStringLiteral("NEV")).toString(), QStringLiteral("Közben"));
        QCOMPARE(stored(t, id, QStringLiteral("VAROS")).toString(), QStringLiteral("Szeged"));
        DbRows r;
        // The name contains the id of this case's customer, so the count cannot pick up rows from
        // other data rows.
        QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE NEV = ?"), {QStringLiteral("Zárolt új %1").arg(id)}, &r));
        QCOMPARE(r.rows[0][0].toInt(), 0);
        // Once the lock is gone the same save goes through.
        m_msgs->clear();
        if (op == QLatin1String("update")) {
            // The holder's commit changed NEV, so the values loaded earlier are outdated and
            // saving them would be refused as a conflict. The load picks up the new name first.
            QVERIFY(a.load(id));
            a.set("VAROS", QStringLiteral("Makó"));
            QVERIFY(a.rec.Update());
            QCOMPARE(stored(t, id, QStringLiteral("VAROS")).toString(), QStringLiteral("Makó"));
        } else if (op == QLatin1String("insert")) {
            QVERIFY(a.rec.Insert());
            QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE NEV = ?"), {QStringLiteral("Zárolt új %1").arg(id)}, &r));
            QCOMPARE(r.rows[0][0].toInt(), 1);
        } else {
            // No reload here: the delete goes through although NEV has changed since the record
            // was loaded, unlike an Update in the same position.
            QVERIFY(a.rec.Delete());
            QCOMPARE(stored(t, id, QStringLiteral("NEV")).toString(), QStringLiteral("<nincs>"));
        }
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Both engines keep to the column sizes and refuse a NUL, with the same message.
    void textSizes_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");  // empty: saved
        // Seven characters, far below the 60 allowed for the name, so its length cannot be the
        // reason for the refusal.
        const QString withNul = QStringLiteral("Kis") + QChar(0) + QStringLiteral("Kft");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // This letter takes two bytes in UTF-8, so sixty of them make 120 bytes. The row
            // passes only if the limit counts characters and not bytes.
            QTest::newRow(qPrintable(n + " name at its size")) << e << "NEV" << QString(60, QChar(0x0151)) << QString();
            QTest::newRow(qPrintable(n + " name one over")) << e << "NEV" << QString(61, QLatin1Char('a'))
                << QStringLiteral("A(z) 'NEV' mező értéke túl hosszú: 61 karakter, legfeljebb 60 karakter fér el.");
            QTest::newRow(qPrintable(n + " note at its size")) << e << "MEGJ" << QString(255, QLatin1Char('m')) << QString();
            QTest::newRow(qPrintable(n + " note one over")) << e << "MEGJ" << QString(256, QLatin1Char('m'))
                << QStringLiteral("A(z) 'MEGJ' mező értéke túl hosszú: 256 karakter, legfeljebb 255 karakter fér el.");
            QTest::newRow(qPrintable(n + " note far over")) << e << "MEGJ" << QString(10000, QLatin1Char('m'))
                << QStringLiteral("A(z) 'MEGJ' mező értéke túl hosszú: 10000 karakter, legfeljebb 255 karakter fér el.");
            // Each emoji occupies two UTF-16 units in a QString, so size() reports twice the
            // number a reader would count. The value has to be accepted, which requires counting
            // code points.
            QTest::newRow(qPrintable(n + " emoji count once")) << e << "IRSZ" << QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀") << QString();
            QTest::newRow(qPrintable(n + " NUL")) << e << "NEV" << withNul
                << QStringLiteral("A(z) 'NEV' mező értéke nem megengedett (nulla kódú) karaktert tartalmaz.");
        }
    }
    void textSizes()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestDb &t = db(engine);
        const int id = customer(t);
        Workstation a(t);
        QVERIFY(a.load(id));
        const QVariant before = stored(t, id, field);
        // A second, valid change rides along. When the other field is refused this one must stay
        // out as well, which the check for Szeged verifies.
        a.set("VAROS", QStringLiteral("Makó"));
        a.set(qPrintable(field), value);
        QCOMPARE(a.rec.Update(), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            QCOMPARE(stored(t, id, field).toString(), value);
        } else {
            QVERIFY2(m_msgs->boxes.size() == 1, qPrintable(m_msgs->texts()));
            QCOMPARE(m_msgs->boxes[0].text, message + CR + kNotDone);
            QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Adatbázis üzenet"));
            QCOMPARE(stored(t, id, field), before);
            QCOMPARE(stored(t, id, QStringLiteral("VAROS")).toString(), QStringLiteral("Szeged"));
        }
        // A new record is held to the same sizes.
        m_msgs->clear();
        QVERIFY(a.rec.InsertIni());
        a.set("TIPUS", QStringLiteral("2"));
        // Gives the rows about other fields a name of their own. When the tested field is NEV
        // itself the next line replaces it, so the order of these two matters.
        a.set("NEV", QStringLiteral("Méret próba %1").arg(id));
        a.set(qPrintable(field), value);
        QCOMPARE(a.rec.Insert(), message.isEmpty());
        // The text was checked for the update above; here one box for a refusal and none for a
        // success is enough.
        QCOMPARE(m_msgs->boxes.size(), message.isEmpty() ? 0 : 1);
    }

    void insert_data() { engineRows(); }
    void insert()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        // Serves twice: as a lower bound for the generated key and as the occupied key in the
        // collision.
        const int taken = customer(t);
        Workstation a(t);
        // Empty key: the insert query generates it.
        QVERIFY(a.rec.InsertIni());
        a.set("NEV", QStringLiteral("Új Kft."));
        a.set("TIPUS", QStringLiteral("2"));
        QVERIFY(a.rec.Insert());
        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT UGYFID, LOGIN, ADATUM FROM UGYFEL WHERE NEV = 'Új Kft.'"), {}, &r));
        QCOMPARE(r.rows.size(), 1);
        // customer() picks an id above the stored maximum, so a larger value means the generated
        // key lies beyond all keys that existed before.
        QVERIFY(r.rows[0][0].toInt() > taken);
        // Neither the login nor the date was set by the case; the save supplies both.
        QCOMPARE(r.rows[0][1].toString(), QStringLiteral("irodista"));
        QCOMPARE(r.rows[0][2].toDate(), QDate::currentDate());
        // A key another workstation took meanwhile: the message, and the record shows what is there.
        QVERIFY(a.rec.InsertIni());
        a.set("UGYFID", taken);
        a.set("NEV", QStringLiteral("Ütközés"));
        QVERIFY(!a.rec.Insert());
        QCOMPARE(m_msgs->boxes.value(0).text, kTaken);
        // The typed name is gone: after the refusal the record holds the row that already owns the
        // key.
        QCOMPARE(a.rec.Fields().value(QStringLiteral("NEV")).toString(), QStringLiteral("Ügyfél %1").arg(taken));
        // A free key given by the user is used.
        QVERIFY(a.rec.InsertIni());
        // Must still be free when this runs. The engines have separate databases, so each can use
        // it once, but after customer() has seen it there the shared counter moves on to 4001.
        a.set("UGYFID", 4000);
        a.set("NEV", QStringLiteral("Saját kulcs"));
        QVERIFY(a.rec.Insert());
        QCOMPARE(stored(t, 4000, QStringLiteral("NEV")).toString(), QStringLiteral("Saját kulcs"));
    }

    void rights_data() { engineRows(); }
    void rights()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CRecord r(*h.ado);
        r.ini(*Tables().Find(QStringLiteral("UGYFEL")), 1);  // read only
        // A value to recognise afterwards: the refused InsertIni must not clear the fields.
        r.Fields().find(QStringLiteral("NEV"))->Value = QStringLiteral("marad");
        QVERIFY(!r.InsertIni());
        QCOMPARE(r.Fields().value(QStringLiteral("NEV")).toString(), QStringLiteral("marad"));
        CFieldList k{{QStringLiteral("UGYFID"), 1}};
        // ReadIni succeeds with the same key a moment later, so these two refusals come from the
        // rights and not from a missing row.
        QVERIFY(!r.UpdateIni(k));
        QVERIFY(!r.DeleteIni(k));
        QVERIFY(r.ReadIni(k));
        QCOMPARE(r.Fields().find(QStringLiteral("NEV"))->Permis, quint8(1));
        // A refused delete of a customer with products is reported and keeps the row.
        DbRows rows;
        // Any customer id found in the product table has at least one product, which is what makes
        // the delete break the reference.
        QVERIFY(t.adminSql(QStringLiteral("SELECT MIN(UGYFID) FROM TERMEK"), {}, &rows));
        CRecord d(*h.ado);
        d.ini(*Tables().Find(QStringLiteral("UGYFEL")), 0);
        CFieldList dk{{QStringLiteral("UGYFID"), rows.rows[0][0]}};
        // Preparing the delete succeeds; the refusal comes from Delete itself, when the database
        // is asked to remove the row.
        QVERIFY(d.DeleteIni(dk));
        QVERIFY(!d.Delete());
        QCOMPARE(m_msgs->boxes.value(0).title, QStringLiteral("Referencia, integritás megsértése"));
    }

    void differ_data()
    {
        // Works on plain values without a database. Two nulls count as equal, unlike in SQL, and 5
        // equals 5.0 although the types differ, while text is compared with its case.
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("differ");
        QTest::newRow("null null") << QVariant() << QVariant() << false;
        QTest::newRow("null value") << QVariant() << QVariant(QStringLiteral("x")) << true;
        QTest::newRow("value null") << QVariant(5) << QVariant() << true;
        QTest::newRow("int double") << QVariant(5) << QVariant(5.0) << false;
        QTest::newRow("numbers") << QVariant(5) << QVariant(6) << true;
        QTest::newRow("dates") << QVariant(QDate(2026, 1, 1)) << QVariant(QDate(2026, 1, 1)) << false;
        QTest::newRow("case counts") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("A")) << true;
    }
    void differ()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, differ);
        QCOMPARE(CRecord::Differ(a, b), differ);
    }
};

// Runs without a GUI application. The include after it is needed because the Q_OBJECT class is
// defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
