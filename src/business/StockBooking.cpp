/*
 * Books paint movements and new paints so that the movement row and the stock row are written
 * together or not at all. save, book and createPaint gather the notices raised on the way, and a
 * worker running in one DbTransaction does the writing; when the step fails they append a critical
 * notice of their own. save works on the record that loadStock left in m_stock, so loadStock has
 * to succeed first, and book runs the two in turn. createPaint takes the stock record from its
 * caller and leaves m_stock alone.
 */
#include "StockBooking.h"
#include "CRecord.h"
#include "CRecordDef.h"
#include "CadminADO.h"
#include "DbTransaction.h"
#include "HuFormat.h"
#include "Money.h"
#include "TableCatalogue.h"

#include <QTime>

namespace {
const QString kAnyagKid = QStringLiteral("ANYAGKID");

// A missing, null or unreadable field counts as 0; a caller that must tell a real 0 from no value
// passes given.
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

// A field the record does not have is passed over without an error.
void set(CFieldList &fields, const QString &name, const QVariant &value)
{
    if (CField *f = fields.find(name))
        f->Value = value;
}

CFieldList keyOf(const QVariant &anyagkid)
{
    CFieldList keys;
    CField key;
    key.Name = kAnyagKid;
    key.Tipus = FieldType::Int32;
    key.Value = anyagkid;
    keys.add(key);
    return keys;
}
}

namespace MovementKind {
bool addsToStock(const QString &kind) { return kind == Purchase || kind == Return; }
// The comparison is by text: "0" and "1" are priced, "2" is not. The empty kind would sort before
// them, so it is ruled out first.
bool priced(const QString &kind) { return !kind.isEmpty() && kind.compare(Purchase) <= 0; }
bool namesTicket(const QString &kind) { return kind == Issue || kind == Return; }
bool basic(const QString &kind) { return kind.compare(Return) <= 0; }
double signedQuantity(const QString &kind, double quantity) { return addsToStock(kind) ? quantity : -quantity; }
}

const QString StockBooking::BookFailedText =
    QStringLiteral("Nem sikerült felvenni a mozgás adatokat!") + CR + QStringLiteral("Nem módoult a készlet.");
const QString StockBooking::BookFailedTitle = QStringLiteral("Trabzakció hiba!");
const QString StockBooking::CreateFailedText =
    QStringLiteral("Nem sikerült felvinni a mozgás adatokat!") + CR + QStringLiteral("A tranzakció visszavonva.");
const QString StockBooking::CreateFailedTitle = QStringLiteral("Tranzakció hiba!");
const QString StockBooking::OpeningNote = QStringLiteral("Nyitó készlet");

StockBooking::StockBooking(CadminADO &ado) : m_ado(ado) {}
StockBooking::~StockBooking() = default;

bool StockBooking::loadStock(const QVariant &anyagkid)
{
    // Dropped before anything can fail, so a failed load leaves no stock and save refuses, instead
    // of booking against the paint loaded earlier.
    m_stock.reset();
    CRecordDef *def = Tables().Find(QStringLiteral("ANYAGKESZL"));
    if (!def)
        return false;
    auto stock = std::make_unique<CRecord>(m_ado);
    stock->ini(*def, 0);
    if (!(stock->Permis() & 2))
        return false;
    CFieldList keys = keyOf(anyagkid);
    if (!stock->Load(keys))
        return false;
    m_stock = std::move(stock);
    return true;
}

// With 12 in stock an issue of 5 gives 7 and a return of 5 gives 17. A quantity that cannot be
// read counts as 0, and the result is not held at 0 from below.
double StockBooking::stockAfter(const CRecord &movement) const
{
    const CFieldList &mf = movement.Fields();
    const double now = m_stock ? number(m_stock->Fields(), QStringLiteral("MENNY")) : 0;
    return now + MovementKind::signedQuantity(HuFormat::valueText(mf.value(QStringLiteral("MOZG"))),
                                              number(mf, QStringLiteral("MENNY")));
}

