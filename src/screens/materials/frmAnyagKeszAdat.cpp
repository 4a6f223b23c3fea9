#include "frmAnyagKeszAdat.h"
#include "ui_frmAnyagKeszAdat.h"

#include "TextLimit.h"
#include "UiServices.h"

namespace {
// Shared by every opening of the screen in this run.
bool g_noticeShown = false;
}

const QString frmAnyagKeszAdat::QuantityNotice = QStringLiteral("A készlet mennyisége nem módosítható!") + CR
                                                 + QStringLiteral("Ha módosítani akarja, akkor a készlet") + CR
                                                 + QStringLiteral("mozgás tétel felvételével teheti ezt meg.");
const QString frmAnyagKeszAdat::QuantityNoticeTitle = QStringLiteral("Mennyiség");

bool frmAnyagKeszAdat::QuantityNoticeShown() { return g_noticeShown; }
void frmAnyagKeszAdat::ResetQuantityNotice() { g_noticeShown = false; }

frmAnyagKeszAdat::frmAnyagKeszAdat(QWidget *parent)
    : CDataScreen(QString(), parent), ui(std::make_unique<Ui::frmAnyagKeszAdat>())
{
    ui->setupUi(this);
    LimitText(ui->txtMEGJ, 255);
    AddMandatory(ui->txtRAL, QStringLiteral("- RAL szám"));
    AddMandatory(ui->txtTIPUS, QStringLiteral("- Típus"));
    AddMandatory(ui->txtMENNY, QStringLiteral("- Mennyiség"));
    AddMandatory(ui->txtEGYSAR, QStringLiteral("- EgységÁr"));
}

frmAnyagKeszAdat::~frmAnyagKeszAdat() = default;

void frmAnyagKeszAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    CField *menny = fields.find(QStringLiteral("MENNY"));
    if (!menny)
        return;
    if (!bUpdate) {
        menny->Permis = 2;
        return;
    }
    menny->Permis = 1;
    if (!g_noticeShown) {
        MsgBox(QuantityNotice, Msg::Information, Msg::OkOnly, QuantityNoticeTitle);
        g_noticeShown = true;
    }
}
