#include "frmTermJegyLekerdez.h"
#include "ui_frmTermJegyLekerdez.h"

#include "Binding.h"
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CListData.h"
#include "CListak.h"
#include "CNezet.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "SystemParams.h"
#include "TicketScreens.h"
#include "TicketSaving.h"
#include "UiServices.h"
#include "frmJegySorszam.h"
#include "frmSzamlaz.h"
#include "frmTermJegyAdat.h"
#include "frmUgyfelAdat.h"

#include <QDate>
#include <QFocusEvent>
#include <QSignalBlocker>

namespace {
QString yearText() { return QString::number(Clock::today().year()); }
QDate yearStart() { return QDate(Clock::today().year(), 1, 1); }

void reload(const char *section, const QVariantList &params = {})
{
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QLatin1String(section), params);
}
}

frmTermJegyLekerdez::frmTermJegyLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmTermJegyLekerdez>()), m_adat(std::make_unique<frmTermJegyAdat>()),
      m_customer(std::make_unique<frmUgyfelAdat>()), m_product(TicketRelated::MakeProductScreen()),
      m_material(TicketRelated::MakeMaterialScreen())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    s.DefaultView = QStringLiteral("1");
    s.DefaultReport = QStringLiteral("Rep007");
    s.KeyName = QStringLiteral("TERMJEGYID");
    s.Items = {{QStringLiteral("TERMJEGY"), m_adat.get(), QStringLiteral("A termékjegy adat")}};
    s.NewRecordParams = {QStringLiteral("UGYFID"), QStringLiteral("UGYFID"), QStringLiteral("TERMID"),
                         QStringLiteral("TERMID"), QStringLiteral("ANYAGKID"), QStringLiteral("ANYAGKID")};
    // The flag boxes are shown by the field rights, never by the labels.
    s.KeepHiddenCheckBoxes = true;

    // Connected before the frame's filter handling, so they run before its refresh.
    connect(ui->cmbUGYFID, &QComboBox::currentIndexChanged, this, &frmTermJegyLekerdez::customerChosen);
    connect(ui->cmbTERMID, &QComboBox::currentIndexChanged, this, &frmTermJegyLekerdez::productChosen);
    connect(ui->chkFIZET, &QCheckBox::stateChanged, this, [this] {
        // A paid ticket is invoiced too.
        if (ui->chkFIZET->isChecked()) {
            QSignalBlocker b(ui->chkSZAMLAZ);
            ui->chkSZAMLAZ->setChecked(true);
        }
    });
    connect(ui->cmdSzamla, &QPushButton::clicked, this, &frmTermJegyLekerdez::Invoice);
    WireRecordButtons(ui->cmbUGYFID, QStringLiteral("UGYFEL"), m_customer.get());
    WireRecordButtons(ui->cmbTERMID, QStringLiteral("TERMEK"), m_product.get());
    WireRecordButtons(ui->cmbANYAGKID, QStringLiteral("ANYAGKESZL"), m_material.get());
}

frmTermJegyLekerdez::~frmTermJegyLekerdez() = default;

bool frmTermJegyLekerdez::Privileged() const
{
    CadminADO *ado = ScreenConnection();
    return ado && IsPrivilegedLogin(ado->LoginData().Name);
}

// The frame's own handling of the deadline box and of the reset button does
// not fit this screen: a half-typed date must not refresh (nor complain), and
// the reset puts the year and deadline back.
void frmTermJegyLekerdez::wireOnce()
{
    if (m_wired)
        return;
    m_wired = true;
    disconnect(ui->txtHATARIDO, &QLineEdit::textChanged, this, nullptr);
    connect(ui->txtHATARIDO, &QLineEdit::textChanged, this, &frmTermJegyLekerdez::deadlineChanged);
    disconnect(ui->cmdParDel, &QAbstractButton::clicked, this, nullptr);
    connect(ui->cmdParDel, &QAbstractButton::clicked, this, &frmTermJegyLekerdez::ResetFilters);
    // The fill enables every button by the rights; those without a screen stay off.
    for (QWidget *b : {ui->updTERMID, ui->insTERMID, ui->updANYAGKID, ui->insANYAGKID})
        b->installEventFilter(this);
    disableUnconnected();
}

