/*
 * Works out an order for the open tickets that match the filters, shows it in a table and, on
 * acceptance, puts the tickets on the work program in that order. ini reads the tickets once;
 * Propose then recomputes from that copy whenever the number per day changes. m_tickets and
 * m_input run side by side, and the proposal's order holds indexes into them, not ticket keys.
 * Accept turns the indexes into keys, writes them and sets the flag the caller reads afterwards.
 */
#include "frmMunkaJavaslat.h"
#include "ui_frmMunkaJavaslat.h"

#include "CDataScreen.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "Labels.h"
#include "UiServices.h"
#include "WorkProgram.h"

#include <QHeaderView>
#include <QTableWidgetItem>

const QString frmMunkaJavaslat::NothingToPropose =
    QStringLiteral("A szűrőfeltételekkel nincs munkaprogramra tehető, nyitott termékjegy.");

namespace {
// The sequence must match the cells built in fillTable. The alignment of columns 0, 1, 2 and 8 and
// the red deadline in column 3 go by these positions as well.
const QStringList kColumns{QStringLiteral("Sorrend"), QStringLiteral("Nap"),      QStringLiteral("Jegy"),
                           QStringLiteral("Határidő"), QStringLiteral("Szín"),    QStringLiteral("Festék"),
                           QStringLiteral("Ügyfél"),   QStringLiteral("Termék"),  QStringLiteral("Mennyiség")};
}

frmMunkaJavaslat::frmMunkaJavaslat(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmMunkaJavaslat>())
{
    ui->setupUi(this);
    LabelSetAll(this);
    // Taken from the label only after LabelSetAll, so that the title shows the label's final text.
    setWindowTitle(ui->lblHeader->text());
    QFont header = ui->lblHeader->font();
    header.setBold(true);
    ui->lblHeader->setFont(header);
    for (QLabel *l : {ui->lblJAVASLAT, ui->lblHATARIDO, ui->lblKESES}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // Set before the signal is connected below, so that Propose does not run while there are no
    // tickets yet.
    ui->spnNAPONTA->setValue(DefaultTicketsPerDay);
    ui->tblJAVASLAT->setColumnCount(int(kColumns.size()));
    ui->tblJAVASLAT->setHorizontalHeaderLabels(kColumns);
    ui->tblJAVASLAT->verticalHeader()->setVisible(false);
    ui->tblJAVASLAT->horizontalHeader()->setStretchLastSection(true);
    connect(ui->spnNAPONTA, &QSpinBox::valueChanged, this, &frmMunkaJavaslat::Propose);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmMunkaJavaslat::Accept);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmMunkaJavaslat::~frmMunkaJavaslat() = default;

bool frmMunkaJavaslat::ini(CFieldList &params)
{
    CadminADO *ado = ScreenConnection();
    if (!ado)
        return false;
    const OpenTickets open = readOpenTickets(*ado, params);
    // Shown before the result is tested, so that the user also learns why a read failed.
    ShowNotices(open.notices);
    if (!open.ok)
        return false;
    if (open.tickets.isEmpty()) {
        MsgBox(NothingToPropose, Msg::Information, Msg::OkOnly, WorkProgramTitle);
        return false;
    }
    m_tickets = open.tickets;
    // fillTable uses one index for both lists, so the result must keep the order and number of
    // m_tickets.
    m_input = proposalTickets(m_tickets);
    Propose();
    return true;
}

QList<int> frmMunkaJavaslat::ProposedOrder() const
{
    QList<int> keys;
    // With the order 2, 0 the result is the key of m_input[2] followed by that of m_input[0].
    for (int i : m_proposal.order)
        keys << m_input[i].key;
    return keys;
}

void frmMunkaJavaslat::Propose()
{
    // The three numbers and the table below all come from this one result, which is also what
    // Accept writes, so the user accepts exactly what is shown.
    m_proposal = proposeProgram(m_input, {Clock::today(), ui->spnNAPONTA->value()});
    ui->lblJAVASLAT->setText(QString::number(m_proposal.changes));
    ui->lblHATARIDO->setText(QString::number(m_proposal.deadlineChanges));
    ui->lblKESES->setText(QString::number(m_proposal.late));
    fillTable();
}

void frmMunkaJavaslat::fillTable()
{
    QTableWidget *t = ui->tblJAVASLAT;
    t->setRowCount(int(m_proposal.order.size()));
    const int perDay = ui->spnNAPONTA->value();
    QString colour;
    for (int p = 0; p < m_proposal.order.size(); ++p) {
        const OpenTicket &o = m_tickets[m_proposal.order[p]];
        // Positions and days count from 0 here and are shown from 1 in the cells.
        const int day = ProposalTime::dayOfPosition(p, perDay);
        // The comparison is strict: a ticket planned for the very day of its deadline is not late.
        const bool late = day > ProposalTime::deadlineDay(o.deadline, Clock::today());
        // Colour changes go by the value the proposal worked with, while the cell shows the
        // ticket's own ral text.
        const QString c = m_input[m_proposal.order[p]].colour;
        // The first row has nothing before it and never counts as a change. For red, red, blue
        // only the third row is marked.
        const bool change = p > 0 && c != colour;
        colour = c;
        const QStringList cells{QString::number(p + 1),
                                QString::number(day + 1),
                                QString::number(o.key),
                                HuFormat::valueText(o.deadline),
                                o.ral.trimmed(),
                                o.type,
                                o.customer,
                                o.product,
                                QString::number(o.quantity)};
        for (int c2 = 0; c2 < cells.size(); ++c2) {
            auto *item = new QTableWidgetItem(cells[c2]);
            if (c2 == 0 || c2 == 1 || c2 == 2 || c2 == 8)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Where the line changes colour, and what finishes after its deadline.
            if (change) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            if (late && c2 == 3)
                item->setForeground(Qt::red);
            // Shades every second day, so that one day's tickets stand out as a block: days 0 and
            // 2 stay plain, 1 and 3 are tinted.
            if (day % 2 == 1)
                item->setBackground(QColor(0xee, 0xf2, 0xf8));
            // The table takes over the item and deletes the one it replaces, so repeated proposals
            // leave no old cells behind.
            t->setItem(p, c2, item);
        }
    }
    t->resizeColumnsToContents();
}

void frmMunkaJavaslat::Accept()
{
    CadminADO *ado = ScreenConnection();
    if (!ado || m_proposal.order.isEmpty())
        return;
    const WorkProgramBatch b = putOnWorkProgramInOrder(*ado, ProposedOrder());
    ShowNotices(b.notices);
    // A batch that was not done leaves the dialog open with the proposal as it stands.
    if (!b.done)
        return;
    // The caller goes by Accepted and not by the dialog's result code.
    m_accepted = true;
    accept();
}
