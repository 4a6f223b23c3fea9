/*
 * Ties the ticket list to its filter panel, the ticket's data screen and the invoicing dialog. The
 * filters live in the list's parameters: the panel fills its boxes from them, and the dialog works
 * on the same object. After a change that may bring new customers, products or years, ParamRefresh
 * reloads the filter boxes, and the list is read again by ParamChanged, GridRefresh or the base
 * class.
 */
#include "frmTermJegyLekerdez.h"
#include "ui_frmTermJegyLekerdez.h"

#include "CDataScreen.h"
#include "CListData.h"
#include "CListak.h"
#include "CadminADO.h"
#include "TicketFilterPanel.h"
#include "TicketScreens.h"
#include "TicketSaving.h"
#include "UiServices.h"
#include "frmJegySorszam.h"
#include "frmSzamlaz.h"
#include "frmTermJegyAdat.h"
#include "frmUgyfelAdat.h"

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
    // The settings get a borrowed pointer; m_adat keeps the ownership.
    s.Items = {{QStringLiteral("TERMJEGY"), m_adat.get(), QStringLiteral("A termékjegy adat")}};
    s.NewRecordParams = {QStringLiteral("UGYFID"), QStringLiteral("UGYFID"), QStringLiteral("TERMID"),
                         QStringLiteral("TERMID"), QStringLiteral("ANYAGKID"), QStringLiteral("ANYAGKID")};

    using Panel = TicketFilterPanel;
    Panel *filters = ui->pnlSZURO;
    // Without a product or paint screen their buttons stay, disabled.
    filters->Attach(this, [this](QComboBox *combo, const QString &table, IDataScreen *screen) {
        WireRecordButtons(combo, table, screen);
    }, Panel::Unlinked::Disabled);
    filters->Link(Panel::Related::Customer, m_customer.get());
    filters->Link(Panel::Related::Product, m_product.get());
    filters->Link(Panel::Related::Material, m_material.get());
    connect(ui->cmdSzamla, &QPushButton::clicked, this, &frmTermJegyLekerdez::Invoice);
}

frmTermJegyLekerdez::~frmTermJegyLekerdez() = default;

bool frmTermJegyLekerdez::Privileged() const { return ui->pnlSZURO->Privileged(); }

void frmTermJegyLekerdez::InitialParams(CFieldList &params)
{
    // Ordinary users get the common report group.
    if (Listak())
        Listak()->Init(Report(), Settings().DefaultReport, Privileged() ? ScreenId() : QStringLiteral("Frm000"));
    ui->pnlSZURO->InitialParams(params);
}

// New customers, products, paints and years show in the filters, the customers too.
void frmTermJegyLekerdez::ParamRefresh()
{
    if (!ListData())
        return;
    ui->pnlSZURO->RefillCustomers();
    ui->pnlSZURO->Refill();
}

void frmTermJegyLekerdez::ClearFilters()
{
    // The boxes are refilled only when Reset answers true, but the list is read again either way.
    if (ui->pnlSZURO->Reset())
        ParamRefresh();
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
        // Properties and NewRecord both end here, also when the user cancelled, so drawing is
        // switched on again and the keyboard is back on the grid.
        Grid()->setRedraw(true);
        Grid()->setFocus();
    }
}

void frmTermJegyLekerdez::Properties()
{
    if (!ListData() || !GridData())
        return;
    // Column 1 of the current row supplies the key. With an empty RowEdit the data screen is not
    // opened at all, and the filters and list are reloaded only after a successful update.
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
    // The writer can run more than once, when a save is refused and the user tries again; key then
    // holds the result of the last run.
    list->SetWriter([ado, &key](CRecord &record, CListData::Write) {
        const TicketInsert saved = insertTicket(*ado, record);
        ShowNotices(saved.notices);
        key = saved.key;
        return saved.saved;
    });
    const bool saved = list->Insert(Settings().NewRecordParams);
    // The writer refers to the local key, so it must be taken off before this method returns,
    // whether or not anything was saved.
    list->SetWriter({});
    if (saved) {
        // Key 57 is kept as 57, while a save that gave no positive key is kept as -1. After a
        // cancelled insert the earlier number stays.
        m_lastKey = key > 0 ? key : -1;
        frmJegySorszam number;
        number.SetNumber(m_lastKey);
        // Blocks until the number window is closed; the grid is refreshed only then.
        number.exec();
        GridData()->GridRefresh(list->Params());
        ParamRefresh();
    }
    backToGrid();
}

QString frmTermJegyLekerdez::DeleteQuestion() const
{
    // Columns 2 and 3 of the row have to be the customer and the product, since the question names
    // them in that order.
    return QStringLiteral("Törölni akarja a ") + CurrentRowText(2) + QStringLiteral(" ügyfél ") + CurrentRowText(3)
           + QStringLiteral(" termékének ") + QStringLiteral(" termékjegyét?");
}

void frmTermJegyLekerdez::DeleteRow()
{
    // The base class reports no result, so the row count tells whether something was deleted: 12
    // rows before and 11 after reloads the filters, 12 and 12 does not.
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
    // The dialog writes its month, login name and invoice number straight into the list's
    // parameters.
    dialog.ini(ListData()->Params());
    dialog.exec();
    // Runs however the dialog was closed, so the list does not go on with the filters used for
    // invoicing.
    ClearFilters();
}

void frmTermJegyLekerdez::ViewChanged() { ui->pnlSZURO->ViewChanged(); }
