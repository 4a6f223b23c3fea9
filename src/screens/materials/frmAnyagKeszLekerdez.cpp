/*
 * Lists the paint stock and carries out the actions on its rows. New paints go through SavePaint
 * and movements through a StockBooking, so a quantity is set together with the movement that
 * explains it. The entry windows are created once and reused, which is why the callbacks lent to
 * the list or to the movement window are taken back after each use. Actions that may change a
 * paint reload the shared ALAPANYAG list and end by giving the focus back to the grid.
 */
#include "frmAnyagKeszLekerdez.h"
#include "ui_frmAnyagKeszLekerdez.h"

#include "StockBooking.h"
#include "CDataScreen.h"
#include "CGridData.h"
#include "CKodSzotar.h"
#include "CListData.h"
#include "CNezet.h"
#include "CRecord.h"
#include "CRecordDef.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "MaterialScreens.h"
#include "Money.h"
#include "TableCatalogue.h"
#include "UiServices.h"
#include "frmAnyagKeszAdat.h"
#include "frmAnyagMozgAdat.h"

const QString frmAnyagKeszLekerdez::StockView = QStringLiteral("1");
const QString frmAnyagKeszLekerdez::NegativeStockTitle = QStringLiteral("Készlet");

frmAnyagKeszLekerdez::frmAnyagKeszLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmAnyagKeszLekerdez>()),
      m_adat(std::make_unique<frmAnyagKeszAdat>()), m_mozg(std::make_unique<frmAnyagMozgAdat>())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    s.DefaultView = StockView;
    s.DefaultReport = QStringLiteral("Rep004");
    s.KeyName = QStringLiteral("ANYAGKID");
    s.DeleteEnding = QStringLiteral(" RAL számú alapanyagot?");
    s.Items = {{QStringLiteral("ANYAGKESZL"), m_adat.get(), QStringLiteral("Az alapanyag készlet adat")}};
    connect(ui->cmdMozgas, &QAbstractButton::clicked, this, &frmAnyagKeszLekerdez::Mozgatas);
}

frmAnyagKeszLekerdez::~frmAnyagKeszLekerdez() = default;

// Without a view chosen yet this counts as the stock view, matching the default set in the
// constructor.
bool frmAnyagKeszLekerdez::stockView() const { return !Nezet() || Nezet()->index == StockView; }

// Delete and properties are enabled on the stock view only; the movement button is left alone,
// since Mozgatas works from the other views too.
void frmAnyagKeszLekerdez::viewButtons()
{
    const bool on = stockView();
    ui->cmdTorol->setEnabled(on);
    ui->cmdJellemzok->setEnabled(on);
}

// Every opening starts on the default view.
void frmAnyagKeszLekerdez::InitialParams(CFieldList &) { viewButtons(); }

void frmAnyagKeszLekerdez::ViewChanged() { viewButtons(); }

// Material selectors of the other screens show the paints by this list.
void frmAnyagKeszLekerdez::reloadPaints()
{
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("ALAPANYAG"));
}

void frmAnyagKeszLekerdez::focusGridAfter()
{
    if (QueryGrid *g = Grid()) {
        g->setRedraw(true);
        g->setFocus();
        // Activates the window only when the screen is visible but another window has the focus,
        // as can happen after a modal entry window closes.
        if (isVisible() && !isActiveWindow())
            window()->activateWindow();
    }
}

void frmAnyagKeszLekerdez::GridDoubleClick()
{
    if (stockView())
        Properties();
    else
        Mozgatas();
}

bool frmAnyagKeszLekerdez::ScreenKey(int key)
{
    if (key != Qt::Key_Space)
        return false;
    Mozgatas();
    return true;
}

// The grid keeps the old values until the next refresh; only the paint list is reloaded.
void frmAnyagKeszLekerdez::Properties()
{
    CListData *list = ListData();
    if (!list || !GridData() || !stockView())
        return;
    // An empty RowEdit stops here, before the row's keys are read; the paint list is reloaded only
    // if the update went through.
    if (!GridData()->RowEdit().isEmpty() && list->Update(RowKeys(CurrentRowText(1))))
        reloadPaints();
    focusGridAfter();
}

void frmAnyagKeszLekerdez::DeleteRow()
{
    // Rows of the other views are movements or checks, not paints to delete.
    if (!stockView())
        return;
    CQueryScreen::DeleteRow();
}

