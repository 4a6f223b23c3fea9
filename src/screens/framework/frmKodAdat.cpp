/*
 * Adds a code value to a vocabulary or changes one through a small modal dialog. Both entry points
 * prepare a KODSZOT record, run the dialog on it, save only after the user confirms, then refresh
 * the vocabulary and refill the combo. The wait state they switch on ends either on an early exit
 * or just before the dialog appears.
 */
#include "frmKodAdat.h"
#include "ui_frmKodAdat.h"

#include "Binding.h"
#include "CRecord.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "Labels.h"
#include "TableCatalogue.h"
#include "UiServices.h"

#include <QComboBox>
#include <cmath>
#include <limits>

namespace {
const QString kLoading = QStringLiteral("Kódérték felvivő képernyő betöltése...");

// The number a code text begins with (blanks before it skipped, a point as
// decimal separator), 0 when it begins with none.
double leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool digits = false;
    // isDigit() also accepts the digits of other scripts; the bound keeps to ASCII ones.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    // A sign or a point alone is not a number. "12.5x" yields 12.5, while "A3" and "-" yield 0.
    if (!digits)
        return 0;
    bool ok = false;
    const double d = text.mid(start, i - start).toDouble(&ok);
    return ok ? d : 0;
}

// The combo's own field from the collection it is bound to; an empty one when there is none.
CField fieldFor(QComboBox *combo, CFieldList &fields)
{
    // The field name is the combo's object name without its first three characters: cboABC looks
    // for ABC.
    if (const CField *f = fields.find(combo->objectName().mid(3)))
        return *f;
    CField f;
    f.Name = combo->objectName().mid(3);
    f.Value = QString(QLatin1String(""));
    f.Permis = 2;
    return f;
}

// Shows the dialog on the prepared record; true when the user confirmed.
bool runDialog(QComboBox *combo, CRecord *&record, bool bUpdate, CStatusBar &bar)
{
    frmKodAdat dialog(combo->window());
    dialog.Load();
    dialog.ini(record, bUpdate);
    // Ends the wait begun by KodInsert or KodUpdate, now that the user has to act.
    WaitOff(bar);
    dialog.ShowModal();
    const bool confirmed = dialog.brendben();
    dialog.Unload();
    return confirmed;
}

void reloadCodes(QComboBox *combo, const QString &kodTip, CFieldList &fields)
{
    // The vocabulary is refreshed before the combo is refilled, so that the saved row can appear
    // in it.
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("KODOK"), {QStringLiteral("KODTIP"), kodTip});
    ComboRefill(combo, fieldFor(combo, fields));
}

void setField(CRecord &record, const QString &name, const QVariant &value, int permis = -1)
{
    // A field the record lacks is skipped without notice. A negative permis leaves the field's
    // right as it is.
    if (CField *f = record.Fields().find(name)) {
        f->Value = value;
        if (permis >= 0)
            f->Permis = quint8(permis);
    }
}
}

frmKodAdat::frmKodAdat(QWidget *parent) : CDataScreen(QString(), parent), ui(std::make_unique<Ui::frmKodAdat>())
{
    ui->setupUi(this);
}

frmKodAdat::~frmKodAdat() = default;

void frmKodAdat::PrepareRecord(CFieldList &fields, bool)
{
    // Applies to adding and changing alike, since the update flag is ignored.
    if (CField *f = fields.find(QStringLiteral("KODTIP")))
        f->Permis = 1;
}

bool frmKodAdat::MandatoryCheck()
{
    if (!ui->txtKODERT->text().isEmpty())
        return true;
    MsgBox(QStringLiteral("Nincs kódérték megadva!"), Msg::NoIcon, Msg::OkOnly, CRecord::Title);
    return false;
}

int NextKodErtek(const QList<CKod> &codes)
{
    // Starting from 0 means that negative numbers and texts without a number do not count. Values
    // "3", "12a" and "x" lead to 13.
    double largest = 0;
    for (const CKod &k : codes)
        largest = std::max(largest, leadingNumber(k.Ertek));
    const double next = std::nearbyint(largest + 1);
    // Converting a double beyond the int range is undefined, so the limit is applied before the
    // cast. A value at the limit is proposed again rather than exceeded.
    if (next > double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return int(next);
}

bool KodInsert(QComboBox *combo, const QString &kodTip, CFieldList &fields)
{
    CadminADO *ado = ScreenConnection();
    CRecordDef *def = Tables().Find(QStringLiteral("KODSZOT"));
    if (!combo || !ado || !def)
        return false;
    CStatusBar &bar = ado->StatusBar();
    auto record = std::make_unique<CRecord>(*ado);
    record->ini(*def, 0);
    WaitOn(bar, kLoading);
    if (!record->InsertIni()) {
        MsgBox(QStringLiteral("Kódérték felvitelére nincs jogosultsága!"), Msg::Exclamation, Msg::OkOnly,
               QStringLiteral("Jogosultság!"));
        WaitOff(bar);
        return false;
    }
    setField(*record, QStringLiteral("KODTIP"), kodTip);
    QList<CKod> codes;
    // The combo's tag names its vocabulary section. Storage type 4 has its codes fetched through
    // the vocabulary object, the others use the list held in the section. With no section the list
    // stays empty and 1 is proposed.
    if (CKodSzotar *d = KodSzotar())
        if (CKodSection *s = d->Section(ControlTag(combo)))
            codes = s->StorageType == 4 ? d->Codes(*s) : s->KodList;
    setField(*record, QStringLiteral("KODERT"), NextKodErtek(codes), 1);
    // runDialog takes the pointer by reference, so it needs a variable; ownership stays with the
    // unique_ptr. Insert runs only if the dialog was confirmed, and the combo is reloaded only if
    // Insert succeeded.
    CRecord *rec = record.get();
    if (!runDialog(combo, rec, false, bar) || !rec->Insert())
        return false;
    reloadCodes(combo, kodTip, fields);
    return true;
}

bool KodUpdate(QComboBox *combo, const QString &kodTip, CFieldList &fields)
{
    CadminADO *ado = ScreenConnection();
    CRecordDef *def = Tables().Find(QStringLiteral("KODSZOT"));
    if (!combo || !ado || !def)
        return false;
    CStatusBar &bar = ado->StatusBar();
    auto record = std::make_unique<CRecord>(*ado);
    record->ini(*def, 0);
    WaitOn(bar, kLoading);
    // Without a chosen item there is no code value to load a row by, so the call ends here with
    // the focus on the combo.
    if (combo->currentText().isEmpty()) {
        WaitOff(bar);
        MsgBox(QStringLiteral("Előbb válasszont tételt a listából!"), Msg::Exclamation, Msg::OkOnly,
               QStringLiteral("Elemválasztás!"));
        combo->setFocus();
        return false;
    }
    setField(*record, QStringLiteral("KODTIP"), kodTip);
    // Right 1 locks the code value, which identifies the row being changed.
    setField(*record, QStringLiteral("KODERT"), ComboValue(nullptr, combo), 1);
    // The copy is taken after the code type and value are set, because it hands them to Load as
    // the keys.
    CFieldList keys = record->Fields();
    record->Load(keys);
    CRecord *rec = record.get();
    if (!runDialog(combo, rec, true, bar) || !rec->Update())
        return false;
    reloadCodes(combo, kodTip, fields);
    return true;
}
