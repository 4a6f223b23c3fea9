#include "ScreenLinks.h"
#include "CListData.h"
#include "MaterialScreens.h"
#include "MenuTable.h"
#include "PartnerScreens.h"
#include "QueryScreenOpener.h"
#include "ProductScreens.h"
#include "TicketScreens.h"
#include "WorkScreens.h"
#include "frmAnyagKeszAdat.h"
#include "frmAnyagKeszLekerdez.h"
#include "frmAnyagMozgAdat.h"
#include "frmBerLekerdez.h"
#include "frmMunkaLekerdez.h"
#include "frmTermJegyAdat.h"
#include "frmTermMozgAdat.h"
#include "frmTermTetelAdat.h"
#include "frmTermekAdat.h"
#include "frmTermekLekerdez.h"

#include <QObject>
#include <QPointer>

namespace {

// A data screen of another subsystem, made for one query screen and released
// with it. It is no child widget of the query screen: the frame's walks over
// the query screen's controls must not reach it.
template <typename Screen>
Screen *ownedBy(QWidget *queryScreen)
{
    auto *screen = new Screen;
    QObject::connect(queryScreen, &QObject::destroyed, [screen] { delete screen; });
    return screen;
}

// The query screen of a node, made with its links before its first Init, so
// that the buttons it shows for them are there from the first look.
template <typename Query, void (*Connect)(Query *)>
void link(int node)
{
    RegisterQueryScreen(node, [](std::unique_ptr<CListData> list) -> QWidget * {
        static QPointer<CQueryScreen> open;
        return OpenQueryScreen(
            open,
            []() -> CQueryScreen * {
                auto *q = new Query;
                Connect(q);
                return q;
            },
            std::move(list));
    });
}

void linkMaterials(frmAnyagKeszLekerdez *q) { q->MovementScreen()->SetTicketScreen(ownedBy<frmTermJegyAdat>(q)); }
void linkProducts(frmTermekLekerdez *q) { q->ElementScreen()->SetMaterialScreen(ownedBy<frmAnyagKeszAdat>(q)); }
void linkWages(frmBerLekerdez *q)
{
    frmTermMozgAdat *work = q->DataScreen();
    work->SetTicketScreen(ownedBy<frmTermJegyAdat>(q));
    auto *element = ownedBy<frmTermTetelAdat>(q);
    element->SetMaterialScreen(ownedBy<frmAnyagKeszAdat>(q));
    work->SetElementScreen(element);
}
void linkProgram(frmMunkaLekerdez *q)
{
    q->SetProductScreen(ownedBy<frmTermekAdat>(q));
    q->SetMaterialScreen(ownedBy<frmAnyagKeszAdat>(q));
}

} // namespace

void RegisterBusinessScreens()
{
    RegisterPartnerScreens(RegisterQueryScreen);
    RegisterProductScreens(RegisterQueryScreen);
    RegisterTicketScreens(RegisterQueryScreen);
    RegisterWorkScreens(RegisterQueryScreen);
    RegisterMaterialScreens(RegisterQueryScreen);

    SetTicketProductScreen([] { return std::make_unique<frmTermekAdat>(); });
    SetTicketMaterialScreen([] { return std::make_unique<frmAnyagKeszAdat>(); });

    link<frmAnyagKeszLekerdez, linkMaterials>(3);
    link<frmTermekLekerdez, linkProducts>(4);
    link<frmBerLekerdez, linkWages>(6);
    link<frmMunkaLekerdez, linkProgram>(7);
}
