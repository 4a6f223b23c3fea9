/*
 * Edits one product element and recomputes its price and wage as the user types. A change of
 * surface, pieces or base price goes to coatingPrice, whose result in txtM2AR sets off EgysArCalc
 * by signal; the other figures start EgysArCalc directly. PrepareRecord opens a loading phase and
 * AfterFill ends it; in between prices are computed but the wage is neither asked about nor
 * replaced. m_calculating marks the screen's own writes to the wage box, so that they are not
 * taken for a wage typed or loaded.
 */
#include "frmTermTetelAdat.h"
#include "ui_frmTermTetelAdat.h"

#include "CRecord.h"
#include "CadminADO.h"
#include "ElementCalculation.h"
#include "Money.h"
#include "HuFormat.h"
#include "TextLimit.h"
#include "UiServices.h"

#include <QScopedValueRollback>

const QString frmTermTetelAdat::DesignCaption = QStringLiteral("Frm004b");
const QString frmTermTetelAdat::WageQuestion = QStringLiteral("Átszámítsam a bért?");
const QString frmTermTetelAdat::WageTitle = QStringLiteral("Bér átszámítása");

namespace {
// Field names of the five surcharge amounts; the name with an "L" added is the field of its tick
// box, as ZSIRT and ZSIRTL.
const char *const kAmounts[] = {"ZSIRT", "ROZSD", "FOSZF", "CSOMAG", "SZALLIT"};

// A text that is empty or exactly "0" counts as zero for the value rules.
bool emptyOrZero(const QLineEdit *box) { return box->text().isEmpty() || box->text() == QLatin1String("0"); }

// Without a connection the figures are computed with default-constructed settings.
PriceSettings settingsOf(CadminADO *ado) { return ado ? PriceSettings::of(*ado) : PriceSettings{}; }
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

    // Filled before the connections below, which go through this list; each row ties a tick box to
    // the amount, caption and unit it governs.
    m_surcharges = {{ui->chkZSIRTL, ui->txtZSIRT, ui->cimZSIRT, ui->lblFT2},
                    {ui->chkROZSDL, ui->txtROZSD, ui->cimROZSD, ui->lblFT3},
                    {ui->chkFOSZFL, ui->txtFOSZF, ui->cimFOSZF, ui->lblFT4},
                    {ui->chkCSOMAGL, ui->txtCSOMAG, ui->cimCSOMAG, ui->lblFT5},
                    {ui->chkSZALLITL, ui->txtSZALLIT, ui->cimSZALLIT, ui->lblFT6}};

    for (QLineEdit *box : {ui->txtM2, ui->txtDB, ui->txtALAPAR})
        connect(box, &QLineEdit::textChanged, this, &frmTermTetelAdat::coatingPrice);
    for (QLineEdit *box : {ui->txtM2AR, ui->txtEGYEB})
        connect(box, &QLineEdit::textChanged, this, [this] { EgysArCalc(false); });
    for (const Surcharge &s : std::as_const(m_surcharges)) {
        connect(s.amount, &QLineEdit::textChanged, this, [this] { EgysArCalc(false); });
        // Ticked by the binding too: the amount is enabled and the price follows.
        connect(s.box, &QCheckBox::toggled, this, [this, s] { surchargeClicked(s, true); });
    }
    connect(ui->txtREZSI, &QLineEdit::textChanged, this, [this] { EgysArCalc(true); });
    // Any change of the wage box outside a calculation counts as a wage from outside, whether
    // typed or filled in from the record. EgysArCalc then asks before replacing it.
    connect(ui->txtBER, &QLineEdit::textChanged, this, [this] {
        if (!m_calculating)
            m_wageFromOutside = true;
    });

    AddMandatory(ui->cmbANYAGKID, QStringLiteral("- Alapanyag"));
    AddMandatory(ui->txtNEV, QStringLiteral("- Termékelem neve"));
    AddRule(QStringLiteral("- Elem darabszáma nem lehet NULLA"), [this] { return emptyOrZero(ui->txtDB); }, ui->txtDB);
    AddRule(QStringLiteral("- Alapár nem lehet NULLA"), [this] { return emptyOrZero(ui->txtALAPAR); }, ui->txtALAPAR);
    AddRule(QStringLiteral("- Felület mérete nem lehet NULLA"), [this] { return emptyOrZero(ui->txtM2); }, ui->txtM2);
    AddRule(QStringLiteral("- Négyzetméter ár nem lehet NULLA"), [this] { return emptyOrZero(ui->txtM2AR); }, ui->txtM2AR);
    AddRule(QStringLiteral("- Munkabér nem lehet NULLA"), [this] { return emptyOrZero(ui->txtBER); }, ui->txtBER);
}

frmTermTetelAdat::~frmTermTetelAdat() = default;

// Only the first screen given is wired; later calls return at once, so the buttons are not
// connected twice. The pointer is kept without ownership.
void frmTermTetelAdat::SetMaterialScreen(IDataScreen *screen)
{
    if (m_material || !screen)
        return;
    m_material = screen;
    WireRecordButtons(ui->cmbANYAGKID, QStringLiteral("ANYAGKESZL"), screen);
}

