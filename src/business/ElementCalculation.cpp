/*
 * Works out the price and wage of a product element and checks that the resulting amounts can be
 * stored as 32-bit integers. calculateElement only computes; elementFits tests the element's own
 * figures first and then, given a connection, the totals they would lead to.
 */
#include "ElementCalculation.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "Money.h"

ElementFigures calculateElement(const ElementInputs &in, const PriceSettings &settings)
{
    ElementFigures f;
    // A given coating price covers all pieces and replaces the computed one. With base price 1000,
    // surface 2.5 and 4 pieces it is 10000, or 2500 per piece; a 20 per cent wage on that is 500,
    // untouched by surcharges and overhead.
    f.coatingPrice = in.coatingPrice ? *in.coatingPrice : Money::clean(in.basePrice * in.surface * in.pieces);
    f.coatingPerPiece = f.coatingPrice / (in.pieces == 0 ? 1 : in.pieces);
    double price = f.coatingPrice + in.surcharges + in.other;
    if (in.overheadPercent)
        price *= *in.overheadPercent / 100 + 1;
    f.elementPrice = Money::roundHalfEven(price);
    f.wagePerPiece = Money::clean(f.coatingPerPiece * settings.wagePercent / 100);
    return f;
}

namespace {
// True means the value does not fit, so the || chains stop at the first bad amount and add one
// notice.
bool refused(const QString &what, double value, Notices *why)
{
    if (Money::fitsInt32(value))
        return false;
    why->append(Notice{what + QStringLiteral(" (") + HuFormat::numberText(value) + QStringLiteral(" Ft) nem tárolható: ")
                           + Money::outOfRangeText() + QStringLiteral(" Ft közötti lehet.") + CR
                           + QStringLiteral("Ellenőrizze a felületet, a darabszámot, az alapárat és a pótlékokat!"),
                       QStringLiteral("Termékelem ára"), Msg::Critical});
    return true;
}
}

bool elementFits(CadminADO *ado, CFieldList &fields, Notices *why)
{
    if (refused(QStringLiteral("A termékelem ára"), Money::number(fields.value(QStringLiteral("EGYSAR"))), why)
        || refused(QStringLiteral("A termékelem festési ára"), Money::number(fields.value(QStringLiteral("M2AR"))), why)
        || refused(QStringLiteral("A darabbér"), Money::number(fields.value(QStringLiteral("BER"))), why))
        return false;
    if (!ado)
        return true;
    NoticeCollector told(*ado);
    CArray a;
    if (ado->FillArray(QStringLiteral("rpc_TermTetHatar"), fields, a) < 0) {
        why->append(told.take());
        return false;
    }
    // An answer with fewer than three entries or an empty first one counts as fitting.
    return !(a.size() >= 3 && !a[0].isEmpty()
             && (refused(QStringLiteral("A termék ára ezzel az elemmel"), a[0][0].toDouble(), why)
                 || refused(QStringLiteral("Egy még nem számlázott termékjegy bruttó értéke ezzel az elemmel"),
                            a[1][0].toDouble(), why)
                 || refused(QStringLiteral("Egy munka regisztráció bére ezzel a darabbérrel"), a[2][0].toDouble(), why)));
}
