/*
 * Runs a modal entry form over one CRecord and opens such forms from the buttons beside combo
 * boxes. An opener calls Load, ini and ShowModal, reads brendben(), and ends with Unload. In
 * between, ini fills the controls from the record's fields, and OK checks them, reads them back
 * and runs an optional save before closing. The screen only borrows the record; the combo openers
 * own theirs for the length of one call. They create it on the shared connection set by
 * SetScreenConnection and return false while there is none.
 */
#include "CDataScreen.h"
#include "AccentRows.h"
#include "Binding.h"
#include "CKodSzotar.h"
#include "CRecord.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "Labels.h"
#include "TableCatalogue.h"
#include "UiServices.h"
#include "frmKodAdat.h"
#include "frmValtozasok.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace {
CadminADO *g_ado = nullptr;

// Edits and combo boxes do not keep their content in a property called "text" (plain text edits
// use plainText, combos currentText), so they are asked by type. Other widgets go through the
// property, and one without it gives an empty string, which AddMandatory's rule counts as missing.
QString textOf(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return w->property("text").toString();
}

// Judges the widget by its own hidden flag; a hidden parent is not considered.
bool shown(QWidget *w) { return w && !w->isHidden(); }

// The row layout a button stands in, if any.
QBoxLayout *rowOf(QLayout *layout, QWidget *w)
{
    if (!layout)
        return nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(layout); box && box->indexOf(w) >= 0)
        return box;
    // indexOf finds only direct items, so nested layouts are searched depth first. A widget item
    // has no layout and ends its branch at the null check above.
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout *found = rowOf(layout->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}

// Reloads the code list named by the combo's tag, without parameters, and refills the combo.
void reloadRecordList(QComboBox *combo, const CField &field)
{
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(ControlTag(combo));
    ComboRefill(combo, field);
}
}

void SetScreenConnection(CadminADO *ado) { g_ado = ado; }
CadminADO *ScreenConnection() { return g_ado; }

const QString CDataScreen::MandatoryTitle = QStringLiteral("Kötelezően kitöltendő mezők (*)");

