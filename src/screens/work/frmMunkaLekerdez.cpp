/*
 * Lists tickets under the shared filter panel and changes the daily work program from the grid.
 * Filter handling is passed on to pnlSZURO, while this class adds the report set-up, the
 * double-click and the proposal dialog. A double-click puts a ticket on the program or takes it
 * off, depending on the view. It ends in ParamChanged, as does an accepted proposal, so that the
 * grid shows the program as it then stands.
 */
#include "frmMunkaLekerdez.h"
#include "ui_frmMunkaLekerdez.h"

#include "Binding.h"
#include "CDataScreen.h"
#include "CListData.h"
#include "CListak.h"
#include "CadminADO.h"
#include "ReportPrinting.h"
#include "TicketFilterPanel.h"
#include "UiServices.h"
#include "WorkProgram.h"
#include "frmMunkaJavaslat.h"
#include "frmUgyfelAdat.h"

// Compared with NezetQry in GridDoubleClick, where it decides the direction of the step.
const QString frmMunkaLekerdez::ProgramView = QStringLiteral("2");

frmMunkaLekerdez::frmMunkaLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmMunkaLekerdez>()), m_ugyfAdat(std::make_unique<frmUgyfelAdat>())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    // No new, properties or delete here: the ticket entry screen is the
    // list's item, but nothing here opens it.
    s.RecordActions = false;
    s.Items = {{QStringLiteral("TERMJEGY"), nullptr, QStringLiteral("A termékjegy adat")}};
    s.KeyName = QStringLiteral("TERMJEGYID");
    s.DefaultView = QStringLiteral("1");
    s.DefaultReport = QStringLiteral("Rep007");
    // Buttons without a screen of their own are not shown here.
    auto link = [this](QComboBox *combo, const QString &table, IDataScreen *screen) { WireRecordButtons(combo, table, screen); };
    ui->pnlSZURO->Attach(this, link, TicketFilterPanel::Unlinked::Hidden);
    // The customer screen is owned here and can be linked at once; product and material wait for
    // SetProductScreen and SetMaterialScreen.
    ui->pnlSZURO->Link(TicketFilterPanel::Related::Customer, m_ugyfAdat.get());
    connect(ui->cmdJavaslat, &QPushButton::clicked, this, &frmMunkaLekerdez::Javaslat);
}

void frmMunkaLekerdez::Javaslat()
{
    CListData *list = ListData();
    // Takes the filters from the screen into the list's parameters first, so that the proposal
    // goes by what is set now. If that fails, no dialog opens.
    if (!list || !ScreenRead(list->Params(), this))
        return;
    bool accepted = false;
    {
        // The inner block destroys the dialog before the grid is refreshed, which is why the
        // answer is copied out of it.
        frmMunkaJavaslat dialog(this);
        if (dialog.ini(list->Params()))
            dialog.exec();
        // Also right when ini returned false and exec never ran: the flag is then still false.
        accepted = dialog.Accepted();
    }
    if (accepted)
        ParamChanged();
}

frmMunkaLekerdez::~frmMunkaLekerdez() = default;

bool frmMunkaLekerdez::Privileged() const { return ui->pnlSZURO->Privileged(); }

void frmMunkaLekerdez::SetProductScreen(IDataScreen *screen) { ui->pnlSZURO->Link(TicketFilterPanel::Related::Product, screen); }

void frmMunkaLekerdez::SetMaterialScreen(IDataScreen *screen) { ui->pnlSZURO->Link(TicketFilterPanel::Related::Material, screen); }

void frmMunkaLekerdez::InitialParams(CFieldList &params)
{
    CadminADO *ado = ScreenConnection();
    // The report group depends on the login name, so this part needs the connection as well as the
    // list; the filters below are set up without either.
    if (CListak *l = Listak(); l && ado)
        l->Init(Report(), Settings().DefaultReport, ReportGroupFor(ScreenId(), ado->LoginData().Name));
    ui->pnlSZURO->InitialParams(params);
}

// Unlike the ticket query's, it leaves the customers' list as it is.
void frmMunkaLekerdez::ParamRefresh() { ui->pnlSZURO->Refill(); }

void frmMunkaLekerdez::ClearFilters()
{
    // The order matters: the panel is reset, its lists are refilled, and only then is the grid
    // read with the cleared filters.
    ui->pnlSZURO->Reset();
    ParamRefresh();
    ParamChanged();
}

void frmMunkaLekerdez::ViewChanged() { ui->pnlSZURO->ViewChanged(); }

void frmMunkaLekerdez::GridDoubleClick()
{
    CadminADO *ado = ScreenConnection();
    CGridData *data = GridData();
    if (!ado || !data || data->GetRows() == 0)
        return;
    bool ok = false;
    // Column 1 carries the ticket's key. Text that is not a whole number ends the step before
    // anything is written.
    const int ticket = CurrentRowText(1).trimmed().toInt(&ok);
    if (!ok)
        return;
    // The view is looked up at each double-click, because the same gesture has opposite effects in
    // the two cases.
    const bool program = GridDef().NezetQry == ProgramView;
    const WorkProgramStep step = program ? takeOffWorkProgram(*ado, ticket) : putOnWorkProgram(*ado, ticket);
    ShowNotices(step.notices);
    // Runs whatever the step's outcome, so the grid is brought up to date after a refusal too.
    ParamChanged();
}
