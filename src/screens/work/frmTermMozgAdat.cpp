/*
 * Edits one work registration and works out the wage that goes with it. Choosing a ticket reloads
 * the list of its elements, choosing an element fetches its rate into m_elemBer, and BerKalk makes
 * the wage from quantity, scrap and that rate. A changed quantity is first held against the work
 * limit. While ini fills the boxes, m_loading is set, so that the handlers do not take the filling
 * for the user's own choices. AfterRead computes the wage once more and puts it into the record.
 */
#include "frmTermMozgAdat.h"
#include "CalendarLeave.h"
#include "ComboPopup.h"
#include "ui_frmTermMozgAdat.h"

#include "Binding.h"
#include "CKodSzotar.h"
#include "CRecord.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "Money.h"
#include "Wage.h"
#include "WorkLimit.h"
#include "TermekElem.h"
#include "TextLimit.h"
#include "UiServices.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QRegularExpression>

namespace {
// One clock shared by all instances of the screen, created at first use; it stays empty until
// SetClock is called.
std::function<QDateTime()> &screenClock()
{
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now()
{
    if (screenClock())
        return screenClock()();
    // Without a clock of its own the screen combines the application's day with the system's time
    // of day.
    return QDateTime(Clock::today(), QTime::currentTime());
}

// Empty or not a number: 0.
double numberIn(const QLineEdit *box) { return box ? Money::number(box->text()) : 0; }

// The leading whole number of a text, 0 when it has none.
int leadingNumber(const QString &text)
{
    // Static, so the pattern is built once. A text of 7h gives 7, -3 gives -3 and abc gives 0.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Pads with a zero to width 2: 5 gives 05, 24 stays 24.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}

const QString frmTermMozgAdat::TimeTitle = QStringLiteral("Hibás adat bevitel!");
const QString frmTermMozgAdat::NoTicketText =
    QStringLiteral("Először válasszon termékjegyet! Az új termékelem a termékjegy termékéhez kerül.");
const QString frmTermMozgAdat::NoTicketTitle = QStringLiteral("Új termékelem");

// Applies to every instance of the screen. An empty function brings back the default, since now
// tests for it.
void frmTermMozgAdat::SetClock(std::function<QDateTime()> c) { screenClock() = std::move(c); }

frmTermMozgAdat::frmTermMozgAdat(QWidget *parent)
    : CDataScreen(QString(), parent), ui(std::make_unique<Ui::frmTermMozgAdat>())
{
    ui->setupUi(this);
    LimitText(ui->txtMEGJ, 255);
    AddMandatory(ui->cmbDOLGID, QStringLiteral("- Dolgozó adatai"));
    AddMandatory(ui->cmbTERMJEGYID, QStringLiteral("- Termékjegy adatai"));
    AddMandatory(ui->cmbTERMTID, QStringLiteral("- Termékelem adatai"));
    // A rule's function returns true when the entry is at fault; the text names the fault and the
    // last argument is the box concerned.
    AddRule(QStringLiteral("- Mennyiség nem lehet NULLA!"),
            [this] { return ui->txtMENNY->text().isEmpty() || ui->txtMENNY->text() == QLatin1String("0"); },
            ui->txtMENNY);
    // Tests only that all four boxes are filled; the ranges are watched by timeChanged during
    // typing.
    AddRule(QStringLiteral("- Kezdés és befejezés időpontja"),
            [this] {
                for (QLineEdit *b : {ui->txtKORA, ui->txtKPERC, ui->txtBORA, ui->txtBPERC})
                    if (b->text().isEmpty())
                        return true;
                return false;
            },
            ui->txtKORA);
    // Equal amounts pass: 10 pieces with 10 scrap leave 0, while 11 scrap would leave -1 and break
    // the rule.
    AddRule(QStringLiteral("- A selejt nem lehet nagyobb a mennyiségnél!"),
            [this] { return quantity() - scrap() < 0; }, ui->txtSELEJT);

    connect(ui->cmbTERMJEGYID, &QComboBox::currentIndexChanged, this, &frmTermMozgAdat::ticketChosen);
    connect(ui->cmbTERMTID, &QComboBox::currentIndexChanged, this, &frmTermMozgAdat::elementChosen);
    connect(ui->txtMENNY, &QLineEdit::textChanged, this, &frmTermMozgAdat::quantityChanged);
    // Scrap goes straight to the wage, because the work limit is tested against the quantity
    // alone.
    connect(ui->txtSELEJT, &QLineEdit::textChanged, this, &frmTermMozgAdat::BerKalk);
    const QString hour = QStringLiteral("Az óra 0-24-ig adható meg");
    const QString minute = QStringLiteral("A perc 0-59-ig adható meg");
    // Hours run to 24 and not 23, which also admits the end hour PrepareRecord proposes for a
    // start after 23:00.
    connect(ui->txtKORA, &QLineEdit::textChanged, this, [this, hour] { timeChanged(ui->txtKORA, 24, hour); });
    connect(ui->txtBORA, &QLineEdit::textChanged, this, [this, hour] { timeChanged(ui->txtBORA, 24, hour); });
    connect(ui->txtKPERC, &QLineEdit::textChanged, this, [this, minute] { timeChanged(ui->txtKPERC, 59, minute); });
    connect(ui->txtBPERC, &QLineEdit::textChanged, this, [this, minute] { timeChanged(ui->txtBPERC, 59, minute); });
    connect(ui->insTERMTID, &QAbstractButton::clicked, this, &frmTermMozgAdat::newElement);
    connect(ui->cmdDATE, &QAbstractButton::clicked, this, &frmTermMozgAdat::showCalendar);
    connect(ui->calDATUM, &QCalendarWidget::clicked, this, &frmTermMozgAdat::dateChosen);
    connect(ui->calDATUM, &QCalendarWidget::activated, this, &frmTermMozgAdat::dateChosen);
    HideCalendarOnLeave(ui->calDATUM);
    // A ticket reads as number, customer, product and date; the element by its product's name.
    FitPopupToEntries(ui->cmbTERMJEGYID);
    FitPopupToEntries(ui->cmbTERMTID);
}

frmTermMozgAdat::~frmTermMozgAdat() = default;

void frmTermMozgAdat::SetTicketScreen(IDataScreen *screen)
{
    WireRecordButtons(ui->cmbTERMJEGYID, QStringLiteral("TERMJEGY"), screen);
    // The three flags stand for the ticket, element and employee screens, in that order. Passing
    // null clears the flag, and updateRelatedButtons then hides the buttons.
    m_wired[0] = screen != nullptr;
}

void frmTermMozgAdat::SetElementScreen(IDataScreen *screen)
{
    // Not the framework's new record: an element is nothing without its
    // product, and the product's price must follow it.
    m_elementScreen = screen;
    m_wired[1] = screen != nullptr;
}

void frmTermMozgAdat::SetEmployeeScreen(IDataScreen *screen)
{
    WireRecordButtons(ui->cmbDOLGID, QStringLiteral("DOLGOZO"), screen);
    m_wired[2] = screen != nullptr;
}

// Called from AfterFill and not from the constructor, so that screens handed over in between are
// taken into account. It only hides buttons and never shows one again.
void frmTermMozgAdat::updateRelatedButtons()
{
    if (!m_wired[0]) {
        ui->updTERMJEGYID->hide();
        ui->insTERMJEGYID->hide();
    }
    if (!m_wired[1])
        ui->insTERMTID->hide();
    if (!m_wired[2]) {
        ui->updDOLGID->hide();
        ui->insDOLGID->hide();
    }
}

void frmTermMozgAdat::ini(CRecord *&record, bool bUpdate)
{
    // Has to surround the base class's filling. Meanwhile ticketChosen does nothing and
    // quantityChanged skips the limit and its message, but elementChosen still fetches the rate,
    // which the wage of an existing record needs.
    m_loading = true;
    // The rate of the record edited before must not enter this one's wage before its own element
    // is selected.
    m_elemBer = 0;
    ui->calDATUM->hide();
    CDataScreen::ini(record, bUpdate);
    m_loading = false;
}

void frmTermMozgAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    // Only a new record gets these defaults; an existing one keeps its own values.
    if (!bUpdate) {
        const QDateTime t = now();
        const int h = t.time().hour();
        fields.add(QStringLiteral("MENNY"), 0, FieldType::Int32);
        fields.add(QStringLiteral("SELEJT"), 0, FieldType::Int32);
        fields.add(QStringLiteral("MIKOR"), t.date(), FieldType::Date);
        fields.add(QStringLiteral("KORA"), twoDigits(h));
        fields.add(QStringLiteral("KPERC"), twoDigits(t.time().minute()));
        // Proposes an end one hour after the start: 14:20 gives 15:20. A start at 23 gives 24 and
        // not 0, so that the end does not come before the start.
        fields.add(QStringLiteral("BORA"), twoDigits(h == 23 ? 24 : h + 1));
        fields.add(QStringLiteral("BPERC"), twoDigits(t.time().minute()));
        fields.add(QStringLiteral("BER"), 0.0, FieldType::Double);
    }
    if (CField *ber = fields.find(QStringLiteral("BER")))
        ber->Permis = 1;
    // Both lists are read again for each record, so that employees and tickets added since the
    // last one can be chosen.
    if (CKodSzotar *d = KodSzotar()) {
        d->Refresh(QStringLiteral("DOLGOZOK"));
        d->Refresh(QStringLiteral("TERMJEGYT"));
    }
}

void frmTermMozgAdat::AfterFill(bool bUpdate)
{
    updateRelatedButtons();
    CRecord *rec = Record();
    if (!rec)
        return;
    // An existing record knows its ticket; for a new one the ticket is whatever the combo holds
    // after filling.
    const QVariant ticket = bUpdate ? rec->Fields().value(QStringLiteral("TERMJEGYID"))
                                    : QVariant(ComboValue(nullptr, ui->cmbTERMJEGYID));
    // The list of elements depends on the ticket, so it must be refreshed before the element combo
    // is filled from it.
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("JEGYTERMELEM"), {QStringLiteral("TERMJEGYID"), ticket});
    // A separate field, so that the Permis set below does not reach the record's own.
    CField element;
    if (const CField *f = rec->Fields().find(QStringLiteral("TERMTID")))
        element = *f;
    element.Permis = 2;
    // Selecting the element fetches its rate and recomputes the wage.
    ComboFill(ui->cmbTERMTID, element);
    // Without a valid day in the record the calendar keeps the selection it had.
    const QDate day = rec->Fields().value(QStringLiteral("MIKOR")).toDate();
    if (day.isValid())
        ui->calDATUM->setSelectedDate(day);
}

void frmTermMozgAdat::ticketChosen()
{
    // During loading the elements are left to AfterFill; clearing here would lose the element
    // stored in the record.
    if (m_loading || ui->cmbTERMJEGYID->currentText().isEmpty() || !Record())
        return;
    // The former element belongs to the former ticket, so it is dropped from the record before the
    // list is replaced.
    if (CField *f = Record()->Fields().find(QStringLiteral("TERMTID")))
        f->Value = QString(QLatin1String(""));
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("JEGYTERMELEM"),
                   {QStringLiteral("TERMJEGYID"), ComboValue(nullptr, ui->cmbTERMJEGYID)});
    CField none;
    none.Name = QStringLiteral("TERMTID");
    none.Value = QString(QLatin1String(""));
    none.Permis = 2;
    {
        // Keeps elementChosen from running halfway through the refill, when there is no choice by
        // the user to follow.
        const QSignalBlocker quiet(ui->cmbTERMTID);
        ComboFill(ui->cmbTERMTID, none);
    }
    // With no element chosen the rate is 0. The wage is recomputed at once, so that the amount for
    // the former ticket does not stay on screen.
    m_elemBer = 0;
    BerKalk();
}

