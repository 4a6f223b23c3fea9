/*
 * Runs a query window: filter controls feed a parameter list, the list drives the grid's query,
 * and row actions work on the records behind the grid's rows. Load wires the form once; Init then
 * builds new list, view, report and grid objects, queries, and only afterwards fills the filter
 * controls. A user's filter change goes through ParamChanged, which queries again or starts the
 * blinking refresh button, while m_initialising and m_quiet hold back changes the program makes.
 * Keys reach KeyDown from the grid's signal or from an application-wide event filter, and
 * m_keyPreview switches the second way on and off.
 */
#include "CQueryScreen.h"
#include "AccentRows.h"
#include "Binding.h"
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CListData.h"
#include "CListak.h"
#include "CNezet.h"
#include "CRecordDef.h"
#include "CReport.h"
#include "ExceCall.h"
#include "Labels.h"
#include "QueryGrid.h"
#include "TableCatalogue.h"
#include "UiServices.h"
#include "frmKodAdat.h"
#include "frmValtozasok.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

const QString CQueryScreen::RefreshCaption = QStringLiteral("Frissít (F5)");
// blinkTick compares the button's text with this one; any other text, even a relabelled caption,
// counts as the resting state and turns into this on the next tick.
const QString CQueryScreen::BlinkCaption = QStringLiteral("F5");

namespace {
// Control names are a three-letter kind plus the parameter name: "cmbNAME" gives "cmb" here, and
// mid(3) elsewhere gives "NAME".
QString prefixOf(const QObject *o) { return o->objectName().left(3); }

bool isFilterBox(const QObject *o) { return qobject_cast<const QLineEdit *>(o) && prefixOf(o) == QLatin1String("txt"); }

// Code type "KODOK" combos edit code values; other combos hold records.
bool isCodeCombo(const QComboBox *c) { return ControlTag(c).compare(QLatin1String("KODOK"), Qt::CaseInsensitive) == 0; }

// Restores a flag on every way out of a scope.
struct FlagScope
{
    // Restoring the old value instead of false lets scopes nest: an inner scope that finds the
    // flag already true leaves it true for the outer one. The flag is held by reference and must
    // outlive the scope.
    bool &flag;
    bool old;
    explicit FlagScope(bool &f) : flag(f), old(f) { flag = true; }
    ~FlagScope() { flag = old; }
};
}

CQueryScreen::CQueryScreen(QWidget *parent) : QWidget(parent)
{
    m_blink.setObjectName(QStringLiteral("tmrBlink"));
    // Each caption stands for half a second, so a full blink takes one second. The timer stays
    // idle until ParamChanged starts it.
    m_blink.setInterval(500);
    connect(&m_blink, &QTimer::timeout, this, &CQueryScreen::blinkTick);
    // Installed on the application, so the filter sees the events of other windows too;
    // eventFilter has to check that a widget belongs to this screen before acting.
    qApp->installEventFilter(this);
}

CQueryScreen::~CQueryScreen()
{
    // Taken off first, so that no application event reaches the screen while its members are being
    // torn down.
    qApp->removeEventFilter(this);
    release();
}

// Finds a control by its object name at any depth, or gives null when the form has none of that
// name and type; callers must test the result.
template <typename T> T *CQueryScreen::control(const char *name) const
{
    return findChild<T *>(QLatin1String(name));
}

QString CQueryScreen::ScreenId() const { return ControlTag(this); }

