/*
 * Lists products or their elements, depending on the view, and opens the matching data screen to
 * add, change or delete a row. Product writes go through the list's own Insert, Update and Delete;
 * element writes take the same calls but with a temporary writer that hands the record to
 * saveElement. After a successful write ParamRefresh renews the filter combos, and where the grid
 * has to follow, ParamChanged comes after it. m_refilling keeps the customer combo's handler quiet
 * while the combos are being refilled.
 */
#include "frmTermekLekerdez.h"
#include "ui_frmTermekLekerdez.h"

#include "Binding.h"
#include "CKodSzotar.h"
#include "Labels.h"
#include "CListData.h"
#include "CRecord.h"
#include "CadminADO.h"
#include "CDataScreen.h"
#include "PriceCarryOver.h"
#include "UiServices.h"
#include "frmTermTetelAdat.h"
#include "frmTermekAdat.h"
#include "frmUgyfelAdat.h"

#include <QScopedValueRollback>

const QString frmTermekLekerdez::ItemProduct = QStringLiteral("TERMEK");
const QString frmTermekLekerdez::ItemElement = QStringLiteral("TERMTETEL");

// The data screens are created without a parent widget and belong to the members; Settings and the
// record buttons get plain pointers to them, so they must live as long as this screen.
frmTermekLekerdez::frmTermekLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmTermekLekerdez>()),
      m_product(std::make_unique<frmTermekAdat>()), m_element(std::make_unique<frmTermTetelAdat>()),
      m_customer(std::make_unique<frmUgyfelAdat>())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    s.DefaultView = QStringLiteral("2");
    s.DefaultReport = QStringLiteral("Rep005");
    s.KeyName = QStringLiteral("TERMID");
    s.Items = {{ItemProduct, m_product.get(), QStringLiteral("A termék adat")},
               {ItemElement, m_element.get(), QStringLiteral("A terméktétel adat")}};
    s.NewRecordParams = {QStringLiteral("UGYFID"), QStringLiteral("UGYFID")};
    WireRecordButtons(ui->cmbUGYFID, QStringLiteral("UGYFEL"), m_customer.get());
    connect(ui->cmdTETEL, &QAbstractButton::clicked, this, &frmTermekLekerdez::NewElement);
    // A chosen customer narrows the product combo before the grid follows.
    connect(ui->cmbUGYFID, &QComboBox::currentIndexChanged, this, [this] {
        // Skipped while the screen itself fills the combo or is still initialising, and for an
        // empty customer; the clear button has its own reload.
        if (!m_refilling && !Initialising() && !ui->cmbUGYFID->currentText().isEmpty())
            reloadProducts();
    });
}

frmTermekLekerdez::~frmTermekLekerdez() = default;

bool frmTermekLekerdez::ProductView() const
{
    return const_cast<frmTermekLekerdez *>(this)->GridDef().NezetQry == QLatin1String("1");
}

// View "1" lists the products, every other view their elements.
QString frmTermekLekerdez::RowTable() const { return ProductView() ? ItemProduct : ItemElement; }

// Sets the starting filters. The clear button is wired here and not in the constructor, because Qt
// runs slots in the order they were connected and the frame's clearing has to come first.
void frmTermekLekerdez::InitialParams(CFieldList &params)
{
    if (CField *f = params.find(QStringLiteral("GARN")))
        f->Value = QStringLiteral("n");
    // After the frame's own clearing, which the load connected first.
    if (!m_clearWired) {
        m_clearWired = true;
        connect(ui->cmdParDel, &QAbstractButton::clicked, this, [this] { reloadProducts(); });
    }
    // The buttons follow the view once the filters are filled.
    QTimer::singleShot(0, this, &frmTermekLekerdez::viewButtons);
}

// New elements can be added only from the product view, where the current row is a product;
// NewElement relies on its columns.
void frmTermekLekerdez::viewButtons()
{
    ui->cmdTETEL->setEnabled(ProductView());
    ui->chkGARN->setVisible(GridDef().NezetQry != QLatin1String("3"));
}