void frmTermJegyLekerdez::InitialParams(CFieldList &params)
{
    wireOnce();
    const quint8 flags = Privileged() ? 2 : 0;
    // Ordinary users get the common report group.
    if (Listak())
        Listak()->Init(Report(), Settings().DefaultReport, Privileged() ? ScreenId() : QStringLiteral("Frm000"));
    if (CField *f = params.find(QStringLiteral("HATARIDO")))
        f->Value = yearStart();
    for (const char *name : {"FIZET", "SZAMLAZ"})
        if (CField *f = params.find(QLatin1String(name))) {
            f->Value = QStringLiteral("n");
            f->Permis = flags;
        }
    if (CField *f = params.find(QStringLiteral("AKTEV")))
        f->Value = yearText();
    // The lists the fill after this takes its entries from.
    reload("UGYFTERM");
    reload("TERMUGYF", {QStringLiteral("UGYFID"), params.value(QStringLiteral("UGYFID"))});
    reload("ALAPANYAGT", {QStringLiteral("TERMID"), params.value(QStringLiteral("TERMID"))});
    reload("JEGYEVEK");
}

void frmTermJegyLekerdez::disableUnconnected()
{
    const std::pair<QAbstractButton *, IDataScreen *> related[] = {
        {ui->updTERMID, m_product.get()}, {ui->insTERMID, m_product.get()},
        {ui->updANYAGKID, m_material.get()}, {ui->insANYAGKID, m_material.get()}};
    for (const auto &[button, target] : related)
        if (!target)
            button->setEnabled(false);
}

void frmTermJegyLekerdez::setFlagBoxesShown(bool shown)
{
    ui->chkFIZET->setVisible(shown);
    ui->chkSZAMLAZ->setVisible(shown);
}

void frmTermJegyLekerdez::ParamRefresh()
{
    if (!ListData())
        return;
    CFieldList &p = ListData()->Params();
    auto refill = [&p](QComboBox *combo, const char *name) {
        QSignalBlocker b(combo);
        CField f;
        if (const CField *have = p.find(QLatin1String(name)))
            f = *have;
        f.Name = QLatin1String(name);
        ComboFill(combo, f);
    };
    reload("UGYFTERM");
    refill(ui->cmbUGYFID, "UGYFID");
    reload("TERMUGYF", {QStringLiteral("UGYFID"), ComboValue(nullptr, ui->cmbUGYFID)});
    refill(ui->cmbTERMID, "TERMID");
    reload("ALAPANYAGT", {QStringLiteral("TERMID"), ComboValue(nullptr, ui->cmbTERMID)});
    refill(ui->cmbANYAGKID, "ANYAGKID");
    reload("JEGYEVEK");
    refill(ui->cmbAKTEV, "AKTEV");
    disableUnconnected();
}

void frmTermJegyLekerdez::customerChosen()
{
    if (!ListData() || ui->cmbUGYFID->currentText().isEmpty())
        return;
    CFieldList &p = ListData()->Params();
    if (CField *f = p.find(QStringLiteral("TERMID")))
        f->Value = QString();
    reload("TERMUGYF", {QStringLiteral("UGYFID"), ComboValue(nullptr, ui->cmbUGYFID)});
    QSignalBlocker b(ui->cmbTERMID);
    CField none;
    none.Name = QStringLiteral("TERMID");
    none.Value = QString();
    ComboFill(ui->cmbTERMID, none);
}

void frmTermJegyLekerdez::productChosen()
{
    if (!ListData() || ui->cmbTERMID->currentText().isEmpty())
        return;
    CFieldList &p = ListData()->Params();
    if (CField *f = p.find(QStringLiteral("ANYAGKID")))
        f->Value = QString();
    reload("ALAPANYAGT", {QStringLiteral("TERMID"), ComboValue(nullptr, ui->cmbTERMID)});
    QSignalBlocker b(ui->cmbANYAGKID);
    CField none;
    none.Name = QStringLiteral("ANYAGKID");
    none.Value = QString();
    ComboFill(ui->cmbANYAGKID, none);
}

void frmTermJegyLekerdez::deadlineChanged()
{
    const QString t = ui->txtHATARIDO->text();
    if (!t.isEmpty() && HuFormat::parseDate(t).isValid())
        ParamChanged();
}

