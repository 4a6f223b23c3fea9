/*
 * Shows a finished report in Qt's print preview dialog and saves it as PDF. Install gives CReport
 * a viewer that opens a new window for a run. The dialog emits paintRequested when it needs pages,
 * and paintPages draws them from the shared document; saving writes from that same document
 * without going through the preview's printer.
 */
#include "ReportPreview.h"
#include "CReport.h"
#include "ReportDocument.h"
#include "UiServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QToolBar>

namespace {
// Becomes null by itself when the window is deleted, so Last() never returns a dead pointer. If
// the newest window closes, older ones still open are not found.
QPointer<ReportPreview> g_last;
}

// report is read only during construction. The parameter document is empty after the move, so the
// body must use m_document.
ReportPreview::ReportPreview(CReport &report, std::shared_ptr<const ReportDocument> document, QWidget *parent)
    : QPrintPreviewDialog(parent), m_document(std::move(document))
{
    m_code = QFileInfo(report.ReportFileName).completeBaseName();
    // The pages are asked for when the window first shows, on the report's own page layout.
    printer()->setPageLayout(m_document->pageLayout());
    printer()->setDocName(report.WindowTitle);
    setWindowTitle(report.WindowTitle);
    setAttribute(Qt::WA_DeleteOnClose);

    // setWindowFlags replaces the whole set, so the title bar and close button have to be listed
    // too.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (report.WindowMinButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (report.WindowMaxButton)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (!report.WindowAllowResize)
        setSizeGripEnabled(false);

    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreview::paintPages);

    // The buttons are found by the object names Qt gives them.
    if (QToolBar *bar = findChild<QToolBar *>()) {
        for (QAction *a : bar->actions())
            if (a->objectName() == QLatin1String("printAction") || a->objectName() == QLatin1String("pageSetupAction"))
                a->setVisible(report.WindowShowPrintBtn);
        if (report.WindowShowExportBtn) {
            auto *save = new QAction(QStringLiteral("Mentés PDF-be..."), this);
            save->setObjectName(QStringLiteral("savePdfAction"));
            save->setToolTip(QStringLiteral("A lista mentése PDF fájlba"));
            bar->addSeparator();
            bar->addAction(save);
            connect(save, &QAction::triggered, this, &ReportPreview::askSavePdf);
        }
    }
    g_last = this;
}

ReportPreview::~ReportPreview() = default;

// Runs again on each repaint, so the count follows the printer's current layout; it is 0 before
// the first.
void ReportPreview::paintPages(QPrinter *printer)
{
    m_pages = m_document->paint(printer);
}

bool ReportPreview::SavePdf(const QString &path)
{
    if (m_document->writePdf(path, windowTitle()) < 0) {
        MsgBox(QStringLiteral("A lista nem írható ki a   '") + path + QStringLiteral("'   file-ba!"), Msg::Critical,
               Msg::OkOnly, QStringLiteral("Lista mentése"));
        return false;
    }
    return true;
}

// Rep012.rpt is offered as Rep012.pdf in the home folder. An empty path means the user cancelled.
void ReportPreview::askSavePdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Mentés PDF-be"),
                                                      QDir::home().filePath(m_code + QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        SavePdf(path);
}

ReportPreview *ReportPreview::Last() { return g_last; }

void ReportPreview::Install()
{
    CReport::SetViewer([](CReport &report, std::shared_ptr<const ReportDocument> document) {
        auto *preview = new ReportPreview(report, std::move(document), QApplication::activeWindow());
        if (report.WindowMaximized)
            preview->showMaximized();
        else
            preview->show();
    });
}
