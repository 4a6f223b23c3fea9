/*
 * Looks up one setting of a named group in the service files, reading them afresh on each call.
 * value() picks the files and lookIn() scans one line by line. Found tells whether the group was
 * there, not whether it held the key.
 */
#include "PgService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef ZV_PG_SYSCONFDIR
#define ZV_PG_SYSCONFDIR "/etc/postgresql-common"
#endif

namespace {

enum class Found { NoService, Service };

// Names are compared as libpq does: letter case counts.
Found lookIn(const QString &path, const QString &service, const QString &key, QString *out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return Found::NoService;
    bool inService = false;
    bool seen = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // The next header ends the group, so a second group of the same name is never read.
            if (inService)
                break;
            inService = line == QLatin1Char('[') + service + QLatin1Char(']');
            seen = seen || inService;
            continue;
        }
        // Only the first '=' splits: "options=-c a=b" gives "-c a=b".
        const int eq = line.indexOf(QLatin1Char('='));
        if (inService && eq > 0 && line.left(eq).trimmed() == key) {
            *out = line.mid(eq + 1).trimmed();
            return Found::Service;
        }
    }
    // With the group present but the key missing, *out stays untouched and the search still ends
    // here.
    return seen ? Found::Service : Found::NoService;
}

} // namespace

namespace PgService {

QString value(const QString &service, const QString &key)
{
    if (service.isEmpty())
        return QString();
    QString userFile = qEnvironmentVariable("PGSERVICEFILE");
    if (userFile.isEmpty())
        userFile = QDir::homePath() + QStringLiteral("/.pg_service.conf");
    // Stays null unless a key matches; PostgresEngine::open() tests isNull() before adding its own
    // connect_timeout.
    QString v;
    // A service found in the user's file is looked for nowhere else.
    if (lookIn(userFile, service, key, &v) == Found::Service)
        return v;
    QString sysDir = qEnvironmentVariable("PGSYSCONFDIR");
    if (sysDir.isEmpty())
        sysDir = QStringLiteral(ZV_PG_SYSCONFDIR);
    lookIn(sysDir + QStringLiteral("/pg_service.conf"), service, key, &v);
    return v;
}

}
