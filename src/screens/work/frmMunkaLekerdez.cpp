#include "frmMunkaLekerdez.h"
#include "ui_frmMunkaLekerdez.h"

#include "Binding.h"
#include "CKodSzotar.h"
#include "CListData.h"
#include "CListak.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "WorkProgram.h"
#include "ReportPrinting.h"
#include "UiServices.h"
#include "frmMunkaJavaslat.h"
#include "frmUgyfelAdat.h"

#include <QEvent>
#include <QTimer>

const QString frmMunkaLekerdez::ProgramView = QStringLiteral("2");

namespace {
QString firstOfYear() { return QString::number(Clock::today().year()) + QStringLiteral(".01.01"); }

CField comboField(CFieldList &params, const QString &name)
{
    CField f;
    if (const CField *p = params.find(name))
        f = *p;
    f.Name = name;
    f.Permis = 2;
    return f;
}
}

frmMunkaLekerdez::frmMunkaLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmMunkaLekerdez>()), m_ugyfAdat(std::make_unique<frmUgyfelAdat>())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    s.DefaultView = QStringLiteral("1");
    s.DefaultReport = QStringLiteral("Rep007");
    s.KeyName = QStringLiteral("TERMJEGYID");
    // The ticket entry screen is the list's item, but nothing here opens it.
    s.Items = {{QStringLiteral("TERMJEGY"), nullptr, QStringLiteral("A termékjegy adat")}};
    s.RecordActions = false;
    s.KeepHiddenCheckBoxes = true;
    // Connected before the frame's own filter handling, so that the lists
    // below are refilled before the grid is queried.
    connect(ui->cmbUGYFID, &QComboBox::currentIndexChanged, this, &frmMunkaLekerdez::customerChosen);
    connect(ui->cmbTERMID, &QComboBox::currentIndexChanged, this, &frmMunkaLekerdez::productChosen);
    connect(ui->chkFIZET, &QCheckBox::stateChanged, this, &frmMunkaLekerdez::paidClicked);
    WireRecordButtons(ui->cmbUGYFID, QStringLiteral("UGYFEL"), m_ugyfAdat.get());
    connect(ui->cmdJavaslat, &QPushButton::clicked, this, &frmMunkaLekerdez::Javaslat);
}

void frmMunkaLekerdez::Javaslat()
{
    CListData *list = ListData();
    if (!list || !ScreenRead(list->Params(), this))
        return;
    bool accepted = false;
    {
        frmMunkaJavaslat dialog(this);
        if (dialog.ini(list->Params()))
            dialog.exec();
        accepted = dialog.Accepted();
    }
    if (accepted)
        ParamChanged();
}

frmMunkaLekerdez::~frmMunkaLekerdez() = default;

bool frmMunkaLekerdez::Privileged() const
{
    CadminADO *ado = ScreenConnection();
    const QString login = ado ? ado->LoginData().Name.toUpper() : QString();
    return login == QLatin1String("ADMIN") || login == QLatin1String("ZODEZ");
}

void frmMunkaLekerdez::SetProductScreen(IDataScreen *screen)
{
    WireRecordButtons(ui->cmbTERMID, QStringLiteral("TERMEK"), screen);
    m_wired[0] = screen != nullptr;
}

void frmMunkaLekerdez::SetMaterialScreen(IDataScreen *screen)
{
    WireRecordButtons(ui->cmbANYAGKID, QStringLiteral("ANYAGKESZL"), screen);
    m_wired[1] = screen != nullptr;
}

void frmMunkaLekerdez::relatedButtons()
{
    ui->updTERMID->setVisible(m_wired[0]);
    ui->insTERMID->setVisible(m_wired[0]);
    ui->updANYAGKID->setVisible(m_wired[1]);
    ui->insANYAGKID->setVisible(m_wired[1]);
}

void frmMunkaLekerdez::InitialParams(CFieldList &params)
{
    const bool privileged = Privileged();
    CadminADO *ado = ScreenConnection();
    if (CListak *l = Listak(); l && ado)
        l->Init(Report(), Settings().DefaultReport, ReportGroupFor(ScreenId(), ado->LoginData().Name));
    params.add(QStringLiteral("HATARIDO"), firstOfYear(), FieldType::Date);
    params.add(QStringLiteral("FIZET"), QStringLiteral("n")).Permis = privileged ? 2 : 0;
    params.add(QStringLiteral("SZAMLAZ"), QStringLiteral("n")).Permis = privileged ? 2 : 0;
    params.add(QStringLiteral("AKTEV"), QString::number(Clock::today().year()));
    if (!m_deadlineWired) {
        // A deadline being typed is no filter until it is a date.
        m_deadlineWired = true;
        disconnect(ui->txtHATARIDO, &QLineEdit::textChanged, this, nullptr);
        connect(ui->txtHATARIDO, &QLineEdit::textChanged, this, &frmMunkaLekerdez::deadlineChanged);
    }
    // After the filters are filled, which shows every button beside a combo.
    QTimer::singleShot(0, this, &frmMunkaLekerdez::relatedButtons);
}

