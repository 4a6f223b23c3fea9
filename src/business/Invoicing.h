#pragma once
#include "CField.h"
#include "UiServices.h"

#include <QHash>
#include <QString>

class CadminADO;

// The not yet invoiced, printable tickets of the filters and month as they
// were counted for the print: each key with its net value. The print shows
// exactly these and the registration marks exactly these.
struct InvoiceSet
{
    QHash<int, double> nets;  // key → net value
    int count() const { return int(nets.size()); }
    // The keys as a JSON array ("[12,15]"), bound as one text.
    QString keys() const;
};
// False when the count could not be read (the failure was told).
bool countInvoiceable(CadminADO &ado, CFieldList &params, InvoiceSet *out);
// The filters with the set's keys (KULCSOK), as the print and the registration take them.
CFieldList invoiceParams(const CFieldList &params, const InvoiceSet &printed);

// Registers the invoicing on the printed tickets, in one transaction that is
// kept only when every one of them is still to invoice with the net it was
// printed with (all or nothing).
struct InvoiceRegistration
{
    enum Outcome { Registered, NothingToRegister, ChangedSincePrint, Failed } outcome = Failed;
    int registered = 0;  // tickets marked
    Notices notices;     // what the user must be told, the outcome included
};
InvoiceRegistration registerInvoicing(CadminADO &ado, CFieldList &params, const InvoiceSet &printed);

extern const QString InvoicingTitle;  // "Regisztrálás"
