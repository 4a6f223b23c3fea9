#pragma once
#include "DbConnection.h"
#include <QString>

// Account management on either engine, through a connection opened by an administrator.
//
// On the server every database keeps its own accounts and groups: the login
// name NAME of database DB is the role "name@DB", its groups are the roles
// "zv_admin@DB", "zv_office@DB", "zv_readonly@DB" and "zv_label@DB". A role
// outside that naming, or not in one of those groups, is never touched.
namespace Accounts {
// group: admin, office, readonly or label
bool AddUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, const QString &group,
             const QString &password, QString *error);
bool SetPassword(DbConnection &cnn, const QString &workgroupPath, const QString &name, const QString &password,
                 QString *error);
bool RemoveUser(DbConnection &cnn, const QString &workgroupPath, const QString &name, QString *error);
bool IsValidUserName(const QString &name);

// Server engine: the role a typed login name of a database logs in as, and a group's role.
QString PgLoginRole(const QString &database, const QString &name);
QString PgGroupRole(const QString &database, const QString &group);
// Longest database name whose roles still fit the server's name limit.
int PgMaxDatabaseName();
// Server engine: the group (admin, office, readonly, label) of the logged-in
// role in the database, empty when it is no account of it.
QString PgCurrentGroup(DbConnection &cnn, const QString &database);
// Server engine: the group of an account of the database, empty when there is none.
QString PgAccountGroup(DbConnection &cnn, const QString &database, const QString &name);
// Server engine, on a server administrator's connection: creates the account
// in the database's group; refused when the role exists.
bool PgCreateAccount(DbConnection &cnn, const QString &database, const QString &name, const QString &group,
                     const QString &password, QString *error);

// Server engine: the database's account role. It alone may create and change
// roles; nobody logs in as it or is a member of it, and it acts only through
// its functions in the schema zv_accounts, which the database's administrators
// call for every account change (database/accounts.sql).
QString PgAccountRole(const QString &database);
// True when the account role and its functions are in place as shipped, and
// no account or group of the database may create roles.
bool PgAccountRoleReady(DbConnection &cnn, const QString &database);
// Puts the account role and its functions in place and takes CREATEROLE from
// the database's accounts and groups. Runs inside the caller's transaction,
// as the session's own role, which must be a superuser or hold CREATEROLE and
// may create schemas in the database.
bool PgSetUpAccountRole(DbConnection &cnn, const QString &database, QString *error);
// Server engine: a role of that exact name exists.
// Who the connection logged in as, and whether it may create roles.
struct PgSession
{
    bool super = false;
    bool createRole = false;
    QString login;
};
bool PgSessionRights(DbConnection &cnn, PgSession *out);

// A schema owned by a role nobody logs in as, and the script run as that
// role inside the caller's transaction: the role loses every member, the
// caller is one for the transaction only, and the setting names the database.
struct PgRoleSchema
{
    QString role, schema, database;
    QString setting;  // the setting the script reads the database's name from
    QString script;
    QString comment;  // an SQL literal
    QString owner;    // "a … szerepköré": whose the schema ought to be, for the refusal
};
// False with *why empty: the connection's errors tell why.
bool PgInstallRoleSchema(DbConnection &cnn, const PgRoleSchema &s, bool super, QString *why);
bool PgRoleExists(DbConnection &cnn, const QString &role);
// Server engine: the name quoted as an SQL identifier.
QString PgIdentifier(DbConnection &cnn, const QString &name);
// Server engine: the password of the role as a quoted SCRAM verifier, empty on failure.
QString PgPasswordLiteral(DbConnection &cnn, const QString &role, const QString &password);
// Server engine: the password as a SCRAM verifier, for a bound value; empty on failure.
QString PgPasswordVerifier(DbConnection &cnn, const QString &role, const QString &password);

// The refusals, the same on both engines.
QString ExistsMessage(const QString &name);
QString MissingMessage(const QString &name);
}
