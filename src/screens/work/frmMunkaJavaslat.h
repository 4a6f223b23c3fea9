#pragma once
#include "CField.h"
#include "ProgramProposal.h"
#include "WorkProgramProposal.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmMunkaJavaslat;
}

// The work program proposal from the daily work program: the open tickets of
// its filters in the order that keeps the deadlines and groups the colours,
// the colour changes it needs against the order by deadline alone, and the
// acceptance that puts them on the program in that order.
class frmMunkaJavaslat : public QDialog
{
    Q_OBJECT
public:
    explicit frmMunkaJavaslat(QWidget *parent = nullptr);
    ~frmMunkaJavaslat() override;

    // Reads the open tickets with the work program's filters (not kept).
    // False, after telling the user, when there is nothing to propose.
    bool ini(CFieldList &params);
    // True after the proposal was put on the program.
    bool Accepted() const { return m_accepted; }

    const ProgramProposal &Proposal() const { return m_proposal; }
    const QList<OpenTicket> &Tickets() const { return m_tickets; }
    // The tickets in the proposed order.
    QList<int> ProposedOrder() const;

    static const QString NothingToPropose;

public slots:
    void Propose();
    void Accept();

private:
    void fillTable();

    std::unique_ptr<Ui::frmMunkaJavaslat> ui;
    QList<OpenTicket> m_tickets;
    QList<ProposalTicket> m_input;
    ProgramProposal m_proposal;
    bool m_accepted = false;
};
