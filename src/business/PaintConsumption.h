#pragma once
#include "CField.h"
#include "DbConnection.h"
#include "UiServices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class CadminADO;

// Paint consumption against the theoretical need. The figures are the
// database's: include/FestekJegyek.sql says what counts (the ticket's paint,
// good pieces, the month of the ticket's last registration) and the stored
// queries below aggregate them. This side turns the colour and month rows
// into the chart beside the grid and in the workbook, so that both draw
// exactly the figures of the grid's colour view.
namespace PaintConsumption {
extern const QString TicketQuery;   // "viw_FestekJegyenkent": one row per ticket
extern const QString ColourQuery;   // "viw_FestekSzinHavi": one row per month and colour
extern const QString MissingQuery;  // "viw_FestekHianyos": tickets that cannot be compared
// Positions in the rows of ColourQuery.
constexpr int MonthColumn = 0;
constexpr int ColourColumn = 1;
constexpr int VarianceColumn = 5;  // "Eltérés (kg)"
extern const QString NoColour;      // the series of paints without a RAL number
extern const QString ChartTitle;    // "Eltérés színenként, havonta"
extern const QString ValueTitle;    // "Eltérés (kg)"
}

// The variance in kg by colour over the months: one series per colour, one
// value per month, invalid where the colour had no compared ticket that
// month. Months in the order of the rows, colours by RAL number.
struct ConsumptionChart
{
    QStringList months;
    QStringList colours;
    QList<QList<QVariant>> values;  // [colour][month]
    bool isEmpty() const { return months.isEmpty() || colours.isEmpty(); }
    // The value of a colour in a month; invalid where none.
    QVariant value(const QString &colour, const QString &month) const;
};

// The chart from the rows of ColourQuery. A row whose variance is empty
// (only tickets that cannot be compared) keeps its month and colour without a value.
ConsumptionChart consumptionChart(const DbRows &rows);

struct ConsumptionRead
{
    bool ok = false;        // the query ran
    DbRows rows;            // the rows of ColourQuery
    ConsumptionChart chart;
    Notices notices;        // what the user must be told
};

// Runs ColourQuery with the analysis's filters (RAL, AKTEV, HONAP).
ConsumptionRead readConsumption(CadminADO &ado, CFieldList &params);
