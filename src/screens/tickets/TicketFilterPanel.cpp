/*
 * Keeps the ticket filters in step with each other and with the parameters of the query screen
 * that holds them. A choice in a combo clears the parameters below it, reloads their code lists
 * for the new key and refills the combos with their signals blocked, so that the refills start no
 * queries of their own. The order is customer, product, paint, since each list is keyed by the
 * combo above it. Attach has to come first: without a screen there is no list data, and the
 * handlers return early. Buttons with no data screen behind them are switched off again whenever a
 * fill has turned them on.
 */
#include "TicketFilterPanel.h"
#include "ui_TicketFilterPanel.h"

#include "Binding.h"
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CListData.h"
#include "CQueryScreen.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "SystemParams.h"
#include "UiServices.h"

#include <QFocusEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {
QString yearText() { return QString::number(Clock::today().year()); }
QDate yearStart() { return QDate(Clock::today().year(), 1, 1); }

// The parameters alternate between name and value, as in {"UGYFID", value}. Without a code
// dictionary nothing is loaded.
void reload(const char *section, const QVariantList &params = {})
{
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QLatin1String(section), params);
}

// An empty text is not a whole date either, so callers that treat empty differently have to test
// for it themselves.
bool wholeDate(const QString &text) { return !text.isEmpty() && HuFormat::parseDate(text).isValid(); }

// Drops the three-letter prefix of the control's name: cmbUGYFID gives UGYFID, which is both the
// parameter's name and the stem of the button names.
QString paramOf(const QWidget *control) { return control->objectName().mid(3); }

constexpr TicketFilterPanel::Related kRelated[] = {TicketFilterPanel::Related::Customer, TicketFilterPanel::Related::Product,
                                                   TicketFilterPanel::Related::Material};
}

void RefreshTicketYears()
{
    CKodSzotar *d = KodSzotar();
    if (!d)
        return;
    d->Refresh(QStringLiteral("JEGYEVEK"));
    CKodSection *years = d->Section(QStringLiteral("JEGYEVEK"));
    const QString year = yearText();
    if (!years || years->Find(year))
        return;
    // In its place among the others, latest first.
    auto at = std::find_if(years->KodList.begin(), years->KodList.end(),
                           [&year](const CKod &k) { return k.Ertek.toInt() < year.toInt(); });
    // Relies on the list being in descending order. With 2023 and 2022 loaded and 2024 current,
    // the first smaller year is 2023 and 2024 goes in front of it; when no year is smaller, it
    // goes to the end.
    years->KodList.insert(at, CKod{year, year});
}

TicketFilterPanel::TicketFilterPanel(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TicketFilterPanel>())
{
    ui->setupUi(this);
    connect(ui->cmbUGYFID, &QComboBox::currentIndexChanged, this, &TicketFilterPanel::customerChosen);
    connect(ui->cmbTERMID, &QComboBox::currentIndexChanged, this, &TicketFilterPanel::productChosen);
    connect(ui->txtHATARIDO, &QLineEdit::textChanged, this, &TicketFilterPanel::deadlineChanged);
    connect(ui->chkFIZET, &QCheckBox::stateChanged, this, [this] {
        // A paid ticket is invoiced too; the frame then queries once with both.
        if (ui->chkFIZET->isChecked()) {
            const QSignalBlocker quiet(ui->chkSZAMLAZ);
            ui->chkSZAMLAZ->setChecked(true);
        }
    });
    // One event filter serves two purposes: the focus check of the deadline box and keeping
    // unlinked buttons disabled.
    ui->txtHATARIDO->installEventFilter(this);
    for (Related r : kRelated)
        for (QAbstractButton *b : buttons(r))
            b->installEventFilter(this);
}

TicketFilterPanel::~TicketFilterPanel() = default;

// The screen is held by a QPointer, which turns null when the screen is destroyed; the checks of
// m_screen elsewhere cover that case as well as a panel not yet attached.
void TicketFilterPanel::Attach(CQueryScreen *screen, Linker link, Unlinked unlinked)
{
    m_screen = screen;
    m_link = std::move(link);
    m_unlinked = unlinked;
    // The flag boxes are shown by the field rights, never by the labels.
    if (m_screen)
        m_screen->Settings().KeepHiddenCheckBoxes = true;
    applyLinks();
}

// The array follows the order of the Related enum, as do the table names in Link and the flags in
// m_linked. A new enum value needs an entry in each of them and in kRelated.
QComboBox *TicketFilterPanel::combo(Related r) const
{
    QComboBox *const combos[] = {ui->cmbUGYFID, ui->cmbTERMID, ui->cmbANYAGKID};
    return combos[int(r)];
}

