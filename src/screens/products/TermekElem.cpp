/*
 * Adds one element to a product through a modal data screen and saves it together with the
 * product's new price. UjElem prepares the record, with the product's key and name filled in, and
 * shows the screen; after OK it hands the record to save. There the insert and TermekAr::Carry
 * share one transaction, so a failure in either rolls back both. The counts of changed tickets and
 * wages are told only after the commit is confirmed.
 */
#include "TermekElem.h"
#include "CRecord.h"
#include "CRecordDef.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "IDataScreen.h"
#include "TableCatalogue.h"
#include "TermekAr.h"
#include "UiServices.h"

namespace TermekElem {

const QString FailTitle = QStringLiteral("Új termékelem");

namespace {
const QChar CR(13);

void notSaved(const QString &why)
{
    MsgBox(why + CR + QStringLiteral("Az új termékelem nem került mentésre; a termék ára, a termékjegyek ára és a bérek ")
               + QStringLiteral("változatlanok maradtak."),
           Msg::Critical, Msg::OkOnly, FailTitle);
}

// The element's insert and the price update in one transaction; the key the
// insert handed back, 0 when nothing was saved.
int save(CadminADO &ado, CRecord &element)
{
    CStatusBar &bar = ado.StatusBar();
    WaitOn(bar, QStringLiteral("Új adat mentése..."));
    if (!ado.TransBegun()) {
        WaitOff(bar);
        notSaved(QStringLiteral("A mentés nem kezdődhetett el."));
        return 0;
    }
    // Rolls back before the message opens, and returns 0, the value save uses for nothing saved.
    auto fail = [&](const QString &why) {
        ado.RollbackTrans();
        WaitOff(bar);
        notSaved(why);
        return 0;
    };
    CArray rows;
    const int n = ado.FillArray(element.InsSQL(), element.Fields(), rows);
    // The insert's first cell is the new key. No row, an empty row or a key of zero or less counts
    // as a failed insert.
    const int key = n > 0 && !rows.isEmpty() && !rows[0].isEmpty() ? rows[0][0].toInt() : 0;
    if (key <= 0)
        return fail(QStringLiteral("A termékelem mentése nem sikerült."));
    // The new key goes into the record before the fields are copied, so that the queries run by
    // Carry receive it as well.
    if (CField *f = element.Fields().find(QStringLiteral("TERMTID")))
        f->Value = key;
    // The update writes the product's price into the fields it is given; the
    // element keeps its own.
    CFieldList params = element.Fields();
    TermekAr::Result r;
    QString why;
    if (!TermekAr::Carry(ado, params, r, &why))
        return fail(why);
    ado.CommitTrans();
    WaitOff(bar);
    if (!ado.LastTransOk()) {
        notSaved(QStringLiteral("A mentést az adatbázis nem fogadta el."));
        return 0;
    }
    TermekAr::TellCounts(r);
    return key;
}
}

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
        // Only a missing product gets this message; when the load itself failed, the function
        // returns without one.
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
    // The screen is given a pointer to the local record, so it must be unloaded before this
    // function returns.
    screen.ini(rec, false);
    WaitOff(bar);
    screen.ShowModal();
    // Anything but OK skips the save and leaves *key at 0, which makes the return value false.
    if (screen.brendben() && rec)
        *key = save(ado, *rec);
    screen.Unload();
    return *key > 0;
}

}