void frmMunkaLekerdez::deadlineChanged()
{
    const QString text = ui->txtHATARIDO->text();
    if (Initialising() || text.isEmpty() || !HuFormat::parseDate(text).isValid())
        return;
    ParamChanged();
}

bool frmMunkaLekerdez::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == ui->txtHATARIDO) {
        const QString text = ui->txtHATARIDO->text();
        if (!text.isEmpty() && !HuFormat::parseDate(text).isValid())
            MsgBox(QStringLiteral("Helytelen dátumot adott meg!"), Msg::Exclamation, Msg::OkOnly,
                   QStringLiteral("Dátumhiba"));
    }
    return CQueryScreen::eventFilter(watched, event);
}

void frmMunkaLekerdez::customerChosen()
{
    CListData *list = ListData();
    if (!list || Initialising() || ui->cmbUGYFID->currentText().isEmpty())
        return;
    list->Params().add(QStringLiteral("TERMID"), QString(QLatin1String("")), FieldType::Int32);
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("TERMUGYF"), {QStringLiteral("UGYFID"), ComboValue(nullptr, ui->cmbUGYFID)});
    const QSignalBlocker quiet(ui->cmbTERMID);
    ComboFill(ui->cmbTERMID, comboField(list->Params(), QStringLiteral("TERMID")));
}

void frmMunkaLekerdez::productChosen()
{
    CListData *list = ListData();
    if (!list || Initialising() || ui->cmbTERMID->currentText().isEmpty())
        return;
    list->Params().add(QStringLiteral("ANYAGKID"), QString(QLatin1String("")), FieldType::Int32);
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("ALAPANYAGT"), {QStringLiteral("TERMID"), ComboValue(nullptr, ui->cmbTERMID)});
    const QSignalBlocker quiet(ui->cmbANYAGKID);
    ComboFill(ui->cmbANYAGKID, comboField(list->Params(), QStringLiteral("ANYAGKID")));
}

void frmMunkaLekerdez::paidClicked()
{
    // A paid ticket is invoiced too; the frame then queries once with both.
    if (ui->chkFIZET->isChecked()) {
        const QSignalBlocker quiet(ui->chkSZAMLAZ);
        ui->chkSZAMLAZ->setChecked(true);
    }
}

void frmMunkaLekerdez::ParamRefresh()
{
    CListData *list = ListData();
    CKodSzotar *d = KodSzotar();
    if (!list || !d)
        return;
    CFieldList &p = list->Params();
    const QSignalBlocker a(ui->cmbTERMID), b(ui->cmbANYAGKID), c(ui->cmbAKTEV);
    d->Refresh(QStringLiteral("TERMUGYF"), {QStringLiteral("UGYFID"), ComboValue(nullptr, ui->cmbUGYFID)});
    ComboFill(ui->cmbTERMID, comboField(p, QStringLiteral("TERMID")));
    d->Refresh(QStringLiteral("ALAPANYAGT"), {QStringLiteral("TERMID"), ComboValue(nullptr, ui->cmbTERMID)});
    ComboFill(ui->cmbANYAGKID, comboField(p, QStringLiteral("ANYAGKID")));
    d->Refresh(QStringLiteral("JEGYEVEK"));
    ComboFill(ui->cmbAKTEV, comboField(p, QStringLiteral("AKTEV")));
}

void frmMunkaLekerdez::ClearFilters()
{
    CListData *list = ListData();
    if (!list)
        return;
    {
        const QSignalBlocker a(ui->cmbUGYFID), b(ui->cmbTERMID), c(ui->cmbANYAGKID), e(ui->cmbAKTEV),
            f(ui->txtHATARIDO), g(ui->chkFIZET), h(ui->chkSZAMLAZ);
        ScreenClear(this);
        for (CField &fld : list->Params())
            fld.Value = QString(QLatin1String(""));
        CFieldList &p = list->Params();
        p.add(QStringLiteral("AKTEV"), QString::number(Clock::today().year()));
        p.add(QStringLiteral("HATARIDO"), firstOfYear(), FieldType::Date);
        ui->txtHATARIDO->setText(firstOfYear());
        ParamRefresh();
    }
    ParamChanged();
}

void frmMunkaLekerdez::GridDoubleClick()
{
    CadminADO *ado = ScreenConnection();
    CGridData *data = GridData();
    if (!ado || !data || data->GetRows() == 0)
        return;
    bool ok = false;
    const int ticket = CurrentRowText(1).trimmed().toInt(&ok);
    if (!ok)
        return;
    const bool program = GridDef().NezetQry == ProgramView;
    const WorkProgramStep step = program ? takeOffWorkProgram(*ado, ticket) : putOnWorkProgram(*ado, ticket);
    ShowNotices(step.notices);
    ParamChanged();
}

void frmMunkaLekerdez::flagBoxes()
{
    // The flags show to the privileged users, except in view 4.
    const bool show = Privileged() && GridDef().NezetQry != QLatin1String("4");
    ui->chkFIZET->setVisible(show);
    ui->chkSZAMLAZ->setVisible(show);
}

void frmMunkaLekerdez::ViewChanged() { flagBoxes(); }