// For cmbTERMID these are updTERMID and insTERMID. The callers use both pointers unchecked, so the
// form must have both buttons under these names.
QList<QAbstractButton *> TicketFilterPanel::buttons(Related r) const
{
    const QString name = paramOf(combo(r));
    return {findChild<QAbstractButton *>(QStringLiteral("upd") + name), findChild<QAbstractButton *>(QStringLiteral("ins") + name)};
}

// A null screen is passed on to the linker too, and marks the combo as unlinked.
void TicketFilterPanel::Link(Related r, IDataScreen *screen)
{
    static const char *const tables[] = {"UGYFEL", "TERMEK", "ANYAGKESZL"};
    if (m_link)
        m_link(combo(r), QLatin1String(tables[int(r)]), screen);
    m_linked[int(r)] = screen != nullptr;
    applyLinks();
}

bool TicketFilterPanel::unlinked(QObject *button) const
{
    for (Related r : kRelated)
        if (!m_linked[int(r)] && buttons(r).contains(button))
            return true;
    return false;
}

// Only takes buttons away. Enabling or showing those of a linked combo is left to the screen's
// fill.
void TicketFilterPanel::applyLinks()
{
    for (Related r : kRelated)
        if (!m_linked[int(r)])
            for (QAbstractButton *b : buttons(r)) {
                if (m_unlinked == Unlinked::Disabled)
                    b->setEnabled(false);
                else
                    b->hide();
            }
}

CListData *TicketFilterPanel::listData() const { return m_screen ? m_screen->ListData() : nullptr; }

bool TicketFilterPanel::Privileged() const
{
    CadminADO *ado = ScreenConnection();
    return ado && IsPrivilegedLogin(ado->LoginData().Name);
}

void TicketFilterPanel::InitialParams(CFieldList &params)
{
    // The frame's own handling would refresh on every key of a date being typed.
    if (m_screen)
        disconnect(ui->txtHATARIDO, &QLineEdit::textChanged, m_screen, nullptr);
    // Both flag fields get the same Permis, so the rights of the logged-in user are read once,
    // when the filters are set up.
    const quint8 flags = Privileged() ? 2 : 0;
    params.add(QStringLiteral("HATARIDO"), yearStart(), FieldType::Date);
    params.add(QStringLiteral("FIZET"), QStringLiteral("n")).Permis = flags;
    params.add(QStringLiteral("SZAMLAZ"), QStringLiteral("n")).Permis = flags;
    params.add(QStringLiteral("AKTEV"), yearText());
    reload("UGYFTERM");
    // The product and paint lists are loaded for the customer and product already in params, so a
    // screen opened with these set starts with matching lists.
    reload("TERMUGYF", {QStringLiteral("UGYFID"), params.value(QStringLiteral("UGYFID"))});
    reload("ALAPANYAGT", {QStringLiteral("TERMID"), params.value(QStringLiteral("TERMID"))});
    RefreshTicketYears();
    // The fill after this shows every button beside a combo.
    if (m_unlinked == Unlinked::Hidden)
        QTimer::singleShot(0, this, &TicketFilterPanel::applyLinks);
}

// Works on a copy of the parameter, so the Permis set here does not reach the list's own field.
// The value in the copy is what the combo is filled with; a parameter the list lacks is replaced
// by an empty field of that name. Signals are blocked because a changed index would otherwise run
// customerChosen or productChosen again.
void TicketFilterPanel::refill(QComboBox *combo)
{
    CListData *list = listData();
    if (!list)
        return;
    CField f;
    if (const CField *have = list->Params().find(paramOf(combo)))
        f = *have;
    f.Name = paramOf(combo);
    f.Permis = 2;
    const QSignalBlocker quiet(combo);
    ComboFill(combo, f);
}

void TicketFilterPanel::RefillCustomers()
{
    reload("UGYFTERM");
    refill(ui->cmbUGYFID);
}

// Goes from the top down. The paint list is loaded for the value of the product combo, so that
// combo has to be refilled before its value is read.
void TicketFilterPanel::Refill()
{
    reload("TERMUGYF", {QStringLiteral("UGYFID"), ComboValue(nullptr, ui->cmbUGYFID)});
    refill(ui->cmbTERMID);
    reload("ALAPANYAGT", {QStringLiteral("TERMID"), ComboValue(nullptr, ui->cmbTERMID)});
    refill(ui->cmbANYAGKID);
    RefreshTicketYears();
    refill(ui->cmbAKTEV);
    applyLinks();
}

