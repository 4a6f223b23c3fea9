// The query screen frame, driven on the customer query as a user drives it.
#include "CListak.h"
#include "CNezet.h"
#include "CRecord.h"
#include "CReport.h"
#include "ExceCall.h"
#include "OfficeTestSupport.h"
#include "QueryFixture.h"
#include "frmUgyfelLekerdez.h"

#include <QGroupBox>
#include <QImage>
#include <QScrollBar>
#include <QListWidget>
#include <QTemporaryDir>

namespace {
// Text the grid puts in its first data row when a query returns nothing. The tests compare cells
// with it and also measure its drawn width.
const QString kNoData = QStringLiteral("Nincs adat !!!");
const QString kTestName = QStringLiteral("Teszt");

// Left and right end of what is drawn in the text of a grid row, in viewport
// pixels: what differs from the row's background, leaving out lines that run
// the row's whole height (the grid lines). {-1, -1} when nothing is drawn.
QPair<int, int> inkOfRow(QueryGrid *g, int row)
{
    // The grabbed image is in device pixels while the grid reports positions in logical ones, so
    // every position read from the grid is multiplied by the ratio before it is used on the image.
    const QImage img = g->viewport()->grab().toImage();
    const int ratio = int(img.devicePixelRatio());
    // Grid rows count the header as row 0, the table view counts data rows from 0, hence row - 1.
    const int top = g->rowViewportPosition(row - 1) * ratio;
    const int bottom = top + (g->rowHeight(row - 1) - 1) * ratio;  // the line under the row left out
    // The background is not asked from the palette but taken as the most frequent colour of the
    // row, so it also holds for a selected or coloured row as long as the text covers less than
    // its surroundings.
    QHash<QRgb, int> counts;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    auto differs = [&](QRgb c) {
        // The three channel differences are summed, so faint smoothing at the edge of a letter
        // does not count as ink. On white, (220, 220, 220) gives 105 and is background, (200, 200,
        // 200) gives 165 and is ink.
        return std::abs(qRed(c) - qRed(back)) + std::abs(qGreen(c) - qGreen(back)) + std::abs(qBlue(c) - qBlue(back)) > 120;
    };
    int left = -1, right = -1;
    for (int x = 0; x < img.width(); ++x) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            n += differs(img.pixel(x, y)) ? 1 : 0;
        // A pixel column without ink is empty, and one that is ink from top to bottom is a grid
        // line; neither moves the ends.
        if (n == 0 || n == bottom - top)
            continue;
        if (left < 0)
            left = x;
        right = x;
    }
    // Back to logical pixels. The -1 is kept apart from the division, because -1 / 2 is 0 in
    // integer arithmetic and would look like ink at the left edge.
    return {left < 0 ? -1 : left / ratio, right < 0 ? -1 : right / ratio};
}
}

// Drives one program on one demo database through all the cases, so what a case writes to the
// customer table is still there for the next one; cases that add customers delete them again. Qt
// Test calls init() and cleanup() around each data row, which gives every row a fresh message
// recorder and a screen with empty filters and automatic refresh on. Most expected counts are read
// from the database with customers() and compared with what the screen holds, so they do not
// depend on the number of demo customers.
class TestQueryScreen : public QObject
{
    Q_OBJECT
    Program m_program;
    // Lives for one data row: made in init(), deleted in cleanup(). The boxes a test finds in it
    // are therefore its own.
    MessageRecorder *m_msgs = nullptr;
    // Not owned here. It is looked up again in init(), since closeKeys() may have closed the
    // screen the pointer stood for.
    frmUgyfelLekerdez *m_s = nullptr;

