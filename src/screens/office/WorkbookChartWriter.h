#pragma once
#include "WorkbookChart.h"

#include <xlsxwriter.h>

// Writes the chart's sheet and chart into an open workbook (ExceCall's).
lxw_error writeWorkbookChart(lxw_workbook *wb, const WorkbookChart &chart, lxw_format *header);