void CQueryScreen::Load()
{
    // Both Init and showEvent call this, whichever comes first. A second run would connect the
    // buttons again, and one click would then run its action twice.
    if (m_loaded)
        return;
    m_loaded = true;
    m_grid = control<QueryGrid>("grdGrid");
    m_cmdRefresh = control<QAbstractButton>("cmdRefresh");
    m_optRefresh = control<QCheckBox>("optRefresh");
    m_title = control<QLabel>("lblLekFej");
    if (CadminADO *ado = ScreenConnection())
        m_report = std::make_unique<CReport>(*ado);

    m_keyPreview = true;
    if (m_grid)
        m_grid->setRedraw(true);
    FitAccentRows(this);
    for (QWidget *w : findChildren<QWidget *>()) {
        // isHidden is true only for a widget hidden explicitly, so the test also works before the
        // screen is shown, when isVisible would be false for every control.
        if (m_settings.KeepHiddenCheckBoxes && prefixOf(w) == QLatin1String("chk") && w->isHidden())
            continue;
        LabelSet(w);
    }
    // The option's caption is lblVALASZ beside it; a click on it works the box.
    if (m_optRefresh)
        m_optRefresh->setText(QString());
    if (m_title) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
        font.setBold(true);
        m_title->setFont(font);
        QPalette pal = m_title->palette();
        pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
        m_title->setPalette(pal);
        m_title->setAlignment(Qt::AlignCenter);
        // Taken after the label loop, so the window title gets the caption LabelSet may have put
        // on the title label.
        setWindowTitle(m_title->text());
    }
    // The whole width and height the grid does not cover, including the space left of and above
    // it. It has to be measured at the form's designed size, before layoutGrid first changes the
    // grid.
    if (m_grid)
        m_gridMargin = QSize(width() - m_grid->width(), height() - m_grid->height());

    // The member pointers to virtual actions dispatch at run time, so a derived screen's override
    // runs without wiring of its own.
    const std::pair<const char *, void (CQueryScreen::*)()> buttons[] = {
        {"cmdRefresh", &CQueryScreen::RefreshNow}, {"cmdParDel", &CQueryScreen::ClearFilters},
        {"cmdUj", &CQueryScreen::NewRecord},       {"cmdJellemzok", &CQueryScreen::Properties},
        {"cmdTorol", &CQueryScreen::DeleteRow},    {"cmdAnalizal", &CQueryScreen::Analyse},
        {"cmdNezet", &CQueryScreen::ChooseView},   {"cmdPRINT", &CQueryScreen::Print},
        {"cmdKilep", &CQueryScreen::CloseScreen}};
    for (const auto &[name, slot] : buttons)
        if (auto *b = control<QAbstractButton>(name))
            connect(b, &QAbstractButton::clicked, this, slot);
    if (m_optRefresh)
        connect(m_optRefresh, &QAbstractButton::clicked, this, &CQueryScreen::optRefreshClicked);
    if (m_grid) {
        connect(m_grid, &QueryGrid::DblClick, this, &CQueryScreen::GridDoubleClick);
        connect(m_grid, &QueryGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) { KeyDown(key); });
        // While the grid has the focus its KeyDown signal already delivers the keys; with the
        // preview left on, the event filter could handle them as well.
        connect(m_grid, &QueryGrid::GotFocus, this, [this] { m_keyPreview = false; });
        connect(m_grid, &QueryGrid::LostFocus, this, [this] { m_keyPreview = true; });
    }
    wireFilters();
    wireCodeButtons();
    addHistoryButton();
}

// "Változások" below the lowest control of the button column, as wide as its buttons.
void CQueryScreen::addHistoryButton()
{
    auto *exit = control<QAbstractButton>("cmdKilep");
    if (!exit || !m_grid)
        return;
    int bottom = exit->geometry().bottom();
    // Only controls that end left of the grid count as the button column. Child windows are
    // skipped because their geometry is in screen coordinates, not in this widget's.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->geometry().right() < m_grid->x())
            bottom = std::max(bottom, w->geometry().bottom());
    auto *b = new QPushButton(this);
    b->setObjectName(QStringLiteral("cmdValtozas"));
    SetControlTag(b, QStringLiteral("VALTOZAS"));
    b->setText(QStringLiteral("Változások"));
    // QRect::bottom is y + height - 1: a lowest control at y 370 with height 30 has bottom 399, so
    // the new button starts at y 405.
    b->setGeometry(exit->x(), bottom + 6, exit->width(), exit->height());
    // The label loop in Load ran before this button existed, so it needs its own call. It then
    // stays hidden until Init knows whether history is offered for the rows' table.
    LabelSet(b);
    b->hide();
    m_history = b;
    connect(b, &QAbstractButton::clicked, this, &CQueryScreen::RowHistory);
}

