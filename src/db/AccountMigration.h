#pragma once
#include "DbConnection.h"
#include <QString>
#include <QStringList>

// Server engine: the accounts of a database made by the earlier build, which
// kept one set of groups for the whole server ("zv_admin", "zv_office",
// "zv_readonly", "zv_label") and named the login roles after the users
// ("admin", "kovacs"), moved over to the database's own roles ("name@DB" in
// "zv_GROUP@DB"). Only members of those groups are touched.
namespace AccountMigration {

enum class Outcome { NotOld, Migrated, Failed };

// settings: the database with the administrator's login name and its password
// under the earlier layout. labelName / labelPassword: the settings file's
// label account, whose password is set again where the move would lose it.
// NotOld when that login is no administrator of an earlier-layout database
// (nothing is changed). The move is one transaction: cut off, it changes
// nothing and may be run again. notes gets what the administrator must know
// (passwords to set again, old groups left in place).
Outcome Migrate(const DbConnection::Settings &settings, const QString &labelName, const QString &labelPassword,
                QStringList *notes, QString *error);

}
