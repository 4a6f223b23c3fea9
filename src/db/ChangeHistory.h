#pragma once
#include "DbConnection.h"
#include <QString>
#include <QStringList>

// The change history: every insert, update and delete of the business tables
// is recorded by the database's own triggers (schema step 040), one row per
// field, in ZVVALTOZAS. Nobody may change or delete its rows; only the
// administrators may read them.
namespace ChangeHistory {

// The tables whose changes are recorded.
const QStringList &Tables();
bool Recorded(const QString &table);
// The history is read by administrators only.
bool MayRead(const DbConnection &cnn);

// Server engine: the history lives in the schema zv_valtozas of its own role
// "zv_history@DB", which nobody logs in as and nobody is a member of
// (database/history.sql).
QString PgRole(const QString &database);
// True when the role, its schema, table and trigger function are in place as shipped.
bool PgReady(DbConnection &cnn, const QString &database);
// Puts them in place, inside the caller's transaction, as the connection's own
// role, which must be a superuser or hold CREATEROLE (to make the role and
// become it for the while) and may create schemas in the database.
bool PgSetUp(DbConnection &cnn, const QString &database, QString *error);

}
