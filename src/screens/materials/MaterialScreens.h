#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class CField;
class CListData;
class CRecord;
class IDataScreen;
class QComboBox;

// Hands the material stock query (menu node 3) and the paint consumption
// analysis (node 12) to the menu's registry: registrar(node, factory).
using MaterialScreenRegistrar = void (*)(int node, std::function<QWidget *(std::unique_ptr<CListData> list)> factory);
void RegisterMaterialScreens(MaterialScreenRegistrar registrar);

// The new-item button beside a paint selector: the stock entry (a
// frmAnyagKeszAdat) for a new paint, saved together with its opening movement
// so that its stock is explained by its movements; then the selector's list and
// the paint list are reloaded. Every selector's new button goes this way once
// the material screens are registered. field: the one that holds the
// selector's value, set to the new paint. True when the paint was created.
bool AnyagKeszlNew(QComboBox *combo, IDataScreen &screen, CField &field);

// Inserts the new paint the stock entry screen filled, with its opening
// movement, and tells the user what went wrong; true when both were saved.
bool SavePaint(CRecord &stock);