QString CQueryScreen::RowTable() const
{
    return m_settings.Items.isEmpty() ? QString() : m_settings.Items.first().table;
}

void CQueryScreen::RowHistory()
{
    if (!m_gridData)
        return;
    const QString key = m_gridData->RowEdit();
    if (!key.isEmpty())
        frmValtozasok::Open(this, RowTable(), key);
    afterRowAction();
}

// Connects the filters once for the screen's lifetime. The handlers look at m_quiet and m_list
// when the signal arrives, so they follow every later Init without being wired again.
void CQueryScreen::wireFilters()
{
    for (QLineEdit *box : findChildren<QLineEdit *>())
        if (isFilterBox(box))
            connect(box, &QLineEdit::textChanged, this, [this, box] { textChanged(box); });
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        if (prefixOf(combo) != QLatin1String("cmb"))
            continue;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { comboChanged(combo); });
    }
    for (QCheckBox *check : findChildren<QCheckBox *>()) {
        if (prefixOf(check) != QLatin1String("chk"))
            continue;
        connect(check, &QCheckBox::stateChanged, this, [this] {
            if (!m_quiet)
                ParamChanged();
        });
    }
}

void CQueryScreen::wireCodeButtons()
{
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        const QString prefix = prefixOf(b);
        if (prefix != QLatin1String("ins") && prefix != QLatin1String("upd"))
            continue;
        // Pairs by name: "insNAME" and "updNAME" both look for "cmbNAME". A button without such a
        // combo, or whose combo is not tagged for code values, is left unwired here.
        auto *combo = findChild<QComboBox *>(QStringLiteral("cmb") + b->objectName().mid(3));
        if (!combo || !isCodeCombo(combo))
            continue;
        const bool insert = prefix == QLatin1String("ins");
        connect(b, &QAbstractButton::clicked, this, [this, combo, insert] {
            if (!m_list)
                return;
            // The refill keeps the combo's entry; it is no filter change.
            FlagScope quiet(m_quiet);
            if (insert)
                KodInsert(combo, m_settings.CodeType, m_list->Params());
            else
                KodUpdate(combo, m_settings.CodeType, m_list->Params());
        });
    }
}

// Table definition and filter field are looked up at the click, not here, because Init replaces
// the list data and closing drops it. A derived screen can therefore call this before the first
// Init. The data screen is captured as a plain pointer and must live as long as the buttons can be
// clicked.
void CQueryScreen::WireRecordButtons(QComboBox *combo, const QString &table, IDataScreen *screen)
{
    if (!combo)
        return;
    const QString name = combo->objectName().mid(3);
    auto open = [this, combo, table, screen, name](bool modify) {
        CRecordDef *def = Tables().Find(table);
        CField *field = m_list ? m_list->Params().find(name) : nullptr;
        if (!def || !screen || !field)
            return;
        // Held until the record call returns, so a refill of the combo in the meantime starts no
        // query.
        FlagScope quiet(m_quiet);
        if (modify)
            ComboRecordModify(combo, *def, *screen, *field, name);
        else
            ComboRecordNew(combo, *def, *screen, *field);
    };
    if (auto *b = findChild<QAbstractButton *>(QStringLiteral("upd") + name))
        connect(b, &QAbstractButton::clicked, this, [open] { open(true); });
    if (auto *b = findChild<QAbstractButton *>(QStringLiteral("ins") + name))
        connect(b, &QAbstractButton::clicked, this, [open] { open(false); });
}

