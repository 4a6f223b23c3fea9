#include "CGridData.h"
#include "CRecord.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "QueryGrid.h"
#include "UiServices.h"

#include <QHeaderView>

namespace {
// The width a hidden column keeps, in twips.
const qint16 kHiddenWidth = 10;
// At least this many rows come with the first screenful: a list this short
// is read whole before it shows, and reading it costs well under a frame.
const int kFirstRows = 500;
// How long one slice of the rest may read before the events go on.
const int kSliceMs = 4;
// The rows read since are shown this often: showing them costs the view a
// repaint, which every slice would pay.
const int kShowMs = 100;

QString cellText(const CArray &a, int col)
{
    // The array is indexed by column first, then row; only the first row is read. A missing or
    // empty column gives an empty text.
    return col < a.size() && !a[col].isEmpty() ? HuFormat::valueText(a[col][0]) : QString();
}

// Text that is not a number gives 0, and the result is cut to eight bits.
quint8 cellByte(const CArray &a, int col) { return quint8(cellText(a, col).trimmed().toInt()); }

void warn(const QString &text) { MsgBox(text, Msg::Exclamation, Msg::OkOnly, CRecord::Title); }
}

CGridData::CGridData(CadminADO &ado) : m_ado(ado)
{
    m_slice.setInterval(0);
    QObject::connect(&m_slice, &QTimer::timeout, [this] { readSlice(); });
}

CGridData::~CGridData() { stopReading(); }

void CGridData::Init(CGridDef &GridDef)
{
    stopReading();
    m_group = GridDef.SQLNezet;
    m_view = GridDef.NezetQry;
    m_noData = GridDef.NoDataString;
    m_refresh = GridDef.RefreshString;
    m_grid = GridDef.Grid;
    m_sumType = GridDef.SumType;
    m_sumCols = GridDef.SumCols;
    m_sumResultCol = GridDef.SumResultColNum;
    m_defWidths = GridDef.ColumnsWidth;
    if (m_grid)
        m_grid->setCols(1);
    SetNezetParam(GridDef);
}

void CGridData::SetNezetParam(CGridDef &GridDef)
{
    CFieldList p;
    p.add(QStringLiteral("KEPAZ"), m_group).Permis = 2;
    p.add(QStringLiteral("NEZAZ"), m_view).Permis = 2;
    CArray a;
    // A failure has been reported by the connection object; either way the
    // grid keeps the view it had.
    if (m_ado.FillArray(QStringLiteral("rpc_GetNezetParams"), p, a) <= 0)
        return;
    m_query = cellText(a, 0);
    GridDef.SQL = m_query;
    const QString widths = cellText(a, 2).trimmed();
    // The column count is the number of commas plus one. "300,,1200" gives three columns with
    // widths 300, -1 and 1200, and layout() passes over the -1.
    m_colNum = quint8(1 + widths.count(QLatin1Char(',')));
    m_widths.clear();
    for (const QString &part : widths.split(QLatin1Char(','))) {
        bool ok = false;
        const int w = part.trimmed().toInt(&ok);
        // A width that is not a number leaves that column as the grid has it.
        m_widths.append(ok ? qint16(w) : qint16(-1));
    }
    m_header = cellText(a, 1);
    m_keyCol = cellByte(a, 3);
    m_option = cellByte(a, 4);
    m_lastMerged = cellByte(a, 5);
}

// The rows in view and those above the top row to return to, with a margin.
int CGridData::firstRows() const
{
    const QueryGrid *g = m_grid;
    const int rowHeight = std::max(1, g->verticalHeader()->defaultSectionSize());
    return std::max(kFirstRows, m_back + g->viewport()->height() / rowHeight + 2);
}

// Starts the fill; whole: read to the end before it returns. When the fill
// ends within its first part, filled() has run before this returns.
void CGridData::fill(bool whole)
{
    // Start from the header alone: rows of the last fill keep no subtotal
    // or merge settings into this one.
    m_grid->setRows(1);
    m_loaded = -1;
    m_inFill = true;
    m_ado.FillGridStart(m_query, m_params, *m_grid, whole ? 0 : firstRows(), [this](int n) { filled(std::max(n, 0)); });
    m_inFill = false;
}
void CGridData::layout(quint8 option)
{
    QueryGrid *g = m_grid;
    if (!g || option < 1 || option > 3)
        return;
    g->setAllowUserResizing(true);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setFormatString(m_header);
    for (int i = 0; i < m_colNum && i < m_widths.size(); ++i)
        if (m_widths[i] >= 0)
            g->setColWidth(i + 1, m_widths[i]);
    const bool merged = option != 2;
    g->setOutlineBar(option == 1);
    g->setMergeCells(merged ? QueryGrid::MergeMode::RestrictColumns : QueryGrid::MergeMode::Never);
    for (int c = 0; c <= m_lastMerged; ++c)
        g->setMergeCol(c, merged);
    g->setAllowBigSelection(true);
    if (option == 1) {
        g->Outline(-1);
        if (!m_sumCols.isEmpty() && m_sumCols.first() != 0) {
            // A new layout replaces the subtotals of an earlier one.
            g->Subtotal(QueryGrid::SubtotalClear);
            for (int col : m_sumCols)
                g->Subtotal(QueryGrid::SubtotalFunction(m_sumType), col, m_sumResultCol, QStringLiteral("##."),
                            QColor::fromRgb(0), QColor(255, 0, 0));
        }
    } else {
        if (option == 3)
            g->Outline(0);
        g->Subtotal(QueryGrid::SubtotalClear);
    }
}

