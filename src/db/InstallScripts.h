#pragma once
#include "DbConnection.h"

#include <QString>
#include <QStringList>

// The shipped database files as the install step reads and runs them: the
// text of a resource, the files of a folder, a schema step's number, a
// script statement by statement, and the stored-query catalogue.
namespace InstallScripts {
QString resourceText(const QString &path);
// Shipped files of one folder, sorted by name.
QStringList resourceFiles(const QString &folder);
int fileVersion(const QString &path);
// The connection's errors as one line.
QString lastError(DbConnection &cnn);
bool runScript(DbConnection &cnn, const QString &path, QString *error);
// Reloads every stored query into the catalogue.
bool loadCatalogue(DbConnection &cnn, QString *error);
}
