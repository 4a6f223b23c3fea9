#include "AccentRows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace {

// Capitals with the tallest accents of the language, and letters that reach lowest.
const QString kTall = QStringLiteral("ÁÉÍÓÖŐÚÜŰ");
const QString kDeep = QStringLiteral("gjpqyÇ");

class AccentRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), AccentRowHeight(option.font)));
        return s;
    }
};

bool fitted(const QAbstractItemView *view)
{
    return dynamic_cast<const AccentRowDelegate *>(view->itemDelegate()) != nullptr;
}

}

int AccentRowHeight(const QFont &font)
{
    // The style centres the font's line in the row and clips to the row: the
    // row must reach as far above and below the centre as the ink does.
    const QFontMetrics fm(font);
    const int line = fm.height();
    const int above = -fm.tightBoundingRect(kTall).top();  // from the baseline up
    const int below = fm.tightBoundingRect(kDeep).bottom();
    const int up = int(std::ceil(line / 2.0 - fm.ascent() + above));
    const int down = int(std::ceil(fm.ascent() + below - line / 2.0));
    return 2 * std::max({up, down, (line + 1) / 2}) + 2;
}

void FitAccentRows(QWidget *form)
{
    if (!form)
        return;
    for (QAbstractItemView *v : form->findChildren<QAbstractItemView *>()) {
        if (qobject_cast<QTableView *>(v) || fitted(v))
            continue;
        // A combo box's drop-down keeps its own delegate, which draws it as a menu.
        if (qobject_cast<QComboBox *>(v->parentWidget() ? v->parentWidget()->parentWidget() : nullptr))
            continue;
        v->setItemDelegate(new AccentRowDelegate(v));
    }
}
