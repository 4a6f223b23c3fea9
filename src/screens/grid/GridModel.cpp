/*
 * Keeps the grid's texts and its row and column settings, and announces changes to them as Qt
 * model signals. A text lands at the end of m_chars and its cell records where; replaced or
 * dropped texts are counted in m_dead until compact() rewrites the pool and the offsets. Appended
 * rows wait uncounted in m_appended, so the methods that change rows or columns first call
 * showAppended(). Between beginBatch() and endBatch() the individual signals are held back and one
 * model reset covers the changes. Outside a change, m_cells holds (m_rows + m_appended) * m_cols
 * entries and m_rowAttr holds m_rows + m_appended.
 */
#include "GridModel.h"

#include <algorithm>
#include <limits>

// A new grid has one row and one column, the header and the selector, so each container starts
// with one entry to match m_rows and m_cols.
GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent), m_cells(1), m_rowAttr(1), m_colAttr(1) {}

void GridModel::beginBatch()
{
    // Batches do not nest: a second begin is ignored, and the first endBatch() closes the batch
    // for both callers.
    if (m_batch)
        return;
    // Pending rows must be announced before the reset opens. In a batch appendRow() counts
    // straight into m_rows, which would be wrong with uncounted rows stored in between.
    showAppended();
    m_batch = true;
    beginResetModel();
}

void GridModel::endBatch(bool keepRoom)
{
    if (!m_batch)
        return;
    m_batch = false;
    if (!keepRoom)
        shrinkSpare();
    endResetModel();
}

// A fill grows the pool by doubling; give back a large unused tail.
void GridModel::shrinkSpare()
{
    // The slack tolerated is a quarter of the used size plus a fixed part, so small pools are not
    // reallocated for little gain. With 100000 characters in use, a capacity up to 129096 is kept.
    if (m_chars.capacity() > m_chars.size() + m_chars.size() / 4 + 4096)
        m_chars.shrink_to_fit();
    if (m_cells.capacity() > m_cells.size() + m_cells.size() / 4 + 1024) {
        m_cells.shrink_to_fit();
        m_rowAttr.shrink_to_fit();
    }
}

// Outside a batch the row is stored but m_rows stays as it is, so rowCount() and textView() do not
// see it until showAppended() counts it in.
void GridModel::appendRow(const QStringView *texts, int count)
{
    if (m_cols < 1)
        return;
    const size_t at = m_cells.size();
    m_cells.resize(at + size_t(m_cols));
    m_rowAttr.emplace_back();
    Cell *row = m_cells.data() + at;
    // Texts beyond the last column are dropped; columns without a text keep the empty cell that
    // resize() gave them.
    const int n = std::min(count, m_cols - 1);
    for (int c = 0; c < n; ++c) {
        const QStringView t = texts[c];
        if (t.isEmpty())
            continue;
        // Offsets are 32 bits wide, so dead characters are squeezed out before the pool would pass
        // that limit. compact() changes offsets inside m_cells without resizing it, so row stays
        // valid.
        if (m_chars.size() + size_t(t.size()) > std::numeric_limits<quint32>::max())
            compact();
        row[c + 1] = Cell{quint32(m_chars.size()), quint32(t.size())};
        m_chars.insert(m_chars.end(), t.utf16(), t.utf16() + t.size());
    }
    if (m_batch)
        ++m_rows;
    else
        ++m_appended;
}

void GridModel::showAppended()
{
    if (m_appended == 0)
        return;
    const int from = m_rows;
    // The header row coming with the rows changes the headers: a reset.
    if (from == 0) {
        beginResetModel();
        m_rows += std::exchange(m_appended, 0);
        endResetModel();
        return;
    }
    // Model rows are one less than grid rows. With the header alone shown (from = 1) and 500 rows
    // pending, model rows 0 to 499 are inserted. Qt needs the begin call before rowCount()
    // changes, hence m_rows moves after it.
    beginInsertRows(QModelIndex(), from - 1, from + m_appended - 2);
    m_rows += std::exchange(m_appended, 0);
    endInsertRows();
}

// Runs a change that a row insert or remove signal cannot describe. In a batch the reset is
// already open, and a second one must not be started inside it.
void GridModel::structural(const std::function<void()> &change)
{
    if (m_batch) {
        change();
        return;
    }
    beginResetModel();
    change();
    endResetModel();
}

// Must run while the cells still exist, since their lengths are what m_dead gains. It leaves the
// cells themselves to the caller to remove.
void GridModel::dropCells(size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        m_dead += m_cells[i].len;
}

void GridModel::maybeCompact()
{
    // Compacting waits until more than half of the pool is dead, so a pass copies fewer characters
    // than it frees. A pool of 10000 is left alone at 5000 dead characters and compacted at 5001.
    if (m_dead > 4096 && m_dead * 2 > m_chars.size())
        compact();
}

