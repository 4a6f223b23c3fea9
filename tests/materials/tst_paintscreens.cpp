// The paint screens in the logged-in program on both engines: the
// consumption analysis opened from the menu, its chart beside the grid and
// in the workbook drawing the grid's figures; the coverage on the stock
// entry; the work program proposal accepted from the daily work program.
#include "ExceCall.h"
#include "OfficeTestSupport.h"
#include "PaintConsumption.h"
#include "QueryFixture.h"
#include "UiServices.h"
#include "WorkProgramProposal.h"
#include "frmAnyagKeszLekerdez.h"
#include "frmFestekLekerdez.h"
#include "frmMunkaJavaslat.h"
#include "frmMunkaLekerdez.h"

#include <QBarCategoryAxis>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
// The consumption fixture of tst_paint on paints of their own (RAL 9901-9903),
// beside the demo data: per colour and month the variance is +0,4 kg (2026.03,
// 9901), -0,25 kg (2026.04, 9902) and none where nothing can be compared.
const QStringList kFixture{
    QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, FEDES) VALUES (901, '9901', 'PE matt', 20, 4000, 10)"),
    QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, FEDES) VALUES (902, '9902', 'PE fényes', 20, 5000, 8)"),
    QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, FEDES) VALUES (903, '9903', 'Struktúrás', 20, 4200, NULL)"),
    QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (901, 1, 'Mért konzol')"),
    QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (902, 1, 'Mért lemez')"),
    QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) VALUES (901, 901, 901, 2, 'Fül', 0.5)"),
    QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) VALUES (902, 901, 901, 1, 'Talp', 0.2)"),
    QStringLiteral("INSERT INTO TERMTETEL (TERMTID, TERMID, ANYAGKID, DB, NEV, M2) VALUES (903, 902, 902, 1, 'Lap', 1.25)"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY, FIZET, SZAMLAZ) VALUES (901, 1, 901, 901, 10, 'y', 'y')"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY, FIZET, SZAMLAZ) VALUES (902, 1, 902, 902, 8, 'y', 'y')"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY, FIZET, SZAMLAZ) VALUES (903, 1, 902, 902, 4, 'y', 'y')"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY, FIZET, SZAMLAZ) VALUES (904, 1, 901, 901, 5, 'y', 'y')"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY, FIZET, SZAMLAZ) VALUES (905, 1, 901, 901, 3, 'y', 'y')"),
    QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY, FIZET, SZAMLAZ) VALUES (906, 1, 902, 903, 2, 'y', 'y')"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (901, 901, 1, '2026-03-10', 20, 2)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (901, 902, 1, '2026-03-12', 10, 0)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (902, 903, 1, '2026-04-02', 8, 0)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (903, 903, 1, '2026-04-20', 4, 1)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (905, 901, 1, '2026-03-20', 6, 0)"),
    QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES (906, 903, 1, '2026-05-05', 2, 0)"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (901, 901, '3', 1.5, '2026-03-09')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (901, 901, '4', 0.2, '2026-03-13')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (902, 902, '3', 1.0, '2026-03-30')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (901, 904, '3', 0.8, '2026-04-15')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (901, 905, '3', 0.5, '2026-03-19')"),
    QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES (903, 906, '3', 0.4, '2026-05-04')"),
};

// A cell's number in a worksheet's XML ("B2" → 0.4); NaN when the cell holds none.
double sheetNumber(const QByteArray &xml, const QString &ref)
{
    // The closing quote after the reference keeps "B2" from matching B20 or AB2. The value must
    // follow the opening tag directly or after one formula, so an empty cell such as B3 finds no
    // match instead of picking up the number of a later cell.
    const QRegularExpression cell(QStringLiteral("<c r=\"%1\"[^>]*>(?:<f>[^<]*</f>)?<v>([^<]*)</v>").arg(ref));
    const QRegularExpressionMatch m = cell.match(QString::fromUtf8(xml));
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}
}

