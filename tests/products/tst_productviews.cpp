// The saved views of the product query and their stored queries, on both
// engines, as the grid calls them: the columns the screen relies on and the
// filters.
#include "DbFixture.h"
#include "MessageRecorder.h"

#include <QtTest>

using Engine = DbConnection::Engine;
// Lets the enum travel through addColumn and QFETCH; the macro has to stand outside any namespace
// and before its first use there.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// A database with the logged-in connection to it. The harness is declared last and so destroyed
// first, while its database still exists.
struct Env
{
    std::unique_ptr<TestDb> db;
    std::unique_ptr<AdoHarness> h;
};

// Builds the four parameters that the product queries share. An unused filter may arrive as an
// empty string, a null variant or 0, and the tests pass all three forms to prove that each selects
// everything.
CFieldList filterSet(const QVariant &ugyfid, const QVariant &termid, const QVariant &anyagkid, const QString &garn)
{
    CFieldList p;
    p.add(QStringLiteral("UGYFID"), ugyfid, FieldType::Int32).Permis = 2;
    p.add(QStringLiteral("TERMID"), termid, FieldType::Int32).Permis = 2;
    p.add(QStringLiteral("ANYAGKID"), anyagkid, FieldType::Int32).Permis = 2;
    p.add(QStringLiteral("GARN"), garn).Permis = 2;
    return p;
}
}

// Each engine gets its own database and session, built once and kept in m_envs. The tests run a
// stored query through ado() and check its rows against plain SQL sent through db(), so the two
// routes confirm each other. The tests only read, which lets them share the databases and run in
// any order.
class TestProductViews : public QObject
{
    Q_OBJECT
    QHash<int, Env *> m_envs;
    // Nothing in this class empties it, so a message raised in one row also fails the later rows
    // that check for none.
    MessageRecorder m_msgs;

