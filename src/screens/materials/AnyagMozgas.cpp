/*
 * Writes a movement and the stock quantity it explains so that both are stored or neither is.
 * Booking starts from the loaded stock record, inserts the movement, applies its signed quantity
 * and updates the stock. Creating a paint runs the other way round: the stock row goes in first,
 * because the opening movement needs its key. LoadStock and Save share m_stock, which is dropped
 * after a failed booking, so another Save needs a new LoadStock.
 */
#include "AnyagMozgas.h"
#include "CRecord.h"
#include "CRecordDef.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "TableCatalogue.h"

#include <QTime>

namespace {
const QChar CR(13);
const QString kAnyagKid = QStringLiteral("ANYAGKID");

// Text goes through the HuFormat parser, other types through QVariant's own conversion. A missing,
// null or unreadable value gives 0, and given lets the caller tell that from a real 0.
double number(const CFieldList &fields, const QString &name, bool *given = nullptr)
{
    const QVariant v = fields.value(name);
    bool ok = false;
    double d = 0;
    if (v.isValid() && !v.isNull()) {
        if (v.metaType().id() == QMetaType::QString)
            ok = HuFormat::parseNumber(v.toString(), &d);
        else
            d = v.toDouble(&ok);
    }
    if (given)
        *given = ok;
    return ok ? d : 0;
}

// Does nothing when the list has no field of that name.
void set(CFieldList &fields, const QString &name, const QVariant &value)
{
    if (CField *f = fields.find(name))
        f->Value = value;
}
}

namespace MozgasTipus {
bool Novel(const QString &kind) { return kind == Beszerzes || kind == Visszavet; }
// Compared as text, not as a number: "1" passes, "2" and "10" do not. The empty text would sort
// before "1", so it is ruled out first.
bool Aras(const QString &kind) { return !kind.isEmpty() && kind.compare(Beszerzes) <= 0; }
bool Termekjegyes(const QString &kind) { return kind == Kiadas || kind == Visszavet; }
// The empty text passes here, so modifyKind tests for it before asking.
bool Alapelem(const QString &kind) { return kind.compare(Visszavet) <= 0; }
double Elojeles(const QString &kind, double menny) { return Novel(kind) ? menny : -menny; }
}

const QString CAnyagMozgas::BookFailedText =
    QStringLiteral("Nem sikerült felvenni a mozgás adatokat!") + CR + QStringLiteral("Nem módoult a készlet.");
const QString CAnyagMozgas::BookFailedTitle = QStringLiteral("Trabzakció hiba!");
const QString CAnyagMozgas::CreateFailedText =
    QStringLiteral("Nem sikerült felvinni a mozgás adatokat!") + CR + QStringLiteral("A tranzakció visszavonva.");
const QString CAnyagMozgas::CreateFailedTitle = QStringLiteral("Tranzakció hiba!");
const QString CAnyagMozgas::OpeningNote = QStringLiteral("Nyitó készlet");

CAnyagMozgas::CAnyagMozgas(CadminADO &ado) : m_ado(ado) {}
CAnyagMozgas::~CAnyagMozgas() = default;

bool CAnyagMozgas::LoadStock(const QVariant &anyagkid)
{
    // Dropped before anything can fail, so that after an unsuccessful load Save refuses instead of
    // working on the previous paint.
    m_stock.reset();
    CRecordDef *def = Tables().Find(QStringLiteral("ANYAGKESZL"));
    if (!def)
        return false;
    auto stock = std::make_unique<CRecord>(m_ado);
    stock->ini(*def, 0);
    if (!(stock->Permis() & 2))
        return false;
    CFieldList keys;
    CField key;
    key.Name = kAnyagKid;
    key.Tipus = FieldType::Int32;
    key.Value = anyagkid;
    keys.add(key);
    if (!stock->Load(keys))
        return false;
    m_stock = std::move(stock);
    return true;
}


// Closes the outer transaction on either path. True needs a successful commit too, not just
// successful steps before it.
bool CAnyagMozgas::finish(bool ok)
{
    if (!ok) {
        m_ado.RollbackTrans();
        return false;
    }
    m_ado.CommitTrans();
    return m_ado.LastTransOk();
}

