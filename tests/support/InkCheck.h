#pragma once
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QString>
#include <QVector>
#include <QWidget>

// Whether a line of text drawn in `rect` of `surface` shows whole: the rows
// of pixels that differ from the rect's background (lines across its whole
// width, such as a focus frame, left out) must neither touch the rect's top
// or bottom edge nor be lower than the text's own ink. why says what is wrong.
inline bool inkFits(QWidget *surface, const QRect &rect, const QString &text, QString *why)
{
    const QImage img = surface->grab(rect).toImage();
    const int ratio = int(img.devicePixelRatio());
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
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
        return std::abs(qRed(c) - qRed(back)) + std::abs(qGreen(c) - qGreen(back)) + std::abs(qBlue(c) - qBlue(back)) > 120;
    };
    // Columns that differ from top to bottom are another background (a
    // highlight narrower than the row), not ink.
    QVector<bool> fullColumn(img.width(), true);
    int columns = img.width();
    for (int x = 0; x < img.width(); ++x) {
        for (int y = 0; y < img.height() && fullColumn[x]; ++y)
            fullColumn[x] = differs(img.pixel(x, y));
        columns -= fullColumn[x] ? 1 : 0;
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += !fullColumn[x] && differs(img.pixel(x, y)) ? 1 : 0;
        if (n == 0 || n >= columns - 2 * ratio)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
    }
    const int need = QFontMetrics(surface->font()).tightBoundingRect(text).height() * ratio;
    QString w;
    if (top < 0)
        w = QStringLiteral("nothing drawn");
    else if (top == 0)
        w = QStringLiteral("cut at the top");
    else if (bottom == img.height() - 1)
        w = QStringLiteral("cut at the bottom");
    else if (bottom - top + 1 < need - ratio)
        w = QStringLiteral("ink %1 px high, the text needs %2").arg(bottom - top + 1).arg(need);
    if (why)
        *why = w.isEmpty() ? QString() : w + QStringLiteral(" (row %1 px)").arg(rect.height());
    return w.isEmpty();
}

// The same for an entry of a list: selected, as the user sees the chosen one.
inline bool listEntryFits(QAbstractItemView *view, int row, const QString &text, QString *why)
{
    const QModelIndex i = view->model()->index(row, 0);
    view->setCurrentIndex(i);
    view->scrollTo(i);
    return inkFits(view->viewport(), view->visualRect(i), text, why);
}

// Every list and combo box of a frame, with the accented capitals added as
// their last entry: the entry in each list, the text a combo box shows and
// the entry in its drop-down. The failures, named by the control.
inline QStringList accentFailures(QWidget *frame, const QString &text)
{
    QStringList failures;
    QString why;
    for (QListWidget *l : frame->findChildren<QListWidget *>()) {
        if (!l->isVisible())
            continue;
        l->addItem(text);
        for (int r = 0; r < l->count(); ++r)
            if (!listEntryFits(l, r, l->item(r)->text(), &why))
                failures << l->objectName() + QStringLiteral(" \"") + l->item(r)->text() + QStringLiteral("\": ") + why;
    }
    for (QComboBox *c : frame->findChildren<QComboBox *>()) {
        if (!c->isVisible())
            continue;
        c->addItem(text);
        c->setCurrentIndex(c->count() - 1);
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = text;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        if (!inkFits(c, field, text, &why))
            failures << c->objectName() + QStringLiteral(" shown: ") + why;
        c->showPopup();
        if (!listEntryFits(c->view(), c->count() - 1, text, &why))
            failures << c->objectName() + QStringLiteral(" drop-down: ") + why;
        c->hidePopup();
    }
    return failures;
}
