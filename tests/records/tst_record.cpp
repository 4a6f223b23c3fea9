#include "CRecord.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "TableCatalogue.h"

#include <QThread>
#include <QtTest>
#include <future>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
const QString LFCR = QStringLiteral("\n\r");
const QString kChanged = QStringLiteral(" Az aktuális rekord tartalmát a módosítás ideje alatt megváltozott!") + LFCR
                         + QStringLiteral(" A változtatások nem kerültek elmentésre") + LFCR + QStringLiteral("Frissítse a lekérdezést.");
const QString kDeleted = QStringLiteral(" Az aktuális rekordod módosítás ideje alatt törölték!") + LFCR + QStringLiteral("Frissítse a lekérdezést!");
const QString kTaken = QStringLiteral("A felvitel ideje alatt létrejött egy ugyanilyen azonosítójú rekord!") + LFCR
                       + QStringLiteral("Ismételje a felvitet vagy ellenőrizze az új rekordot a lekérdezes frissítésével!");

// One workstation: its own connection object, logged in, with a customer record.
struct Workstation
{
    AdoHarness h;
    CRecord rec;
    explicit Workstation(TestDb &db) : h(db.ini()), rec(*h.ado)
    {
        if (h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")) != 0)
            qFatal("login failed");
        rec.ini(*Tables().Find(QStringLiteral("UGYFEL")), 0);
    }
    bool load(int id)
    {
        CFieldList k{{QStringLiteral("UGYFID"), id, FieldType::Int32}};
        return rec.UpdateIni(k) && rec.Fields().value(QStringLiteral("UGYFID")).isValid();
    }
    void set(const char *field, const QVariant &v) { rec.Fields().find(QString::fromLatin1(field))->Value = v; }
};
}

class TestRecord : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    MessageRecorder *m_msgs = nullptr;
    int m_nextId = 500;

    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    // A fresh customer, written directly, so that each case starts from a known row.
    int customer(TestDb &t, const QVariant &tel = QVariant())
    {
        const int id = m_nextId++;
        if (!t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS, TEL) VALUES (?, '2', ?, 'Szeged', ?)"),
                        {id, QStringLiteral("Ügyfél %1").arg(id), tel}))
            qFatal("customer");
        return id;
    }
    QVariant stored(TestDb &t, int id, const QString &col)
    {
        DbRows r;
        t.adminSql(QStringLiteral("SELECT %1 FROM UGYFEL WHERE UGYFID = ?").arg(col), {id}, &r);
        return r.rows.isEmpty() ? QVariant(QStringLiteral("<nincs>")) : r.rows[0][0];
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
        QCOMPARE(a.rec.Permis(), quint8(15));
        // A missing record leaves the values as they were.
        CFieldList k{{QStringLiteral("UGYFID"), 99999}};
        QVERIFY(!a.rec.Load(k));
        QCOMPARE(a.rec.Fields().value(QStringLiteral("UGYFID")).toInt(), id);
        QVERIFY(m_msgs->boxes.isEmpty());
    }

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
        const int id = customer(t, other == QLatin1String("clear") ? QVariant(QStringLiteral("62/111-111")) : QVariant());
        Workstation a(t), b(t);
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
        const QVariant before = stored(t, id, QStringLiteral("TEL"));
        a.set("VAROS", QStringLiteral("Makó"));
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
            QCOMPARE(stored(t, id, QStringLiteral("VAROS")).toString(), QStringLiteral("Szeged"));
            QCOMPARE(stored(t, id, QStringLiteral("TEL")), before);
        }
    }

    void savedTwiceWithoutReload_data() { engineRows(); }
    void savedTwiceWithoutReload()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        const int id = customer(t);
        Workstation a(t);
        QVERIFY(a.load(id));
        a.set("NEV", QStringLiteral("Első mentés"));
        QVERIFY(a.rec.Update());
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
        std::promise<bool> begun;
        auto begunFuture = begun.get_future();
        QThread *other = QThread::create([&] {
            DbConnection cnn;
            bool ok = t.connect(cnn, QStringLiteral("irodista"), QStringLiteral("Iroda-1")) && cnn.beginTransaction() == 1
                      && cnn.execRaw(QStringLiteral("UPDATE UGYFEL SET NEV = 'Közben' WHERE UGYFID = ?"), {id});
            begun.set_value(ok);
            QThread::msleep(700);
            cnn.commit();
        });
        other->start();
        QVERIFY(begunFuture.get());
        a.set("NEV", QStringLiteral("Felülírná"));
        const bool saved = a.rec.Update();
        other->wait();
        delete other;
        QVERIFY(!saved);
        QCOMPARE(m_msgs->boxes.value(0).text, kChanged);
        QCOMPARE(stored(t, id, QStringLiteral("NEV")).toString(), QStringLiteral("Közben"));
    }

    void insert_data() { engineRows(); }
    void insert()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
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
        QVERIFY(r.rows[0][0].toInt() > taken);
        QCOMPARE(r.rows[0][1].toString(), QStringLiteral("irodista"));
        QCOMPARE(r.rows[0][2].toDate(), QDate::currentDate());
        // A key another workstation took meanwhile: the message, and the record shows what is there.
        QVERIFY(a.rec.InsertIni());
        a.set("UGYFID", taken);
        a.set("NEV", QStringLiteral("Ütközés"));
        QVERIFY(!a.rec.Insert());
        QCOMPARE(m_msgs->boxes.value(0).text, kTaken);
        QCOMPARE(a.rec.Fields().value(QStringLiteral("NEV")).toString(), QStringLiteral("Ügyfél %1").arg(taken));
        // A free key given by the user is used.
        QVERIFY(a.rec.InsertIni());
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
        r.Fields().find(QStringLiteral("NEV"))->Value = QStringLiteral("marad");
        QVERIFY(!r.InsertIni());
        QCOMPARE(r.Fields().value(QStringLiteral("NEV")).toString(), QStringLiteral("marad"));
        CFieldList k{{QStringLiteral("UGYFID"), 1}};
        QVERIFY(!r.UpdateIni(k));
        QVERIFY(!r.DeleteIni(k));
        QVERIFY(r.ReadIni(k));
        QCOMPARE(r.Fields().find(QStringLiteral("NEV"))->Permis, quint8(1));
        // A refused delete of a customer with products is reported and keeps the row.
        DbRows rows;
        QVERIFY(t.adminSql(QStringLiteral("SELECT MIN(UGYFID) FROM TERMEK"), {}, &rows));
        CRecord d(*h.ado);
        d.ini(*Tables().Find(QStringLiteral("UGYFEL")), 0);
        CFieldList dk{{QStringLiteral("UGYFID"), rows.rows[0][0]}};
        QVERIFY(d.DeleteIni(dk));
        QVERIFY(!d.Delete());
        QCOMPARE(m_msgs->boxes.value(0).title, QStringLiteral("Referencia, integritás megsértése"));
    }

    void differ_data()
    {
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

QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
