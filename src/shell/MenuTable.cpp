/*
 * Holds what the menu offers and what each function node opens, in fixed tables keyed by node
 * number. MenuTable hands out a copy of the nodes cut to the user's rights; MenuListFor and
 * BuildListDef turn a node number into the list definition its screen works on. Screen factories
 * are kept apart in a registry that is filled at start-up and asked when a node is opened. The
 * node number ties the three together, so a new query function needs a menu row, a list entry and
 * a factory under the same number.
 */
#include "MenuTable.h"
#include "CField.h"
#include "CListDef.h"
#include "SystemParams.h"
#include "TableCatalogue.h"

#include <QHash>

namespace {

const QList<MenuNode> &fullMenu()
{
    // Each row gives text, number, parent, image and description. A parent must stand before its
    // children, because frmMenu::OutMenuFill looks it up among the items already made: 8 comes
    // before 9, 10 and 13. Parent 1 means the top level, not a child of node 1. The order of rows
    // is the order on screen, so 12 may stand between 7 and 8.
    static const QList<MenuNode> nodes{
        {QStringLiteral("Ügyfelek kezelése"), 1, 1, 1, QStringLiteral("Ügyfelek adatainak kezelése")},
        {QStringLiteral("Dolgozók törzsadatai"), 2, 1, 10, QStringLiteral("Dolgozók törzsadatainak lekérdezése, kezelése")},
        {QStringLiteral("Alapanyagkészlet"), 3, 1, 9, QStringLiteral("Alapanyag készlet lekérdezése, kezelése")},
        {QStringLiteral("Terméklapok"), 4, 1, 11, QStringLiteral("Terméklapok, munkavállalási ár, bér kalkulációk")},
        {QStringLiteral("Termékjegyek"), 5, 1, 12, QStringLiteral("Termékek bevétele, munka felvállalása és követése")},
        {QStringLiteral("Munka állapot, dolgozói bérek"), 6, 1, 2, QStringLiteral("Termékek bevétele, munka felvállalása és követése")},
        {QStringLiteral("Munkaprogram kezelése"), 7, 1, 14, QStringLiteral("Napi munkaprogram készítése, kezelése")},
        {QStringLiteral("Festékfelhasználás"), 12, 1, 9,
         QStringLiteral("Festékfelhasználás az elméleti igényhez mérve, színenként és havonta")},
        {QStringLiteral("Rendszer"), 8, 1, 8, QStringLiteral("Rendszer paramétereinek, jellemzőinek beállítása")},
        {QStringLiteral("Paraméterek beállítása"), 9, 8, 5, QStringLiteral("Rendsze paramétereinek módosítása")},
        {QStringLiteral("Logo"), 10, 8, 5, QStringLiteral("Rendszer fejlesztőjének és fejlesztő logoja")},
        {QStringLiteral("Adatmentés"), kBackupNode, 8, 5, QStringLiteral("Az adatbázis mentése egy választott mappába")},
        {QStringLiteral("Kilépés"), 11, 1, 13, QStringLiteral("Kilépés a rendszerből")},
    };
    return nodes;
}

using namespace FieldType;

const QList<MenuList> &listSpecs()
{
    // The entries cover nodes 1 to 7 and 12, the same numbers frmMenu::RunNode passes to
    // openQuery. Two nodes may share a table and still differ in parameters: 5 and 7 both work on
    // TERMJEGY, but only 7 takes TERMJEGYID and SORSZAM as parameters.
    static const QList<MenuList> lists{
        {1, {{"UGYFID", Int32}}, {{"UGYFELNEV", Text}, {"VAROS", Text}, {"TIPUS", Text}}, QStringLiteral("UGYFEL"),
         QStringLiteral("UGYFEL"), QStringLiteral("Ügyfelek lekérdezés betöltése..."),
         QStringLiteral("Az ügyfelek lekérdezéshez nincs jogosultsága!")},
        {2, {{"DOLGID", Int32}}, {{"DOLGNEV", Text}, {"BEOSZT", Text}}, QStringLiteral("DOLGOZO"), QStringLiteral("DOLGOZO"),
         QStringLiteral("Dolgozók lekérdezés betöltése..."), QStringLiteral("A dolgozók lekérdezéshez nincs jogosultsága!")},
        {3, {{"ANYAGKID", Int32}}, {{"RAL", Text}, {"TIPUS", Text}}, QStringLiteral("ANYAGKESZL"), QStringLiteral("ANYAGKESZL"),
         QStringLiteral("Készletek lekérdezés betöltése..."), QStringLiteral("A készletek lekérdezéshez nincs jogosultsága!")},
        {4, {{"TERMID", Int32}, {"TERMTID", Int32}}, {{"UGYFID", Int32}, {"TERMID", Int32}, {"ANYAGKID", Int32}, {"GARN", Text}},
         QStringLiteral("TERMEK"), QStringLiteral("TERMEK"), QStringLiteral("Termékek lekérdezés betöltése..."),
         QStringLiteral("A termékek lekérdezéshez nincs jogosultsága!")},
        {5, {{"TERMJEGYID", Int32}},
         {{"UGYFID", Int32}, {"TERMID", Int32}, {"ANYAGKID", Int32}, {"HATARIDO", Date}, {"FIZET", Text}, {"SZAMLAZ", Text},
          {"AKTEV", Text}, {"HONAP", Text}, {"LOGIN", Text}, {"SZAMLASZAM", Text}},
         QStringLiteral("TERMJEGY"), QStringLiteral("TERMJEGY"), QStringLiteral("Termékjegy lekérdezés betöltése..."),
         QStringLiteral("A termékjegy lekérdezéshez nincs jogosultsága!")},
        {6, {{"TERMMID", Int32}}, {{"DOLGID", Int32}, {"AKTEV", Text}, {"HONAP", Text}}, QStringLiteral("TERMMOZG"),
         QStringLiteral("TERMMOZG"), QStringLiteral("Dolgozók bérének lekérdezés betöltése..."),
         QStringLiteral("A dolgozók bérének lekérdezéshez nincs jogosultsága!")},
        {7, {{"TERMJEGYID", Int32}},
         {{"TERMJEGYID", Int32}, {"UGYFID", Int32}, {"TERMID", Int32}, {"ANYAGKID", Int32}, {"HATARIDO", Date},
          {"SORSZAM", Int16}, {"FIZET", Text}, {"SZAMLAZ", Text}, {"AKTEV", Text}, {"HONAP", Text}, {"LOGIN", Text}},
         QStringLiteral("TERMJEGY"), QStringLiteral("TERMJEGY"), QStringLiteral("Napi munkaprogram lekérdezés betöltése..."),
         QStringLiteral("A napi munkaprogram lekérdezéshez nincs jogosultsága!")},
        {12, {{"TERMJEGYID", Int32}}, {{"RAL", Text}, {"AKTEV", Text}, {"HONAP", Text}}, QStringLiteral("ANYAGMOZG"),
         QStringLiteral("ANYAGMOZG"), QStringLiteral("Festékfelhasználás betöltése..."),
         QStringLiteral("A festékfelhasználás lekérdezéshez nincs jogosultsága!")},
    };
    return lists;
}

// Created on first use, so a registration finds it ready however early it comes.
QHash<int, QueryScreenFactory> &registry()
{
    static QHash<int, QueryScreenFactory> r;
    return r;
}

} // namespace

