#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The order of a work program that keeps the deadlines and changes colour on
// the line as seldom as they allow. No database: the unit that reads the open
// tickets and numbers the accepted order is WorkProgramProposal.
//
// Time is counted in working days (Monday to Friday) from the program's day,
// which is day 0 whatever day of the week it is. The line finishes perDay
// tickets a day: the ticket at position p (from 0) is done on day p / perDay.
// A ticket keeps its deadline when it is done on a day not after the deadline.
//
// The order by deadline alone (deadline, then ticket number; tickets without
// a deadline last) is the reference: it keeps every deadline whenever any
// order does. The proposal never lets a ticket finish later than both its
// deadline and its day in the reference, so a ticket the reference keeps on
// time stays on time, and a late one (its deadline passed: it comes first in
// the reference) is not pushed further back. Within that freedom it runs each
// colour as long as it can, and it is never worse than the reference: when it
// would need more colour changes, the reference is proposed.
struct ProposalTicket
{
    int key = 0;     // the ticket's number, the last tie-break of the reference
    QDate deadline;  // invalid: no deadline
    QString colour;  // tickets of one colour follow each other without a change
};

struct ProposalSettings
{
    QDate day;       // the program's first day
    int perDay = 10; // tickets the line finishes in one working day (at least 1)
};

struct ProgramProposal
{
    QList<int> order;       // positions of the input tickets, in the proposed order
    QList<int> byDeadline;  // the same tickets by deadline alone
    int changes = 0;        // colour changes along order
    int deadlineChanges = 0;
    int late = 0;           // tickets done after their deadline along order
    int lateByDeadline = 0;
};

namespace ProposalTime {
// Larger than any day a program reaches: the day limit of a ticket without a deadline.
constexpr int NoDeadline = 1 << 30;
// The working day (0: the program's day) on which position pos is done.
int dayOfPosition(int pos, int perDay);
// The last working day that keeps the deadline: -1 when it was before the
// program's day, NoDeadline when there is none. A deadline on a weekend is
// kept by the Friday before it.
int deadlineDay(const QDate &deadline, const QDate &day);
}

// Colour changes between neighbours along the order (indexes into tickets).
int colourChanges(const QList<ProposalTicket> &tickets, const QList<int> &order);
// Tickets done after their deadline along the order.
int lateTickets(const QList<ProposalTicket> &tickets, const QList<int> &order, const ProposalSettings &settings);

ProgramProposal proposeProgram(const QList<ProposalTicket> &tickets, const ProposalSettings &settings);
