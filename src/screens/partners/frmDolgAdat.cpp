#include "frmDolgAdat.h"
#include "ui_frmDolgAdat.h"

#include "CKodSzotar.h"
#include "CRecord.h"
#include "CadminADO.h"
#include "Labels.h"
#include "TextLimit.h"
#include "UiServices.h"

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
    if (bUpdate) {
        matchLoginCase(fields);
        return;
    }
    // Staff live around the plant; the filters preset only name and position.
    if (CField *f = fields.find(QStringLiteral("VAROS")))
        f->Value = DefaultVaros;
    if (CField *f = fields.find(QStringLiteral("IRSZ")))
        f->Value = DefaultIrsz;
}

// Logins ignore letter case, but the server lists its accounts in lower case:
// a login stored as "ADMIN" is the account "admin" of the list.
void frmDolgAdat::matchLoginCase(CFieldList &fields)
{
    CField *login = fields.find(QStringLiteral("LOGNEV"));
    CKodSzotar *dictionary = KodSzotar();
    const QString value = login ? login->Value.toString() : QString();
    if (value.isEmpty() || !dictionary)
        return;
    CKodSection *section = dictionary->Section(ControlTag(ui->cmbLOGNEV));
    if (!section)
        return;
    const QList<CKod> codes = section->StorageType == 4 ? dictionary->Codes(*section) : section->KodList;
    const CKod *same = nullptr;
    for (const CKod &k : codes) {
        if (k.Ertek == value)
            return;
        if (!same && k.Ertek.compare(value, Qt::CaseInsensitive) == 0)
            same = &k;
    }
    if (same)
        login->Value = same->Ertek;
}

// The reports print the name of the employee whose login is the user's, so
// one login name belongs to one employee. The database refuses a second one
// too; this check names the employee who has it.
bool frmDolgAdat::AfterRead()
{
    CadminADO *ado = ScreenConnection();
    CField *login = Record() ? Record()->Fields().find(QStringLiteral("LOGNEV")) : nullptr;
    if (!ado || !login || login->Value.toString().trimmed().isEmpty())
        return true;
    const CField *id = Record()->Fields().find(QStringLiteral("DOLGID"));
    bool numeric = false;
    const int own = id ? id->Value.toInt(&numeric) : 0;
    CFieldList params;
    params.add(QStringLiteral("LOGNEV"), login->Value.toString()).Permis = 2;
    params.add(QStringLiteral("DOLGID"), numeric ? QVariant(own) : QVariant(), FieldType::Int32).Permis = 2;
    CFieldList other;
    other.add(QStringLiteral("DOLGID"), QVariant(), FieldType::Int32);
    other.add(QStringLiteral("NEV"));
    if (!ado->LoadFirstRecord(QStringLiteral("rpc_GetDolgozoLogin"), params, other))
        return !ado->LoadFailed();  // a failed check has been told and saves nothing
    const QString name = other.find(QStringLiteral("NEV"))->Value.toString();
    MsgBox(QStringLiteral("A(z) '%1' bejelentkező név már %2 dolgozóhoz tartozik!")
                   .arg(login->Value.toString(), name.isEmpty() ? QStringLiteral("egy másik") : name)
               + QChar(13) + QStringLiteral("Egy bejelentkező név csak egy dolgozóé lehet."),
           Msg::Exclamation, Msg::OkOnly, QStringLiteral("Bejelentkező név"));
    ui->cmbLOGNEV->setFocus();
    return false;
}