void GridModel::compact()
{
    std::vector<char16_t> fresh;
    // Relies on m_dead being exact: counted too high, the subtraction of unsigned sizes could wrap
    // around.
    fresh.reserve(m_chars.size() - m_dead);
    for (Cell &c : m_cells) {
        if (!c.len)
            continue;
        const auto *p = m_chars.data() + c.off;
        c.off = quint32(fresh.size());
        fresh.insert(fresh.end(), p, p + c.len);
    }
    // Keeps the capacity: a refill after clearing the rows grows into it again.
    m_chars.assign(fresh.begin(), fresh.end());
    m_dead = 0;
}

// Compacts even for a few dead characters, unlike maybeCompact(). The shrinking has to follow,
// because compact() keeps the pool's capacity.
void GridModel::squeeze()
{
    showAppended();
    if (m_dead)
        compact();
    m_cells.shrink_to_fit();
    m_chars.shrink_to_fit();
    m_rowAttr.shrink_to_fit();
}

void GridModel::reserveRows(int rows)
{
    // The room is worked out from the present column count, so the columns should be set first.
    // The character pool is not reserved here.
    if (rows > 0) {
        m_cells.reserve(size_t(rows) * size_t(m_cols));
        m_rowAttr.reserve(size_t(rows));
    }
}

void GridModel::setRows(int rows)
{
    showAppended();
    rows = std::max(0, rows);
    if (rows == m_rows)
        return;
    const size_t cols = size_t(m_cols);
    auto resize = [&] {
        // The order matters: count the dropped texts, remove their cells, then compact. Compacting
        // earlier would copy the dropped texts along and reset m_dead while they still take up
        // room.
        if (rows < m_rows)
            dropCells(size_t(rows) * cols, m_cells.size());
        m_cells.resize(size_t(rows) * cols);
        m_rowAttr.resize(size_t(rows));
        m_rows = rows;
        maybeCompact();
    };
    // The header row coming or going changes the headers: a reset.
    if (m_batch) {
        resize();
    } else if (rows == 0 || m_rows == 0) {
        structural(resize);
    } else if (rows > m_rows) {
        // Growing from 4 to 6 grid rows inserts model rows 3 and 4; shrinking from 6 to 4 removes
        // the same two below.
        beginInsertRows(QModelIndex(), m_rows - 1, rows - 2);
        resize();
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows - 1, m_rows - 2);
        resize();
        endRemoveRows();
        emit mergesChanged();
    }
}

// The minimum keeps a grid of 0 rows at 0 instead of giving it a header row.
void GridModel::clearDataRows() { setRows(std::min(m_rows, 1)); }

void GridModel::setCols(int cols)
{
    showAppended();
    cols = std::max(0, cols);
    if (cols == m_cols)
        return;
    structural([&] {
        // Cells lie row by row, so another column count moves the start of every row after the
        // first. The kept cells are copied to a new array; their offsets still hold, as the pool
        // is not touched.
        std::vector<Cell> fresh(size_t(m_rows) * size_t(cols));
        const int keep = std::min(cols, m_cols);
        for (int r = 0; r < m_rows; ++r) {
            const Cell *src = m_cells.data() + size_t(r) * size_t(m_cols);
            std::copy(src, src + keep, fresh.data() + size_t(r) * size_t(cols));
            for (int c = keep; c < m_cols; ++c)
                m_dead += src[c].len;
        }
        m_cells.swap(fresh);
        m_colAttr.resize(cols);
        for (int c = keep; c < cols; ++c)
            m_colAttr[c] = ColAttr();
        m_cols = cols;
        maybeCompact();
    });
}

void GridModel::insertRowAt(int row)
{
    showAppended();
    // Row 0 is refused so that the header stays in place; row == m_rows is allowed and adds a row
    // at the end.
    if (row < 1 || row > m_rows)
        return;
    auto insert = [&] {
        const auto at = m_cells.begin() + std::ptrdiff_t(row) * m_cols;
        m_cells.insert(at, size_t(m_cols), Cell());
        m_rowAttr.insert(m_rowAttr.begin() + row, RowAttr());
        ++m_rows;
    };
    if (m_batch) {
        insert();
        return;
    }
    beginInsertRows(QModelIndex(), row - 1, row - 1);
    insert();
    endInsertRows();
    emit mergesChanged();
}

