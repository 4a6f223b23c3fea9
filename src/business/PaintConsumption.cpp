/*
 * Reads the paint variance by month and colour and reshapes it into a table of colours by months
 * for the chart. The reader runs the query, hands its rows to the chart builder and returns both
 * with the messages collected meanwhile. The builder first gathers months, colours and values in
 * row order, then sorts the colours and puts each value in its colour's final place.
 */
#include "PaintConsumption.h"
#include "CadminADO.h"

#include <algorithm>

namespace PaintConsumption {
const QString TicketQuery = QStringLiteral("viw_FestekJegyenkent");
const QString ColourQuery = QStringLiteral("viw_FestekSzinHavi");
const QString MissingQuery = QStringLiteral("viw_FestekHianyos");
const QString NoColour = QStringLiteral("(nincs RAL)");
const QString ChartTitle = QStringLiteral("Eltérés színenként, havonta");
const QString ValueTitle = QStringLiteral("Eltérés (kg)");
}

using namespace PaintConsumption;

QVariant ConsumptionChart::value(const QString &colour, const QString &month) const
{
    const qsizetype c = colours.indexOf(colour), m = months.indexOf(month);
    return c < 0 || m < 0 ? QVariant() : values[c][m];
}

ConsumptionChart consumptionChart(const DbRows &rows)
{
    ConsumptionChart chart;
    struct Cell
    {
        qsizetype colour, month;
        QVariant value;
    };
    QList<Cell> cells;
    for (const auto &row : rows.rows) {
        const QString month = row.value(MonthColumn).toString();
        QString colour = row.value(ColourColumn).toString().trimmed();
        if (colour.isEmpty())
            colour = NoColour;
        if (!chart.months.contains(month))
            chart.months << month;
        if (!chart.colours.contains(colour))
            chart.colours << colour;
        const QVariant v = row.value(VarianceColumn);
        cells.append({chart.colours.indexOf(colour), chart.months.indexOf(month),
                      v.isNull() || !v.isValid() ? QVariant() : QVariant(v.toDouble())});
    }
    // The series in the order of their RAL numbers, the paints without one last.
    const QStringList seen = chart.colours;
    std::sort(chart.colours.begin(), chart.colours.end(), [](const QString &a, const QString &b) {
        // Exactly one of the two is the series without a colour, and it goes behind the other.
        if ((a == NoColour) != (b == NoColour))
            return b == NoColour;
        // Compared as text, so "10000" would come before "9010".
        return a < b;
    });
    // The table starts with invalid values, so a colour without a row in some month stays invalid
    // there.
    chart.values = QList<QList<QVariant>>(chart.colours.size(), QList<QVariant>(chart.months.size()));
    // A cell's colour index counts in order of first appearance, so it is translated through the
    // name: if "9010" came before "1015", its index 0 becomes 1. When a colour and month occur
    // twice, the later row wins.
    for (const Cell &c : std::as_const(cells))
        chart.values[chart.colours.indexOf(seen[c.colour])][c.month] = c.value;
    return chart;
}

ConsumptionRead readConsumption(CadminADO &ado, CFieldList &params)
{
    ConsumptionRead r;
    NoticeCollector told(ado);
    if (auto cmd = ado.MakeCommand(ColourQuery, params)) {
        r.ok = cmd->Execute(&r.rows);
        if (!r.ok) {
            ado.ErrorLog(QStringLiteral("( readConsumption() function )"), ColourQuery);
            // Rows read before the failure are dropped, so the chart comes out empty instead of
            // partial.
            r.rows = DbRows();
        }
    }
    r.chart = consumptionChart(r.rows);
    r.notices = told.take();
    return r;
}
