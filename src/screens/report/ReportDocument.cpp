/*
 * Turns a report definition, formula texts and fetched rows into pages on a paint device. items
 * flattens the rows into one sequence of headers, rows, footers and totals; layOut measures that
 * sequence on the device and divides it into pages; paintPage draws a page by stepping down
 * through the measured heights. Measuring and drawing therefore have to agree on fonts, texts,
 * padding and wrapping, or items overlap. paint and pageCount each build a fresh Layout, because
 * the measures hold only for the device they were taken on.
 */
#include "ReportDocument.h"
#include "HuFormat.h"
#include "UiServices.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace {
const QChar kGroupSpace(0x00A0);  // keeps a number on one line
const QColor kHeaderFill(0xE4, 0xE4, 0xE4);
const QColor kGroupFill(0xF1, 0xF1, 0xF1);
const QColor kRowRule(0xC4, 0xC4, 0xC4);

// Lines break between words, inside a word only when it is wider than the column.
QTextOption wrapping(Qt::Alignment align)
{
    QTextOption o(align);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// Line breaks of the text as the text layout knows them.
QString lines(QString text)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// A column without wrapping shows the value's line breaks as spaces.
QString oneLine(const ReportColumn &c, QString text)
{
    if (!c.wrap)
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Lays the text out without painting it and adds up the line heights. The alignment is fixed to
// the left because it moves lines sideways only and cannot change the height.
double wrappedHeight(const QString &text, const QFont &font, QPaintDevice *device, double width)
{
    QTextLayout layout(lines(text), font, device);
    layout.setTextOption(wrapping(Qt::AlignLeft));
    double h = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        h += line.height();
    }
    layout.endLayout();
    return h;
}

Qt::Alignment alignOf(const ReportColumn &c)
{
    switch (c.align) {
    case ReportColumn::Align::Right:
        return Qt::AlignRight;
    case ReportColumn::Align::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}
}

// One horizontal band of the printed report. items leaves the height at 0 for layOut to fill in.
// Total and Empty items belong to no single row and keep row at -1, so field references in their
// texts find no data.
struct ReportDocument::Item
{
    enum Kind { GroupHeader, Row, GroupFooter, Total, Empty };
    Kind kind = Row;
    int level = 0;   // group level of headers and footers
    int row = -1;    // the data row, or the first row of the group
    int count = 0;   // rows of the group or of the report
    QVector<double> sums;  // by column
    bool continued = false;
    double height = 0;
};

// Measures for one device, in its own units. Lengths given in millimetres go through mmX or mmY:
// at 600 dots per inch, 1 mm is 600 / 25.4, about 23.6 units.
struct ReportDocument::Layout
{
    double dpiX = 72, dpiY = 72;
    double mmX(double mm) const { return mm * dpiX / 25.4; }
    double mmY(double mm) const { return mm * dpiY / 25.4; }
    double width = 0, height = 0;
    QFont body, bold, italic, title, subtitle;
    double padX = 0, padY = 0, lineH = 0, boldH = 0;
    double headingH = 0, columnHeaderH = 0, footerH = 0;
    QVector<double> colX, colW;
    QList<Item> items;
    // Each page lists indexes into items. They need not ascend, since repeated headers are
    // appended to the end of items but stand first on their page.
    QList<QList<int>> pages;
    QPaintDevice *device = nullptr;
};

// Formula names and column names are stored in upper case, and the lookups raise their key the
// same way, so letter case does not matter. If two columns share a name, the later one answers for
// it.
ReportDocument::ReportDocument(ReportDefinition definition, QHash<QString, QString> formulas, DbRows rows)
    : m_def(std::move(definition)), m_rows(std::move(rows))
{
    for (auto it = formulas.begin(); it != formulas.end(); ++it)
        m_formulas.insert(it.key().toUpper(), it.value());
    for (int i = 0; i < m_rows.columns.size(); ++i)
        m_columnIndex.insert(m_rows.columns[i].toUpper(), i);
}

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), m_def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(m_def.marginLeft, m_def.marginTop, m_def.marginRight, m_def.marginBottom),
                       QPageLayout::Millimeter);
}

