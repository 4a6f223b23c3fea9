/*
 * Turns a report file and a screen's settings into finished pages. Run goes through its checks
 * before it touches the database: the file exists, it can be read, and the connection string names
 * the configured data source. It then opens its own connection, reads the rows into memory, closes
 * the connection and builds a ReportDocument from definition, formulas and rows. That document
 * goes either to a PDF file or to the viewer, which SetViewer must have installed before a run to
 * the window.
 */
#include "CReport.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "ConnectString.h"
#include "ReportDocument.h"
#include "UiServices.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
// Shared by all CReport objects and empty until SetViewer is called.
CReport::Viewer g_viewer;

QString devText(const QString &detail)
{
    return QStringLiteral("( CReport::Run() function )") + CR + detail;
}
}

void CReport::SetViewer(Viewer viewer) { g_viewer = std::move(viewer); }
bool CReport::HasViewer() { return bool(g_viewer); }

// Both outputs are left untouched when the formula does not match. "Nev= 'O'Brien'" gives the name
// Nev and the text O'Brien; a text without quotes is taken as it is.
bool CReport::ParseFormula(const QString &formula, QString *name, QString *text)
{
    // The text runs from the first quote after "=" to the last quote, so that
    // a quote inside a name (O'Brien) stays part of it.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(.*?)\\s*$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(formula);
    if (!m.hasMatch())
        return false;
    *name = m.captured(1);
    QString v = m.captured(2);
    // The length check keeps a lone quote, which both starts and ends the text, from being
    // stripped as if it were a pair.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    *text = v;
    return true;
}

bool CReport::Run()
{
    // Reset first, so that a failed run or one shown in the window does not leave the page count
    // of an earlier PDF.
    m_pages = 0;
    if (!QFileInfo(ReportFileName).isFile()) {
        MsgBox(QStringLiteral("Hiányzó listafile: ") + ReportFileName, Msg::Critical, Msg::OkOnly,
               QStringLiteral("Hiányzó file"));
        return false;
    }
    ReportDefinition def;
    QString fault;
    if (!ReportFile::read(ReportFileName, &def, &fault)) {
        MsgBox(QStringLiteral("Hibás listafile: ") + ReportFileName + CR + fault, Msg::Critical, Msg::OkOnly,
               QStringLiteral("Hibás file"));
        return false;
    }

    // The data source stands for the database the program is configured for.
    ConnectString::Attributes attributes;
    const bool parsed = ConnectString::parse(Connect, &attributes);
    const QString dsn = ConnectString::value(attributes, QStringLiteral("DSN"));
    // The DSN is only compared here. The connection below is opened with the settings m_ado gives
    // for its own driver, and takes just the user and password from the string.
    if (!parsed || dsn.isEmpty() || dsn.compare(m_ado.OdbcDsn, Qt::CaseInsensitive) != 0) {
        const QString text = QStringLiteral("A lista adatforrása ismeretlen:   '") + (parsed ? dsn : QString()) + QLatin1Char('\'')
                             + CR + QStringLiteral("Az adatforrás neve a   '") + m_ado.Ini().IniFile()
                             + QStringLiteral("'   file-ben állítható be!") + CR + CR
                             + QStringLiteral("([connect] section, ODBCDSN=") + m_ado.OdbcDsn + QStringLiteral(" )");
        MsgBox(text, Msg::Critical, Msg::OkOnly, QStringLiteral("Adatbázis hibaüzenet"));
        return false;
    }
    const QString user = ConnectString::value(attributes, QStringLiteral("UID"));
    const QString password = ConnectString::value(attributes, QStringLiteral("PWD"));

    // A connection object of the report's own, so that its failures read as
    // every other database message does.
    CLoginStruct login{user, password};
    CadminADO cnn(m_ado.Ini(), login, m_ado.StatusBar());
    cnn.UserName = user;
    if (!cnn.GetCnn().open(m_ado.SettingsFor(m_ado.DriverName(), user, password))) {
        cnn.ErrorLog(devText(QStringLiteral("Connect string:  '") + ConnectString::withoutPassword(Connect)
                             + QStringLiteral("' ")),
                     QString());
        return false;
    }

    // The number of values passed takes part in choosing the query, so adding or dropping a filter
    // in a screen can select another one.
    const QString query = def.queryFor(int(StoredProcParam.size()));
    CFieldList params;
    QList<ParamDecl> decl;
    // Names and types come from the query's declaration, values by position. With three declared
    // parameters and two values passed, the third gets a null string.
    if (cnn.GetCnn().catalogueParams(query, &decl))
        for (int i = 0; i < decl.size(); ++i)
            params.add(decl[i].name, i < StoredProcParam.size() ? StoredProcParam[i] : QString(), decl[i].type);
    auto cmd = cnn.MakeCommand(query, params);
    if (!cmd)
        return false;
    DbRows rows;
    if (!cmd->Execute(&rows)) {
        cnn.ErrorLog(devText(QStringLiteral("SQL string:  '") + query), query);
        return false;
    }
    // The rows are in memory by now, so a preview that stays open holds no connection.
    cnn.ConnectClose();

    QHash<QString, QString> formulas;
    for (const QString &f : Formulas) {
        QString name, text;
        if (ParseFormula(f, &name, &text))
            formulas.insert(name, text);
    }
    // Shared ownership lets a viewer keep the document after Run has returned.
    auto document = std::make_shared<const ReportDocument>(def, formulas, rows);

    if (Destination == Target::File) {
        m_pages = document->writePdf(PrintFileName, WindowTitle);
        // The -1 of a failed write must not reach LastPageCount, so it becomes 0.
        if (m_pages < 0) {
            m_pages = 0;
            MsgBox(QStringLiteral("A lista nem írható ki a   '") + PrintFileName + QStringLiteral("'   file-ba!"),
                   Msg::Critical, Msg::OkOnly, QStringLiteral("Lista mentése"));
            return false;
        }
        return true;
    }
    // Checked only on this branch, because writing a PDF needs no viewer.
    if (!g_viewer) {
        MsgBox(QStringLiteral("A lista előnézeti ablaka ebben a programban nem érhető el."), Msg::Critical, Msg::OkOnly,
               QStringLiteral("Lista előnézet"));
        return false;
    }
    g_viewer(*this, document);
    return true;
}