// Takes over the list data. Without list data or a connection it returns before touching the
// present state, and the list data passed in is destroyed. Otherwise the objects of the previous
// opening are dropped and rebuilt, while the wiring from Load stays.
void CQueryScreen::Init(std::unique_ptr<CListData> oListData)
{
    Load();
    CadminADO *ado = ScreenConnection();
    if (!oListData || !ado)
        return;
    // Makes ParamChanged return at once, so controls touched by InitialParams or by the filling
    // below cannot start a query on a half-built screen.
    m_initialising = true;
    // Starts each opening with only the first result column left out of the spreadsheet analysis;
    // a screen's InitialParams runs later and can set another list.
    m_leftOut = {0};

    release();
    m_list = std::move(oListData);
    m_nezet = std::make_unique<CNezet>(this);
    m_listak = std::make_unique<CListak>();
    m_gridDef = CGridDef{};
    m_gridData = std::make_unique<CGridData>(*ado);

    // An item whose table is not in the catalogue is skipped, so the list may hold fewer items
    // than the settings.
    for (const QuerySettings::Item &item : std::as_const(m_settings.Items))
        if (CRecordDef *def = Tables().Find(item.table))
            m_list->AddItem(item.table, item.screen, *def, 0, item.recordMsg);
    if (!m_settings.Items.isEmpty())
        m_list->AktItem(m_settings.Items.first().table);

    m_nezet->Init(m_settings.DefaultView, ScreenId());
    m_listak->Init(m_report.get(), m_settings.DefaultReport, ScreenId());

    // The view has to be initialised before this, since its index and tag are copied into the grid
    // definition, which the grid data then receives.
    m_gridDef.Grid = m_grid;
    m_gridDef.SQLNezet = m_nezet->indextag;
    m_gridDef.NezetQry = m_nezet->index;
    m_gridData->Init(m_gridDef);
    if (m_grid)
        LabelSet(m_grid);  // the default view's tooltip, not the one chosen last time

    InitialParams(m_list->Params());
    // Called directly because ParamChanged is still blocked. The first query therefore runs even
    // when automatic refresh is switched off.
    m_gridData->GridRefresh(m_list->Params());
    // The grid now shows what the filters say.
    indicatorUpToDate();

    if (!m_settings.CodeType.isEmpty())
        if (CKodSzotar *d = KodSzotar())
            d->Refresh(QStringLiteral("KODOK"), {QStringLiteral("KODTIP"), m_settings.CodeType});

    {
        // Combos and check boxes stay silent under this flag, but textChanged still copies each
        // box's text into its parameter.
        FlagScope quiet(m_quiet);
        ScreenFill(m_list->Params(), this);
    }
    // Asked on every Init, not once in Load, because RowTable can be overridden and its answer may
    // depend on the current view.
    if (m_history)
        m_history->setVisible(frmValtozasok::Offered(RowTable()));
    m_initialising = false;
}

void CQueryScreen::InitialParams(CFieldList &) {}

// A form without the option box refreshes automatically.
bool CQueryScreen::autoRefresh() const { return !m_optRefresh || m_optRefresh->isChecked(); }

void CQueryScreen::ParamChanged()
{
    if (m_initialising || !m_list || !m_gridData)
        return;
    // When the controls cannot be read into the parameters, neither the query nor the blinking
    // starts and the grid keeps its rows.
    if (!ScreenRead(m_list->Params(), this))
        return;
    if (autoRefresh()) {
        indicatorUpToDate();
        m_gridData->GridRefresh(m_list->Params());
    } else {
        m_blink.start();
    }
}

void CQueryScreen::textChanged(QLineEdit *box)
{
    // The parameter follows the text even under m_quiet; only the refresh is held back. Boxes with
    // no parameter of their name are passed over.
    if (m_list)
        if (CField *f = m_list->Params().find(box->objectName().mid(3)))
            f->Value = box->text();
    if (!m_quiet)
        ParamChanged();
}

