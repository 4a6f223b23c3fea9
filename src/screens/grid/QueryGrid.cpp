/*
 * Keeps a Qt table view in step with a GridModel that holds the texts, widths, merges and subtotal
 * marks. Grid rows and columns are one more than the view's own indexes, because row 0 and column
 * 0 are shown by the headers. Many setters record a value at once and touch the view only while no
 * batch runs. Switching redrawing back on ends the batch, and afterReset, run by the model's reset
 * signal, then reapplies widths, spans, outline and current cell from the recorded state. A
 * growing fill is a separate mode that starts with BeginGrowing and ends with FillEnded, and keeps
 * a current row that has not arrived yet.
 */
#include "QueryGrid.h"
#include "HuFormat.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <cmath>

namespace {
// Width of the selector column when the view sets none.
const int kSelectorTwips = 225;
// Columns this narrow are hidden ones, not too narrow for their title.
const int kHiddenTwips = 15;
// The longest texts of a column, by length, that are measured for its width.
const int kMeasuredTexts = 12;

// Draws the grid lines itself so that vertically merged cells show as one:
// no line between them, and the text only in the first cell of the run (or
// in the top row shown, when the run begins above it).
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(QueryGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A cell merged across columns shows its text in the part that is in
        // view, so that a grid scrolled sideways still reads it whole.
        if (m_grid->columnSpan(index.row(), index.column()) > 1) {
            QStyleOptionViewItem inView(option);
            // The base class aligns and shortens the text within this rectangle, so clipping it to
            // the viewport moves the text into the visible part. The lines below still use the
            // full option.rect, so the borders stay at the cell's real edges.
            inView.rect = option.rect.intersected(m_grid->viewport()->rect());
            QStyledItemDelegate::paint(painter, inView, index);
        } else {
            QStyledItemDelegate::paint(painter, option, index);
        }
        const GridModel &m = m_grid->cells();
        const int r = index.row() + 1;
        const int c = index.column() + 1;
        const int span = m_grid->rowSpan(index.row(), index.column());
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        const QColor line(static_cast<QRgb>(style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget)));
        painter->save();
        painter->setPen(line);
        const QRect &rc = option.rect;
        painter->drawLine(rc.topRight(), rc.bottomRight());
        // Asks about the first row under this cell: for row 3 with a span of 1 that is row 4. If
        // row 4 is merged with the one above, the bottom line is left out and the two read as one
        // cell. The lines come after the base painting, which would otherwise cover them with the
        // cell background.
        if (!m.mergedAbove(r + span, c))
            painter->drawLine(rc.bottomLeft(), rc.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The base paint calls this to fill in the option, so clearing only the text here still
        // leaves the background and selection of a merged cell drawn.
        const int r = index.row() + 1;
        if (r != m_grid->TopRow() && m_grid->cells().mergedAbove(r, index.column() + 1))
            option->text.clear();
    }

private:
    QueryGrid *m_grid;
};

// Counts the 0 and # marks after the first dot: "#.##" gives 2, while "##." and a format without a
// dot give 0.
int decimalsOf(const QString &format)
{
    const int dot = int(format.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < format.size(); ++i)
        if (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#'))
            ++n;
    return n;
}

QString formatTotal(double value, const QString &format)
{
    if (format.isEmpty())
        return HuFormat::numberText(value);
    // The format decides only the rounding; numberText writes the result either way. With "#.##",
    // 2.678 becomes 267.8, rounds to 268 and comes back as 2.68. Halves round away from zero, so
    // -2.5 with "##." gives -3.
    const double scale = std::pow(10.0, decimalsOf(format));
    return HuFormat::numberText(std::round(value * scale) / scale);
}
}