QVariant ReportDocument::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.rows.size())
        return QVariant();
    const auto it = m_columnIndex.find(field.toUpper());
    return it == m_columnIndex.end() ? QVariant() : m_rows.rows[row].value(*it);
}

// Formats with a decimal comma and, on request, groups of three digits. For -1234567.891 with two
// decimals the digits are "1234567" and "89"; spaces go in at 4 and then at 1, giving -1 234
// 567,89. Inserting from the right keeps the positions still to come valid.
QString ReportDocument::numberText(double value, int decimals, bool grouping)
{
    QString s = QString::number(std::fabs(value), 'f', decimals);
    QString frac;
    const int dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        frac = s.mid(dot + 1);
        s.truncate(dot);
    }
    if (grouping)
        for (int i = s.size() - 3; i > 0; i -= 3)
            s.insert(i, kGroupSpace);
    if (!frac.isEmpty())
        s += QLatin1Char(',') + frac;
    // A value that rounds to zero loses its minus: -0.004 with two decimals prints 0,00.
    const bool zero = !s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (value < 0 && !zero) ? QLatin1Char('-') + s : s;
}

// A value that does not fit the column's format is shown in its plain text form instead of as a
// zero or a blank. Null values give an empty cell.
QString ReportDocument::cellText(const ReportColumn &column, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int id = value.metaType().id();
    switch (column.format) {
    case ReportColumn::Format::Number: {
        bool ok = false;
        double d = 0;
        if (id == QMetaType::QString)
            ok = HuFormat::parseNumber(value.toString(), &d);
        else if (id != QMetaType::QDate && value.canConvert<double>())
            d = value.toDouble(&ok);
        return ok ? numberText(d, column.decimals, column.grouping) : HuFormat::valueText(value);
    }
    case ReportColumn::Format::Date: {
        if (id == QMetaType::QString) {
            // Only the first ten characters are tried as a date, so a time of day after them does
            // not matter; text that still fails is shown whole.
            const QDate d = HuFormat::parseDate(value.toString().left(10));
            return d.isValid() ? HuFormat::dateText(d) : value.toString();
        }
        return HuFormat::valueText(value);
    }
    default:
        return HuFormat::valueText(value);
    }
}

