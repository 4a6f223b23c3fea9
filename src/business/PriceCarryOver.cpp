/*
 * Recomputes a product's price and carries it over to its tickets and wages, either alone or right
 * after an element's own write. Both entry points open a transaction, run the same shared steps
 * inside it and commit only when these succeeded. The steps fill in the price and the counts as
 * they go, before it is known whether the commit will hold. The notices for the user are therefore
 * put together only after the transaction has ended: first the messages collected on the way, then
 * the counts or the reason of the failure.
 */
#include "PriceCarryOver.h"
#include "CRecord.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DbTransaction.h"
#include "HuFormat.h"
#include "Money.h"

const QString PriceUpdateTitle = QStringLiteral("Termékár frissítése");
const QString NewElementTitle = QStringLiteral("Új termékelem");

QString ticketsRepricedText(int count)
{
    return QStringLiteral("A változtatásnak megfelelően, a még nem számlázott") + CR
           + QStringLiteral("termékjegyekből a terméklaphoz kapcsolódóan") + CR + QString::number(count)
           + QStringLiteral(" db termékjegy ára lett módosítva.");
}

QString wagesRecomputedText(int count)
{
    return QStringLiteral("A változtatásnak megfelelően, a rendszer talált") + CR + QString::number(count)
           + QStringLiteral(" db munka regisztrációt, melynek bérösszege") + CR
           + QStringLiteral("eltér a most meghatározottól, így ezeket átszámítja!");
}

QString wagesClosedText(int count)
{
    return QStringLiteral("A változtatásnak megfelelően, a rendszer talált") + CR + QString::number(count)
           + QStringLiteral(" db lezárt bérhónapba eső munka regisztrációt, melynek bérösszege") + CR
           + QStringLiteral("eltér a most meghatározottól, de a bérzárás miatt ezeket nem számítja át!");
}

namespace {
const QString kFailed = QStringLiteral("A termék árának frissítése nem sikerült.");

// The counts of an update that is in the database.
void tellCounts(PriceUpdate &r)
{
    if (r.tickets != 0)
        r.notices.append(Notice{ticketsRepricedText(r.tickets), QStringLiteral("Termékjegy módosítás"), Msg::Information});
    if (r.wages != 0)
        r.notices.append(Notice{wagesRecomputedText(r.wages), QStringLiteral("Bér módosítás"), Msg::Information});
    if (r.wagesClosed != 0)
        r.notices.append(Notice{wagesClosedText(r.wagesClosed), QStringLiteral("Bér módosítás"), Msg::Information});
}

// One critical notice: the reason first, then what was left unchanged.
void tellWhy(PriceUpdate &r, const QString &why, const QString &ending, const QString &title)
{
    r.notices.append(Notice{why + CR + ending, title, Msg::Critical});
}

// An empty, null or unreadable cell counts as 0.
int count(const QVariant &v) { return int(Money::number(v)); }
}

bool carryPriceOver(CadminADO &ado, CFieldList &fields, PriceUpdate &r, QString *why)
{
    // Returns false so that a failing step can leave with its reason in one statement; why may be
    // null.
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    QVariant sum;
    if (!ado.FirstCell(QStringLiteral("rpc_TermTetSumPar"), fields, &sum))
        return fail(kFailed);
    r.price = Money::number(sum);
    // Checked before the price goes into the fields or the database. A sum of 3000000000 stops
    // here with the allowed range in the message.
    if (!Money::fitsInt32(r.price))
        return fail(QStringLiteral("A termék ára (") + HuFormat::numberText(r.price)
                    + QStringLiteral(" Ft) nem tárolható: ") + Money::outOfRangeText()
                    + QStringLiteral(" Ft közötti lehet."));
    // The commands below take the same field list, so from here on they get the product's price as
    // EGYSAR. This overwrites the caller's value; a caller that needs the element's own price must
    // pass a copy.
    if (CField *f = fields.find(QStringLiteral("EGYSAR")))
        f->Value = r.price;
    if (!ado.Exec(QStringLiteral("rpc_UpdTermekAr"), fields))
        return fail(kFailed);

    QVariant tickets;
    if (!ado.FirstCell(QStringLiteral("rpc_GetTermJegyArNull"), fields, &tickets))
        return fail(kFailed);
    // The count is read before the update runs, and zero skips the update.
    r.tickets = count(tickets);
    if (r.tickets != 0 && !ado.Exec(QStringLiteral("rpc_UpdTermJegyAr"), fields))
        return fail(kFailed);

    // The wages to recompute, and those of closed months, which keep what was paid.
    CArray wages;
    if (ado.FillArray(QStringLiteral("rpc_GetTermJegyBer"), fields, wages) < 0)
        return fail(kFailed);
    // The array is indexed by column, then row: the first column holds the wages to recompute, the
    // second those of closed months. value() gives an empty default when there is no such cell, so
    // a result without rows counts as 0 for both.
    r.wages = count(wages.value(0).value(0));
    r.wagesClosed = count(wages.value(1).value(0));
    // Only the open registrations decide whether the update runs; the closed ones are merely
    // reported.
    if (r.wages != 0 && !ado.Exec(QStringLiteral("rpc_UpdTermJegyBer"), fields))
        return fail(kFailed);
    return true;
}