// Filters a copy, so the static table stays complete for the next login. The nodes taken out have
// no children, so no remaining row loses its parent.
QList<MenuNode> MenuTable(const QString &loginName, bool administrator)
{
    QList<MenuNode> nodes = fullMenu();
    if (!IsPrivilegedLogin(loginName))
        nodes.removeIf([](const MenuNode &n) { return n.number == 6; });
    if (!administrator)
        nodes.removeIf([](const MenuNode &n) { return n.number == kBackupNode; });
    return nodes;
}

// The pointer leads into the static table and stays valid for the whole run; a node without a
// list, such as the group node 8, gives nullptr.
const MenuList *MenuListFor(int node)
{
    for (const MenuList &s : listSpecs())
        if (s.node == node)
            return &s;
    return nullptr;
}

// KeyType and ParamType are given no name, so each must directly follow the AddKey or AddParam it
// belongs to. Node 4 thus yields the keys TERMID and TERMTID, then its four parameters in table
// order.
void BuildListDef(const MenuList &entry, CListDef &def)
{
    for (const auto &k : entry.keys) {
        def.AddKey(QString::fromLatin1(k.name));
        def.KeyType(k.type);
    }
    for (const auto &p : entry.params) {
        def.AddParam(QString::fromLatin1(p.name));
        def.ParamType(p.type);
    }
    // Looks the record up by table name, so the catalogue must have been built; start-up does that
    // in PrepareUserWork, after the login.
    def.RecordDef = Tables().Find(entry.recordDef);
    def.PermisSourceName = entry.rightsObject;
}

// A later registration replaces an earlier one for the same node. RegisterBusinessScreens relies
// on this order: its linked screens for 3, 4, 6 and 7 come last and therefore win.
void RegisterQueryScreen(int node, QueryScreenFactory factory) { registry().insert(node, std::move(factory)); }

// An unregistered node gives an empty function, which the caller must test before calling.
QueryScreenFactory QueryScreenFor(int node) { return registry().value(node); }