// The tests share one running program and start it again when a data row asks for another engine.
// Rows that a test writes therefore stay visible to later tests on the same engine, so each test
// either uses keys and colours of its own or deletes what it added. Message recorders and open
// screens last for one data row.
class TestPaintScreens : public QObject
{
    Q_OBJECT
    Program m_program;
    // True once the program has started and the whole fixture is in; m_engine means something only
    // then.
    bool m_running = false;
    Engine m_engine = Engine::Sqlite;
    // Owned by the class: made in init() and deleted in cleanup(), so each data row counts just
    // its own message boxes.
    MessageRecorder *m_msgs = nullptr;

    // Brings the program up on the wanted engine with kFixture loaded, or does nothing when it
    // already runs there. The fixture inserts fixed keys (901 and up), so a start has to come up
    // on a database that does not hold them yet. Each test calls this before it touches a screen
    // or the database.
    void ensure(Engine e)
    {
        if (m_running && m_engine == e)
            return;
        // Cleared before the start and set again after the last insert: if a check in between
        // fails, the next call starts afresh instead of using a half-filled database.
        m_running = false;
        QVERIFY2(m_program.start(e), qPrintable(m_program.error()));
        for (const QString &sql : kFixture)
            QVERIFY2(m_program.db().adminSql(sql), qPrintable(sql));
        m_running = true;
        m_engine = e;
    }
    // Gives a test one data row per engine, tagged with the engine's name. A test that uses it
    // must fetch a column called "engine".
    void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    // Opens the consumption analysis and ticks its refresh option, since the tests type a filter
    // and then expect the grid to follow without pressing a query button. It returns null when the
    // screen did not open, so callers check the result first.
    frmFestekLekerdez *analysis()
    {
        m_program.openNode(12);
        auto *s = m_program.screen<frmFestekLekerdez>();
        if (s)
            child<QCheckBox>(s, "optRefresh")->setChecked(true);
        return s;
    }
    // The views offered, and the one with that name chosen.
    void chooseView(QWidget *s, const QString &view)
    {
        // The driver has to be in place before the click below: the dialog is modal, so the click
        // does not return until something has chosen a view and pressed OK.
        ModalDriver driver({closing([&](QWidget *d) {
            auto *list = child<QListWidget>(d, "lstNEZET");
            const QList<QListWidgetItem *> found = list->findItems(view, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(view));
            list->setCurrentItem(found.first());
            click(child<QAbstractButton>(d, "cmdOK"));
        })});
        click(child<QAbstractButton>(s, "cmdNezet"));
        // Exactly one dialog was handled; without this a button that opens nothing would pass
        // unnoticed.
        QCOMPARE(driver.handled(), 1);
    }

private slots:
    // A failure here makes Qt Test skip all the test functions. Today is pinned to the middle of
    // 2026 so that the fixture's dates, March to May 2026, and the tickets dated 2026-06-01 keep
    // the same distance from it whenever the tests run.
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        Clock::setToday(QDate(2026, 6, 15));
    }
    void cleanupTestCase()
    {
        m_program.stop();
        Clock::setToday(QDate());
    }
    void init() { m_msgs = new MessageRecorder; }
    // Runs after each data row, failed ones included. The program lives on, so the screens are
    // closed here and the next row opens its own; the window holding the menu is spared.
    // subWindowList() returns a copy, so closing windows inside the loop does not disturb it.
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
        for (QMdiSubWindow *w : App::mainWindow().mdiArea()->subWindowList())
            if (w->widget() != App::mainWindow().menu())
                w->close();
        settle();
    }

    // The chart beside the grid draws the colour view's variance, whichever
    // view the grid shows; in the colour view it is the grid's own figures;
    // the workbook gets the same figures under a chart of its own.
    void analysisAndChart_data() { engineRows(); }
    void analysisAndChart()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        frmFestekLekerdez *s = analysis();
        QVERIFY(s);
        QCOMPARE(child<QLabel>(s, "lblLekFej")->text(), QStringLiteral("Festékfelhasználás"));
        auto *ral = child<QLineEdit>(s, "txtRAL");
        ral->setFocus();
        // "990" is the common start of the fixture's three colours, 9901 to 9903, and keeps the
        // demo paints out of the expected figures.
        typeText(ral, QStringLiteral("990"));
        settle();
        QueryGrid *g = child<QueryGrid>(s, "grdGrid");
        // The ticket view: the six fixture tickets, by month and colour.
        QCOMPARE(column(g, 1), (QStringList{"901", "905", "904", "902", "903", "906"}));
        // Ticket 901 was issued 1,5 kg and returned 0,2 kg, so 1,3 kg was used. The good pieces
        // need (20 − 2) × 0,5 + 10 × 0,2 = 11 m², which at 10 m²/kg is 1,1 kg. That leaves 0,2 kg;
        // counting the two scrapped pieces would give 0,1 kg.
        QCOMPARE(g->TextMatrix(1, 15), QStringLiteral("0,2"));  // J901's variance in kg
        const ConsumptionChart &c = s->Chart();
        QCOMPARE(c.months, (QStringList{"2026.03", "2026.04", "2026.05"}));
        QCOMPARE(c.colours, (QStringList{"9901", "9902", "9903"}));
        // Two tickets add up here: 0,2 kg from 901 and 0,2 kg from 905, which was issued 0,5 kg
        // for 6 × 0,5 = 3 m², or 0,3 kg. QCOMPARE compares doubles with a tolerance, so rounding
        // in the sum does no harm.
        QCOMPARE(c.value(QStringLiteral("9901"), QStringLiteral("2026.03")).toDouble(), 0.4);
        // Ticket 902 needs 8 × 1,25 = 10 m² at 8 m²/kg, or 1,25 kg, and got 1 kg. The paint was
        // issued on 30 March but the work registered on 2 April, and the figure is expected in
        // April. Ticket 903, of the same colour and month, has no issue and must not shift the
        // sum.
        QCOMPARE(c.value(QStringLiteral("9902"), QStringLiteral("2026.04")).toDouble(), -0.25);
        // Ticket 904 has paint issued in April but no work registered, so there is nothing to
        // compare. The value must be invalid, not zero, which would read as an exact match.
        QVERIFY(!c.value(QStringLiteral("9901"), QStringLiteral("2026.04")).isValid());
        // What is drawn: a bar set per colour, a bar per month.
        QChart *chart = s->ChartView()->chart();
        QCOMPARE(chart->series().size(), 1);
        auto *bars = qobject_cast<QAbstractBarSeries *>(chart->series().first());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 3);
        // Bar sets follow the order of c.colours and the bars in a set the order of c.months, so
        // set 1, bar 1 below is RAL 9902 in 2026.04.
        QCOMPARE(bars->barSets()[0]->label(), QStringLiteral("RAL 9901"));
        QCOMPARE(bars->barSets()[0]->at(0), 0.4);
        QCOMPARE(bars->barSets()[1]->at(1), -0.25);
        // value(0) gives null for an empty list, so a chart without a horizontal axis fails the
        // next check instead of crashing.
        auto *months = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(months);
        QCOMPARE(months->categories(), c.months);

        chooseView(s, QStringLiteral("Színenként és havonta"));
        settle();
        QCOMPARE(column(g, 1), (QStringList{"2026.03", "2026.04", "2026.04", "2026.05"}));
        // Row 0 is the header. Column 1 holds the month, column 2 the colour and column 6 the
        // variance. An invalid chart value has to stand beside an empty cell, and a number beside
        // its text with a decimal comma.
        for (int r = 1; r < g->Rows(); ++r) {
            const QVariant v = s->Chart().value(g->TextMatrix(r, 2), g->TextMatrix(r, 1));
            const QString shown = g->TextMatrix(r, 6);
            QCOMPARE(v.isValid() ? QString::number(v.toDouble()).replace(QLatin1Char('.'), QLatin1Char(',')) : QString(), shown);
        }
        // Pins one real number, because the loop above would also pass if the chart and the grid
        // were both empty of figures.
        QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("0,4"));

        QTemporaryDir folder;
        ExceCall::setWorkFolder(folder.path());
        LauncherRecorder launcher;
        click(child<QAbstractButton>(s, "cmdAnalizal"));
        // Put back right after the click and before any check: a failed check leaves the function
        // at once, and the temporary folder is deleted with it.
        ExceCall::setWorkFolder(QString());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(launcher.paths.size(), 1);
        const QString book = launcher.paths.first();
        const QStringList entries = ZipRead::names(book);
        QVERIFY2(entries.contains(QStringLiteral("xl/charts/chart1.xml")), qPrintable(entries.join(QLatin1Char(' '))));
        const QByteArray chartXml = ZipRead::entry(book, "xl/charts/chart1.xml");
        QVERIFY(chartXml.contains("<c:barChart>"));
        // Months run down column A and each colour has a column of its own: three months fill rows
        // 2 to 4 under the heading, three colours fill columns B to D.
        QVERIFY(chartXml.contains("Grafikon!$A$2:$A$4"));
        QVERIFY(chartXml.contains("Grafikon!$B$2:$B$4"));
        QVERIFY(chartXml.contains("Grafikon!$D$2:$D$4"));
        // The grid's colour view on the first sheet, month first; the chart's figures on the second.
        const QByteArray rows = ZipRead::entry(book, "xl/worksheets/sheet1.xml");
        // F2 is the grid's column 6 in its first data row: colour 9901 in 2026.03.
        QCOMPARE(sheetNumber(rows, QStringLiteral("F2")), 0.4);
        const QByteArray figures = ZipRead::entry(book, "xl/worksheets/sheet2.xml");
        QCOMPARE(sheetNumber(figures, QStringLiteral("B2")), 0.4);
        // Column C is the second colour, 9902, and row 3 the second month, 2026.04.
        QCOMPARE(sheetNumber(figures, QStringLiteral("C3")), -0.25);
        // Combinations without a variance stay empty in the workbook too: B3 is 9901 in April,
        // where no work was registered, and D4 is 9903 in May, whose paint has no coverage.
        QVERIFY(std::isnan(sheetNumber(figures, QStringLiteral("B3"))));
        QVERIFY(std::isnan(sheetNumber(figures, QStringLiteral("D4"))));
    }

    // A colour view longer than the grid's first screenful: the chart waits
    // for every row, not only the ones shown first.
    void chartOfALongColourView_data() { engineRows(); }
    void chartOfALongColourView()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        // 50 paints, each used by one ticket in every month of the year:
        // need 2 × 0,5 m² ÷ 10 m²/kg = 0,1 kg, issued 1 kg, variance 0,9 kg.
        const int colours = 50, months = 12;
        // The rows are gathered as value lists and sent as one INSERT per table, four statements
        // in place of 1850.
        QStringList paints, tickets, registrations, issues;
        for (int c = 0; c < colours; ++c)
            paints << QStringLiteral("(%1, '97%2', 'PE matt', 100, 4000, 10)").arg(810 + c).arg(10 + c);
        // Each k is one colour in one month: the remainder picks the paint and the integer
        // quotient the month. For k = 137 the ticket is 3137, the paint 810 + 37 = 847 and the
        // month 137 / 50 + 1 = 3, dated 2026-03-10. Over 600 steps each pair comes up once.
        for (int k = 0; k < colours * months; ++k) {
            const int id = 3000 + k, paint = 810 + k % colours, month = k / colours + 1;
            const QString day = QStringLiteral("'2026-%1-10'").arg(month, 2, 10, QLatin1Char('0'));
            tickets << QStringLiteral("(%1, 1, 901, %2, 2, 'y', 'y')").arg(id).arg(paint);
            registrations << QStringLiteral("(%1, 901, 1, %2, 2, 0)").arg(id).arg(day);
            issues << QStringLiteral("(%1, %2, '3', 1, %3)").arg(paint).arg(id).arg(day);
        }
        // Paints and tickets go in before the registrations and issues that carry their keys. The
        // tickets also use product 901 and its part 901 from kFixture.
        for (const QString &sql :
             {QStringLiteral("INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, FEDES) VALUES ") + paints.join(QLatin1Char(',')),
              QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, MENNY, FIZET, SZAMLAZ) VALUES ")
                  + tickets.join(QLatin1Char(',')),
              QStringLiteral("INSERT INTO TERMMOZG (TERMJEGYID, TERMTID, DOLGID, MIKOR, MENNY, SELEJT) VALUES ")
                  + registrations.join(QLatin1Char(',')),
              QStringLiteral("INSERT INTO ANYAGMOZG (ANYAGKID, TERMJEGYID, MOZG, MENNY, ADATUM) VALUES ") + issues.join(QLatin1Char(','))})
            QVERIFY2(m_program.db().adminSql(sql), qPrintable(sql.left(200)));
        frmFestekLekerdez *s = analysis();
        QVERIFY(s);
        chooseView(s, QStringLiteral("Színenként és havonta"));
        auto *ral = child<QLineEdit>(s, "txtRAL");
        ral->setFocus();
        // "97" matches the paints 9710 to 9759 made above and leaves out the fixture's 990x
        // colours.
        typeText(ral, QStringLiteral("97"));
        QueryGrid *g = child<QueryGrid>(s, "grdGrid");
        // 600 colour and month pairs plus the header row. The rows come in by portions, so the
        // check keeps running the event loop until they are all there or the time runs out.
        QTRY_COMPARE(g->Rows(), colours * months + 1);
        // Drawn once the last rows are in.
        QTRY_COMPARE(s->Chart().months.size(), months);
        const ConsumptionChart &c = s->Chart();
        QCOMPARE(c.colours.size(), colours);
        QCOMPARE(c.months.last(), QStringLiteral("2026.12"));
        // A missing pair fails here as well: an invalid value converts to 0, not 0,9.
        for (const QString &colour : c.colours)
            for (const QString &month : c.months)
                QCOMPARE(c.value(colour, month).toDouble(), 0.9);
        auto *bars = qobject_cast<QAbstractBarSeries *>(s->ChartView()->chart()->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->count(), colours);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // The other tests see only their own paints.
        for (const char *sql : {"DELETE FROM ANYAGMOZG WHERE TERMJEGYID >= 3000", "DELETE FROM TERMMOZG WHERE TERMJEGYID >= 3000",
                                "DELETE FROM TERMJEGY WHERE TERMJEGYID >= 3000", "DELETE FROM ANYAGKESZL WHERE ANYAGKID BETWEEN 810 AND 859"})
            QVERIFY2(m_program.db().adminSql(QLatin1String(sql)), sql);
    }

    // A new paint is offered its type's coverage until the user types one;
    // without a coverage it is not saved.
    void coverageOnTheStockEntry_data()
    {
        QTest::addColumn<Engine>("engine");
        // "-" and the empty text are different cases: the first leaves the field alone, the second
        // deletes the offer and types nothing.
        QTest::addColumn<QString>("typed");     // over the offer; "-": left as offered
        QTest::addColumn<QString>("offered");   // after the type
        QTest::addColumn<QVariant>("saved");    // invalid: refused
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " offered")) << e << "-" << "7" << QVariant(7.0);
            QTest::newRow(qPrintable(n + " typed")) << e << "6,5" << "7" << QVariant(6.5);
            QTest::newRow(qPrintable(n + " emptied")) << e << "" << "7" << QVariant();
            // A typed zero is refused just like an emptied field.
            QTest::newRow(qPrintable(n + " zero")) << e << "0" << "7" << QVariant();
        }
    }
    void coverageOnTheStockEntry()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QFETCH(QVariant, saved);
        ensure(engine);
        m_program.openNode(3);
        auto *s = m_program.screen<frmAnyagKeszLekerdez>();
        QVERIFY(s);
        // The rows for one engine share a database, so each makes a RAL number out of its own tag,
        // and the query at the end finds the paint of this row rather than that of an earlier one.
        const QString ral = QStringLiteral("R%1").arg(QTest::currentDataTag() ? qHash(QByteArray(QTest::currentDataTag())) % 100000 : 1);
        // Filled while the dialog is up and checked after it has gone.
        QString shownOffer, afterRetype;
        bool stillOpen = false;
        {
            ModalDriver driver({closing([&](QWidget *d) {
                auto *type = child<QLineEdit>(d, "txtTIPUS");
                auto *cover = child<QLineEdit>(d, "txtFEDES");
                child<QLineEdit>(d, "txtRAL")->setText(ral);
                type->setFocus();
                // Typed key by key, unlike the fields set with setText(), because the offer has to
                // appear as a user enters the type. The coverage is read straight afterwards,
                // before the focus moves.
                typeText(type, QStringLiteral("Struktúrás"));
                shownOffer = cover->text();
                if (typed != QLatin1String("-")) {
                    cover->setFocus();
                    cover->selectAll();
                    QTest::keyClick(cover, Qt::Key_Delete);
                    typeText(cover, typed);
                }
                // The emptied row skips this step, so its coverage is still blank when OK is
                // pressed. In the untouched row the longer type, "Struktúrás M", must leave the
                // offered 7 standing.
                if (!typed.isEmpty()) {
                    // Another type does not overwrite what the user typed.
                    type->setFocus();
                    QTest::keyClick(type, Qt::Key_End);
                    typeText(type, QStringLiteral(" M"));
                }
                afterRetype = cover->text();
                child<QLineEdit>(d, "txtMENNY")->setText(QStringLiteral("4"));
                child<QLineEdit>(d, "txtEGYSAR")->setText(QStringLiteral("4100"));
                // Drops earlier messages, so that the single box expected of a refused row can
                // come only from pressing OK.
                m_msgs->clear();
                click(child<QAbstractButton>(d, "cmdOK"));
                // Read inside the driver, since a refusal shows itself by the dialog staying open
                // after OK.
                stillOpen = d->isVisible();
            })});
            child<QueryGrid>(s, "grdGrid")->setFocus();
            QTest::keyClick(child<QueryGrid>(s, "grdGrid"), Qt::Key_Insert);
            QCOMPARE(driver.handled(), 1);
        }
        QCOMPARE(shownOffer, offered);
        QCOMPARE(afterRetype, typed == QLatin1String("-") ? offered : typed);
        const QVariant stored = m_program.scalar(QStringLiteral("SELECT FEDES FROM ANYAGKESZL WHERE RAL = ?"), {ral});
        // Refusal is checked from three sides: the dialog stayed open, one message named the
        // coverage, and no paint with this RAL number reached the table.
        if (!saved.isValid()) {
            QVERIFY(stillOpen);
            QCOMPARE(m_msgs->boxes.size(), 1);
            QVERIFY2(m_msgs->boxes[0].text.contains(QStringLiteral("- Fedés")), qPrintable(m_msgs->boxes[0].text));
            QCOMPARE(stored.toString(), QStringLiteral("<nincs>"));
        } else {
            QVERIFY2(!stillOpen, qPrintable(m_msgs->texts()));
            // Compared as numbers, so "6,5" typed with a comma must have been stored as 6.5.
            QCOMPARE(stored.toDouble(), saved.toDouble());
        }
    }

    // From the daily work program: the proposal of its open tickets, with the
    // two change counts, put on the program in its order when accepted.
    void proposalFromTheWorkProgram_data() { engineRows(); }
    // Deadlines run from 10 to 15 July while the paint alternates between 901 and 902, so working
    // by deadline changes colour at each of these six tickets, five times among them, where
    // grouping by colour needs one change. The tickets stay in the database, as this is the last
    // test; one added after it on the same engine would see them.
    void proposalFromTheWorkProgram()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        // Six open tickets of this year in two colours, numbered against their colours.
        for (int i = 0; i < 6; ++i)
            QVERIFY(m_program.db().adminSql(
                QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, FIZET, SZAMLAZ) "
                               "VALUES (%1, 1, 901, %2, '2026-06-01', 2, '2026-07-%3', 'n', 'n')")
                    .arg(911 + i)
                    .arg(901 + i % 2)
                    .arg(10 + i)));
        m_program.openNode(7);
        auto *s = m_program.screen<frmMunkaLekerdez>();
        QVERIFY(s);
        // Read before the proposal is accepted, because the new numbers continue from it; COALESCE
        // gives 0 when no ticket has a number yet.
        const int last = m_program.scalar(QStringLiteral("SELECT COALESCE(MAX(SORSZAM), 0) FROM TERMJEGY")).toInt();
        CFieldList params = s->ListData()->Params();
        // Reads the open tickets with the screen's own parameters, to compare with what the dialog
        // lists. The demo data may add to the six, hence "at least" in the check below.
        const OpenTickets open = readOpenTickets(App::ado(), params);
        QVERIFY(open.tickets.size() >= 6);
        QList<int> order;
        QString changes, byDeadline;
        int rows = 0;
        {
            ModalDriver driver({closing([&](QWidget *d) {
                auto *dialog = qobject_cast<frmMunkaJavaslat *>(d);
                QVERIFY(dialog);
                // Set before anything is read, so the order, the labels and the table all belong
                // to the same proposal.
                child<QSpinBox>(d, "spnNAPONTA")->setValue(3);
                order = dialog->ProposedOrder();
                changes = child<QLabel>(d, "lblJAVASLAT")->text();
                byDeadline = child<QLabel>(d, "lblHATARIDO")->text();
                rows = child<QTableWidget>(d, "tblJAVASLAT")->rowCount();
                // Column 2 of the table shows the ticket number, and its first row must be the
                // head of the proposed order.
                QCOMPARE(child<QTableWidget>(d, "tblJAVASLAT")->item(0, 2)->text(), QString::number(order.first()));
                QCOMPARE(dialog->Proposal().changes, changes.toInt());
                click(child<QAbstractButton>(d, "cmdOK"));
            })});
            click(child<QAbstractButton>(s, "cmdJavaslat"));
            QCOMPARE(driver.handled(), 1);
        }
        QCOMPARE(rows, int(open.tickets.size()));
        QCOMPARE(order.size(), open.tickets.size());
        QVERIFY2(changes.toInt() <= byDeadline.toInt(), qPrintable(changes + QLatin1Char('/') + byDeadline));
        // Strictly fewer, because with the alternating colours above an order that merely equalled
        // the deadline order would have gained nothing.
        QVERIFY2(changes.toInt() < byDeadline.toInt(), qPrintable(changes + QLatin1Char('/') + byDeadline));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Munkaprogram"));
        QVERIFY(m_msgs->heldWhileShown.isEmpty());
        // The numbers go on without a gap in the proposed order: with last = 12, the first ticket
        // gets 13 and the second 14.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(m_program.scalar(QStringLiteral("SELECT SORSZAM FROM TERMJEGY WHERE TERMJEGYID = ?"), {order[i]}).toInt(),
                     last + 1 + i);
        // Nothing is left to propose: the dialog says so and does not open.
        m_msgs->clear();
        // No ModalDriver waits this time, since a message box is all that may appear. Accepting
        // the proposal numbered all the open tickets, so none remain.
        click(child<QAbstractButton>(s, "cmdJavaslat"));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, frmMunkaJavaslat::NothingToPropose);
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPaintScreens)
#include "tst_paintscreens.moc"