void CQueryScreen::comboChanged(QComboBox *combo)
{
    // An entry without text starts no refresh by itself; the next ParamChanged reads the combo
    // along with the other controls.
    if (m_quiet || combo->currentText().isEmpty())
        return;
    ParamChanged();
}

void CQueryScreen::blinkTick()
{
    if (m_cmdRefresh)
        m_cmdRefresh->setText(m_cmdRefresh->text() == BlinkCaption ? RefreshCaption : BlinkCaption);
}

void CQueryScreen::indicatorUpToDate()
{
    m_blink.stop();
    if (m_cmdRefresh)
        m_cmdRefresh->setText(RefreshCaption);
}

// Queries with the stored parameters without reading the controls again, relying on ParamChanged
// having stored them even while automatic refresh was off. BeforeRefresh comes first, so a screen
// can still adjust them.
void CQueryScreen::RefreshNow()
{
    if (!m_list || !m_gridData)
        return;
    BeforeRefresh();
    indicatorUpToDate();
    m_gridData->GridRefresh(m_list->Params());
}

void CQueryScreen::BeforeRefresh() {}

void CQueryScreen::optRefreshClicked()
{
    // Ticking the option catches up on changes made while it was off; ParamChanged stored those
    // already, so no reading is needed. Unticking queries nothing.
    if (m_list && m_gridData && m_optRefresh && m_optRefresh->isChecked())
        m_gridData->GridRefresh(m_list->Params());
    indicatorUpToDate();
    if (m_grid)
        m_grid->setRedraw(true);
}

void CQueryScreen::ClearFilters()
{
    if (!m_list)
        return;
    {
        // One refresh for the whole clearing, not one per emptied box.
        FlagScope quiet(m_quiet);
        ScreenClear(this);
    }
    // Covers each parameter in the list, whether or not a control shows it. ParamChanged must come
    // after this and outside the quiet block, so that one query sees the cleared state.
    for (CField &f : m_list->Params())
        f.Value = QString(QLatin1String(""));
    ParamChanged();
}

void CQueryScreen::focusGrid()
{
    if (!m_grid)
        return;
    m_grid->setFocus();
    // After a dialog the main window may not have been given back the keyboard.
    if (isVisible() && !isActiveWindow())
        window()->activateWindow();
}

void CQueryScreen::afterRowAction()
{
    if (m_grid)
        m_grid->setRedraw(true);
    focusGrid();
}

QString CQueryScreen::CurrentRowText(int col) const
{
    return m_grid ? m_grid->TextMatrix(m_grid->Row(), col) : QString();
}

QVariantList CQueryScreen::RowKeys(const QString &keyText) const { return {m_settings.KeyName, keyText}; }

QString CQueryScreen::DeleteQuestion() const
{
    return QStringLiteral("Törölni akarja a ") + CurrentRowText(2) + m_settings.DeleteEnding;
}

void CQueryScreen::Properties()
{
    if (!m_settings.RecordActions || !m_list || !m_gridData)
        return;
    // RowEdit must yield a key before the record is opened. A successful update goes through
    // ParamChanged, so with automatic refresh off the grid keeps its old rows and the button
    // blinks, unlike after NewRecord.
    if (!m_gridData->RowEdit().isEmpty() && m_list->Update(RowKeys(CurrentRowText(1))))
        ParamChanged();
    afterRowAction();
}

void CQueryScreen::GridDoubleClick() { Properties(); }

void CQueryScreen::NewRecord()
{
    if (!m_settings.RecordActions || !m_list || !m_gridData)
        return;
    // A new row always shows, whatever the automatic refresh says.
    if (m_list->Insert(m_settings.NewRecordParams))
        m_gridData->GridRefresh(m_list->Params());
    else if (m_grid)
        m_grid->setRedraw(true);
    focusGrid();
}

