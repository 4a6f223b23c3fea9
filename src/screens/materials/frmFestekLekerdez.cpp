/*
 * Shows the paint consumption query with a stacked bar chart beside the grid. When the grid
 * reports that it is filled, gridRefreshed schedules one refreshChart, which takes its data from
 * the grid's cells on the colour view and from a separate read on the others. The result stays in
 * m_chart, which the tooltips and the Excel analysis use afterwards, so the exported chart has the
 * same figures as the drawn one. The layout code divides the width between grid and chart on each
 * resize.
 */
#include "frmFestekLekerdez.h"
#include "ui_frmFestekLekerdez.h"

#include "CDataScreen.h"
#include "CListData.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "ExceCall.h"
#include "HuFormat.h"
#include "QueryGrid.h"
#include "UiServices.h"
#include "WorkbookChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCursor>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QChart>
#include <QChartView>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

const QString frmFestekLekerdez::ColourView = QStringLiteral("2");

frmFestekLekerdez::frmFestekLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmFestekLekerdez>())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    s.DefaultView = QStringLiteral("1");
    s.DefaultReport = QStringLiteral("Rep020");
    s.CodeType = QStringLiteral("05");  // the months
    s.KeyName = QStringLiteral("TERMJEGYID");
    s.RecordActions = false;

    m_chartView = new QChartView(ui->fraGrafikon);
    m_chartView->setObjectName(QStringLiteral("chvGrafikon"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    auto *box = new QVBoxLayout(ui->fraGrafikon);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_chartView);
    // A refresh shows its first rows before the rest is read: the chart
    // waits until every row is in.
    if (QueryGrid *g = ui->grdGrid)
        connect(g, &QueryGrid::Filled, this, &frmFestekLekerdez::gridRefreshed);
    refreshChart();
}

frmFestekLekerdez::~frmFestekLekerdez() = default;

void frmFestekLekerdez::InitialParams(CFieldList &params)
{
    // The query opens on the current year.
    params.add(QStringLiteral("AKTEV"), QString::number(Clock::today().year()));
    leftOut();
}

void frmFestekLekerdez::ViewChanged() { leftOut(); }

void frmFestekLekerdez::leftOut()
{
    // The ticket views leave their key out of the workbook; the colour view's
    // first column is the month, which stays.
    SetLeftOutColumns(GridDef().NezetQry == ColourView ? QList<int>{-1} : QList<int>{0});
}

// Hands the query, its parameters and the chart on display to the Excel export. An empty grid ends
// in a message without starting the export.
void frmFestekLekerdez::Analyse()
{
    CadminADO *ado = ScreenConnection();
    CListData *list = ListData();
    if (!GridData() || !list || !ado)
        return;
    if (GridData()->GetRows() <= 0) {
        MsgBox(QStringLiteral("Nincs analizálható tétel!"), Msg::Information, Msg::OkOnly, QStringLiteral("Analizálás"));
        return;
    }
    WorkbookChart w;
    w.title = PaintConsumption::ChartTitle;
    w.categoryTitle = QStringLiteral("Hónap");
    w.valueTitle = PaintConsumption::ValueTitle;
    w.stacked = true;  // as beside the grid
    w.categories = m_chart.months;
    // Values are indexed by colour and then by month, so each series lines up with the categories
    // set above.
    for (int c = 0; c < m_chart.colours.size(); ++c)
        w.series.append({QStringLiteral("RAL ") + m_chart.colours[c], m_chart.values[c]});
    if (!ExcelAnalysis(*ado, GridDef().SQL, list->Params(), LeftOutColumns(), w))
        MsgBox(QStringLiteral("Nem sikerült az analizálása az EXCEL segítségével!"), Msg::Critical, Msg::OkOnly,
               QStringLiteral("Rendszer hibaüzenet"));
}

void frmFestekLekerdez::gridRefreshed()
{
    // One chart for one refresh, after the grid is filled.
    if (m_chartPending)
        return;
    m_chartPending = true;
    // A zero timer runs once control is back in the event loop, so several Filled signals arriving
    // before that lead to a single redraw.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the redraw, so that a fill reported during it can schedule another one.
        m_chartPending = false;
        refreshChart();
    });
}

