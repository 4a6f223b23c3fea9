#pragma once
#include "DbConnection.h"
#include <QString>
#include <functional>

class CIniFile;

// Creates and upgrades the plant's database on either engine from the schema,
// stored queries, seed data and rights that ship with the program.
namespace DbInstaller {

struct ServerAdmin
{
    QString name;
    QString password;
};

// Creates the database named by the file's [Connect] settings (missing keys are
// written with their defaults), the account ADMIN with the given password, and
// the label account, whose generated name and password are written into the file.
// The server engine needs an account that may create roles and databases.
// With demo, the demo rows are loaded and each demo employee's login gets an
// office account with a password nobody knows (their names go to demoAccounts).
// All or nothing: the finished database is moved into place last; a create that
// was cut off leaves only its own temporary files or database, which the next
// create removes.
// The last step of a create, before the finished database is moved into place:
// admin is logged in to it as ADMIN; on the server engine owner is the server
// administrator's connection to it (null on the embedded engine) and dbname
// its final name. A failure undoes the create like any other step's.
using FillStep = std::function<bool(DbConnection &admin, DbConnection *owner, const QString &dbname, QString *error)>;

bool CreateDatabase(CIniFile &ini, const QString &adminPassword, const ServerAdmin *serverAdmin,
                    bool demo, QString *error, QStringList *demoAccounts = nullptr, const FillStep &fill = {});

// Brings an existing database to the current schema, catalogue, seed and rights,
// keeping its data. cnn is open as an administrator. On the server engine the
// account role and its functions are put in place first when they are not.
bool Upgrade(DbConnection &cnn, const QString &workgroupPath, QString *error);

// Loads the demo rows. cnn is open as an administrator.
bool LoadDemo(DbConnection &cnn, QString *error);

// A random password nobody knows yet, for accounts the administrator hands out later.
QString NewSecret();

// Called with the name of each step of CreateDatabase as it is passed, so that
// tests can cut a create off there.
using StepHook = void (*)(const char *step);
void SetCreateStepHook(StepHook hook);

// True when the configured embedded database file is missing.
bool EmbeddedDatabaseMissing(CIniFile &ini);

// Schema version of the files that ship with the program.
int ShippedVersion();

// Parsing of the shipped files, exposed for tests.
struct QueryFile
{
    QString name;
    QList<ParamDecl> params;
    QString sql;  // for the engine asked for
};
bool ParseQuery(const QString &name, const QString &text, DbConnection::Engine engine, QueryFile *out, QString *error);
QStringList SplitStatements(const QString &text, DbConnection::Engine engine);

}