CDataScreen::CDataScreen(const QString &codeType, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_codeType(codeType)
{
    // Installed on the application, so key presses are seen before the focused field handles them;
    // eventFilter then narrows them to this window.
    qApp->installEventFilter(this);
}

CDataScreen::~CDataScreen() { qApp->removeEventFilter(this); }

// Once the derived screen has built its form.
void CDataScreen::initFrame()
{
    // Load, ini and ShowModal all come through here. Without the flag a second pass would connect
    // the buttons again, so that one click ran OK twice, and would add another history button. The
    // constructor is too early for this work, because the derived form's widgets do not exist yet.
    if (m_framed)
        return;
    m_framed = true;
    FitAccentRows(this);
    if (auto *header = findChild<QLabel *>(QStringLiteral("lblHeader"))) {
        m_headerDesign = header->text();
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
        font.setBold(true);
        header->setFont(font);
        QPalette pal = header->palette();
        pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
        header->setPalette(pal);
        header->setAlignment(Qt::AlignCenter);
    }
    const std::pair<const char *, void (CDataScreen::*)()> buttons[] = {
        {"cmdOK", &CDataScreen::OK}, {"cmdCancel", &CDataScreen::Cancel}, {"cmdExit", &CDataScreen::Exit}};
    for (const auto &[name, slot] : buttons)
        if (auto *b = findChild<QAbstractButton *>(QLatin1String(name)))
            connect(b, &QAbstractButton::clicked, this, slot);
    wireCodeButtons();
    addHistoryButton();
    // Tab walks the fields also out of a remark box; a tab sign in a remark helps nobody.
    for (QPlainTextEdit *e : findChildren<QPlainTextEdit *>())
        e->setTabChangesFocus(true);
    for (QTextEdit *e : findChildren<QTextEdit *>())
        e->setTabChangesFocus(true);
    // The window then follows the layout's size hint, also when the history button appears or
    // goes.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// "Változások" at the left of the row of OK, Cancel and Exit: in the row's
// layout, or on a form placed by hand at the header's left edge.
void CDataScreen::addHistoryButton()
{
    auto *ok = findChild<QAbstractButton *>(QStringLiteral("cmdOK"));
    // Without cmdOK there is no row to join; m_history stays null and ini skips it.
    if (!ok || !ok->parentWidget())
        return;
    auto *b = new QPushButton(ok->parentWidget());
    b->setObjectName(QStringLiteral("cmdValtozas"));
    SetControlTag(b, QStringLiteral("VALTOZAS"));
    // Push buttons in a dialog are auto-default, which could let Enter click this one.
    b->setAutoDefault(false);
    b->setText(QStringLiteral("Változások"));
    if (QBoxLayout *row = rowOf(ok->parentWidget()->layout(), ok)) {
        row->insertWidget(0, b);
    } else {
        const auto *header = findChild<QWidget *>(QStringLiteral("lblHeader"));
        // Without a header the left margin is a third of OK's height, 8 pixels for a button 24
        // pixels high.
        b->setGeometry(header ? header->x() : ok->height() / 3, ok->y(), ok->width(), ok->height());
    }
    b->hide();
    m_history = b;
    connect(b, &QAbstractButton::clicked, this, &CDataScreen::ShowHistory);
}

void CDataScreen::ShowHistory()
{
    if (!m_record || m_record->Keys().isEmpty())
        return;
    // Only the first key field identifies the record. If it is not among the fields, an empty key
    // is passed and Open returns at once.
    const CField *key = m_record->Fields().find(m_record->Keys().first());
    frmValtozasok::Open(this, m_record->Name(), key ? HuFormat::valueText(key->Value) : QString());
}

void CDataScreen::wireCodeButtons()
{
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        const QString prefix = b->objectName().left(3);
        if (prefix != QLatin1String("ins") && prefix != QLatin1String("upd"))
            continue;
        // Buttons and combo are paired by the name after the three-letter prefix: insTIPUS and
        // updTIPUS both lead to cmbTIPUS. Combos with another tag are left to WireRecordButtons.
        auto *combo = findChild<QComboBox *>(QStringLiteral("cmb") + b->objectName().mid(3));
        if (!combo || ControlTag(combo).compare(QLatin1String("KODOK"), Qt::CaseInsensitive) != 0)
            continue;
        const bool insert = prefix == QLatin1String("ins");
        // The record is looked up at the click and not captured, since each ini may bring another
        // one and Unload clears it.
        connect(b, &QAbstractButton::clicked, this, [this, combo, insert] {
            if (!m_record)
                return;
            if (insert)
                KodInsert(combo, m_codeType, m_record->Fields());
            else
                KodUpdate(combo, m_codeType, m_record->Fields());
        });
    }
}

CField *CDataScreen::comboField(QComboBox *combo)
{
    return m_record ? m_record->Fields().find(combo->objectName().mid(3)) : nullptr;
}

void CDataScreen::WireRecordButtons(QComboBox *combo, const QString &table, IDataScreen *screen)
{
    const QString name = combo->objectName().mid(3);
    // The lambda keeps screen as a bare pointer, so that screen must live as long as these buttons
    // can be clicked.
    auto open = [this, combo, table, screen, name](bool modify) {
        CRecordDef *def = Tables().Find(table);
        CField *field = comboField(combo);
        if (!def || !screen || !field)
            return;
        // The combo's name also serves as the key field's name in the other table: from cmbUGYFEL
        // the record is looked up by UGYFEL.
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

void CDataScreen::Load()
{
    initFrame();
    m_brendben = false;
}

void CDataScreen::Unload()
{
    if (isVisible())
        hide();
    m_keyPreview = false;
    // The screen can outlive one opening, but the record and whatever the save callback refers to
    // belong to the opener, so both are dropped here before the opener lets them go.
    m_record = nullptr;
    m_save = {};
}

bool CDataScreen::SaveOnConfirm(std::function<bool()> save)
{
    m_save = std::move(save);
    // True tells the opener that OK will run the save, so it must not save again afterwards. An
    // empty function takes the save off.
    return true;
}

void CDataScreen::Refresh()
{
    if (isVisible())
        repaint();
}

void CDataScreen::ini(CRecord *&record, bool bUpdate)
{
    initFrame();
    m_record = record;
    m_bUpdate = bUpdate;
    m_brendben = false;
    m_keyPreview = true;
    // A null record leaves a framed but unfilled screen, on which OK does nothing.
    if (!m_record)
        return;
    // The order counts: defaults set by PrepareRecord must be in the fields before ScreenFill
    // copies them to the controls, and the code list must be fresh before its combos are filled.
    // AfterFill follows ScreenMode, so a screen's own changes to its controls are not overwritten
    // by the mode.
    PrepareRecord(m_record->Fields(), bUpdate);
    if (!m_codeType.isEmpty())
        if (CKodSzotar *d = KodSzotar())
            d->Refresh(QStringLiteral("KODOK"), {QStringLiteral("KODTIP"), m_codeType});
    // The mode word goes after the designed title, not after last opening's.
    if (auto *header = findChild<QLabel *>(QStringLiteral("lblHeader")))
        header->setText(m_headerDesign);
    ScreenFill(m_record->Fields(), this);
    ScreenMode(this, m_record->Permis(), bUpdate);
    AfterFill(bUpdate);
    if (m_history) {
        // A record being entered has no history yet.
        const CField *key = m_record->Keys().isEmpty() ? nullptr : m_record->Fields().find(m_record->Keys().first());
        LabelSet(m_history);
        // Offered stands last, so the right to read changes is looked up only for a loaded record
        // with a key.
        m_history->setVisible(bUpdate && key && !HuFormat::valueText(key->Value).isEmpty()
                              && frmValtozasok::Offered(m_record->Name()));
    }
}

void CDataScreen::ShowModal()
{
    initFrame();
    m_brendben = false;
    // A form with a layout keeps its fixed size by the layout; one placed by hand by its design size.
    if (!layout())
        setFixedSize(size());
    else
        adjustSize();
    // The size must be settled before this. For a free area centred at (960, 520) and a 400 by 300
    // window, rect().center() is (199, 149) and the window goes to (761, 371).
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    exec();
}

void CDataScreen::PrepareRecord(CFieldList &, bool) {}
void CDataScreen::AfterFill(bool) {}
bool CDataScreen::AfterRead() { return true; }

void CDataScreen::AddMandatory(QWidget *control, const QString &itemText)
{
    QPointer<QWidget> c(control);
    // The guarded pointer lets the rule outlive its control; a deleted control does not count as
    // missing.
    m_mandatory.append(Mandatory{itemText, c, [c] { return c && textOf(c).isEmpty(); }});
}

void CDataScreen::AddRule(const QString &itemText, std::function<bool()> fails, QWidget *focus)
{
    m_mandatory.append(Mandatory{itemText, focus, std::move(fails)});
}

QString CDataScreen::MandatoryMessage(const QStringList &missing)
{
    QString msg = QStringLiteral("Kötelezőan kitöltendő mező(k) (*-jelölt) nincs kitöltve: ") + CR;
    for (const QString &item : missing)
        msg += item + CR;
    return msg;
}

bool CDataScreen::MandatoryCheck()
{
    QStringList missing;
    QWidget *first = nullptr;
    for (const Mandatory &m : m_mandatory) {
        // Calling an empty std::function would throw, so an item without a rule is passed over.
        // The loop runs to the end to name every missing item in one message.
        if (!m.fails || !m.fails())
            continue;
        missing << m.text;
        // A failing rule without a control is listed but leaves the focus to the next failing item
        // that has one.
        if (!first && m.control)
            first = m.control;
    }
    if (missing.isEmpty())
        return true;
    MsgBox(MandatoryMessage(missing), Msg::Critical, Msg::OkOnly, MandatoryTitle);
    if (first)
        first->setFocus();
    return false;
}

void CDataScreen::OK()
{
    if (!m_record || !MandatoryCheck())
        return;
    // AfterRead and the save work on the record's fields, so the controls are read back first. If
    // a later step refuses, the record keeps what was read and the next OK reads the controls
    // again.
    if (!ScreenRead(m_record->Fields(), this) || !AfterRead())
        return;
    // A refused save has told the user why; the entries stay for another try.
    if (m_save && !m_save())
        return;
    // Set only after every step has passed, because openers take it as the sign to save or to
    // reload their lists.
    m_brendben = true;
    done(QDialog::Accepted);
}

void CDataScreen::Cancel()
{
    m_brendben = false;
    // Must be done() and not reject(), which is overridden to call Cancel and would recurse
    // without end.
    done(QDialog::Rejected);
}

void CDataScreen::Exit() { Cancel(); }

// The close box and every other way out but OK.
void CDataScreen::reject() { Cancel(); }

bool CDataScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The window test leaves keys alone in a dialog or message box opened on top, and in a combo's
    // open list, which is a window of its own: Escape there does not cancel the screen.
    if (event->type() != QEvent::KeyPress || !m_keyPreview || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is not in this mask, so Enter on the number pad still works below.
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_F1:
        // Returning true swallows the key, so no widget sees F1.
        return true;
    case Qt::Key_Escape:
        Cancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter is taken before a remark box could turn it into a line break; Shift+Enter
        // has already been let through above.
        if (shown(findChild<QWidget *>(QStringLiteral("cmdOK"))))
            OK();
        else
            Exit();
        return true;
    default:
        return false;
    }
}

void ComboRefill(QComboBox *combo, const CField &field)
{
    if (!combo)
        return;
    // The copy carries the shown entry's value into ComboFill, while the caller's field keeps its
    // own.
    CField f = field;
    const QString current = ComboValue(nullptr, combo);
    if (!current.isEmpty())
        f.Value = current;
    ComboFill(combo, f);
}

bool ComboRecordModify(QComboBox *combo, CRecordDef &def, IDataScreen &screen, CField &field,
                       const QString &keyName)
{
    CadminADO *ado = ScreenConnection();
    if (!combo || !ado)
        return false;
    if (combo->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Először válasszon tételt a módosításhoz!"), Msg::Exclamation, Msg::OkOnly,
               QStringLiteral("Módosítás!"));
        return false;
    }
    CStatusBar &bar = ado->StatusBar();
    auto record = std::make_unique<CRecord>(*ado);
    record->ini(def, 0);
    const QString value = ComboValue(nullptr, combo);
    if (CField *key = record->Fields().find(keyName))
        key->Value = value;
    WaitOn(bar, QStringLiteral("Adatmódosító képernyő betöltése..."));
    // Copied after the key was set, since Load receives the chosen value through this list.
    CFieldList keys = record->Fields();
    // With Permis 1 the bit test gives 0 and the opening is refused; with 3 it passes. A record
    // that cannot be loaded ends in the same message.
    if (!(record->Permis() & 2) || !record->Load(keys)) {
        MsgBox(QStringLiteral("Adat módosítására nincs jogosultsága!"), Msg::Exclamation, Msg::OkOnly,
               QStringLiteral("Jogosultság!"));
        WaitOff(bar);
        return false;
    }
    screen.Load();
    // ini takes the pointer by reference and may change it, so rec is tested again after the
    // screen closes; ownership stays with the unique_ptr.
    CRecord *rec = record.get();
    screen.ini(rec, true);
    WaitOff(bar);
    screen.ShowModal();
    bool saved = false;
    if (screen.brendben() && rec) {
        field.Value = value;
        if (rec->Update()) {
            saved = true;
            // Reached only after a successful Update; after a failed one the combo keeps its old
            // list.
            reloadRecordList(combo, field);
        }
    }
    screen.Unload();
    return saved;
}

namespace {
QHash<QString, ComboNewSaver> &newSavers()
{
    // Built on first use, so savers can be registered at any point of program start. Names are
    // upper-cased on both storing and lookup, which makes the table name's case irrelevant.
    static QHash<QString, ComboNewSaver> savers;
    return savers;
}
}

void SetComboRecordNewSaver(const QString &table, ComboNewSaver saver)
{
    if (saver)
        newSavers().insert(table.toUpper(), std::move(saver));
    else
        newSavers().remove(table.toUpper());
}

bool ComboRecordNew(QComboBox *combo, CRecordDef &def, IDataScreen &screen, CField &field)
{
    CadminADO *ado = ScreenConnection();
    if (!combo || !ado)
        return false;
    CStatusBar &bar = ado->StatusBar();
    auto record = std::make_unique<CRecord>(*ado);
    record->ini(def, 0);
    WaitOn(bar, QStringLiteral("Adatfelvivő képernyő betöltése..."));
    if (!record->InsertIni()) {
        MsgBox(QStringLiteral("Új adat felvitelére nincs jogosultsága!"), Msg::Exclamation, Msg::OkOnly,
               QStringLiteral("Jogosultság!"));
        WaitOff(bar);
        return false;
    }
    screen.Load();
    CRecord *rec = record.get();
    screen.ini(rec, false);
    WaitOff(bar);
    // An unregistered table gives an empty function, and the record is then saved by a plain
    // Insert.
    const ComboNewSaver saver = newSavers().value(def.Name.toUpper());
    const bool whileOpen = saver && rec && screen.SaveOnConfirm([&] { return saver(*rec, field); });
    screen.ShowModal();
    // The callback refers to locals of this call, so it is taken off the screen before they go.
    if (whileOpen)
        screen.SaveOnConfirm({});
    bool saved = false;
    // With whileOpen the save already ran inside OK and must not be repeated. A saver the screen
    // would not take runs now, and without a saver the record inserts itself.
    if (screen.brendben() && rec && (whileOpen || (saver ? saver(*rec, field) : rec->Insert()))) {
        saved = true;
        reloadRecordList(combo, field);
    }
    screen.Unload();
    return saved;
}