void GridModel::removeRowAt(int row)
{
    showAppended();
    if (row < 1 || row >= m_rows)
        return;
    auto remove = [&] {
        const size_t from = size_t(row) * size_t(m_cols);
        dropCells(from, from + size_t(m_cols));
        m_cells.erase(m_cells.begin() + std::ptrdiff_t(from), m_cells.begin() + std::ptrdiff_t(from + m_cols));
        m_rowAttr.erase(m_rowAttr.begin() + row);
        --m_rows;
        maybeCompact();
    };
    if (m_batch) {
        remove();
        return;
    }
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    remove();
    endRemoveRows();
    emit mergesChanged();
}

// The view points into the pool: a later write or compaction can move the characters, so use it at
// once or take text(). Outside the grid the result is empty, which equalAbove() relies on.
QStringView GridModel::textView(int row, int col) const
{
    if (!inRange(row, col))
        return {};
    const Cell &c = m_cells[size_t(row) * size_t(m_cols) + size_t(col)];
    if (!c.len)
        return {};
    return QStringView(m_chars.data() + c.off, qsizetype(c.len));
}

void GridModel::setText(int row, int col, QStringView text)
{
    if (!inRange(row, col))
        return;
    // A text taken from the pool itself must survive the pool growing.
    const char16_t *p = text.utf16();
    // Comparing unrelated pointers with < is unspecified in C++; std::less gives a total order.
    // The copy lies outside the pool, so the call below does not come back here.
    const std::less<const char16_t *> before;
    if (!m_chars.empty() && !before(p, m_chars.data()) && before(p, m_chars.data() + m_chars.size())) {
        const QString copy = text.toString();
        setText(row, col, copy);
        return;
    }
    Cell &c = m_cells[size_t(row) * size_t(m_cols) + size_t(col)];
    const QStringView old = c.len ? QStringView(m_chars.data() + c.off, qsizetype(c.len)) : QStringView();
    if (old == text)
        return;
    // The old text is given up before a possible compact(), which then skips this cell. Changing
    // "abc" to "abcd" leaves 3 dead characters and appends 4.
    m_dead += c.len;
    c = Cell();
    if (!text.isEmpty()) {
        if (m_chars.size() + size_t(text.size()) > std::numeric_limits<quint32>::max())
            compact();
        c.off = quint32(m_chars.size());
        c.len = quint32(text.size());
        m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
    }
    maybeCompact();
    if (m_batch)
        return;
    // The header row and selector column are not model cells, so their changes go out as header
    // signals. The corner cell (0, 0) belongs to neither header and sends just mergesChanged().
    if (row == 0 && col > 0)
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0 && row > 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else if (row > 0) {
        const QModelIndex i = index(row - 1, col - 1);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
    emit mergesChanged();
}

bool GridModel::isSubtotal(int row) const
{
    return row >= 0 && row < m_rows && (m_rowAttr[size_t(row)].flags & RowSubtotal);
}

int GridModel::subtotalLevel(int row) const
{
    return isSubtotal(row) ? m_rowAttr[size_t(row)].level : -1;
}

void GridModel::setSubtotal(int row, bool on, int level, const QColor &back, const QColor &fore)
{
    if (row < 0 || row >= m_rows)
        return;
    RowAttr &a = m_rowAttr[size_t(row)];
    if (on) {
        a.flags |= RowSubtotal;
        a.level = quint8(std::clamp(level, 0, 255));
        const QPair<QColor, QColor> style{back, fore};
        // Rows share colour pairs through a one-byte index. Two default colours match entry 0, the
        // "none" style. Once 256 pairs are stored, a new pair is not added and its row falls back
        // to 0.
        int s = int(m_styles.indexOf(style));
        if (s < 0 && m_styles.size() < 256) {
            m_styles.append(style);
            s = int(m_styles.size()) - 1;
        }
        a.style = quint8(std::max(s, 0));
    } else {
        a.flags &= quint8(~RowSubtotal);
        a.level = 0;
        a.style = 0;
    }
    if (!m_batch && row > 0 && m_cols > 1) {
        emit dataChanged(index(row - 1, 0), index(row - 1, m_cols - 2));
        emit mergesChanged();
    }
}

bool GridModel::mergeRow(int row) const
{
    return row >= 0 && row < m_rows && (m_rowAttr[size_t(row)].flags & RowMerge);
}

void GridModel::setMergeRow(int row, bool on)
{
    if (row < 0 || row >= m_rows || mergeRow(row) == on)
        return;
    RowAttr &a = m_rowAttr[size_t(row)];
    a.flags = on ? quint8(a.flags | RowMerge) : quint8(a.flags & ~RowMerge);
    if (!m_batch)
        emit mergesChanged();
}

bool GridModel::hasMergeRows() const
{
    return std::any_of(m_rowAttr.begin(), m_rowAttr.end(), [](const RowAttr &a) { return a.flags & RowMerge; });
}

bool GridModel::hasSubtotals() const
{
    return std::any_of(m_rowAttr.begin(), m_rowAttr.end(), [](const RowAttr &a) { return a.flags & RowSubtotal; });
}

bool GridModel::mergeCol(int col) const { return col >= 0 && col < m_cols && m_colAttr[col].merge; }

void GridModel::setMergeCol(int col, bool on)
{
    if (col < 0 || col >= m_cols || m_colAttr[col].merge == on)
        return;
    m_colAttr[col].merge = on;
    if (!m_batch)
        emit mergesChanged();
}

Qt::Alignment GridModel::alignment(int col) const
{
    return col >= 0 && col < m_cols ? m_colAttr[col].align : Qt::Alignment(Qt::AlignLeft);
}

void GridModel::setAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= m_cols || m_colAttr[col].align == a)
        return;
    m_colAttr[col].align = a;
    // The selector column has no model column, and col - 1 would be -1.
    if (m_batch || col == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    if (m_rows > 1)
        emit dataChanged(index(0, col - 1), index(m_rows - 2, col - 1), {Qt::TextAlignmentRole});
}

