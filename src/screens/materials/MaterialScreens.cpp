/*
 * Connects the stock query and paint consumption screens to the menu and sets how paint selectors
 * create a paint. A paint entered from a selector is saved through savePaint, which passes it to
 * SavePaint and on to a StockBooking, then hands the new key back in the selector's field.
 */
#include "MaterialScreens.h"
#include "StockBooking.h"
#include "Binding.h"
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CRecord.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "Labels.h"
#include "QueryScreenOpener.h"
#include "TableCatalogue.h"
#include "UiServices.h"
#include "frmAnyagKeszLekerdez.h"
#include "frmFestekLekerdez.h"

#include <QComboBox>

bool SavePaint(CRecord &stock)
{
    CadminADO *ado = ScreenConnection();
    if (!ado)
        return false;
    StockBooking booking(*ado);
    const StockStep step = booking.createPaint(stock);
    ShowNotices(step.notices);
    return step.done;
}

namespace {
// A new paint from any paint selector comes with its opening movement, so that
// its stock is explained by its movements; the new paint is the one chosen.
bool savePaint(CRecord &record, CField &field)
{
    if (!SavePaint(record))
        return false;
    // The list is reloaded only after a successful save, and the field then takes the key the
    // saved record holds.
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("ALAPANYAG"));
    field.Value = record.Fields().value(QStringLiteral("ANYAGKID"));
    return true;
}

void useOwnSaver() { SetComboRecordNewSaver(QStringLiteral("ANYAGKESZL"), savePaint); }
}

void RegisterMaterialScreens(MaterialScreenRegistrar registrar)
{
    // Comes before the registrar check, so the selectors get their saver even when no menu
    // registrar is passed.
    useOwnSaver();
    if (!registrar)
        return;
    registrar(3, [](std::unique_ptr<CListData> list) { return OpenQueryScreen<frmAnyagKeszLekerdez>(std::move(list)); });
    registrar(12, [](std::unique_ptr<CListData> list) { return OpenQueryScreen<frmFestekLekerdez>(std::move(list)); });
}

bool AnyagKeszlNew(QComboBox *combo, IDataScreen &screen, CField &field)
{
    CRecordDef *def = Tables().Find(QStringLiteral("ANYAGKESZL"));
    if (!def)
        return false;
    useOwnSaver();
    return ComboRecordNew(combo, *def, screen, field);
}
