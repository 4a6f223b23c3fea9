/*
 * Shows whether the wages of a month are closed, and closes or reopens that month. Each change of
 * year or month runs showState, which reads the state from the database and enables only the step
 * that fits it. Both step buttons lead to change, which asks the user, calls closeWageMonth and
 * then has the state read again.
 */
#include "frmBerZaras.h"
#include "ui_frmBerZaras.h"

#include "CDataScreen.h"
#include "HuFormat.h"
#include "Labels.h"
#include "UiServices.h"
#include "WageClose.h"
#include "frmValtozasok.h"

frmBerZaras::frmBerZaras(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmBerZaras>())
{
    ui->setupUi(this);
    setFixedSize(size());
    LabelSetAll(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    ui->lblHeader->setFont(font);
    QPalette pal = ui->lblHeader->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    ui->lblHeader->setPalette(pal);
    // The year 2000 serves only to obtain a text, whose first six characters are cut off. The
    // entries must stay in calendar order, because Month and ini work from the index and not from
    // the stored number.
    for (int m = 1; m <= 12; ++m)
        ui->cboHO->addItem(wageMonthName(2000, m).mid(6), m);
    connect(ui->spnEV, &QSpinBox::valueChanged, this, &frmBerZaras::showState);
    connect(ui->cboHO, &QComboBox::currentIndexChanged, this, &frmBerZaras::showState);
    connect(ui->cmdLEZAR, &QPushButton::clicked, this, &frmBerZaras::CloseMonth);
    connect(ui->cmdFELOLD, &QPushButton::clicked, this, &frmBerZaras::ReopenMonth);
    connect(ui->cmdValtozas, &QPushButton::clicked, this, &frmBerZaras::History);
    connect(ui->cmdExit, &QPushButton::clicked, this, &QDialog::accept);
}

frmBerZaras::~frmBerZaras() = default;

int frmBerZaras::Year() const { return ui->spnEV->value(); }
// Index 0 gives 1 and index 11 gives 12; with nothing selected the index is -1 and the result 0.
int frmBerZaras::Month() const { return ui->cboHO->currentIndex() + 1; }

void frmBerZaras::ini(int year, int month)
{
    {
        // Both signals are held back, or the database would be read once for the new year with the
        // old month and again for the right pair. That is why showState is called by hand after
        // the block.
        const QSignalBlocker a(ui->spnEV), b(ui->cboHO);
        ui->spnEV->setValue(year);
        // Held to the range of the combo: 0 gives index 0, 13 gives index 11.
        ui->cboHO->setCurrentIndex(qBound(1, month, 12) - 1);
    }
    showState();
}

// What the database says of the chosen month; only the step that changes it is offered.
void frmBerZaras::showState()
{
    CadminADO *ado = ScreenConnection();
    if (!ado)
        return;
    // The states are tested in order: unreadable, closed, open after an earlier close, and open
    // with none. In the second and third, login and day tell who made the last step and when.
    const WageMonth m = readWageMonth(*ado, Year(), Month());
    QString text;
    if (!m.read)
        text = QStringLiteral("Az állapot nem olvasható.");
    else if (m.closed)
        text = QStringLiteral("Lezárva (%1, %2).").arg(m.login, HuFormat::dateText(m.day));
    else if (m.ever)
        text = QStringLiteral("Nyitott; a zárást feloldotta: %1, %2.").arg(m.login, HuFormat::dateText(m.day));
    else
        text = QStringLiteral("Nyitott.");
    ui->lblALLAPOT->setText(text);
    // A failed read disables both steps, so a month of unknown state can be neither closed nor
    // reopened.
    ui->cmdLEZAR->setEnabled(m.read && !m.closed);
    ui->cmdFELOLD->setEnabled(m.read && m.closed);
    ui->cmdValtozas->setEnabled(m.ever);
}

void frmBerZaras::change(bool close)
{
    CadminADO *ado = ScreenConnection();
    if (!ado)
        return;
    const QString question = close ? wageCloseQuestion(Year(), Month()) : wageReopenQuestion(Year(), Month());
    if (MsgBox(question, Msg::Question, Msg::YesNo, WageCloseTitle) != Msg::Yes)
        return;
    const WageClose r = closeWageMonth(*ado, Year(), Month(), close);
    ShowNotices(r.notices);
    // Read back even after a refusal, so that the text and buttons follow the database and not the
    // request.
    showState();
}

void frmBerZaras::CloseMonth() { change(true); }
void frmBerZaras::ReopenMonth() { change(false); }

void frmBerZaras::History()
{
    // The record key is year, dot and month without a leading zero: 2024 and 3 give 2024.3.
    frmValtozasok::Open(this, QStringLiteral("BERZARAS"), QStringLiteral("%1.%2").arg(Year()).arg(Month()));
}
