#pragma once
#include "CField.h"
#include "ProgramProposal.h"
#include "UiServices.h"

#include <QDate>
#include <QList>
#include <QString>

class CadminADO;

// The work program proposal over the database: the open tickets the daily
// work program's filters select, and their colour. Accepting a proposal
// numbers it with putOnWorkProgramInOrder (WorkProgram.h).
struct OpenTicket
{
    int key = 0;
    QDate deadline;
    int paint = 0;  // ANYAGKID
    QString ral;
    QString type;
    QString customer;
    QString product;
    int quantity = 0;
};

struct OpenTickets
{
    bool ok = false;
    QList<OpenTicket> tickets;
    Notices notices;
};

// The tickets of the filters (the work program's list parameters: UGYFID,
// TERMID, ANYAGKID, HATARIDO, FIZET, SZAMLAZ, AKTEV, HONAP) that are not in
// the program and still have work to do.
OpenTickets readOpenTickets(CadminADO &ado, CFieldList &params);

// The colour on the line: the RAL number in capitals without blanks, so that
// "ral 9005 " and "RAL9005" are one colour; a paint without a RAL number is a
// colour of its own.
QString lineColour(const OpenTicket &t);
QList<ProposalTicket> proposalTickets(const QList<OpenTicket> &tickets);

extern const int DefaultTicketsPerDay;  // offered until the user says otherwise
