#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A report file (RepNNN.rpt) read into memory: the stored query that gives the
// rows and how they are printed. The format is described in reports/README.md.

struct ReportColumn
{
    enum class Align { Left, Center, Right };
    enum class Format { Text, Number, Date };

    QString title;
    QString field;         // "" leaves the column empty, to be written in by hand
    double width = 1;      // millimetres when widthMm, else a share of the width left over
    bool widthMm = false;
    Align align = Align::Left;
    Format format = Format::Text;
    int decimals = 0;      // numbers: fixed decimals
    bool grouping = true;  // numbers: thousands in groups of three
    bool wrap = false;     // long text continues on further lines instead of being cut
};

struct ReportGroup
{
    QString field;        // a new group starts where this field's value changes
    QString header;       // template; "\n" starts another line
    QStringList totals;   // number columns summed in the group's closing line
    QString label;        // template of the closing line
    bool pageBreak = false;
};

struct ReportDefinition
{
    QString query;
    // Screens pass their filters by position; one whose filters are laid out
    // differently is told apart by how many it passes.
    QMap<int, QString> queryByCount;
    bool landscape = false;
    double marginLeft = 15, marginTop = 12, marginRight = 12, marginBottom = 12;  // mm
    QString title;
    QString subtitle = QStringLiteral("{FejlecText}");
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    double rowHeight = 0;  // mm, the least height of a row
    bool grid = false;     // lines between the columns too, for forms filled in by hand
    QList<ReportColumn> columns;
    QList<ReportGroup> groups;  // outermost first
    bool hasTotals = false;
    QStringList totals;
    QString totalLabel;
    QString emptyText = QStringLiteral("Nincs listázható tétel.");

    QString queryFor(int valueCount) const;
    int columnOf(const QString &field) const;  // -1 when no column shows it
};

namespace ReportFile {
// False with a message naming the line at fault.
bool parse(const QString &text, ReportDefinition *out, QString *error);
bool read(const QString &path, ReportDefinition *out, QString *error);
}