bool CAnyagMozgas::Save(CRecord &movement)
{
    if (!m_stock)
        return false;
    // The loaded stock may belong to another paint than the movement names.
    if (HuFormat::valueText(m_stock->Fields().value(kAnyagKid)) != HuFormat::valueText(movement.Fields().value(kAnyagKid)))
        return false;
    // The outer transaction; the record object's own ones nest inside it.
    if (!m_ado.TransBegun())
        return false;
    bool ok = movement.Insert();
    if (ok) {
        CFieldList &mf = movement.Fields();
        CFieldList &sf = m_stock->Fields();
        const QString kind = HuFormat::valueText(mf.value(QStringLiteral("MOZG")));
        // With 10 in stock, an issue ("3") of 4 gives 10 + (-4) = 6, and a purchase ("1") of 4
        // gives 14.
        const double menny = number(sf, QStringLiteral("MENNY")) + MozgasTipus::Elojeles(kind, number(mf, QStringLiteral("MENNY")));
        set(sf, QStringLiteral("MENNY"), menny);
        // A purchase can only raise the unit price: against 100, a price of 120 is taken over and
        // 90 is not. A stock record without a price takes the purchase price, and a purchase
        // without one changes nothing.
        if (kind == MozgasTipus::Beszerzes) {
            bool priced = false, hasUnit = false;
            const double ar = number(mf, QStringLiteral("AR"), &priced);
            const double egysar = number(sf, QStringLiteral("EGYSAR"), &hasUnit);
            if (priced && (!hasUnit || ar > egysar))
                set(sf, QStringLiteral("EGYSAR"), ar);
        }
        ok = m_stock->Update();
    }
    const bool done = finish(ok);
    if (!done)
        // What the record holds now was never saved.
        m_stock.reset();
    return done;
}

bool CAnyagMozgas::Book(CRecord &movement)
{
    // Loads afresh for every booking, so the new quantity is worked out from the stored stock and
    // not from what an earlier booking left in memory.
    return LoadStock(movement.Fields().value(kAnyagKid)) && Save(movement);
}

bool CAnyagMozgas::CreatePaint(CRecord &stock)
{
    // The movement is prepared before the transaction begins, so a missing definition or a refused
    // InsertIni leaves nothing to roll back.
    CRecordDef *mozgDef = Tables().Find(QStringLiteral("ANYAGMOZG"));
    if (!mozgDef)
        return false;
    CRecord movement(m_ado);
    movement.ini(*mozgDef, 0);
    if (!movement.InsertIni())
        return false;
    // The outer transaction; the record object's own ones nest inside it.
    if (!m_ado.TransBegun())
        return false;
    // The insert gives back the key the paint got.
    set(stock.Fields(), kAnyagKid, QVariant());
    CFieldList key;
    CField k;
    k.Name = kAnyagKid;
    k.Tipus = FieldType::Int32;
    key.add(k);
    bool ok = m_ado.LoadFirstRecord(stock.InsSQL(), stock.Fields(), key);
    const QVariant id = key.value(kAnyagKid);
    // An insert that ran but gave no key counts as failed, since the movement could not be tied to
    // its paint.
    ok = ok && id.isValid() && !id.isNull() && !HuFormat::valueText(id).isEmpty();
    if (ok) {
        set(stock.Fields(), kAnyagKid, id);
        CFieldList &mf = movement.Fields();
        const QTime now = QTime::currentTime();
        set(mf, kAnyagKid, id);
        set(mf, QStringLiteral("MOZG"), MozgasTipus::Beszerzes);
        set(mf, QStringLiteral("MENNY"), stock.Fields().value(QStringLiteral("MENNY")));
        set(mf, QStringLiteral("AR"), stock.Fields().value(QStringLiteral("EGYSAR")));
        set(mf, QStringLiteral("ORA"), now.toString(QStringLiteral("HH")));
        set(mf, QStringLiteral("PERC"), now.toString(QStringLiteral("mm")));
        set(mf, QStringLiteral("MEGJ"), OpeningNote);
        // Inserted directly and not through Save: the stock row already holds the opening
        // quantity, and Save would add it again, turning 50 into 100.
        ok = movement.Insert();
    }
    // After a rollback the key belongs to no stored paint, so it is taken off the record again.
    if (!finish(ok)) {
        set(stock.Fields(), kAnyagKid, QString(QLatin1String("")));
        return false;
    }
    return true;
}
