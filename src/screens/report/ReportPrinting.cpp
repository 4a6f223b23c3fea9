/*
 * Prepares and starts a report run. PrintReport makes sure the report file exists, then fills the
 * CReport with window settings, title, formulas, connection string and parameters, and runs it
 * under the status bar's wait state. The small functions before it each build one of these texts;
 * ReportGroupFor is separate and picks a group name by login.
 */
#include "ReportPrinting.h"
#include "AppPaths.h"
#include "CReport.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "ConnectString.h"
#include "HuFormat.h"
#include "SystemParams.h"
#include "UiServices.h"

#include <QFileInfo>
#include <cmath>

namespace {
// Zero is a value, not an empty one, and so is a text of blanks.
bool isEmptyValue(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

// A whole number as its text; a value that is no number goes on unchanged and
// the database reports it.
QString integerText(const QVariant &v)
{
    // Dates are kept out of the conversion to double and go on to valueText.
    double d = 0;
    bool ok = false;
    if (v.metaType().id() == QMetaType::QString)
        ok = HuFormat::parseNumber(v.toString().trimmed(), &d);
    else if (v.metaType().id() != QMetaType::QDate && v.canConvert<double>())
        d = v.toDouble(&ok);
    // Infinity and NaN must stop here, since converting them to qint64 is undefined.
    if (!ok || !std::isfinite(d))
        return HuFormat::valueText(v);
    // 2.5 gives 2 and 3.5 gives 4.
    return QString::number(qint64(std::nearbyint(d)));  // halves to even
}
}

// The field's declared type decides the form, not the type of the value it holds. Empty numbers
// become "0", while empty dates and texts become an empty string.
QString ReportParamText(const CField &field)
{
    const QVariant &v = field.Value;
    switch (field.Tipus) {
    case FieldType::Int16:
    case FieldType::Int32:
        return isEmptyValue(v) ? QStringLiteral("0") : integerText(v);
    case FieldType::Double: {
        if (isEmptyValue(v))
            return QStringLiteral("0");
        // Text that does not parse as a number is passed on exactly as typed, blanks included.
        double d = 0;
        if (v.metaType().id() == QMetaType::QString)
            return HuFormat::parseNumber(v.toString().trimmed(), &d) ? HuFormat::numberText(d) : v.toString();
        if (v.metaType().id() != QMetaType::QDate && v.canConvert<double>())
            return HuFormat::numberText(v.toDouble());
        return HuFormat::valueText(v);
    }
    case FieldType::Date: {
        if (isEmptyValue(v))
            return QString();
        if (v.metaType().id() == QMetaType::QString) {
            const QDate d = HuFormat::parseDate(v.toString());
            return d.isValid() ? HuFormat::dateText(d) : v.toString();
        }
        return HuFormat::valueText(v);
    }
    case FieldType::Text:
        return isEmptyValue(v) ? QString() : HuFormat::valueText(v);
    default:
        return HuFormat::valueText(v);
    }
}

// A privileged login gets the screen's own id, any other login Frm000 whatever the screen.
QString ReportGroupFor(const QString &screenId, const QString &loginName)
{
    return IsPrivilegedLogin(loginName) ? screenId : QStringLiteral("Frm000");
}

// rptFile comes without extension: Rep012 becomes Rep012.rpt in the program folder.
QString ReportFilePath(const QString &rptFile)
{
    return AppPaths::joinPath(AppPaths::programFolder(), rptFile + QStringLiteral(".rpt"));
}

QString ReportWindowTitle(const QString &headText)
{
    const SystemParams &p = SystemParameters();
    return p.Text(1) + QStringLiteral(" rendszer (") + p.Text(2) + QStringLiteral(") verzió: ") + p.Text(3)
           + QStringLiteral(" - ") + headText;
}

// Each entry has the shape NAME= 'text'. FejlecText is the name that the default subtitle of a
// report definition refers to.
QStringList ReportFormulas(const QString &rptFile, const QString &userText, const QString &headText)
{
    return {QStringLiteral("TabAzText= '") + rptFile + QLatin1Char('\''),
            QStringLiteral("AktUserText= '") + userText + QLatin1Char('\''),
            QStringLiteral("FejlecText= '") + headText + QLatin1Char('\'')};
}

// Each value is quoted on its own, so the separators between the parts stay outside the quotes.
QString ReportConnectString(const QString &dsn, const QString &user, const QString &password)
{
    return QStringLiteral("DSN=") + ConnectString::quote(dsn) + QStringLiteral(";UID=") + ConnectString::quote(user)
           + QStringLiteral(";PWD=") + ConnectString::quote(password);
}

// A missing file is reported to the user and gives false before any setting of Report is changed.
bool PrintReport(CReport &Report, const QString &RptFile, const QString &HeadText, const CFieldList &Params)
{
    CadminADO &ado = Report.Ado();
    CStatusBar &bar = ado.StatusBar();
    const QString path = ReportFilePath(RptFile);
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("Hiányzó listafile: ") + path, Msg::Critical, Msg::OkOnly, QStringLiteral("Hiányzó file"));
        WaitOff(bar);
        return false;
    }
    WaitOn(bar, QStringLiteral("Nyomtatási oldalak összeállítása ..."));
    Report.WindowMaximized = true;
    Report.WindowAllowResize = true;
    Report.WindowMinButton = true;
    Report.WindowMaxButton = true;
    Report.WindowShowPrintBtn = true;
    Report.WindowShowExportBtn = true;
    Report.DiscardSavedData = true;
    Report.WindowTitle = ReportWindowTitle(HeadText);
    Report.Formulas = ReportFormulas(RptFile, UserDisplayName(ado), HeadText);
    Report.Connect = ReportConnectString(ado.OdbcDsn, ado.UserName, ado.Password);
    Report.ReportFileName = path;
    // The same CReport may still hold the parameters of an earlier run. The order of Params is
    // kept, because filters are passed by position.
    Report.StoredProcParam.clear();
    for (const CField &f : Params)
        Report.StoredProcParam << ReportParamText(f);
    // The result is held back so that the clean-up below runs after a failed run too.
    const bool ok = Report.Run();
    // The password stays in the connection string no longer than the run.
    Report.Connect.clear();
    WaitOff(bar);
    return ok;
}
