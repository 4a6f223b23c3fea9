/*
 * Runs the adding, changing, copying and deleting of a list's records: permission check, modal
 * screen, then save. ini comes first, as it sets the list permission and empties the items;
 * AddItem then registers pairs of record and screen, and AktItem makes one pair current for the
 * actions. Key values from the caller pass through storeKeys into m_keys before a record is looked
 * up by them. Update, Insert and Delete save through m_writer when one is set, otherwise through
 * the record itself. A successful action sets m_changed, which makes the destructor refresh the
 * code list behind the bound control.
 */
#include "CListData.h"
#include "CKodSzotar.h"
#include "CListDef.h"
#include "CRecord.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "UiServices.h"

#include <cmath>
#include <limits>

namespace {
const QString kLoading = QStringLiteral("Adatmegjelenítő képernyő betöltése...");

// Whole-number conversion as the keys and presets need it: numbers and
// number texts (decimal comma or point) round half to even; out of range fails.
bool toWhole(const QVariant &v, qint64 lo, qint64 hi, int *out)
{
    double d = 0;
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        if (!HuFormat::parseNumber(v.toString().trimmed(), &d))
            return false;
    } else {
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok)
            return false;
    }
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding, so with an upper limit of 32767 the value 32767.4 passes and 32767.5 fails. The
    // test has to precede the cast, as converting an out-of-range double to int is undefined.
    d = std::nearbyint(d);
    if (!std::isfinite(d) || d < double(lo) || d > double(hi))
        return false;
    *out = int(d);
    return true;
}

// Null fails instead of counting as 0, so a missing value cannot pass for a number.
bool toDouble(const QVariant &v, double *out)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString)
        return HuFormat::parseNumber(v.toString().trimmed(), out);
    bool ok = false;
    *out = v.toDouble(&ok);
    return ok;
}

QString itemKey(const QString &name) { return name.toUpper(); }
}

// m_record starts on the blank record, so it is not null before the first AktItem. Members are
// initialised in the order the class declares them, so m_blank has to be declared before m_record.
CListData::CListData(CadminADO &ado) : m_ado(ado), m_blank(std::make_unique<CRecord>(ado)), m_record(m_blank.get()) {}

// m_record only points at a record owned by m_blank or an item, so it is cleared, not deleted. The
// control's Tag names the code list, which must be refreshed before Refill can show the new codes.
// The control has to outlive this object.
CListData::~CListData()
{
    m_params.clear();
    m_keys.clear();
    m_record = nullptr;
    if (m_bound && m_changed) {
        if (CKodSzotar *d = KodSzotar()) {
            d->Refresh(m_bound->Tag());
            m_bound->Refill();
        }
    }
}

quint8 CListData::ObjectPermis(const QString &name) const { return m_ado.Permis(name); }

// Without bit 1 in the permission it returns false before touching the items, parameters or keys.
// On success all three are rebuilt, so AddItem and AktItem have to be called again before an
// action.
bool CListData::ini(CListDef &ListDef, IBoundControl *Controll)
{
    CStatusBar &bar = m_ado.StatusBar();
    WaitOn(bar, QStringLiteral("Jogosultság ellenőrzése..."));
    m_listPermis = ObjectPermis(ListDef.PermisSourceName);
    if (!(m_listPermis & 1)) {
        WaitOff(bar);
        return false;
    }
    m_msg = ListDef.RecordMsg();
    m_bound = Controll;
    m_items.clear();
    m_changed = false;
    m_inserting = true;
    m_updating = true;
    m_params.clear();
    m_keys.clear();
    // The start value is an empty text, not a null one.
    auto fill = [](CFieldList &into, const QString &name, quint8 tipus) {
        CField f;
        f.Name = name;
        f.Value = QString(QLatin1String(""));
        f.Permis = 2;
        f.Tipus = tipus;
        into.add(f).Permis = 2;
    };
    // Param and Key each hand out the next name and an empty one at the end, so the matching type
    // has to be asked for before the next name is taken.
    for (QString p = ListDef.Param(); !p.isEmpty(); p = ListDef.Param())
        fill(m_params, p, ListDef.ParamType());
    for (QString k = ListDef.Key(); !k.isEmpty(); k = ListDef.Key())
        fill(m_keys, k, ListDef.KeyType());
    WaitOff(bar);
    return true;
}

// A RecordPermis of 0 means the permission of the list, which ini must therefore have set already.
// The item owns its record, but only points at the screen.
void CListData::AddItem(const QString &KEPNev, IDataScreen *KEP, CRecordDef &RecordDef, quint16 RecordPermis,
                        const QString &RecordMsg)
{
    const QString key = itemKey(KEPNev);
    if (m_items.contains(key))
        return;  // each name once; the first definition stays
    auto item = std::make_shared<CMultiListItem>();
    item->Name = KEPNev;
    item->KEP = KEP;
    item->Record = std::make_unique<CRecord>(m_ado);
    item->Record->ini(RecordDef, RecordPermis == 0 ? m_listPermis : quint8(RecordPermis));
    item->RecordMsg = RecordMsg;
    m_items.insert(key, item);
}

