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
            CArray rows;
            const int n = ado.FillArray(record.InsSQL(), record.Fields(), rows);
            if (n > 0 && !rows.isEmpty() && !rows[0].isEmpty() && rows[0][0].isValid())
                r.key = rows[0][0].toInt();
            r.saved = tr.finish(n >= 0);
        }
    }
    WaitOff(bar);
    r.notices = told.take();
    if (!r.saved)
        r.key = 0;
    else if (r.key > 0)
        if (CField *f = record.Fields().find(QStringLiteral("TERMJEGYID")))
            f->Value = r.key;
    return r;
}