QueryGrid::QueryGrid(QWidget *parent) : QTableView(parent), m_cells(new GridModel(this))
{
    setModel(m_cells);
    setItemDelegate(new GridDelegate(this));
    // GridDelegate draws the lines; the view's own would run through merged cells.
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // TopRow and applyTopRow read and set the scroll bar as a row number, which holds only in this
    // mode. In the same way setLeftCol needs the per-pixel mode set next.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    setTabKeyNavigation(false);
    QHeaderView *h = horizontalHeader();
    // Without this the style's minimum would widen the very narrow columns that stand for hidden
    // ones.
    h->setMinimumSectionSize(0);
    h->setHighlightSections(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    QHeaderView *v = verticalHeader();
    v->setMinimumSectionSize(0);
    // Fixed row heights keep a hundred thousand rows cheap to lay out.
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultSectionSize(fontMetrics().height() + 4);
    v->setHighlightSections(false);
    // Connected after setModel, so the view's own reset handling runs first and afterReset works
    // on a view that already has the new rows and columns.
    connect(m_cells, &QAbstractItemModel::modelReset, this, &QueryGrid::afterReset);
    // Any change of the texts may change the widths they need.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(m_cells, signal, this, [this] { m_textWidths.clear(); });
    connect(m_cells, &QAbstractItemModel::dataChanged, this, [this] { m_textWidths.clear(); });
    // Many cell writes outside a batch rebuild the spans once.
    connect(m_cells, &GridModel::mergesChanged, this, [this] {
        // The first change queues one rebuild for the event loop and later ones find the flag set.
        // The flag is cleared before applySpans, so a change made from then on queues a new
        // rebuild.
        if (m_spansQueued)
            return;
        m_spansQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_spansQueued = false;
                applySpans();
                viewport()->update();
            },
            Qt::QueuedConnection);
    });
    applyColumns();
}

QueryGrid::~QueryGrid() = default;

void QueryGrid::setRows(int rows)
{
    m_cells->setRows(rows);
    // A still valid current index is left alone. One is set when there is none, such as when the
    // first data rows arrive.
    if (!m_cells->batching() && !currentIndex().isValid())
        applyCurrent();
}

void QueryGrid::setCols(int cols) { m_cells->setCols(cols); }

void QueryGrid::setFixedRows(int n)
{
    m_fixedRows = std::clamp(n, 0, 1);
    horizontalHeader()->setVisible(m_fixedRows > 0);
}

void QueryGrid::setFixedCols(int n)
{
    m_fixedCols = std::clamp(n, 0, 1);
    verticalHeader()->setVisible(m_fixedCols > 0);
}

// Rows() counts the fixed row, so with 5 rows the data rows are 1 to 4: 0 becomes 1 and 9 becomes
// 4. The early 0 for a grid without data rows also keeps std::clamp from getting an upper bound
// below its lower one, which is undefined.
int QueryGrid::clampRow(int row) const { return Rows() <= 1 ? 0 : std::clamp(row, 1, Rows() - 1); }

int QueryGrid::clampCol(int col) const { return Cols() <= 1 ? 0 : std::clamp(col, 1, Cols() - 1); }

// Clamped on reading too, because m_row can hold a row beyond the present ones during a batch or a
// growing fill.
int QueryGrid::Row() const { return clampRow(m_row); }

int QueryGrid::Col() const { return clampCol(m_col); }

void QueryGrid::setRow(int row)
{
    // Stored as given, so a caller in a batch may set the row before the rows exist; afterReset
    // applies it once the batch ends.
    m_row = row;
    if (!m_cells->batching())
        applyCurrent();
}

void QueryGrid::setCol(int col)
{
    m_col = col;
    if (!m_cells->batching())
        applyCurrent();
}

