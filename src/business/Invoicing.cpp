#include "Invoicing.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DbTransaction.h"

const QString InvoicingTitle = QStringLiteral("Regisztrálás");

namespace {
const QString kCount = QStringLiteral("rpc_GetSzamlaReg");
const QString kRegister = QStringLiteral("rpc_UpdSzamlaReg");

// The registration inside its transaction: the tickets it marked, compared
// with the printed ones.
InvoiceRegistration::Outcome mark(CadminADO &ado, CFieldList &params, const InvoiceSet &printed, int *registered)
{
    DbTransaction tr(ado);
    if (!tr.begun())
        return InvoiceRegistration::Failed;
    CFieldList stamped = params;
    stamped.add(QStringLiteral("ADATUM"), QVariant(), FieldType::Date);  // a write carries the day and the user
    // Summed as the rows arrive; thousands of keys need not be kept.
    InvoiceSet marked;
    DbRows rows;
    rows.onRow = [&marked](const QVector<QVariant> &row) {
        ++marked.count;
        marked.keySum += row.value(0).toDouble();
        marked.netSum += row.value(1).toDouble();
    };
    ado.StatusBar().ServerGo();
    auto cmd = ado.MakeCommand(kRegister, stamped);
    const bool ok = cmd && cmd->Execute(&rows);
    ado.StatusBar().ServerHalt();
    if (!ok) {
        ado.ErrorLog(QStringLiteral("( registerInvoicing() function )"), kRegister);
        return InvoiceRegistration::Failed;
    }
    if (marked.count == 0)
        return InvoiceRegistration::NothingToRegister;
    if (!marked.sameAs(printed))
        return InvoiceRegistration::ChangedSincePrint;
    if (!tr.commit())
        return InvoiceRegistration::Failed;
    *registered = marked.count;
    return InvoiceRegistration::Registered;
}
}

bool countInvoiceable(CadminADO &ado, CFieldList &params, InvoiceSet *out)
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

InvoiceRegistration registerInvoicing(CadminADO &ado, CFieldList &params, const InvoiceSet &printed)
{
    InvoiceRegistration r;
    NoticeCollector told(ado);
    r.outcome = mark(ado, params, printed, &r.registered);
    r.notices = told.take();
    QString text;
    switch (r.outcome) {
    case InvoiceRegistration::NothingToRegister:
        text = QStringLiteral("Nem talált a rendszer regisztrálható termékjegy tételt.");
        break;
    case InvoiceRegistration::ChangedSincePrint:
        // Another workstation changed the tickets since the print: what was
        // printed is not what would be registered.
        text = QStringLiteral("A nyomtatás óta megváltoztak a számlázható termékjegyek.") + CR
               + QStringLiteral("Nyomtassa ki újra a számlát, és utána regisztráljon!");
        break;
    case InvoiceRegistration::Registered:
        text = QStringLiteral("Az számlázás ténye ") + QString::number(r.registered)
               + QStringLiteral(" darab termékjegyen lett regisztrálva.");
        break;
    case InvoiceRegistration::Failed:
        break;
    }
    if (!text.isEmpty())
        r.notices.append(Notice{text, InvoicingTitle, Msg::Exclamation});
    return r;
}
