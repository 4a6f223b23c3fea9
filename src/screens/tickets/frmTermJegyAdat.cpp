/*
 * Edits one ticket and keeps its price current while the user works. The customer and product
 * handlers put the value per piece into m_unitValue, and ArKalk combines it with the quantity,
 * adjustment and VAT boxes, shows the result and writes the net into the record's AR field. While
 * ini fills the form, m_loading holds back messages and writes to TERMID. The label lblEGYSAR
 * serves twice, first for the unit value just fetched and then for the net, so the order of the
 * steps around it matters.
 */
#include "frmTermJegyAdat.h"
#include "CalendarLeave.h"
#include "ui_frmTermJegyAdat.h"

#include "Binding.h"
#include "CKodSzotar.h"
#include "CRecord.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "Money.h"
#include "PriceSettings.h"
#include "TicketPrice.h"
#include "TicketScreens.h"
#include "frmUgyfelAdat.h"
#include "UiServices.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QSignalBlocker>

const QString frmTermJegyAdat::PriceQuery = QStringLiteral("rpc_GetTermekAr");

const QString frmTermJegyAdat::NotComputable = QStringLiteral("nem számítható");

namespace {

// Up to 15 significant digits, as the plant's old screens showed amounts:
// 13 - 10.2 reads 2,8, not its binary tail.
QString amountText(double v)
{
    // Negative zero compares equal here too and reads "0". productChosen and paidClicked compare
    // the label's text with exactly that string.
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

double labelNumber(const QLabel *l) { return Money::number(l->text()); }

// Holds a flag up for a scope, whatever way it is left.
struct Raise
{
    bool &flag;
    bool old;
    // The old value is read before the body raises the flag. The destructor restores that value,
    // not false, so an inner Raise leaves an outer one's flag up.
    explicit Raise(bool &f) : flag(f), old(f) { flag = true; }
    ~Raise() { flag = old; }
};
}

frmTermJegyAdat::frmTermJegyAdat(QWidget *parent)
    : CDataScreen(QStringLiteral("04"), parent), ui(std::make_unique<Ui::frmTermJegyAdat>())
{
    ui->setupUi(this);
    AddMandatory(ui->cmbUGYFID, QStringLiteral("- Ügyfél adatai"));
    AddMandatory(ui->cmbTERMID, QStringLiteral("- Termék adatai"));
    AddMandatory(ui->cmbANYAGKID, QStringLiteral("- Alapanyag"));
    AddMandatory(ui->txtHATARIDO, QStringLiteral("- Határidő"));
    // Only an empty text or exactly "0" is refused here; "00" and letters
    // go on to the type check.
    AddRule(QStringLiteral("- Vállalt menyiség nem lehet NULLA!"),
            [this] { return ui->txtMENNY->text().isEmpty() || ui->txtMENNY->text() == QLatin1String("0"); }, ui->txtMENNY);
    // The VAT rate gets the same test as the quantity: empty or exactly "0" is refused, while
    // "0,0" passes this rule.
    AddRule(QStringLiteral("- ÁFA kulcsa nem lehet NULLA!"),
            [this] { return ui->txtAFAK->text().isEmpty() || ui->txtAFAK->text() == QLatin1String("0"); }, ui->txtAFAK);

    connect(ui->cmbUGYFID, &QComboBox::currentIndexChanged, this, [this] {
        if (!ui->cmbUGYFID->currentText().isEmpty())
            customerChosen();
    });
    connect(ui->cmbTERMID, &QComboBox::currentIndexChanged, this, &frmTermJegyAdat::productChosen);
    // textChanged is emitted for setText as well as for typing, so ArKalk also runs when these
    // boxes are filled by code.
    for (QLineEdit *box : {ui->txtMENNY, ui->txtENGFELAR, ui->txtAFAK})
        connect(box, &QLineEdit::textChanged, this, &frmTermJegyAdat::ArKalk);
    // setChecked does not emit clicked, so neither filling the form nor the reset at the end of
    // paidClicked runs the handler.
    connect(ui->chkFIZET, &QCheckBox::clicked, this, &frmTermJegyAdat::paidClicked);

    connect(ui->cmdDATE, &QPushButton::clicked, this, [this] {
        ui->calDATUM->show();
        ui->calDATUM->raise();
        ui->calDATUM->setFocus();
    });
    connect(ui->cmdDATE2, &QPushButton::clicked, this, [this] {
        ui->calDATUM2->show();
        ui->calDATUM2->raise();
        ui->calDATUM2->setFocus();
    });
    // setSelectedDate does not emit clicked, so AfterFill can put the calendar on the record's
    // date without rewriting the text box.
    connect(ui->calDATUM, &QCalendarWidget::clicked, this, [this](QDate d) {
        ui->txtNYVDATUM->setText(HuFormat::dateText(d));
        ui->calDATUM->hide();
    });
    connect(ui->calDATUM2, &QCalendarWidget::clicked, this, [this](QDate d) {
        ui->txtHATARIDO->setText(HuFormat::dateText(d));
        ui->calDATUM2->hide();
    });
    HideCalendarOnLeave(ui->calDATUM);
    HideCalendarOnLeave(ui->calDATUM2);

    // Windows of their own: the binding's walks over this form must not reach theirs.
    m_customer = std::make_unique<frmUgyfelAdat>();
    m_product = TicketRelated::MakeProductScreen();
    m_material = TicketRelated::MakeMaterialScreen();
    // The screens are lent as raw pointers and stay owned by this form. The product and material
    // ones may be null, which enableRelatedButtons deals with after the fill.
    WireRecordButtons(ui->cmbUGYFID, QStringLiteral("UGYFEL"), m_customer.get());
    WireRecordButtons(ui->cmbTERMID, QStringLiteral("TERMEK"), m_product.get());
    WireRecordButtons(ui->cmbANYAGKID, QStringLiteral("ANYAGKESZL"), m_material.get());
}

frmTermJegyAdat::~frmTermJegyAdat() = default;

void frmTermJegyAdat::ini(CRecord *&record, bool bUpdate)
{
    // Declared first so that it is lowered last: locals are destroyed in reverse order, and both
    // combo boxes have their signals back before m_loading drops.
    Raise loading(m_loading);
    // Otherwise a change in the quantity or VAT box during the fill would be priced with the
    // previous ticket's unit value.
    m_unitValue = 0;
    ui->calDATUM->hide();
    ui->calDATUM2->hide();
    // The fill's own selections are not the user's: the product is priced once, after it.
    QSignalBlocker customers(ui->cmbUGYFID);
    QSignalBlocker products(ui->cmbTERMID);
    CDataScreen::ini(record, bUpdate);
}

void frmTermJegyAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    auto set = [&fields](const char *name, const QVariant &v) {
        if (CField *f = fields.find(QLatin1String(name)))
            f->Value = v;
    };
    if (bUpdate) {
        const CField *ar = fields.find(QStringLiteral("AR"));
        // The stored net stands here only until the next ArKalk, which puts a newly computed one
        // in its place.
        showValue(ui->lblEGYSAR, ar ? Money::number(ar->Value) : 0);
    } else {
        CadminADO *ado = ScreenConnection();
        // Without a connection the rate comes from a default-constructed PriceSettings.
        const double afa = (ado ? PriceSettings::of(*ado) : PriceSettings{}).vatPercent;
        set("NYVDATUM", Clock::today());
        set("HATARIDO", Clock::today().addDays(1));
        set("MENNY", 1);
        set("AFAK", afa);
        set("AR", 0);
        set("ENGFELAR", 0);
        set("FIZET", QStringLiteral("n"));
        set("SZAMLAZ", QStringLiteral("n"));
        set("SZLATIP", QStringLiteral("1"));
        showValue(ui->lblEGYSAR, 0);
    }
    // ArKalk leaves these two labels alone when the gross is neither known nor out of range, so
    // the previous ticket's figures could stay if they were not reset here.
    showValue(ui->lblAFAO, 0);
    showValue(ui->lblBRUTTO, 0);
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("UGYFELEK"));
}

