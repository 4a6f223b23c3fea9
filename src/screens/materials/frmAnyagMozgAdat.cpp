/*
 * Collects one stock movement and keeps its boxes in step with the chosen kind. PrepareRecord sets
 * the defaults of a new movement while m_loading holds the change handlers back, and AfterFill
 * releases them. From then on each change of kind runs applyKind, which opens or locks the price,
 * voucher and ticket controls. The rules on price and ticket look at whether those boxes are
 * enabled, so applyKind also decides which entries are mandatory.
 */
#include "frmAnyagMozgAdat.h"
#include "ui_frmAnyagMozgAdat.h"

#include "StockBooking.h"
#include "Binding.h"
#include "CKodSzotar.h"
#include "CRecord.h"
#include "Labels.h"
#include "HuFormat.h"
#include "TextLimit.h"
#include "UiServices.h"
#include "frmKodAdat.h"

#include <QTime>

namespace {

// The number a time box holds: its leading digits, 0 when there are none.
int leadingNumber(const QString &text)
{
    // "12a" gives 12 and "a12" gives 0. Reading stops after six digits, which keeps the number
    // within an int however long the text is.
    int n = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
        if (++digits >= 6)
            break;
    }
    return n;
}

void setLocked(QLineEdit *box, bool locked)
{
    box->setEnabled(!locked);
    box->setReadOnly(locked);
}
}

const QString frmAnyagMozgAdat::KodTipus = QStringLiteral("02");
const QString frmAnyagMozgAdat::HourMessage = QStringLiteral("Az óra 0-24-ig adható meg");
const QString frmAnyagMozgAdat::MinuteMessage = QStringLiteral("A perc 0-59-ig adható meg");
const QString frmAnyagMozgAdat::TimeTitle = QStringLiteral("Hibás adat bevitel!");
const QString frmAnyagMozgAdat::BuiltInMessage = QStringLiteral("Ez az elem nem módosítható, mert alapelem") + CR
                                                 + QStringLiteral("és vezérli a készletek kezelését a rendszerben!");
const QString frmAnyagMozgAdat::BuiltInTitle = QStringLiteral("Rendszerüzenet!");

frmAnyagMozgAdat::frmAnyagMozgAdat(QWidget *parent)
    : CDataScreen(KodTipus, parent), ui(std::make_unique<Ui::frmAnyagMozgAdat>())
{
    ui->setupUi(this);
    LimitText(ui->txtMEGJ, 255);
    AddMandatory(ui->cmbMOZG, QStringLiteral("- Mozgás típusa"));
    // Hour and minute form one mandatory item: either box being empty reports it, and the focus
    // target is the hour.
    AddRule(QStringLiteral("- Mozgás időpontja"),
            [this] { return ui->txtORA->text().isEmpty() || ui->txtPERC->text().isEmpty(); },
            ui->txtORA);
    AddMandatory(ui->txtMENNY, QStringLiteral("- Mennyiség"));
    // A locked price box is never reported as missing, so kinds without a price can be saved.
    AddRule(QStringLiteral("- EgységÁr"), [this] { return ui->txtAR->isEnabled() && ui->txtAR->text().isEmpty(); },
            ui->txtAR);
    AddRule(QStringLiteral("- Termékjegy"),
            [this] { return ui->cmbTERMJEGYID->isEnabled() && ui->cmbTERMJEGYID->currentText().isEmpty(); },
            ui->cmbTERMJEGYID);

    connect(ui->cmbMOZG, &QComboBox::currentIndexChanged, this, &frmAnyagMozgAdat::kindChanged);
    connect(ui->txtORA, &QLineEdit::textChanged, this, [this] { checkTime(ui->txtORA, 24, HourMessage); });
    connect(ui->txtPERC, &QLineEdit::textChanged, this, [this] { checkTime(ui->txtPERC, 59, MinuteMessage); });
}

frmAnyagMozgAdat::~frmAnyagMozgAdat() = default;

void frmAnyagMozgAdat::Load()
{
    CDataScreen::Load();
    wireKindButtons();
}

// The frame wires the kind buttons to the code value entry; the built-in
// kinds must not reach it.
void frmAnyagMozgAdat::wireKindButtons()
{
    // Reached from both Load and PrepareRecord, so the flag keeps the button from being connected
    // twice, which would run modifyKind twice a click.
    if (m_kindWired)
        return;
    m_kindWired = true;
    // Drops every receiver of the click, the frame's own included; this has to happen before
    // modifyKind is connected.
    disconnect(ui->updMOZG, &QAbstractButton::clicked, nullptr, nullptr);
    connect(ui->updMOZG, &QAbstractButton::clicked, this, &frmAnyagMozgAdat::modifyKind);
}

void frmAnyagMozgAdat::SetTicketScreen(IDataScreen *screen)
{
    // A null screen is ignored without using up the single wiring, so a later call with a real
    // screen still works.
    if (m_ticketWired || !screen)
        return;
    m_ticketWired = true;
    WireRecordButtons(ui->cmbTERMJEGYID, QStringLiteral("TERMJEGY"), screen);
}