    QueryGrid *grid() { return child<QueryGrid>(m_s, "grdGrid"); }
    QLineEdit *nameBox() { return child<QLineEdit>(m_s, "txtUGYFELNEV"); }
    QLineEdit *cityBox() { return child<QLineEdit>(m_s, "txtVAROS"); }
    QComboBox *typeCombo() { return child<QComboBox>(m_s, "cmbTIPUS"); }
    QAbstractButton *button(const char *name) { return child<QAbstractButton>(m_s, name); }
    QCheckBox *autoRefresh() { return child<QCheckBox>(m_s, "optRefresh"); }
    // The condition is appended directly to the table name, so it has to begin with a space. A
    // failed query counts as 0, because scalar() then returns a text that toInt() cannot convert.
    int customers(const QString &where = QString(), const QVariantList &binds = {})
    {
        return m_program.scalar(QStringLiteral("SELECT COUNT(*) FROM UGYFEL") + where, binds).toInt();
    }
    // Counts records, not grid lines: it is 0 while the grid still shows one line with the no-data
    // text.
    int dataRows() { return m_s->GridData()->GetRows(); }
    // Puts the grid's current cell on the row of that name.
    bool selectRow(const QString &name)
    {
        // column() leaves out the header, so index 0 is grid row 1. A name that is not there gives
        // -1 + 1 = 0, the header row, and is refused below.
        const int r = int(column(grid(), 2).indexOf(name)) + 1;
        if (r <= 0)
            return false;
        grid()->setRow(r);
        grid()->setCol(2);
        // press() sends keys to the focused control, so the commands that follow a selection reach
        // the grid only with this.
        grid()->setFocus();
        return grid()->Row() == r;
    }
    // Picks a view in the chooser; the views it offered, or {"<nincs>"} when no chooser came.
    QStringList chooseView(const QString &view)
    {
        // Filled by the dialog step while the chooser is open, which happens inside the click on
        // the button. The driver must therefore exist before that click.
        QStringList offered;
        ModalDriver driver({closing([&](QWidget *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("lstNEZET"));
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            // If no view has exactly this name, the chooser's own selection is left and OK is
            // still pressed.
            const auto found = list->findItems(view, Qt::MatchExactly);
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            QTest::mouseClick(d->findChild<QAbstractButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        })});
        QTest::mouseClick(button("cmdNezet"), Qt::LeftButton);
        // Tells a chooser that never came from one that offered an empty list.
        return driver.handled() == 1 ? offered : QStringList{QStringLiteral("<nincs>")};
    }
    // Leaves the focus in the box, which later press() calls rely on to act as keys typed in a
    // filter.
    void typeFilter(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        typeText(box, text);
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the test functions, since none can run without the
        // program.
        QVERIFY2(m_program.start(), qPrintable(m_program.error()));
        // Names whose filters must be taken literally.
        for (const char *n : {"Teszt 100% Kft.", "Teszt 1000 Kft.", "Teszt_Vonal Bt.", "TesztXVonal Bt.", "O'Neil és Társa Bt."})
            QVERIFY(m_program.addCustomer(QString::fromUtf8(n)) > 0);
    }
    void cleanupTestCase() { m_program.stop(); }
    void init()
    {
        // Made before the screen is opened, so that a message shown during opening is recorded
        // too.
        m_msgs = new MessageRecorder;
        // Opens the screen, or initialises it afresh when the previous case left it open; that
        // empties the filters.
        m_program.openNode(1);
        m_s = m_program.screen<frmUgyfelLekerdez>();
        QVERIFY(m_s);
        // A previous case may have switched to manual refresh.
        autoRefresh()->setChecked(true);
        // Customers may have been added or deleted since the screen last queried, so the grid is
        // brought level with the database before a test counts its rows.
        m_s->RefreshNow();
        QTRY_VERIFY(m_s->isVisible());
        // Focus checks and press() depend on the application having an active window, which a
        // dialog of the previous case may have taken over.
        App::mainWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&App::mainWindow()));
    }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    void opensOnceFromTheMenu()
    {
        // Counted with the screen already open from init(), so opening it a second time must leave
        // the number unchanged.
        const int windows = m_program.subWindows();
        QCOMPARE(child<QLabel>(m_s, "lblLekFej")->text(), QStringLiteral("Ügyfelek"));
        // Every designed "*" got its label.
        for (QWidget *w : m_s->findChildren<QWidget *>()) {
            // Only controls carrying a tag are examined; the others keep whatever caption they
            // have.
            if (w->property("tag").toString().isEmpty())
                continue;
            // A group box keeps its caption in the title property, the other controls in text. For
            // a control without such a property the value is empty and passes.
            const QVariant caption = w->property(qobject_cast<QGroupBox *>(w) ? "title" : "text");
            QVERIFY2(caption.toString() != QLatin1String("*"), qPrintable(w->objectName()));
        }
        QVERIFY(child<QGroupBox>(m_s, "lblOPCIOK")->isVisible());
        QCOMPARE(dataRows(), customers());
        QCOMPARE(grid()->TextMatrix(0, 2), QStringLiteral("Név"));

        // Narrows the grid first; otherwise a second opening that kept the old filter and rows
        // would go unnoticed.
        typeFilter(nameBox(), QStringLiteral("kft"));
        QVERIFY(dataRows() < customers());
        // Opened again: the same window, initialised afresh.
        m_program.openNode(1);
        QCOMPARE(m_program.screen<frmUgyfelLekerdez>(), m_s);
        QCOMPARE(m_program.subWindows(), windows);
        QCOMPARE(nameBox()->text(), QString());
        QCOMPARE(dataRows(), customers());
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // The manual rows share one course and differ only in the command that ends it.
    void filterRefreshes_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("how");  // 0 typing refreshes, 1 refresh button, 2 F5 in the grid
        QTest::newRow("automatic refresh") << true << 0;
        QTest::newRow("manual, refresh button") << false << 1;
        QTest::newRow("manual, F5 in the grid") << false << 2;
    }
    void filterRefreshes()
    {
        QFETCH(bool, automatic);
        QFETCH(int, how);
        QAbstractButton *refresh = button("cmdRefresh");
        if (!automatic) {
            click(autoRefresh());
            QVERIFY(!autoRefresh()->isChecked());
        }
        const int all = dataRows();
        // Mixed case on purpose: the count it is compared with ignores case through UPPER.
        typeFilter(nameBox(), QStringLiteral("kFt"));
        const int kft = customers(QStringLiteral(" WHERE UPPER(NEV) LIKE '%KFT%'"));
        // The filter must find some customers but not all, or the row counts before and after a
        // refresh could not be told apart.
        QVERIFY(kft > 0 && kft < all);
        if (automatic) {
            QCOMPARE(dataRows(), kft);
            QVERIFY(!m_s->BlinkTimer().isActive());
            QCOMPARE(refresh->text(), CQueryScreen::RefreshCaption);
            return;
        }
        // The grid keeps its rows; the button blinks until refreshed.
        QCOMPARE(dataRows(), all);
        // The timer's half second lets each of the two captions come round well within the 1500 ms
        // allowed below. Waiting for one and then the other proves that the caption alternates
        // instead of changing once.
        QVERIFY(m_s->BlinkTimer().isActive());
        QCOMPARE(m_s->BlinkTimer().interval(), 500);
        QTRY_COMPARE_WITH_TIMEOUT(refresh->text(), CQueryScreen::BlinkCaption, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(refresh->text(), CQueryScreen::RefreshCaption, 1500);
        // F5 typed in the filter box is text editing, not a command.
        press(m_s, Qt::Key_F5);
        // typeFilter() left the focus in the name box, so the key went there and the old rows must
        // still stand.
        QCOMPARE(dataRows(), all);
        if (how == 1) {
            click(refresh);
        } else {
            // The same key with the focus in the grid is the refresh command, and the focus has to
            // stay there afterwards.
            grid()->setFocus();
            press(m_s, Qt::Key_F5);
            QCOMPARE(QApplication::focusWidget(), grid());
        }
        QCOMPARE(dataRows(), kft);
        QVERIFY(!m_s->BlinkTimer().isActive());
        QCOMPARE(refresh->text(), CQueryScreen::RefreshCaption);
    }

    void automaticRefreshSwitch()
    {
        click(autoRefresh());  // off: no refresh
        const int all = dataRows();
        QCOMPARE(dataRows(), all);
        // The database holds the city as Szeged; typed in capitals it has to find the same
        // customers.
        typeFilter(cityBox(), QStringLiteral("SZEGED"));
        QVERIFY(m_s->BlinkTimer().isActive());
        click(autoRefresh());  // on again: refreshes at once, the indicator stops
        QCOMPARE(dataRows(), customers(QStringLiteral(" WHERE VAROS = 'Szeged'")));
        QVERIFY(!m_s->BlinkTimer().isActive());
        QCOMPARE(button("cmdRefresh")->text(), CQueryScreen::RefreshCaption);
    }

    // Each filter would find more, or do damage, if it reached the query as a pattern or as SQL.
    // As a wildcard "%" would match every name and "100%" would also find Teszt 1000 Kft., while
    // "t_v" would also find TesztXVonal Bt., whose "tXV" fits the pattern.
    void filterTextIsOnlyText_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("percent sign") << "%" << QStringList{"Teszt 100% Kft."};
        QTest::newRow("100%") << "100%" << QStringList{"Teszt 100% Kft."};
        QTest::newRow("underscore") << "t_v" << QStringList{"Teszt_Vonal Bt."};
        QTest::newRow("apostrophe") << "o'neil" << QStringList{"O'Neil és Társa Bt."};
        QTest::newRow("SQL in quotes") << "' OR '1'='1" << QStringList{};
        QTest::newRow("SQL keywords") << "x'; DELETE FROM UGYFEL; --" << QStringList{};
    }
    void filterTextIsOnlyText()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        const int before = customers();
        typeFilter(nameBox(), filter);
        // An empty list of names stands for no match: no records, and the no-data text in the name
        // column.
        if (names.isEmpty()) {
            QCOMPARE(dataRows(), 0);
            QCOMPARE(grid()->TextMatrix(1, 2), kNoData);
        } else {
            QCOMPARE(column(grid(), 2), names);
        }
        // The customer count shows that the DELETE typed as a filter was never executed.
        QCOMPARE(customers(), before);
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // A grid scrolled to the right: the no-data line reads whole, and the key
    // column comes back into view when the grid turns to no data and back.
    void noDataInAScrolledGrid_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("filter typed away") << false;
        QTest::newRow("filters cleared by the button") << true;
    }
    void noDataInAScrolledGrid()
    {
        QFETCH(bool, byButton);
        QueryGrid *g = grid();
        QScrollBar *bar = g->horizontalScrollBar();
        QVERIFY(dataRows() > 0);
        // Premise of the test: the columns are wider than the view. Without something to scroll,
        // the checks below would prove nothing.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // A negative position means that the left edge of the first column is out of view.
        QVERIFY(g->columnViewportPosition(0) < 0);

        typeFilter(nameBox(), QStringLiteral("nincs ilyen"));
        QCOMPARE(dataRows(), 0);
        QCOMPARE(g->TextMatrix(1, 1), kNoData);
        QCOMPARE(g->columnViewportPosition(0), 0);
        // Grid columns count from 1 here, the view's from 0, so both checks speak of the same
        // first column.
        QCOMPARE(g->LeftCol(), 1);
        // Wherever the user scrolls it, the line shows its whole text inside the view.
        const int textWidth = QFontMetrics(g->font()).tightBoundingRect(kNoData).width();
        // Both ends and the middle. A text cut off at an edge would still lie inside the view,
        // which is why its width is measured as well.
        for (int value : {0, bar->maximum() / 2, bar->maximum()}) {
            bar->setValue(value);
            const auto ink = inkOfRow(g, 1);
            QVERIFY2(ink.first >= 0 && ink.second < g->viewport()->width(), qPrintable(QString::number(value)));
            // Both ends belong to the ink: from 10 to 59 is 50 pixels.
            const int width = ink.second - ink.first + 1;
            // The tolerance covers rounding and smoothing at the two ends of the text.
            QVERIFY2(qAbs(width - textWidth) <= 2,
                     qPrintable(QStringLiteral("scrolled %1: ink %2 px, text %3 px").arg(value).arg(width).arg(textWidth)));
        }

        // The way back also starts from the right end, so a grid that merely kept its scroll
        // position would fail.
        bar->setValue(bar->maximum());
        if (byButton) {
            click(button("cmdParDel"));
        } else {
            nameBox()->setFocus();
            // One Backspace for each of the 11 characters of "nincs ilyen". The grid refreshes
            // while typing, so it fills again on the way.
            for (int i = 0; i < 11; ++i)
                QTest::keyClick(nameBox(), Qt::Key_Backspace);
        }
        QCOMPARE(nameBox()->text(), QString());
        QCOMPARE(dataRows(), customers());
        QCOMPARE(g->LeftCol(), 1);
        QCOMPARE(g->columnViewportPosition(0), 0);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    void clearFilters()
    {
        typeFilter(nameBox(), QStringLiteral("kft"));
        typeFilter(cityBox(), QStringLiteral("szeged"));
        // Chosen by its text, so the test does not depend on the order of the entries.
        typeCombo()->setCurrentIndex(typeCombo()->findText(QStringLiteral("Cég/Vállalkozás")));
        QVERIFY(dataRows() < customers());
        click(button("cmdParDel"));
        QCOMPARE(nameBox()->text(), QString());
        QCOMPARE(cityBox()->text(), QString());
        // -1 is a combo box with nothing selected, which means no filtering by type.
        QCOMPARE(typeCombo()->currentIndex(), -1);
        // Empty controls are not enough: a value left in the parameters would go on filtering the
        // next query.
        for (const CField &f : m_s->ListData()->Params())
            QVERIFY2(f.Value.toString().isEmpty(), qPrintable(f.Name));
        QCOMPARE(dataRows(), customers());
    }

    // Which keys close the screen, by where the focus is.
    void closeKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("closes");
        // Two separate key presses, not a chord: press() sends X without a modifier, so the screen
        // has to remember that Ctrl came just before. The F1 row shows that another key in between
        // ends that memory.
        const QList<int> ctrlX{Qt::Key_Control, Qt::Key_X};
        QTest::newRow("X alone") << "grid" << QList<int>{Qt::Key_X} << false;
        QTest::newRow("Ctrl then X") << "grid" << ctrlX << true;
        QTest::newRow("Ctrl, F1, X") << "grid" << QList<int>{Qt::Key_Control, Qt::Key_F1, Qt::Key_X} << false;
        QTest::newRow("Esc in the grid") << "grid" << QList<int>{Qt::Key_Escape} << true;
        QTest::newRow("Esc on a button") << "button" << QList<int>{Qt::Key_Escape} << true;
        QTest::newRow("Ctrl then X on the type combo") << "combo" << ctrlX << true;
        // In a filter box these keys belong to text editing. Delete and Insert must neither remove
        // a customer nor open a dialog, which the checks on dialogs, messages and the customer
        // count cover.
        QTest::newRow("Esc in a filter box") << "filter" << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("Ctrl then X in a filter box") << "filter" << ctrlX << false;
        QTest::newRow("Delete in a filter box") << "filter" << QList<int>{Qt::Key_Delete} << false;
        QTest::newRow("Insert in a filter box") << "filter" << QList<int>{Qt::Key_Insert} << false;
    }
    void closeKeys()
    {
        QFETCH(QString, focus);
        QFETCH(QList<int>, keys);
        QFETCH(bool, closes);
        QWidget *target = focus == QLatin1String("grid")     ? static_cast<QWidget *>(grid())
                          : focus == QLatin1String("button") ? static_cast<QWidget *>(button("cmdUj"))
                          : focus == QLatin1String("combo")  ? static_cast<QWidget *>(typeCombo())
                                                             : static_cast<QWidget *>(nameBox());
        target->setFocus();
        // Without the focus on the intended control the keys would go elsewhere and the row would
        // test something else.
        QCOMPARE(QApplication::focusWidget(), target);
        const int before = customers();
        ModalDriver unexpected({});  // closes any dialog a key would open
        for (int k : keys)
            press(m_s, Qt::Key(k));
        // Closing may finish only through posted events, so they are run before the screen is
        // looked for.
        settle();
        // screen() also returns nullptr for a window that still exists but is unloaded.
        QCOMPARE(m_program.screen<frmUgyfelLekerdez>() == nullptr, closes);
        QCOMPARE(unexpected.handled(), 0);
        QCOMPARE(customers(), before);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Enter alone does nothing; Ctrl then Enter, a double-click or the button opens the row.
    void properties_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Enter alone") << "enter" << false;
        QTest::newRow("Ctrl then Enter") << "ctrl+enter" << true;
        QTest::newRow("double-click") << "double-click" << true;
        QTest::newRow("properties button") << "button" << true;
    }
    void properties()
    {
        QFETCH(QString, how);
        QFETCH(bool, opens);
        const QString name = QStringLiteral("Maros Korlát Kft.");
        QVERIFY(selectRow(name));
        // Filled by the dialog step; they stay empty when no dialog opens, so they are compared
        // only for the rows that expect one.
        QString header, shownName;
        QStringList classes;
        // Escape in the name field is expected to close the dialog; closing() ends it if that does
        // not happen.
        ModalDriver driver({closing([&](QWidget *d) {
            classes << QString::fromLatin1(d->metaObject()->className());
            header = d->findChild<QLabel *>(QStringLiteral("lblHeader"))->text();
            shownName = d->findChild<QLineEdit *>(QStringLiteral("txtNEV"))->text();
            QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txtNEV")), Qt::Key_Escape);
        })});
        if (how == QLatin1String("enter")) {
            press(m_s, Qt::Key_Return);
        } else if (how == QLatin1String("ctrl+enter")) {
            // As in closeKeys(), Ctrl is a key press of its own, followed by a plain Enter.
            press(m_s, Qt::Key_Control);
            press(m_s, Qt::Key_Return);
        } else if (how == QLatin1String("double-click")) {
            // The model has no header row, so grid row 1 is model row 0.
            const QRect cell = grid()->visualRect(grid()->model()->index(grid()->Row() - 1, 2));
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            click(button("cmdJellemzok"));
        }
        QCOMPARE(driver.handled(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(classes, QStringList{QStringLiteral("frmUgyfelAdat")});
            QCOMPARE(header, QStringLiteral("Ügyféladat módosítás"));
            QCOMPARE(shownName, name);
            // Waits, because the focus may return to the grid only after the dialog is gone.
            QTRY_COMPARE(QApplication::focusWidget(), grid());
        }
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    void deleteRow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("lastRow");
        QTest::newRow("Cancel keeps the customer") << int(Msg::Cancel) << true << false;
        QTest::newRow("OK deletes the row only") << int(Msg::Ok) << true << false;
        QTest::newRow("OK on the last row re-queries") << int(Msg::Ok) << true << true;
        QTest::newRow("OK on the last row, manual refresh") << int(Msg::Ok) << false << true;
    }
    void deleteRow()
    {
        QFETCH(int, answer);
        QFETCH(bool, automatic);
        QFETCH(bool, lastRow);
        const QString name = QStringLiteral("Törlendő Próba Bt.");
        // A failed check leaves the function at once and skips the clean-up at its end, so
        // customers left by an earlier row are removed first.
        QVERIFY(m_program.db().adminSql(QStringLiteral("DELETE FROM UGYFEL WHERE NEV IN (?, ?)"),
                                        {name, QStringLiteral("Később Jött Bt.")}));
        const int id = m_program.addCustomer(name);
        QVERIFY(id > 0);
        // "törlendő" leaves only the new customer in the grid, "bt." leaves it among others.
        typeFilter(nameBox(), lastRow ? QStringLiteral("törlendő") : QStringLiteral("bt."));
        // Switched off only after typing, so the filter has already been applied and the indicator
        // is at rest.
        if (!automatic)
            click(autoRefresh());
        QVERIFY(selectRow(name));
        const int rows = dataRows();
        // Confirms that the filter produced the situation the row is named after.
        QCOMPARE(rows == 1, lastRow);
        // Proves that the grid is not queried again after the delete.
        QVERIFY(m_program.addCustomer(QStringLiteral("Később Jött Bt.")) > 0);

        // Set before the key, since the question is asked and answered while the key press is
        // being handled.
        m_msgs->setNextAnswer(answer);
        press(m_s, Qt::Key_Delete);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Törölni akarja a Törlendő Próba Bt. nevü ügyfelet?"));
        QCOMPARE(m_msgs->boxes[0].title, CRecord::Title);
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Question);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkCancel);
        QTRY_COMPARE(QApplication::focusWidget(), grid());
        // Asked by key, straight from the database, so it does not depend on what the grid shows.
        const int left = customers(QStringLiteral(" WHERE UGYFID = ?"), {id});
        if (answer == Msg::Cancel) {
            QCOMPARE(left, 1);
            QCOMPARE(dataRows(), rows);
            QVERIFY(column(grid(), 2).contains(name));
        } else if (!lastRow) {
            QCOMPARE(left, 0);
            // Exactly one fewer: the customer added behind the grid's back also matches "bt." and
            // would make up for the deleted one if the grid were queried again.
            QCOMPARE(dataRows(), rows - 1);
            QVERIFY(!column(grid(), 2).contains(name));
            QVERIFY(!column(grid(), 2).contains(QStringLiteral("Később Jött Bt.")));
        } else if (automatic) {
            // The re-query finds nothing, as the later customer does not match "törlendő", so the
            // no-data line appears.
            QCOMPARE(left, 0);
            QCOMPARE(grid()->TextMatrix(1, 2), kNoData);
            QVERIFY(!m_s->BlinkTimer().isActive());
        } else {
            QCOMPARE(left, 0);
            // With manual refresh no query runs; the grid is emptied and the blinking button tells
            // that a refresh is due.
            QCOMPARE(dataRows(), 0);
            QVERIFY(m_s->BlinkTimer().isActive());
        }
        QVERIFY(m_program.db().adminSql(QStringLiteral("DELETE FROM UGYFEL WHERE NEV IN (?, ?)"),
                                        {name, QStringLiteral("Később Jött Bt.")}));
    }

    void views()
    {
        // The detailed view has 13 columns and the short one 5, so the column count tells which of
        // the two is shown.
        QCOMPARE(grid()->Cols(), 13);
        QCOMPARE(chooseView(QStringLiteral("Ügyfelek röviden")),
                 (QStringList{QStringLiteral("Ügyfelek részletesen"), QStringLiteral("Ügyfelek röviden")}));
        QCOMPARE(grid()->Cols(), 5);
        QCOMPARE(grid()->TextMatrix(0, 3), QStringLiteral("Város"));
        QCOMPARE(grid()->toolTip(), QStringLiteral("Ügyfelek röviden"));
        QCOMPARE(dataRows(), customers());
        QCOMPARE(m_s->GridDef().SQL, QStringLiteral("viw_UgyfelRovid"));

        // The current view again: nothing is rebuilt or queried.
        const int id = m_program.addCustomer(QStringLiteral("Nézetteszt Kft."));
        chooseView(QStringLiteral("Ügyfelek röviden"));
        // One short, because the customer just added is missing: choosing the current view did not
        // query. Changing to the other view does, and the counts agree again.
        QCOMPARE(dataRows(), customers() - 1);
        chooseView(QStringLiteral("Ügyfelek részletesen"));
        QCOMPARE(grid()->Cols(), 13);
        QCOMPARE(dataRows(), customers());
        QVERIFY(m_program.db().adminSql(QStringLiteral("DELETE FROM UGYFEL WHERE UGYFID = ?"), {id}));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    void emptyGridMessages_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("print") << "cmdPRINT" << "Nincs listázható tétel!" << "Listázás" << int(Msg::Exclamation);
        QTest::newRow("analysis") << "cmdAnalizal" << "Nincs analizálható tétel!" << "Analizálás" << int(Msg::Information);
    }
    void emptyGridMessages()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        // Records what would be handed to another application; with an empty grid nothing may get
        // that far.
        LauncherRecorder launcher;
        typeFilter(nameBox(), QStringLiteral("nincs ilyen ügyfél"));
        QCOMPARE(dataRows(), 0);
        // Has no steps, so a chooser opened by mistake is closed and counted instead of blocking
        // the click.
        ModalDriver unexpected({});
        // The temporary byte array lives until the end of the whole expression, so the pointer
        // stays valid during the call.
        click(button(buttonName.toLatin1().constData()));
        QCOMPARE(unexpected.handled(), 0);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, text);
        QCOMPARE(m_msgs->boxes[0].title, title);
        QCOMPARE(int(m_msgs->boxes[0].icon), icon);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
        QVERIFY(launcher.paths.isEmpty());
    }

    void printFilledGrid_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("chooser confirmed") << true;
        QTest::newRow("chooser cancelled") << false;
    }
    void printFilledGrid()
    {
        QFETCH(bool, confirm);
        const QString rpt = QStringLiteral("/Rep001.rpt");
        // QFile::copy() does not overwrite, so a report left by the previous row would make the
        // copy fail.
        QFile::remove(m_program.db().folder() + rpt);
        QVERIFY(QFile::copy(qEnvironmentVariable("ZV_PROGRAM_DIR") + rpt, m_program.db().folder() + rpt));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("ugyfelek.pdf"));
        // Sends the report to a file instead of a printer, so its existence shows whether printing
        // took place.
        m_s->Report()->Destination = CReport::Target::File;
        m_s->Report()->PrintFileName = pdf;
        typeFilter(cityBox(), QStringLiteral("makó"));
        QStringList offered;
        ModalDriver driver({closing([&](QWidget *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("lstLISTA"));
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            // Both buttons end the chooser, but only OK may lead to a printed file.
            click(d->findChild<QAbstractButton *>(confirm ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel")));
        })});
        click(button("cmdPRINT"));
        QCOMPARE(driver.handled(), 1);
        QCOMPARE(offered.size(), 1);
        QCOMPARE(QFileInfo::exists(pdf), confirm);
        if (confirm) {
            QVERIFY(m_s->Report()->LastPageCount() >= 1);
            // One entry per filter. Only the city was typed, so the first and third are empty and
            // the second carries the text as typed, in lower case.
            QCOMPARE(m_s->Report()->StoredProcParam, (QStringList{QString(), QStringLiteral("makó"), QString()}));
        }
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    void analysis_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("spreadsheet opens") << true;
        QTest::newRow("no spreadsheet application") << false;
    }
    void analysis()
    {
        QFETCH(bool, opens);
        QTemporaryDir folder;
        // The workbook is written to a temporary folder that disappears at the end of the row.
        ExceCall::setWorkFolder(folder.path());
        LauncherRecorder launcher;
        launcher.answer = opens;
        // Answers the question that offers to open the folder when the workbook cannot be opened.
        if (!opens)
            m_msgs->setNextAnswer(Msg::No);  // the folder is not wanted
        typeFilter(cityBox(), QStringLiteral("szeged"));
        click(button("cmdAnalizal"));
        // Put back before the checks, since a failing one would return and leave later cases
        // pointing at a deleted folder.
        ExceCall::setWorkFolder(QString());
        QCOMPARE(launcher.paths.size(), 1);
        // An xlsx workbook is a ZIP archive that can keep its cell texts in this entry, so the
        // contents are checked without a spreadsheet application.
        const QByteArray strings = ZipRead::entry(launcher.paths[0], "xl/sharedStrings.xml");
        // The key column is left out; the name heads the first column.
        QVERIFY(strings.contains(QStringLiteral("Név").toUtf8()));
        QVERIFY(!strings.contains(QStringLiteral("Azonosító").toUtf8()));
        QVERIFY(strings.contains(QStringLiteral("Szegedi Kapugyártó Kft.").toUtf8()));
        // A customer of another city must be missing: the analysis takes the filtered rows, not
        // the whole table.
        QVERIFY(!strings.contains(QStringLiteral("Makói Kerítéselem Kft.").toUtf8()));
        // Without a spreadsheet application one message tells where the
        // workbook is; the analysis did not fail, so nothing says it did.
        QCOMPARE(m_msgs->boxes.size(), opens ? 0 : 1);
        if (!opens) {
            QVERIFY2(m_msgs->boxes[0].text.contains(launcher.paths[0]), qPrintable(m_msgs->texts()));
            QCOMPARE(m_msgs->boxes[0].buttons, Msg::YesNo);
            QVERIFY(!m_msgs->texts().contains(QStringLiteral("Nem sikerült")));
        }
    }

    // The grid fills the window; its top-left corner stays; a window lower
    // than the margin leaves the grid's height as it was.
    void resize()
    {
        QueryGrid *g = grid();
        QLabel *title = child<QLabel>(m_s, "lblLekFej");
        const QPoint corner = g->pos();
        m_s->resize(1000, 700);
        // The space around the grid is measured once and must stay the same at every size. If the
        // grid were 960 x 580 here, the margin would be 40 x 120 and a 900 x 600 screen would need
        // a grid of 860 x 480.
        const QSize margin(1000 - g->width(), 700 - g->height());
        QCOMPARE(g->pos(), corner);
        QVERIFY(margin.height() > g->y());
        QCOMPARE(title->x(), (1000 - title->width()) / 2);
        // Ten pixels lower than the margin, which would leave the grid a height of -10. The height
        // keeps its last value, while the width still follows the window.
        m_s->resize(800, margin.height() - 10);
        QCOMPARE(g->height(), 700 - margin.height());
        QCOMPARE(g->width(), 800 - margin.width());
        // With enough room again the height follows once more, so the kept value was only
        // temporary.
        m_s->resize(900, 600);
        QCOMPARE(g->size(), QSize(900 - margin.width(), 600 - margin.height()));
        QCOMPARE(g->pos(), corner);
        QCOMPARE(title->x(), (900 - title->width()) / 2);
    }
};

// Provides main() with a QApplication, which widgets need. The include after it is required
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestQueryScreen)
#include "tst_queryscreen.moc"
