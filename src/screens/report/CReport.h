#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CadminADO;
class ReportDocument;

// The report engine as a screen drives it (the screen's `Report`): the report
// file, formula texts, a connection string in the data-source form, the
// preview window's title and settings, and the stored query's parameters by
// position. Run opens a connection of its own, reads the rows and shows the
// pages in the preview window, or writes them to a PDF file.
class CReport
{
public:
    explicit CReport(CadminADO &ado) : m_ado(ado) {}

    enum class Target { Window, File };

    QString ReportFileName;
    QStringList Formulas;         // "Name= 'text'", by position
    QString Connect;              // "DSN=…;UID=…;PWD=…"
    QString WindowTitle;
    QStringList StoredProcParam;  // parameter texts, by position

    // Preview window settings.
    bool WindowMaximized = true;
    bool WindowAllowResize = true;
    bool WindowMinButton = true;
    bool WindowMaxButton = true;
    bool WindowShowPrintBtn = true;
    bool WindowShowExportBtn = true;  // save as PDF
    // Every run reads its rows afresh; nothing is kept between runs.
    bool DiscardSavedData = true;

    Target Destination = Target::Window;
    QString PrintFileName;  // the PDF written when Destination is File

    // Runs the report; false after the failure has been reported to the user.
    bool Run();
    // Pages the last run wrote to its PDF file.
    int LastPageCount() const { return m_pages; }

    CadminADO &Ado() { return m_ado; }

    // Shows a finished report; the widget library installs the preview window.
    using Viewer = std::function<void(CReport &report, std::shared_ptr<const ReportDocument> document)>;
    static void SetViewer(Viewer viewer);
    static bool HasViewer();

    // Name and text of a formula written as "Name= 'text'".
    static bool ParseFormula(const QString &formula, QString *name, QString *text);

private:
    CadminADO &m_ado;
    int m_pages = 0;
};
