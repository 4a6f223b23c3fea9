#pragma once
#include "DbConnection.h"
#include "ReportFile.h"

#include <QHash>
#include <QPageLayout>
#include <QString>
#include <QVariant>

class QPagedPaintDevice;
class QPaintDevice;

// The result of one report run: the definition, the formula values and the
// rows of its query. Pages are laid out for the device they go to (a PDF
// file, the preview, a printer), all of them before the first is painted, so
// that every page knows the page count.
class ReportDocument
{
public:
    ReportDocument(ReportDefinition definition, QHash<QString, QString> formulas, DbRows rows);

    const ReportDefinition &definition() const { return m_def; }
    int rowCount() const { return int(m_rows.rows.size()); }
    // A4 with the orientation and margins of the report file.
    QPageLayout pageLayout() const;
    // Paints every page on a device whose page layout is already set; the page count.
    int paint(QPagedPaintDevice *device) const;
    int pageCount(QPaintDevice *device) const;
    // Writes the pages to a PDF file: the page count, -1 when the file cannot be written.
    int writePdf(const QString &path, const QString &title) const;

    // A formula or field reference {NAME} replaced by its text; {COUNT} by count.
    QString expand(const QString &pattern, int row, int count) const;
    // The text of a value in a column: numbers with decimal comma and groups
    // of thousands, dates as yyyy.MM.dd.
    static QString cellText(const ReportColumn &column, const QVariant &value);
    static QString numberText(double value, int decimals, bool grouping);

private:
    struct Item;
    struct Layout;
    QList<Item> items() const;
    QVariant value(int row, const QString &field) const;
    void layOut(QPaintDevice *device, Layout *layout) const;
    void paintPage(class QPainter &p, const Layout &l, int page) const;

    ReportDefinition m_def;
    QHash<QString, QString> m_formulas;  // upper-case name -> text
    DbRows m_rows;
    QHash<QString, int> m_columnIndex;   // upper-case result column -> position
};
