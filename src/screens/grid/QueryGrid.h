#pragma once
#include "CadminADO.h"
#include "GridModel.h"

#include <QTableView>

// The grid of the query screens: a table of cell texts addressed (row, col),
// row 0 the fixed header row (shown as the column headers) and column 0 the
// fixed selector column (shown as the narrow row header); data rows and
// columns count from 1. Widths are in twips, 1440 to the inch of the
// screen's logical resolution.
//
// Switching redrawing off starts one batch: cell writes, row and column
// changes send no signal until redrawing is switched on again, which resets
// the view once. The connection object's grid fill writes straight into it.
class QueryGrid : public QTableView, public IGridSink
{
    Q_OBJECT
public:
    using MergeMode = GridModel::Merge;
    // Subtotal functions; the stored view settings use these numbers.
    enum SubtotalFunction : quint8 { SubtotalNone = 0, SubtotalClear = 1, SubtotalSum = 2, SubtotalCount = 3,
                                     SubtotalAverage = 4, SubtotalMax = 5, SubtotalMin = 6 };

    explicit QueryGrid(QWidget *parent = nullptr);
    ~QueryGrid() override;

    int Rows() const { return m_cells->rows(); }
    void setRows(int rows);
    int Cols() const { return m_cells->cols(); }
    void setCols(int cols);
    // Only one fixed row and one fixed column are supported; 0 hides the header.
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // Current cell; 0 when the grid has no data row (or column).
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // First data row shown; 0 when the grid has no data row.
    int TopRow() const;
    void setTopRow(int row);
    // First data column shown; 0 when the grid has no data column.
    int LeftCol() const;
    void setLeftCol(int col);

    QString TextMatrix(int row, int col) const { return m_cells->text(row, col); }
    void setTextMatrix(int row, int col, const QString &text) { m_cells->setText(row, col, text); }

    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    int ColWidth(int col) const { return m_cells->widthTwips(col); }
    void setColWidth(int col, int twips);
    int twipsToPixels(int twips) const;
    Qt::Alignment ColAlignment(int col) const { return m_cells->alignment(col); }
    void setColAlignment(int col, Qt::Alignment a) { m_cells->setAlignment(col, a); }
    // Column titles separated by "|", from column 0; a title may begin with
    // an alignment marker for its column: "<" left, "^" centre, ">" right.
    // Adds columns when there are more titles than columns.
    QString FormatString() const { return m_format; }
    void setFormatString(const QString &format);

    MergeMode MergeCells() const { return m_cells->mergeCells(); }
    void setMergeCells(MergeMode m) { m_cells->setMergeCells(m); }
    bool MergeCol(int col) const { return m_cells->mergeCol(col); }
    void setMergeCol(int col, bool on) { m_cells->setMergeCol(col, on); }
    bool MergeRow(int row) const { return m_cells->mergeRow(row); }
    void setMergeRow(int row, bool on) { m_cells->setMergeRow(row, on); }
    // Whether the cell shows as one with its upper or left neighbour.
    bool IsMergedAbove(int row, int col) const { return m_cells->mergedAbove(row, col); }
    bool IsMergedLeft(int row, int col) const { return m_cells->mergedLeft(row, col); }

    bool IsSubtotal(int row) const { return m_cells->isSubtotal(row); }
    void setIsSubtotal(int row, bool on) { m_cells->setSubtotal(row, on); }
    // Clear removes every subtotal row; any other function adds one row under
    // each group of equal texts in column groupOn, holding the group's text
    // and the total of column totalOn written with format ("#.##": two
    // decimals; "##.": none). Each call adds one outline level.
    void Subtotal(SubtotalFunction function, int groupOn = 0, int totalOn = 0, const QString &format = QString(),
                  const QColor &back = QColor(), const QColor &fore = QColor());
    bool OutlineBar() const { return m_outlineBar; }
    void setOutlineBar(bool on) { m_outlineBar = on; }
    // -1 shows every row; n shows only the subtotal rows of levels 0 to n
    // (while there are subtotal rows).
    void Outline(int level);
    int OutlineLevel() const { return m_outlineLevel; }

    // The two presentation switches of every layout: the user may resize
    // columns, and a click on a header selects its whole column or row.
    bool AllowUserResizing() const { return m_userResizing; }
    void setAllowUserResizing(bool on);
    bool AllowBigSelection() const { return m_bigSelection; }
    void setAllowBigSelection(bool on);

    void RemoveItem(int row);
    void setBackColor(const QColor &c) { m_cells->setCellBackground(c); }
    QColor BackColorBkg() const;
    void setBackColorBkg(const QColor &c);

    const GridModel &cells() const { return *m_cells; }

    // IGridSink: the connection object's grid fill.
    int rowCount() const override { return Rows(); }
    void setRowCount(int rows) override { setRows(rows); }
    void setColCount(int cols) override { setCols(cols); }
    void setCellText(int row, int col, const QString &text) override { m_cells->setText(row, col, text); }
    void setWindowBackground() override;
    void setRow(int row, const QStringView *cells, int count) override;

    // A fill that goes on after the first rows are shown: the rows it appends
    // show at each ShowAppended, and the current row asked for is kept until
    // FillEnded, which also fits the columns to every row's texts.
    void BeginGrowing();
    void ShowAppended();
    void FillEnded();
    bool Growing() const { return m_growing; }

signals:
    void DblClick();
    // Every row of a fill is in (FillEnded): what reads the whole grid reads it now.
    void Filled();
    // Every key pressed while the grid has the focus, before the grid moves
    // its current cell; the grid keeps them from its parents.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void afterReset();
    void applyColumns();
    void applyColumn(int col);
    int titleWidth(int col) const;
    // Widens the columns whose texts would be cut, as far as the free room
    // on the grid's right reaches; the view's own widths stay as they are.
    void fitColumnsToTexts();
    int textWidth(int col);
    void applySpans();
    void applyOutline();
    void applyCurrent();
    void applyTopRow(int row);
    int clampRow(int row) const;
    int clampCol(int col) const;

    GridModel *m_cells;
    bool m_redraw = true;
    bool m_restoring = false;
    bool m_spansQueued = false;
    bool m_rowsHidden = false;
    bool m_growing = false;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 0;
    int m_col = 0;
    int m_batchTop = 0;      // top row when the batch began
    int m_pendingTop = -1;   // top row asked for during a batch
    QString m_format;
    bool m_outlineBar = false;
    int m_outlineLevel = -1;
    int m_subtotalLevels = 0;
    bool m_userResizing = true;
    bool m_bigSelection = true;
    QVector<int> m_textWidths;  // per column, -1 not measured since the last change
};
