#include "TicketStore.h"
#include "CRecord.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "UiServices.h"

namespace TicketStore {

namespace {
const QString kCount = QStringLiteral("rpc_GetSzamlaReg");

const QString kRegister = QStringLiteral("rpc_UpdSzamlaReg");

bool count(CadminADO &ado, CFieldList &params, InvoiceSet *out)
{
    CArray rows;
    const int n = ado.FillArray(kCount, params, rows);
    if (n < 0)
        return false;
    *out = InvoiceSet{};
    if (n > 0 && !rows.isEmpty()) {
        out->count = rows[0][0].toInt();
        if (rows.size() > 1)
            out->keySum = rows[1][0].toDouble();
        if (rows.size() > 2)
            out->netSum = rows[2][0].toDouble();
    }
    return true;
}
}

int InsertTicket(CadminADO &ado, CRecord &record)
{
    CStatusBar &bar = ado.StatusBar();
    WaitOn(bar, QStringLiteral("Új adat mentése..."));
    if (!ado.TransBegun()) {
        WaitOff(bar);
        return -1;
    }
    // The insert hands back the key it produced: another workstation's
    // ticket saved meanwhile cannot be taken for this one.
    CArray rows;
    const int n = ado.FillArray(record.InsSQL(), record.Fields(), rows);
    int key = 0;  // saved, but no key came back
    if (n > 0 && !rows.isEmpty() && rows[0][0].isValid())
        key = rows[0][0].toInt();
    if (n < 0) {
        ado.RollbackTrans();
        WaitOff(bar);
        return -1;
    }
    ado.CommitTrans();
    WaitOff(bar);
    if (!ado.LastTransOk())
        return -1;
    if (key > 0)
        if (CField *f = record.Fields().find(QStringLiteral("TERMJEGYID")))
            f->Value = key;
    return key;
}

bool CountInvoiceable(CadminADO &ado, CFieldList &params, InvoiceSet *out)
{
    return count(ado, params, out);
}

RegResult RegisterInvoicing(CadminADO &ado, CFieldList &params, const InvoiceSet &printed, int *registered)
{
    *registered = 0;
    if (!ado.TransBegun())
        return RegResult::Failed;
    // The registration hands back the tickets it marked; in the same
    // transaction they are compared with the printed ones, and kept only
    // when they are exactly those.
    CFieldList stamped = params;
    stamped.add(QStringLiteral("ADATUM"), QVariant(), FieldType::Date);  // a write carries the day and the user
    // Summed as the rows arrive; thousands of keys need not be kept.
    InvoiceSet marked;
    bool netKnown = false;
    DbRows rows;
    rows.onRow = [&marked, &netKnown](const QVector<QVariant> &row) {
        ++marked.count;
        marked.keySum += row.value(0).toDouble();
        if (row.size() > 1) {
            netKnown = true;
            marked.netSum += row[1].toDouble();
        }
    };
    ado.StatusBar().ServerGo();
    ado.GetCnn().resetTally();
    auto cmd = ado.MakeCommand(kRegister, stamped);
    const bool ok = cmd && cmd->Execute(&rows);
    ado.StatusBar().ServerHalt();
    // The embedded engine counts the rows as it writes them instead.
    if (const DbConnection::Tally t = ado.GetCnn().tally(); t.count > 0) {
        marked.count += t.count;
        marked.keySum += t.keys;
        marked.netSum += t.values;
        netKnown = true;
    }
    if (!ok) {
        ado.ErrorLog(QStringLiteral("( TicketStore::RegisterInvoicing() function )"), kRegister);
        ado.RollbackTrans();
        return RegResult::Failed;
    }
    const int n = marked.count;
    if (!netKnown)
        marked.netSum = printed.netSum;  // only the keys came back
    if (n == 0) {
        ado.RollbackTrans();
        return RegResult::NothingToRegister;
    }
    if (!marked.sameAs(printed)) {
        ado.RollbackTrans();
        return RegResult::ChangedSincePrint;
    }
    ado.CommitTrans();
    if (!ado.LastTransOk())
        return RegResult::Failed;
    *registered = n;
    return RegResult::Registered;
}

}