void CGridData::GridRefresh(CFieldList &Params)
{
    // The refresh gives the events back within a frame: what it writes in
    // the status bar shows with the grid's own paint.
    const StatusRepaintDeferral deferred;
    stopReading(false);
    CStatusBar &bar = m_ado.StatusBar();
    WaitOn(bar, QStringLiteral("Lekérdezés frissítése..."));
    m_params = Params;
    QueryGrid *g = m_grid;
    if (!g) {
        WaitOff(bar);
        return;
    }
    m_hadData = GetRows() > 0;
    g->setRedraw(false);
    const int top = g->TopRow();
    m_back = top == 0 ? 1 : top;
    switch (m_option) {
    case 1:
        // Subtotals need every row; so does nothing else.
        fill(!m_sumCols.isEmpty() && m_sumCols.first() != 0);
        break;
    case 2:
    case 3:
        layout(m_option);
        fill(false);
        break;
    default:
        filled(0);
        return;
    }
    if (m_loaded >= 0)
        return;
    // The first screenful shows now; the rest comes between events.
    m_reading = true;
    if (m_option == 1)
        layout(1);
    g->BeginGrowing();
    g->setRedraw(true);
    m_shown.start();
    g->setTopRow(m_back);
    if (!m_hadData)
        g->setLeftCol(1);
    m_slice.start();
}

// The fill ended with `loaded` rows (0 also after a failure, which the
// connection object reported): what the refresh does once the rows are in.
void CGridData::filled(int loaded)
{
    QueryGrid *g = m_grid;
    m_loaded = loaded;
    const bool interim = m_reading;
    m_reading = false;
    m_slice.stop();
    if (!g)
        return;
    if (m_option == 1) {
        if (!interim)
            layout(1);
        g->ShowAppended();
        m_fillRow = g->Rows();
    }
    if (loaded == 0) {
        // One merged line across the data columns.
        g->setRows(2);
        g->setMergeCells(QueryGrid::MergeMode::Free);
        g->setMergeRow(1, true);
        for (int c = 1; c < g->Cols(); ++c)
            g->setTextMatrix(1, c, m_noData);
    }
    g->FillEnded();
    if (!interim) {
        g->setRedraw(true);
        g->setTopRow(loaded < m_back ? 1 : m_back);
    } else if (loaded < m_back) {
        g->setTopRow(1);
    }
    // Between data and no data the key column comes back into view.
    if (m_hadData != (loaded > 0))
        g->setLeftCol(1);
    WaitOff(m_ado.StatusBar());
}

void CGridData::readSlice()
{
    if (!m_reading)
        return;
    const StatusRepaintDeferral deferred;
    // Ended: filled() has run.
    if (m_ado.GridReadMore(kSliceMs) && m_grid && m_shown.elapsed() >= kShowMs) {
        m_grid->ShowAppended();
        m_shown.start();
    }
}

void CGridData::stopReading(bool waitOff)
{
    const StatusRepaintDeferral deferred;
    m_slice.stop();
    if (!m_reading)
        return;
    m_reading = false;
    m_ado.GridCancel();
    if (m_grid)
        m_grid->FillEnded();
    if (waitOff)
        WaitOff(m_ado.StatusBar());
}

int CGridData::GetRows() const
{
    const QueryGrid *g = m_grid;
    if (!g || g->Rows() < 2)
        return 0;
    // A single row may be the placeholder, told apart by the message in its key column. A lone
    // real row counts as 1.
    if (g->Rows() == 2 && g->TextMatrix(1, m_keyCol) == m_noData)
        return 0;
    return g->Rows() - 1;
}

QString CGridData::rowKey(bool edit)
{
    QueryGrid *g = m_grid;
    if (!g)
        return QString();
    // The tests run from the general to the particular, and the first that applies warns and
    // returns an empty key, so the user sees one message. The edit flag changes only the wording.
    if (g->Rows() < 2) {
        warn(m_refresh);
        return QString();
    }
    const int row = g->Row();
    const QString key = g->TextMatrix(row, m_keyCol);
    if (key == m_noData) {
        warn(m_noData);
        return QString();
    }
    // A merged cell stands for several rows, so it names no single one. With merging off, as under
    // option 2, these columns are accepted too.
    if (g->Col() <= m_lastMerged && g->MergeCells() != QueryGrid::MergeMode::Never) {
        warn(edit ? QStringLiteral("Összevont cellákról nem lehet jellemzőket ") + CR
                        + QStringLiteral("lekérni illetve módosítani")
                  : QStringLiteral("Összevont cellákatnem lehet törölni!"));
        return QString();
    }
    if (g->IsSubtotal(row)) {
        warn(edit ? QStringLiteral("Összesítő sorról nem lehet jellemzőket ") + CR
                        + QStringLiteral("lekérni illetve módosítani")
                  : QStringLiteral("Összesítő sort nem lehet törölni!"));
        return QString();
    }
    return key;
}

QString CGridData::RowEdit() { return rowKey(true); }

QString CGridData::RowDelete() { return rowKey(false); }

void CGridData::setGridViewOption(quint8 option)
{
    // Stored so that later refreshes use it as well; the rows already loaded are laid out again
    // without a new query.
    m_option = option;
    layout(option);
}

void CGridData::HideCol(quint8 iColNum)
{
    // Only the stored width changes, and an index past the end is ignored.
    if (iColNum < m_widths.size())
        m_widths[iColNum] = kHiddenWidth;
}

void CGridData::ShowCol(quint8 iColNum)
{
    // The width comes from the screen's definition, not from the view row, so both lists must
    // reach this index.
    if (iColNum < m_widths.size() && iColNum < m_defWidths.size())
        m_widths[iColNum] = m_defWidths[iColNum];
}