void QueryGrid::applyCurrent()
{
    // While a fill goes on, the row asked for may be among the rows still to come.
    const int row = clampRow(m_row);
    // If row 500 is asked for while only 100 data rows are in, row 100 becomes current but m_row
    // stays 500, for FillEnded to apply later. Outside a growing fill the clamped row is kept.
    if (!m_growing)
        m_row = row;
    m_col = clampCol(m_col);
    if (row < 1 || m_col < 1)
        return;
    // Setting the index calls currentChanged, which would otherwise store the clamped row over the
    // one asked for.
    m_restoring = true;
    selectionModel()->setCurrentIndex(m_cells->index(row - 1, m_col - 1),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_restoring = false;
}

void QueryGrid::setRow(int row, const QStringView *cells, int count)
{
    // The quick path for a fill in order: the row must directly follow those shown and those
    // appended but not yet shown. With 101 rows and 20 appended, that is row 121. Any other row,
    // and row 0, goes through the base version.
    if (row == m_cells->rows() + m_cells->appendedRows() && row > 0) {
        m_cells->appendRow(cells, count);
        return;
    }
    IGridSink::setRow(row, cells, count);
}

void QueryGrid::BeginGrowing() { m_growing = true; }

void QueryGrid::ShowAppended() { m_cells->showAppended(); }

void QueryGrid::FillEnded()
{
    m_cells->showAppended();
    if (m_growing) {
        // Must be cleared before applyCurrent, so that the row asked for is at last clamped to the
        // rows that really came and stored.
        m_growing = false;
        m_cells->shrinkSpare();
        m_textWidths.clear();
        applyColumns();
        // The current row comes back without moving the rows in view, as after a whole fill.
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        applyCurrent();
        setAutoScroll(scrolls);
    }
    emit Filled();
}

void QueryGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Only moves made outside the grid's own restoring and outside a batch are remembered. During
    // a growing fill such a move replaces the row asked for, so FillEnded leaves the user where
    // they went.
    if (m_restoring || m_cells->batching() || !current.isValid())
        return;
    m_row = current.row() + 1;
    m_col = current.column() + 1;
}

int QueryGrid::TopRow() const
{
    if (Rows() <= 1)
        return 0;
    // During a batch the scroll bar does not follow the model's rows, so the answer is the top row
    // asked for since the batch began or, failing that, the one saved at its start.
    if (m_cells->batching())
        return m_pendingTop >= 0 ? m_pendingTop : m_batchTop;
    // Scrolling by whole rows: the scroll value is the index of the top row.
    return std::min(verticalScrollBar()->value() + 1, Rows() - 1);
}

void QueryGrid::setTopRow(int row)
{
    if (m_cells->batching())
        m_pendingTop = row;
    else
        applyTopRow(row);
}

void QueryGrid::applyTopRow(int row)
{
    if (Rows() <= 1)
        return;
    // The scroll range must know the rows before the value is set.
    executeDelayedItemsLayout();
    if (verticalScrollBar()->maximum() < row - 1)
        updateGeometries();
    // Row 1 is scroll value 0, and rows below 1 count as 1. The scroll bar itself limits a value
    // past its end.
    verticalScrollBar()->setValue(std::max(row, 1) - 1);
}

int QueryGrid::LeftCol() const
{
    if (Cols() <= 1)
        return 0;
    // Finds the section at the left edge of the view. When no section lies there the result is
    // negative, and column 1 is reported.
    const int at = horizontalHeader()->logicalIndexAt(0);
    return at < 0 ? 1 : at + 1;
}

void QueryGrid::setLeftCol(int col)
{
    if (Cols() <= 1)
        return;
    executeDelayedItemsLayout();
    const int c = std::clamp(col, 1, Cols() - 1);
    // The value is in pixels: with columns 1 and 2 at 80 and 120 pixels, column 3 starts at 200.
    // The pending layout is carried out first so that the scroll range covers that position.
    horizontalScrollBar()->setValue(c <= 1 ? 0 : horizontalHeader()->sectionPosition(c - 1));
}

void QueryGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (!on) {
        // Read before beginBatch, since TopRow answers from the saved values once the model is
        // batching.
        m_batchTop = TopRow();
        m_pendingTop = -1;
        setUpdatesEnabled(false);
        m_cells->beginBatch();
        return;
    }
    m_cells->endBatch(m_growing);
    // Has to follow endBatch, whose reset loses the scroll position. Updates are still off here,
    // so the jump to the top and back is not seen.
    applyTopRow(m_pendingTop >= 0 ? m_pendingTop : m_batchTop);
    m_pendingTop = -1;
    setUpdatesEnabled(true);
    viewport()->update();
}

void QueryGrid::afterReset()
{
    m_textWidths.clear();
    applyColumns();
    applySpans();
    applyOutline();
    // The reset also cleared the selection model, so the current cell is set again from m_row and
    // m_col, limited to the new size.
    applyCurrent();
}

