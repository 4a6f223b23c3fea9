#pragma once
#include "CField.h"

#include <QList>
#include <QString>

class CadminADO;
class CStatusBar;
struct WorkbookChart;

// Spreadsheet analysis: the rows of a stored query go into a new workbook
// (.xlsx), which is then opened with the desktop's spreadsheet application.
namespace ExceCall {
// Per-user folder of the workbooks: Documents/zaveduve/elemzes/ unless set.
QString workFolder();
void setWorkFolder(const QString &folder);  // empty: the default again
}

// One worksheet: a bold 10-point header line of the column names, then one
// line per row; the left-out column positions (from 0) are removed and the
// rest closed up. Numbers, dates and texts keep their types; a null leaves the
// cell empty. The workbook is named query + "_" + yyyyMMdd_HHmmss [+ "_" n]
// + ".xlsx" and never replaces an existing file.
// True once the workbook is written, whether or not a spreadsheet application
// could open it; false when the query gave no rows (or could not run) or the
// workbook could not be written, which is told to the user.
bool ExcelAnalysis(CadminADO &ado, const QString &sQry, CFieldList &lstParams, const QList<int> &leftOut);
// The same with a chart of the workbook on a second worksheet, beside the
// figures it is drawn from (WorkbookChart.h); an empty chart adds nothing.
bool ExcelAnalysis(CadminADO &ado, const QString &sQry, CFieldList &lstParams, const QList<int> &leftOut,
                   const WorkbookChart &chart);
// Opens a workbook in the spreadsheet application, with the status text. When
// none can be started, one message gives the workbook's path and offers to
// open its folder; false then.
bool ExcelApp(CStatusBar &bar, const QString &path);
