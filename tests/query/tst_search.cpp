// The text filters of the customer, employee and paint lists on both
// engines: a filter of three characters or more is found through the search
// key's trigram index, and every filter selects exactly the rows whose text
// holds it, letter case and accents folded, quotes, % and _ as ordinary
// characters.
#include "DbFixture.h"
#include "HuCollation.h"
#include "MessageRecorder.h"

#include <QtTest>
#include <algorithm>
#include <sqlite3.h>

using Engine = DbConnection::Engine;
// Makes the engine type storable in a QVariant, which addColumn, the << of a row and QFETCH need
// to carry it from the data functions to the tests.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {

// The position of a name fixes its ids: initTestCase pairs each name with the five towns, so the
// name at index i takes ids 5i+1 to 5i+5. Kis_Nagy Bt. at index 5 has 26 to 30, and
// employeesAndPaints_data spells such ids out. A name put in the middle would shift them, and also
// the rows 51 and 52 that are changed and deleted. The last two entries are an empty name and a
// null one.
const QStringList kNames{
    QStringLiteral("Árvíztűrő Tükörfúrógép Kft."), QStringLiteral("árvíztűrő tükörfúrógép bt."),
    QStringLiteral("ÁRVÍZTŰRŐ 50% Kft."), QStringLiteral("O'Brien és Társa"), QStringLiteral("\"Idézet\" Zrt."),
    QStringLiteral("Kis_Nagy Bt."), QStringLiteral("KisXNagy Bt."), QStringLiteral("100%-os Festő"),
    QStringLiteral("1000 Festő"), QStringLiteral("Felkiáltó! Kft."), QStringLiteral("Ötvös Ödön"),
    QStringLiteral("Öntöde  két szóközzel"), QStringLiteral("Szűcs és Fiai"), QStringLiteral("SZUCS és Fiai"),
    QStringLiteral(""), QString()};
// Szeged is second, so ids 2, 7 and 12 are the customers that the filter pair "árv" and "sze" must
// find. The last town is null.
const QStringList kTowns{QStringLiteral("Hódmezővásárhely"), QStringLiteral("Szeged"), QStringLiteral("Makó"),
                         QStringLiteral("hódmező%vásár"), QString()};

// What the filters have always selected: the folded text holds the folded
// filter; an empty filter selects everything.
bool holds(const QString &text, const QString &filter)
{
    // Upper-casing levels letter case but turns ű into Ű, not into U, so "szű" expects Szűcs és
    // Fiai and leaves out SZUCS és Fiai. A null or empty text passes the empty filter alone.
    return filter.isEmpty() || text.toUpper().contains(filter.toUpper());
}

