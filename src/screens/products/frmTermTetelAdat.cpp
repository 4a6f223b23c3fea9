/*
 * Edits one product element and keeps its price and wage up to date while the user types. Surface,
 * pieces and base price feed coatingPrice, which writes M2AR; that change, like those of the
 * surcharges, EGYEB and the overhead, runs EgysArCalc. An opening goes through PrepareRecord, the
 * filling of the boxes and AfterFill, and m_loading is set for that whole span so that no question
 * is asked and no wage overwritten. m_calculating marks the form's own writes, and
 * m_wageFromOutside remembers a wage that did not come from the calculation. AfterRead finally
 * tests the figures against the 32-bit range.
 */
#include "frmTermTetelAdat.h"
#include "ui_frmTermTetelAdat.h"

#include "CRecord.h"
#include "CadminADO.h"
#include "ElemCalc.h"
#include "HuFormat.h"
#include "TextLimit.h"
#include "UiServices.h"

#include <QScopedValueRollback>

const QString frmTermTetelAdat::DesignCaption = QStringLiteral("Frm004b");
const QString frmTermTetelAdat::WageQuestion = QStringLiteral("Átszámítsam a bért?");
const QString frmTermTetelAdat::WageTitle = QStringLiteral("Bér átszámítása");

namespace {
const QChar CR(13);
// Field names of the surcharge amounts. With an L added, such as ZSIRTL, the name is that of the
// flag telling whether the surcharge applies.
const char *const kAmounts[] = {"ZSIRT", "ROZSD", "FOSZF", "CSOMAG", "SZALLIT"};

// A text that is empty or exactly "0" counts as zero for the value rules.
bool emptyOrZero(const QLineEdit *box) { return box->text().isEmpty() || box->text() == QLatin1String("0"); }

// Reads a setting held as text and gives the fallback when it does not parse. The callers fall
// back on 783 for the base price, 15 for the overhead and 8 for the wage percentage.
double setting(const QString &text, double fallback)
{
    double d = 0;
    return HuFormat::parseNumber(text, &d) ? d : fallback;
}
}

