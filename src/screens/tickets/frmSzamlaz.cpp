/*
 * Leads the user through invoicing in a fixed order: ini takes the caller's parameter list, Print
 * counts the tickets and prints them, and Register marks them as invoiced. The set that GetRegRec
 * keeps in m_printed links the last two, since both the report and the registration work from it.
 * The register button stays off until a print has run, and done cuts the tie to the caller's
 * parameters.
 */
#include "frmSzamlaz.h"
#include "ui_frmSzamlaz.h"

#include "Binding.h"
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CListak.h"
#include "CReport.h"
#include "CadminADO.h"
#include "Labels.h"
#include "UiServices.h"

#include <QDate>
#include <QKeyEvent>

const QString frmSzamlaz::ReportCode = QStringLiteral("Rep009");
const QString frmSzamlaz::ReportTitle = QStringLiteral("Számla nyomtatása (ügyfélre összesítve)");

frmSzamlaz::frmSzamlaz(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmSzamlaz>())
{
    ui->setupUi(this);
    setFixedSize(size());
    LabelSetAll(this);
    m_honap.Name = QStringLiteral("HONAP");
    m_honap.Permis = 2;
    // The month goes in as a plain number without a leading zero, so March is "3".
    m_honap.Value = QString::number(Clock::today().month());
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("KODOK"), {QStringLiteral("KODTIP"), QStringLiteral("05")});
    ComboFill(ui->cmbHONAP, m_honap);
    ui->cmdREGISZT->setVisible(true);
    ui->cimSZAMLASZAM->setEnabled(false);
    ui->txtSZAMLASZAM->setEnabled(false);
    connect(ui->cmdNYOMTAT, &QPushButton::clicked, this, &frmSzamlaz::Print);
    connect(ui->cmdREGISZT, &QPushButton::clicked, this, &frmSzamlaz::Register);
    connect(ui->cmdNNYOMTAT, &QPushButton::clicked, this, &QDialog::reject);
    if (CadminADO *ado = ScreenConnection())
        m_report = std::make_unique<CReport>(*ado);
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// forward-declares them.
frmSzamlaz::~frmSzamlaz() = default;

void frmSzamlaz::ini(CFieldList &params)
{
    // Only the address is kept, so the list has to outlive its use here. The login name, month and
    // invoice number are written into the caller's own list.
    m_params = &params;
    m_listak = std::make_unique<CListak>();
    m_listak->Init(m_report.get(), QStringLiteral("Rep007"), QStringLiteral("Frm005"));
    ui->cmdREGISZT->setEnabled(false);
    if (CadminADO *ado = ScreenConnection())
        if (CField *login = params.find(QStringLiteral("LOGIN")))
            login->Value = ado->LoginData().Name;
}

void frmSzamlaz::enableRegister(bool on)
{
    ui->cmdREGISZT->setEnabled(on);
    ui->cimSZAMLASZAM->setEnabled(on);
    ui->txtSZAMLASZAM->setEnabled(on);
}

int frmSzamlaz::GetRegRec()
{
    CadminADO *ado = ScreenConnection();
    InvoiceSet set;
    if (!ado || !m_params || !countInvoiceable(*ado, *m_params, &set))
        return 0;
    // Reached only after a successful count; a failed one returns 0 above and leaves the earlier
    // set in place.
    m_printed = set;
    return set.count();
}

void frmSzamlaz::Print()
{
    if (!m_params || !m_listak)
        return;
    // The month has to be in the parameters before GetRegRec counts with them.
    if (CField *honap = m_params->find(QStringLiteral("HONAP")))
        honap->Value = ComboValue(nullptr, ui->cmbHONAP);
    if (GetRegRec() <= 0) {
        MsgBox(QStringLiteral("A rendszer nem találat még a nem számlázott, nyomtatható tételt!"), Msg::Exclamation,
               Msg::OkOnly, QStringLiteral("Nem nyomtat"));
        return;
    }
    // The invoice shows exactly the counted tickets, which the registration then takes.
    m_listak->Printing(ReportCode, ReportTitle, invoiceParams(*m_params, m_printed));
    enableRegister(true);
}

void frmSzamlaz::Register()
{
    CadminADO *ado = ScreenConnection();
    if (!m_params || !ado)
        return;
    if (CField *nr = m_params->find(QStringLiteral("SZAMLASZAM")))
        nr->Value = ui->txtSZAMLASZAM->text();
    const InvoiceRegistration r = registerInvoicing(*ado, *m_params, m_printed);
    if (r.outcome == InvoiceRegistration::Registered)
        m_printed = InvoiceSet{};  // registered: nothing of this print is left to register
    // The printed set no longer matches the tickets, so only a new print switches these controls
    // on again.
    if (r.outcome == InvoiceRegistration::ChangedSincePrint)
        enableRegister(false);
    ShowNotices(r.notices);
}

void frmSzamlaz::keyPressEvent(QKeyEvent *event)
{
    // F1 is swallowed here. Other keys go on to QDialog, where Escape rejects the dialog and ends
    // in done.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSzamlaz::done(int r)
{
    // With no parameters, Print and Register return at once until ini is called again.
    m_params = nullptr;
    m_listak.reset();
    QDialog::done(r);
}