void frmTermMozgAdat::elementChosen()
{
    if (ui->cmbTERMTID->currentText().isEmpty() || !Record())
        return;
    // During loading the record is the source of the combo, so only a later choice is written back
    // to it.
    if (!m_loading)
        if (CField *f = Record()->Fields().find(QStringLiteral("TERMTID")))
            f->Value = ComboValue(nullptr, ui->cmbTERMTID);
    if (CadminADO *ado = ScreenConnection()) {
        CFieldList p = queryParams();
        QVariant rate;
        ado->FirstCell(QStringLiteral("rpc_TermElemAr"), p, &rate);
        m_elemBer = Money::number(rate);
    }
    BerKalk();
}

void frmTermMozgAdat::newElement()
{
    CadminADO *ado = ScreenConnection();
    if (!m_elementScreen || !ado || !Record())
        return;
    // An element is created under a product, and the product is found through the ticket, so
    // nothing can start without one.
    const QString ticket = ComboValue(nullptr, ui->cmbTERMJEGYID);
    if (ui->cmbTERMJEGYID->currentText().isEmpty() || ticket.isEmpty()) {
        MsgBox(NoTicketText, Msg::Exclamation, Msg::OkOnly, NoTicketTitle);
        ui->cmbTERMJEGYID->setFocus();
        return;
    }
    // Looks the ticket up in the database to learn its TERMID, the product that UjElem needs.
    CFieldList key;
    key.add(QStringLiteral("TERMJEGYID"), ticket, FieldType::Int32);
    CFieldList product;
    product.add(QStringLiteral("TERMID"), QVariant(), FieldType::Int32);
    if (!ado->LoadFirstRecord(QStringLiteral("rpc_GetTermJegy"), key, product)) {
        // A load can fail or find no ticket. Only the second is reported here; after a failed load
        // the method ends without this message.
        if (!ado->LoadFailed())
            MsgBox(QStringLiteral("A kiválasztott termékjegy már nem található!"), Msg::Exclamation, Msg::OkOnly,
                   NoTicketTitle);
        return;
    }
    int element = 0;
    // If no element was made, the combo and the wage stay as they were.
    if (!TermekElem::UjElem(*ado, *m_elementScreen, product.value(QStringLiteral("TERMID")).toInt(), &element))
        return;
    // The new element is the one chosen: its rate and limit apply from now on.
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("JEGYTERMELEM"), {QStringLiteral("TERMJEGYID"), ticket});
    CField chosen;
    chosen.Name = QStringLiteral("TERMTID");
    chosen.Value = QString::number(element);
    chosen.Permis = 2;
    // Filled with signals on, unlike in ticketChosen, because elementChosen has to run and fetch
    // the new element's rate.
    ComboFill(ui->cmbTERMTID, chosen);
}

