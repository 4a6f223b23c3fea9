/*
 * Offers the ticket query to the menu and keeps the two factories from which ticket screens get
 * their product and material screens; a factory set later reaches only screens made afterwards.
 */
#include "TicketScreens.h"
#include "IDataScreen.h"
#include "QueryScreenOpener.h"
#include "frmTermJegyLekerdez.h"

namespace {
// A local static is built at the first call, so a setter run during static initialisation still
// finds it ready.
DataScreenFactory &productFactory()
{
    static DataScreenFactory f;
    return f;
}
DataScreenFactory &materialFactory()
{
    static DataScreenFactory f;
    return f;
}
}

void RegisterTicketScreens(QueryScreenRegistrar registrar)
{
    if (!registrar)
        return;
    registrar(5, [](std::unique_ptr<CListData> list) { return OpenQueryScreen<frmTermJegyLekerdez>(std::move(list)); });
}

void SetTicketProductScreen(DataScreenFactory factory) { productFactory() = std::move(factory); }
void SetTicketMaterialScreen(DataScreenFactory factory) { materialFactory() = std::move(factory); }

namespace TicketRelated {
std::unique_ptr<IDataScreen> MakeProductScreen() { return productFactory() ? productFactory()() : nullptr; }
std::unique_ptr<IDataScreen> MakeMaterialScreen() { return materialFactory() ? materialFactory()() : nullptr; }
}