void CQueryScreen::DeleteRow()
{
    if (!m_settings.RecordActions || !m_list || !m_gridData)
        return;
    const QString key = m_gridData->RowDelete();
    // The question is built only when there is a key, and the row leaves the grid only after the
    // record was deleted. Taking out that one row avoids a new query; only when the grid becomes
    // empty does ParamChanged run.
    if (!key.isEmpty() && m_list->Delete(RowKeys(key), DeleteQuestion()) && m_grid) {
        m_grid->RemoveItem(m_grid->Row());
        if (m_gridData->GetRows() == 0)
            ParamChanged();
    }
    afterRowAction();
}

void CQueryScreen::ChooseView()
{
    if (!m_nezet || !m_gridData)
        return;
    m_nezet->Show();
    // Choosing the view already shown changes nothing and costs no query.
    if (m_nezet->index == m_gridDef.NezetQry)
        return;
    m_gridDef.NezetQry = m_nezet->index;
    if (m_grid)
        m_grid->setToolTip(m_nezet->IndexMess());
    // The order matters: the grid data gets the new view first, ViewChanged lets the screen adapt
    // its controls, and ParamChanged then reads those controls and refreshes.
    m_gridData->Init(m_gridDef);
    ViewChanged();
    ParamChanged();
}

void CQueryScreen::ViewChanged() {}

void CQueryScreen::Print()
{
    if (!m_gridData || !m_listak || !m_list)
        return;
    if (m_gridData->GetRows() <= 0) {
        MsgBox(QStringLiteral("Nincs listázható tétel!"), Msg::Exclamation, Msg::OkOnly, QStringLiteral("Listázás"));
        return;
    }
    m_listak->Show();
    // Prints only if this says so after the list chooser was shown, using the current filter
    // parameters.
    if (m_listak->RendBenClk())
        m_listak->Printing(m_listak->index, m_listak->RptListaName(), m_list->Params());
}

void CQueryScreen::Analyse()
{
    CadminADO *ado = ScreenConnection();
    if (!m_gridData || !m_list || !ado)
        return;
    if (m_gridData->GetRows() <= 0) {
        MsgBox(QStringLiteral("Nincs analizálható tétel!"), Msg::Information, Msg::OkOnly, QStringLiteral("Analizálás"));
        return;
    }
    // Passes the grid's SQL with the current parameters and the columns to omit; a false result is
    // reported to the user.
    if (!ExcelAnalysis(*ado, m_gridDef.SQL, m_list->Params(), m_leftOut))
        MsgBox(QStringLiteral("Nem sikerült az analizálása az EXCEL segítségével!"), Msg::Critical, Msg::OkOnly,
               QStringLiteral("Rendszer hibaüzenet"));
}

void CQueryScreen::CloseScreen()
{
    // Inside the main window the surrounding subwindow is closed, since closing only this widget
    // would leave its frame behind. A free-standing screen is marked to be deleted when it closes.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->close();
        return;
    }
    setAttribute(Qt::WA_DeleteOnClose);
    close();
}

// Safe to repeat: Init, closeEvent and the destructor all come here, and resetting an empty
// pointer does nothing. Afterwards the actions find null pointers and return early.
void CQueryScreen::release()
{
    m_blink.stop();
    m_gridData.reset();
    m_gridDef = CGridDef{};
    m_listak.reset();
    m_nezet.reset();
    m_list.reset();
}

void CQueryScreen::closeEvent(QCloseEvent *event)
{
    release();
    // Also stops an adoptSubWindow call that is still waiting in the event loop.
    m_unloaded = true;
    event->accept();
}

void CQueryScreen::Activate()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->showMaximized();
        return;
    }
    show();
    raise();
    activateWindow();
}

bool CQueryScreen::ScreenKey(int) { return false; }