// At 96 dots per inch, 225 twips give 15 pixels and 15 twips give 1.
int QueryGrid::twipsToPixels(int twips) const { return qRound(twips * logicalDpiX() / 1440.0); }

void QueryGrid::setColWidth(int col, int twips)
{
    m_cells->setWidthTwips(col, twips);
    if (!m_cells->batching())
        applyColumn(col);
}

void QueryGrid::applyColumn(int col)
{
    const int twips = m_cells->widthTwips(col);
    if (col == 0) {
        verticalHeader()->setFixedWidth(twipsToPixels(twips >= 0 ? twips : kSelectorTwips));
    } else if (col > 0 && col < Cols()) {
        QHeaderView *h = horizontalHeader();
        // A negative stored width means none was set, and the header's default applies. A column
        // of 1500 twips is 100 pixels at 96 dots per inch, but becomes 120 if its title needs 120.
        int px = twips >= 0 ? twipsToPixels(twips) : h->defaultSectionSize();
        // A shown column is never narrower than its title: the views' widths
        // were measured with another font, and a cut title reads wrong.
        if (twips < 0 || twips > kHiddenTwips)
            px = std::max(px, titleWidth(col));
        h->resizeSection(col - 1, px);
    }
}

int QueryGrid::titleWidth(int col) const
{
    const QString title = m_cells->text(0, col);
    if (title.isEmpty())
        return 0;
    QHeaderView *h = horizontalHeader();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return h->fontMetrics().horizontalAdvance(title) + 2 * margin + 2;
}

void QueryGrid::applyColumns()
{
    // Fixed mode stops only the user's dragging; resizeSection still works from code.
    horizontalHeader()->setSectionResizeMode(m_userResizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    for (int c = 0; c < Cols(); ++c)
        applyColumn(c);
    // Comes after every column has its stored width, because the free room is what those widths
    // leave over. Each pass thus starts afresh instead of adding to earlier widening.
    fitColumnsToTexts();
}

int QueryGrid::textWidth(int col)
{
    // Clearing the list is enough to make it stale: the size no longer matches, and every column
    // starts again at -1. A measured width is reused until the next change of texts.
    if (m_textWidths.size() != Cols())
        m_textWidths.fill(-1, Cols());
    int &known = m_textWidths[col];
    if (known >= 0)
        return known;
    // The longest texts by length stand for the column: measuring every cell
    // of a large list would cost more than the list itself.
    const bool spanning = m_cells->mergeCells() == MergeMode::Free;
    QVector<QPair<int, int>> longest;  // (length, row), shortest first
    for (int r = 1; r < Rows(); ++r) {
        // A merged line runs across the columns and needs none of them wide.
        if (spanning && m_cells->mergeRow(r))
            continue;
        const int len = int(m_cells->textView(r, col).size());
        // Once the list is full, a text must be longer than its shortest entry to get in. If that
        // entry has length 8, another 8 is skipped, while a 9 is inserted in order and the 8 at
        // the front drops out.
        if (len == 0 || (longest.size() == kMeasuredTexts && len <= longest.first().first))
            continue;
        const QPair<int, int> entry{len, r};
        longest.insert(std::lower_bound(longest.begin(), longest.end(), entry), entry);
        if (longest.size() > kMeasuredTexts)
            longest.removeFirst();
    }
    // As the item view draws a text: a margin on either side, and the grid line.
    const QFontMetrics fm(font());
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    known = 0;
    for (const auto &[len, r] : std::as_const(longest))
        known = std::max(known, fm.horizontalAdvance(m_cells->text(r, col)) + 2 * margin + 1);
    return known;
}

void QueryGrid::fitColumnsToTexts()
{
    if (m_cells->batching() || Cols() < 2 || Rows() < 2)
        return;
    QHeaderView *h = horizontalHeader();
    int used = 0;
    for (int c = 1; c < Cols(); ++c)
        if (!isColumnHidden(c - 1))
            used += h->sectionSize(c - 1);
    // May be negative when the columns already overflow the view; the loop then does nothing.
    int room = viewport()->width() - used;
    for (int c = 1; c < Cols() && room > 0; ++c) {
        const int twips = m_cells->widthTwips(c);
        if (isColumnHidden(c - 1) || (twips >= 0 && twips <= kHiddenTwips))
            continue;
        const int now = h->sectionSize(c - 1);
        // Columns are served from the left until the room is gone. With 200 pixels free, a first
        // column lacking 150 gets them all, and a second lacking 80 gets the remaining 50.
        const int grow = std::min(textWidth(c) - now, room);
        if (grow > 0) {
            h->resizeSection(c - 1, now + grow);
            room -= grow;
        }
    }
}

void QueryGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // A wider grid has room for texts that were cut.
    if (event->size().width() > event->oldSize().width())
        fitColumnsToTexts();
}

