#pragma once
#include "CField.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

class CadminADO;
class QueryGrid;

// What a query screen tells its grid: the grid, the view group and view
// number, and the texts shown in empty grids.
struct CGridDef
{
    QPointer<QueryGrid> Grid;
    QString SQLNezet;  // view group, sent as KEPAZ
    QString NezetQry;  // view number, sent as NEZAZ
    QString SQL;       // the view's stored query, written when the view is read
    QString NoDataString = QStringLiteral("Nincs adat !!!");
    QString RefreshString = QStringLiteral("Frissíte a lekérdezést!");
    quint8 SumType = 0;  // QueryGrid::SubtotalFunction
    QVector<int> SumCols;
    quint8 SumResultColNum = 0;
    QVector<qint16> ColumnsWidth;  // the widths ShowCol restores
};

// The saved view behind a query screen's grid: reads the view row, fills
// the grid from the view's stored query and hands out the key of the
// current row.
class CGridData
{
public:
    explicit CGridData(CadminADO &ado);
    ~CGridData();
    CGridData(const CGridData &) = delete;
    CGridData &operator=(const CGridData &) = delete;

    void Init(CGridDef &GridDef);
    void SetNezetParam(CGridDef &GridDef);
    // Shows the first screenful of rows as soon as it is read; the rest is
    // read between events (Reading() until then), so that typing goes on.
    // A newer refresh stops the older read at once.
    void GridRefresh(CFieldList &Params);
    bool Reading() const { return m_reading; }
    // The key text of the current row, or "" after telling the user why not.
    QString RowEdit();
    QString RowDelete();
    // Row counts are ints: a view may well hold more rows than 16 bits count.
    int GetRows() const;
    // Stores the option and lays it out at once.
    void setGridViewOption(quint8 option);
    quint8 GridViewOption() const { return m_option; }
    // iColNum indexes the view's widths: width i belongs to grid column i + 1.
    // Both take effect at the next layout.
    void HideCol(quint8 iColNum);
    void ShowCol(quint8 iColNum);
    int FillRow() const { return m_fillRow; }
    void setFillRow(int rows) { m_fillRow = rows; }

    // The view as read last.
    QString NezetQuery() const { return m_query; }
    QString HeaderString() const { return m_header; }
    const QVector<qint16> &Widths() const { return m_widths; }
    quint8 ColNum() const { return m_colNum; }
    quint8 KeyCol() const { return m_keyCol; }
    quint8 LastMergedCol() const { return m_lastMerged; }
    const CFieldList &Params() const { return m_params; }

private:
    void layout(quint8 option);
    void fill(bool whole);
    void filled(int loaded);
    void readSlice();
    void stopReading(bool waitOff = true);
    int firstRows() const;
    QString rowKey(bool edit);

    CadminADO &m_ado;
    QPointer<QueryGrid> m_grid;
    QString m_group;
    QString m_view;
    QString m_query;
    QString m_header;
    QVector<qint16> m_widths;
    quint8 m_colNum = 0;
    quint8 m_keyCol = 0;
    quint8 m_option = 0;
    quint8 m_lastMerged = 0;
    QString m_noData = QStringLiteral("Nincs adat !!!");
    QString m_refresh = QStringLiteral("Frissíte a lekérdezést!");
    quint8 m_sumType = 0;
    QVector<int> m_sumCols;
    quint8 m_sumResultCol = 0;
    QVector<qint16> m_defWidths;
    CFieldList m_params;
    int m_fillRow = 0;
    // The refresh under way.
    bool m_reading = false;   // rows are still being read
    bool m_inFill = false;    // the fill's first part is being read
    int m_loaded = -1;        // what the fill gave, once it ended
    int m_back = 1;           // the top row to return to
    bool m_hadData = false;   // the grid showed rows before the refresh
    QTimer m_slice;           // reads on between events
    QElapsedTimer m_shown;    // since the rows read were last shown
};