void frmTermJegyAdat::AfterFill(bool)
{
    // Only the customer's products, the record's one selected; then priced.
    refillProducts();
    if (CRecord *r = Record()) {
        ui->calDATUM->setSelectedDate(r->Fields().value(QStringLiteral("NYVDATUM")).toDate());
        ui->calDATUM2->setSelectedDate(r->Fields().value(QStringLiteral("HATARIDO")).toDate());
    }
    enableRelatedButtons();
}

void frmTermJegyAdat::enableRelatedButtons()
{
    // A data screen not connected to this one leaves its buttons inert.
    const std::pair<QPushButton *, IDataScreen *> related[] = {
        {ui->updTERMID, m_product.get()}, {ui->insTERMID, m_product.get()},
        {ui->updANYAGKID, m_material.get()}, {ui->insANYAGKID, m_material.get()}};
    for (const auto &[button, target] : related)
        if (!target)
            button->setEnabled(false);
}

void frmTermJegyAdat::refillProducts()
{
    CRecord *r = Record();
    if (!r)
        return;
    const QString ugyf = ComboValue(nullptr, ui->cmbUGYFID);
    // While the box has no choice, the record's own customer decides which products are listed.
    const QVariant ugyfid = ugyf.isEmpty() ? r->Fields().value(QStringLiteral("UGYFID")) : QVariant(ugyf);
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("TERMUGYFZ"), {QStringLiteral("UGYFID"), ugyfid});
    // A copy, so that setting the name below does not touch the record's field; it brings along
    // the value to be selected.
    CField termid;
    if (const CField *f = r->Fields().find(QStringLiteral("TERMID")))
        termid = *f;
    termid.Name = QStringLiteral("TERMID");
    {
        // One selection for the whole refill, not one per entry added.
        QSignalBlocker b(ui->cmbTERMID);
        ComboFill(ui->cmbTERMID, termid);
    }
    // The blocked box reported nothing, so the handler is called by hand, exactly once, even if
    // the selection is the same as before.
    productChosen();
}

