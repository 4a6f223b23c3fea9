/*
 * Puts tickets on the work program or takes them off, singly or as a batch. step and
 * putOnWorkProgramInOrder take the same path: hold the database lock, begin a transaction under
 * it, get a position from nextPosition, write, commit. A failure on the way leaves the lambda
 * early with done still false. The notices are put together only after the lambda has ended.
 */
#include "WorkProgram.h"
#include "CadminADO.h"
#include "DbTransaction.h"
#include "Money.h"

const QString WorkProgramTitle = QStringLiteral("Munkaprogram");
const QString WorkProgramDone = QStringLiteral("Munkaprogramra kijelölve!");

namespace {
const int kLastPosition = 32767;  // the column is 16-bit

// The next free position, after numbering the program afresh when count
// tickets would not fit; 0 when it could not be read (told) or the program is full.
int nextPosition(CadminADO &ado, Notices *why, int count = 1)
{
    // Runs under the caller's lock and transaction: the position stays free only while the lock is
    // held, and a renumbering belongs to the same unit as the write that follows.
    CFieldList none;
    QVariant v;
    bool found = false;
    if (!ado.FirstCell(QStringLiteral("rpc_GetMunkaRegSorsz"), none, &v, &found) || !found)
        return 0;
    double next = Money::number(v);
    // Room is checked for the whole batch: from 32760, 10 tickets would end at 32769, past the
    // last position, so the program is renumbered first.
    if (next + count - 1 > kLastPosition) {
        CArray renumbered;
        const int n = ado.FillArray(QStringLiteral("rpc_UpdMunkaRegSorrend"), none, renumbered);
        if (n < 0)
            return 0;
        // The count returned is that of the renumbered tickets, which now hold 1 to n.
        next = n + 1;
    }
    // Checked again, since even a freshly numbered program may lack room for count more.
    if (next < 1 || next + count - 1 > kLastPosition) {
        why->append(Notice{QStringLiteral("A munkaprogram megtelt: legfeljebb ") + QString::number(kLastPosition)
                               + QStringLiteral(" termékjegy lehet benne egyszerre.") + CR
                               + QStringLiteral("Vegyen le róla elkészült termékjegyeket!"),
                           WorkProgramTitle, Msg::Exclamation});
        return 0;
    }
    return int(next);
}

WorkProgramStep step(CadminADO &ado, int ticket, bool takeOff)
{
    WorkProgramStep r;
    NoticeCollector told(ado);
    Notices why;
    // The lambda lets each failure return early while the notices below are still assembled.
    // Inside it the lock is declared before the transaction, so it is destroyed after it: no other
    // workstation gets the lock while this transaction is still open.
    [&] {
        DbLock lock(ado, QStringLiteral("rpc_MunkaRegZar"), QStringLiteral("rpc_MunkaRegZarFel"), CFieldList());
        if (!lock.held())
            return;
        DbTransaction tr(ado);
        if (!tr.begun())
            return;
        const int next = nextPosition(ado, &why);
        if (next <= 0)
            return;
        CFieldList p;
        p.add(QStringLiteral("TERMJEGYID"), ticket, FieldType::Int32);
        p.add(QStringLiteral("SORSZAM"), next, FieldType::Int16);
        QVariant key;
        bool found = false;
        if (!ado.FirstCell(takeOff ? QStringLiteral("rpc_UpdMunkaRegRE") : QStringLiteral("rpc_UpdMunkaReg"), p, &key,
                           &found))
            return;
        if (!found) {
            // Another workstation deleted the ticket (or took it off) meanwhile.
            if (!takeOff)
                why.append(Notice{QStringLiteral("A(z) ") + QString::number(ticket)
                                      + QStringLiteral(" számú termékjegy időközben törlődött, nem került a munkaprogramra."),
                                  WorkProgramTitle, Msg::Exclamation});
            return;
        }
        if (tr.commit()) {
            r.done = true;
            r.position = next;
        }
    }();
    r.notices = told.take() + why;
    if (r.done && !takeOff)
        r.notices.append(Notice{WorkProgramDone, WorkProgramTitle, Msg::Information});
    return r;
}
}

WorkProgramStep putOnWorkProgram(CadminADO &ado, int ticket) { return step(ado, ticket, false); }
WorkProgramStep takeOffWorkProgram(CadminADO &ado, int ticket) { return step(ado, ticket, true); }

WorkProgramBatch putOnWorkProgramInOrder(CadminADO &ado, const QList<int> &tickets)
{
    WorkProgramBatch r;
    if (tickets.isEmpty())
        return r;
    NoticeCollector told(ado);
    Notices why;
    [&] {
        DbLock lock(ado, QStringLiteral("rpc_MunkaRegZar"), QStringLiteral("rpc_MunkaRegZarFel"), CFieldList());
        if (!lock.held())
            return;
        DbTransaction tr(ado);
        if (!tr.begun())
            return;
        // Room for all tickets is secured at once, so no renumbering can fall between two of them.
        const int first = nextPosition(ado, &why, int(tickets.size()));
        if (first <= 0)
            return;
        // Kept local until the commit, so a failed batch reports no ticket as placed or skipped.
        QList<int> placed, skipped;
        for (const int ticket : tickets) {
            CFieldList p;
            p.add(QStringLiteral("TERMJEGYID"), ticket, FieldType::Int32);
            // Counting only the placed tickets closes the gaps: from 8, with the second of three
            // tickets skipped, the first gets 8 and the third 9.
            p.add(QStringLiteral("SORSZAM"), first + int(placed.size()), FieldType::Int16);
            QVariant key;
            bool found = false;
            if (!ado.FirstCell(QStringLiteral("rpc_UpdMunkaRegUj"), p, &key, &found))
                return;
            (found ? placed : skipped).append(ticket);
        }
        if (tr.commit()) {
            r.done = true;
            r.placed = placed;
            r.skipped = skipped;
            r.first = placed.isEmpty() ? 0 : first;
        }
    }();
    r.notices = told.take() + why;
    if (!r.skipped.isEmpty()) {
        QStringList numbers;
        for (const int t : std::as_const(r.skipped))
            numbers << QString::number(t);
        r.notices.append(Notice{QStringLiteral("A(z) ") + numbers.join(QStringLiteral(", "))
                                    + QStringLiteral(" számú termékjegyet időközben törölték vagy munkaprogramra tették,")
                                    + CR + QStringLiteral("ezért nem került a munkaprogramra a javaslat szerint."),
                                WorkProgramTitle, Msg::Exclamation});
    }
    // A batch whose tickets were all skipped still commits and is done, but has no range to
    // report. Otherwise 3 tickets from position 8 are reported as 8–10.
    if (r.done && !r.placed.isEmpty())
        r.notices.append(Notice{QStringLiteral("%1 termékjegy munkaprogramra kijelölve, a(z) %2–%3. helyre.")
                                    .arg(r.placed.size())
                                    .arg(r.first)
                                    .arg(r.first + r.placed.size() - 1),
                                WorkProgramTitle, Msg::Information});
    return r;
}
