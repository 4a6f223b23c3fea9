// The grid data and the view chooser on a real database, on both engines:
// view rows of a test group, the demo customers and a row generator.
#include "CGridData.h"
#include "CKodSzotar.h"
#include "CNezet.h"
#include "DbFixture.h"
#include "HuFormat.h"
#include "Labels.h"
#include "MessageRecorder.h"
#include "QueryGrid.h"
#include "UiServices.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using Engine = DbConnection::Engine;
// Lets the engine travel in a test data column. The macro has to stand outside any namespace,
// which is why it comes before the unnamed one.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// The title that the row messages must carry in their boxes.
const QString kTitle = QStringLiteral("Raroruzed Zaveduve Rendszer");
// The screen key of the first six view rows inserted by initTestCase; a seventh row has another
// key, to show that groups are kept apart.
const QString kGroup = QStringLiteral("tgrd");
// The filter uses LIKE, so "%" lets every city through and a plain name matches that city alone.
const QString kCustomersSql = QStringLiteral("SELECT UGYFID, NEV, VAROS FROM UGYFEL WHERE VAROS LIKE :VAROS ORDER BY UGYFID");
// Sorted by city first, so customers of one city stand next to each other and their city cells can
// merge. The same text serves as the oracle's query.
const QString kByCitySql = QStringLiteral("SELECT VAROS, NEV, UGYFID FROM UGYFEL ORDER BY VAROS, NEV");

// What one engine needs for the whole run. The members are destroyed in reverse order: the
// dictionary goes before the connection it was built on, and that before the database.
struct Env
{
    std::unique_ptr<TestDb> db;
    std::unique_ptr<AdoHarness> h;
    std::unique_ptr<CKodSzotar> dict;
};

// Texts of the grid's data cells, row by row, columns joined with "|".
QStringList gridRows(const QueryGrid &g)
{
    // Row 0 holds the headings and column 0 is the fixed one, so both loops start at 1. A customer
    // gives a line such as "7|Név|Szeged".
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Goes together with engineRows: the column must be added before the rows that fill it.
void addEngines()
{
    QTest::addColumn<Engine>("engine");
}
}

// Runs each case on every engine, on databases and logins shared by the whole run. The cases
// change no view or query, so their order does not matter to them.
class TestGridData : public QObject
{
    Q_OBJECT
    QHash<int, Env *> m_envs;
    // New for each data row, so the box counts in the checks belong to that row alone.
    MessageRecorder *m_msgs = nullptr;

    // The engine must have been set up by initTestCase, as a missing entry would give a null
    // pointer.
    Env &env(Engine e) { return *m_envs.value(int(e)); }
    CadminADO &ado(Engine e) { return *env(e).h->ado; }

