/*
 * Inserts a ticket in a transaction of its own and reports the key its insert returned.
 */
#include "TicketSaving.h"
#include "CRecord.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DbTransaction.h"

TicketInsert insertTicket(CadminADO &ado, CRecord &record)
{
    TicketInsert r;
    CStatusBar &bar = ado.StatusBar();
    WaitOn(bar, QStringLiteral("Új adat mentése..."));
    NoticeCollector told(ado);
    {
        DbTransaction tr(ado);
        if (tr.begun()) {
            QVariant key;
            const bool ok = ado.FirstCell(record.InsSQL(), record.Fields(), &key);
            r.key = key.isValid() ? key.toInt() : 0;
            r.saved = tr.finish(ok);
        }
    }
    WaitOff(bar);
    r.notices = told.take();
    // A key read before a failed finish belongs to no saved ticket, so it is dropped; the record
    // gets its key only after success.
    if (!r.saved)
        r.key = 0;
    else if (r.key > 0)
        if (CField *f = record.Fields().find(QStringLiteral("TERMJEGYID")))
            f->Value = r.key;
    return r;
}