// The test's own copy of a customer, from which the expected results are worked out. A change made
// to UGYFEL in initTestCase has to be repeated on these rows.
struct Row
{
    int id;
    QString name;
    QString town;
};

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    // The expected customers of each engine, under the same int(engine) key as its database.
    QHash<int, QList<Row>> m_customers;
    // Made anew before each data row and deleted after it, so a box shown in one row cannot count
    // against the next.
    MessageRecorder *m_msgs = nullptr;

    // Many more customers than the tricky ones, so that reading them all shows.
    static const int kFiller = 6000;

    // The array is addressed column first: a[0][r] is the first column of row r, which holds the
    // id in the views read here. The row count is the one FillArray returned.
    static QStringList ids(const CArray &a, int rows)
    {
        QStringList s;
        for (int r = 0; r < rows; ++r)
            s << a[0][r].toString();
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        for (Engine e : TestDb::engines()) {
            auto *t = new TestDb(e, false);
            QVERIFY2(t->ok(), qPrintable(t->error()));
            m_dbs.insert(int(e), t);
            QVERIFY(t->addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
            QList<Row> rows;
            int id = 1;
            for (const QString &n : kNames)
                for (const QString &town : kTowns)
                    rows << Row{id++, n, town};
            for (const Row &r : std::as_const(rows)) {
                // A null name or town is stored as SQL NULL and an empty name as empty text, so
                // the filters meet both cases.
                QVERIFY(t->adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS) VALUES (?, '2', ?, ?)"),
                                    {r.id, r.name.isNull() ? QVariant() : QVariant(r.name),
                                     r.town.isNull() ? QVariant() : QVariant(r.town)}));
                // The employees share the ids and names of the first 80 customers but get neither
                // the fillers nor the later rename and deletion, so their expected ids can be
                // written as constants.
                QVERIFY(t->adminSql(QStringLiteral("INSERT INTO DOLGOZO (DOLGID, BEOSZT, NEV) VALUES (?, '1', ?)"),
                                    {r.id, r.name.isNull() ? QVariant() : QVariant(r.name)}));
            }
            // The recursive query counts from 1 to kFiller and gives ids 1001 to 7000, clear of
            // the ids 1 to 80 used above.
            const QString filler = QStringLiteral(
                "INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "SELECT 1000 + i, '2', 'Töltelék ' || i || ' Kft.', 'Szentes' FROM n").arg(kFiller);
            QVERIFY(t->adminSql(filler));
            // Builds the same fillers in memory; name, town and id must match the SQL above
            // exactly, or the comparison in customers() fails.
            for (int i = 1; i <= kFiller; ++i)
                rows << Row{1000 + i, QStringLiteral("Töltelék %1 Kft.").arg(i), QStringLiteral("Szentes")};
            // A name changed and a customer gone: the search key follows them.
            QVERIFY(t->adminSql(QStringLiteral("UPDATE UGYFEL SET NEV = 'Ötvös Ödön és Fia' WHERE UGYFID = 51")));
            QVERIFY(t->adminSql(QStringLiteral("DELETE FROM UGYFEL WHERE UGYFID = 52")));
            // The new name is the only one holding "ödön és", so that filter must give 51 alone. A
            // search key left at the old name would find nothing.
            for (Row &r : rows)
                if (r.id == 51)
                    r.name = QStringLiteral("Ötvös Ödön és Fia");
            // Without this the filter "ötv" would still expect the deleted customer 52.
            rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row &r) { return r.id == 52; }), rows.end());
            m_customers.insert(int(e), rows);
            // Run after the bulk insert because the planners use these statistics to choose
            // between index and scan, and longFiltersUseTheIndex checks that choice.
            QVERIFY(t->adminSql(e == Engine::Postgres ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE main")));
            // The values come in near pairs that tell a literal from a wildcard: "10%" must find
            // paint 2 but not the plain 9010 of paint 1, and "tt!" must find Matt! but not MATT.
            // Paint 4 has no RAL number, so a RAL filter must pass it by.
            QVERIFY(t->adminSql(QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS) VALUES "
                                               "(1, '9010', 'Fényes'), (2, '9010%', 'fényes_x'), (3, 'ráL\"1', 'MATT'), "
                                               "(4, NULL, 'Matt!')")));
        }
    }
    void cleanupTestCase() { qDeleteAll(m_dbs); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    // The customer lists, both views, by name and by town.
    void customers_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("town");
        // The filters run from none through one and two characters to longer ones, so both sides
        // of the three-character limit are covered. "töltelék 59" expects 111 fillers: 59, 590 to
        // 599 and 5900 to 5999. "ó%v" expects no town, though Hódmezővásárhely would match it if %
        // stood for any text.
        const QList<QPair<QString, QString>> filters{
            {"", ""}, {"á", ""}, {"ár", ""}, {"árv", ""}, {"ÁRVÍZ", ""}, {"tűrő tük", ""}, {"50%", ""}, {"0%", ""},
            {"%", ""}, {"_", ""}, {"s_N", ""}, {"is_", ""}, {"o'b", ""}, {"'", ""}, {"\"id", ""}, {"t\" z", ""},
            {"ó!", ""}, {"  k", ""}, {"szű", ""}, {"ötv", ""}, {"ödön és", ""}, {"nincs ilyen", ""},
            {"töltelék 59", ""}, {"", "hód"}, {"", "ó%v"}, {"", "ze"}, {"kft", "hódmező"}, {"árv", "sze"},
            {"töltelék", ""}};
        // The 29 filter pairs run against both views, which makes 58 rows for each engine.
        for (Engine e : TestDb::engines())
            for (const QString view : {QStringLiteral("viw_UgyfelLista"), QStringLiteral("viw_UgyfelRovid")})
                for (const auto &[n, v] : filters)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 \"%3\" \"%4\"").arg(TestDb::engineName(e), view, n, v)))
                        << e << view << n << v;
    }
    void customers()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, view);
        QFETCH(QString, name);
        QFETCH(QString, town);
        AdoHarness h(m_dbs.value(int(engine))->ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CFieldList p{{QStringLiteral("UGYFELNEV"), name}, {QStringLiteral("VAROS"), town}, {QStringLiteral("TIPUS"), QString()}};
        CArray a;
        const int n = h.ado->FillArray(view, p, a);
        QVERIFY2(n >= 0, qPrintable(m_msgs->texts()));
        QList<Row> expected;
        // Both filters must hold at once: "kft" with "hódmező" leaves out the Szeged customers and
        // the fillers of Szentes.
        for (const Row &r : m_customers.value(int(engine)))
            if (holds(r.name, name) && holds(r.town, town))
                expected << r;
        // Equal names are common here, since a name is repeated for each town, so the id settles
        // their order; without it the expected order would be undefined.
        std::sort(expected.begin(), expected.end(), [](const Row &x, const Row &y) {
            const int c = HuCollation::compare(x.name, y.name);
            return c != 0 ? c < 0 : x.id < y.id;
        });
        QStringList want;
        for (const Row &r : std::as_const(expected))
            want << QString::number(r.id);
        // Compares the lists in order, so a view that finds the right rows but sorts them
        // differently fails too.
        QCOMPARE(ids(a, n), want);
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // The employee lists by name, and the paint lists by RAL number and type.
    void employeesAndPaints_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QLatin1Char(' ');
            for (const QString view : {QStringLiteral("viw_DolgozoLista"), QStringLiteral("viw_DolgozoRovid")}) {
                // KisXNagy Bt., with ids 31 to 35, is missing from the expected ids because _ must
                // not stand for any character.
                QTest::newRow(qPrintable(n + view + " s_n")) << e << view << "DOLGNEV" << "s_n"
                                                              << QStringList{"26", "27", "28", "29", "30"};
                // Name order puts 100%-os Festő (36 to 40) before ÁRVÍZTŰRŐ 50% Kft. (11 to 15),
                // so the ids do not rise throughout. 1000 Festő is left out, as it has no % sign.
                QTest::newRow(qPrintable(n + view + " 0%")) << e << view << "DOLGNEV" << "0%"
                                                             << QStringList{"36", "37", "38", "39", "40", "11", "12", "13", "14", "15"};
            }
            for (const QString view : {QStringLiteral("viw_AnyagKeszlLista"), QStringLiteral("viw_AnyagEgyeztetes")}) {
                QTest::newRow(qPrintable(n + view + " RAL 010")) << e << view << "RAL" << "010" << QStringList{"1", "2"};
                QTest::newRow(qPrintable(n + view + " RAL 10%")) << e << view << "RAL" << "10%" << QStringList{"2"};
                QTest::newRow(qPrintable(n + view + " RAL l\"1")) << e << view << "RAL" << "l\"1" << QStringList{"3"};
                QTest::newRow(qPrintable(n + view + " type ÉNY")) << e << view << "TIPUS" << "ÉNY" << QStringList{"1", "2"};
                QTest::newRow(qPrintable(n + view + " type s_x")) << e << view << "TIPUS" << "s_x" << QStringList{"2"};
                QTest::newRow(qPrintable(n + view + " type tt!")) << e << view << "TIPUS" << "tt!" << QStringList{"4"};
            }
        }
    }
    void employeesAndPaints()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, view);
        QFETCH(QString, param);
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        AdoHarness h(m_dbs.value(int(engine))->ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        // Holds the parameters of the employee and the paint views together, so one body serves
        // all four. The value added next must take effect over the empty one, or the view would
        // return more than the expected ids.
        CFieldList p{{QStringLiteral("DOLGNEV"), QString()}, {QStringLiteral("BEOSZT"), QString()},
                     {QStringLiteral("RAL"), QString()}, {QStringLiteral("TIPUS"), QString()}};
        p.add(param, filter);
        CArray a;
        const int n = h.ado->FillArray(view, p, a);
        QVERIFY2(n >= 0, qPrintable(m_msgs->texts()));
        // The employees come in name order; the paints by RAL number.
        QStringList got = ids(a, n);
        // Sorting sets the paints' row order aside and checks only which ones were found. The ids
        // have one digit, so sorting them as text is also numeric order.
        if (view.startsWith(QLatin1String("viw_Anyag")))
            got.sort();
        QCOMPARE(got, expected);
    }

    // A filter of three characters or more reads the rows the index finds,
    // not the whole table; a shorter one may read it all.
    void longFiltersUseTheIndex_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void longFiltersUseTheIndex()
    {
        QFETCH(Engine, engine);
        TestDb &t = *m_dbs.value(int(engine));
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        if (engine == Engine::Sqlite) {
            // The engine's own count of its steps tells a lookup from a scan.
            sqlite3 *handle = h.ado->GetCnn().sqliteHandle();
            // Runs the customer list with one name filter and returns how often the progress
            // handler fired, or -1 if no row came back, which fails the check below.
            auto steps = [&](const QString &filter) {
                static qint64 count;
                count = 0;
                // The handler fires about once per 100 virtual machine instructions, and its 0
                // lets the query go on. SQLite takes a plain function pointer, so the lambda
                // cannot capture; that is why count is static and is reset at each call.
                sqlite3_progress_handler(handle, 100, [](void *) { ++count; return 0; }, nullptr);
                CFieldList p{{QStringLiteral("UGYFELNEV"), filter}, {QStringLiteral("VAROS"), QString()},
                             {QStringLiteral("TIPUS"), QString()}};
                CArray a;
                const int n = h.ado->FillArray(QStringLiteral("viw_UgyfelLista"), p, a);
                // Takes the handler off again so that later statements on this connection are not
                // counted.
                sqlite3_progress_handler(handle, 0, nullptr, nullptr);
                return n > 0 ? count : -1;
            };
            // Both filters find the same five customers, Felkiáltó! Kft. with ids 46 to 50, so the
            // difference in steps comes from the search and not from the size of the result. "ó!"
            // has two characters and "tó! " has four, counting the space.
            const qint64 scan = steps(QStringLiteral("ó!")), lookup = steps(QStringLiteral("tó! "));
            // With a scan count of 2000, for example, the lookup may reach at most 99.
            QVERIFY2(lookup > 0 && scan > 0 && lookup * 20 < scan, qPrintable(QStringLiteral("%1 / %2").arg(lookup).arg(scan)));
        } else {
            // The plan the server makes for the view's statement with that filter.
            DbRows text, plan;
            QVERIFY(t.adminSql(QStringLiteral("SELECT SqlText FROM MSysObjects WHERE Name = 'viw_UgyfelLista'"), {}, &text));
            QString sql = text.rows[0][0].toString();
            // The named parameters are replaced by literals so that the statement can be explained
            // on its own, with the name filter as the only text given.
            sql.replace(QLatin1String(":UGYFELNEV"), QLatin1String("'tó! '"))
                .replace(QLatin1String(":VAROS"), QLatin1String("NULL"))
                .replace(QLatin1String(":TIPUS"), QLatin1String("NULL"));
            // EXPLAIN plans the statement without running it and returns the plan as one text line
            // per row.
            QVERIFY(t.adminSql(QStringLiteral("EXPLAIN ") + sql, {}, &plan));
            QStringList lines;
            for (const auto &r : plan.rows)
                lines << r[0].toString();
            QVERIFY2(lines.join(QLatin1Char('\n')).contains(QLatin1String("ix_ugyfel_nev_keres")), qPrintable(lines.join('\n')));
        }
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
