/*
 * Adds one element to a product through a modal screen: the right to insert is checked, the
 * product's name is read and the new record is preset. Only an accepted screen leads to
 * saveElement, whose notices are shown once it has returned. The return value and *key report the
 * same outcome to the caller.
 */
#include "TermekElem.h"
#include "CRecord.h"
#include "CRecordDef.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "IDataScreen.h"
#include "TableCatalogue.h"
#include "PriceCarryOver.h"
#include "UiServices.h"

namespace TermekElem {

const QString &FailTitle = NewElementTitle;

// *key is zeroed before anything can fail, so a refused, cancelled or failed insert leaves 0
// there.
bool UjElem(CadminADO &ado, IDataScreen &screen, int termid, int *key)
{
    *key = 0;
    CRecordDef *def = Tables().Find(QStringLiteral("TERMTETEL"));
    if (!def)
        return false;
    CStatusBar &bar = ado.StatusBar();
    CRecord record(ado);
    record.ini(*def, 0);
    WaitOn(bar, QStringLiteral("Adatfelvivő képernyő betöltése..."));
    if (!record.InsertIni()) {
        MsgBox(QStringLiteral("Új adat felvitelére nincs jogosultsága!"), Msg::Exclamation, Msg::OkOnly,
               QStringLiteral("Jogosultság!"));
        WaitOff(bar);
        return false;
    }
    // The product the element belongs to, and its name as the proposed one.
    CFieldList product;
    product.add(QStringLiteral("TERMID"), termid, FieldType::Int32);
    CFieldList name;
    name.add(QStringLiteral("NEV"), QString(), FieldType::Text);
    if (!ado.LoadFirstRecord(QStringLiteral("rpc_GetTermek"), product, name)) {
        WaitOff(bar);
        // LoadFirstRecord also returns false when the query itself failed; only a product that is
        // really gone gets this message.
        if (!ado.LoadFailed())
            MsgBox(QStringLiteral("A termék, amelyhez az elem tartozna, már nem található!"), Msg::Exclamation,
                   Msg::OkOnly, FailTitle);
        return false;
    }
    CFieldList &f = record.Fields();
    if (CField *t = f.find(QStringLiteral("TERMID")))
        t->Value = termid;
    if (CField *n = f.find(QStringLiteral("NEV")))
        n->Value = name.value(QStringLiteral("NEV")).toString();
    screen.Load();
    screen.Refresh();
    CRecord *rec = &record;
    screen.ini(rec, false);
    WaitOff(bar);
    screen.ShowModal();
    if (screen.brendben() && rec) {
        const PriceUpdate r = saveElement(ado, *rec, ElementWrite::Insert);
        ShowNotices(r.notices);
        if (r.ok)
            *key = rec->Fields().value(QStringLiteral("TERMTID")).toInt();
    }
    // Reached after OK and after cancel alike, once the save is over.
    screen.Unload();
    return *key > 0;
}

}
