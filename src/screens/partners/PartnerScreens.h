#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class CListData;

// Hands the customer query (menu node 1) and the employee query (node 2) to
// the menu's registry: registrar(node, factory).
using QueryScreenRegistrar = void (*)(int node, std::function<QWidget *(std::unique_ptr<CListData> list)> factory);
void RegisterPartnerScreens(QueryScreenRegistrar registrar);