frmTermTetelAdat::frmTermTetelAdat(QWidget *parent)
    : CDataScreen(QString(), parent), ui(std::make_unique<Ui::frmTermTetelAdat>())
{
    ui->setupUi(this);
    LimitText(ui->txtMEGJ, 255);
    QFont price = ui->calEGYSAR->font();
    price.setPointSize(12);
    price.setBold(true);
    ui->calEGYSAR->setFont(price);
    QPalette pal = ui->calEGYSAR->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    ui->calEGYSAR->setPalette(pal);

    // Ties each tick box to its amount, caption and unit, so that the loops below treat all the
    // surcharges alike. The widgets exist only after setupUi.
    m_surcharges = {{ui->chkZSIRTL, ui->txtZSIRT, ui->cimZSIRT, ui->lblFT2},
                    {ui->chkROZSDL, ui->txtROZSD, ui->cimROZSD, ui->lblFT3},
                    {ui->chkFOSZFL, ui->txtFOSZF, ui->cimFOSZF, ui->lblFT4},
                    {ui->chkCSOMAGL, ui->txtCSOMAG, ui->cimCSOMAG, ui->lblFT5},
                    {ui->chkSZALLITL, ui->txtSZALLIT, ui->cimSZALLIT, ui->lblFT6}};

    // These boxes do not call EgysArCalc themselves; they reach it through the new text of
    // txtM2AR.
    for (QLineEdit *box : {ui->txtM2, ui->txtDB, ui->txtALAPAR})
        connect(box, &QLineEdit::textChanged, this, &frmTermTetelAdat::coatingPrice);
    for (QLineEdit *box : {ui->txtM2AR, ui->txtEGYEB})
        connect(box, &QLineEdit::textChanged, this, [this] { EgysArCalc(false); });
    for (const Surcharge &s : std::as_const(m_surcharges)) {
        connect(s.amount, &QLineEdit::textChanged, this, [this] { EgysArCalc(false); });
        // Ticked by the binding too: the amount is enabled and the price follows.
        connect(s.box, &QCheckBox::toggled, this, [this, s] { surchargeClicked(s, true); });
    }
    // The overhead passes true: it changes the price but not the wage, so the wage question stays
    // away.
    connect(ui->txtREZSI, &QLineEdit::textChanged, this, [this] { EgysArCalc(true); });
    // A wage typed by the user or filled in from the record is marked as coming from outside. The
    // texts set by EgysArCalc and by the reset in PrepareRecord are not, because m_calculating is
    // true then.
    connect(ui->txtBER, &QLineEdit::textChanged, this, [this] {
        if (!m_calculating)
            m_wageFromOutside = true;
    });

    AddMandatory(ui->cmbANYAGKID, QStringLiteral("- Alapanyag"));
    AddMandatory(ui->txtNEV, QStringLiteral("- Termékelem neve"));
    // A rule's function returns true when the rule is broken.
    AddRule(QStringLiteral("- Elem darabszáma nem lehet NULLA"), [this] { return emptyOrZero(ui->txtDB); }, ui->txtDB);
    AddRule(QStringLiteral("- Alapár nem lehet NULLA"), [this] { return emptyOrZero(ui->txtALAPAR); }, ui->txtALAPAR);
    AddRule(QStringLiteral("- Felület mérete nem lehet NULLA"), [this] { return emptyOrZero(ui->txtM2); }, ui->txtM2);
    AddRule(QStringLiteral("- Négyzetméter ár nem lehet NULLA"), [this] { return emptyOrZero(ui->txtM2AR); }, ui->txtM2AR);
    AddRule(QStringLiteral("- Munkabér nem lehet NULLA"), [this] { return emptyOrZero(ui->txtBER); }, ui->txtBER);
}

frmTermTetelAdat::~frmTermTetelAdat() = default;

void frmTermTetelAdat::SetMaterialScreen(IDataScreen *screen)
{
    // Only the first screen is taken. A second call would otherwise wire the same buttons again.
    // The form keeps just the pointer and does not delete the screen.
    if (m_material || !screen)
        return;
    m_material = screen;
    WireRecordButtons(ui->cmbANYAGKID, QStringLiteral("ANYAGKESZL"), screen);
}

void frmTermTetelAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    // Stays set until the end of AfterFill, because filling the boxes sets off the same signals as
    // typing.
    m_loading = true;
    {
        // The design texts again: the last opening's figures must not count as changes of this one.
        QScopedValueRollback<bool> quiet(m_calculating, true);
        for (QLineEdit *box : {ui->txtM2, ui->txtALAPAR, ui->txtM2AR, ui->txtZSIRT, ui->txtROZSD, ui->txtFOSZF,
                               ui->txtCSOMAG, ui->txtSZALLIT, ui->txtEGYEB, ui->txtBER})
            box->setText(QStringLiteral("0"));
        ui->txtDB->setText(QStringLiteral("1"));
        ui->txtREZSI->clear();
        ui->calEGYSAR->setText(QStringLiteral("0"));
        for (const Surcharge &s : std::as_const(m_surcharges)) {
            // Without the blocker each unticking would run surchargeClicked and a calculation;
            // AfterFill sets the enabled states later anyway.
            const QSignalBlocker block(s.box);
            s.box->setChecked(false);
        }
    }
    // Cleared after the reset and before the boxes are filled, so a stored wage sets it again
    // while a new element's zero wage leaves it off.
    m_wageFromOutside = false;
    auto set = [&fields](const char *name, const QVariant &v) {
        if (CField *f = fields.find(QLatin1String(name)))
            f->Value = v;
    };
    auto permis = [&fields](const QString &name, quint8 p) {
        if (CField *f = fields.find(name))
            f->Permis = p;
    };
    CadminADO *ado = ScreenConnection();
    // A new element starts with one piece, the base price and overhead from the settings, and
    // zeros elsewhere. Its surcharge amounts get the same Permis as those of an existing element
    // whose flag is "n".
    if (!bUpdate) {
        set("ALAPAR", setting(ado ? ado->G_M2AR : QString(), 783));
        set("DB", 1);
        for (const char *a : kAmounts) {
            set(a, 0.0);
            permis(QLatin1String(a), 1);
        }
        set("REZSI", setting(ado ? ado->G_REZSI : QString(), 15));
        for (const char *z : {"M2", "M2AR", "EGYEB", "BER", "EGYSAR"})
            set(z, 0.0);
    } else {
        for (const char *a : kAmounts) {
            const CField *flag = fields.find(QLatin1String(a) + QLatin1Char('L'));
            // A missing flag field counts as on, since only the value "n" switches a surcharge
            // off.
            const bool off = flag && flag->Value.toString() == QLatin1String("n");
            permis(QLatin1String(a), off ? 1 : 2);
        }
    }
    permis(QStringLiteral("BER"), 1);
}

