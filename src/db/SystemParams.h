#pragma once
#include "CadminADO.h"

// The system parameter table and the two information texts of the menu screen.
struct SystemParams
{
    CArray Table;         // rows of "rpc_GetRParam", (column, row)
    QString SystemInfo;   // lblSYSTEMINF
    QString OwnerInfo;    // lblRTULINF
    // Text of column c of row 0, "" when there is none.
    QString Text(int column) const;
};

SystemParams &SystemParameters();
void LoadSystemParams(CadminADO &ado);
// The logins that see the full menu and every report group.
bool IsPrivilegedLogin(const QString &loginName);
// The current user's display text: column 1 of "rpc_GetUserID", "Aktuális" or "-1".
QString UserDisplayName(CadminADO &ado);