void frmTermekLekerdez::ViewChanged() { viewButtons(); }

// Narrows the product combo to the customer chosen in cmbUGYFID. The dictionary is refreshed
// before ComboFill, which would otherwise fill from the previous customer's products.
void frmTermekLekerdez::reloadProducts()
{
    if (!ListData())
        return;
    CField *termid = ListData()->Params().find(QStringLiteral("TERMID"));
    if (!termid)
        return;
    const QString customer = ComboValue(nullptr, ui->cmbUGYFID);
    QScopedValueRollback<bool> refilling(m_refilling, true);
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(ControlTag(ui->cmbTERMID), {QStringLiteral("UGYFID"), customer});
    // With the combo's signals blocked, a lost selection is not reported by the combo, so the
    // TERMID filter is emptied by hand below. If product 12 was chosen and the new customer has no
    // such product, the index is -1 and the filter is cleared.
    const QSignalBlocker block(ui->cmbTERMID);
    ComboFill(ui->cmbTERMID, *termid);
    // A product of another customer is no filter any more.
    if (ui->cmbTERMID->currentIndex() < 0)
        termid->Value = QString(QLatin1String(""));
}

// Customers are refilled before products, because reloadProducts reads the customer from the
// combo. Its own guard restores m_refilling to true, so the flag holds until this method ends.
void frmTermekLekerdez::ParamRefresh()
{
    if (!ListData())
        return;
    QScopedValueRollback<bool> refilling(m_refilling, true);
    if (CField *ugyfid = ListData()->Params().find(QStringLiteral("UGYFID"))) {
        if (CKodSzotar *d = KodSzotar())
            d->Refresh(ControlTag(ui->cmbUGYFID));
        const QSignalBlocker block(ui->cmbUGYFID);
        ComboFill(ui->cmbUGYFID, *ugyfid);
    }
    reloadProducts();
}

// Updates the price of the product in the list's current record; false when there is no connection
// or record, or when the update failed.
bool frmTermekLekerdez::FejArFrissit()
{
    CadminADO *ado = ScreenConnection();
    CRecord *rec = ListData() ? ListData()->Record() : nullptr;
    if (!ado || !rec)
        return false;
    const PriceUpdate r = updateProductPrice(*ado, rec->Fields());
    ShowNotices(r.notices);
    return r.ok;
}

// Called by the list in place of its own write while withElementWriter is active; the result goes
// back to the list as the outcome of the write. termid is 0 except for a deletion, where DeleteRow
// supplies the product's key.
bool frmTermekLekerdez::writeElement(CListData::Write what, int termid)
{
    CadminADO *ado = ScreenConnection();
    CRecord *rec = ListData() ? ListData()->Record() : nullptr;
    if (!ado || !rec)
        return false;
    // Whatever is neither Insert nor Update is taken as a deletion, so a new kind of write needs
    // its own case here.
    const ElementWrite w = what == CListData::Write::Insert   ? ElementWrite::Insert
                           : what == CListData::Write::Update ? ElementWrite::Update
                                                              : ElementWrite::Delete;
    // The element and the product's new price, its open tickets and wages
    // in one transaction; the user is told once it ended.
    const PriceUpdate r = saveElement(*ado, *rec, w, termid);
    ShowNotices(r.notices);
    return r.ok;
}

// Callers must have checked ListData() already. The writer is in place only while action runs and
// is removed whether the write succeeded or not; left behind, it would send later product writes
// to saveElement as well.
bool frmTermekLekerdez::withElementWriter(int termid, const std::function<bool()> &action)
{
    CListData *list = ListData();
    list->SetWriter([this, termid](CRecord &, CListData::Write what) { return writeElement(what, termid); });
    const bool written = action();
    list->SetWriter({});
    return written;
}

// Common end of the row operations: turns redrawing on and returns the focus to the grid, also
// after a cancelled or failed write.
void frmTermekLekerdez::done()
{
    if (Grid()) {
        Grid()->setRedraw(true);
        Grid()->setFocus();
    }
}

