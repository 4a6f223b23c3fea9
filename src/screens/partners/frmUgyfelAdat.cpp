/*
 * Sets up the customer data screen with its length limits and mandatory fields, and presets type,
 * city and postal code in a new record.
 */
#include "frmUgyfelAdat.h"
#include "ui_frmUgyfelAdat.h"

#include "HuFormat.h"
#include "TextLimit.h"

const QString frmUgyfelAdat::DefaultTipus = QStringLiteral("2");
const QString frmUgyfelAdat::DefaultVaros = QStringLiteral("Szeged");
const QString frmUgyfelAdat::DefaultIrsz = QStringLiteral("67XX");

frmUgyfelAdat::frmUgyfelAdat(QWidget *parent)
    : CDataScreen(QStringLiteral("01"), parent), ui(std::make_unique<Ui::frmUgyfelAdat>())
{
    // Must come first: it creates the controls that the lines below use.
    ui->setupUi(this);
    LimitText(ui->txtTEL, 100);
    LimitText(ui->txtFAX, 100);
    LimitText(ui->txtMEGJ, 255);
    AddMandatory(ui->cmbTIPUS, QStringLiteral("- Ügyfél típusa"));
    AddMandatory(ui->txtNEV, QStringLiteral("- Ügyfél neve"));
    AddMandatory(ui->txtCIM, QStringLiteral("- Ügyfél címe"));
    AddMandatory(ui->txtVAROS, QStringLiteral("- Ügyfél város"));
    AddMandatory(ui->txtIRSZ, QStringLiteral("- Ügyfél irányítószáma"));
}

frmUgyfelAdat::~frmUgyfelAdat() = default;

void frmUgyfelAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    // An existing customer keeps the stored values, even empty ones.
    if (bUpdate)
        return;
    CField *tipus = fields.find(QStringLiteral("TIPUS"));
    // A type that is already filled in stops all three presets, so a city that came with it stays.
    // Without a TIPUS field nothing is preset either.
    if (!tipus || !HuFormat::valueText(tipus->Value).isEmpty())
        return;
    // The plant's usual customer: a firm from Szeged. The three go together,
    // so a city from the filter gives way when no type came with it.
    tipus->Value = DefaultTipus;
    // City and postal code are each set only if the record has the field.
    if (CField *f = fields.find(QStringLiteral("VAROS")))
        f->Value = DefaultVaros;
    if (CField *f = fields.find(QStringLiteral("IRSZ")))
        f->Value = DefaultIrsz;
}
