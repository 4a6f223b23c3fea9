/*
 * Builds a PostgreSQL primary with initdb, copies it with pg_basebackup into a standby and starts
 * both on random loopback ports. start() has to come first, because it fills in the ports that
 * conninfo() puts into the connection string; stopPrimary() and promoteStandby() then play a
 * failover. The server commands go through run(), which switches to the postgres account when the
 * process is root and leaves the reason of a failure in error. Data directories, logs, sockets and
 * password files share one temporary folder that goes with the object.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

// A primary server and its streaming standby on loopback, made for one test
// from the test server's binaries (ZV_PG_BINDIR) and stopped with it. The
// primary commits only once the standby has the change (synchronous standby),
// so a promoted standby has every acknowledged save.
class ServerPair
{
public:
    QString user = QStringLiteral("zvsuper");
    QString password;
    int primaryPort = 0;
    int standbyPort = 0;
    QString error;

    ServerPair() : m_bindir(qEnvironmentVariable("ZV_PG_BINDIR"))
    {
        // A 64-bit number has at most 13 digits in base 36, all lower-case letters or numerals, so
        // the password needs no escaping in the colon-separated pgpass line.
        password = QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral("Px");
    }
    ~ServerPair()
    {
        // Runs before m_dir is destroyed, so the servers are told to stop before their folders are
        // removed. The results are ignored: a server already stopped only makes pg_ctl fail.
        ctl(primary(), {QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
        ctl(standby(), {QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
    }

    QString folder() const { return m_dir.path(); }
    QString primary() const { return m_dir.filePath(QStringLiteral("primary")); }
    QString standby() const { return m_dir.filePath(QStringLiteral("standby")); }
    // Both servers, the writable one chosen by libpq.
    QString conninfo(const QString &dbname) const
    {
        // libpq pairs hosts and ports by position and passes over a server that is not writable.
        // With ports 21000 and 34000 it tries 21000 first and settles on 34000 once that one is
        // promoted.
        return QStringLiteral("host=127.0.0.1,127.0.0.1 port=%1,%2 dbname=%3 target_session_attrs=read-write")
            .arg(primaryPort)
            .arg(standbyPort)
            .arg(dbname);
    }

    bool start()
    {
        if (m_bindir.isEmpty() || !m_dir.isValid())
            return fail(QStringLiteral("ZV_PG_BINDIR is not set"));
        // QTemporaryDir gives access to its creator alone, so under root the postgres account
        // could not create the data directories in it.
        owned(m_dir.path());
        const QString pw = m_dir.filePath(QStringLiteral("pw"));
        const QString pass = m_dir.filePath(QStringLiteral("pgpass"));
        // The pgpass line takes any host, port and database, as the primary's port is not chosen
        // yet.
        if (!writePrivate(pw, password.toUtf8()) || !writePrivate(pass, ("*:*:*:" + user + ":" + password + "\n").toUtf8()))
            return fail(QStringLiteral("cannot write the password files"));
        if (!run(m_bindir + QStringLiteral("/initdb"),
                 {QStringLiteral("-D"), primary(), QStringLiteral("-U"), user, QStringLiteral("--pwfile=") + pw,
                  QStringLiteral("-A"), QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C.UTF-8")}))
            return false;
        QFile conf(primary() + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append))
            return fail(QStringLiteral("cannot write postgresql.conf"));
        // Appending is enough, since the last setting of a name in postgresql.conf counts. With
        // '*' any connected standby serves as the synchronous one, so a commit made while none is
        // connected waits.
        conf.write("synchronous_standby_names = '*'\nfsync = off\nlisten_addresses = '127.0.0.1'\nmax_connections = 60\n");
        conf.close();
        if (!startServer(primary(), &primaryPort))
            return false;
        // -R makes the copy start as a standby and stores the primary's address in it, so the
        // primary must already be running on its final port.
        if (!run(m_bindir + QStringLiteral("/pg_basebackup"),
                 {QStringLiteral("-D"), standby(), QStringLiteral("-R"), QStringLiteral("-X"), QStringLiteral("stream"),
                  QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(primaryPort),
                  QStringLiteral("-U"), user},
                 pass))
            return false;
        // Promoted, the standby has no standby of its own to wait for.
        QFile sconf(standby() + QStringLiteral("/postgresql.conf"));
        if (!sconf.open(QIODevice::Append))
            return fail(QStringLiteral("cannot write the standby's postgresql.conf"));
        // The copy brought the primary's '*' line along; this later line overrides it.
        sconf.write("synchronous_standby_names = ''\n");
        sconf.close();
        return startServer(standby(), &standbyPort);
    }

    // An immediate stop skips the orderly shutdown, much like a crash, and -w returns only when
    // the server is gone.
    bool stopPrimary() { return ctl(primary(), {QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")}); }
    bool promoteStandby() { return ctl(standby(), {QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("promote")}); }

private:
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }
    static bool writePrivate(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return false;
        f.close();
        // libpq ignores a password file that group or others can read.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        owned(path);
        return true;
    }
    // The servers run as postgres when the tests run as root.
    static void owned(const QString &path)
    {
        // The change is not recursive, so each file made for the servers needs its own call.
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), path});
    }
    bool run(const QString &program, const QStringList &args, const QString &passfile = QString())
    {
        QStringList all = args;
        QString prog = program;
        QStringList env;
        if (!passfile.isEmpty())
            env << QStringLiteral("PGPASSFILE=") + passfile;
        if (::geteuid() == 0) {
            // As root this becomes "runuser -u postgres -- env PGPASSFILE=... program args";
            // otherwise env is put in front only when a password file is given.
            all = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), QStringLiteral("env")}
                  + env + QStringList{prog} + args;
            prog = QStringLiteral("runuser");
        } else if (!env.isEmpty()) {
            all = env + QStringList{prog} + args;
            prog = QStringLiteral("env");
        }
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(prog, all);
        // The 120 seconds exceed the 60 that pg_ctl gets through -t, so its own timeout message
        // comes first.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return fail(QFileInfo(program).fileName() + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError())
                        + QString::fromLocal8Bit(p.readAllStandardOutput()));
        return true;
    }
    bool ctl(const QString &data, const QStringList &args)
    {
        return run(m_bindir + QStringLiteral("/pg_ctl"), QStringList{QStringLiteral("-D"), data} + args);
    }
    // A free port is found by trying: another test's server may take one meanwhile.
    bool startServer(const QString &data, int *port)
    {
        // Ports run from 20000 to 49999. Any failure leads to another try, not only a port in use,
        // and *port keeps the last one tried.
        for (int tries = 0; tries < 6; ++tries) {
            *port = 20000 + int(QRandomGenerator::global()->bounded(30000));
            // -k puts the Unix socket into the test's folder, so the server does not depend on a
            // writable system directory.
            if (ctl(data, {QStringLiteral("-l"), data + QStringLiteral(".log"), QStringLiteral("-w"), QStringLiteral("-t"),
                           QStringLiteral("60"), QStringLiteral("-o"),
                           QStringLiteral("-p %1 -k %2").arg(*port).arg(m_dir.path()), QStringLiteral("start")}))
                return true;
        }
        // The last 2000 bytes of the server's log are added to pg_ctl's message, which seldom
        // tells why a start failed.
        QFile log(data + QStringLiteral(".log"));
        log.open(QIODevice::ReadOnly);
        return fail(error + QString::fromLocal8Bit(log.readAll().right(2000)));
    }

    QString m_bindir;
    QTemporaryDir m_dir;
};
