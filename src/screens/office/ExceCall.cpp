/*
 * Runs a query and turns its rows into an .xlsx file that is then opened on the desktop. Both
 * ExcelAnalysis forms go through analyse: it executes the command, hands the rows to saveWorkbook
 * and passes the resulting path to ExcelApp. saveWorkbook has writeWorkbook fill a temporary file
 * in the work folder and gives it its final name once it is complete. An empty path from
 * saveWorkbook means that the user has already seen a message. The work folder is the one piece of
 * state kept between calls.
 */
#include "ExceCall.h"

#include "AppPaths.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DocumentLauncher.h"
#include "HuFormat.h"
#include "OfficeFiles.h"
#include "UiServices.h"
#include "WorkbookChartWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <QTemporaryFile>
#include <cmath>
#include <xlsxwriter.h>

namespace {

const QString kTitle = QStringLiteral("Analizálás");
// Empty stands for the default folder, which workFolder works out again at each call.
QString g_folder;
constexpr int kMaxCellBytes = 32767;

QString defaultFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt returns an empty string when the platform has no such location, so the choice falls from
    // the documents folder to the application's data and then to the temporary folder.
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return AppPaths::joinPath(base, QStringLiteral("zaveduve/elemzes/"));
}

// The formats belong to the workbook that made them. workbook_close frees them, so they must not
// be used after it.
struct Formats
{
    lxw_format *header;
    lxw_format *date;
    lxw_format *stamp;
};

lxw_error writeText(lxw_worksheet *ws, lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format)
{
    // A cell holds at most 32767 bytes of text.
    return worksheet_write_string(ws, row, col, OfficeFiles::utf8Prefix(text, kMaxCellBytes).toUtf8().constData(),
                                  format);
}

// Picks the cell type from the type of the variant. A value that the sheet cannot hold as a number
// or date is written as text instead of failing the whole workbook.
lxw_error writeValue(lxw_worksheet *ws, lxw_row_t row, lxw_col_t col, const QVariant &v, const Formats &f)
{
    // Writing nothing counts as success, so the loop in writeWorkbook goes on to the next cell.
    if (!v.isValid() || v.isNull())
        return LXW_NO_ERROR;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return worksheet_write_boolean(ws, row, col, v.toBool(), nullptr);
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Beyond 2^53 a number cell would lose digits.
        if (std::abs(v.toDouble()) <= 9007199254740992.0)
            return worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
        // As text the integer keeps its digits: 9007199254740993 has no exact double and would
        // show as ...992.
        return writeText(ws, row, col, v.toString(), nullptr);
    case QMetaType::Double:
    case QMetaType::Float:
        if (std::isfinite(v.toDouble()))
            return worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
        // NaN and infinity have no form as a number cell.
        return writeText(ws, row, col, v.toString(), nullptr);
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const bool stamp = v.metaType().id() == QMetaType::QDateTime;
        // A plain date gets midnight, so both types share the conversion below and differ just in
        // the format chosen at the end.
        const QDateTime dt = stamp ? v.toDateTime() : QDateTime(v.toDate(), QTime(0, 0));
        const QDate d = dt.date();
        // The spreadsheet's calendar starts in 1900.
        if (d.year() >= 1900 && d.year() <= 9999) {
            const QTime t = dt.time();
            // The library takes seconds as a fraction, which is where the milliseconds go: 7 s and
            // 250 ms become 7.25.
            lxw_datetime x{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
            return worksheet_write_datetime(ws, row, col, &x, stamp ? f.stamp : f.date);
        }
        return writeText(ws, row, col, HuFormat::valueText(v), nullptr);
    }
    default:
        return writeText(ws, row, col, HuFormat::valueText(v), nullptr);
    }
}