void frmTermTetelAdat::AfterFill(bool)
{
    // The binding enables every label; the boxes decide their amounts.
    for (const Surcharge &s : std::as_const(m_surcharges))
        surchargeClicked(s, false);
    QString changed;
    if (Record())
        if (const CField *f = Record()->Fields().find(QStringLiteral("ADATUM")))
            changed = HuFormat::valueText(f->Value);
    setWindowTitle(DesignCaption + QStringLiteral(" (Utolsó módosítás: ") + changed + QLatin1Char(')'));
    // Cleared last: from here on a change may ask about the wage or recompute it.
    m_loading = false;
}

// Unticking keeps the amount's text but locks the box; EgysArCalc leaves out amounts whose box is
// not ticked, so ticking it again brings the old amount back into the price.
void frmTermTetelAdat::surchargeClicked(const Surcharge &s, bool calculate)
{
    const bool on = s.box->isChecked();
    s.caption->setEnabled(on);
    s.unit->setEnabled(on);
    s.amount->setEnabled(on);
    s.amount->setReadOnly(!on);
    if (calculate)
        EgysArCalc(false);
}

void frmTermTetelAdat::coatingPrice()
{
    const double p = ElemCalc::Number(ui->txtALAPAR->text()) * ElemCalc::Number(ui->txtM2->text())
                     * ElemCalc::Number(ui->txtDB->text());
    // The price calculation is started by this text's textChanged, which a line edit emits only
    // when the text really differs. Example: 783 × 0,81 × 4 pieces gives 2536,92.
    ui->txtM2AR->setText(HuFormat::numberText(ElemCalc::Clean(p)));
    ui->txtM2AR->repaint();
}

