#pragma once
#include "DbConnection.h"
#include <QString>

// Account management on either engine, through a connection opened by an administrator.
namespace Accounts {
// group: admin, office, readonly or label
bool AddUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, const QString &group,
             const QString &password, QString *error);
bool SetPassword(DbConnection &cnn, const QString &workgroupPath, const QString &name, const QString &password,
                 QString *error);
bool RemoveUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, QString *error);
bool IsValidUserName(const QString &name);
// Server engine only: a role of that exact name exists.
bool PgRoleExists(DbConnection &cnn, const QString &role);
// Server engine only: the name quoted as an SQL identifier.
QString PgIdentifier(DbConnection &cnn, const QString &name);
}
