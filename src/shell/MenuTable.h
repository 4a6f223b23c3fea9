#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class CListData;
class CListDef;
class QWidget;

// One node of the menu tree.
struct MenuNode
{
    QString text;
    int number = 0;
    int parent = 1;
    int image = 0;
    QString description;
};

// The menu of the logged-in user: the full table for the privileged logins,
// the same without node 6 for everybody else; the backup node (13) for
// administrators only.
QList<MenuNode> MenuTable(const QString &loginName, bool administrator = false);
constexpr int kBackupNode = 13;

// What a function node opens: the list it works on and the messages around it.
struct MenuList
{
    struct Item
    {
        const char *name;
        quint8 type;
    };
    int node = 0;
    QList<Item> keys;
    QList<Item> params;
    QString recordDef;      // table of the list's main record
    QString rightsObject;
    QString statusText;     // while the screen opens
    QString refusal;        // when the list may not be opened
};
const MenuList *MenuListFor(int node);
// Fills a list definition from the menu entry.
void BuildListDef(const MenuList &entry, CListDef &def);

// The query screens register here; the menu opens them as child windows.
// The factory gets the initialised list data and hands back the screen, or
// nullptr when it could not open.
using QueryScreenFactory = std::function<QWidget *(std::unique_ptr<CListData> list)>;
void RegisterQueryScreen(int node, QueryScreenFactory factory);
QueryScreenFactory QueryScreenFor(int node);