// Needs m_stock to be loaded and to belong to the movement's paint; save checks both before the
// call.
bool StockBooking::saveInTransaction(CRecord &movement)
{
    // The outer transaction; the record object's own ones nest inside it.
    DbTransaction tr(m_ado);
    if (!tr.begun() || !movement.Insert())
        return false;
    CFieldList &mf = movement.Fields();
    CFieldList &sf = m_stock->Fields();
    const QString kind = HuFormat::valueText(mf.value(QStringLiteral("MOZG")));
    set(sf, QStringLiteral("MENNY"), stockAfter(movement));
    if (kind == MovementKind::Purchase) {
        bool isPriced = false, hasUnit = false;
        const double ar = number(mf, QStringLiteral("AR"), &isPriced);
        const double egysar = number(sf, QStringLiteral("EGYSAR"), &hasUnit);
        // A purchase can raise the unit price but not lower it: with 100 stored, 120 replaces it
        // and 90 does not. Without a stored price the purchase price is taken whatever it is.
        if (isPriced && (!hasUnit || ar > egysar))
            set(sf, QStringLiteral("EGYSAR"), ar);
    }
    // The stock update decides the whole unit: if it fails, the movement inserted above must not
    // stay.
    return tr.finish(m_stock->Update());
}

StockStep StockBooking::save(CRecord &movement)
{
    StockStep r;
    NoticeCollector told(m_ado);
    // The loaded stock may belong to another paint than the movement names.
    if (m_stock
        && HuFormat::valueText(m_stock->Fields().value(kAnyagKid)) == HuFormat::valueText(movement.Fields().value(kAnyagKid)))
        r.done = saveInTransaction(movement);
    // After a failure save refuses until loadStock has run again.
    if (!r.done)
        // What the record holds now was never saved.
        m_stock.reset();
    r.notices = told.take();
    if (!r.done)
        r.notices.append(Notice{BookFailedText, BookFailedTitle, Msg::Critical});
    return r;
}

StockStep StockBooking::book(CRecord &movement)
{
    NoticeCollector told(m_ado);
    if (!loadStock(movement.Fields().value(kAnyagKid))) {
        StockStep r;
        r.notices = told.take();
        r.notices.append(Notice{BookFailedText, BookFailedTitle, Msg::Critical});
        return r;
    }
    StockStep r = save(movement);
    r.notices = told.take() + r.notices;
    return r;
}

bool StockBooking::createInTransaction(CRecord &stock, CRecord &movement)
{
    // The outer transaction; the record object's own ones nest inside it.
    DbTransaction tr(m_ado);
    if (!tr.begun())
        return false;
    // The insert gives back the key the paint got.
    set(stock.Fields(), kAnyagKid, QVariant());
    // The list goes in with a null key and is read back after the insert, which puts the new key
    // into it.
    CFieldList key = keyOf(QVariant());
    if (!m_ado.LoadFirstRecord(stock.InsSQL(), stock.Fields(), key))
        return false;
    const QVariant id = key.value(kAnyagKid);
    // Without a key the opening movement could not name its paint, so the unit is given up.
    if (!id.isValid() || id.isNull() || HuFormat::valueText(id).isEmpty())
        return false;
    set(stock.Fields(), kAnyagKid, id);
    CFieldList &mf = movement.Fields();
    const QTime now = QTime::currentTime();
    set(mf, kAnyagKid, id);
    set(mf, QStringLiteral("MOZG"), MovementKind::Purchase);
    set(mf, QStringLiteral("MENNY"), stock.Fields().value(QStringLiteral("MENNY")));
    set(mf, QStringLiteral("AR"), stock.Fields().value(QStringLiteral("EGYSAR")));
    set(mf, QStringLiteral("ORA"), now.toString(QStringLiteral("HH")));
    set(mf, QStringLiteral("PERC"), now.toString(QStringLiteral("mm")));
    set(mf, QStringLiteral("MEGJ"), OpeningNote);
    // The stock row was inserted with its quantity already in it, so the opening purchase is only
    // recorded. Running it through stockAfter as well would count the quantity twice.
    return tr.finish(movement.Insert());
}

StockStep StockBooking::createPaint(CRecord &stock)
{
    StockStep r;
    NoticeCollector told(m_ado);
    CRecordDef *mozgDef = Tables().Find(QStringLiteral("ANYAGMOZG"));
    CRecord movement(m_ado);
    if (mozgDef) {
        movement.ini(*mozgDef, 0);
        r.done = movement.InsertIni() && createInTransaction(stock, movement);
    }
    // createInTransaction may already have written the key of a paint that was then not kept, so
    // the field is cleared.
    if (!r.done)
        set(stock.Fields(), kAnyagKid, QString(QLatin1String("")));
    r.notices = told.take();
    if (!r.done)
        r.notices.append(Notice{CreateFailedText, CreateFailedTitle, Msg::Critical});
    return r;
}
