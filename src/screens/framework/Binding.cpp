/*
 * Values travel between CField entries and Qt widgets here, with a widget's name minus its first
 * three letters as the link. ScreenFill pushes field values, captions and rights into the widgets,
 * and ScreenRead takes the edited values back, stopping at the first text that does not convert.
 * ComboFill stores the code behind each visible name as item data, which ComboValue later reads,
 * so the two must agree on that data. ScreenMode runs after a fill, because it adds a word to the
 * title the form shows at that moment.
 */
#include "Binding.h"
#include "CKodSzotar.h"
#include "HuFormat.h"
#include "Labels.h"
#include "UiServices.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
const QString kEmpty = QString(QLatin1String(""));

QList<QWidget *> controlsOf(QWidget *form)
{
    // A null form gives an empty list, so the walks over a form simply do nothing.
    return form ? form->findChildren<QWidget *>() : QList<QWidget *>();
}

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
    // Widgets of other kinds answer through Qt's property system; one without a "text" property
    // gives an empty string.
    return w->property("text").toString();
}

void setTextOf(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(text);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        e->setPlainText(text);
    } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
        e->setPlainText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // A combo that is not editable cannot show free text, so it ends with no entry chosen
        // whatever the text was. An editable one loses its entry first and then takes the text.
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(text);
    } else {
        w->setProperty("text", text);
    }
}

void setLocked(QWidget *w, bool locked)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(locked);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setReadOnly(locked);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        e->setReadOnly(locked);
}

// 2 (or bit 2) enables, else 1 (or bit 1) disables, else hides.
void applyRight(QWidget *w, quint8 right)
{
    // Bit 2 is tested first, so 3 enables. Nothing here makes a widget visible again: once hidden
    // with right 0, it stays hidden until other code shows it.
    if (right & 2)
        w->setEnabled(true);
    else if (right & 1)
        w->setEnabled(false);
    else
        w->setVisible(false);
}

// The walk over a code list shared by combo and list boxes.
template <typename Clear, typename Add, typename Select>
void fillFromCodes(QWidget *control, const CField &field, Clear clear, Add add, Select select)
{
    applyRight(control, field.Permis);
    // A hidden control keeps its old entries. ComboValue does not look at them, since it tests for
    // a hidden combo first.
    if (field.Permis == 0)
        return;
    // The wanted value is taken before clear(), whose signals may run handlers that change the
    // field.
    const QString value = HuFormat::valueText(field.Value);
    clear();
    const QString tag = ControlTag(control);
    CKodSzotar *dictionary = KodSzotar();
    // From here on the control is already empty, so a missing tag, dictionary or section leaves it
    // without entries instead of with outdated ones.
    if (tag.isEmpty() || !dictionary)
        return;
    CKodSection *section = dictionary->Section(tag);
    if (!section || (section->StorageType != 1 && section->StorageType != 4))
        return;
    // A copy: a refill triggered by a selection signal may replace the list.
    const QList<CKod> codes = section->StorageType == 4 ? dictionary->Codes(*section) : section->KodList;
    // Position of the matching code. The loop does not stop at a match because the remaining
    // entries must still be added, so the last of several equal codes wins: value "B" in A, B, B
    // gives 2. No match leaves -1, which selects nothing.
    int chosen = -1;
    for (int n = 0; n < codes.size(); ++n) {
        add(codes[n]);
        if (!value.isEmpty() && codes[n].Ertek == value)
            chosen = n;
    }
    select(value.isEmpty() ? -1 : chosen);
}

bool validationError(QWidget *control, const QString &word)
{
    // The message names the field by the control's tag, which ScreenFill has put through LabelSet
    // beforehand.
    MsgBox(QStringLiteral("Hibás ") + word + QStringLiteral(" adatbevitel : '") + ControlTag(control)
               + QStringLiteral("' mezőnél!"),
           Msg::Exclamation, Msg::OkOnly, QStringLiteral("Hibás adatbevitel!"));
    control->setFocus();
    // The result is constantly false, so readText can return this call directly and ScreenRead
    // stops there.
    return false;
}

// Reads one text box into its field; false when the text does not convert.
bool readText(CField &f, QWidget *control)
{
    const QString text = textOf(control);
    // A lone "-" means no value for numbers and dates, but a Text field stores it as typed.
    const bool none = text.isEmpty() || text == QLatin1String("-");
    switch (f.Tipus) {
    case FieldType::Text:
        f.Value = text.isEmpty() ? QVariant() : QVariant(text);
        return true;
    case FieldType::Double: {
        if (none) {
            f.Value = QVariant();
            return true;
        }
        double d = 0;
        // The number is formatted back and must equal the typed text, so a spelling that HuFormat
        // would write differently is refused even if it parses.
        if (!HuFormat::parseNumber(text, &d) || HuFormat::numberText(d) != text)
            return validationError(control, QStringLiteral("szám"));
        f.Value = d;
        return true;
    }
    case FieldType::Int32:
    case FieldType::Int16: {
        if (none) {
            f.Value = QVariant();
            return true;
        }
        bool ok = false;
        // The same round trip as for Double: "007" parses to 7, whose text "7" differs, so it is
        // refused. "40000" passes for Int32 but not for Int16, whose upper limit is 32767.
        const int n = text.toInt(&ok);
        // A 16-bit column cannot hold what a 32-bit integer can.
        if (!ok || QString::number(n) != text || (f.Tipus == FieldType::Int16 && (n < -32768 || n > 32767)))
            return validationError(control, QStringLiteral("szám"));
        f.Value = n;
        return true;
    }
    case FieldType::Date: {
        if (none) {
            // An emptied date becomes kEmpty, while emptied text and numbers become an invalid
            // QVariant.
            f.Value = kEmpty;
            return true;
        }
        const QDate d = HuFormat::parseDate(text);
        if (!d.isValid())
            return validationError(control, QStringLiteral("dátum"));
        f.Value = d;
        return true;
    }
    default:
        // Fields of other types keep their value and count as read, so they do not block OK.
        return true;
    }
}

