#pragma once
#include <QString>

// libpq's connection service file (pg_service.conf): a named group of
// connection settings, so that a server list too long for the settings file
// can stand there and DEFAULT_DB_NAME holds only "service=NAME".
namespace PgService {

// The value of a key of the named service as libpq would find it: the user's
// file (PGSERVICEFILE, else ~/.pg_service.conf) first, then the system one
// (PGSYSCONFDIR, else the client library's folder). Null when not found.
QString value(const QString &service, const QString &key);

}