void QueryGrid::setFormatString(const QString &format)
{
    m_format = format;
    // "^|<Name|>Sum" centres column 0 with an empty title, puts "Name" left over column 1 and
    // "Sum" right over column 2. A title without a marker sets its column to the left; columns
    // beyond the last title keep theirs.
    const QStringList titles = format.split(QLatin1Char('|'));
    if (titles.size() > Cols())
        setCols(int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        QString t = titles[i];
        Qt::Alignment a = Qt::AlignLeft;
        if (t.startsWith(QLatin1Char('<'))) {
            t.remove(0, 1);
        } else if (t.startsWith(QLatin1Char('^'))) {
            a = Qt::AlignHCenter;
            t.remove(0, 1);
        } else if (t.startsWith(QLatin1Char('>'))) {
            a = Qt::AlignRight;
            t.remove(0, 1);
        }
        m_cells->setText(0, i, t);
        m_cells->setAlignment(i, a);
    }
    if (!m_cells->batching())
        applyColumns();
}

void QueryGrid::applySpans()
{
    // Spans are rebuilt from nothing, so none is left from an earlier layout. Only merges across
    // columns become spans; those down the rows are left to GridDelegate.
    clearSpans();
    if (m_cells->mergeCells() != MergeMode::Free || !m_cells->hasMergeRows())
        return;
    for (int r = 1; r < Rows(); ++r) {
        if (!m_cells->mergeRow(r))
            continue;
        for (int c = 1; c < Cols(); ++c) {
            // Follows the run of merged cells to its end, and the outer loop goes on behind it.
            // Columns 2 to 4 merged give start 2 and c 4, thus a span of 3 from view column 1. A
            // lone cell needs no span.
            const int start = c;
            while (c + 1 < Cols() && m_cells->mergedLeft(r, c + 1))
                ++c;
            if (c > start)
                setSpan(r - 1, start - 1, 1, c - start + 1);
        }
    }
}

