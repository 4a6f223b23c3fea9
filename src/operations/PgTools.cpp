/*
 * Finds PostgreSQL's client programs, prepares the login for them and runs them as child
 * processes. The password goes into a file in a private temporary folder, whose path Run hands to
 * the child as PGPASSFILE, while ConnInfo names the role and drops any password it finds. The
 * WorkFolder has to live until Run returns, because its folder goes when it does. Failures come
 * back as false or an empty string, and passFile and Run put a message into *error as well.
 */
#include "PgTools.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

// A value as the password file wants it: ':' and '\' escaped.
QByteArray passField(const QString &v)
{
    QByteArray out;
    for (char c : v.toUtf8()) {
        // The role "a:b" becomes "a\:b"; unescaped, libpq would take the colon for the end of the
        // field.
        if (c == ':' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

QString quoted(const QString &v)
{
    QString e = v;
    // Backslashes are doubled before the quotes are escaped; the other way round would double the
    // backslash just put in front of a quote. O'x comes out as 'O\'x'.
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    e.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + e + QLatin1Char('\'');
}

} // namespace

namespace PgTools {

QString Find(const QString &name)
{
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    // Compares digits as numbers, so folder 10 sorts ahead of 9; by characters "9" would win and
    // an older tool would be found first.
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), [&](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &v : std::as_const(versions)) {
        const QString path = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    // Empty when PATH has no such program either; Run turns an empty program name into its own
    // message.
    return QStandardPaths::findExecutable(name);
}

WorkFolder::WorkFolder() : m_dir(QDir::tempPath() + QStringLiteral("/zaveduve-XXXXXX")) {}

QString WorkFolder::passFile(const QString &role, const QString &password, QString *error)
{
    const QString path = m_dir.filePath(QStringLiteral("pgpass"));
    // O_EXCL makes a second call on the same folder fail, since the file exists by then. The mode
    // is set at creation because libpq ignores a password file that group or others may read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("A jelszófájl nem hozható létre (%1).").arg(QString::fromLocal8Bit(strerror(errno)));
        return QString();
    }
    // The three stars stand for host, port and database, so the line fits whatever server the
    // connection string names; the role still has to match.
    const QByteArray line = "*:*:*:" + passField(role) + ':' + passField(password) + '\n';
    const bool ok = ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::close(fd);
    if (!ok) {
        QFile::remove(path);
        *error = QStringLiteral("A jelszófájl nem írható.");
        return QString();
    }
    return path;
}

QString ConnInfo(const QString &conninfo, const QString &role)
{
    QStringList parts;
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    PQfreemem(err);
    // A string that cannot be parsed gives null here, and the result is then just the user part.
    if (opts) {
        for (PQconninfoOption *o = opts; o->keyword; ++o) {
            const QByteArray key(o->keyword);
            // The parser lists every option libpq knows, with a null value for those the string
            // does not set. The role is added after the loop, so a user in the settings must not
            // stay beside it.
            if (!o->val || key == "user" || key == "password" || key == "passfile")
                continue;
            parts << QString::fromUtf8(key) + QLatin1Char('=') + quoted(QString::fromUtf8(o->val));
        }
        PQconninfoFree(opts);
    }
    parts << QStringLiteral("user=") + quoted(role);
    return parts.join(QLatin1Char(' '));
}

bool Run(const QString &program, const QStringList &args, const QString &passFile,
         const std::function<void(const QString &)> &onLine, QString *error)
{
    if (program.isEmpty()) {
        *error = QStringLiteral("A PostgreSQL ügyféleszközei (pg_dump, pg_restore) nem találhatók.");
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the private file carries the password.
    env.remove(QStringLiteral("PGPASSWORD"));
    env.remove(QStringLiteral("PGUSER"));
    // Without a password file the variable points to /dev/null, which keeps libpq from reading the
    // one in the user's home folder.
    env.insert(QStringLiteral("PGPASSFILE"), passFile.isEmpty() ? QStringLiteral("/dev/null") : passFile);
    // The failure text below is filtered by English words, so the messages are asked for
    // untranslated.
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    QStringList last;
    QByteArray pending;
    // Takes whole lines out of the bytes read so far; a half line stays in pending until its
    // newline arrives. The newest five lines are kept for the error message.
    auto drain = [&] {
        pending += p.readAllStandardError();
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            if (line.isEmpty())
                continue;
            last << line;
            if (last.size() > 5)
                last.removeFirst();
            if (onLine)
                onLine(line);
        }
    };
    QObject::connect(&p, &QProcess::readyReadStandardError, drain);
    p.start(program, args);
    if (!p.waitForStarted(30000)) {
        *error = QStringLiteral("A(z) %1 nem indítható.").arg(program);
        return false;
    }
    while (!p.waitForFinished(200))
        drain();
    drain();
    // A last line without a newline does not reach onLine, but it still counts among the last
    // words.
    if (!pending.trimmed().isEmpty())
        last << QString::fromUtf8(pending).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Progress lines such as "pg_dump: dumping contents of table" are left out, so that the
        // message shows what went wrong.
        QStringList errors;
        for (const QString &l : std::as_const(last))
            if (!l.contains(QLatin1String(": dumping")) && !l.contains(QLatin1String(": reading")))
                errors << l;
        *error = QStringLiteral("A(z) %1 hibával állt le: %2").arg(QFileInfo(program).fileName(), errors.join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

}
