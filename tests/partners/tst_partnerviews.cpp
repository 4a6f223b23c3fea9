// The saved views of the customer and employee queries and their stored
// queries, on both engines, as the grid calls them.
#include "DbFixture.h"
#include "MessageRecorder.h"

#include <QtTest>

using Engine = DbConnection::Engine;
// QVariant must know the type before addColumn and QFETCH can carry an engine; the macro has to
// stay outside any namespace.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// One engine's test database with the logged-in harness that works on it.
struct Env
{
    // Declared before h because members are destroyed in reverse order: the harness, built from
    // this database's ini(), goes first.
    std::unique_ptr<TestDb> db;
    std::unique_ptr<AdoHarness> h;
};

// Pairs names with values by position. Missing values become empty strings and surplus ones are
// ignored, so {"", "1"} with kEmployeeParams gives an empty DOLGNEV and BEOSZT = 1.
CFieldList paramSet(const QStringList &names, const QStringList &values)
{
    CFieldList p;
    for (int i = 0; i < names.size(); ++i)
        p.add(names[i], i < values.size() ? values[i] : QString()).Permis = 2;
    return p;
}

// The order matters: the value lists in filters_data() are matched to these names by position.
const QStringList kCustomerParams{QStringLiteral("UGYFELNEV"), QStringLiteral("VAROS"), QStringLiteral("TIPUS")};
const QStringList kEmployeeParams{QStringLiteral("DOLGNEV"), QStringLiteral("BEOSZT")};
}

class TestPartnerViews : public QObject
{
    Q_OBJECT
    QHash<int, Env *> m_envs;
    // Nothing in this class empties it between rows, so filters() sees messages left by earlier
    // calls too.
    MessageRecorder m_msgs;