// Builds the workbook at path, which may already exist and is then overwritten. On failure it
// returns false with the reason in error and shows no message itself; saveWorkbook does that.
bool writeWorkbook(const QString &path, const DbRows &rows, const QList<int> &leftOut, const WorkbookChart *chart,
                   QString *error)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = wb ? workbook_add_worksheet(wb, "Munka1") : nullptr;
    if (!ws) {
        // Closing is also what frees the workbook, so it is needed even though no sheet was added.
        if (wb)
            workbook_close(wb);
        *error = QStringLiteral("A munkafüzet nem hozható létre.");
        return false;
    }
    Formats f{workbook_add_format(wb), workbook_add_format(wb), workbook_add_format(wb)};
    format_set_bold(f.header);
    format_set_font_size(f.header, 10);
    format_set_num_format(f.date, "yyyy.mm.dd");
    format_set_num_format(f.stamp, "yyyy.mm.dd hh:mm:ss");

    // Maps sheet columns to query columns. With four columns and leftOut {1} it holds 0, 2, 3, so
    // sheet column 1 takes query column 2. A left-out position beyond the last column has no
    // effect.
    QList<int> shown;
    for (int c = 0; c < rows.columns.size(); ++c)
        if (!leftOut.contains(c))
            shown << c;
    lxw_error err = LXW_NO_ERROR;
    // Each column as wide as its longest text (within bounds), so the sheet
    // opens readable instead of every name cut at the default width.
    QList<int> longest(shown.size(), 0);
    for (int sc = 0; sc < shown.size() && !err; ++sc) {
        err = writeText(ws, 0, lxw_col_t(sc), rows.columns[shown[sc]], f.header);
        longest[sc] = int(rows.columns[shown[sc]].size()) + 1;  // bold
    }
    // Sheet row 0 is the header, so query row r lands in sheet row r + 1. The loops stop at the
    // first error, and that error is the one reported.
    for (int r = 0; r < rows.rows.size() && !err; ++r) {
        const auto &row = rows.rows[r];
        for (int sc = 0; sc < shown.size() && !err; ++sc) {
            const QVariant v = row.value(shown[sc]);
            err = writeValue(ws, lxw_row_t(r + 1), lxw_col_t(sc), v, f);
            if (!v.isNull())
                longest[sc] = std::max(longest[sc], int(HuFormat::valueText(v).size()));
        }
    }
    // Two characters of margin, then the bounds: a longest text of 3 gives width 6, 20 gives 22
    // and 200 gives 60.
    for (int sc = 0; sc < shown.size() && !err; ++sc)
        err = worksheet_set_column(ws, lxw_col_t(sc), lxw_col_t(sc), std::clamp(longest[sc] + 2, 6, 60), nullptr);
    if (!err && chart)
        err = writeWorkbookChart(wb, *chart, f.header);
    // The file is written out here and the workbook freed, so this must run after an error too.
    // The result of closing counts when nothing failed earlier.
    const lxw_error closed = workbook_close(wb);
    if (!err)
        err = closed;
    if (err)
        *error = QString::fromUtf8(lxw_strerror(err));
    return !err;
}

// Query names are identifiers; anything else must not shape the path.
QString fileStem(const QString &sQry)
{
    // Each UTF-16 unit outside ASCII letters, digits, "_" and "-" becomes one underscore: "a/b.c"
    // gives "a_b_c".
    QString s;
    for (const QChar c : sQry)
        s += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('_') || c == QLatin1Char('-')
                 ? c
                 : QLatin1Char('_');
    return s.isEmpty() ? QStringLiteral("elemzes") : s.left(60);
}

// Writes the workbook aside and renames it to the first free name; returns
// the name, or empty after telling the user.
QString saveWorkbook(const QString &sQry, const DbRows &rows, const QList<int> &leftOut, const WorkbookChart *chart)
{
    const QString folder = ExceCall::workFolder();
    const QString folderText = QStringLiteral("Az elemzés munkafüzete nem menthető, mert a(z) ") + folder
                               + QStringLiteral(" mappa nem írható!");
    if (!QDir().mkpath(folder)) {
        MsgBox(folderText, Msg::Critical, Msg::OkOnly, kTitle);
        return QString();
    }
    // Created in the target folder so that the rename below stays on one file system. On the early
    // returns the destructor removes the file.
    QTemporaryFile tmp(AppPaths::joinPath(folder, QStringLiteral(".elemzes-XXXXXX.xlsx")));
    if (!tmp.open()) {
        MsgBox(folderText + CR + tmp.errorString(), Msg::Critical, Msg::OkOnly, kTitle);
        return QString();
    }
    // The workbook library opens the file by its name, so our handle is closed first; the file
    // itself stays until tmp is destroyed.
    tmp.close();
    QString error;
    if (!writeWorkbook(tmp.fileName(), rows, leftOut, chart, &error)) {
        MsgBox(QStringLiteral("Az elemzés munkafüzete nem készült el:") + CR + folder + CR + CR + error, Msg::Critical,
               Msg::OkOnly, kTitle);
        return QString();
    }
    // Done before the rename, so the workbook has its final permissions from the moment it appears
    // under its own name.
    OfficeFiles::setNewFilePermissions(tmp.fileName());
    const QString stem = AppPaths::joinPath(
        folder, fileStem(sQry) + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // The first try has no number: stem.xlsx, then stem_2.xlsx, stem_3.xlsx and so on, for two
    // analyses within the same second.
    for (int n = 1; n < 10000; ++n) {
        const QString target = stem + (n > 1 ? QLatin1Char('_') + QString::number(n) : QString()) + QStringLiteral(".xlsx");
        if (QFileInfo::exists(target))
            continue;
        // Rename refuses an existing target: a file that appeared meanwhile stays.
        if (QFile::rename(tmp.fileName(), target))
            return target;
        // If the target exists now, somebody took the name between the check and the rename, and
        // the next number is tried. If it does not, the rename failed for another reason that a
        // new number would not cure.
        if (!QFileInfo::exists(target))
            break;
    }
    MsgBox(folderText, Msg::Critical, Msg::OkOnly, kTitle);
    return QString();
}

}

