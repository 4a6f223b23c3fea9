/*
 * Takes a product's price from a database query, stores it on the sheet and reprices the tickets
 * and wages that the counting queries find. Carry does the steps inside a transaction its caller
 * holds; FejArFrissit opens one itself, then commits it or rolls it back. The field list serves
 * both as the parameters of each call and as the place where the new EGYSAR is put, so one list
 * goes through all the steps. FejArFrissit opens no message box while its transaction is running.
 */
#include "TermekAr.h"
#include "CadminADO.h"
#include "CStatusBar.h"
#include "ElemCalc.h"
#include "HuFormat.h"
#include "UiServices.h"

namespace TermekAr {

const QString FailTitle = QStringLiteral("Termékár frissítése");

namespace {
const QChar CR(13);

// The first cell of a one-value query; false when the call failed.
bool firstCell(CadminADO &ado, const QString &query, CFieldList &fields, QVariant *value)
{
    CArray a;
    // A query without a row gives zero and still counts as a success; only a negative return is a
    // failure.
    const int n = ado.FillArray(query, fields, a);
    if (n < 0)
        return false;
    *value = (n > 0 && !a.isEmpty() && !a[0].isEmpty()) ? a[0][0] : QVariant(0);
    return true;
}

void notChanged(const QString &why)
{
    MsgBox(why + CR + QStringLiteral("A terméklap ára, a termékjegyek ára és a bérek változatlanok maradtak; ")
               + QStringLiteral("az elem módosítása után a termék árát újra kell számítani (nyissa meg és mentse az elemet)."),
           Msg::Critical, Msg::OkOnly, FailTitle);
}
}

QString TicketMessage(int count)
{
    return QStringLiteral("A változtatásnak megfelelően, a még nem számlázott") + CR
           + QStringLiteral("termékjegyekből a terméklaphoz kapcsolódóan") + CR + QString::number(count)
           + QStringLiteral(" db termékjegy ára lett módosítva.");
}

QString WageMessage(int count)
{
    return QStringLiteral("A változtatásnak megfelelően, a rendszer talált") + CR + QString::number(count)
           + QStringLiteral(" db munka regisztrációt, melynek bérösszege") + CR
           + QStringLiteral("eltér a most meghatározottól, így ezeket átszámítja!");
}

// The order matters: EGYSAR must hold the new price before rpc_UpdTermekAr is given the fields,
// and tickets and wages are counted after that. r is filled step by step, so after false it may
// hold a price or count that the caller's rollback undoes.
bool Carry(CadminADO &ado, CFieldList &fields, Result &r, QString *why)
{
    const QString failed = QStringLiteral("A termék árának frissítése nem sikerült.");
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };

    QVariant sum;
    if (!firstCell(ado, QStringLiteral("rpc_TermTetSumPar"), fields, &sum))
        return fail(failed);
    r.price = sum.toDouble();
    // Tested before the first update: a price of 2147483648 is one above the range and ends here
    // with its own text.
    if (!ElemCalc::FitsInt32(r.price))
        return fail(QStringLiteral("A termék ára (") + HuFormat::numberText(r.price)
                    + QStringLiteral(" Ft) nem tárolható: ") + ElemCalc::OutOfRangeText()
                    + QStringLiteral(" Ft közötti lehet."));
    if (CField *f = fields.find(QStringLiteral("EGYSAR")))
        f->Value = r.price;
    if (!ado.Exec(QStringLiteral("rpc_UpdTermekAr"), fields))
        return fail(failed);

    QVariant tickets;
    if (!firstCell(ado, QStringLiteral("rpc_GetTermJegyArNull"), fields, &tickets))
        return fail(failed);
    r.tickets = tickets.toInt();
    // A count of zero skips the update and is no failure; the wages below follow the same pattern.
    if (r.tickets != 0 && !ado.Exec(QStringLiteral("rpc_UpdTermJegyAr"), fields))
        return fail(failed);

    QVariant wages;
    if (!firstCell(ado, QStringLiteral("rpc_GetTermJegyBer"), fields, &wages))
        return fail(failed);
    r.wages = wages.toInt();
    if (r.wages != 0 && !ado.Exec(QStringLiteral("rpc_UpdTermJegyBer"), fields))
        return fail(failed);
    return true;
}

void TellCounts(const Result &r)
{
    if (r.tickets != 0)
        MsgBox(TicketMessage(r.tickets), Msg::Information, Msg::OkOnly, QStringLiteral("Termékjegy módosítás"));
    if (r.wages != 0)
        MsgBox(WageMessage(r.wages), Msg::Information, Msg::OkOnly, QStringLiteral("Bér módosítás"));
}

Result FejArFrissit(CadminADO &ado, CFieldList &fields)
{
    Result r;
    CStatusBar &bar = ado.StatusBar();
    WaitOn(bar, QStringLiteral("Termékár frissítése..."));
    // WaitOff precedes the message on each way out, so the wait is over when the box opens.
    if (!ado.TransBegun()) {
        WaitOff(bar);
        notChanged(QStringLiteral("A termék árának frissítése nem kezdődhetett el."));
        return r;
    }
    // Either all three updates are committed or none.
    QString why;
    if (!Carry(ado, fields, r, &why)) {
        ado.RollbackTrans();
        WaitOff(bar);
        notChanged(why);
        return r;
    }
    ado.CommitTrans();
    WaitOff(bar);
    // The commit's outcome is known only from LastTransOk. When it was refused, an empty Result
    // goes back instead of r, so the caller gets no figures of a lost change.
    if (!ado.LastTransOk()) {
        notChanged(QStringLiteral("A termék árának frissítését az adatbázis nem fogadta el."));
        return Result{};
    }
    r.ok = true;
    // The counts are told once the changes are in the database.
    TellCounts(r);
    return r;
}

}