CFieldList frmTermMozgAdat::queryParams() const
{
    CFieldList p = Record() ? Record()->Fields() : CFieldList();
    // The record learns the choices only on OK; the limit and the rate go by
    // what the user has chosen.
    const QString ticket = ComboValue(nullptr, ui->cmbTERMJEGYID);
    const QString element = ComboValue(nullptr, ui->cmbTERMTID);
    // During loading the combos may still be empty, so an empty choice is left out and the
    // record's value stands. Later an empty choice is the user's own and is passed on; the element
    // below follows the same rule.
    if (!ticket.isEmpty() || !m_loading)
        p.add(QStringLiteral("TERMJEGYID"), ticket, FieldType::Int32);
    if (!element.isEmpty() || !m_loading)
        p.add(QStringLiteral("TERMTID"), element, FieldType::Int32);
    return p;
}

double frmTermMozgAdat::quantity() const { return numberIn(ui->txtMENNY); }
double frmTermMozgAdat::scrap() const { return numberIn(ui->txtSELEJT); }

void frmTermMozgAdat::BerKalk()
{
    // Fills only the box on screen; the record gets its wage in AfterRead.
    ui->txtBER->setText(HuFormat::numberText(registrationWage(quantity(), scrap(), m_elemBer)));
}

void frmTermMozgAdat::quantityChanged()
{
    CadminADO *ado = ScreenConnection();
    // Filling the boxes must not raise a limit message, and without a connection or a record there
    // is nothing to check against; the wage is still brought up to date.
    if (m_loading || !ado || !Record()) {
        BerKalk();
        return;
    }
    CFieldList p = queryParams();
    const WorkLimit k = readWorkLimit(*ado, p);
    if (k.exceeds(quantity())) {
        MsgBox(workLimitText(k), Msg::Critical, Msg::OkOnly, WorkLimitTitle);
        // Changing the text raises textChanged, so this method runs again with quantity 0. The
        // wage is left to that inner run, which is why this one returns without calling BerKalk.
        ui->txtMENNY->setText(QStringLiteral("0"));
        ui->txtMENNY->setFocus();
        return;
    }
    BerKalk();
}

