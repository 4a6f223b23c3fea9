/*
 * Checks the code lists of CKodSzotar against SQL run directly on the same database. initTestCase
 * makes one database with demo data per engine, and the tests share it. Each test logs in through
 * its own AdoHarness, builds a dictionary on that connection and defines the standard lists before
 * asking for a section. The list tests compare the loaded values with the oracle query, while
 * dictionaryRules follows how sections are loaded, kept, refused and removed. A fresh
 * MessageRecorder for each data row catches the boxes shown.
 */
#include "CKodSzotar.h"
#include "DbFixture.h"
#include "HuFormat.h"
#include "MessageRecorder.h"

#include <QtTest>

using Engine = DbConnection::Engine;
// Needed to pass the engine through QVariant from the data functions to QFETCH.
Q_DECLARE_METATYPE(DbConnection::Engine)

class TestKodSzotar : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    MessageRecorder *m_msgs = nullptr;

    // Dereferences the stored pointer without a check, so the engine must be one that initTestCase
    // set up. dictionaryRules asks for Sqlite directly and so relies on TestDb::engines()
    // including it.
    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    // Gives the first column of the query as sorted text, the reference for values(). A failing
    // query aborts the whole run through qFatal, since it would be an error in the test and not in
    // the list.
    QStringList oracle(TestDb &t, const QString &sql)
    {
        DbRows r;
        if (!t.adminSql(sql, {}, &r))
            qFatal("oracle: %s", qPrintable(sql));
        QStringList out;
        for (const auto &row : r.rows)
            out << HuFormat::valueText(row[0]);
        // Both sides are sorted as text, "10" before "2", so the order of a list is not compared.
        // Repeated values stay, so a value listed twice still shows as a difference.
        out.sort();
        return out;
    }
    static QStringList values(const QList<CKod> &list)
    {
        QStringList out;
        for (const CKod &k : list)
            out << k.Ertek;
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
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

    // Every list of the program against what its meaning says on the demo data.
    void standardLists_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QVariantList>("params");  // refresh pairs
        QTest::addColumn<QString>("expected");     // SQL giving the values the list must hold
        // The rows cover 16 of the 18 standard lists; JEGYEVEK and users are checked in
        // yearsAndUsers. The params are name and value pairs, left empty where the list is
        // refreshed without any.
        const struct
        {
            const char *section;
            QVariantList params;
            const char *sql;
        } cases[] = {
            {"KODOK", {"KODTIP", "05"}, "SELECT KODERT FROM KODSZOT WHERE KODTIP = '05'"},
            {"NEZETEK", {"CSOP", "frm001"}, "SELECT NEZAZ FROM NEZET WHERE KEPAZ = 'frm001'"},
            {"LISTAK", {"CSOP", "frm001"}, "SELECT LISTAKOD FROM LISTA WHERE UPPER(CSOP) = 'FRM001'"},
            {"TERMMOZGAS", {}, "SELECT TERMMID FROM TERMMOZG"},
            {"UGYFTERM", {}, "SELECT DISTINCT UGYFID FROM TERMEK"},
            {"TERMUGYF", {"UGYFID", 1}, "SELECT TERMID FROM TERMEK WHERE UGYFID = 1"},
            {"TERMUGYFZ", {"UGYFID", 3}, "SELECT TERMID FROM TERMEK WHERE UGYFID = 3"},
            {"UGYFELEK", {}, "SELECT UGYFID FROM UGYFEL"},
            {"ALAPANYAG", {}, "SELECT ANYAGKID FROM ANYAGKESZL"},
            {"ALAPANYAGT", {"TERMID", 1}, "SELECT DISTINCT ANYAGKID FROM TERMTETEL WHERE TERMID = 1"},
            {"TERMEKAR", {"TERMID", 1}, "SELECT EGYSAR FROM TERMEK WHERE TERMID = 1"},
            {"DOLGOZOK", {}, "SELECT DOLGID FROM DOLGOZO"},
            {"TERMJEGY", {}, "SELECT TERMJEGYID FROM TERMJEGY WHERE COALESCE(FIZET, 'n') <> 'y'"},
            {"TERMJEGYP", {"ANYAGKID", 1},
             "SELECT TERMJEGYID FROM TERMJEGY J WHERE ANYAGKID = 1 OR EXISTS (SELECT 1 FROM TERMTETEL E WHERE E.TERMID = J.TERMID AND E.ANYAGKID = 1)"},
            {"TERMJEGYT", {}, "SELECT TERMJEGYID FROM TERMJEGY"},
            {"JEGYTERMELEM", {"TERMJEGYID", 1}, "SELECT TERMTID FROM TERMTETEL WHERE TERMID = (SELECT TERMID FROM TERMJEGY WHERE TERMJEGYID = 1)"},
        };
        for (Engine e : TestDb::engines())
            for (const auto &c : cases)
                QTest::newRow(qPrintable(TestDb::engineName(e) + QLatin1Char(' ') + QLatin1String(c.section)))
                    << e << QString::fromLatin1(c.section) << c.params << QString::fromLatin1(c.sql);
    }
    void standardLists()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, section);
        QFETCH(QVariantList, params);
        QFETCH(QString, expected);
        TestDb &t = db(engine);
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CKodSzotar k(*h.ado);
        k.DefineStandardLists();
        // A list added to or taken from DefineStandardLists changes this number and should get or
        // lose its row in the data above.
        QCOMPARE(k.Count(), 18);
        QVERIFY(k.Refresh(section, params));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // Read from the live database after the refresh, so the expected values follow whatever
        // the demo data holds.
        const QStringList want = oracle(t, expected);
        QCOMPARE(values(k.Section(section)->KodList), want);
        // These two may be empty, so they leave before the check for rows, but their values have
        // already been compared.
        if (section == QLatin1String("NEZETEK") || section == QLatin1String("LISTAK"))
            return;  // their rows come with the screens that use them
        // Two empty lists would compare equal and prove nothing.
        QVERIFY2(!want.isEmpty(), "the demo data must give this list rows");
        // Each entry needs a name to show besides its value.
        for (const CKod &c : k.Section(section)->KodList)
            QVERIFY2(!c.Nev.isEmpty(), qPrintable(c.Ertek));
    }

    void yearsAndUsers_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void yearsAndUsers()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CKodSzotar k(*h.ado);
        k.DefineStandardLists();
        const QList<CKod> years = k.Codes(*k.Section(QStringLiteral("JEGYEVEK")));
        // With a single year the check for the latest one first would say nothing about order.
        QVERIFY(years.size() >= 2);
        QCOMPARE(years.first().Ertek, QStringLiteral("2026"));  // latest first
        // The names are put in upper case before the comparison, so admin and ADMIN count as the
        // same user.
        QStringList users;
        for (const CKod &c : k.Codes(*k.Section(QStringLiteral("users"))))
            users << c.Ertek.toUpper();
        QVERIFY(users.contains(QStringLiteral("ADMIN")) && users.contains(QStringLiteral("IRODISTA")));
    }

    void dictionaryRules()
    {
        TestDb &t = db(Engine::Sqlite);
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CKodSzotar k(*h.ado);
        k.DefineStandardLists();
        // Names() must keep the order of definition, with KODOK first and JEGYTERMELEM last.
        QCOMPARE(k.Names().first(), QStringLiteral("KODOK"));
        QCOMPARE(k.Names().last(), QStringLiteral("JEGYTERMELEM"));
        // Letter case of the name does not matter; a type 4 list loads on first use, once.
        CKodSection *s = k.Section(QStringLiteral("ALAPANYAGt"));
        QVERIFY(s && s->Name == QLatin1String("ALAPANYAGT"));
        // Defining the list reads nothing yet: it has no rows, and StorageMemNow is false until
        // Codes has loaded it.
        QVERIFY(!s->StorageMemNow && s->KodList.isEmpty());
        QVERIFY(!k.Codes(*s).isEmpty());
        QVERIFY(s->StorageMemNow);
        // Added behind the dictionary's back after the list was loaded; the stored rows must stay
        // as they are.
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS) VALUES (77, 'RAL 1000', 'P')")));
        const int before = s->KodList.size();
        QCOMPARE(k.Codes(*s).size(), before);  // no reload on a second fill
        // The new parameter value stays for later loads.
        QVERIFY(k.Refresh(QStringLiteral("TERMUGYF"), {QStringLiteral("UGYFID"), 3}));
        // Refresh must write the value into the section's Params, not just use it for one load.
        QCOMPARE(k.Section(QStringLiteral("TERMUGYF"))->Params.value(QStringLiteral("UGYFID")).toInt(), 3);
        QVERIFY(k.KodListEmpty(QStringLiteral("TERMUGYF")));
        // Codes is given no parameter here, so the rows it returns depend on the customer number 3
        // kept in Params.
        QVERIFY(!k.Codes(*k.Section(QStringLiteral("TERMUGYF"))).isEmpty());
        // Refusals: a section that does not exist, a parameter the section lacks.
        QVERIFY(!k.Refresh(QStringLiteral("NINCSILYEN")));
        // A refused Refresh returns false and shows exactly one box.
        QCOMPARE(m_msgs->boxes.size(), 1);
        // Skips what stands before the first double CR and compares all the text after it.
        QCOMPARE(m_msgs->boxes[0].text.section(QString(2, CR), 1),
                 QStringLiteral("Nincs   'NINCSILYEN'  ('')  nevű kódlista betöltve v. ") + CR
                     + QStringLiteral("nem helyes a kódlista paraméterei!") + CR + QStringLiteral("(CKodszotar:Refresh() Function)"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Fejlesztői hibaüzenet"));
        QVERIFY(!k.Refresh(QStringLiteral("KODOK"), {QStringLiteral("NINCS"), 1}));
        // The recorder still holds the first refusal, so this box is at index 1. Its text names
        // the view behind KODOK.
        QVERIFY(m_msgs->boxes[1].text.contains(QStringLiteral("('viw_QP')")));
        // A type 1 list keeps its rows.
        k.Load(QStringLiteral("viw_QP"), {QStringLiteral("KODTIP"), 8, QStringLiteral("05")}, QStringLiteral("HONAPOK"),
               QStringLiteral("Hónapok"), 1);
        // The twelve rows are there right after Load, with no call to Codes or Refresh, unlike the
        // type 4 list above.
        QCOMPARE(k.Section(QStringLiteral("HONAPOK"))->KodList.size(), 12);
        QVERIFY(!k.KodListEmpty(QStringLiteral("HONAPOK")));
        // The months come in calendar order; by name Április would be first. value(0) gives an
        // empty entry for an empty list, so the comparison fails without a crash.
        QCOMPARE(k.Section(QStringLiteral("HONAPOK"))->KodList.value(0).Nev, QStringLiteral("Január"));
        // Given in lower case to show that Remove ignores letter case as Section does.
        k.Remove(QStringLiteral("honapok"));
        QVERIFY(!k.Section(QStringLiteral("HONAPOK")));
        k.Remove(QStringLiteral("HONAPOK"));  // gone already: nothing happens
    }
};

QTEST_GUILESS_MAIN(TestKodSzotar)
#include "tst_kodszotar.moc"