void frmAnyagKeszLekerdez::NewRecord()
{
    CListData *list = ListData();
    if (!list || !GridData())
        return;
    // The screen only fills the record; the paint and its opening movement are saved together.
    list->SetWriter([](CRecord &record, CListData::Write) { return SavePaint(record); });
    const bool created = list->Insert();
    // The writer is removed whether or not the insert succeeded, so that it does not stay on the
    // list for later writes.
    list->SetWriter({});
    if (created) {
        ParamChanged();
        GridData()->GridRefresh(list->Params());
        reloadPaints();
    } else if (Grid()) {
        Grid()->setRedraw(true);
    }
    focusGridAfter();
}

QString frmAnyagKeszLekerdez::NegativeStockText(double now, double after)
{
    return QStringLiteral("A készlet negatívba kerülne (jelenleg %1, a mozgás után %2). Folytatja?")
        .arg(HuFormat::numberText(now), HuFormat::numberText(after));
}

// Each call makes its own StockBooking, so a second try after a refusal works from freshly loaded
// stock, not from the state that was refused.
bool frmAnyagKeszLekerdez::bookMovement(CadminADO &ado, CRecord &movement)
{
    StockBooking booking(ado);
    // Asked before anything is written: the question must not keep the stock locked.
    if (booking.loadStock(movement.Fields().value(QStringLiteral("ANYAGKID")))) {
        const double now = Money::number(booking.stock()->Fields().value(QStringLiteral("MENNY")));
        const double after = booking.stockAfter(movement);
        // Asks only when the movement itself lowers the stock below zero. Going from 5 to -3 asks;
        // going from -3 up to -1 does not, because the movement improves the stock. Any answer but
        // yes leaves before a write.
        if (after < 0 && after < now
            && MsgBox(NegativeStockText(now, after), Msg::Question, Msg::YesNo, NegativeStockTitle) != Msg::Yes)
            return false;
    }
    // Without a loaded stock the booking loads it once more and tells why it cannot.
    const StockStep step = booking.stock() ? booking.save(movement) : booking.book(movement);
    ShowNotices(step.notices);
    return step.done;
}

// Builds an empty movement for the current row's paint, lets the user fill it in the movement
// window and books it while that window is still open. The record is local to this call and must
// outlive the modal window that edits it.
void frmAnyagKeszLekerdez::Mozgatas()
{
    CListData *list = ListData();
    CadminADO *ado = ScreenConnection();
    if (!list || !GridData() || !ado)
        return;
    CRecordDef *def = Tables().Find(QStringLiteral("ANYAGMOZG"));
    if (def && !GridData()->RowEdit().isEmpty()) {
        CStatusBar &bar = ado->StatusBar();
        auto movement = std::make_unique<CRecord>(*ado);
        movement->ini(*def, 0);
        WaitOn(bar, QStringLiteral("Anyagmozgás felvivő képernyő betöltése..."));
        // False means the user may not add movements; the wait message is taken down before the
        // box appears.
        if (!movement->InsertIni()) {
            WaitOff(bar);
            MsgBox(QStringLiteral("Új adat felvitelére nincs jogosultsága!"), Msg::Exclamation, Msg::OkOnly,
                   QStringLiteral("Jogosultság!"));
        } else {
            // The paint's key is set before the window gets the record, because the window loads
            // its ticket list by this field.
            if (CField *f = movement->Fields().find(QStringLiteral("ANYAGKID")))
                f->Value = CurrentRowText(1);
            m_mozg->Load();
            CRecord *rec = movement.get();
            m_mozg->ini(rec, false);
            WaitOff(bar);
            // Booked on OK: a refused booking leaves the movement on the screen for another try.
            m_mozg->SaveOnConfirm([&] { return rec && bookMovement(*ado, *rec); });
            m_mozg->ShowModal();
            // The callback refers to local variables of this call, so it must be gone before they
            // are.
            m_mozg->SaveOnConfirm({});
            // A cancelled window leaves the grid as it was.
            if (m_mozg->brendben())
                GridData()->GridRefresh(list->Params());
            m_mozg->Unload();
        }
        reloadPaints();
    }
    ParamChanged();
    focusGridAfter();
}
