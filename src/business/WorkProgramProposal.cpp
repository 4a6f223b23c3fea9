/*
 * Runs one parameterised query for the open tickets and turns its rows into input for the
 * proposal. readOpenTickets also gathers the notices raised meanwhile, and proposalTickets keeps
 * each ticket's key, deadline and derived colour, in the order given.
 */
#include "WorkProgramProposal.h"
#include "CadminADO.h"
#include "Money.h"

const int DefaultTicketsPerDay = 8;

OpenTickets readOpenTickets(CadminADO &ado, CFieldList &params)
{
    OpenTickets r;
    NoticeCollector told(ado);
    const QString query = QStringLiteral("viw_MunkaJavaslat");
    DbRows rows;
    if (auto cmd = ado.MakeCommand(query, params)) {
        r.ok = cmd->Execute(&rows);
        if (!r.ok)
            ado.ErrorLog(QStringLiteral("( readOpenTickets() function )"), query);
    }
    if (r.ok)
        for (const auto &row : std::as_const(rows.rows)) {
            // Columns are read by position, so a change in the query's column order must be
            // followed here.
            OpenTicket t;
            t.key = row.value(0).toInt();
            t.deadline = row.value(1).toDate();
            t.paint = row.value(2).toInt();
            t.ral = row.value(3).toString();
            t.type = row.value(4).toString();
            t.customer = row.value(5).toString();
            t.product = row.value(6).toString();
            t.quantity = int(Money::number(row.value(7)));
            r.tickets << t;
        }
    r.notices = told.take();
    return r;
}

QString lineColour(const OpenTicket &t)
{
    // "ral 9005 " becomes "RAL9005" and then "9005"; an empty text, or just "RAL", with paint 12
    // gives "#12".
    QString c = t.ral.toUpper();
    c.remove(QLatin1Char(' '));
    if (c.startsWith(QLatin1String("RAL")))
        c = c.mid(3);
    return c.isEmpty() ? QStringLiteral("#") + QString::number(t.paint) : c;
}

QList<ProposalTicket> proposalTickets(const QList<OpenTicket> &tickets)
{
    QList<ProposalTicket> out;
    out.reserve(tickets.size());
    for (const OpenTicket &t : tickets)
        out << ProposalTicket{t.key, t.deadline, lineColour(t)};
    return out;
}