// These are the types readText converts. Keep the two in step: a type listed here alone would be
// shown, but edits to it would not be read back.
bool isTextType(quint8 t)
{
    return t == FieldType::Int16 || t == FieldType::Int32 || t == FieldType::Double || t == FieldType::Date
           || t == FieldType::Text;
}

// The entry the user sees: the current one while the text shows it, else an
// entry with exactly the typed text, else none.
int visibleEntry(QComboBox *combo)
{
    // In an editable combo the index can stay on the old entry while the user types. With "Red"
    // current and "Blue" typed, the texts differ and findText looks for "Blue"; "blue" would find
    // nothing. Trying the current index first also keeps the right one of two entries with the
    // same name.
    const QString text = combo->currentText();
    const int i = combo->currentIndex();
    if (i >= 0 && combo->itemText(i) == text)
        return i;
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
}

quint8 EffectivePermis(const QString &fieldName, quint8 fieldPermis)
{
    // A plain AND of control right 2 and field right 1 would give 0 and hide the control, so that
    // pair is lowered to read only: 1 & 1 = 1. The reverse, control 1 and field 2, does give 0.
    // With field right 3 the control's right decides.
    const quint8 r = ControlPermis(fieldName);
    return quint8(((r == 2 && fieldPermis == 1) ? 1 : r) & fieldPermis);
}

void ComboFill(QComboBox *combo, const CField &field)
{
    if (!combo)
        return;
    // Typed text must not become an entry without a code behind it.
    combo->setInsertPolicy(QComboBox::NoInsert);
    fillFromCodes(
        combo, field, [&] { combo->clear(); },
        [&](const CKod &k) { combo->addItem(k.Nev, k.Ertek); },
        [&](int i) {
            // Adding to an empty combo can make the first entry current by itself, so -1 has to be
            // set explicitly to show no choice.
            combo->setCurrentIndex(i);
            combo->update();
        });
}

void ComboFill(QListWidget *list, const CField &field)
{
    if (!list)
        return;
    fillFromCodes(
        list, field, [&] { list->clear(); },
        [&](const CKod &k) {
            // Passing the list to the constructor appends the item and hands its ownership to the
            // list.
            auto *item = new QListWidgetItem(k.Nev, list);
            item->setData(Qt::UserRole, k.Ertek);
        },
        [&](int i) {
            // Current row and selection are separate states in a list widget, so both are reset
            // when nothing matches.
            list->setCurrentRow(i);
            if (i < 0)
                list->clearSelection();
        });
}

QString ComboValue(CFieldList *fields, QComboBox *combo)
{
    if (!combo)
        return QString();
    CField *f = fields ? fields->find(combo->objectName().mid(3)) : nullptr;
    // isHidden() is true for a combo hidden itself, not for one whose window is merely not open
    // yet. A hidden combo empties its field.
    if (combo->isHidden()) {
        if (f)
            f->Value = kEmpty;
        return QString();
    }
    const int i = combo->currentText().isEmpty() ? -1 : visibleEntry(combo);
    const QVariant data = i >= 0 ? combo->itemData(i) : QVariant();
    // Typed text that matches no entry, or an empty text, ends here and leaves the field as it
    // was.
    if (!data.isValid())
        return QString();
    // With a field list the result is empty even when no field matches the combo's name; the
    // choice is then not stored.
    if (fields) {
        if (f)
            f->Value = data.toString();
        return QString();
    }
    return data.toString();
}

