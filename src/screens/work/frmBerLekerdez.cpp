/*
 * Runs the query grid over work registrations, with a totals view beside the single rows, and
 * opens the dialogs that add, change or delete them. The constructor fills the query settings and
 * wires the record screens, InitialParams starts the filters on the current year and month, and
 * viewButtons adapts the buttons to the view. Inserts and updates go through CListData, which is
 * lent a writer for the length of one call, so that the write runs through save and
 * saveRegistration. After a successful write the grid is read again with the current filters.
 */
#include "frmBerLekerdez.h"
#include "ui_frmBerLekerdez.h"

#include "Binding.h"
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CListData.h"
#include "CNezet.h"
#include "TicketFilterPanel.h"
#include "WorkRegistration.h"
#include "UiServices.h"
#include "frmBerZaras.h"
#include "frmDolgAdat.h"
#include "frmTermMozgAdat.h"

// Compared with the grid definition's NezetQry in totalsShown, which decides whether record
// actions make sense.
const QString frmBerLekerdez::TotalsView = QStringLiteral("3");

frmBerLekerdez::frmBerLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmBerLekerdez>()), m_adat(std::make_unique<frmTermMozgAdat>()),
      m_dolgAdat(std::make_unique<frmDolgAdat>()), m_dolgAdatMozg(std::make_unique<frmDolgAdat>())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    s.DefaultView = QStringLiteral("1");
    s.DefaultReport = QStringLiteral("Rep008");
    s.CodeType = QStringLiteral("05");
    s.KeyName = QStringLiteral("TERMMID");
    s.DeleteEnding = QStringLiteral(" ügyfél munka regisztrációját?");
    // The settings take a bare pointer; the screen itself stays owned by m_adat.
    s.Items = {{QStringLiteral("TERMMOZG"), m_adat.get(), QStringLiteral("A termékjegy mozgás adat")}};
    s.NewRecordParams = {QStringLiteral("DOLGID"), QStringLiteral("DOLGID")};
    WireRecordButtons(ui->cmbDOLGID, QStringLiteral("DOLGOZO"), m_dolgAdat.get());
    // The registration screen gets an employee screen of its own, apart from the one wired to the
    // filter's combo above.
    m_adat->SetEmployeeScreen(m_dolgAdatMozg.get());
    connect(ui->cmdBerZaras, &QPushButton::clicked, this, &frmBerLekerdez::CloseWages);
}

frmBerLekerdez::~frmBerLekerdez() = default;

void frmBerLekerdez::InitialParams(CFieldList &params)
{
    const QDate today = Clock::today();
    params.add(QStringLiteral("HONAP"), today.month());
    params.add(QStringLiteral("AKTEV"), today.year());
    RefreshTicketYears();
    // The registration is saved here, with its limit checked once more.
    if (CListData *list = ListData()) {
        list->Inserting(false);
        list->Updating(false);
    }
    viewButtons();
    // Closing and reopening a month is for administrators.
    CadminADO *ado = ScreenConnection();
    // Without a connection the rights cannot be asked, so the button stays hidden.
    ui->cmdBerZaras->setVisible(ado && ado->GetCnn().isAdmin());
}

bool frmBerLekerdez::totalsShown() { return GridDef().NezetQry == TotalsView; }

void frmBerLekerdez::viewButtons()
{
    const bool rows = !totalsShown();
    ui->cmdTorol->setEnabled(rows);
    ui->cmdJellemzok->setEnabled(rows);
    // Looked up by object name, and passed over when the screen has no such button.
    if (auto *history = findChild<QWidget *>(QStringLiteral("cmdValtozas")))
        history->setEnabled(rows);
    // The totals go to the spreadsheet whole; the registrations without their key.
    SetLeftOutColumns(rows ? QList<int>{0} : QList<int>{-1});
}

void frmBerLekerdez::ViewChanged() { viewButtons(); }

// Called by Properties and DeleteRow before they act on the current row, so that the totals rows
// are already flagged as subtotals by then. It does nothing in the other views or on an empty
// grid.
void frmBerLekerdez::markTotals()
{
    QueryGrid *g = Grid();
    if (!g || !totalsShown() || GridData()->GetRows() == 0)
        return;
    // Every row of the totals view sums registrations; none stands for one.
    for (int r = 1; r < g->Rows(); ++r)
        g->setIsSubtotal(r, true);
}

