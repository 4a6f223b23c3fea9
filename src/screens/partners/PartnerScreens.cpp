/*
 * Each factory builds its screen only when called and moves ownership of the list into
 * OpenQueryScreen; a null registrar registers nothing.
 */
#include "PartnerScreens.h"
#include "QueryScreenOpener.h"
#include "frmDolgLekerdez.h"
#include "frmUgyfelLekerdez.h"

void RegisterPartnerScreens(QueryScreenRegistrar registrar)
{
    if (!registrar)
        return;
    registrar(1, [](std::unique_ptr<CListData> list) { return OpenQueryScreen<frmUgyfelLekerdez>(std::move(list)); });
    registrar(2, [](std::unique_ptr<CListData> list) { return OpenQueryScreen<frmDolgLekerdez>(std::move(list)); });
}
