/*
 * Registers one opener per work screen with the menu; the opener takes over the list, and an empty
 * registrar is ignored.
 */
#include "WorkScreens.h"
#include "QueryScreenOpener.h"
#include "frmBerLekerdez.h"
#include "frmMunkaLekerdez.h"

void RegisterWorkScreens(QueryScreenRegistrar registrar)
{
    if (!registrar)
        return;
    registrar(6, [](std::unique_ptr<CListData> list) { return OpenQueryScreen<frmBerLekerdez>(std::move(list)); });
    registrar(7, [](std::unique_ptr<CListData> list) { return OpenQueryScreen<frmMunkaLekerdez>(std::move(list)); });
}