// Writes the list's current record through saveRegistration; update tells a change from a new row.
// The notices are shown whatever the outcome, so a refused save explains itself, and only the
// Saved outcome returns true. A missing connection, list or record counts as not saved.
bool frmBerLekerdez::save(bool update)
{
    CadminADO *ado = ScreenConnection();
    CListData *list = ListData();
    if (!ado || !list || !list->Record())
        return false;
    const RegistrationSave r = saveRegistration(*ado, *list->Record(), update);
    ShowNotices(r.notices);
    return r.outcome == RegistrationSave::Saved;
}

void frmBerLekerdez::NewRecord()
{
    CListData *list = ListData();
    CGridData *data = GridData();
    if (!list || !data)
        return;
    // Saved on OK with its limit checked once more; refused, the screen keeps what was typed.
    list->SetWriter([this](CRecord &, CListData::Write) { return save(false); });
    const bool saved = list->Insert(Settings().NewRecordParams);
    // The writer is taken off as soon as the insert returns, so that a later write through the
    // list does not end up in save as a new row.
    list->SetWriter({});
    if (saved)
        data->GridRefresh(list->Params());
    else if (Grid())
        Grid()->setRedraw(true);
    if (Grid())
        Grid()->setFocus();
}

void frmBerLekerdez::Properties()
{
    CListData *list = ListData();
    CGridData *data = GridData();
    if (!list || !data)
        return;
    markTotals();
    // With an empty RowEdit the edit is skipped and only the redraw and the focus below remain.
    if (!data->RowEdit().isEmpty()) {
        list->SetWriter([this](CRecord &, CListData::Write) { return save(true); });
        // The record's keys are built from the text in column 1 of the current row.
        const bool saved = list->Update(RowKeys(CurrentRowText(1)));
        list->SetWriter({});
        if (saved)
            ParamChanged();
    }
    if (Grid()) {
        Grid()->setRedraw(true);
        Grid()->setFocus();
    }
}

void frmBerLekerdez::DeleteRow()
{
    markTotals();
    CQueryScreen::DeleteRow();
}

// Goes back to the state the screen starts in, the current year and month, and not to a list
// without filters.
void frmBerLekerdez::ClearFilters()
{
    CListData *list = ListData();
    if (!list)
        return;
    // Silences the three combos until the method returns; otherwise emptying and refilling them
    // could start their handlers with half-set filters. ParamChanged at the end does the one
    // refresh.
    const QSignalBlocker a(ui->cmbAKTEV), b(ui->cmbHONAP), c(ui->cmbDOLGID);
    ScreenClear(this);
    // Blanking has to come before the year and month are set below, or it would wipe them too.
    for (CField &f : list->Params())
        f.Value = QString(QLatin1String(""));
    const QDate today = Clock::today();
    CFieldList &p = list->Params();
    p.add(QStringLiteral("AKTEV"), today.year());
    RefreshTicketYears();
    // The add above is what makes it right to dereference the result of find; the same holds for
    // HONAP below.
    ComboFill(ui->cmbAKTEV, *p.find(QStringLiteral("AKTEV")));
    p.add(QStringLiteral("HONAP"), today.month());
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("KODOK"), {QStringLiteral("KODTIP"), Settings().CodeType});
    ComboFill(ui->cmbHONAP, *p.find(QStringLiteral("HONAP")));
    ParamChanged();
}

void frmBerLekerdez::CloseWages()
{
    CListData *list = ListData();
    if (!list)
        return;
    // It starts on the month the list shows.
    const CFieldList &p = list->Params();
    const QDate today = Clock::today();
    bool ok = false;
    // Year and month are checked apart, each falling back to today's. A blank year with month 5
    // gives the current year and month 5; month 13 gives the current month in the chosen year.
    int year = p.value(QStringLiteral("AKTEV")).toInt(&ok);
    if (!ok || year <= 0)
        year = today.year();
    int month = p.value(QStringLiteral("HONAP")).toInt(&ok);
    if (!ok || month < 1 || month > 12)
        month = today.month();
    frmBerZaras dlg(this);
    dlg.ini(year, month);
    dlg.exec();
    if (Grid())
        Grid()->setFocus();
}
