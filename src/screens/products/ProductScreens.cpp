/*
 * Registers the factory that opens the product query screen as menu node 4.
 */
#include "ProductScreens.h"
#include "QueryScreenOpener.h"
#include "frmTermekLekerdez.h"

void RegisterProductScreens(ProductScreenRegistrar registrar)
{
    // A null registrar is accepted and registers nothing.
    if (!registrar)
        return;
    registrar(4, [](std::unique_ptr<CListData> list) { return OpenQueryScreen<frmTermekLekerdez>(std::move(list)); });
}
