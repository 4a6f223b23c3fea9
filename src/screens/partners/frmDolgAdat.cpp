#include "frmDolgAdat.h"
#include "ui_frmDolgAdat.h"

#include "TextLimit.h"

const QString frmDolgAdat::DefaultVaros = QStringLiteral("Szeged");
const QString frmDolgAdat::DefaultIrsz = QStringLiteral("67XX");

frmDolgAdat::frmDolgAdat(QWidget *parent)
    : CDataScreen(QStringLiteral("03"), parent), ui(std::make_unique<Ui::frmDolgAdat>())
{
    ui->setupUi(this);
    LimitText(ui->txtMEGJ, 255);
    AddMandatory(ui->cmbLOGNEV, QStringLiteral("- Dolgozó bejelentkező neve"));
    AddMandatory(ui->cmbBEOSZT, QStringLiteral("- Dolgozó beosztása"));
    AddMandatory(ui->txtNEV, QStringLiteral("- Dolgozó neve"));
}

frmDolgAdat::~frmDolgAdat() = default;

void frmDolgAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    if (bUpdate)
        return;
    // Staff live around the plant; the filters preset only name and position.
    if (CField *f = fields.find(QStringLiteral("VAROS")))
        f->Value = DefaultVaros;
    if (CField *f = fields.find(QStringLiteral("IRSZ")))
        f->Value = DefaultIrsz;
}