int GridModel::widthTwips(int col) const { return col >= 0 && col < m_cols ? m_colAttr[col].width : -1; }

// Sends no signal: whoever sets a width has to apply it to the view as well.
void GridModel::setWidthTwips(int col, int twips)
{
    if (col >= 0 && col < m_cols)
        m_colAttr[col].width = twips;
}

void GridModel::setMergeCells(Merge m)
{
    if (m_merge == m)
        return;
    m_merge = m;
    if (!m_batch)
        emit mergesChanged();
}

void GridModel::setCellBackground(const QColor &c)
{
    m_cellBack = c;
    if (!m_batch && m_rows > 1 && m_cols > 1)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2), {Qt::BackgroundRole});
}

bool GridModel::equalAbove(int row, int col) const
{
    // Subtotal rows break a merged block on both sides. Two empty cells count as equal and so can
    // merge.
    return !isSubtotal(row) && !isSubtotal(row - 1) && textView(row, col) == textView(row - 1, col);
}

bool GridModel::mergedAbove(int row, int col) const
{
    // Fixed rows never merge with data rows.
    if (!inRange(row, col) || row < 2)
        return false;
    switch (m_merge) {
    case Merge::Never:
        return false;
    case Merge::Free:
        return m_colAttr[col].merge && equalAbove(row, col);
    case Merge::RestrictColumns:
        // The check starts at the selector column, so that one needs its merge setting too. If
        // rows 5 and 6 agree in columns 0, 1 and 3 but differ in 2, cell (6, 1) merges upwards
        // while (6, 2) and (6, 3) do not.
        for (int k = 0; k <= col; ++k)
            if (!m_colAttr[k].merge || !equalAbove(row, k))
                return false;
        return true;
    }
    return false;
}

bool GridModel::mergedLeft(int row, int col) const
{
    // The selector column stands apart from the data columns.
    return m_merge == Merge::Free && col >= 2 && inRange(row, col) && mergeRow(row)
           && textView(row, col) == textView(row, col - 1);
}

qsizetype GridModel::storageBytes() const
{
    return qsizetype(m_cells.capacity() * sizeof(Cell) + m_chars.capacity() * sizeof(char16_t)
                     + m_rowAttr.capacity() * sizeof(RowAttr) + size_t(m_colAttr.capacity()) * sizeof(ColAttr));
}

// A table has no child rows, hence 0 for a valid parent. The maximum covers a grid without even a
// header, where m_rows - 1 is negative.
int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : std::max(0, m_rows - 1); }

int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : std::max(0, m_cols - 1); }

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row() + 1;
    const int c = index.column() + 1;
    if (!inRange(r, c))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(r, c);
    case Qt::TextAlignmentRole:
        // A line merged across the columns reads from its left edge, whatever
        // the alignment of the column it happens to begin in.
        if (m_merge == Merge::Free && mergeRow(r))
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(alignment(c) | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        // A row's own style colour wins over the grid-wide cell background. Style 0 holds invalid
        // colours, so ordinary rows fall through to m_cellBack.
        const QColor &back = m_styles[m_rowAttr[size_t(r)].style].first;
        if (back.isValid())
            return back;
        return m_cellBack.isValid() ? QVariant(m_cellBack) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor &fore = m_styles[m_rowAttr[size_t(r)].style].second;
        return fore.isValid() ? QVariant(fore) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal section 2 reads grid cell (0, 3), vertical section 2 reads cell (3, 0).
    const int r = orientation == Qt::Horizontal ? 0 : section + 1;
    const int c = orientation == Qt::Horizontal ? section + 1 : 0;
    if (!inRange(r, c))
        return {};
    if (role == Qt::DisplayRole)
        return text(r, c);
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        return int(alignment(c) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
