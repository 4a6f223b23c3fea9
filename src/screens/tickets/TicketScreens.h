#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class CListData;
class IDataScreen;

// Hands the ticket query (menu node 5) to the menu's registry: registrar(node, factory).
using QueryScreenRegistrar = void (*)(int node, std::function<QWidget *(std::unique_ptr<CListData> list)> factory);
void RegisterTicketScreens(QueryScreenRegistrar registrar);

// The data screens the ticket screens open beside their product and material
// combo boxes (modify, new). Each ticket screen makes its own when it is
// created; with none set, those buttons stay disabled.
using DataScreenFactory = std::function<std::unique_ptr<IDataScreen>()>;
void SetTicketProductScreen(DataScreenFactory factory);
void SetTicketMaterialScreen(DataScreenFactory factory);

namespace TicketRelated {
std::unique_ptr<IDataScreen> MakeProductScreen();
std::unique_ptr<IDataScreen> MakeMaterialScreen();
}