    // Needs the engine's entry from initTestCase(); an unknown engine would give a null pointer
    // here.
    CadminADO &ado(Engine e) { return *m_envs.value(int(e))->h->ado; }
    // Column 2 of the rows (the names), in the query's order.
    QStringList names(Engine e, const QString &query, CFieldList params, int *columns = nullptr)
    {
        // Filled column first: a[1][r] is column 2 of row r, and a.size() is the number of
        // columns. With a count of zero or less the result is an empty list.
        CArray a;
        const int n = ado(e).FillArray(query, params, a);
        QStringList out;
        for (int r = 0; r < n; ++r)
            out << a[1][r].toString();
        if (columns)
            *columns = int(a.size());
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        for (Engine e : TestDb::engines()) {
            auto *x = new Env;
            // Stored before the first check, because a failing QVERIFY2 returns at once and
            // cleanupTestCase() must still find the object to delete.
            m_envs.insert(int(e), x);
            x->db = std::make_unique<TestDb>(e);
            QVERIFY2(x->db->ok(), qPrintable(x->db->error()));
            // The names come in near pairs: a % or _ taken as a wildcard would also find the
            // neighbour. City and type keep them out of the Szeged, type 2 row. unfilteredOrder()
            // counts these five.
            for (const char *n : {"Próba 100% Kft.", "Próba 1000 Kft.", "Próba_Vonal Bt.", "PróbaXVonal Bt.", "O'Neil Próba Bt."})
                QVERIFY(x->db->adminSql(QStringLiteral("INSERT INTO UGYFEL (TIPUS, NEV, VAROS, IRSZ, CIM) "
                                                       "VALUES ('3', ?, 'Deszk', '6772', 'Fő u. 1.')"),
                                        {QString::fromUtf8(n)}));
            x->h = std::make_unique<AdoHarness>(x->db->ini());
            QCOMPARE(x->h->logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        }
    }
    void cleanupTestCase() { qDeleteAll(m_envs); }

    // Every view of the two screens names a stored query whose columns match its titles and widths.
    void viewRows_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("query");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " frm001/1")) << e << "frm001" << "1" << "viw_UgyfelLista";
            QTest::newRow(qPrintable(n + " frm001/2")) << e << "frm001" << "2" << "viw_UgyfelRovid";
            QTest::newRow(qPrintable(n + " frm003/1")) << e << "frm003" << "1" << "viw_DolgozoLista";
            QTest::newRow(qPrintable(n + " frm003/2")) << e << "frm003" << "2" << "viw_DolgozoRovid";
        }
    }
    void viewRows()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, group);
        QFETCH(QString, view);
        QFETCH(QString, query);
        // Exactly one row must come back: query name, titles split by |, widths split by commas,
        // and the key column.
        CFieldList p = paramSet({QStringLiteral("KEPAZ"), QStringLiteral("NEZAZ")}, {group, view});
        CArray row;
        QCOMPARE(ado(engine).FillArray(QStringLiteral("rpc_GetNezetParams"), p, row), 1);
        QCOMPARE(row[0][0].toString(), query);
        const QStringList titles = row[1][0].toString().split(QLatin1Char('|'));
        const QStringList widths = row[2][0].toString().split(QLatin1Char(','));
        QCOMPARE(row[3][0].toInt(), 1);  // the key in column 1
        int columns = 0;
        // Empty parameters switch the filters off, so the query returns rows and its real column
        // count can be compared.
        const QStringList rows =
            names(engine, query, paramSet(group == QLatin1String("frm001") ? kCustomerParams : kEmployeeParams, {}), &columns);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(widths.size(), columns);
        // With 5 query columns there must be 5 widths and 6 titles. Index 0 is the selector, so
        // titles[2] heads column 2, the one names() reads.
        QCOMPARE(titles.size(), columns + 1);  // and the selector column's
        QCOMPARE(titles[2], QStringLiteral("<Név"));
    }

    void filters_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expected");
        const QStringList kft{"Délalföldi Reklámtechnika Kft.", "Maros Korlát Kft.", "Napfény Lámpatest Kft.",
                              "Szegedi Kapugyártó Kft."};
        for (Engine e : TestDb::engines()) {
            for (const char *q : {"viw_UgyfelLista", "viw_UgyfelRovid"}) {
                const QString n = TestDb::engineName(e) + QLatin1Char(' ') + QLatin1String(q) + QLatin1Char(' ');
                // Fills the first two columns and returns the row, so each caller must add the
                // values and then the expected names, in that order.
                auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(n + QLatin1String(name))) << e << QString::fromLatin1(q); };
                row("name, city and type") << QStringList{"kft", "SZEGED", "2"} << kft;
                // Folding only ASCII letters would miss this one, as Ö has to match ö.
                row("capital accented letter in the filter") << QStringList{"RÖSZKE"} << QStringList{"Röszkei Mezőgép Kft."};
                row("small accented letters against capitals") << QStringList{"", "üllés"} << QStringList{"Oláh Krisztián e.v."};
                row("anywhere in the text") << QStringList{"ÁLTALÁNOS"} << QStringList{"Ásotthalmi Általános Iskola"};
                // As a wildcard this would return every customer instead of one.
                row("percent sign") << QStringList{"%"} << QStringList{"Próba 100% Kft."};
                // Matches the "a_V" inside Próba_Vonal; as a wildcard the underscore would also
                // let PróbaXVonal through.
                row("underscore") << QStringList{"a_v"} << QStringList{"Próba_Vonal Bt."};
                row("apostrophe") << QStringList{"o'neil"} << QStringList{"O'Neil Próba Bt."};
                // Pasted into the SQL text, these would change the condition; as plain text they
                // match no customer.
                row("quotes and SQL") << QStringList{"' OR ''='", "' OR 1=1 --"} << QStringList{};
                row("escape character itself") << QStringList{"!"} << QStringList{};
            }
            for (const char *q : {"viw_DolgozoLista", "viw_DolgozoRovid"}) {
                const QString n = TestDb::engineName(e) + QLatin1Char(' ') + QLatin1String(q) + QLatin1Char(' ');
                auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(n + QLatin1String(name))) << e << QString::fromLatin1(q); };
                row("name in either case") << QStringList{"PÉTER"} << QStringList{"Nagy Péter"};
                row("position") << QStringList{"", "1"} << QStringList{"Nagy Péter", "Szabó István"};
                // Both conditions must hold: position 1 gives two people, and only Szabó István
                // has an i in his name.
                row("name and position") << QStringList{"i", "1"} << QStringList{"Szabó István"};
                row("percent sign") << QStringList{"%"} << QStringList{};
            }
        }
    }
    void filters()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, query);
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        const QStringList &params = query.startsWith(QLatin1String("viw_Ugyfel")) ? kCustomerParams : kEmployeeParams;
        // Compares order as well as content, so expected lists must be in the query's name order.
        QCOMPARE(names(engine, query, paramSet(params, values)), expected);
        // An empty list alone does not prove that the query ran cleanly, so no message box may
        // have appeared either.
        QVERIFY2(m_msgs.boxes.isEmpty(), qPrintable(m_msgs.texts()));
    }

    // No filter: every row, by name with the accents taken off.
    void unfilteredOrder_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void unfilteredOrder()
    {
        QFETCH(Engine, engine);
        const QStringList all = names(engine, QStringLiteral("viw_UgyfelRovid"), paramSet(kCustomerParams, {}));
        // 32 customers come with the test database and 5 from initTestCase().
        QCOMPARE(all.size(), 32 + 5);
        // With Á sorted as A, "Al" comes before "As". By raw character code Á follows Z, and
        // Ásotthalmi would land after Vasudvar.
        QCOMPARE(all.mid(0, 2), (QStringList{"Algyői Fémszerkezet Kft.", "Ásotthalmi Általános Iskola"}));
        QCOMPARE(all.last(), QStringLiteral("Vasudvar Szeged Kft."));
        QCOMPARE(names(engine, QStringLiteral("viw_DolgozoRovid"), paramSet(kEmployeeParams, {})).size(), 7);
    }
};

QTEST_MAIN(TestPartnerViews)
#include "tst_partnerviews.moc"
