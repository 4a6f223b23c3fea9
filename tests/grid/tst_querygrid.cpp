// The grid widget on its own: cell storage, merging, widths, batching, keys.
#include "QueryGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

using MergeMode = QueryGrid::MergeMode;
// QTest's data tables carry values by metatype, so the enum has to be declared here, at global
// scope, before merging_data makes a column of it and merging fetches it.
Q_DECLARE_METATYPE(QueryGrid::MergeMode)

namespace {
// Rows of "|"-separated data cells, from grid row 1 and column 1.
void load(QueryGrid &g, const QStringList &rows)
{
    // The extra row is the heading row 0, so two strings give Rows() == 3 and fill rows 1 and 2.
    g.setRows(1 + int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Empty parts are kept, so "|x" gives an empty text in column 1 and "x" in column 2.
        const QStringList cells = rows[r].split(QLatin1Char('|'));
        // Columns only ever grow here, which keeps the columns and settings a caller made
        // beforehand. "A|x|1" needs four: the selector column 0 and three for data.
        if (g.Cols() < cells.size() + 1)
            g.setCols(int(cells.size()) + 1);
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(r + 1, c + 1, cells[c]);
    }
}

// "r,c" of every data cell that shows as one with the cell above.
QStringList mergedAbove(const QueryGrid &g)
{
    QStringList out;
    // Row 1 is asked as well, so a data row merging into the headings would show up in the result.
    // The scan goes row by row, and expected lists must be in that order.
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c)
            if (g.IsMergedAbove(r, c))
                out << QStringLiteral("%1,%2").arg(r).arg(c);
    return out;
}

// Stands in as the grid's parent. Qt passes a key event that a child widget leaves unaccepted on
// to its parent, so the count tells how many keys the grid let through.
class KeyCounter : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};
}

// QTest runs each private slot as a test, and one with a _data twin once for every row of that
// table. The tests build their own grids, so none depends on what another left behind.
class TestQueryGrid : public QObject
{
    Q_OBJECT

private slots:
    void merging_data()
    {
        QTest::addColumn<MergeMode>("mode");
        QTest::addColumn<int>("lastMerged");  // columns 0 to this one may merge
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");
        const MergeMode R = MergeMode::RestrictColumns;
        // Row 4 has "y" under "y" in column 2, but its "B" differs from the "A" above, so 4,2
        // stays unmerged. Column 3 lies beyond lastMerged and does not take part.
        QTest::newRow("left merged, then not") << R << 2 << QStringList{"A|x|1", "A|x|2", "A|y|3", "B|y|4"}
                                               << QStringList{"2,1", "2,2", "3,1"};
        // The equal "x" texts must not merge, because the cells to their left differ. The "free"
        // row below uses the same data and expects 2,2.
        QTest::newRow("equal right of a break") << R << 2 << QStringList{"A|x", "B|x"} << QStringList{};
        QTest::newRow("runs of three") << R << 2 << QStringList{"A|x", "A|x", "A|x"}
                                       << QStringList{"2,1", "2,2", "3,1", "3,2"};
        QTest::newRow("beyond the merged columns") << R << 1 << QStringList{"A|x|1", "A|x|1"} << QStringList{"2,1"};
        // Column 0 alone may merge here, so the equal texts in columns 1 and 2 must stay apart.
        QTest::newRow("selector only") << R << 0 << QStringList{"A|x", "A|x"} << QStringList{};
        QTest::newRow("empty texts merge too") << R << 2 << QStringList{"|x", "|x"} << QStringList{"2,1", "2,2"};
        QTest::newRow("never") << MergeMode::Never << 2 << QStringList{"A|x", "A|x"} << QStringList{};
        QTest::newRow("free ignores the left cells") << MergeMode::Free << 2 << QStringList{"A|x", "B|x"}
                                                     << QStringList{"2,2"};
    }
    void merging()
    {
        QFETCH(MergeMode, mode);
        QFETCH(int, lastMerged);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        QueryGrid g;
        load(g, rows);
        g.setMergeCells(mode);
        for (int c = 0; c <= lastMerged; ++c)
            g.setMergeCol(c, true);
        QCOMPARE(mergedAbove(g), expected);
    }

