#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class CListData;

// Hands the product query (menu node 4) to the menu's registry: registrar(node, factory).
using ProductScreenRegistrar = void (*)(int node, std::function<QWidget *(std::unique_ptr<CListData> list)> factory);
void RegisterProductScreens(ProductScreenRegistrar registrar);
