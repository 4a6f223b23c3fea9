/*
 * Reads the label table once through CadminADO into a hash under "LABELMESS" and answers lookups
 * from memory. Find goes through Section, so before Load both return nullptr; keys are upper-cased
 * on storing and on looking up.
 */
#include "CFVisib.h"
#include "CadminADO.h"
#include "CStatusBar.h"
#include "HuFormat.h"

void CFVisib::Load(CadminADO &ado)
{
    WaitOn(ado.StatusBar(), QStringLiteral("Címkék,üzenetek szövegének, mezőjogok betöltése..."));
    Entries entries;
    CArray rows;
    CFieldList none;
    const int n = ado.FillArray(QStringLiteral("rpc_GetLabMess"), none, rows);
    // FillArray gives columns first, so rows[3][r] is the fourth column of row r. Of rows with the
    // same key, the last one stays.
    if (n > 0 && rows.size() >= 7) {
        for (int r = 0; r < n; ++r) {
            CFVisSection s;
            s.KepObj = HuFormat::valueText(rows[0][r]);
            s.Kulcs = HuFormat::valueText(rows[1][r]);
            s.jelzo = HuFormat::valueText(rows[2][r]);
            s.Tartalom = HuFormat::valueText(rows[3][r]);
            s.Magyarazat = HuFormat::valueText(rows[4][r]);
            s.Lathato = rows[5][r].isValid() && rows[5][r].toString() == QLatin1String("y");
            s.Engedely = rows[6][r].isValid() && rows[6][r].toString() == QLatin1String("y");
            entries.insert(s.Kulcs.toUpper(), s);
        }
    }
    // Stored even when the query failed or was empty, so IsLoaded turns true.
    m_sections.insert(QStringLiteral("LABELMESS"), entries);
    WaitOff(ado.StatusBar());
}

const CFVisib::Entries *CFVisib::Section() const
{
    auto it = m_sections.constFind(QStringLiteral("LABELMESS"));
    return it == m_sections.constEnd() ? nullptr : &it.value();
}

const CFVisSection *CFVisib::Find(const QString &key) const
{
    const Entries *e = Section();
    if (!e || key.isEmpty())
        return nullptr;
    auto it = e->constFind(key.toUpper());
    return it == e->constEnd() ? nullptr : &it.value();
}
