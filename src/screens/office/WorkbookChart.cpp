/*
 * Adds a second sheet with the chart's figures and a column chart that refers to those cells. The
 * cells come first: categories in column 0, one series in each column after it, names in row 0.
 * The chart's ranges repeat this layout, so the two halves must change together. The caller owns
 * the workbook and closes it, also after an error returned from here.
 */
#include "WorkbookChartWriter.h"
#include "OfficeFiles.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxCellBytes = 32767;
// A sheet name holds at most 31 characters and none of []:*?/\ .
QByteArray sheetName(const QString &name)
{
    // Forbidden characters are replaced one for one, and the cut to 31 is made in characters,
    // before the conversion to UTF-8.
    QString s;
    for (const QChar c : name)
        s += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    if (s.isEmpty())
        s = QStringLiteral("Grafikon");
    return s.left(31).toUtf8();
}
QByteArray utf8(const QString &s) { return OfficeFiles::utf8Prefix(s, kMaxCellBytes).toUtf8(); }
}

lxw_error writeWorkbookChart(lxw_workbook *wb, const WorkbookChart &c, lxw_format *header)
{
    if (c.isEmpty())
        return LXW_NO_ERROR;
    // Kept for the ranges below, which must name the sheet exactly as it was created.
    const QByteArray name = sheetName(c.sheet);
    lxw_worksheet *ws = workbook_add_worksheet(wb, name.constData());
    if (!ws)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    lxw_error err = worksheet_write_string(ws, 0, 0, utf8(c.categoryTitle).constData(), header);
    // Both the number of categories and the index of the last data row, since data starts in row
    // 1: 12 categories fill rows 1 to 12.
    const auto rows = lxw_row_t(c.categories.size());
    for (lxw_row_t r = 0; r < rows && !err; ++r)
        err = worksheet_write_string(ws, r + 1, 0, utf8(c.categories[int(r)]).constData(), nullptr);
    for (int s = 0; s < c.series.size() && !err; ++s) {
        const auto col = lxw_col_t(s + 1);
        err = worksheet_write_string(ws, 0, col, utf8(c.series[s].name).constData(), header);
        for (lxw_row_t r = 0; r < rows && !err; ++r) {
            const QVariant v = c.series[s].values.value(int(r));
            bool number = false;
            const double d = v.toDouble(&number);
            // Other values leave the cell empty, so a missing figure is not drawn from a false
            // zero.
            if (v.isValid() && !v.isNull() && number && std::isfinite(d))
                err = worksheet_write_number(ws, r + 1, col, d, nullptr);
        }
    }
    if (!err)
        err = worksheet_set_column(ws, 0, lxw_col_t(c.series.size()), 14, nullptr);
    if (err)
        return err;

    lxw_chart *chart = workbook_add_chart(wb, c.stacked ? LXW_CHART_COLUMN_STACKED : LXW_CHART_COLUMN);
    if (!chart)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int s = 0; s < c.series.size(); ++s) {
        lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
        const auto col = lxw_col_t(s + 1);
        // Rows and columns count from 0: with 12 categories the first series takes its values from
        // B2:B13 and its name from B1.
        chart_series_set_categories(series, name.constData(), 1, 0, rows, 0);
        chart_series_set_values(series, name.constData(), 1, col, rows, col);
        chart_series_set_name_range(series, name.constData(), 0, col);
    }
    chart_title_set_name(chart, utf8(c.title).constData());
    chart_axis_set_name(chart->x_axis, utf8(c.categoryTitle).constData());
    chart_axis_set_name(chart->y_axis, utf8(c.valueTitle).constData());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    lxw_chart_options at{};
    at.x_offset = 10;
    at.y_offset = 10;
    // Wider for more categories, within bounds: 2 give 1.5, 6 give 1.9, 12 give 2.8 and from 14 on
    // it stays at 3.
    at.x_scale = std::clamp(1.0 + 0.15 * double(c.categories.size()), 1.5, 3.0);
    at.y_scale = 1.6;
    // Leaves one free column after the figures: three series fill columns 0 to 3 and the chart
    // starts at column 5.
    return worksheet_insert_chart_opt(ws, 1, lxw_col_t(c.series.size() + 2), chart, &at);
}