namespace ExceCall {
QString workFolder() { return g_folder.isEmpty() ? defaultFolder() : g_folder; }
void setWorkFolder(const QString &folder) { g_folder = folder; }
}

namespace {
bool analyse(CadminADO &ado, const QString &sQry, CFieldList &lstParams, const QList<int> &leftOut,
             const WorkbookChart *chart)
{
    CStatusBar &bar = ado.StatusBar();
    // ServerGo and ServerHalt enclose the query alone. There must be no return between them, and
    // the halt comes before saveWorkbook can show a message.
    bar.ServerGo();
    DbRows rows;
    // A command that cannot be built has told the user and counts as no rows.
    auto cmd = ado.MakeCommand(sQry, lstParams);
    if (cmd && !cmd->Execute(&rows)) {
        ado.ErrorLog(QStringLiteral("( ExcelAnalysis() function )") + CR + QStringLiteral("SQL string:  '") + sQry, sQry);
        // Drops whatever a failed command may have delivered, so that a partial result is not
        // saved as a complete analysis.
        rows = DbRows();
    }
    bar.ServerHalt();
    if (rows.rows.isEmpty())
        return false;
    const QString path = saveWorkbook(sQry, rows, leftOut, chart);
    if (path.isEmpty())
        return false;
    // The workbook is written: without a spreadsheet application the user has
    // been told where it is, and the analysis itself did not fail.
    ExcelApp(bar, path);
    return true;
}
}

bool ExcelAnalysis(CadminADO &ado, const QString &sQry, CFieldList &lstParams, const QList<int> &leftOut)
{
    return analyse(ado, sQry, lstParams, leftOut, nullptr);
}

bool ExcelAnalysis(CadminADO &ado, const QString &sQry, CFieldList &lstParams, const QList<int> &leftOut,
                   const WorkbookChart &chart)
{
    return analyse(ado, sQry, lstParams, leftOut, &chart);
}

// The status text covers just the launch and is removed before a message box waits for the user.
// The same launcher opens the folder if the user says yes, and a second message follows if that
// fails as well.
bool ExcelApp(CStatusBar &bar, const QString &path)
{
    bar.St2(QStringLiteral("Microsoft Excel alkalmazás indítása..."));
    const bool ok = DocumentLauncher::get().open(path);
    bar.StDel2();
    if (ok)
        return true;
    const QString folder = QFileInfo(path).absolutePath();
    const int answer = MsgBox(QStringLiteral("A táblázatkezelő alkalmazás nem indítható el.") + CR + CR
                                  + QStringLiteral("Az elemzés munkafüzete elmentve:") + CR + path + CR + CR
                                  + QStringLiteral("Megnyitja a munkafüzet mappáját?"),
                              Msg::Exclamation, Msg::YesNo, kTitle);
    if (answer == Msg::Yes && !DocumentLauncher::get().open(folder))
        MsgBox(QStringLiteral("A mappa sem nyitható meg:") + CR + folder, Msg::Critical, Msg::OkOnly, kTitle);
    return false;
}