void frmTermJegyLekerdez::ResetFilters()
{
    if (!ListData())
        return;
    {
        const QList<QWidget *> boxes{ui->cmbUGYFID, ui->cmbTERMID, ui->cmbANYAGKID, ui->cmbAKTEV,
                                     ui->txtHATARIDO, ui->chkFIZET, ui->chkSZAMLAZ};
        QList<std::shared_ptr<QSignalBlocker>> quiet;
        for (QWidget *w : boxes)
            quiet << std::make_shared<QSignalBlocker>(w);
        ScreenClear(this);
        for (CField &f : ListData()->Params())
            f.Value = QString();
        CFieldList &p = ListData()->Params();
        if (CField *f = p.find(QStringLiteral("AKTEV")))
            f->Value = yearText();
        if (CField *f = p.find(QStringLiteral("HATARIDO")))
            f->Value = yearStart();
        ui->txtHATARIDO->setText(HuFormat::dateText(yearStart()));
        ParamRefresh();
    }
    ParamChanged();
}

void frmTermJegyLekerdez::RefreshNow()
{
    ParamRefresh();
    CQueryScreen::RefreshNow();
}

void frmTermJegyLekerdez::backToGrid()
{
    if (Grid()) {
        Grid()->setRedraw(true);
        Grid()->setFocus();
    }
}

void frmTermJegyLekerdez::Properties()
{
    if (!ListData() || !GridData())
        return;
    if (!GridData()->RowEdit().isEmpty() && ListData()->Update(RowKeys(CurrentRowText(1)))) {
        ParamRefresh();
        ParamChanged();
    }
    backToGrid();
}

void frmTermJegyLekerdez::NewRecord()
{
    CadminADO *ado = ScreenConnection();
    CListData *list = ListData();
    if (!list || !GridData() || !ado)
        return;
    // Saved on OK with the key its own insert produced; refused, the screen keeps what was typed.
    int key = 0;
    list->SetWriter([ado, &key](CRecord &record, CListData::Write) {
        const TicketInsert saved = insertTicket(*ado, record);
        ShowNotices(saved.notices);
        key = saved.key;
        return saved.saved;
    });
    const bool saved = list->Insert(Settings().NewRecordParams);
    list->SetWriter({});
    if (saved) {
        m_lastKey = key > 0 ? key : -1;
        frmJegySorszam number;
        number.SetNumber(m_lastKey);
        number.exec();
        GridData()->GridRefresh(list->Params());
        ParamRefresh();
    }
    backToGrid();
}

QString frmTermJegyLekerdez::DeleteQuestion() const
{
    return QStringLiteral("Törölni akarja a ") + CurrentRowText(2) + QStringLiteral(" ügyfél ") + CurrentRowText(3)
           + QStringLiteral(" termékének ") + QStringLiteral(" termékjegyét?");
}

void frmTermJegyLekerdez::DeleteRow()
{
    const int before = GridData() ? GridData()->GetRows() : 0;
    CQueryScreen::DeleteRow();
    if (GridData() && GridData()->GetRows() < before)
        ParamRefresh();
}

void frmTermJegyLekerdez::Invoice()
{
    if (!ListData())
        return;
    frmSzamlaz dialog(this);
    dialog.ini(ListData()->Params());
    dialog.exec();
    ResetFilters();
}

void frmTermJegyLekerdez::ViewChanged()
{
    setFlagBoxesShown(Nezet() && Nezet()->index != QLatin1String("4") && Privileged());
}

bool frmTermJegyLekerdez::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && watched->isWidgetType() && static_cast<QWidget *>(watched)->isEnabled()) {
        const bool product = watched == ui->updTERMID || watched == ui->insTERMID;
        const bool material = watched == ui->updANYAGKID || watched == ui->insANYAGKID;
        if ((product && !m_product) || (material && !m_material))
            static_cast<QWidget *>(watched)->setEnabled(false);
    }
    if (watched == ui->txtHATARIDO && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const QString t = ui->txtHATARIDO->text();
        // Not again when the focus only comes back from the message itself.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !t.isEmpty()
            && !HuFormat::parseDate(t).isValid())
            MsgBox(QStringLiteral("Helytelen dátumot adott meg!"), Msg::Exclamation, Msg::OkOnly, QStringLiteral("Dátumhiba"));
    }
    return CQueryScreen::eventFilter(watched, event);
}
