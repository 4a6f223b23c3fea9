/*
 * Keeps a combo box's open list wide enough for its longest entry. FitPopupToEntries measures the
 * present entries, then follows the model's signals and adjusts the list view's minimum width. The
 * widest entry is kept in a dynamic property on the combo itself, which the measuring and the
 * width calculation share.
 */
#include "ComboPopup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace {
const char *const kWidest = "zv_widestEntry";

// As the open list draws the entry: a style that shows it as a menu adds its
// check column and borders to the text, a plain list its text margins.
int entryWidth(const QComboBox *combo, int row)
{
    const QAbstractItemView *view = combo->view();
    const QFontMetrics fm = view->fontMetrics();
    const QString text = combo->itemText(row);
    const int textWidth = fm.horizontalAdvance(text);
    QStyle *style = combo->style();
    QStyleOptionComboBox box;
    box.initFrom(combo);
    box.editable = combo->isEditable();
    if (style->styleHint(QStyle::SH_ComboBox_Popup, &box, combo)) {
        QStyleOptionMenuItem item;
        item.initFrom(view);
        item.text = text;
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.checkType = QStyleOptionMenuItem::NonExclusive;
        item.menuHasCheckableItems = true;
        item.maxIconWidth = combo->iconSize().width() + 4;
        item.font = view->font();
        return style->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(textWidth, fm.height()), combo).width();
    }
    // With a text of 200 pixels and a style margin of 2 this gives 200 + 2 * (2 + 1) = 206.
    return textWidth + 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

void remember(QComboBox *combo, int widest) { combo->setProperty(kWidest, widest); }

// The widest entry, kept up to date one added entry at a time: a combo filled
// with a thousand tickets measures each of them once.
void measure(QComboBox *combo, int first, int last)
{
    // Starts from the stored width, so this can only widen; narrowing needs a reset to 0 first. An
    // empty combo gives the range 0 to -1 and the loop does not run.
    int widest = combo->property(kWidest).toInt();
    for (int row = first; row <= last; ++row)
        widest = std::max(widest, entryWidth(combo, row));
    remember(combo, widest);
}

void apply(QComboBox *combo) { combo->view()->setMinimumWidth(PopupWidthForEntries(combo)); }
}

int PopupWidthForEntries(const QComboBox *combo)
{
    if (!combo)
        return 0;
    const QAbstractItemView *view = combo->view();
    // The scroll bar takes room only when the list scrolls, as with 11 entries where 10 are
    // visible.
    const int scroll = combo->count() > combo->maxVisibleItems() ? view->verticalScrollBar()->sizeHint().width() : 0;
    return combo->property(kWidest).toInt() + scroll + 2 * view->frameWidth();
}

void FitPopupToEntries(QComboBox *combo)
{
    // The property doubles as the mark of a combo already fitted, so a second call does not
    // connect the signals twice.
    if (!combo || combo->property(kWidest).isValid())
        return;
    remember(combo, 0);
    measure(combo, 0, combo->count() - 1);
    // The signals are those of the model in place now, so a combo's own model must be set before
    // this call.
    QAbstractItemModel *model = combo->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, [combo](const QModelIndex &, int first, int last) {
        measure(combo, first, last);
        apply(combo);
    });
    // A removed row may have been the widest, so everything is measured again from zero.
    const auto again = [combo] {
        remember(combo, 0);
        measure(combo, 0, combo->count() - 1);
        apply(combo);
    };
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, again);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, again);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo,
                     [combo](const QModelIndex &from, const QModelIndex &to) {
                         measure(combo, from.row(), to.row());
                         apply(combo);
                     });
    apply(combo);
}