// Runs before the fields are filled into the boxes. It resets the screen left from the last
// opening, then sets the defaults of a new element, or for a stored one only the Permis values,
// leaving its figures as they are.
void frmTermTetelAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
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
            // Blocked so that unticking does not run surchargeClicked and a price calculation for
            // each box.
            const QSignalBlocker block(s.box);
            s.box->setChecked(false);
        }
    }
    // Cleared after the reset; a stored wage that the fill then writes over the "0" sets it again.
    m_wageFromOutside = false;
    auto set = [&fields](const char *name, const QVariant &v) {
        if (CField *f = fields.find(QLatin1String(name)))
            f->Value = v;
    };
    auto permis = [&fields](const QString &name, quint8 p) {
        if (CField *f = fields.find(name))
            f->Permis = p;
    };
    const PriceSettings settings = settingsOf(ScreenConnection());
    if (!bUpdate) {
        set("ALAPAR", settings.m2Price);
        set("DB", 1);
        for (const char *a : kAmounts) {
            set(a, 0.0);
            permis(QLatin1String(a), 1);
        }
        set("REZSI", settings.overheadPercent);
        for (const char *z : {"M2", "M2AR", "EGYEB", "BER", "EGYSAR"})
            set(z, 0.0);
    } else {
        // A stored flag of "n" gives its amount Permis 1; another value, or a missing flag field,
        // gives 2. With ZSIRTL "n" and ROZSDL "i", ZSIRT gets 1 and ROZSD 2.
        for (const char *a : kAmounts) {
            const CField *flag = fields.find(QLatin1String(a) + QLatin1Char('L'));
            const bool off = flag && flag->Value.toString() == QLatin1String("n");
            permis(QLatin1String(a), off ? 1 : 2);
        }
    }
    permis(QStringLiteral("BER"), 1);
}

// Runs once the boxes hold the record. The amounts are enabled without a calculation, and
// m_loading is dropped last, so from here on a change may touch the wage.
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
    m_loading = false;
}

void frmTermTetelAdat::surchargeClicked(const Surcharge &s, bool calculate)
{
    const bool on = s.box->isChecked();
    // The caption names the box, which stays usable; only the amount waits for the tick.
    s.caption->setEnabled(true);
    s.unit->setEnabled(on);
    s.amount->setEnabled(on);
    s.amount->setReadOnly(!on);
    if (calculate)
        EgysArCalc(false);
}

// Collects the figures from the boxes. typedCoating is false while the coating price is itself
// being computed, so that the old text of txtM2AR does not enter its own calculation.
ElementInputs frmTermTetelAdat::inputs(bool typedCoating) const
{
    ElementInputs in;
    in.basePrice = Money::number(ui->txtALAPAR->text());
    in.surface = Money::number(ui->txtM2->text());
    in.pieces = Money::number(ui->txtDB->text());
    if (typedCoating)
        in.coatingPrice = Money::number(ui->txtM2AR->text());
    // An unticked amount keeps its text but is not added: 100 ticked and 50 unticked give
    // surcharges of 100.
    for (const Surcharge &s : std::as_const(m_surcharges))
        if (s.box->isChecked())
            in.surcharges += Money::number(s.amount->text());
    in.other = Money::number(ui->txtEGYEB->text());
    double overhead = 0;
    // An empty or unreadable overhead leaves overheadPercent as ElementInputs initialises it.
    if (!ui->txtREZSI->text().isEmpty() && HuFormat::parseNumber(ui->txtREZSI->text(), &overhead))
        in.overheadPercent = overhead;
    return in;
}

// Does not call EgysArCalc itself: the new text in txtM2AR emits textChanged, and that connection
// computes the price.
void frmTermTetelAdat::coatingPrice()
{
    const ElementFigures f = calculateElement(inputs(false), settingsOf(ScreenConnection()));
    ui->txtM2AR->setText(HuFormat::numberText(f.coatingPrice));
    ui->txtM2AR->repaint();
}

// The price is renewed on each call; the wage only when recalc is set. A wage from outside that
// differs from the computed one is replaced only after a Yes, while one the screen computed itself
// follows silently.
void frmTermTetelAdat::EgysArCalc(bool calkFlag)
{
    // Restores the former value instead of false, so a calculation set off inside PrepareRecord's
    // reset leaves that reset still marked as quiet.
    QScopedValueRollback<bool> calculating(m_calculating, true);
    const ElementFigures f = calculateElement(inputs(true), settingsOf(ScreenConnection()));
    const double r = f.coatingPerPiece;
    CField *ber = Record() ? Record()->Fields().find(QStringLiteral("BER")) : nullptr;

    bool recalc = false;
    // A missing or empty wage counts as different. With 120 in the record and 150 computed, the
    // question appears; if both are 150, the box is rewritten without asking.
    const bool differs = !ber || HuFormat::valueText(ber->Value).isEmpty() || ber->Value.toDouble() != r;
    if (m_wageFromOutside && !m_loading && differs) {
        // With calkFlag set the question is skipped and the outside wage stays. After a No,
        // m_wageFromOutside remains true, so the next differing change asks again; after a Yes the
        // wage follows without questions.
        if (!calkFlag && MsgBox(WageQuestion, Msg::Question, Msg::YesNo, WageTitle) == Msg::Yes) {
            if (ber)
                ber->Value = r;
            m_wageFromOutside = false;
            recalc = true;
        }
    } else if (!m_loading) {
        recalc = true;
    }

    ui->calEGYSAR->setText(HuFormat::numberText(f.elementPrice));
    if (recalc) {
        ui->txtBER->setText(HuFormat::numberText(f.wagePerPiece));
        ui->txtBER->repaint();
    }
    // The price is also put straight into the record, in step with the figure on the screen.
    if (Record())
        if (CField *p = Record()->Fields().find(QStringLiteral("EGYSAR")))
            p->Value = f.elementPrice;
}

// Returns false without a record or when elementFits refuses the figures; its reasons are then
// shown to the user.
bool frmTermTetelAdat::AfterRead()
{
    CRecord *rec = Record();
    if (!rec)
        return false;
    // What the price update makes of the figures must fit as well.
    Notices why;
    if (elementFits(ScreenConnection(), rec->Fields(), &why))
        return true;
    ShowNotices(why);
    return false;
}