// Reads the consumption data again and builds a whole new chart from it, replacing the one in the
// view. Without a connection or list the data stays empty and an empty chart is drawn.
void frmFestekLekerdez::refreshChart()
{
    CadminADO *ado = ScreenConnection();
    CListData *list = ListData();
    CGridData *data = GridData();
    m_chart = ConsumptionChart();
    if (data && GridDef().NezetQry == ColourView) {
        // The grid holds the colour view itself: the chart reads its cells
        // instead of running the same query again.
        m_chart = consumptionChart(gridRows());
    } else if (ado && list) {
        const ConsumptionRead read = readConsumption(*ado, list->Params());
        ShowNotices(read.notices);
        m_chart = read.chart;
    }

    // One stack a month: each colour's variance above or below the line, so
    // that many colours stay readable and the month's whole variance shows.
    auto *chart = new QChart;
    chart->setTitle(m_chart.isEmpty() ? PaintConsumption::ChartTitle + QStringLiteral(": nincs összevethető adat")
                                      : PaintConsumption::ChartTitle);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto *series = new QStackedBarSeries;
    double low = 0, high = 0;
    // Positive and negative variances stack on opposite sides of zero, so each month needs two
    // sums. Colours at +2, -1.5 and +3 give 5 upwards and -1.5 downwards; the net 3.5 would make
    // the axis too short.
    QList<double> up(m_chart.months.size(), 0.0), down(m_chart.months.size(), 0.0);
    for (int c = 0; c < m_chart.colours.size(); ++c) {
        auto *set = new QBarSet(QStringLiteral("RAL ") + m_chart.colours[c]);
        // Neighbouring colours far apart on the colour wheel.
        set->setColor(QColor::fromHsvF(std::fmod(0.58 + c * 0.381966, 1.0), 0.65, 0.85));
        set->setBorderColor(set->color().darker(130));
        for (int m = 0; m < m_chart.months.size(); ++m) {
            // A month without a compared ticket of the colour has no bar.
            const QVariant v = m_chart.values[c][m];
            const double d = v.isValid() ? v.toDouble() : 0.0;
            // A value is appended for each month, even a zero, because bars are matched to the
            // months by position.
            set->append(d);
            (d < 0 ? down[m] : up[m]) += d;
        }
        const QString colour = set->label();
        connect(set, &QBarSet::hovered, this, [this, colour, set](bool on, int index) {
            // The month is looked up in m_chart at the time of hovering, and m_chart may by then
            // hold other data than this bar set was built from, hence the range check.
            if (!on || index < 0 || index >= m_chart.months.size()) {
                QToolTip::hideText();
                return;
            }
            QToolTip::showText(QCursor::pos(), colour + QStringLiteral(", ") + m_chart.months[index] + QStringLiteral(": ")
                                                   + HuFormat::numberText(set->at(index)) + QStringLiteral(" kg"));
        });
        series->append(set);
    }
    for (int m = 0; m < m_chart.months.size(); ++m) {
        // Both limits start from 0, so the zero line stays within the axis even when all variances
        // have the same sign.
        low = std::min(low, down[m]);
        high = std::max(high, up[m]);
    }
    chart->addSeries(series);
    auto *months = new QBarCategoryAxis;
    months->append(m_chart.months);
    months->setLabelsAngle(-90);
    chart->addAxis(months, Qt::AlignBottom);
    // An axis can be attached only after both it and the series have been added to the chart.
    series->attachAxis(months);
    auto *kg = new QValueAxis;
    kg->setTitleText(PaintConsumption::ValueTitle);
    kg->setLabelFormat(QStringLiteral("%.1f"));
    // The lower limit of 0.1 keeps the axis from collapsing when there is nothing to show. With
    // -1.5 and 5 the span is 6.5, and the 5 percent margins give -1.825 to 5.325 before rounding
    // to nice numbers.
    const double span = std::max(high - low, 0.1);
    kg->setRange(low - span * 0.05, high + span * 0.05);
    kg->applyNiceNumbers();
    chart->addAxis(kg, Qt::AlignLeft);
    series->attachAxis(kg);

    QChart *old = m_chartView->chart();
    m_chartView->setChart(chart);
    // The view gives up ownership of a chart once it is replaced, so the old one is deleted here,
    // after the new one is in place; its series and axes go with it.
    delete old;
}

// Rebuilds query rows from the grid's text, in the column order consumptionChart is given. Returns
// no rows when there is no grid or no data.
DbRows frmFestekLekerdez::gridRows() const
{
    DbRows rows;
    QueryGrid *g = Grid();
    CGridData *data = GridData();
    if (!g || !data || data->GetRows() == 0)
        return rows;
    using namespace PaintConsumption;
    const int width = VarianceColumn + 1;
    // Grid row 0 is skipped, and each cell is read one column further right than its place in the
    // query row.
    for (int r = 1; r < g->Rows(); ++r) {
        QVector<QVariant> row(width);
        row[MonthColumn] = g->TextMatrix(r, MonthColumn + 1);
        row[ColourColumn] = g->TextMatrix(r, ColourColumn + 1);
        double v = 0;
        // Text that does not parse leaves the cell an invalid variant, which stays distinct from a
        // variance of 0.
        if (HuFormat::parseNumber(g->TextMatrix(r, VarianceColumn + 1), &v))
            row[VarianceColumn] = v;
        rows.rows << row;
    }
    return rows;
}

void frmFestekLekerdez::placeChart()
{
    // The grid and the chart share the width the frame gives the grid and the chart's design width.
    QueryGrid *g = Grid();
    if (!g)
        return;
    // The 12 covers a gap of 6 between grid and chart and a margin of 6 at the right. With room
    // for 1000 the chart gets 400 and the grid 600; with 500 the minimums apply, the grid takes
    // 200 and the chart is left with 300.
    const int room = width() - g->x() - 12;
    const int chartWidth = std::max(room * 2 / 5, 360);
    g->resize(std::max(room - chartWidth, 200), g->height());
    const int x = g->x() + g->width() + 6;
    ui->fraGrafikon->setGeometry(x, g->y(), std::max(width() - x - 6, 120), g->height());
}

void frmFestekLekerdez::resizeEvent(QResizeEvent *event)
{
    // The base class lays out the frame first, because placeChart starts from the grid's position
    // and height.
    CQueryScreen::resizeEvent(event);
    placeChart();
}