    // A subtotal row stands alone: it neither merges nor lets the row under it merge across it.
    void subtotalRowsBreakMerging()
    {
        QueryGrid g;
        load(g, {"A|1", "A|2", "B|5"});
        g.setMergeCells(MergeMode::RestrictColumns);
        g.setMergeCol(0, true);
        g.setMergeCol(1, true);
        // Groups by column 1 and sums column 2, putting each total under its group: 1 + 2 gives
        // "A|3" after the two A rows, and the single B row gets "B|5".
        g.Subtotal(QueryGrid::SubtotalSum, 1, 2, QStringLiteral("##."));
        QStringList texts;
        for (int r = 1; r < g.Rows(); ++r)
            texts << g.TextMatrix(r, 1) + QLatin1Char('|') + g.TextMatrix(r, 2) + (g.IsSubtotal(r) ? "*" : "");
        QCOMPARE(texts, (QStringList{"A|1", "A|2", "A|3*", "B|5", "B|5*"}));
        // Row 3 repeats "A" and row 5 repeats "B" from the row above, yet neither merges since
        // both are subtotal rows.
        QCOMPARE(mergedAbove(g), QStringList{"2,1"});
        // Clearing takes the two subtotal rows out, leaving the heading and three data rows. Row 3
        // is then the "B|5" data row, so the subtotal mark must go with the removed row and not
        // stay at its index.
        g.Subtotal(QueryGrid::SubtotalClear);
        QCOMPARE(g.Rows(), 4);
        QVERIFY(!g.IsSubtotal(3));
    }