void frmTermMozgAdat::timeChanged(QLineEdit *box, int max, const QString &text)
{
    // The typed text is left as it is; the user gets a message and the focus returns to the box.
    // Hour 24 passes and 25 does not, minute 59 passes and 60 does not. An emptied box counts as 0
    // and is quiet here, being caught by the rule for the times.
    const int v = leadingNumber(box->text());
    if (v <= max && v >= 0)
        return;
    MsgBox(text, Msg::Critical, Msg::OkOnly, TimeTitle);
    box->setFocus();
}

// Takes the wage from the numbers and not from the text in txtBER, so the display format has no
// part in what goes into the record.
bool frmTermMozgAdat::AfterRead()
{
    // The wage stored is the one shown, recomputed from the element's current rate.
    if (CRecord *rec = Record())
        rec->Fields().add(QStringLiteral("BER"), registrationWage(quantity(), scrap(), m_elemBer), FieldType::Double);
    // Nothing is refused at this point; the mandatory fields and rules set up in the constructor
    // do that.
    return true;
}

void frmTermMozgAdat::showCalendar()
{
    // A text that is not a date leaves the calendar on its earlier selection.
    const QDate d = HuFormat::parseDate(ui->txtMIKOR->text());
    if (d.isValid())
        ui->calDATUM->setSelectedDate(d);
    ui->calDATUM->show();
    // Brings the calendar above its sibling widgets, which could otherwise cover it.
    ui->calDATUM->raise();
    ui->calDATUM->setFocus();
}

// Connected to both clicked and activated, so a day picked with the mouse or the keyboard ends
// here.
void frmTermMozgAdat::dateChosen(const QDate &date)
{
    ui->txtMIKOR->setText(HuFormat::dateText(date));
    ui->calDATUM->hide();
}