void frmTermTetelAdat::EgysArCalc(bool calkFlag)
{
    // Restores the former value on leaving, so a calculation nested in the reset of PrepareRecord
    // does not switch the mark off too early.
    QScopedValueRollback<bool> calculating(m_calculating, true);
    const double p = ElemCalc::Number(ui->txtM2AR->text());
    // The coating price of one piece, the base of the wage: 2536,92 for 4 pieces gives 634,23.
    // Divisor turns an empty or zero count into 1, so nothing is divided by zero.
    const double r = p / ElemCalc::Divisor(ui->txtDB->text());
    CField *ber = Record() ? Record()->Fields().find(QStringLiteral("BER")) : nullptr;

    bool recalc = false;
    const bool differs = !ber || HuFormat::valueText(ber->Value).isEmpty() || ber->Value.toDouble() != r;
    if (m_wageFromOutside && !m_loading && differs) {
        // A Yes clears the outside mark, and the wage then follows later changes without a
        // question until it is typed again. A No keeps the mark, so the next change asks again.
        // With calkFlag set the wage stays as it is.
        if (!calkFlag && MsgBox(WageQuestion, Msg::Question, Msg::YesNo, WageTitle) == Msg::Yes) {
            if (ber)
                ber->Value = r;
            m_wageFromOutside = false;
            recalc = true;
        }
    } else if (!m_loading) {
        recalc = true;
    }

    // Coating price, ticked surcharges and EGYEB are added up first, and the overhead is laid on
    // the whole sum. Example: 634,23 with a surcharge of 100 and 15 percent overhead is 844,3645,
    // rounded to 844. An empty or unreadable overhead adds nothing.
    double price = p;
    for (const Surcharge &s : std::as_const(m_surcharges))
        if (s.box->isChecked())
            price += ElemCalc::Number(s.amount->text());
    price += ElemCalc::Number(ui->txtEGYEB->text());
    double overhead = 0;
    if (!ui->txtREZSI->text().isEmpty() && HuFormat::parseNumber(ui->txtREZSI->text(), &overhead))
        price *= overhead / 100 + 1;
    const double rounded = ElemCalc::RoundHalfEven(price);
    ui->calEGYSAR->setText(HuFormat::numberText(rounded));

    if (recalc) {
        CadminADO *ado = ScreenConnection();
        const double percent = setting(ado ? ado->G_BERSZORZO : QString(), 8);
        // The wage is a percentage of the price per piece, not of the finished element price: 8
        // percent of 634,23 is 50,7384. It is not rounded to whole forints.
        ui->txtBER->setText(HuFormat::numberText(ElemCalc::Clean(r * percent / 100)));
        ui->txtBER->repaint();
    }
    if (Record())
        if (CField *f = Record()->Fields().find(QStringLiteral("EGYSAR")))
            f->Value = rounded;
}

// True means refused, and the user has already been told which figure is out of range.
bool frmTermTetelAdat::rangeRefused(const QString &what, double value)
{
    if (ElemCalc::FitsInt32(value))
        return false;
    MsgBox(what + QStringLiteral(" (") + HuFormat::numberText(value) + QStringLiteral(" Ft) nem tárolható: ")
               + ElemCalc::OutOfRangeText() + QStringLiteral(" Ft közötti lehet.") + CR
               + QStringLiteral("Ellenőrizze a felületet, a darabszámot, az alapárat és a pótlékokat!"),
           Msg::Critical, Msg::OkOnly, QStringLiteral("Termékelem ára"));
    return true;
}

bool frmTermTetelAdat::AfterRead()
{
    CRecord *rec = Record();
    if (!rec)
        return false;
    CFieldList &f = rec->Fields();
    const double price = f.value(QStringLiteral("EGYSAR")).toDouble();
    // The tests stop at the first refusal, so the user gets one message at a time.
    if (rangeRefused(QStringLiteral("A termékelem ára"), price)
        || rangeRefused(QStringLiteral("A termékelem festési ára"), f.value(QStringLiteral("M2AR")).toDouble())
        || rangeRefused(QStringLiteral("A darabbér"), f.value(QStringLiteral("BER")).toDouble()))
        return false;
    // What the price update makes of it must fit as well: the product's
    // price, its open tickets' gross values and the wages on this element.
    if (CadminADO *ado = ScreenConnection()) {
        CArray a;
        if (ado->FillArray(QStringLiteral("rpc_TermTetHatar"), f, a) < 0)
            return false;
        // The query is expected to give three entries whose first cells are the product's price, a
        // ticket's gross value and a registration's wage, in this order. With fewer entries the
        // tests are passed over.
        if (a.size() >= 3 && !a[0].isEmpty()
            && (rangeRefused(QStringLiteral("A termék ára ezzel az elemmel"), a[0][0].toDouble())
                || rangeRefused(QStringLiteral("Egy még nem számlázott termékjegy bruttó értéke ezzel az elemmel"),
                                a[1][0].toDouble())
                || rangeRefused(QStringLiteral("Egy munka regisztráció bére ezzel a darabbérrel"), a[2][0].toDouble())))
            return false;
    }
    return true;
}