PriceUpdate updateProductPrice(CadminADO &ado, CFieldList &fields)
{
    PriceUpdate r;
    const QString ending = QStringLiteral("A terméklap ára, a termékjegyek ára és a bérek változatlanok maradtak; ")
                           + QStringLiteral("az elem módosítása után a termék árát újra kell számítani (nyissa meg és mentse az elemet).");
    CStatusBar &bar = ado.StatusBar();
    WaitOn(bar, QStringLiteral("Termékár frissítése..."));
    // Created before the transaction, so that messages from its start to its end are gathered.
    NoticeCollector told(ado);
    QString why;
    {
        // The block ends tr before the notices are taken below.
        DbTransaction tr(ado);
        if (!tr.begun())
            why = QStringLiteral("A termék árának frissítése nem kezdődhetett el.");
        else if (!carryPriceOver(ado, fields, r, &why))
            tr.rollback();
        else if (!(r.ok = tr.commit()))
            why = QStringLiteral("A termék árának frissítését az adatbázis nem fogadta el.");
    }
    WaitOff(bar);
    // This assignment replaces the whole list, so it must come before the calls that append to it.
    r.notices = told.take();
    // ok is set only from the result of the commit; a failed start or step leaves it false.
    if (r.ok) {
        tellCounts(r);
    } else {
        // Steps before the failing one may already have set counts, which must not be returned as
        // work done.
        r.tickets = r.wages = r.wagesClosed = 0;
        tellWhy(r, why, ending, PriceUpdateTitle);
    }
    return r;
}

PriceUpdate saveElement(CadminADO &ado, CRecord &element, ElementWrite what, int termid)
{
    PriceUpdate r;
    const bool insert = what == ElementWrite::Insert;
    const QString ending =
        insert ? QStringLiteral("Az új termékelem nem került mentésre; a termék ára, a termékjegyek ára és a bérek változatlanok maradtak.")
               : QStringLiteral("A termékelem változása nem került mentésre; a terméklap, a termékjegyek ára és a bérek változatlanok maradtak.");
    const QString title = insert ? NewElementTitle : PriceUpdateTitle;
    NoticeCollector told(ado);
    QString why;
    CStatusBar &bar = ado.StatusBar();
    {
        DbTransaction tr(ado);
        // Stays false unless the element's own write succeeded, and then the price update is not
        // tried.
        bool written = false;
        if (!tr.begun()) {
            if (insert)
                why = QStringLiteral("A mentés nem kezdődhetett el.");
        } else if (insert) {
            WaitOn(bar, QStringLiteral("Új adat mentése..."));
            // The insert hands back the key it produced.
            QVariant inserted;
            ado.FirstCell(element.InsSQL(), element.Fields(), &inserted);
            // Success is judged by the key: a missing or non-numeric cell gives 0, and only a
            // positive key counts as saved.
            const int key = inserted.isValid() ? inserted.toInt() : 0;
            WaitOff(bar);
            if (key > 0) {
                // Set before the fields are copied below, so that the price update's queries get
                // the new key as well.
                if (CField *f = element.Fields().find(QStringLiteral("TERMTID")))
                    f->Value = key;
                written = true;
            } else {
                why = QStringLiteral("A termékelem mentése nem sikerült.");
            }
        } else {
            written = what == ElementWrite::Update ? element.Update() : element.Delete();
        }
        if (written) {
            // The update writes the product's price into the fields it is
            // given; an inserted or updated element keeps its own.
            CFieldList params = element.Fields();
            // With the default 0 nothing is added, and the record's own TERMID has to serve.
            if (termid > 0)
                params.add(QStringLiteral("TERMID"), termid, FieldType::Int32);
            if (!carryPriceOver(ado, params, r, &why))
                tr.rollback();
            else if (!(r.ok = tr.commit()) && insert)
                why = QStringLiteral("A mentést az adatbázis nem fogadta el.");
        }
    }
    r.notices = told.take();
    if (r.ok) {
        tellCounts(r);
    } else {
        r.tickets = r.wages = r.wagesClosed = 0;
        // The reason is empty when an update or delete could not begin, write or commit; then the
        // collected messages stand alone. A failed price step gives a reason for all three kinds
        // of write.
        if (!why.isEmpty())
            tellWhy(r, why, ending, title);
    }
    return r;
}
