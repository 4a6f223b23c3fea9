#pragma once
#include "CField.h"
#include "UiServices.h"

class CadminADO;
class CRecord;

// The product's price after one of its elements changed, carried over to the
// tickets not yet invoiced and to the wages of the work registered on its
// elements. The updates run in one transaction with the element's own write:
// a workstation either sees the new price on the sheet and on its tickets, or
// neither.
struct PriceUpdate
{
    bool ok = false;
    double price = 0;  // the product's new price
    int tickets = 0;   // tickets repriced
    int wages = 0;     // work registrations whose wage was recomputed
    int wagesClosed = 0;  // registrations of closed months whose wage differs, left as paid
    Notices notices;   // the counts once committed, or why nothing changed
};

// The three updates inside a transaction the caller holds, without a word to
// the user; false with why set when a step failed (the caller rolls back).
// fields: the element's record (TERMID is what the queries need); its EGYSAR
// becomes the product's price.
bool carryPriceOver(CadminADO &ado, CFieldList &fields, PriceUpdate &r, QString *why);

// The product's price update on its own, in its own transaction.
PriceUpdate updateProductPrice(CadminADO &ado, CFieldList &fields);

// An element's insert, update or delete together with the price update.
// termid: the product of a deleted element (its record may not hold it).
// An insert gives the element the key its insert produced (TERMTID).
enum class ElementWrite { Insert, Update, Delete };
PriceUpdate saveElement(CadminADO &ado, CRecord &element, ElementWrite what, int termid = 0);

extern const QString PriceUpdateTitle;  // "Termékár frissítése"
extern const QString NewElementTitle;   // "Új termékelem"
QString ticketsRepricedText(int count);
QString wagesRecomputedText(int count);
QString wagesClosedText(int count);
