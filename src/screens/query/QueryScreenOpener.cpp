/*
 * Reuses the open screen while it is still loaded; once deleted, its QPointer reads null and a new
 * one is created.
 */
#include "QueryScreenOpener.h"

QWidget *OpenQueryScreen(QPointer<CQueryScreen> &open, CQueryScreen *(*create)(), std::unique_ptr<CListData> list)
{
    if (open && !open->Unloaded()) {
        open->Init(std::move(list));
        open->Activate();
        return nullptr;
    }
    CQueryScreen *screen = create();
    open = screen;
    screen->Init(std::move(list));
    return screen;
}