    // Valid only for engines that initTestCase() has entered; for another, value() returns null
    // and there is nothing to dereference.
    CadminADO &ado(Engine e) { return *m_envs.value(int(e))->h->ado; }
    TestDb &db(Engine e) { return *m_envs.value(int(e))->db; }
    // Collects the first column as a set, so order and duplicates do not count. A failed statement
    // gives an empty set; both callers have already required rows from the query, so their
    // comparison then fails.
    QSet<int> ids(Engine e, const QString &sql)
    {
        DbRows r;
        QSet<int> out;
        if (db(e).adminSql(sql, {}, &r))
            for (const auto &row : r.rows)
                out.insert(row[0].toInt());
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        for (Engine e : TestDb::engines()) {
            auto *x = new Env;
            // Entered before the checks, since a failing check returns at once and
            // cleanupTestCase() can delete only what the map holds.
            m_envs.insert(int(e), x);
            x->db = std::make_unique<TestDb>(e);
            QVERIFY2(x->db->ok(), qPrintable(x->db->error()));
            x->h = std::make_unique<AdoHarness>(x->db->ini());
            // The login has to succeed, with result 0, before the tests use the connection.
            QCOMPARE(x->h->logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        }
    }
    void cleanupTestCase() { qDeleteAll(m_envs); }

    // Each view's row names its query; titles, widths and result columns agree,
    // and the key columns hold what the screen reads from them.
    void views_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("keySql");    // the keys column 1 must list, for no filter
        QTest::addColumn<int>("productColumn");  // 1-based column holding TERMID, 0 for the key itself
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // A product with no guarantee flag counts as not guaranteed, hence the COALESCE.
            QTest::newRow(qPrintable(n + " 1")) << e << "1"
                                                << "SELECT TERMID FROM TERMEK WHERE COALESCE(GARN, 'n') = 'n'" << 0;
            QTest::newRow(qPrintable(n + " 2"))
                << e << "2"
                << "SELECT E.TERMTID FROM TERMTETEL E JOIN TERMEK T ON T.TERMID = E.TERMID WHERE COALESCE(T.GARN, 'n') = 'n'" << 9;
            // This view receives the flag "n" like the others but must list every element, so its
            // SQL has no condition on GARN.
            QTest::newRow(qPrintable(n + " 3")) << e << "3" << "SELECT TERMTID FROM TERMTETEL" << 9;
        }
    }
    void views()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, view);
        QFETCH(QString, keySql);
        QFETCH(int, productColumn);
        CFieldList key{{QStringLiteral("KEPAZ"), QStringLiteral("frm004")}, {QStringLiteral("NEZAZ"), view}};
        CArray def;
        QCOMPARE(ado(engine).FillArray(QStringLiteral("rpc_GetNezetParams"), key, def), 1);
        // Arrays are indexed by column first and row second, so this is column 1 of the only row.
        const QString query = def[0][0].toString();
        // Titles each end in a bar while widths are merely separated by commas: "A|B|C|" and
        // "10,20,30" both give 3.
        const int titles = int(def[1][0].toString().count(QLatin1Char('|')));
        const int widths = int(def[2][0].toString().count(QLatin1Char(',')) + 1);
        QCOMPARE(def[3][0].toInt(), 1);
        // Empty strings in the whole-number parameters must act as no filter, leaving only the
        // guarantee flag.
        CFieldList p = filterSet(QString(), QString(), QString(), QStringLiteral("n"));
        CArray a;
        const int n = ado(engine).FillArray(query, p, a);
        QVERIFY2(n > 0, qPrintable(query));
        // The outer size is the number of columns; the number of rows is n.
        QCOMPARE(int(a.size()), titles);
        QCOMPARE(int(a.size()), widths);
        QSet<int> keys;
        for (int r = 0; r < n; ++r)
            keys.insert(a[0][r].toInt());
        QCOMPARE(keys, ids(engine, keySql));
        if (productColumn) {
            // Column 9 is the element's product, read as a whole number.
            for (int r = 0; r < n; ++r) {
                DbRows x;
                // The row must exist, because the key was found in the table by the set comparison
                // above.
                QVERIFY(db(engine).adminSql(QStringLiteral("SELECT TERMID, NEV FROM TERMTETEL WHERE TERMTID = ?"), {a[0][r]}, &x));
                // Going through text is stricter than a direct toInt(): "7" gives 7, but "7.0"
                // gives 0 and fails.
                QCOMPARE(a[productColumn - 1][r].toString().toInt(), x.rows[0][0].toInt());
                QCOMPARE(a[5][r].toString(), x.rows[0][1].toString());  // column 6: the element's name
            }
        }
        QVERIFY2(m_msgs.boxes.isEmpty(), qPrintable(m_msgs.texts()));
    }

    // On the demo data the price update finds nothing to do: every sheet
    // carries the sum of its elements, every open ticket its net value and
    // every registration its wage.
    void demoNeedsNoUpdate_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void demoNeedsNoUpdate()
    {
        QFETCH(Engine, engine);
        DbRows products;
        // A price never calculated is read as 0, so it agrees with a product whose elements sum to
        // 0.
        QVERIFY(db(engine).adminSql(QStringLiteral("SELECT TERMID, COALESCE(EGYSAR, 0) FROM TERMEK ORDER BY TERMID"), {}, &products));
        // Without a minimum count an empty table would pass the loop unchecked.
        QVERIFY(products.rows.size() >= 18);
        for (const auto &row : products.rows) {
            CFieldList p;
            p.add(QStringLiteral("TERMID"), row[0], FieldType::Int32);
            CArray a;
            // One row is required for every product, even one without elements.
            QCOMPARE(ado(engine).FillArray(QStringLiteral("rpc_TermTetSumPar"), p, a), 1);
            QCOMPARE(a[0][0].toDouble(), row[1].toDouble());
            // The array is reused for all three queries, so each result has to be read before the
            // next call.
            QCOMPARE(ado(engine).FillArray(QStringLiteral("rpc_GetTermJegyArNull"), p, a), 1);
            QVERIFY2(a[0][0].toInt() == 0, qPrintable(QStringLiteral("tickets of product ") + row[0].toString()));
            QCOMPARE(ado(engine).FillArray(QStringLiteral("rpc_GetTermJegyBer"), p, a), 1);
            QVERIFY2(a[0][0].toInt() == 0, qPrintable(QStringLiteral("wages of product ") + row[0].toString()));
        }
    }

    // The filters: customer, product, paint and the guarantee flag; empty or 0 selects all.
    void filters_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("query");
        // Variant columns keep a null filter distinct from 0, which a plain int column could not.
        QTest::addColumn<QVariant>("ugyfid");
        QTest::addColumn<QVariant>("termid");
        QTest::addColumn<QVariant>("anyagkid");
        QTest::addColumn<QString>("garn");
        QTest::addColumn<QString>("expected");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " products of customer 4")) << e << "viw_TermekLista" << QVariant(4) << QVariant() << QVariant() << "n"
                << "SELECT TERMID FROM TERMEK WHERE UGYFID = 4 AND GARN = 'n'";
            // Customer 0 must select all customers, just as the null in other rows does.
            QTest::newRow(qPrintable(n + " guaranteed products")) << e << "viw_TermekLista" << QVariant(0) << QVariant() << QVariant() << "y"
                << "SELECT TERMID FROM TERMEK WHERE GARN = 'y'";
            // The filter is on elements but the result is products: one element in paint 8 is
            // enough to list its product, whatever its guarantee flag.
            QTest::newRow(qPrintable(n + " products with paint 8")) << e << "viw_TermekLista" << QVariant() << QVariant() << QVariant(8) << ""
                << "SELECT DISTINCT TERMID FROM TERMTETEL WHERE ANYAGKID = 8";
            QTest::newRow(qPrintable(n + " elements of product 7")) << e << "viw_TermTetelLista" << QVariant() << QVariant(7) << QVariant() << ""
                << "SELECT TERMTID FROM TERMTETEL WHERE TERMID = 7";
            // The flag "y" is passed on purpose against SQL without a GARN condition: this query
            // has to return elements of products with any flag.
            QTest::newRow(qPrintable(n + " elements in paint 1")) << e << "viw_TermTetelAnyag" << QVariant() << QVariant() << QVariant(1) << "y"
                << "SELECT TERMTID FROM TERMTETEL WHERE ANYAGKID = 1";
        }
    }
    void filters()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, query);
        QFETCH(QVariant, ugyfid);
        QFETCH(QVariant, termid);
        QFETCH(QVariant, anyagkid);
        QFETCH(QString, garn);
        QFETCH(QString, expected);
        CFieldList p = filterSet(ugyfid, termid, anyagkid, garn);
        CArray a;
        const int n = ado(engine).FillArray(query, p, a);
        // Rows are required, so a filter that matches nothing cannot pass by comparing two empty
        // sets.
        QVERIFY(n > 0);
        QSet<int> keys;
        for (int r = 0; r < n; ++r)
            keys.insert(a[0][r].toInt());
        // Set equality fails on a row too many as well as on one missing.
        QCOMPARE(keys, ids(engine, expected));
    }
};

QTEST_MAIN(TestProductViews)
#include "tst_productviews.moc"