// Built-in kinds end in a message; other kinds, and an empty selection, go on to the code value
// entry.
void frmAnyagMozgAdat::modifyKind()
{
    if (!Record())
        return;
    const QString kind = ComboValue(nullptr, ui->cmbMOZG);
    if (!kind.isEmpty() && MovementKind::basic(kind)) {
        MsgBox(BuiltInMessage, Msg::Information, Msg::OkOnly, BuiltInTitle);
        return;
    }
    KodUpdate(ui->cmbMOZG, KodTipus, Record()->Fields());
}

void frmAnyagMozgAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    wireKindButtons();
    // Set before any value changes, since filling the boxes would otherwise trigger the kind and
    // time handlers. AfterFill must follow to clear it.
    m_loading = true;
    if (!bUpdate) {
        const QTime now = QTime::currentTime();
        if (CField *f = fields.find(QStringLiteral("MOZG")))
            f->Value = MovementKind::Issue;
        // Hour and minute are stored as two-digit texts: five past seven in the morning gives "07"
        // and "05".
        if (CField *f = fields.find(QStringLiteral("ORA")))
            f->Value = now.toString(QStringLiteral("HH"));
        if (CField *f = fields.find(QStringLiteral("PERC")))
            f->Value = now.toString(QStringLiteral("mm"));
    }
    // Permis 1 starts both fields locked; applyKind unlocks their boxes once the user picks a
    // priced kind.
    for (const char *name : {"BIZSZAM", "AR"})
        if (CField *f = fields.find(QLatin1String(name)))
            f->Permis = 1;
    // Limits the ticket list to the movement's paint, so ANYAGKID must already be in the fields at
    // this point.
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(ControlTag(ui->cmbTERMJEGYID),
                   {QStringLiteral("ANYAGKID"), fields.value(QStringLiteral("ANYAGKID"))});
}

void frmAnyagMozgAdat::AfterFill(bool)
{
    // Right after the fill the price boxes stay read-only whatever the kind.
    const bool ticket = ui->cmbTERMJEGYID->isEnabled();
    // The label and buttons beside the ticket box follow the state the fill gave the box.
    for (QWidget *w : {static_cast<QWidget *>(ui->cimTERMJEGYID), static_cast<QWidget *>(ui->updTERMJEGYID),
                       static_cast<QWidget *>(ui->insTERMJEGYID)})
        w->setEnabled(ticket);
    m_loading = false;
}

void frmAnyagMozgAdat::kindChanged()
{
    if (m_loading || ui->cmbMOZG->currentText().isEmpty() || !Record())
        return;
    applyKind(ComboValue(nullptr, ui->cmbMOZG));
}

// Brings the controls in line with a kind. Going from a purchase to an issue empties and locks
// price and voucher number and opens the ticket; going back unlocks the first two and clears the
// ticket. A record without TERMJEGYID is left untouched, price boxes included.
void frmAnyagMozgAdat::applyKind(const QString &kind)
{
    CFieldList &fields = Record()->Fields();
    CField *ticket = fields.find(QStringLiteral("TERMJEGYID"));
    if (!ticket)
        return;
    const bool priced = MovementKind::priced(kind);
    setLocked(ui->txtAR, !priced);
    setLocked(ui->txtBIZSZAM, !priced);
    ui->cimAR->setEnabled(priced);
    ui->cimBIZSZAM->setEnabled(priced);
    // Emptied as well as locked, so that a price typed for an earlier choice does not stay behind
    // in a box the user can no longer edit.
    if (!priced) {
        ui->txtAR->clear();
        ui->txtBIZSZAM->clear();
    }
    if (MovementKind::namesTicket(kind)) {
        // The ticket already chosen stays when the kind goes from issue to return.
        const QString chosen = ComboValue(nullptr, ui->cmbTERMJEGYID);
        // The choice is copied into the field first because the ComboFill below works from the
        // field, not from what the box shows.
        if (!chosen.isEmpty())
            ticket->Value = chosen;
        ticket->Permis = 2;
    } else {
        ticket->Value = QString(QLatin1String(""));
        ticket->Permis = 1;
    }
    ComboFill(ui->cmbTERMJEGYID, *ticket);
    const bool enabled = ticket->Permis == 2;
    ui->cimTERMJEGYID->setEnabled(enabled);
    ui->updTERMJEGYID->setEnabled(enabled);
    ui->insTERMJEGYID->setEnabled(enabled);
}

// Runs at each keystroke. With a limit of 24 the hour 24 passes and 25 brings the message. An
// empty box counts as 0 and passes here; the mandatory rule catches it instead. The text is left
// as typed, only the focus returns to it.
void frmAnyagMozgAdat::checkTime(QLineEdit *box, int max, const QString &message)
{
    if (m_loading)
        return;
    const int n = leadingNumber(box->text());
    if (n >= 0 && n <= max)
        return;
    MsgBox(message, Msg::Critical, Msg::OkOnly, TimeTitle);
    box->setFocus();
}
