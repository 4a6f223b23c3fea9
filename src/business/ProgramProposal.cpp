#include "ProgramProposal.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace ProposalTime {
int dayOfPosition(int pos, int perDay) { return pos / std::max(perDay, 1); }

int deadlineDay(const QDate &deadline, const QDate &day)
{
    if (!deadline.isValid())
        return NoDeadline;
    const qint64 span = day.daysTo(deadline);
    if (span < 0)
        return -1;
    // Working days after the program's day up to the deadline.
    qint64 days = span / 7 * 5;
    for (qint64 i = 1; i <= span % 7; ++i)
        days += day.addDays(span / 7 * 7 + i).dayOfWeek() <= 5;
    return int(std::min<qint64>(days, NoDeadline - 1));
}
}

int colourChanges(const QList<ProposalTicket> &tickets, const QList<int> &order)
{
    int n = 0;
    for (int i = 1; i < order.size(); ++i)
        n += tickets[order[i]].colour != tickets[order[i - 1]].colour;
    return n;
}

int lateTickets(const QList<ProposalTicket> &tickets, const QList<int> &order, const ProposalSettings &settings)
{
    int n = 0;
    for (int p = 0; p < order.size(); ++p)
        n += ProposalTime::dayOfPosition(p, settings.perDay)
             > ProposalTime::deadlineDay(tickets[order[p]].deadline, settings.day);
    return n;
}

ProgramProposal proposeProgram(const QList<ProposalTicket> &tickets, const ProposalSettings &settings)
{
    ProgramProposal r;
    const int n = int(tickets.size());
    const int perDay = std::max(settings.perDay, 1);

    // The reference: by deadline, tickets without one last, then by number.
    QList<int> ref(n);
    std::iota(ref.begin(), ref.end(), 0);
    std::stable_sort(ref.begin(), ref.end(), [&](int a, int b) {
        const QDate &da = tickets[a].deadline, &db = tickets[b].deadline;
        if (da.isValid() != db.isValid())
            return da.isValid();
        if (da != db)
            return da < db;
        return tickets[a].key < tickets[b].key;
    });
    r.byDeadline = ref;
    r.deadlineChanges = colourChanges(tickets, ref);
    r.lateByDeadline = lateTickets(tickets, ref, settings);

    // The last position each ticket may take: the end of the later of its
    // deadline's day and its day in the reference.
    QList<int> refPos(n), lastPos(n);
    for (int p = 0; p < n; ++p)
        refPos[ref[p]] = p;
    for (int i = 0; i < n; ++i) {
        const int deadline = ProposalTime::deadlineDay(tickets[i].deadline, settings.day);
        const int limitDay = std::max(deadline, ProposalTime::dayOfPosition(refPos[i], perDay));
        lastPos[i] = limitDay >= n / perDay + 1 ? n - 1 : std::min(n - 1, (limitDay + 1) * perDay - 1);
    }
    const auto urgentFirst = [&](int a, int b) {
        return lastPos[a] != lastPos[b] ? lastPos[a] < lastPos[b] : refPos[a] < refPos[b];
    };
    QList<int> urgent(n);
    std::iota(urgent.begin(), urgent.end(), 0);
    std::sort(urgent.begin(), urgent.end(), urgentFirst);
    // Each colour's tickets, most urgent first, with the next one not yet placed.
    QHash<QString, QList<int>> byColour;
    for (int i : std::as_const(urgent))
        byColour[tickets[i].colour].append(i);
    QHash<QString, int> nextOfColour;
    QList<bool> placed(n, false);
    int urgentHead = 0;

    // Whether the tickets left after t, most urgent first from position pos + 1,
    // still fit their last positions. In a state where they all fit, taking the
    // most urgent ticket of a colour leaves the best chance of the rest fitting.
    const auto restFits = [&](int pos, int t) {
        int at = pos + 1;
        for (int k = urgentHead; k < n; ++k) {
            const int u = urgent[k];
            if (placed[u] || u == t)
                continue;
            if (lastPos[u] < at)
                return false;
            ++at;
        }
        return true;
    };

    QList<int> order;
    order.reserve(n);
    QString colour;
    bool running = false;
    for (int pos = 0; pos < n; ++pos) {
        int pick = -1;
        if (running) {
            const QList<int> &same = byColour[colour];
            int &next = nextOfColour[colour];
            while (next < same.size() && placed[same[next]])
                ++next;
            if (next < same.size() && restFits(pos, same[next]))
                pick = same[next];
        }
        if (pick < 0) {
            // The colour is done or must give way: the most urgent ticket goes next.
            while (placed[urgent[urgentHead]])
                ++urgentHead;
            pick = urgent[urgentHead];
        }
        placed[pick] = true;
        order.append(pick);
        colour = tickets[pick].colour;
        running = true;
    }

    r.order = order;
    r.changes = colourChanges(tickets, order);
    if (r.changes > r.deadlineChanges) {
        r.order = ref;
        r.changes = r.deadlineChanges;
    }
    r.late = lateTickets(tickets, r.order, settings);
    return r;
}