bool ScreenFill(CFieldList &fields, QWidget *form)
{
    for (QWidget *w : controlsOf(form)) {
        const QString name = w->objectName();
        const QString prefix = name.left(3);
        CField *f = fields.find(name.mid(3));
        if (prefix == QLatin1String("lbl") || prefix == QLatin1String("cmd")) {
            LabelSet(w);
        } else if (prefix == QLatin1String("cim")) {
            if (!f)
                continue;
            const quint8 r = EffectivePermis(f->Name, f->Permis);
            LabelSet(w);
            applyRight(w, r);
        } else if (prefix == QLatin1String("txt")) {
            // The tag turns from a label key into the field's human name once.
            if (!w->property("zv_labelled").toBool()) {
                LabelSet(w);
                w->setProperty("zv_labelled", true);
            }
            if (!f)
                continue;
            // Values of other types are not displayed, but the box still gets its right below.
            if (isTextType(f->Tipus))
                setTextOf(w, HuFormat::valueText(f->Value));
            const quint8 r = EffectivePermis(f->Name, f->Permis);
            // Both enabling and unlocking are needed, because an earlier fill of the same form may
            // have left the box disabled and read only.
            if (r & 2) {
                w->setEnabled(true);
                setLocked(w, false);
            } else if (r & 1) {
                w->setEnabled(false);
                setLocked(w, true);
            } else {
                w->setVisible(false);
            }
            w->update();
        } else if (prefix == QLatin1String("cmb") || prefix == QLatin1String("lst")) {
            if (!f)
                continue;
            if (auto *c = qobject_cast<QComboBox *>(w))
                ComboFill(c, *f);
            else if (auto *l = qobject_cast<QListWidget *>(w))
                ComboFill(l, *f);
            // ComboFill has applied the field's own right; this second call also counts the right
            // of the control, which can only narrow it.
            applyRight(w, EffectivePermis(f->Name, f->Permis));
        } else if (prefix == QLatin1String("chk")) {
            if (!f)
                continue;
            // Any value but "y" shows as unchecked, and ScreenRead then writes "n", so an empty
            // field comes back as "n".
            if (auto *c = qobject_cast<QCheckBox *>(w))
                c->setCheckState(f->Value.toString() == QLatin1String("y") ? Qt::Checked : Qt::Unchecked);
            LabelSet(w);
            applyRight(w, f->Permis);
            w->update();
        } else if (prefix == QLatin1String("ins") || prefix == QLatin1String("upd")) {
            if (ControlTag(w).isEmpty() || !f)
                continue;
            const quint8 r = EffectivePermis(f->Name, f->Permis);
            LabelSet(w);
            applyRight(w, r);
        } else if (prefix == QLatin1String("spc")) {
            if (ControlTag(w).isEmpty() || !f)
                continue;
            applyRight(w, EffectivePermis(f->Name, f->Permis));
        }
    }
    return true;
}

// Fields read before a failing text already hold their new values when false is returned; nothing
// is rolled back. List boxes are not read at all.
bool ScreenRead(CFieldList &fields, QWidget *form)
{
    for (QWidget *w : controlsOf(form)) {
        const QString name = w->objectName();
        const QString prefix = name.left(3);
        if (prefix == QLatin1String("txt")) {
            if (CField *f = fields.find(name.mid(3)); f && !readText(*f, w))
                return false;
        } else if (prefix == QLatin1String("cmb")) {
            if (auto *c = qobject_cast<QComboBox *>(w))
                ComboValue(&fields, c);
        } else if (prefix == QLatin1String("chk")) {
            if (CField *f = fields.find(name.mid(3)))
                if (auto *c = qobject_cast<QCheckBox *>(w))
                    f->Value = QString(c->checkState() == Qt::Checked ? QStringLiteral("y") : QStringLiteral("n"));
        }
    }
    return true;
}

// Empties the widgets alone: the fields keep their values until a ScreenRead, and list boxes keep
// their selection.
bool ScreenClear(QWidget *form)
{
    for (QWidget *w : controlsOf(form)) {
        const QString prefix = w->objectName().left(3);
        if (prefix == QLatin1String("txt") || prefix == QLatin1String("cmb") || prefix == QLatin1String("spc"))
            setTextOf(w, kEmpty);
        else if (prefix == QLatin1String("chk"))
            if (auto *c = qobject_cast<QCheckBox *>(w))
                c->setCheckState(Qt::Unchecked);
    }
    return true;
}

void ScreenMode(QWidget *form, quint8 rights, bool bUpdate)
{
    if (!form)
        return;
    const bool canModify = rights & 2;
    if (QWidget *header = form->findChild<QWidget *>(QStringLiteral("lblHeader"))) {
        const QString word = !bUpdate ? QStringLiteral(" felvitel")
                             : canModify ? QStringLiteral(" módosítás")
                                         : QStringLiteral(" jellemzők");
        // The word is appended to whatever the title holds, so a caller that reuses the form must
        // restore the plain title first, as CDataScreen::ini does.
        header->setProperty("text", header->property("text").toString() + word);
    }
    // A new record can be edited whatever the rights. An existing one with right 1 shows just
    // cmdExit, with right 2 cmdOK and cmdCancel.
    const bool editing = !bUpdate || canModify;
    auto show = [form](const char *name, bool on) {
        if (QWidget *w = form->findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(on);
    };
    show("cmdOK", editing);
    show("cmdCancel", editing);
    show("cmdExit", !editing);
}

QString CBoundCombo::Tag() const { return m_combo ? ControlTag(m_combo) : QString(); }

void CBoundCombo::Refill()
{
    if (!m_combo)
        return;
    // A throwaway field: right 2 passes the zero test in fillFromCodes and enables the combo, and
    // without a value no entry is selected. The earlier choice is therefore lost, unlike with
    // ComboRefill.
    CField f;
    f.Value = kEmpty;
    f.Permis = 2;
    ComboFill(m_combo, f);
}
