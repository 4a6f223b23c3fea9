#pragma once
#include <QPrintPreviewDialog>
#include <memory>

class CReport;
class ReportDocument;
class QPrinter;

// The report engine's preview window: the pages of one run, with printing
// and saving as PDF. It lives until the user closes it.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    ReportPreview(CReport &report, std::shared_ptr<const ReportDocument> document, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Makes every run of the report engine open a preview window.
    static void Install();
    // The window of the last run, while it is open.
    static ReportPreview *Last();

    const ReportDocument &document() const { return *m_document; }
    int pageCount() const { return m_pages; }
    // Writes the pages to a PDF file; false after telling the user why not.
    bool SavePdf(const QString &path);

private:
    void paintPages(QPrinter *printer);
    void askSavePdf();

    std::shared_ptr<const ReportDocument> m_document;
    QString m_code;
    int m_pages = 0;
};
