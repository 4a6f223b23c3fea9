#pragma once
#include "CListData.h"
#include "CQueryScreen.h"

#include <QPointer>
#include <memory>

// Each query screen exists once. The first opening creates it and hands it
// to the menu, which shows it as a child window; opening it again runs Init
// on the same window with the new list data, brings it to the front and
// hands the menu nothing to add.
QWidget *OpenQueryScreen(QPointer<CQueryScreen> &open, CQueryScreen *(*create)(), std::unique_ptr<CListData> list);

template <typename Screen>
QWidget *OpenQueryScreen(std::unique_ptr<CListData> list)
{
    static QPointer<CQueryScreen> open;
    return OpenQueryScreen(open, [] () -> CQueryScreen * { return new Screen; }, std::move(list));
}