void frmTermekLekerdez::Properties()
{
    if (!ListData() || !GridData())
        return;
    if (!GridData()->RowEdit().isEmpty()) {
        const bool product = ProductView();
        // AktItem chooses the data screen and table, so it must come before Update. Column 1 holds
        // the key of the row in either case, TERMID for a product and TERMTID for an element.
        ListData()->AktItem(product ? ItemProduct : ItemElement);
        const QVariantList keys{product ? QStringLiteral("TERMID") : QStringLiteral("TERMTID"), CurrentRowText(1)};
        const bool written = product ? ListData()->Update(keys)
                                     : withElementWriter(0, [&] { return ListData()->Update(keys); });
        if (written) {
            ParamRefresh();
            ParamChanged();
        }
    }
    done();
}

// Adds a product whichever view is shown; elements have their own button.
void frmTermekLekerdez::NewRecord()
{
    if (!ListData() || !GridData())
        return;
    ListData()->AktItem(ItemProduct);
    if (ListData()->Insert(Settings().NewRecordParams)) {
        ParamRefresh();
        ParamChanged();
    } else if (Grid()) {
        Grid()->setRedraw(true);
    }
    done();
}

void frmTermekLekerdez::NewElement()
{
    if (!ListData() || !GridData())
        return;
    if (GridData()->GetRows() <= 0) {
        MsgBox(QStringLiteral("Először vegyen fel terméket!"), Msg::Exclamation, Msg::OkOnly, QStringLiteral("Termék"));
        done();
        return;
    }
    ListData()->AktItem(ItemElement);
    // Field names and values alternate, and the values taken from the row carry an "@" in front: a
    // product 17 named Kapu gives TERMID, @17, NEV, @Kapu.
    const QVariantList preset{QStringLiteral("TERMID"), QStringLiteral("@") + CurrentRowText(1), QStringLiteral("NEV"),
                              QStringLiteral("@") + CurrentRowText(3)};
    const bool written = withElementWriter(0, [&] { return ListData()->Insert(preset); });
    if (written) {
        ParamRefresh();
        ParamChanged();
    } else if (Grid()) {
        Grid()->setRedraw(true);
    }
    done();
}

void frmTermekLekerdez::DeleteRow()
{
    if (!ListData() || !GridData() || !Grid())
        return;
    const bool product = ProductView();
    // The question is put together while the row is still current; its column numbers differ
    // because the two views have different columns.
    const QString question =
        product ? QStringLiteral("Törölni akarja a ") + CurrentRowText(4) + QStringLiteral(" nevü terméket?")
                : QStringLiteral("Törölni akarja a ") + CurrentRowText(2) + QLatin1Char(' ') + CurrentRowText(3)
                      + QStringLiteral(" termék, ") + CurrentRowText(6) + QStringLiteral(" nevű termékelemét?");
    const QString key = GridData()->RowDelete();
    if (!key.isEmpty()) {
        bool ok = false;
        // An element row carries its product's key in column 9. It is read before the row goes,
        // since saveElement needs to know whose price to renew; text that is not a number gives 0.
        const int termid = product ? 0 : CurrentRowText(9).toInt(&ok);
        ListData()->AktItem(product ? ItemProduct : ItemElement);
        const QVariantList keys{product ? QStringLiteral("TERMID") : QStringLiteral("TERMTID"), key};
        const bool written = product ? ListData()->Delete(keys, question)
                                     : withElementWriter(termid, [&] { return ListData()->Delete(keys, question); });
        if (written) {
            // The deleted row is taken out of the grid directly, so the list keeps its place. Only
            // when none are left does ParamChanged run: from five rows to four it does not, from
            // one to none it does.
            Grid()->RemoveItem(Grid()->Row());
            ParamRefresh();
            if (GridData()->GetRows() == 0)
                ParamChanged();
        }
    }
    done();
}
