#pragma once
#include "CField.h"
#include "UiServices.h"

#include <QtGlobal>

class CadminADO;

// The not yet invoiced, printable tickets of the filters and month: their
// number, and what tells that set apart from another (keys and net values).
struct InvoiceSet
{
    int count = 0;
    double keySum = 0;
    double netSum = 0;
    // The same tickets: count and keys exactly, the net values up to the
    // rounding of summing them in another order.
    bool sameAs(const InvoiceSet &o) const
    {
        return count == o.count && keySum == o.keySum && qAbs(netSum - o.netSum) <= 1e-6 * qMax(1.0, qAbs(netSum));
    }
};
// False when the count could not be read (the failure was told).
bool countInvoiceable(CadminADO &ado, CFieldList &params, InvoiceSet *out);

// Registers the invoicing on the tickets the filters select, in one
// transaction that is kept only when they are exactly the printed ones
// (all or nothing).
struct InvoiceRegistration
{
    enum Outcome { Registered, NothingToRegister, ChangedSincePrint, Failed } outcome = Failed;
    int registered = 0;  // tickets marked
    Notices notices;     // what the user must be told, the outcome included
};
InvoiceRegistration registerInvoicing(CadminADO &ado, CFieldList &params, const InvoiceSet &printed);

extern const QString InvoicingTitle;  // "Regisztrálás"
