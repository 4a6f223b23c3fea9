/*
 * Fills and checks the record of one paint but writes nothing to the stock itself. Coverage is
 * proposed from the type in two places: PrepareRecord does it for a record that has none, and
 * typeChanged follows the type as the user edits it. Both store the proposal in m_proposed, which
 * is how an offer is told apart from a value the user typed. PrepareRecord also decides whether
 * the quantity may be entered.
 */
#include "frmAnyagKeszAdat.h"
#include "ui_frmAnyagKeszAdat.h"

#include "HuFormat.h"
#include "PaintCoverage.h"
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
const QString frmAnyagKeszAdat::CoverageItem = QStringLiteral("- Fedés");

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
    // The need of the consumption analysis divides by it.
    AddRule(CoverageItem, [this] {
        // True marks the entry as missing: an empty box, text that is no number, 0 and negative
        // values are refused, while 0.5 passes.
        double v = 0;
        return !HuFormat::parseNumber(ui->txtFEDES->text().trimmed(), &v) || !(v > 0);
    }, ui->txtFEDES);
    connect(ui->txtTIPUS, &QLineEdit::textChanged, this, &frmAnyagKeszAdat::typeChanged);
}

void frmAnyagKeszAdat::typeChanged()
{
    // The type's coverage is offered while the box is empty or still holds the offer.
    const QString now = ui->txtFEDES->text();
    // If the offer was 8 and the box still says 8, a new type replaces it; if the user made it 7,
    // the 7 stays.
    if (!now.isEmpty() && now != m_proposed)
        return;
    m_proposed = ui->txtTIPUS->text().trimmed().isEmpty()
                     ? QString()
                     : HuFormat::numberText(PaintCoverage::defaultFor(ui->txtTIPUS->text()));
    ui->txtFEDES->setText(m_proposed);
}

frmAnyagKeszAdat::~frmAnyagKeszAdat() = default;

void frmAnyagKeszAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    // A paint without a coverage is offered its type's.
    m_proposed.clear();
    CField *fedes = fields.find(QStringLiteral("FEDES"));
    const CField *tipus = fields.find(QStringLiteral("TIPUS"));
    if (fedes && tipus && (fedes->Value.isNull() || fedes->Value.toString().isEmpty())
        && !tipus->Value.toString().trimmed().isEmpty()) {
        fedes->Value = PaintCoverage::defaultFor(tipus->Value.toString());
        // Kept as text, because typeChanged compares it with the text of the box.
        m_proposed = HuFormat::numberText(fedes->Value.toDouble());
    }
    CField *menny = fields.find(QStringLiteral("MENNY"));
    if (!menny)
        return;
    if (!bUpdate) {
        // Permis 2 leaves the quantity open for a new paint, 1 locks it on an existing one.
        menny->Permis = 2;
        return;
    }
    menny->Permis = 1;
    if (!g_noticeShown) {
        MsgBox(QuantityNotice, Msg::Information, Msg::OkOnly, QuantityNoticeTitle);
        g_noticeShown = true;
    }
}
