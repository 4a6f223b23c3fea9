/*
 * Reads, closes and reopens a wage month and words the questions and answers around it.
 * closeWageMonth checks the month and the administrator right first, then reads the present state
 * through readWageMonth and writes the new one inside one transaction. Whatever the outcome, its
 * last notice is one that sums up the result, after those the database calls raised.
 */
#include "WageClose.h"
#include "CadminADO.h"
#include "DbTransaction.h"

const QString WageCloseTitle = QStringLiteral("Bérzárás");

QString wageMonthName(int year, int month)
{
    static const char *const names[] = {"január", "február", "március",    "április", "május",    "június",
                                        "július", "augusztus", "szeptember", "október", "november", "december"};
    // A month outside 1 to 12 is shown as its number, so closeWageMonth can name it when refusing:
    // month 13 of 2024 gives "2024. 13".
    const QString name = month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString::number(month);
    return QStringLiteral("%1. %2").arg(year).arg(name);
}

QString wageCloseQuestion(int year, int month)
{
    return QStringLiteral("Lezárja a %1 havi béreket?").arg(wageMonthName(year, month)) + CR
           + QStringLiteral("Lezárás után a hónap munka regisztrációi nem vehetők fel, nem módosíthatók és nem törölhetők, ")
           + QStringLiteral("és a termékár frissítése sem számítja át a bérüket.");
}

QString wageReopenQuestion(int year, int month)
{
    return QStringLiteral("Feloldja a %1 havi bérek zárását?").arg(wageMonthName(year, month)) + CR
           + QStringLiteral("Feloldás után a hónap munka regisztrációi ismét felvehetők, módosíthatók és törölhetők, ")
           + QStringLiteral("és a termékár frissítése átszámíthatja a bérüket.");
}

namespace {
CFieldList monthParams(int year, int month)
{
    CFieldList p;
    p.add(QStringLiteral("EV"), year, FieldType::Int16);
    p.add(QStringLiteral("HO"), month, FieldType::Int16);
    return p;
}

// Years and months within these bounds also fit the 16-bit parameters monthParams builds.
bool validMonth(int year, int month) { return year >= 1900 && year <= 9999 && month >= 1 && month <= 12; }
}

WageMonth readWageMonth(CadminADO &ado, int year, int month)
{
    WageMonth m;
    CFieldList p = monthParams(year, month);
    CArray a;
    const int rows = ado.FillArray(QStringLiteral("rpc_GetBerZaras"), p, a);
    // A negative count means the call failed; read stays false, which keeps this apart from a
    // month without a row.
    if (rows < 0)
        return m;
    m.read = true;
    // No row means the month was never closed: it counts as read and open, with ever false.
    if (rows == 0 || a.size() < 5)
        return m;
    m.ever = true;
    // The array is indexed by column first and row second, so the size check above counts columns,
    // and a[4] needs five of them.
    m.closed = a[2][0].toString() == QLatin1String("y");
    m.day = a[3][0].toDate();
    m.login = a[4][0].toString();
    return m;
}

WageClose closeWageMonth(CadminADO &ado, int year, int month, bool close)
{
    WageClose r;
    const QString name = wageMonthName(year, month);
    if (!validMonth(year, month)) {
        r.notices.append(Notice{QStringLiteral("Nincs ilyen hónap: %1.").arg(name), WageCloseTitle, Msg::Critical});
        return r;
    }
    // The database refuses anyone else too; this says it in plain words first.
    if (!ado.GetCnn().isAdmin()) {
        r.notices.append(Notice{QStringLiteral("A bérhónapot csak rendszergazda zárhatja le vagy oldhatja fel!"),
                                WageCloseTitle, Msg::Critical});
        return r;
    }
    NoticeCollector told(ado);
    bool already = false;
    {
        // The block ends the transaction before the notices are taken, so they cover its whole
        // life.
        DbTransaction tr(ado);
        if (tr.begun()) {
            const WageMonth m = readWageMonth(ado, year, month);
            // Nothing is written when the month is already as asked: ok is true and changed stays
            // false. Reopening a month that was never closed ends here too, because its closed
            // flag is false.
            if (m.read && m.closed == close) {
                already = r.ok = true;
            } else if (m.read) {
                CFieldList p = monthParams(year, month);
                p.add(QStringLiteral("ZARVA"), close ? QStringLiteral("y") : QStringLiteral("n"));
                p.add(QStringLiteral("ADATUM"), QString(), FieldType::Date);
                p.add(QStringLiteral("LOGIN"), QString(), FieldType::Text);
                // Both flags wait for the commit; a write that was not committed counts as no
                // change.
                r.ok = r.changed = ado.Exec(QStringLiteral("rpc_UpdBerZaras"), p) && tr.commit();
            }
        }
    }
    r.notices = told.take();
    QString text;
    // Tested before r.ok, which is true in this case as well.
    if (already)
        text = close ? QStringLiteral("A %1 havi bérek már le vannak zárva.").arg(name)
                     : QStringLiteral("A %1 havi bérek nincsenek lezárva.").arg(name);
    else if (r.ok && close)
        text = QStringLiteral("A %1 havi bérek lezárva.").arg(name) + CR
               + QStringLiteral("A hónap munka regisztrációi ezután nem vehetők fel, nem módosíthatók és nem törölhetők.");
    else if (r.ok)
        text = QStringLiteral("A %1 havi bérek zárása feloldva.").arg(name) + CR
               + QStringLiteral("A hónap munka regisztrációi ismét felvehetők, módosíthatók és törölhetők.");
    else
        text = (close ? QStringLiteral("A %1 havi bérek lezárása nem sikerült.") : QStringLiteral("A %1 havi bérek zárásának feloldása nem sikerült."))
                   .arg(name)
               + CR + QStringLiteral("A hónap változatlan maradt.");
    r.notices.append(Notice{text, WageCloseTitle, r.ok ? Msg::Information : Msg::Critical});
    return r;
}