// m_ctrl means that the key handled just before was Ctrl, not that Ctrl is held now. Ctrl followed
// by X closes the screen; with another key in between, X returns false and goes on to the focused
// control.
bool CQueryScreen::KeyDown(int key)
{
    bool handled = true;
    switch (key) {
    case Qt::Key_F1:
        break;
    case Qt::Key_X:
        handled = m_ctrl;
        if (m_ctrl)
            CloseScreen();
        break;
    case Qt::Key_Escape:
        CloseScreen();
        break;
    case Qt::Key_Insert:
        // With record actions off the key counts as unhandled and travels on to the control, but
        // NewRecord is still called, so an override has to make its own check.
        handled = m_settings.RecordActions;
        NewRecord();
        break;
    case Qt::Key_Delete:
        handled = m_settings.RecordActions;
        DeleteRow();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        handled = m_ctrl && m_settings.RecordActions;
        if (handled)
            Properties();
        break;
    case Qt::Key_Home:
        focusGrid();
        break;
    case Qt::Key_F5:
        RefreshNow();
        focusGrid();
        break;
    default:
        handled = ScreenKey(key);
        break;
    }
    // Set after the switch, because X and Enter above need to know the previous key. Each key
    // other than Ctrl clears it.
    m_ctrl = key == Qt::Key_Control;
    return handled;
}

void CQueryScreen::layoutGrid()
{
    if (!m_loaded || !m_grid)
        return;
    const int h = height();
    const int w = width();
    // With a width margin of 200, a screen 1200 wide gives a grid 1000 wide. A screen no larger
    // than the margin leaves that dimension alone, so the grid never gets a zero or negative size.
    if (h > m_gridMargin.height())
        m_grid->resize(m_grid->width(), h - m_gridMargin.height());
    if (w > m_gridMargin.width())
        m_grid->resize(w - m_gridMargin.width(), m_grid->height());
    if (m_title)
        m_title->move((w - m_title->width()) / 2, m_title->y());
}

void CQueryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QWidget *frame = parentWidget();
    // Minimised sizes say nothing about the wanted layout; changeEvent lays the grid out again
    // once the screen itself leaves that state.
    if (isMinimized() || (frame && frame->isMinimized()))
        return;
    layoutGrid();
}

void CQueryScreen::showEvent(QShowEvent *event)
{
    Load();
    QWidget::showEvent(event);
    // m_adopted lets this happen once, although show events recur. The zero timer waits until the
    // current show has finished before the window flags are changed.
    if (!m_adopted && qobject_cast<QMdiSubWindow *>(parentWidget())) {
        m_adopted = true;
        // Its window has a title but no buttons, and fills the main window.
        QTimer::singleShot(0, this, &CQueryScreen::adoptSubWindow);
    }
}

void CQueryScreen::adoptSubWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || m_unloaded)
        return;
    // Changing window flags hides the widget in Qt, so showMaximized has to follow to bring it
    // back.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setSystemMenu(nullptr);
    sub->showMaximized();
}

void CQueryScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        layoutGrid();
}

bool CQueryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Typing in a filter box must not run actions: X or Delete edits the text there. On a move
        // from one box to another the focus-out comes first and the focus-in second, so the
        // preview ends up off.
        if (isFilterBox(w) && isAncestorOf(w))
            m_keyPreview = event->type() == QEvent::FocusOut;
        break;
    case QEvent::MouseButtonPress:
        if (m_optRefresh && w->objectName() == QLatin1String("lblVALASZ") && isAncestorOf(w)
            && m_optRefresh->isEnabled())
            m_optRefresh->click();
        break;
    case QEvent::KeyPress: {
        // The grid hands its keys over itself.
        if (!m_loaded || !m_keyPreview || w == m_grid || !(w == this || isAncestorOf(w)))
            break;
        // Only where the key arrives first, not again on its way up to the parents.
        QWidget *focus = QApplication::focusWidget();
        // Qt offers an ignored key to each parent in turn. A key pressed in a combo acts when the
        // combo receives it, not again at the screen; the screen takes keys itself only when no
        // control inside it has the focus.
        const bool first = w == focus || (w == this && !(focus && isAncestorOf(focus)));
        if (!first)
            break;
        // Returning true swallows the key; an unhandled one continues to the control as usual.
        if (KeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
