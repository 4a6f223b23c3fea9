#pragma once
#include "CField.h"

#include <QString>
#include <QtGlobal>

class CadminADO;
class CRecord;

// The ticket writes that go beyond one record's insert or update: the new
// ticket with the key its own insert produced, and the invoicing
// registration, each in one transaction.
namespace TicketStore {

// Saves a new ticket; its key (0: saved, key unknown), or -1 when nothing
// was saved (the failure was reported).
int InsertTicket(CadminADO &ado, CRecord &record);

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
// False when the count could not be read (the error was reported).
bool CountInvoiceable(CadminADO &ado, CFieldList &params, InvoiceSet *out);

enum class RegResult { Registered, NothingToRegister, ChangedSincePrint, Failed };
// Registers the invoicing on the tickets the filters select, in one
// transaction that is kept only when they are exactly the printed ones
// (all or nothing). registered: the number of tickets marked.
RegResult RegisterInvoicing(CadminADO &ado, CFieldList &params, const InvoiceSet &printed, int *registered);

}
