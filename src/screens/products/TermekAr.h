#pragma once
#include "CField.h"

class CadminADO;

// The product's price after one of its elements changed, carried over to the
// tickets not yet invoiced and to the wages of the work registered on its
// elements. All three updates run in one transaction: a workstation either
// sees the new price on the sheet and on its tickets, or neither.
namespace TermekAr {

struct Result
{
    bool ok = false;
    double price = 0;  // the product's new price
    int tickets = 0;   // tickets repriced
    int wages = 0;     // work registrations whose wage was recomputed
};

// The three updates inside a transaction the caller holds, without a word to
// the user; false with why set when a step failed (the caller rolls back).
bool Carry(CadminADO &ado, CFieldList &fields, Result &r, QString *why);
// Tells the counts of an update that is in the database.
void TellCounts(const Result &r);

// fields: the element's record (TERMID is what the queries need); its EGYSAR
// becomes the product's price. Tells the user the counts once the change is
// committed, and tells why when nothing changed.
Result FejArFrissit(CadminADO &ado, CFieldList &fields);

extern const QString FailTitle;  // "Termékár frissítése"
QString TicketMessage(int count);
QString WageMessage(int count);

}
