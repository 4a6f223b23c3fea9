/*
 * Loads the system parameters into one shared object and builds the info and owner texts from
 * them; it also looks up a user's display name and recognizes privileged logins. Until the table
 * is filled, Text() gives empty strings.
 */
#include "SystemParams.h"
#include "UiServices.h"
#include "HuFormat.h"

namespace {
}

QString SystemParams::Text(int column) const
{
    // Table is indexed by column first, then row: Table[12][0] is column 12 of the first row.
    if (column < 0 || column >= Table.size() || Table[column].isEmpty())
        return QString();
    return HuFormat::valueText(Table[column][0]);
}

SystemParams &SystemParameters()
{
    static SystemParams p;
    return p;
}

void LoadSystemParams(CadminADO &ado)
{
    SystemParams &p = SystemParameters();
    CFieldList none;
    ado.FillArray(QStringLiteral("rpc_GetRParam"), none, p.Table);
    p.SystemInfo = p.Text(12) + CR + p.Text(15) + QStringLiteral(" ") + p.Text(13) + QStringLiteral(", ")
                   + p.Text(14) + CR + QStringLiteral("Tel.:") + p.Text(17);
    p.OwnerInfo = p.Text(1) + QStringLiteral(" rendszer (") + p.Text(2) + QStringLiteral(")     verzió: ")
                  + p.Text(3) + CR + p.Text(5) + QStringLiteral(" ") + p.Text(6) + CR
                  + QStringLiteral("Tel., fax.:") + p.Text(7);
}

QString UserDisplayName(CadminADO &ado)
{
    CFieldList params;
    params.add(QStringLiteral("UID"), ado.LoginData().Name);
    CArray rows;
    const int n = ado.FillArray(QStringLiteral("rpc_GetUserID"), params, rows);
    // A failed query gives the text -1, no matching user gives a fixed word.
    if (n < 0)
        return QStringLiteral("-1");
    if (n == 0)
        return QStringLiteral("Aktuális");
    // The second column of the first row.
    return rows.size() > 1 ? HuFormat::valueText(rows[1][0]) : QString();
}

bool IsPrivilegedLogin(const QString &loginName)
{
    const QString upper = loginName.toUpper();
    return upper == QLatin1String("ADMIN") || upper == QLatin1String("ZODEZ");
}
