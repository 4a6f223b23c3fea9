/*
 * Writes one work registration under a ticket lock and inside a transaction. The inner function
 * returns at the first failure; the outer one takes the notices and adds the limit text only after
 * it has returned, when the lock and transaction objects are gone.
 */
#include "WorkRegistration.h"
#include "CRecord.h"
#include "CadminADO.h"
#include "DbTransaction.h"
#include "Money.h"

namespace {
RegistrationSave::Outcome save(CadminADO &ado, CRecord &record, bool update, WorkLimit *limit)
{
    CFieldList &fields = record.Fields();
    CFieldList lockParams;
    lockParams.add(QStringLiteral("TERMJEGYID"), fields.value(QStringLiteral("TERMJEGYID")), FieldType::Int32);
    // Declared before the transaction, so it is destroyed after it and outlasts it on every return
    // path.
    DbLock lock(ado, QStringLiteral("rpc_TermJegyZar"), QStringLiteral("rpc_TermJegyZarFel"), lockParams);
    if (!lock.held())
        return RegistrationSave::Failed;
    DbTransaction tr(ado);
    if (!tr.begun())
        return RegistrationSave::Failed;
    *limit = readWorkLimit(ado, fields);
    if (!limit->read)
        return RegistrationSave::Failed;
    // The limit is already in the caller's structure here, which lets the refusal text quote it.
    if (limit->exceeds(Money::number(fields.value(QStringLiteral("MENNY")))))
        return RegistrationSave::OverLimit;
    if (!(update ? record.Update() : record.Insert()))
        return RegistrationSave::Failed;
    return tr.commit() ? RegistrationSave::Saved : RegistrationSave::Failed;
}
}

RegistrationSave saveRegistration(CadminADO &ado, CRecord &record, bool update)
{
    RegistrationSave r;
    NoticeCollector told(ado);
    r.outcome = save(ado, record, update, &r.limit);
    r.notices = told.take();
    if (r.outcome == RegistrationSave::OverLimit)
        r.notices.append(Notice{workLimitText(r.limit), WorkLimitTitle, Msg::Critical});
    return r;
}