double frmTermJegyAdat::fetchPrice()
{
    CadminADO *ado = ScreenConnection();
    CRecord *r = Record();
    if (!ado || !r)
        return 0;
    ++m_priceCalls;
    // A failed call, no row or a null value all count as a sheet without calculation.
    QVariant price;
    // The record's fields are the query's parameters, so a newly chosen TERMID has to be in the
    // record before this method is called.
    ado->FirstCell(PriceQuery, r->Fields(), &price);
    return Money::number(price);
}

// The argument must really be a QLabel, because static_cast checks nothing at run time.
void frmTermJegyAdat::showValue(QWidget *label, double value) { static_cast<QLabel *>(label)->setText(amountText(value)); }

void frmTermJegyAdat::customerChosen()
{
    CRecord *r = Record();
    if (!r)
        return;
    refillProducts();  // runs the product handler
    CField *termid = r->Fields().find(QStringLiteral("TERMID"));
    // An empty choice is written back too. TERMID is then cleared, chosen becomes false and the
    // unit value 0, instead of staying that of the earlier customer's product.
    if (!m_loading && termid)
        termid->Value = ComboValue(nullptr, ui->cmbTERMID);
    const bool chosen = termid && !HuFormat::valueText(termid->Value).isEmpty();
    showValue(ui->lblEGYSAR, chosen ? fetchPrice() : 0);
    // Has to come before ArKalk, which overwrites this label with the net. Read afterwards, an
    // already computed price would be taken for the value per piece.
    m_unitValue = labelNumber(ui->lblEGYSAR);
    ArKalk();
}