    // Runs a query past the grid and gives its rows in the form of gridRows, so that both lists
    // can be compared directly.
    QStringList oracle(Engine e, const QString &sql)
    {
        DbRows r;
        // Stops the run at once: an empty list from a failed query could pass for a correct empty
        // grid.
        if (!env(e).db->adminSql(sql, {}, &r))
            qFatal("oracle: %s", qPrintable(sql));
        QStringList out;
        for (const auto &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << HuFormat::valueText(v);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // A grid shown at a size that lets about ten rows be seen at once.
    struct Screen
    {
        // Declared before the grid data that uses it, and so destroyed after it.
        QueryGrid grid;
        CGridDef def;
        CGridData data;
        CFieldList params;
        Screen(CadminADO &ado, const QString &view, const QString &group = kGroup) : data(ado)
        {
            grid.resize(400, 240);
            // The grid must be shown for its visible rows and its top row to mean anything.
            grid.show();
            // The grid data learns its grid, view group and view number from the definition, and
            // Init reads it again every time it is called.
            def.Grid = &grid;
            def.SQLNezet = group;
            def.NezetQry = view;
            // One parameter list serves all views: each query uses the parameter it knows. By
            // default all cities pass.
            params.add(QStringLiteral("VAROS"), QStringLiteral("%"));
            // Sixty generated rows, so a filled grid of view 5 has 61 rows with the heading.
            params.add(QStringLiteral("DB"), 60, FieldType::Int32);
        }
        // Reads the view's settings; it has to come before refresh, which fills the grid from
        // them.
        void init() { data.Init(def); }
        void refresh() { data.GridRefresh(params); }
    };

    void engineRows()
    {
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        for (Engine e : TestDb::engines()) {
            auto *x = new Env;
            // Entered in the map before anything can fail, so cleanupTestCase frees it even when
            // the setup stops half-way.
            m_envs.insert(int(e), x);
            x->db = std::make_unique<TestDb>(e);
            TestDb &t = *x->db;
            QVERIFY2(t.ok(), qPrintable(t.error()));
            QVERIFY(t.addQuery(QStringLiteral("tst_Ugyfelek"), {{"VAROS", 8}}, kCustomersSql));
            QVERIFY(t.addQuery(QStringLiteral("tst_UgyfVaros"), {}, kByCitySql));
            // The generator's first row comes whatever DB is, so the outer condition is needed for
            // DB = 0: it drops row 1 and leaves an empty result. With DB = 3 the rows are 1, 2 and
            // 3.
            QVERIFY(t.addQuery(QStringLiteral("tst_Sorok"), {{"DB", 3}},
                               QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :DB) "
                                              "SELECT i, 'Sor ' || i FROM n WHERE i <= :DB ORDER BY i")));
            // Each row ends with the key column, the option and the last merged column. Views 2, 3
            // and 4 share one query and differ in their option, 3, 1 and 2. View 6 names a query
            // that was not added, so its refresh fails. The blanks in the widths of view 1 are
            // there to be skipped.
            const char *views[] = {
                "('tgrd', '1', 'Ügyfelek', 'tst_Ugyfelek', '|<Azonosító|<Név|<Város', ' 600, 2400 ,1500 ', 1, 2, 0)",
                "('tgrd', '2', 'Városonként', 'tst_UgyfVaros', '|<Város|<Név|>Azonosító', '1500,2400,600', 3, 3, 1)",
                "('tgrd', '3', 'Városonként összesítve', 'tst_UgyfVaros', '|<Város|<Név|>Azonosító', '1500,2400,600', 3, 1, 1)",
                "('tgrd', '4', 'Városonként egyszerűen', 'tst_UgyfVaros', '|<Város|<Név|>Azonosító', '1500,2400,600', 3, 2, 1)",
                "('tgrd', '5', 'Sorok', 'tst_Sorok', '|>Sorszám|<Szöveg', '800,2000', 1, 2, 0)",
                "('tgrd', '6', 'Hiányzó lekérdezés', 'tst_Nincs', '|Egy|Kettő', '1000,1000', 1, 2, 0)",
                "('tgrd2', '1', 'Másik képernyő', 'tst_Sorok', '|Sorszám|Szöveg', '800,2000', 1, 2, 0)",
            };
            for (const char *v : views)
                QVERIFY(t.adminSql(QStringLiteral("INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, "
                                                  "KULCSOSZLOP, OPCIO, OSSZEVONT) VALUES ")
                                   + QString::fromUtf8(v)));
            x->h = std::make_unique<AdoHarness>(t.ini());
            // The labels and the dictionary below are read through this logged-in connection, so
            // the login comes first.
            QCOMPARE(x->h->logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
            x->h->ado->Labels().Load(*x->h->ado);
            x->dict = std::make_unique<CKodSzotar>(*x->h->ado);
            x->dict->DefineStandardLists();
        }
    }
    void cleanupTestCase()
    {
        // The global pointers may lead into the objects deleted below, so they are cleared first.
        SetKodSzotar(nullptr);
        SetLabelStore(nullptr);
        for (Env *x : std::as_const(m_envs))
            delete x;
    }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    void setNezetParam_data()
    {
        // The expected numbers repeat the view rows of initTestCase. Change them there and here
        // together.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("keyCol");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("lastMerged");
        for (Engine e : TestDb::engines()) {
            const QByteArray n = TestDb::engineName(e).toLatin1();
            QTest::newRow(n + " blanks around the widths") << e << "1" << "tst_Ugyfelek" << QList<int>{600, 2400, 1500}
                                                           << 1 << 2 << 0;
            QTest::newRow(n + " merged view") << e << "2" << "tst_UgyfVaros" << QList<int>{1500, 2400, 600} << 3 << 3
                                              << 1;
            QTest::newRow(n + " two columns") << e << "5" << "tst_Sorok" << QList<int>{800, 2000} << 1 << 2 << 0;
        }
    }
    void setNezetParam()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, view);
        QFETCH(QString, query);
        QFETCH(QList<int>, widths);
        QFETCH(int, keyCol);
        QFETCH(int, option);
        QFETCH(int, lastMerged);
        Screen s(ado(engine), view);
        s.init();
        // Init writes the query's name back into the definition as well as keeping it in the grid
        // data.
        QCOMPARE(s.def.SQL, query);
        QCOMPARE(s.data.NezetQuery(), query);
        QList<int> got;
        // The widths are kept as 16-bit numbers; they are copied into a list of int to compare
        // with the column's type.
        for (qint16 w : s.data.Widths())
            got << w;
        QCOMPARE(got, widths);
        // Counts the data columns without the fixed one: three widths give 3, while the grid
        // itself has 4 columns.
        QCOMPARE(int(s.data.ColNum()), int(widths.size()));
        QCOMPARE(int(s.data.KeyCol()), keyCol);
        QCOMPARE(int(s.data.GridViewOption()), option);
        QCOMPARE(int(s.data.LastMergedCol()), lastMerged);
        QCOMPARE(m_msgs->boxes.size(), 0);
    }

    // A view number without a row keeps the view read before; a new grid data never lays out or fills.
    void missingViewKeepsTheLastOne_data() { addEngines(); engineRows(); }
    void missingViewKeepsTheLastOne()
    {
        QFETCH(Engine, engine);
        Screen s(ado(engine), QStringLiteral("5"));
        s.init();
        // There is no view 99 in the group. The SQL is emptied too, to show that a failed Init
        // does not write it again.
        s.def.NezetQry = QStringLiteral("99");
        s.def.SQL.clear();
        s.init();
        QCOMPARE(s.data.NezetQuery(), QStringLiteral("tst_Sorok"));
        QCOMPARE(s.def.SQL, QString());
        // Still filled by the query of view 5: 60 rows and the heading.
        s.refresh();
        QCOMPARE(s.grid.Rows(), 61);

        // A grid data that never read a view has no layout to fall back on, so its option is 0 and
        // the refresh leaves the grid with one column and two rows.
        Screen fresh(ado(engine), QStringLiteral("99"));
        fresh.init();
        QCOMPARE(int(fresh.data.GridViewOption()), 0);
        fresh.refresh();
        QCOMPARE(fresh.grid.Cols(), 1);
        QCOMPARE(fresh.grid.Rows(), 2);
        QCOMPARE(m_msgs->boxes.size(), 0);
    }

    void refreshFillsFromTheView_data() { addEngines(); engineRows(); }
    void refreshFillsFromTheView()
    {
        QFETCH(Engine, engine);
        Screen s(ado(engine), QStringLiteral("1"));
        s.init();
        s.refresh();
        // Asks without the filter, because the "%" in the parameters should hold nothing back.
        const QStringList expected = oracle(engine, QStringLiteral("SELECT UGYFID, NEV, VAROS FROM UGYFEL ORDER BY UGYFID"));
        QCOMPARE(gridRows(s.grid), expected);
        QCOMPARE(s.grid.Cols(), 4);
        QCOMPARE(s.grid.TextMatrix(0, 1), QStringLiteral("Azonosító"));
        QCOMPARE(s.grid.TextMatrix(0, 3), QStringLiteral("Város"));
        // The header model counts data columns from zero, so section 1 is grid column 2, the name.
        QCOMPARE(s.grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Név"));
        QCOMPARE(int(s.data.GetRows()), int(expected.size()));
        QCOMPARE(s.data.Params().value(QStringLiteral("VAROS")).toString(), QStringLiteral("%"));
        const int widths[] = {600, 2400, 1500};
        for (int c = 1; c <= 3; ++c) {
            // ColWidth gives the view's own number, even where the column was made wider in
            // pixels; the pixel width is checked separately below.
            QCOMPARE(s.grid.ColWidth(c), widths[c - 1]);
            // The view's width, widened only where the title or, with room to spare, a text would be cut.
            const int title = s.grid.horizontalHeader()->fontMetrics().horizontalAdvance(s.grid.TextMatrix(0, c));
            int text = 0;
            for (int r = 1; r < s.grid.Rows(); ++r)
                text = std::max(text, s.grid.fontMetrics().horizontalAdvance(s.grid.TextMatrix(r, c)));
            const int view = s.grid.twipsToPixels(widths[c - 1]);
            // The 20 pixels keep clear of cell margins that are not known here. With a title of 50
            // and a longest text of 200 pixels, a view width of 60 must grow past the title, 240
            // must stay exact, and 160 may grow but not shrink.
            if (view <= title + 20)
                QVERIFY(s.grid.columnWidth(c - 1) > title);
            else if (view > text + 20)
                QCOMPARE(s.grid.columnWidth(c - 1), view);
            else
                QVERIFY(s.grid.columnWidth(c - 1) >= view);
        }
        // The filter reaches the query.
        s.params.add(QStringLiteral("VAROS"), QStringLiteral("Szeged"));
        // The parameter was set again under the same name, so the new city replaces "%" without a
        // new Init.
        s.refresh();
        QCOMPARE(gridRows(s.grid),
                 oracle(engine, QStringLiteral("SELECT UGYFID, NEV, VAROS FROM UGYFEL WHERE VAROS = 'Szeged' ORDER BY UGYFID")));
        QCOMPARE(m_msgs->boxes.size(), 0);
    }

    // A long list shows its first screenful at once and the rest between
    // events; once in, it is the list a whole read gives, the top row and the
    // current row kept.
    void longListShowsFirst_data() { addEngines(); engineRows(); }
    void longListShowsFirst()
    {
        QFETCH(Engine, engine);
        Screen s(ado(engine), QStringLiteral("5"));
        // Takes the place of the 60 set by Screen, enough rows that one refresh cannot show them
        // all at once.
        s.params.add(QStringLiteral("DB"), 20000, FieldType::Int32);
        s.init();
        s.refresh();
        QVERIFY(s.data.Reading());
        // The first part must cover more than a screenful, yet be short of the 20001 rows of the
        // full grid.
        QVERIFY2(s.grid.Rows() > 20 && s.grid.Rows() < 20001, qPrintable(QString::number(s.grid.Rows())));
        QCOMPARE(s.grid.TextMatrix(1, 2), QStringLiteral("Sor 1"));
        // Waits with the event loop running, which is where the remaining rows are read.
        QTRY_VERIFY(!s.data.Reading());
        QCOMPARE(s.data.GetRows(), 20000);
        QCOMPARE(gridRows(s.grid),
                 oracle(engine, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                               "SELECT i, 'Sor ' || i FROM n ORDER BY i")));
        // The current row lies 3000 rows below the top row, far outside the ten or so in view, so
        // restoring it must not scroll the grid to it.
        s.grid.setRow(15000);
        s.grid.setCol(2);
        s.grid.setTopRow(12000);
        s.refresh();
        // Checked before any event runs: the top row is back at once, without waiting for the rest
        // of the rows.
        QCOMPARE(s.grid.TopRow(), 12000);
        QTRY_VERIFY(!s.data.Reading());
        // The current row is checked once all rows are in.
        QCOMPARE(s.grid.Row(), 15000);
        QCOMPARE(s.grid.TopRow(), 12000);
        QCOMPARE(s.data.GetRows(), 20000);
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // A newer refresh stops the older read at once: none of its rows come later.
    void newerRefreshStopsTheOlder_data() { addEngines(); engineRows(); }
    void newerRefreshStopsTheOlder()
    {
        QFETCH(Engine, engine);
        Screen s(ado(engine), QStringLiteral("5"));
        s.params.add(QStringLiteral("DB"), 20000, FieldType::Int32);
        s.init();
        s.refresh();
        // Without a read still under way the second refresh would have nothing to stop, and the
        // case would prove nothing.
        QVERIFY(s.data.Reading());
        s.params.add(QStringLiteral("DB"), 30, FieldType::Int32);
        s.refresh();
        // Thirty rows are read within the refresh itself, so nothing is left for later.
        QVERIFY(!s.data.Reading());
        // Time for rows of the older read to turn up, if any were still on their way.
        QTest::qWait(50);
        QCOMPARE(s.grid.Rows(), 31);
        QCOMPARE(s.grid.TextMatrix(30, 2), QStringLiteral("Sor 30"));
        // The connection goes on as before.
        CArray a;
        CFieldList none;
        // A stored query on the same connection, to show that breaking off the read left it
        // usable.
        QCOMPARE(ado(engine).FillArray(QStringLiteral("rpc_GetRParam"), none, a), 1);
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // While a read is half-way, another workstation saves; a call of this
    // connection's own reads the rest first.
    void otherWorkDuringARead_data() { addEngines(); engineRows(); }
    void otherWorkDuringARead()
    {
        QFETCH(Engine, engine);
        Screen s(ado(engine), QStringLiteral("5"));
        s.params.add(QStringLiteral("DB"), 20000, FieldType::Int32);
        s.init();
        s.refresh();
        QVERIFY(s.data.Reading());
        QElapsedTimer clock;
        clock.start();
        // Goes through the test database, not the grid's connection, and so acts as the other
        // workstation.
        QVERIFY(env(engine).db->adminSql(QStringLiteral("UPDATE UGYFEL SET MEGJ = 'olvasás közben' WHERE UGYFID = 1")));
        // A half-read list must not hold up another's save; the limit is generous, as it tells
        // waiting from not waiting.
        QVERIFY(clock.elapsed() < 2000);
        // No events ran since the refresh, so the read has not moved on by itself.
        QVERIFY(s.data.Reading());
        CArray a;
        CFieldList none;
        // This call does use the grid's connection. It returns its own result and, before that,
        // has the rest of the grid's rows read in.
        QCOMPARE(ado(engine).FillArray(QStringLiteral("rpc_GetRParam"), none, a), 1);
        QVERIFY(!s.data.Reading());
        // The grid is complete as soon as the call returns, without the event loop.
        QCOMPARE(s.grid.Rows(), 20001);
        QCOMPARE(s.grid.TextMatrix(20000, 2), QStringLiteral("Sor 20000"));
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // The refresh shows its text and the hourglass while it runs, and ends ready.
    void refreshShowsItsWait_data() { addEngines(); engineRows(); }
    void refreshShowsItsWait()
    {
        QFETCH(Engine, engine);
        // One object is both the status view and the wait cursor, so the texts and the cursor
        // changes fall into a single list and their order can be checked.
        struct Log : IStatusView, IWaitCursor
        {
            QStringList events;
            QString texts[6];
            void setPanelText(int panel, const QString &text) override
            {
                texts[panel] = text;
                // Just the panel with the working text is logged; the others are stored but would
                // blur the order.
                if (panel == 2)
                    events << text;
            }
            QString panelText(int panel) const override { return texts[panel]; }
            void setPanelToolTip(int, const QString &) override {}
            void repaintNow() override { ++repaints; }
            void setWaiting(bool on) override { events << (on ? "wait" : "arrow"); }
            int repaints = 0;
        } log;
        // The cast picks one of the two bases. The lambda refers to a local object, so the factory
        // must be removed before this method ends.
        CStatusBar::setViewFactory([&] { return static_cast<IStatusView *>(&log); });
        UiServices::setWaitCursor(&log);
        Screen s(ado(engine), QStringLiteral("1"));
        s.init();
        // Drops what Init may have logged, leaving the events of the refresh.
        log.events.clear();
        log.repaints = 0;
        s.refresh();
        // Both hooks are taken out before the first comparison, since a failed QCOMPARE returns at
        // once and would leave them pointing to a dead object.
        CStatusBar::setViewFactory({});
        UiServices::setWaitCursor(nullptr);
        // The text comes before the hourglass and "ready" before the arrow.
        QCOMPARE(log.events, (QStringList{"Lekérdezés frissítése...", "wait", "Kész…", "arrow"}));
        // It gives the events back within a frame: nothing is painted before the grid's own paint.
        QCOMPARE(log.repaints, 0);
    }

    // Options 1 and 3 merge the leading columns, 2 never; properties are refused only in a merged column.
    void viewOptions_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("outlineBar");
        QTest::addColumn<bool>("refusedInColumn1");
        for (Engine e : TestDb::engines()) {
            const QByteArray n = TestDb::engineName(e).toLatin1();
            // The view numbers do not follow the options: view 3 has option 1, view 4 option 2 and
            // view 2 option 3.
            QTest::newRow(n + " option 1") << e << "3" << int(QueryGrid::MergeMode::RestrictColumns) << true << true;
            QTest::newRow(n + " option 2") << e << "4" << int(QueryGrid::MergeMode::Never) << false << false;
            QTest::newRow(n + " option 3") << e << "2" << int(QueryGrid::MergeMode::RestrictColumns) << false << true;
        }
    }
    void viewOptions()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, view);
        QFETCH(int, mode);
        QFETCH(bool, outlineBar);
        QFETCH(bool, refusedInColumn1);
        Screen s(ado(engine), view);
        s.init();
        s.refresh();
        const QStringList expected = oracle(engine, kByCitySql);
        QCOMPARE(gridRows(s.grid), expected);
        QCOMPARE(int(s.grid.MergeCells()), mode);
        QCOMPARE(s.grid.OutlineBar(), outlineBar);
        const bool merging = mode != int(QueryGrid::MergeMode::Never);
        // The fixed column and the city merge, as the views' last merged column is 1; the name in
        // column 2 stays apart even when two names are equal.
        QCOMPARE(s.grid.MergeCol(0), merging);
        QCOMPARE(s.grid.MergeCol(1), merging);
        QVERIFY(!s.grid.MergeCol(2));
        // With option 1 FillRow is the number of grid rows, heading included; with the other two
        // it is 0.
        QCOMPARE(int(s.data.FillRow()), view == QLatin1String("3") ? s.grid.Rows() : 0);

        // The second customer of the first city that has several.
        int row = 0;
        // Relies on the sort by city. With the cities Baja, Szeged, Szeged in rows 1 to 3 it stops
        // at row 3, whose city equals the one above.
        for (int r = 2; r < s.grid.Rows() && !row; ++r)
            if (s.grid.TextMatrix(r, 1) == s.grid.TextMatrix(r - 1, 1))
                row = r;
        QVERIFY(row > 0);
        QCOMPARE(s.grid.IsMergedAbove(row, 1), merging);
        QVERIFY(!s.grid.IsMergedAbove(row, 2));
        // The list has no heading, so grid row r is entry r - 1. Section 2 is the third column,
        // the customer number that the views name as their key.
        const QString key = expected[row - 1].section(QLatin1Char('|'), 2);
        s.grid.setRow(row);
        s.grid.setCol(1);
        // A refusal gives an empty key and one message; the same row is accepted from column 2,
        // since the column decides.
        QCOMPARE(s.data.RowEdit(), refusedInColumn1 ? QString() : key);
        QCOMPARE(m_msgs->boxes.size(), refusedInColumn1 ? 1 : 0);
        s.grid.setCol(2);
        QCOMPARE(s.data.RowEdit(), key);
        QCOMPARE(s.data.RowDelete(), key);
        // The count has not grown, so the two calls from column 2 were silent.
        QCOMPARE(m_msgs->boxes.size(), refusedInColumn1 ? 1 : 0);
    }

    // Writing the option lays it out at once, without a refresh.
    void gridViewOptionAppliesAtOnce_data() { addEngines(); engineRows(); }
    void gridViewOptionAppliesAtOnce()
    {
        QFETCH(Engine, engine);
        Screen s(ado(engine), QStringLiteral("2"));
        s.init();
        s.refresh();
        const int rows = s.grid.Rows();
        s.data.setGridViewOption(2);
        QCOMPARE(s.grid.MergeCells(), QueryGrid::MergeMode::Never);
        QVERIFY(!s.grid.MergeCol(1));
        // The rows already in the grid stay: the option changes the merging, not the content.
        QCOMPARE(s.grid.Rows(), rows);
        s.data.setGridViewOption(3);
        QCOMPARE(s.grid.MergeCells(), QueryGrid::MergeMode::RestrictColumns);
        QVERIFY(s.grid.MergeCol(1));
    }

    void noDataLine_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("cols");
        QTest::addColumn<bool>("failure");
        for (Engine e : TestDb::engines()) {
            const QByteArray n = TestDb::engineName(e).toLatin1();
            // The columns include the fixed one: view 1 has three data columns, view 6 has two.
            QTest::newRow(n + " no rows") << e << "1" << 4 << false;
            QTest::newRow(n + " query fails") << e << "6" << 3 << true;
        }
    }
    void noDataLine()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, view);
        QFETCH(int, cols);
        QFETCH(bool, failure);
        Screen s(ado(engine), view);
        s.init();
        s.params.add(QStringLiteral("VAROS"), QStringLiteral("Nincs ilyen város"));
        s.refresh();
        if (failure) {
            QVERIFY(!m_msgs->boxes.isEmpty());  // the connection object's error report
            // The error report is removed so that the two row messages below can be counted the
            // same way in both cases.
            m_msgs->clear();
        }
        // The heading and one line that carries the message.
        QCOMPARE(s.grid.Rows(), 2);
        QCOMPARE(s.grid.Cols(), cols);
        // The text stands in every cell of the line; free merging then joins the equal cells into
        // one.
        for (int c = 1; c < cols; ++c)
            QCOMPARE(s.grid.TextMatrix(1, c), QStringLiteral("Nincs adat !!!"));
        QCOMPARE(s.grid.MergeCells(), QueryGrid::MergeMode::Free);
        QVERIFY(s.grid.MergeRow(1));
        // Starts at 2, because column 1 is where the joined cell begins.
        for (int c = 2; c < cols; ++c)
            QVERIFY(s.grid.IsMergedLeft(1, c));
        // Here rows and columns count from zero without the heading and the fixed column, so the
        // message line is row 0. With 4 grid columns the span is 3.
        QCOMPARE(s.grid.columnSpan(0, 0), cols - 1);
        QCOMPARE(int(s.data.GetRows()), 0);
        QCOMPARE(s.data.RowEdit(), QString());
        QCOMPARE(s.data.RowDelete(), QString());
        // One message from RowEdit and one from RowDelete.
        QCOMPARE(m_msgs->boxes.size(), 2);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Nincs adat !!!"));
        QCOMPARE(m_msgs->boxes[1].text, QStringLiteral("Nincs adat !!!"));
        // The next refresh with rows lays the grid out again.
        s.params.add(QStringLiteral("VAROS"), QStringLiteral("%"));
        // View 6 has no query to recover with, so this part is for the empty result alone.
        if (!failure) {
            s.refresh();
            QVERIFY(s.grid.Rows() > 2);
            QCOMPARE(s.grid.MergeCells(), QueryGrid::MergeMode::Never);
            // The joined cell has to be split again, or the first customer would cover the whole
            // line.
            QCOMPARE(s.grid.columnSpan(0, 0), 1);
        }
    }

    void rowMessages_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("message");
        const QString CR(QChar(13));
        for (Engine e : TestDb::engines()) {
            const QByteArray n = TestDb::engineName(e).toLatin1();
            // Editing and deleting are refused in the same states but, for merged and subtotal
            // rows, with different texts.
            for (bool edit : {true, false}) {
                const QByteArray what = edit ? " edit" : " delete";
                QTest::newRow(n + " never filled" + what) << e << "unfilled" << edit << "Frissíte a lekérdezést!";
                QTest::newRow(n + " no data" + what) << e << "nodata" << edit << "Nincs adat !!!";
                QTest::newRow(n + " merged column" + what)
                    << e << "merged" << edit
                    << (edit ? "Összevont cellákról nem lehet jellemzőket " + CR + "lekérni illetve módosítani"
                             : QStringLiteral("Összevont cellákatnem lehet törölni!"));
                QTest::newRow(n + " subtotal row" + what)
                    << e << "subtotal" << edit
                    << (edit ? "Összesítő sorról nem lehet jellemzőket " + CR + "lekérni illetve módosítani"
                             : QStringLiteral("Összesítő sort nem lehet törölni!"));
            }
        }
    }
    void rowMessages()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, state);
        QFETCH(bool, edit);
        QFETCH(QString, message);
        // View 1 is the one that filters by city and so can come back empty. View 3 has option 1,
        // with both merged cells and subtotals.
        Screen s(ado(engine), state == QLatin1String("nodata") ? QStringLiteral("1") : QStringLiteral("3"));
        if (state == QLatin1String("subtotal")) {
            // The subtotal settings must be in the definition before Init.
            s.def.SumType = QueryGrid::SubtotalCount;
            s.def.SumCols = {1};
            s.def.SumResultColNum = 3;
        }
        s.init();
        if (state == QLatin1String("nodata"))
            s.params.add(QStringLiteral("VAROS"), QStringLiteral("Nincs ilyen város"));
        // The "unfilled" state is simply an Init without a refresh.
        if (state != QLatin1String("unfilled"))
            s.refresh();
        if (state == QLatin1String("merged")) {
            s.grid.setRow(2);
            s.grid.setCol(1);
        } else if (state == QLatin1String("subtotal")) {
            int row = 0;
            for (int r = 1; r < s.grid.Rows() && !row; ++r)
                if (s.grid.IsSubtotal(r))
                    row = r;
            QVERIFY(row > 0);
            s.grid.setRow(row);
            // Column 2 is not merged, so the refusal must come from the subtotal row itself and
            // not from a merged cell.
            s.grid.setCol(2);
        }
        // Whatever the reason, a refusal returns an empty key, by which a caller can tell that
        // there is no row to work on.
        QCOMPARE(edit ? s.data.RowEdit() : s.data.RowDelete(), QString());
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, message);
        QCOMPARE(m_msgs->boxes[0].title, kTitle);
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
    }

    // Option 1 with subtotals: one total row per city, counting its customers.
    void subtotals_data() { addEngines(); engineRows(); }
    void subtotals()
    {
        QFETCH(Engine, engine);
        Screen s(ado(engine), QStringLiteral("3"));
        // Counts per change of column 1, the city, with the result written into column 3.
        s.def.SumType = QueryGrid::SubtotalCount;
        s.def.SumCols = {1};
        s.def.SumResultColNum = 3;
        s.init();
        s.refresh();
        // Grouped and sorted by city, so the counts come in the same order as the total rows in
        // the grid.
        const QStringList counts = oracle(engine, QStringLiteral("SELECT VAROS, COUNT(*) FROM UGYFEL GROUP BY VAROS ORDER BY VAROS"));
        QStringList totals;
        for (int r = 1; r < s.grid.Rows(); ++r)
            if (s.grid.IsSubtotal(r))
                totals << s.grid.TextMatrix(r, 1) + QLatin1Char('|') + s.grid.TextMatrix(r, 3);
        QCOMPARE(totals, counts);
        QCOMPARE(int(s.data.FillRow()), s.grid.Rows());
        // The total rows count as rows here; only the heading is taken off.
        QCOMPARE(int(s.data.GetRows()), s.grid.Rows() - 1);
        // A refresh starts from fresh rows: the totals are not doubled.
        s.refresh();
        QCOMPARE(int(s.data.FillRow()), s.grid.Rows());
        // Heading, customers and totals: 10 customers in 4 cities would give 15 rows, after the
        // second refresh just as after the first.
        QCOMPARE(s.grid.Rows(), 1 + int(oracle(engine, kByCitySql).size() + counts.size()));
    }

    void hideAndShowColumns_data() { addEngines(); engineRows(); }
    void hideAndShowColumns()
    {
        QFETCH(Engine, engine);
        Screen s(ado(engine), QStringLiteral("1"));
        // Different from the view's widths of 600, 2400 and 1500, so the checks can tell which of
        // the two sets was used.
        s.def.ColumnsWidth = {700, 2600, 1600};
        s.init();
        s.refresh();
        // HideCol and ShowCol count data columns from zero: 1 is the name, which is grid column 2.
        s.data.HideCol(1);
        QCOMPARE(s.grid.ColWidth(2), 2400);  // at the next layout
        s.refresh();
        // A hidden column stays in the grid with a width of 10, so the column numbers of the
        // others do not shift.
        QCOMPARE(s.grid.ColWidth(2), 10);
        QCOMPARE(s.grid.columnWidth(1), s.grid.twipsToPixels(10));
        QCOMPARE(s.grid.ColWidth(1), 600);
        s.data.ShowCol(1);
        s.refresh();
        // The width on return comes from the definition's list, 2600, not from the view's 2400.
        QCOMPARE(s.grid.ColWidth(2), 2600);
        // Shown again at its width at least: the names may take the room to its right.
        QVERIFY(s.grid.columnWidth(1) >= s.grid.twipsToPixels(2600));
    }

    // Back to row 1 when fewer rows came than the top row to return to; else the same top row.
    void scrollPosition_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("expected");
        for (Engine e : TestDb::engines()) {
            const QByteArray n = TestDb::engineName(e).toLatin1();
            // Each row gives the top row before the second refresh, the number of rows that then
            // come, and the top row expected. 45 rows still reach past row 30, so it is kept; 29
            // do not, so the list starts again at 1.
            QTest::newRow(n + " same rows") << e << 30 << 60 << 30;
            QTest::newRow(n + " fewer, still past the top") << e << 30 << 45 << 30;
            QTest::newRow(n + " fewer than the top") << e << 30 << 29 << 1;
            QTest::newRow(n + " none") << e << 30 << 0 << 1;
            QTest::newRow(n + " at the start") << e << 1 << 60 << 1;
        }
    }
    void scrollPosition()
    {
        QFETCH(Engine, engine);
        QFETCH(int, top);
        QFETCH(int, rows);
        QFETCH(int, expected);
        Screen s(ado(engine), QStringLiteral("5"));
        s.init();
        s.refresh();
        QCOMPARE(s.grid.Rows(), 61);
        // A first fill starts at the top; the position is set after it, as there must be rows to
        // scroll to.
        QCOMPARE(s.grid.TopRow(), 1);
        s.grid.setTopRow(top);
        QCOMPARE(s.grid.TopRow(), top);
        s.params.add(QStringLiteral("DB"), rows, FieldType::Int32);
        s.refresh();
        // With no rows the grid still has two: the heading and the line that says so.
        QCOMPARE(s.grid.Rows(), rows ? rows + 1 : 2);
        QCOMPARE(s.grid.TopRow(), expected);
    }

    // The chooser lists the group's views with the current one selected, labelled from the database.
    void chooserOpensOnTheCurrentView_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("selected");
        // In the order of the view numbers 1 to 6. The view whose query is missing is listed too,
        // as the chooser does not run the queries.
        const QStringList tgrd{"Ügyfelek", "Városonként", "Városonként összesítve", "Városonként egyszerűen", "Sorok",
                               "Hiányzó lekérdezés"};
        for (Engine e : TestDb::engines()) {
            const QByteArray n = TestDb::engineName(e).toLatin1();
            QTest::newRow(n + " view 2") << e << kGroup << "2" << tgrd << "Városonként";
            QTest::newRow(n + " another screen") << e << "tgrd2" << "1" << QStringList{"Másik képernyő"} << "Másik képernyő";
            // A number that is not in the group leaves the list without a selection.
            QTest::newRow(n + " unknown view") << e << kGroup << "9" << tgrd << "";
            QTest::newRow(n + " group without views") << e << "tgrd9" << "1" << QStringList{} << "";
        }
    }
    void chooserOpensOnTheCurrentView()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, group);
        QFETCH(QString, current);
        QFETCH(QStringList, entries);
        QFETCH(QString, selected);
        // The chooser takes its entries and labels from these global pointers, so they must be set
        // to the engine under test before it opens.
        SetKodSzotar(env(engine).dict.get());
        SetLabelStore(&ado(engine).Labels());
        CNezet nezet;
        nezet.Init(current, group);
        QStringList seen;
        QString seenSelected, caption, header, panel, ok, cancel;
        // Queued first, as Show does not return until the dialog is closed.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Without a dialog the locals stay empty and the comparisons below report it.
            if (!d)
                return;
            auto *list = d->findChild<QListWidget *>(QStringLiteral("lstNEZET"));
            for (int i = 0; list && i < list->count(); ++i)
                seen << list->item(i)->text();
            // An item can be current without being selected, so both are asked for before it
            // counts.
            if (list && list->currentItem() && list->currentItem()->isSelected())
                seenSelected = list->currentItem()->text();
            caption = d->windowTitle();
            header = d->findChild<QLabel *>(QStringLiteral("lblHeader"))->text();
            panel = d->findChild<QGroupBox *>(QStringLiteral("lblNezetPanel"))->title();
            ok = d->findChild<QPushButton *>(QStringLiteral("cmdOK"))->text();
            cancel = d->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->text();
            // Leaves by Esc, which must keep the view number given to Init and set no name.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        nezet.Show();
        QCOMPARE(seen, entries);
        QCOMPARE(seenSelected, selected);
        QCOMPARE(caption, QStringLiteral("Nézetek"));
        QCOMPARE(header, QStringLiteral("Válassza ki a lekérdezés nézetét!"));
        QCOMPARE(panel, QStringLiteral("Nézetek"));
        QCOMPARE(ok, QStringLiteral("Rendben"));
        QCOMPARE(cancel, QStringLiteral("Mégsem"));
        QCOMPARE(nezet.index, current);
        QCOMPARE(nezet.IndexMess(), QString());
        QCOMPARE(m_msgs->boxes.size(), 0);
    }

    // Ways of leaving the chooser, from view 2 with the entry below it chosen.
    void chooserConfirmAndCancel_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("mess");
        for (Engine e : TestDb::engines()) {
            const QByteArray n = TestDb::engineName(e).toLatin1();
            // View 2 is selected at the start, so one step down reaches view 3 in every row that
            // confirms.
            QTest::newRow(n + " Enter") << e << "enter" << "3" << "Városonként összesítve";
            QTest::newRow(n + " OK button") << e << "ok" << "3" << "Városonként összesítve";
            QTest::newRow(n + " double-click") << e << "dblclick" << "3" << "Városonként összesítve";
            // OK without a selection is not a cancel: the index becomes empty instead of staying
            // 2.
            QTest::newRow(n + " nothing selected") << e << "none" << "" << "";
            QTest::newRow(n + " Esc") << e << "esc" << "2" << "";
            QTest::newRow(n + " Cancel button") << e << "cancel" << "2" << "";
        }
    }
    void chooserConfirmAndCancel()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, how);
        QFETCH(QString, index);
        QFETCH(QString, mess);
        SetKodSzotar(env(engine).dict.get());
        SetLabelStore(&ado(engine).Labels());
        CNezet nezet;
        nezet.Init(QStringLiteral("2"), kGroup);
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            auto *list = d->findChild<QListWidget *>(QStringLiteral("lstNEZET"));
            // Clears the selection through the list; the other ways move one entry down first,
            // even those that then cancel, so keeping 2 is a real check.
            if (how == QLatin1String("none"))
                list->clearSelection();
            else
                QTest::keyClick(list, Qt::Key_Down);
            if (how == QLatin1String("enter"))
                QTest::keyClick(list, Qt::Key_Return);
            else if (how == QLatin1String("ok") || how == QLatin1String("none"))
                d->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            else if (how == QLatin1String("cancel"))
                d->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            else if (how == QLatin1String("esc"))
                QTest::keyClick(list, Qt::Key_Escape);
            else if (how == QLatin1String("dblclick")) {
                // A double-click counts only on the item the press went to, as with a real mouse.
                const QPoint at = list->visualItemRect(list->currentItem()).center();
                QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            }
            // Compares the pointer without using the dialog. One still open must be closed here,
            // or Show would not return.
            if (QApplication::activeModalWidget() == d)
                d->reject();  // the action did not close it
        });
        nezet.Show();
        QCOMPARE(nezet.index, index);
        QCOMPARE(nezet.IndexMess(), mess);
    }

    // The chosen view reaches the grid through the definition and a new Init.
    void chosenViewReachesTheGrid_data() { addEngines(); engineRows(); }
    void chosenViewReachesTheGrid()
    {
        QFETCH(Engine, engine);
        SetKodSzotar(env(engine).dict.get());
        CNezet nezet;
        nezet.Init(QStringLiteral("1"), kGroup);
        // The group comes from the chooser as well, so the grid and the chooser work on the same
        // set of views.
        Screen s(ado(engine), nezet.index, nezet.indextag);
        s.init();
        s.refresh();
        QCOMPARE(s.grid.Cols(), 4);
        QTimer::singleShot(0, [&] {
            if (auto *d = QApplication::activeModalWidget()) {
                auto *list = d->findChild<QListWidget *>(QStringLiteral("lstNEZET"));
                // Rows in the list count from zero, so 4 is the fifth entry.
                list->setCurrentRow(4);  // "Sorok", view 5
                QTest::keyClick(list, Qt::Key_Return);
            }
        });
        nezet.Show();
        QCOMPARE(nezet.index, QStringLiteral("5"));
        // The choice does not reach the grid by itself: the number goes into the definition, Init
        // reads the new view and the refresh fills from it.
        s.def.NezetQry = nezet.index;
        s.init();
        s.refresh();
        QCOMPARE(s.def.SQL, QStringLiteral("tst_Sorok"));
        // Down from four columns to three, so the layout of the earlier view is fully replaced.
        QCOMPARE(s.grid.Cols(), 3);
        QCOMPARE(s.grid.TextMatrix(0, 1), QStringLiteral("Sorszám"));
        QCOMPARE(s.grid.Rows(), 61);
    }
};

// The grid and the chooser are widgets, so the main function made here sets up a QApplication for
// them.
QTEST_MAIN(TestGridData)
#include "tst_griddata.moc"
