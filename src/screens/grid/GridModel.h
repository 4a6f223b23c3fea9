#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringView>
#include <QVector>
#include <functional>
#include <vector>

// Cell texts of the query grid, addressed (row, col) with row 0 the header
// row and column 0 the selector column. The item model shows the data cells
// only: model (i, j) is grid cell (i + 1, j + 1); row 0 and column 0 are the
// header data.
//
// Storage is one character pool for every cell and a (offset, length) pair
// per cell, so a cell costs 8 bytes plus its characters: no QString object
// and no heap block per cell. A rewrite appends to the pool; the dead
// characters are compacted away once they outweigh the live ones.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Merge { Never, Free, RestrictColumns };

    explicit GridModel(QObject *parent = nullptr);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // Shrinking drops the cells (and the row or column settings) beyond the new size.
    void setRows(int rows);
    void setCols(int cols);
    void insertRowAt(int row);
    void removeRowAt(int row);

    QStringView textView(int row, int col) const;
    QString text(int row, int col) const { return textView(row, col).toString(); }
    void setText(int row, int col, QStringView text);
    // Drops every row but the header, without the per-row bookkeeping.
    void clearDataRows();
    // Makes room for this many rows before a fill.
    void reserveRows(int rows);
    // Appends a data row: column 0 empty, the texts from column 1 on. In a
    // batch it shows at the batch's end; otherwise once showAppended() is
    // called, so that a view hears of many rows at once.
    void appendRow(const QStringView *texts, int count);
    void showAppended();
    // Gives back what a fill reserved beyond its rows.
    void shrinkSpare();
    // Rows appended but not shown yet.
    int appendedRows() const { return m_appended; }

    // While batching no signal is sent: the view is reset once at the end.
    void beginBatch();
    // keepRoom: more rows are coming, so the room reserved stays.
    void endBatch(bool keepRoom = false);
    bool batching() const { return m_batch; }

    // Row settings.
    bool isSubtotal(int row) const;
    int subtotalLevel(int row) const;
    void setSubtotal(int row, bool on, int level = 0, const QColor &back = QColor(), const QColor &fore = QColor());
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool on);
    bool hasMergeRows() const;
    bool hasSubtotals() const;

    // Column settings.
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool on);
    Qt::Alignment alignment(int col) const;
    void setAlignment(int col, Qt::Alignment a);
    int widthTwips(int col) const;  // -1: not set
    void setWidthTwips(int col, int twips);

    Merge mergeCells() const { return m_merge; }
    void setMergeCells(Merge m);
    // The cell shows as one with the cell above (restricted: only when every
    // cell to its left does too) or, in a merge row under free merging, with
    // the cell to its left.
    bool mergedAbove(int row, int col) const;
    bool mergedLeft(int row, int col) const;

    void setCellBackground(const QColor &c);

    // Bytes held by the cell storage (capacity included), for the benchmark.
    qsizetype storageBytes() const;
    qsizetype poolChars() const { return qsizetype(m_chars.size()); }
    void squeeze();

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // Texts changed in a way that may change merging (outside a batch).
    void mergesChanged();

private:
    struct Cell
    {
        quint32 off = 0;
        quint32 len = 0;
    };
    struct RowAttr
    {
        quint8 flags = 0;  // RowSubtotal, RowMerge
        quint8 level = 0;  // subtotal level
        quint8 style = 0;  // index into m_styles, 0: none
    };
    struct ColAttr
    {
        int width = -1;
        Qt::Alignment align = Qt::AlignLeft;
        bool merge = false;
    };
    enum : quint8 { RowSubtotal = 1, RowMerge = 2 };

    bool inRange(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows && col < m_cols; }
    bool equalAbove(int row, int col) const;
    void dropCells(size_t from, size_t to);
    void maybeCompact();
    void compact();
    void structural(const std::function<void()> &change);

    int m_rows = 1;
    int m_cols = 1;
    std::vector<Cell> m_cells;  // m_rows * m_cols, row-major
    std::vector<char16_t> m_chars;
    size_t m_dead = 0;  // characters no cell points to
    int m_appended = 0;  // rows stored after the m_rows shown
    std::vector<RowAttr> m_rowAttr;
    QVector<ColAttr> m_colAttr;
    QVector<QPair<QColor, QColor>> m_styles{{QColor(), QColor()}};
    QColor m_cellBack;
    Merge m_merge = Merge::Never;
    bool m_batch = false;
};