    void twipsToPixels_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("twips");
        QTest::newRow("one inch") << 1 << 1440;
        QTest::newRow("half inch") << 2 << 720;
        QTest::newRow("odd width") << 1 << 1000;
        QTest::newRow("hidden column") << 2 << 10;
        QTest::newRow("zero") << 1 << 0;
        QTest::newRow("selector column") << 0 << 360;
    }
    void twipsToPixels()
    {
        QFETCH(int, col);
        QFETCH(int, twips);
        QueryGrid g;
        g.setCols(4);
        g.setColWidth(col, twips);
        // An inch has 1440 twips. At 96 dpi, 1000 twips come to 66.67 and round to 67 pixels.
        const int px = qRound(twips * g.logicalDpiX() / 1440.0);
        // The width is returned as it was set, not worked back from pixels: at 96 dpi, 67 pixels
        // would give 1005 instead of 1000.
        QCOMPARE(g.ColWidth(col), twips);
        // The selector column is the view's vertical header, so grid column 1 is column 0 of the
        // view and model.
        if (col == 0)
            QCOMPARE(g.verticalHeader()->width(), px);
        else
            QCOMPARE(g.columnWidth(col - 1), px);
        // Widths outlive a batch, which resets the view.
        g.setRedraw(false);
        g.setRows(5);
        g.setRedraw(true);
        if (col > 0)
            QCOMPARE(g.columnWidth(col - 1), px);
    }

    void titleIsNeverCut()
    {
        QueryGrid g;
        g.setCols(4);
        g.setFormatString(QStringLiteral("|<Munkaprogram|>Db|<Rejtett"));
        g.setColWidth(1, 300);  // far too narrow for its title
        g.setColWidth(2, 1440);
        g.setColWidth(3, 10);   // hidden
        const QFontMetrics fm = g.horizontalHeader()->fontMetrics();
        // At 96 dpi 300 twips are just 20 pixels, so the shown width has to come from the title,
        // with some room to spare.
        QVERIFY(g.columnWidth(0) > fm.horizontalAdvance(QStringLiteral("Munkaprogram")));
        QCOMPARE(g.columnWidth(1), qRound(1440 * g.logicalDpiX() / 1440.0));
        // A column narrow enough to count as hidden is left out of the widening, or its title
        // would bring it back into view.
        QVERIFY(g.columnWidth(2) < fm.horizontalAdvance(QStringLiteral("Rejtett")));
        QCOMPARE(g.ColWidth(1), 300);  // the view's own width is kept
    }

    void formatString_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QStringList>("titles");  // columns 1 ...
        QTest::addColumn<QList<int>>("aligns");   // Qt horizontal alignment flags of columns 1 ...
        const int L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
        QTest::newRow("markers") << "|<Név|^Város|>Összeg" << 4 << QStringList{"Név", "Város", "Összeg"}
                                 << QList<int>{L, C, R};
        // The third column gets no title from the format and ends up empty and left-aligned, the
        // same as a column without a marker.
        QTest::newRow("no markers") << "|Név|Város" << 4 << QStringList{"Név", "Város", ""} << QList<int>{L, L, L};
        // Five titles and the selector column need six columns, so the format string widens the
        // four-column grid.
        QTest::newRow("more titles than columns") << "|a|b|c|d|e" << 6 << QStringList{"a", "b", "c", "d", "e"}
                                                  << QList<int>{L, L, L, L, L};
        // A marker without a text still sets the alignment, and it never becomes part of the
        // title.
        QTest::newRow("marker alone") << "|>|<x" << 4 << QStringList{"", "x", ""} << QList<int>{R, L, L};
    }
    void formatString()
    {
        QFETCH(QString, format);
        QFETCH(int, cols);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, aligns);
        QueryGrid g;
        g.setCols(4);
        g.setFormatString(format);
        QCOMPARE(g.Cols(), cols);
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(g.TextMatrix(0, i + 1), titles[i]);
            QCOMPARE(g.model()->headerData(i, Qt::Horizontal).toString(), titles[i]);
            // The mask drops any vertical alignment bits, so only the horizontal part is compared.
            QCOMPARE(int(g.ColAlignment(i + 1) & Qt::AlignHorizontal_Mask), aligns[i]);
        }
    }

    // With redrawing off nothing is signalled per cell; switching it on resets the view once.
    void redrawBatchesSignals()
    {
        QueryGrid g;
        QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(g.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(g.model(), &QAbstractItemModel::modelReset);
        g.setRedraw(false);
        IGridSink &sink = g;
        sink.setColCount(4);
        for (int r = 1; r <= 500; ++r) {
            // The count includes the heading row, so data row r needs r + 1 rows before its cells
            // can be written.
            sink.setRowCount(r + 1);
            for (int c = 1; c < 4; ++c)
                sink.setCellText(r, c, QStringLiteral("%1/%2").arg(r).arg(c));
        }
        QCOMPARE(changed.count() + inserted.count() + reset.count(), 0);
        g.setRedraw(true);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(changed.count() + inserted.count(), 0);
        QCOMPARE(g.model()->rowCount(), 500);
        // Model indexes leave out the heading row and selector column: 499, 2 is grid row 500,
        // column 3.
        QCOMPARE(g.model()->index(499, 2).data().toString(), QStringLiteral("500/3"));
    }

    // Rewritten cells do not pile up: the pool stays near the live texts, which stay intact.
    void rewritesKeepThePoolSmall()
    {
        QueryGrid g;
        load(g, {"első|második", "harmadik|negyedik"});
        const QString text(100, QLatin1Char('x'));
        // Each text has 101 characters, so keeping every old one would take about two million, far
        // over the limit checked below. The last pass has i = 19999 and so leaves a text ending in
        // "9".
        for (int i = 0; i < 20000; ++i)
            g.setTextMatrix(1, 2, text + QString::number(i % 10));
        QVERIFY2(g.cells().poolChars() < 10000, qPrintable(QString::number(g.cells().poolChars())));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("első"));
        QCOMPARE(g.TextMatrix(1, 2), text + QStringLiteral("9"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("negyedik"));
        // Dropping row 2 and adding it again must give an empty row, not the old "harmadik".
        g.setRows(2);
        g.setRows(3);
        QCOMPARE(g.TextMatrix(2, 1), QString());
    }

    // Shrinking the columns drops their texts and settings; growing brings fresh ones.
    void columnsComeBackFresh()
    {
        QueryGrid g;
        load(g, {"a|b|c"});
        g.setMergeCol(3, true);
        g.setColAlignment(3, Qt::AlignRight);
        g.setCols(2);
        g.setCols(4);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("a"));
        QCOMPARE(g.TextMatrix(1, 3), QString());
        QVERIFY(!g.MergeCol(3));
        QCOMPARE(int(g.ColAlignment(3) & Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));
    }

    // The current cell survives a refill within its bounds and is clamped into a smaller one.
    void currentCellAcrossBatches()
    {
        QueryGrid g;
        QCOMPARE(g.Row(), 0);
        load(g, {"a|1", "b|2", "c|3", "d|4"});
        QCOMPARE(g.Row(), 1);
        g.setRow(3);
        g.setCol(2);
        // Grid row 3, column 2 is model row 2, column 1, as both indexes are one lower in the
        // model.
        QCOMPARE(g.currentIndex(), g.model()->index(2, 1));
        g.setRedraw(false);
        // This leaves no data rows for a moment, but the current cell must not be clamped until
        // the batch ends, or row 3 would be lost.
        g.setRows(1);
        load(g, {"a|1", "b|2", "c|3", "d|4"});
        g.setRedraw(true);
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 2);
        QCOMPARE(g.currentIndex(), g.model()->index(2, 1));
        g.setRedraw(false);
        // Rows 1 and 2 remain, so the current row 3 is out of range and becomes 2.
        g.setRows(3);
        g.setRedraw(true);
        QCOMPARE(g.Row(), 2);
        // Removes the last data row while it is current, this time with redrawing on, so the clamp
        // to row 1 has to happen outside a batch too.
        g.RemoveItem(2);
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("a"));
        QCOMPARE(g.Row(), 1);
    }

    void keysAndDoubleClick()
    {
        KeyCounter parent;
        auto *g = new QueryGrid(&parent);
        load(*g, {"a|1", "b|2"});
        parent.resize(300, 200);
        g->resize(300, 200);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        g->setFocus();
        QSignalSpy keys(g, &QueryGrid::KeyDown);
        QSignalSpy dbl(g, &QueryGrid::DblClick);
        QTest::keyClick(g, Qt::Key_Delete);
        QTest::keyClick(g, Qt::Key_Escape);
        QTest::keyClick(g, Qt::Key_Down);
        // The keys are signalled and also kept from the parent, while Down still moves the current
        // row from 1 to 2.
        QCOMPARE(keys.count(), 3);
        QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Delete));
        QCOMPARE(parent.keys, 0);
        QCOMPARE(g->Row(), 2);
        const QRect cell = g->visualRect(g->model()->index(0, 0));
        // Mouse events of an item view arrive at its viewport, and visualRect gives its rectangle
        // in the viewport's coordinates.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(g->Row(), 1);
    }

    // Free room on the grid's right goes to the columns whose texts would be
    // cut, left to right; the view's widths stay, hidden columns stay hidden,
    // and a grid without room cuts as before until it is made wider.
    void cutTextsTakeTheFreeRoom_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<bool>("room");
        QTest::newRow("wide grid") << 700 << true;
        QTest::newRow("no room, then widened") << 90 << false;
    }
    void cutTextsTakeTheFreeRoom()
    {
        QFETCH(int, gridWidth);
        QFETCH(bool, room);
        const QString longText = QStringLiteral("Bankkártyás számla átutalással, 30 napos fizetési határidővel");
        QueryGrid g;
        g.resize(gridWidth, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRedraw(false);
        g.setCols(4);
        g.setFormatString(QStringLiteral("|>Az|<Fizetés|<Rejtett"));
        g.setColWidth(1, 600);
        g.setColWidth(2, 900);
        g.setColWidth(3, 10);  // hidden
        load(g, {"1|" + longText + "|" + longText, "2|Készpénz|" + longText});
        g.setRedraw(true);
        const int need = g.fontMetrics().horizontalAdvance(longText);
        // At 96 dpi the set widths are 40, 60 and 1 pixels, which is already more than the
        // 90-pixel grid, so the second data row has nothing to hand out.
        QCOMPARE(g.columnWidth(0), g.twipsToPixels(600));  // its "1" and "2" fit
        QCOMPARE(g.columnWidth(2), g.twipsToPixels(10));
        QCOMPARE(g.ColWidth(2), 900);
        if (room) {
            QVERIFY2(g.columnWidth(1) > need, qPrintable(QString::number(g.columnWidth(1))));
            return;
        }
        QCOMPARE(g.columnWidth(1), g.twipsToPixels(900));
        // Resizing alone must share out the new room, with no new batch or width call.
        g.resize(900, 200);
        QVERIFY(g.columnWidth(1) > need);
        QCOMPARE(g.columnWidth(2), g.twipsToPixels(10));
    }

    // The merged "Nincs adat !!!" line reads from the left on every grid, even
    // where its first column is right-aligned, and widens no column.
    void noDataLineReadsFromTheLeft_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("key column right-aligned") << "|>Jegy|<Ügyfél|>Összeg";
        QTest::newRow("key column left-aligned") << "|<Kód|<Név|>Összeg";
    }
    void noDataLineReadsFromTheLeft()
    {
        QFETCH(QString, format);
        QueryGrid g;
        g.resize(900, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRedraw(false);
        g.setCols(4);
        g.setFormatString(format);
        for (int c = 1; c < 4; ++c)
            g.setColWidth(c, 300);
        g.setRows(2);
        g.setMergeCells(MergeMode::Free);
        g.setMergeRow(1, true);
        // The line is written into each data column, as the row merges across neighbours with
        // equal texts.
        for (int c = 1; c < 4; ++c)
            g.setTextMatrix(1, c, QStringLiteral("Nincs adat !!!"));
        g.setRedraw(true);
        // The span covers model columns 0 to 2, which are grid columns 1 to 3.
        QCOMPARE(g.columnSpan(0, 0), 3);
        const int align = g.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt();
        QCOMPARE(align & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        const int text = g.fontMetrics().horizontalAdvance(QStringLiteral("Nincs adat !!!"));
        // The 900-pixel grid has plenty of free room, so the column stays narrower than the text
        // only if a merged line does not count as cut.
        QVERIFY(g.columnWidth(0) < text);
    }
};

// Supplies a main with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestQueryGrid)
#include "tst_querygrid.moc"