void QueryGrid::Subtotal(SubtotalFunction function, int groupOn, int totalOn, const QString &format,
                         const QColor &back, const QColor &fore)
{
    if (function == SubtotalClear) {
        // From the bottom up, so a removal does not shift the rows still to be checked.
        for (int r = Rows() - 1; r >= 1; --r)
            if (m_cells->isSubtotal(r))
                m_cells->removeRowAt(r);
        m_subtotalLevels = 0;
        if (!m_cells->batching())
            applyOutline();
        return;
    }
    if (function == SubtotalNone || function > SubtotalMin || groupOn < 0 || groupOn >= Cols() || totalOn < 0
        || totalOn >= Cols())
        return;
    struct Group
    {
        int last = 0;
        QString key;
        int rows = 0;
        int numbers = 0;
        double sum = 0, min = 0, max = 0;
    };
    // Groups are collected before any row is inserted. Rows A 2, A 3, B 5 summed give A ending at
    // row 2 and B at row 3, each with 5; afterwards the rows read A, A, total A, B, total B.
    QList<Group> groups;
    Group g;
    bool open = false;
    // A subtotal row of an earlier level ends a group too.
    for (int r = 1; r < Rows(); ++r) {
        if (m_cells->isSubtotal(r)) {
            if (open)
                groups << g;
            open = false;
            continue;
        }
        const QStringView key = m_cells->textView(r, groupOn);
        // Only neighbouring rows form a group, so equal texts with another text between them get
        // separate totals. The key is copied because the view into the model's text must not be
        // relied on once rows are inserted.
        if (!open || key != g.key) {
            if (open)
                groups << g;
            g = Group();
            g.key = key.toString();
            open = true;
        }
        g.last = r;
        ++g.rows;
        double v = 0;
        // A text that is no number still counts in rows, which SubtotalCount reports, but stays
        // out of the sum, the extremes and the divisor of the average.
        if (HuFormat::parseNumber(m_cells->text(r, totalOn), &v)) {
            // The first number sets both extremes; comparing it with the initial 0 would give a
            // minimum of 0 for a group of positive numbers.
            g.min = g.numbers ? std::min(g.min, v) : v;
            g.max = g.numbers ? std::max(g.max, v) : v;
            g.sum += v;
            ++g.numbers;
        }
    }
    if (open)
        groups << g;
    const int level = m_subtotalLevels++;
    // From the last group to the first, so the last row noted for each earlier group stays right
    // while rows are inserted below it.
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        const Group &x = groups[i];
        double value = 0;
        switch (function) {
        case SubtotalSum: value = x.sum; break;
        case SubtotalCount: value = x.rows; break;
        case SubtotalAverage: value = x.numbers ? x.sum / x.numbers : 0; break;
        case SubtotalMax: value = x.max; break;
        case SubtotalMin: value = x.min; break;
        default: break;
        }
        const int row = x.last + 1;
        m_cells->insertRowAt(row);
        m_cells->setText(row, groupOn, x.key);
        // Written after the group's text, so the total is what stays when groupOn and totalOn are
        // the same column.
        m_cells->setText(row, totalOn, formatTotal(value, format));
        m_cells->setSubtotal(row, true, level, back, fore);
    }
    if (!m_cells->batching())
        applyOutline();
}

void QueryGrid::Outline(int level)
{
    m_outlineLevel = level;
    if (!m_cells->batching())
        applyOutline();
}

void QueryGrid::applyOutline()
{
    const bool collapse = m_outlineLevel >= 0 && m_cells->hasSubtotals();
    // Skips the pass over the rows when nothing is to be hidden and nothing is hidden now. If rows
    // are still hidden from before, the loop runs and shows them all.
    if (!collapse && !m_rowsHidden)
        return;
    // At outline level 1 the subtotal rows of levels 0 and 1 stay, while data rows and deeper
    // subtotals are hidden.
    for (int r = 1; r < Rows(); ++r)
        setRowHidden(r - 1, collapse && !(m_cells->isSubtotal(r) && m_cells->subtotalLevel(r) <= m_outlineLevel));
    m_rowsHidden = collapse;
}

void QueryGrid::setAllowUserResizing(bool on)
{
    m_userResizing = on;
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
    if (!m_cells->batching())
        applyColumns();
}

void QueryGrid::setAllowBigSelection(bool on)
{
    m_bigSelection = on;
    horizontalHeader()->setSectionsClickable(on);
    verticalHeader()->setSectionsClickable(on);
}

void QueryGrid::RemoveItem(int row)
{
    m_cells->removeRowAt(row);
    if (!m_cells->batching() && !currentIndex().isValid())
        applyCurrent();
}

QColor QueryGrid::BackColorBkg() const { return viewport()->palette().color(QPalette::Base); }

void QueryGrid::setBackColorBkg(const QColor &c)
{
    // Only the viewport's palette is changed, so the headers keep their own colours.
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, c);
    viewport()->setPalette(p);
}

void QueryGrid::setWindowBackground() { setBackColorBkg(QApplication::palette().color(QPalette::Base)); }

void QueryGrid::keyPressEvent(QKeyEvent *event)
{
    emit KeyDown(event->key(), event->modifiers());
    QTableView::keyPressEvent(event);
    // The base class ignores keys it has no use for, which would pass them on to the parent.
    // Accepting has to come after it to override that.
    event->accept();
}

void QueryGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Sent after the base handling, and also for a double click on the empty area beside the
    // cells.
    emit DblClick();
}

void QueryGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    emit GotFocus();
}

void QueryGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    emit LostFocus();
}