void frmTermJegyAdat::productChosen()
{
    CRecord *r = Record();
    if (r && !ui->cmbTERMID->currentText().isEmpty()) {
        // During loading the record's TERMID is left as it is. Later the user's choice has to be
        // stored first, since fetchPrice sends the record's fields.
        if (!m_loading)
            if (CField *f = r->Fields().find(QStringLiteral("TERMID")))
                f->Value = ComboValue(nullptr, ui->cmbTERMID);
        m_unitValue = fetchPrice();
        showValue(ui->lblEGYSAR, m_unitValue);
        // The label still shows the unit value here, and its text is "0" exactly when that value
        // is zero. Opening an existing ticket stays silent.
        if (ui->lblEGYSAR->text() == QLatin1String("0") && !m_loading)
            MsgBox(QStringLiteral(" A választott termékhez a rendszerben még") + CR
                       + QStringLiteral(" nem készített terméklap elemkalkulációt.") + CR
                       + QStringLiteral(" Emiatt a vállalkozási érték nem számítható") + CR
                       + QStringLiteral(",mivel a terméklap vállalkozási értéke NULLA!"),
                   Msg::Critical, Msg::OkOnly, QStringLiteral("Terméklap"));
    }
    ArKalk();
}

void frmTermJegyAdat::ArKalk()
{
    // The unit value comes from the member and not from the label, which holds the net of the
    // previous calculation.
    const TicketPrice p = ticketPrice(ui->txtMENNY->text(), m_unitValue, ui->txtENGFELAR->text(), ui->txtAFAK->text());
    // Remembered for AfterRead. There are three outcomes: gross known, gross out of range, or
    // neither, in which case the gross and VAT labels keep their text.
    m_grossOutOfRange = p.outOfRange;
    if (p.grossKnown) {
        ui->lblBRUTTO->setText(QString::number(p.gross));
        showValue(ui->lblAFAO, p.vat);
    } else if (p.outOfRange) {
        // The figures of the keystroke before would not belong to this net.
        ui->lblBRUTTO->setText(NotComputable);
        ui->lblAFAO->setText(NotComputable);
    }
    // The net is shown and stored in AR in all three cases, also when the gross is out of range.
    showValue(ui->lblEGYSAR, p.net);
    if (CRecord *r = Record())
        if (CField *ar = r->Fields().find(QStringLiteral("AR")))
            ar->Value = p.net;
}

bool frmTermJegyAdat::AfterRead()
{
    // The flag matches the texts now in the boxes, because each change in quantity, adjustment or
    // VAT runs ArKalk again.
    if (!m_grossOutOfRange)
        return true;
    MsgBox(ticketOutOfRangeText(), Msg::Critical, Msg::OkOnly, QStringLiteral("Termékjegy ára"));
    ui->txtMENNY->setFocus();
    return false;
}

void frmTermJegyAdat::paidClicked()
{
    if (m_loading || !ui->chkFIZET->isChecked())
        return;
    // The label's text decides. With "12,5" the user is only warned and the tick stays; with "0"
    // or an empty text the second message comes and the tick is taken back.
    const QString net = ui->lblEGYSAR->text();
    if (!net.isEmpty() && net != QLatin1String("0")) {
        MsgBox(QStringLiteral("Ha ezt bekapcsolja és kilép mentéssel, akkor") + CR
                   + QStringLiteral("az adatok a későbbiekben már nem módosíthatók,") + CR
                   + QStringLiteral("mivel ez a termékjegy lezárnak tekinthető!"),
               Msg::Exclamation, Msg::OkOnly, QStringLiteral("Módosítás"));
        return;
    }
    MsgBox(QStringLiteral("A vállakozási érték NULLA, még nem számlázható!"), Msg::Exclamation, Msg::OkOnly,
           QStringLiteral("Számla érték NULLA!"));
    ui->chkFIZET->setChecked(false);
}

