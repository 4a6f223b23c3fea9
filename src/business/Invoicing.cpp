#include "Invoicing.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DbTransaction.h"

#include <algorithm>

const QString InvoicingTitle = QStringLiteral("Regisztrálás");

namespace {
const QString kCount = QStringLiteral("rpc_GetSzamlaReg");
const QString kRegister = QStringLiteral("rpc_UpdSzamlaReg");
const QString kKeys = QStringLiteral("KULCSOK");

// The registration inside its transaction: the tickets it marked, compared
// with the printed ones key by key.
InvoiceRegistration::Outcome mark(CadminADO &ado, CFieldList &params, const InvoiceSet &printed, int *registered)
{
    DbTransaction tr(ado);
    if (!tr.begun())
        return InvoiceRegistration::Failed;
    CFieldList stamped = invoiceParams(params, printed);
    stamped.add(QStringLiteral("ADATUM"), QVariant(), FieldType::Date);  // a write carries the day and the user
    int marked = 0;
    bool same = true;
    DbRows rows;
    rows.onRow = [&](const QVector<QVariant> &row) {
        ++marked;
        const auto it = printed.nets.constFind(row.value(0).toInt());
        same = same && it != printed.nets.constEnd() && *it == row.value(1).toDouble();
    };
    ado.StatusBar().ServerGo();
    auto cmd = ado.MakeCommand(kRegister, stamped);
    const bool ok = cmd && cmd->Execute(&rows);
    ado.StatusBar().ServerHalt();
    if (!ok) {
        ado.ErrorLog(QStringLiteral("( registerInvoicing() function )"), kRegister);
        return InvoiceRegistration::Failed;
    }
    // A printed ticket invoiced or deleted since, or with another net: the
    // invoice no longer tells what would be registered.
    if (!same || marked != printed.count())
        return InvoiceRegistration::ChangedSincePrint;
    if (!tr.commit())
        return InvoiceRegistration::Failed;
    *registered = marked;
    return InvoiceRegistration::Registered;
}
}

QString InvoiceSet::keys() const
{
    // In key order, so that the same set always reads the same.
    QList<int> sorted = nets.keys();
    std::sort(sorted.begin(), sorted.end());
    QString s;
    s.reserve(sorted.size() * 8 + 2);
    s += QLatin1Char('[');
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i > 0)
            s += QLatin1Char(',');
        s += QString::number(sorted[i]);
    }
    return s + QLatin1Char(']');
}

bool countInvoiceable(CadminADO &ado, CFieldList &params, InvoiceSet *out)
{
    CArray rows;
    const int n = ado.FillArray(kCount, params, rows);
    if (n < 0)
        return false;
    *out = InvoiceSet{};
    // Columns: the count, the key, the net value.
    if (rows.size() >= 3)
        for (int i = 0; i < rows[1].size(); ++i)
            out->nets.insert(rows[1][i].toInt(), rows[2].value(i).toDouble());
    return true;
}

CFieldList invoiceParams(const CFieldList &params, const InvoiceSet &printed)
{
    CFieldList p = params;
    if (CField *k = p.find(kKeys))
        k->Value = printed.keys();
    else
        p.add(kKeys, printed.keys(), FieldType::Text);
    return p;
}

InvoiceRegistration registerInvoicing(CadminADO &ado, CFieldList &params, const InvoiceSet &printed)
{
    InvoiceRegistration r;
    NoticeCollector told(ado);
    r.outcome = printed.count() == 0 ? InvoiceRegistration::NothingToRegister
                                     : mark(ado, params, printed, &r.registered);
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