// The combo below the one chosen offers what belongs to the choice, with nothing chosen.
void TicketFilterPanel::narrow(QComboBox *below, const char *section, const char *keyName, QComboBox *above)
{
    CListData *list = listData();
    if (!list)
        return;
    // Has to happen before the refill, which takes its value from the parameter and would
    // otherwise carry over a choice belonging to the old key.
    if (CField *f = list->Params().find(paramOf(below)))
        f->Value = QString(QLatin1String(""));
    reload(section, {QLatin1String(keyName), ComboValue(nullptr, above)});
    refill(below);
}

void TicketFilterPanel::customerChosen()
{
    // While the screen initialises, the combos change because they are being filled, not because
    // the user chose something. An empty choice leaves the lists below as they are.
    if (!m_screen || m_screen->Initialising() || ui->cmbUGYFID->currentText().isEmpty())
        return;
    // The paint chosen was one of the old product's.
    narrow(ui->cmbTERMID, "TERMUGYF", "UGYFID", ui->cmbUGYFID);
    // The product combo has just been emptied of its choice, so the paints are loaded for no
    // product. In the opposite order they would still be those of the old product.
    narrow(ui->cmbANYAGKID, "ALAPANYAGT", "TERMID", ui->cmbTERMID);
}

void TicketFilterPanel::productChosen()
{
    if (!m_screen || m_screen->Initialising() || ui->cmbTERMID->currentText().isEmpty())
        return;
    narrow(ui->cmbANYAGKID, "ALAPANYAGT", "TERMID", ui->cmbTERMID);
}

void TicketFilterPanel::deadlineChanged()
{
    // A deadline being typed is no filter until it is a whole date.
    if (!m_screen || m_screen->Initialising() || !wholeDate(ui->txtHATARIDO->text()))
        return;
    m_screen->ParamChanged();
}

// Prepares the parameters and the deadline box, but starts no query. The combos show the new
// values only after the caller has run RefillCustomers and Refill.
bool TicketFilterPanel::Reset()
{
    CListData *list = listData();
    if (!list)
        return false;
    // The blockers last until the function returns, so neither the clearing nor the new deadline
    // text sets off the handlers.
    const QSignalBlocker a(ui->cmbUGYFID), b(ui->cmbTERMID), c(ui->cmbANYAGKID), d(ui->cmbAKTEV), e(ui->txtHATARIDO),
        f(ui->chkFIZET), g(ui->chkSZAMLAZ);
    // All of the screen's: the invoicing dialog is its child, and its month goes too.
    ScreenClear(m_screen);
    CFieldList &p = list->Params();
    for (CField &field : p)
        field.Value = QString(QLatin1String(""));
    // Set after the loop, which would otherwise empty these two as well.
    p.add(QStringLiteral("AKTEV"), yearText());
    p.add(QStringLiteral("HATARIDO"), yearStart(), FieldType::Date);
    // Written directly because the refills cover only the combos.
    ui->txtHATARIDO->setText(HuFormat::dateText(yearStart()));
    return true;
}

// Hiding the boxes changes neither their ticks nor the parameters behind them.
void TicketFilterPanel::ViewChanged()
{
    const bool shown = m_screen && Privileged() && m_screen->GridDef().NezetQry != QLatin1String("4");
    ui->chkFIZET->setVisible(shown);
    ui->chkSZAMLAZ->setVisible(shown);
}

// Disabling a button here sends another EnabledChange event, but by then the button is no longer
// enabled, so the filter does not repeat itself. No event is swallowed; each goes on to the base
// class.
bool TicketFilterPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The fill enables every button by the rights; those without a screen stay off.
    if (event->type() == QEvent::EnabledChange && m_unlinked == Unlinked::Disabled && unlinked(watched)
        && static_cast<QWidget *>(watched)->isEnabled())
        static_cast<QWidget *>(watched)->setEnabled(false);
    // A partial date is reported when the user comes back to the box, not while typing or on
    // leaving it. An empty deadline gives no message.
    if (watched == ui->txtHATARIDO && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const QString text = ui->txtHATARIDO->text();
        // Not again when the focus only comes back from the message itself.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !text.isEmpty() && !wholeDate(text))
            MsgBox(QStringLiteral("Helytelen dátumot adott meg!"), Msg::Exclamation, Msg::OkOnly, QStringLiteral("Dátumhiba"));
    }
    return QWidget::eventFilter(watched, event);
}