// With an unknown name the current record, message and screen stay as they were, so the caller
// must check the result before it starts an action.
bool CListData::AktItem(const QString &sAktItem)
{
    m_getItem = sAktItem;
    auto it = m_items.constFind(itemKey(sAktItem));
    if (it == m_items.constEnd()) {
        m_ado.GetCnn().clearErrors();
        m_ado.ErrorLog(QStringLiteral("Az CListData::AktItem() nem futott le!!! Valószínű hibás Item név."), QString());
        return false;
    }
    m_record = (*it)->Record.get();
    m_msg = (*it)->RecordMsg;
    m_screen = (*it)->KEP;
    return true;
}

// Returns false in each case, so callers can report and leave in one statement. Earlier connection
// errors are cleared before the new one is set.
bool CListData::fail(const char *fn, int number, const QString &description)
{
    m_ado.GetCnn().clearErrors();
    m_ado.SetProgramError(number, description);
    m_ado.ErrorLog(QStringLiteral("( CListData::") + QLatin1String(fn) + QStringLiteral("() function )"), QString());
    return false;
}

// Takes pairs of name and value: "12" for an Int32 key is stored as the number 12. Pairs are
// stored one by one, so those before a failing pair remain set, and a key not named keeps its
// value from the previous call.
bool CListData::storeKeys(const QVariantList &sKey, const char *fn)
{
    for (int i = 0; i + 1 < sKey.size(); i += 2) {
        const QString name = sKey[i].toString();
        CField *f = m_keys.find(name);
        if (!f)
            return fail(fn, 5, QStringLiteral("A(z) '%1' nem kulcsa a listának.").arg(name));
        const QVariant &v = sKey[i + 1];
        if (f->Tipus == FieldType::Text) {
            f->Value = v;
        } else if (f->Tipus == FieldType::Int32) {
            int n = 0;
            if (!toWhole(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &n))
                return fail(fn, 13, QStringLiteral("Típuseltérés: a(z) '%1' kulcs értéke '%2'.").arg(name, v.toString()));
            f->Value = n;
        }
    }
    return true;
}

bool CListData::applyParamSet(const QVariantList &sParamSet)
{
    for (int i = 0; i + 1 < sParamSet.size(); i += 2) {
        const QString name = sParamSet[i].toString();
        CField *f = m_record->Fields().find(name);
        if (!f)
            return fail("Insert", 5, QStringLiteral("A(z) '%1' nem mezője a rekordnak.").arg(name));
        const QString preset = sParamSet[i + 1].toString();
        // The "@" marks a literal, of which up to 50 characters are used: "@5" sets the field to
        // 5. Without it the text is the name of a list parameter, whose value is copied.
        if (preset.startsWith(QLatin1Char('@'))) {
            const QString literal = preset.mid(1, 50);
            const auto mismatch = [&] {
                return fail("Insert", 13, QStringLiteral("Típuseltérés: a(z) '%1' mező értéke '%2'.").arg(name, literal));
            };
            switch (f->Tipus) {
            case FieldType::Double: {
                double d = 0;
                if (!toDouble(literal, &d))
                    return mismatch();
                f->Value = d;
                break;
            }
            case FieldType::Int32:
            case FieldType::Int16: {
                // The two integer types share a branch and differ only in range: "@40000" fits an
                // Int32 field but is a type mismatch for Int16.
                const bool wide = f->Tipus == FieldType::Int32;
                int n = 0;
                if (!toWhole(literal, wide ? std::numeric_limits<qint32>::min() : -32768,
                             wide ? std::numeric_limits<qint32>::max() : 32767, &n))
                    return mismatch();
                f->Value = n;
                break;
            }
            case FieldType::Text:
                f->Value = literal;
                break;
            default:
                break;
            }
        } else {
            const CField *p = m_params.find(preset);
            if (!p)
                return fail("Insert", 5, QStringLiteral("A(z) '%1' nem paramétere a listának.").arg(preset));
            f->Value = p->Value;
        }
    }
    return true;
}

// m_msg holds the start of the sentence, so the endings passed in bring their own leading space
// where one is needed.
void CListData::refused(const QString &ending)
{
    MsgBox(m_msg + ending, Msg::Question, Msg::OkOnly, CRecord::Title);
}