// Replaces each {NAME} in the pattern, trying COUNT first, then a data column when a row is given,
// then the formulas; a name found nowhere becomes empty text. With count 12, "Rows: {count}"
// becomes "Rows: 12". Passing -1 as row limits a text to formulas and the count, as the page
// heading needs.
QString ReportDocument::expand(const QString &pattern, int row, int count) const
{
    static const QRegularExpression ref(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString out;
    int last = 0;
    auto it = ref.globalMatch(pattern);
    while (it.hasNext()) {
        const auto m = it.next();
        out += pattern.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(1).toUpper();
        if (name == QLatin1String("COUNT")) {
            out += QString::number(count);
        } else if (row >= 0 && m_columnIndex.contains(name)) {
            const int c = m_def.columnOf(name);
            const QVariant v = value(row, name);
            out += c >= 0 ? cellText(m_def.columns[c], v) : HuFormat::valueText(v);
        } else {
            out += m_formulas.value(name);
        }
    }
    out += pattern.mid(last);
    return out;
}

// Walks the rows once and emits items in print order. Rows must arrive sorted by the group fields,
// since a group ends wherever its key changes. With two levels and keys (A,1), (A,2), (B,2), the
// second row closes and opens level 1 only, while the third closes levels 1 and 0 and opens both
// again, although its inner key is unchanged.
QList<ReportDocument::Item> ReportDocument::items() const
{
    const int levels = m_def.groups.size();
    const int cols = m_def.columns.size();
    QList<Item> out;
    QVector<Item> open(levels);
    QStringList keys(levels);
    Item total;
    total.kind = Item::Total;
    total.sums = QVector<double>(cols, 0);

    // Footers are written from the innermost level outwards. A level with neither totals nor a
    // label prints no footer.
    auto closeFrom = [&](int level) {
        for (int l = levels - 1; l >= level; --l) {
            const ReportGroup &g = m_def.groups[l];
            if (!g.totals.isEmpty() || !g.label.isEmpty())
                out.append(open[l]);
        }
    };
    // sums runs parallel to the definition's columns. Columns that are not numeric or have no
    // field keep 0, and null values are left out.
    auto add = [&](Item &sum, int row) {
        ++sum.count;
        for (int c = 0; c < cols; ++c) {
            if (m_def.columns[c].format != ReportColumn::Format::Number || m_def.columns[c].field.isEmpty())
                continue;
            const QVariant v = value(row, m_def.columns[c].field);
            if (v.isValid() && !v.isNull())
                sum.sums[c] += v.toDouble();
        }
    };

    for (int r = 0; r < m_rows.rows.size(); ++r) {
        int changed = levels;
        for (int l = 0; l < levels; ++l) {
            const QString k = HuFormat::valueText(value(r, m_def.groups[l].field));
            // The first row must open every level even if its keys are empty and equal the initial
            // ones; otherwise open would have no sums sized for add.
            if (r == 0 || k != keys[l]) {
                changed = l;
                break;
            }
        }
        if (changed < levels) {
            if (r > 0)
                closeFrom(changed);
            for (int l = changed; l < levels; ++l) {
                keys[l] = HuFormat::valueText(value(r, m_def.groups[l].field));
                Item h;
                h.kind = Item::GroupHeader;
                h.level = l;
                h.row = r;
                out.append(h);
                // The footer starts as a copy of the header, so references in its label read the
                // group's first row.
                Item f = h;
                f.kind = Item::GroupFooter;
                f.sums = QVector<double>(cols, 0);
                open[l] = f;
            }
        }
        Item row;
        row.kind = Item::Row;
        row.row = r;
        out.append(row);
        for (int l = 0; l < levels; ++l)
            add(open[l], r);
        add(total, r);
    }
    if (!m_rows.rows.isEmpty())
        closeFrom(0);
    if (m_rows.rows.isEmpty()) {
        Item e;
        e.kind = Item::Empty;
        out.append(e);
    }
    // With totals defined, an empty report ends in a total line too, with a count of 0 and zero
    // sums.
    if (m_def.hasTotals)
        out.append(total);
    return out;
}

void ReportDocument::layOut(QPaintDevice *device, Layout *l) const
{
    l->device = device;
    l->dpiX = device->logicalDpiX();
    l->dpiY = device->logicalDpiY();
    l->width = device->width();
    l->height = device->height();
    l->body = QFont(m_def.fontFamily);
    l->body.setPointSizeF(m_def.fontSize);
    // No ligatures: "fi" in a name must copy and search as two letters in the PDF.
    l->body.setStyleStrategy(QFont::PreferNoShaping);
    l->bold = l->body;
    l->bold.setBold(true);
    l->italic = l->body;
    l->italic.setItalic(true);
    l->title = l->bold;
    l->title.setPointSizeF(m_def.fontSize + 5);
    l->subtitle = l->body;
    l->subtitle.setPointSizeF(m_def.fontSize + 1.5);
    const QFontMetricsF fm(l->body, device), fb(l->bold, device), ft(l->title, device), fs(l->subtitle, device);
    l->padX = l->mmX(1);
    l->padY = l->mmY(0.7);
    l->lineH = fm.height();
    l->boldH = fb.height();
    l->headingH = ft.height() + fs.height() + l->mmY(3);
    l->footerH = fm.height() + l->mmY(2);

    // Millimetre columns keep their width while they fit; relative columns share the rest.
    const int n = m_def.columns.size();
    double fixed = 0, shares = 0;
    int relative = 0;
    for (const ReportColumn &c : m_def.columns) {
        if (c.widthMm) {
            fixed += l->mmX(c.width);
        } else {
            shares += c.width;
            ++relative;
        }
    }
    const double freeW = l->width - fixed;
    l->colW = QVector<double>(n, 0);
    // With 180 mm of width and 60 mm fixed, relative widths 1 and 2 get 40 and 80 mm. This branch
    // needs an average of 8 mm for each relative column.
    if (relative > 0 && freeW >= l->mmX(8) * relative) {
        for (int i = 0; i < n; ++i)
            l->colW[i] = m_def.columns[i].widthMm ? l->mmX(m_def.columns[i].width) : freeW * m_def.columns[i].width / shares;
    } else {
        // No relative columns, or no room for them: everything scales to the page width.
        double total = 0;
        // A relative width of 1 counts as 15 mm here before scaling. On 190 mm, one 180 mm column
        // and two of width 1 add up to 210 mm, so each is multiplied by 190 / 210 and comes out
        // near 163, 13.6 and 13.6 mm.
        for (int i = 0; i < n; ++i) {
            l->colW[i] = m_def.columns[i].widthMm ? l->mmX(m_def.columns[i].width) : l->mmX(15 * m_def.columns[i].width);
            total += l->colW[i];
        }
        for (int i = 0; i < n; ++i)
            l->colW[i] *= l->width / total;
    }
    l->colX = QVector<double>(n, 0);
    for (int i = 1; i < n; ++i)
        l->colX[i] = l->colX[i - 1] + l->colW[i - 1];

    double headerH = 0;
    for (int i = 0; i < n; ++i)
        headerH = std::max(headerH, wrappedHeight(m_def.columns[i].title, l->bold, device,
                                                  std::max(1.0, l->colW[i] - 2 * l->padX)));
    l->columnHeaderH = std::max(headerH, l->boldH) + 2 * l->padY;

    l->items = items();
    for (Item &it : l->items) {
        switch (it.kind) {
        case Item::Row: {
            double h = l->lineH;
            for (int i = 0; i < n; ++i) {
                const ReportColumn &c = m_def.columns[i];
                if (c.field.isEmpty())
                    continue;
                // Padding can eat up a very narrow column, so the width is held at 1 unit or more
                // for the line breaking.
                const double w = std::max(1.0, l->colW[i] - 2 * l->padX);
                const QString s = oneLine(c, cellText(c, value(it.row, c.field)));
                // A text wider than its column takes more lines rather than lose its end.
                if (c.wrap || fm.horizontalAdvance(s) > w)
                    h = std::max(h, wrappedHeight(s, l->body, device, w));
            }
            it.height = std::max(h + 2 * l->padY, l->mmY(m_def.rowHeight));
            break;
        }
        case Item::GroupHeader: {
            // Counting line breaks is enough, because paintPage shortens long header lines instead
            // of wrapping them. The extra 0.8 mm is the gap it leaves above the shaded band.
            const int lines = int(m_def.groups[it.level].header.count(QLatin1Char('\n'))) + 1;
            it.height = lines * l->boldH + 2 * l->padY + l->mmY(0.8);
            break;
        }
        case Item::GroupFooter:
            it.height = l->boldH + 2 * l->padY + l->mmY(1.5);
            break;
        case Item::Total:
            it.height = l->boldH + 2 * l->padY + l->mmY(2);
            break;
        case Item::Empty:
            it.height = l->lineH + 4 * l->padY;
            break;
        }
    }

    // Pages: a group header stays with its first row and the closing lines
    // with the last; a page that starts inside a group repeats the headers of
    // the groups it continues.
    const double avail = l->height - l->headingH - l->columnHeaderH - l->footerH;
    l->pages = {QList<int>()};
    double used = 0;
    bool rowsOnPage = false;
    QList<int> openHeaders;  // item index by level
    // Fixed before the loop, because header copies are appended to items while it runs and must
    // not be placed a second time.
    const int count = int(l->items.size());
    // A row with the closing lines of its group, which go with the group's last row.
    auto rowNeed = [&](int r) {
        double h = l->items[r].height;
        for (int j = r + 1; j < count && l->items[j].kind != Item::Row && l->items[j].kind != Item::GroupHeader; ++j)
            h += l->items[j].height;
        return h;
    };
    for (int i = 0; i < count; ++i) {
        // A copy rather than a reference, since appending to items below may move its elements.
        const Item it = l->items[i];
        double need = it.height;
        if (it.kind == Item::GroupHeader) {
            // A header asks for room for the headers nested under it and the first row as well.
            // With 100 available, 80 used, two headers of 8 and a row of 6 that does not end its
            // group, the need is 22 and the break comes before the outer header.
            int j = i + 1;
            while (j < count && l->items[j].kind == Item::GroupHeader)
                need += l->items[j++].height;
            if (j < count)
                need += l->items[j].kind == Item::Row ? rowNeed(j) : l->items[j].height;
        } else if (it.kind == Item::Row) {
            need = rowNeed(i);
        }
        // The forced break waits until rows stand on the current page; otherwise the first group
        // would leave a blank page, and an inner group would be torn from the outer header just
        // placed.
        const bool breakHere = it.kind == Item::GroupHeader && m_def.groups[it.level].pageBreak && rowsOnPage;
        // On an empty page an item is placed even if it is too tall, since a further page would
        // not help.
        if (breakHere || (used + need > avail && !l->pages.last().isEmpty())) {
            l->pages.append(QList<int>());
            used = 0;
            rowsOnPage = false;
            // A new header replaces its own level and those below it, so only the outer ones are
            // repeated: a level 1 header starting a page brings back level 0 alone. Any other item
            // repeats all open headers.
            const int keep = it.kind == Item::GroupHeader ? it.level : int(openHeaders.size());
            for (int lv = 0; lv < keep && lv < openHeaders.size(); ++lv) {
                Item c = l->items[openHeaders[lv]];
                c.continued = true;
                l->items.append(c);
                l->pages.last().append(int(l->items.size()) - 1);
                used += c.height;
            }
        }
        l->pages.last().append(i);
        used += it.height;
        if (it.kind == Item::Row)
            rowsOnPage = true;
        if (it.kind == Item::GroupHeader) {
            // Keeps each entry of openHeaders at the position of its level: a header drops its own
            // level and deeper ones before taking its place.
            while (openHeaders.size() > it.level)
                openHeaders.removeLast();
            openHeaders.append(i);
        } else if (it.kind == Item::GroupFooter) {
            while (openHeaders.size() > it.level)
                openHeaders.removeLast();
        }
    }
}

// Draws from top to bottom. In the body each item advances y by the height stored in layOut, not
// by what was actually drawn, so a new element in an item needs its room added there first.
void ReportDocument::paintPage(QPainter &p, const Layout &l, int page) const
{
    const QFontMetricsF fm(l.body, l.device), fb(l.bold, l.device), ft(l.title, l.device), fs(l.subtitle, l.device);
    const int n = m_def.columns.size();
    auto rule = [&](double y, double x0, double x1, double widthMm, const QColor &color = Qt::black) {
        p.setPen(QPen(color, l.mmY(widthMm)));
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
    };
    auto text = [&](const QFont &font, const QFontMetricsF &metrics, const QRectF &r, Qt::Alignment align,
                    const QString &s) {
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(r, int(align | Qt::AlignTop | Qt::TextSingleLine), metrics.elidedText(s, Qt::ElideRight, r.width()));
    };

    // Heading: title and header text on the left, report code and user on the
    // right. The foot carries the print date and the page number.
    const QString code = QStringLiteral("Lista: ") + m_formulas.value(QStringLiteral("TABAZTEXT"));
    const QString user = QStringLiteral("Felhasználó: ") + m_formulas.value(QStringLiteral("AKTUSERTEXT"));
    const double rightW = std::max(fm.horizontalAdvance(code), fm.horizontalAdvance(user)) + l.mmX(4);
    QString title = expand(m_def.title, -1, rowCount());
    QString subtitle = expand(m_def.subtitle, -1, rowCount());
    // Without a title the header text moves up into its place, and a header text equal to the
    // title is not printed twice.
    if (title.isEmpty()) {
        title = subtitle;
        subtitle.clear();
    } else if (subtitle == title) {
        subtitle.clear();
    }
    double y = 0;
    const double leftW = l.width - rightW;
    text(l.title, ft, QRectF(0, y, leftW, ft.height()), Qt::AlignLeft, title);
    // The ascent difference puts both fonts on one baseline: ascents of 16 and 10 start the
    // smaller text 6 units lower.
    text(l.body, fm, QRectF(leftW, y + ft.ascent() - fm.ascent(), rightW, fm.height()), Qt::AlignRight, code);
    y += ft.height();
    text(l.subtitle, fs, QRectF(0, y, leftW, fs.height()), Qt::AlignLeft, subtitle);
    text(l.body, fm, QRectF(leftW, y + fs.ascent() - fm.ascent(), rightW, fm.height()), Qt::AlignRight, user);
    y += fs.height() + l.mmY(1);
    rule(y, 0, l.width, 0.4);

    const double footY = l.height - fm.height();
    rule(footY - l.mmY(1), 0, l.width, 0.2);
    text(l.body, fm, QRectF(0, footY, l.width / 2, fm.height()), Qt::AlignLeft,
         QStringLiteral("Nyomtatva: ") + HuFormat::dateText(Clock::today()));
    text(l.body, fm, QRectF(l.width / 2, footY, l.width / 2, fm.height()), Qt::AlignRight,
         QStringLiteral("Oldal: %1 / %2").arg(page + 1).arg(l.pages.size()));
    y = l.headingH;

    // Column titles.
    p.fillRect(QRectF(0, y, l.width, l.columnHeaderH), kHeaderFill);
    p.setFont(l.bold);
    p.setPen(Qt::black);
    for (int i = 0; i < n; ++i) {
        // Titles sit on the bottom line of the heading band.
        const double w = l.colW[i] - 2 * l.padX;
        const double h = wrappedHeight(m_def.columns[i].title, l.bold, l.device, std::max(1.0, w));
        const QRectF r(l.colX[i] + l.padX, y + l.columnHeaderH - l.padY - h, w, h);
        p.drawText(r, lines(m_def.columns[i].title), wrapping(alignOf(m_def.columns[i])));
    }
    y += l.columnHeaderH;
    rule(y, 0, l.width, 0.3);

    const double bottom = l.height - l.footerH;
    p.save();
    // A row taller than the page is cut off above the foot instead of running over it.
    p.setClipRect(QRectF(0, 0, l.width, bottom));
    for (int index : l.pages[page]) {
        const Item &it = l.items[index];
        switch (it.kind) {
        case Item::Row: {
            p.setFont(l.body);
            p.setPen(Qt::black);
            for (int i = 0; i < n; ++i) {
                const ReportColumn &c = m_def.columns[i];
                if (c.field.isEmpty())
                    continue;
                const QString s = oneLine(c, cellText(c, value(it.row, c.field)));
                const QRectF r(l.colX[i] + l.padX, y + l.padY, l.colW[i] - 2 * l.padX, it.height - 2 * l.padY);
                // The same test as in layOut, which gave the row its height for the wrapped text.
                if (c.wrap || fm.horizontalAdvance(s) > std::max(1.0, r.width()))
                    p.drawText(r, lines(s), wrapping(alignOf(c)));
                else
                    p.drawText(r, int(alignOf(c) | Qt::AlignTop | Qt::TextSingleLine), s);
            }
            if (m_def.grid) {
                p.setPen(QPen(kRowRule, l.mmX(0.1)));
                for (int i = 1; i < n; ++i)
                    p.drawLine(QPointF(l.colX[i], y), QPointF(l.colX[i], y + it.height));
            }
            y += it.height;
            rule(y, 0, l.width, 0.1, kRowRule);
            break;
        }
        case Item::GroupHeader: {
            const double indent = l.mmX(3) * it.level;
            p.fillRect(QRectF(indent, y + l.mmY(0.8), l.width - indent, it.height - l.mmY(0.8)), kGroupFill);
            QStringList lines = expand(m_def.groups[it.level].header, it.row, 0).split(QLatin1Char('\n'));
            // split returns at least one element, even for an empty header, so lines[0] exists.
            if (it.continued)
                lines[0] += QStringLiteral(" (folytatás)");
            double ly = y + l.mmY(0.8) + l.padY;
            for (const QString &line : lines) {
                text(l.bold, fb, QRectF(indent + l.padX, ly, l.width - indent - 2 * l.padX, l.boldH), Qt::AlignLeft, line);
                ly += l.boldH;
            }
            y += it.height;
            break;
        }
        case Item::GroupFooter:
        case Item::Total: {
            const bool total = it.kind == Item::Total;
            const QStringList &fields = total ? m_def.totals : m_def.groups[it.level].totals;
            const QString label = total ? m_def.totalLabel : m_def.groups[it.level].label;
            // The leftmost column with a total limits the label, which may run from the left edge
            // up to it; without totals it has the full line.
            int first = n;
            for (const QString &f : fields)
                first = std::min(first, m_def.columnOf(f));
            const double top = y + l.mmY(total ? 1.2 : 0.5);
            rule(top, 0, l.width, total ? 0.4 : 0.2);
            if (total)
                rule(top + l.mmY(0.8), 0, l.width, 0.4);
            const double ty = top + l.mmY(total ? 0.8 : 0) + l.padY;
            const double indent = total ? 0 : l.mmX(3) * it.level;
            const double labelW = (first < n ? l.colX[first] : l.width) - 2 * l.padX - indent;
            if (labelW > 0)
                text(l.bold, fb, QRectF(indent + l.padX, ty, labelW, l.boldH), Qt::AlignLeft,
                     expand(label, it.row, it.count));
            for (const QString &f : fields) {
                const int c = m_def.columnOf(f);
                const ReportColumn &col = m_def.columns[c];
                text(l.bold, fb, QRectF(l.colX[c] + l.padX, ty, l.colW[c] - 2 * l.padX, l.boldH), alignOf(col),
                     numberText(it.sums[c], col.decimals, col.grouping));
            }
            y += it.height;
            break;
        }
        case Item::Empty:
            text(l.italic, fm, QRectF(l.padX, y + 2 * l.padY, l.width - 2 * l.padX, l.lineH), Qt::AlignLeft,
                 expand(m_def.emptyText, -1, 0));
            y += it.height;
            break;
        }
    }
    p.restore();
}

// Returns the number of pages, or -1 on failure. The device's page layout and resolution have to
// be set before the call, because layOut measures against them before painting starts.
int ReportDocument::paint(QPagedPaintDevice *device) const
{
    Layout l;
    layOut(device, &l);
    QPainter p;
    if (!p.begin(device))
        return -1;
    for (int page = 0; page < l.pages.size(); ++page) {
        // A page that could not be started (a full disk, a broken printer) fails the whole report.
        if (page > 0 && !device->newPage()) {
            p.end();
            return -1;
        }
        paintPage(p, l, page);
    }
    if (!p.end())
        return -1;
    return int(l.pages.size());
}

// Runs the layout without painting. The number holds for this device; another page size or
// resolution may break the lines and pages differently.
int ReportDocument::pageCount(QPaintDevice *device) const
{
    Layout l;
    layOut(device, &l);
    return int(l.pages.size());
}

int ReportDocument::writePdf(const QString &path, const QString &title) const
{
    // Our own file, so that a write that failed at the very end is seen too.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    int pages;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout());
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Raroruzed Zaveduve Rendszer"));
        pages = paint(&writer);
    }
    // The page count is returned only if writing, flushing and closing all went through without an
    // error.
    const bool written = file.flush() && file.error() == QFileDevice::NoError;
    file.close();
    return written && file.error() == QFileDevice::NoError ? pages : -1;
}
