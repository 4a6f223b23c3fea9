#pragma once
#include "CField.h"

#include <QString>
#include <QStringList>

class CReport;

// What the report object hands to the report engine, and the printing steps
// themselves, shared by the query screens and the admin tool.

// The text a filter value reaches the report with, by the field's type:
// integers and doubles "0" when empty, dates and texts "" when empty.
QString ReportParamText(const CField &field);
// Report group of the ticket query and the work program: the screen's id for
// the privileged users ("ADMIN" and "ZODEZ", in any letter case), "Frm000"
// for everybody else.
QString ReportGroupFor(const QString &screenId, const QString &loginName);
// Program folder + "/" + code + ".rpt".
QString ReportFilePath(const QString &rptFile);
// Title of the preview window, from the system parameters.
QString ReportWindowTitle(const QString &headText);
QStringList ReportFormulas(const QString &rptFile, const QString &userText, const QString &headText);
QString ReportConnectString(const QString &dsn, const QString &user, const QString &password);

// Prints report RptFile with the header text and the filter values of Params:
// the missing-file message, the wait cursor, the preview settings and title,
// the three formulas, the connection of the logged-in user and the
// parameters by position. True when the report was shown or written.
bool PrintReport(CReport &Report, const QString &RptFile, const QString &HeadText, const CFieldList &Params);