// Gives the current record to the loaded screen and shows it; true when the
// user confirmed and, with a save given, the record was saved.
bool CListData::openScreen(bool bUpdate, const std::function<bool()> &save)
{
    CStatusBar &bar = m_ado.StatusBar();
    CRecord *rec = m_record;
    // The pointer is read back after ini, so a record the screen puts there becomes the current
    // one, while null leaves m_record unchanged.
    m_screen->ini(rec, bUpdate);
    if (rec)
        m_record = rec;
    WaitOff(bar);
    // When the screen accepts the save function, it runs the save itself while still open, and
    // brendben then stands for both confirmed and saved. The function is taken back after closing,
    // since it captures this object.
    const bool whileOpen = save && m_screen->SaveOnConfirm(save);
    m_screen->ShowModal();
    if (whileOpen)
        m_screen->SaveOnConfirm({});
    if (!m_screen->brendben())
        return false;
    // No second save if the screen has done it, and none if no function was given, as the caller
    // then saves. Otherwise the save runs here, once, after the screen has closed.
    return whileOpen || !save || save();
}

// The keys have to be stored before ReadIni, which takes them. A refusal there ends the action
// before a screen is loaded.
bool CListData::Update(const QVariantList &sKey)
{
    CStatusBar &bar = m_ado.StatusBar();
    if (!storeKeys(sKey, "Update"))
        return false;
    if (!m_record->ReadIni(m_keys)) {
        WaitOff(bar);
        refused(QStringLiteral(" adatok olvasásához nincs jogosultsága!"));
        return false;
    }
    if (!m_screen)
        return false;
    WaitOn(bar, kLoading);
    m_screen->Load();
    m_screen->Refresh();
    // The function captures this object and reads m_record only when it saves, so it gets the
    // record openScreen has settled on. Without a writer, and with m_updating off, confirming
    // alone counts as success.
    const bool result = m_writer ? openScreen(true, [this] { return m_writer(*m_record, Write::Update); })
                                 : openScreen(true) && (!m_updating || m_record->Update());
    if (result)
        m_changed = true;
    m_screen->Unload();
    return result;
}

bool CListData::Insert(const QVariantList &sParamSet)
{
    CStatusBar &bar = m_ado.StatusBar();
    if (!m_record->InsertIni()) {
        refused(QStringLiteral(" felvételére nincs jogosultsága!"));
        return false;
    }
    if (!m_screen)
        return false;
    WaitOn(bar, kLoading);
    m_screen->Load();
    m_screen->Refresh();
    // Presets go in after the screen is loaded but before openScreen hands it the record, so the
    // user sees them filled in. A bad preset unloads the screen again, to match the Load above.
    if (!sParamSet.isEmpty() && !applyParamSet(sParamSet)) {
        WaitOff(bar);
        m_screen->Unload();
        return false;
    }
    const bool result = m_writer ? openScreen(false, [this] { return m_writer(*m_record, Write::Insert); })
                                 : openScreen(false) && (!m_inserting || m_record->Insert());
    if (result)
        m_changed = true;
    m_screen->Unload();
    return result;
}

// Needs the right to insert, as the result is a new record. The screen is already loaded when the
// keys are stored, so a bad key has to unload it.
bool CListData::Copy(const QVariantList &sKey)
{
    CStatusBar &bar = m_ado.StatusBar();
    if (!m_record->InsertIni()) {
        refused(QStringLiteral(" felvételére nincs jogosultsága!"));
        return false;
    }
    if (!m_screen)
        return false;
    WaitOn(bar, kLoading);
    m_screen->Load();
    m_screen->Refresh();
    if (!storeKeys(sKey, "Copy")) {
        WaitOff(bar);
        m_screen->Unload();
        return false;
    }
    // Must come before the loop that blanks the key fields; the other way round, loading would
    // bring back the keys of the source. m_keys itself keeps its values.
    m_record->Load(m_keys);
    // The copy gets its own keys on insert.
    for (const CField &k : m_keys)
        if (CField *f = m_record->Fields().find(k.Name))
            f->Value = QString(QLatin1String(""));
    bool result = false;
    if (openScreen(false) && m_record->Insert()) {
        result = true;
        m_changed = true;
    }
    m_screen->Unload();
    return result;
}

// The permission is checked before the question, so a user without the right is not asked to
// confirm. Refusal, cancel and a failed delete all return false, and m_changed is set only once
// the record is gone.
bool CListData::Delete(const QVariantList &sKey, const QString &sDeleteString)
{
    if (!storeKeys(sKey, "Delete"))
        return false;
    if (!m_record->DeleteIni(m_keys)) {
        refused(QStringLiteral(" törlésére nincs jogosultsága"));
        return false;
    }
    if (MsgBox(sDeleteString, Msg::Question, Msg::OkCancel, CRecord::Title) != Msg::Ok)
        return false;
    if (!(m_writer ? m_writer(*m_record, Write::Delete) : m_record->Delete()))
        return false;
    m_changed = true;
    return true;
}
