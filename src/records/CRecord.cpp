/*
 * Keeps one table row in memory while it is edited and saves it through the definition's stored
 * queries. ini comes first and builds three field lists with the same names: working values,
 * snapshot and re-read. One of the four methods ending in Ini then tests the right and loads or
 * blanks the working values. Insert, Update and Delete rely on that earlier test. Insert first
 * looks for a duplicate key, and Update compares the snapshot with the stored row.
 */
#include "CRecord.h"
#include "CRecordDef.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DbTransaction.h"
#include "UiServices.h"

#include <QDate>

const QString CRecord::Title = QStringLiteral("Raroruzed Zaveduve Rendszer");

namespace {
const QString LFCR = QStringLiteral("\n\r");

// InsertIni blanks fields with an empty string that is not null, so the null tests alone would
// take a blank key as given.
bool isEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
}

CRecord::CRecord(CadminADO &ado) : m_ado(ado) {}

// Null is settled first, because toString turns it into an empty text and would hide the
// difference between null and "".
bool CRecord::Differ(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an != bn;
    // Numbers compare by value whatever their storage type: an Int 5 and a Double 5.0 are the
    // same.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() != b.toDouble();
    if (a.metaType().id() == QMetaType::QDate || b.metaType().id() == QMetaType::QDate)
        return a.toDate() != b.toDate();
    return a.toString() != b.toString();
}

bool CRecord::ini(CRecordDef &def, quint8 permis)
{
    m_fields.clear();
    m_snapshot.clear();
    m_reread.clear();
    m_keys.clear();
    m_permis = permis != 0 ? permis : m_ado.Permis(def.RecordSourceName());
    // RecordSourceName also rewinds, but it is not called when rights are passed in, and an
    // earlier reader may have left the cursors at the end.
    def.ReadIni();
    for (QString name = def.Field(); !name.isEmpty(); name = def.Field()) {
        CField f;
        f.Name = name;
        f.Value = QString(QLatin1String(""));
        f.Permis = m_permis;
        f.Tipus = def.FieldType();
        m_fields.add(f).Permis = m_permis;
        m_snapshot.add(f).Permis = m_permis;
        m_reread.add(f).Permis = m_permis;
    }
    for (QString key = def.Key(); !key.isEmpty(); key = def.Key())
        m_keys << key;
    m_name = def.Name;
    m_upd = def.UpdSQL;
    m_ins = def.InsSQL;
    m_del = def.DelSQL;
    m_get = def.GetSQL;
    return false;
}

bool CRecord::Load(CFieldList &params)
{
    CStatusBar &bar = m_ado.StatusBar();
    WaitOn(bar, QStringLiteral("Az aktuális record betöltése..."));
    if (!m_ado.LoadFirstRecord(m_get, params, m_fields)) {
        WaitOff(bar);
        return false;
    }
    // The snapshot follows only a successful load; later edits of m_fields leave it alone, which
    // Update depends on.
    for (const CField &f : m_fields)
        if (CField *s = m_snapshot.find(f.Name))
            s->Value = f.Value;
    WaitOff(bar);
    return true;
}

// True means that the right is there, not that a row was found. Rights are bits: 1 read, 2 update,
// 4 insert, 8 delete. A mask of 5 passes ReadIni and InsertIni but stops UpdateIni and DeleteIni.
bool CRecord::ReadIni(CFieldList &params)
{
    if (!(m_permis & 1))
        return false;
    Load(params);
    return true;
}

bool CRecord::UpdateIni(CFieldList &params)
{
    if (!(m_permis & 2))
        return false;
    Load(params);
    return true;
}

bool CRecord::DeleteIni(CFieldList &params)
{
    if (!(m_permis & 8))
        return false;
    Load(params);
    return true;
}

bool CRecord::InsertIni()
{
    if (!(m_permis & 4))
        return false;
    for (CField &f : m_fields)
        f.Value = QString(QLatin1String(""));
    return true;
}

bool CRecord::Insert()
{
    CStatusBar &bar = m_ado.StatusBar();
    WaitOn(bar, QStringLiteral("Új adat mentése..."));
    // One blank key field is enough to skip the duplicate search, as there is no complete key to
    // look for.
    bool keysGiven = true;
    for (const QString &k : m_keys)
        if (isEmpty(m_fields.value(k)))
            keysGiven = false;
    bool ok = false;
    {
        // Without its transaction the check and the write are not one unit: write nothing.
        DbTransaction tr(m_ado);
        // LoadFirstRecord gives false both for no row and for a failed query; LoadFailed separates
        // them, and a failed search inserts nothing.
        if (tr.begun()) {
            // A record with this key may have been saved by another workstation meanwhile.
            if (keysGiven && m_ado.LoadFirstRecord(m_get, m_fields, m_fields))
                m_ado.Tell(QStringLiteral("A felvitel ideje alatt létrejött egy ugyanilyen azonosítójú rekord!") + LFCR
                               + QStringLiteral("Ismételje a felvitet vagy ellenőrizze az új rekordot a lekérdezes frissítésével!"),
                           Msg::Critical, Title);
            else if (!keysGiven || !m_ado.LoadFailed())
                ok = tr.finish(m_ado.Exec(m_ins, m_fields));
        }
    }
    WaitOff(bar);
    return ok;
}

bool CRecord::Update()
{
    CStatusBar &bar = m_ado.StatusBar();
    WaitOn(bar, QStringLiteral("Adat módosítás mentése..."));
    const QString changed = QStringLiteral(" Az aktuális rekord tartalmát a módosítás ideje alatt megváltozott!") + LFCR
                            + QStringLiteral(" A változtatások nem kerültek elmentésre") + LFCR
                            + QStringLiteral("Frissítse a lekérdezést.");
    bool result = false;
    {
        // The stored row goes into m_reread, so the user's edits in m_fields survive the check and
        // can still be written.
        DbTransaction tr(m_ado);
        if (!tr.begun()) {
            // nothing written
        } else if (!m_ado.LoadFirstRecord(m_get, m_fields, m_reread)) {
            if (!m_ado.LoadFailed())
                m_ado.Tell(QStringLiteral(" Az aktuális rekordod módosítás ideje alatt törölték!") + LFCR
                               + QStringLiteral("Frissítse a lekérdezést!"),
                           Msg::Critical, Title);
        } else {
            // With 5 in the snapshot and an edit to 7, a re-read of 5 lets the 7 be written; a
            // re-read of 6 refuses the update.
            bool differs = false;
            for (const CField &s : m_snapshot) {
                const CField *r = m_reread.find(s.Name);
                if (r && Differ(s.Value, r->Value)) {
                    differs = true;
                    break;
                }
            }
            if (differs) {
                m_ado.Tell(changed, Msg::Critical, Title);
            } else if (m_ado.ExecQuiet(m_upd, m_fields)) {
                result = tr.commit();
            } else if (m_ado.LastErrorIsConcurrentChange()) {
                // The server saw another workstation's write to this row since our read.
                m_ado.Tell(changed, Msg::Critical, Title);
            } else {
                m_ado.ReportExecFailure(m_upd);
            }
        }
    }
    WaitOff(bar);
    return result;
}

// The parameters are the working values, so the row must be loaded before, as DeleteIni does.
bool CRecord::Delete()
{
    CStatusBar &bar = m_ado.StatusBar();
    WaitOn(bar, QStringLiteral("Adat törlése..."));
    const bool ok = m_ado.Exec(m_del, m_fields);
    WaitOff(bar);
    return ok;
}
