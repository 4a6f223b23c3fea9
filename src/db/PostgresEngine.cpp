#include "PostgresEngine.h"
#include "Accounts.h"
#include "PgService.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <poll.h>

namespace {

// A stored query prepared once per connection through the driver.
struct PgStatement : DbStoredQuery::Native
{
    QSqlQuery query;
    explicit PgStatement(const QSqlDatabase &db) : query(db) { query.setForwardOnly(true); }
};

qint64 sqlStateNumber(const QString &state)
{
    if (state.isEmpty())
        return 0;
    bool digits = false;
    const qint64 n = state.toLongLong(&digits);
    if (digits)
        return n;
    // The server's own packing of a SQLSTATE into an integer.
    qint64 v = 0;
    for (int i = 0; i < state.size() && i < 5; ++i)
        v += qint64((state[i].toLatin1() - '0') & 0x3F) << (6 * i);
    return v;
}

QString quoteOption(const QString &v)
{
    QString e = v;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    e.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + e + QLatin1Char('\'');
}

} // namespace

qint64 PostgresEngine::classify(const QString &state)
{
    if (state == QLatin1String("23505"))
        return NativeCode::Duplicate;
    if (state == QLatin1String("23503"))
        return NativeCode::Related;
    if (state == QLatin1String("42501"))
        return NativeCode::NoPermission;
    if (state == QLatin1String("28P01") || state == QLatin1String("28000"))
        return NativeCode::LoginRefused;
    // A lock wait that ran out of its time (lock_timeout).
    if (state == QLatin1String("55P03"))
        return NativeCode::Busy;
    if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
        return NativeCode::ConcurrentChange;
    // The wage close's trigger function.
    if (state == QLatin1String("ZV101"))
        return NativeCode::WageMonthClosed;
    return sqlStateNumber(state);
}

// The database named in the string, else the one of its service.
QString PostgresEngine::databaseName(const QString &conninfo)
{
    QString name, service;
    char *err = nullptr;
    if (PQconninfoOption *opts = PQconninfoParse(conninfo.toUtf8().constData(), &err)) {
        for (PQconninfoOption *o = opts; o->keyword; ++o) {
            if (o->val && qstrcmp(o->keyword, "dbname") == 0)
                name = QString::fromUtf8(o->val);
            else if (o->val && qstrcmp(o->keyword, "service") == 0)
                service = QString::fromUtf8(o->val);
        }
        PQconninfoFree(opts);
    }
    PQfreemem(err);
    if (name.isEmpty() && !service.isEmpty())
        name = PgService::value(service, QStringLiteral("dbname"));
    return name;
}

QString PostgresEngine::withDatabase(const QString &conninfo, const QString &dbname)
{
    QStringList parts;
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    PQfreemem(err);
    if (!opts)
        return conninfo;
    for (PQconninfoOption *o = opts; o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "dbname") != 0)
            parts << QString::fromUtf8(o->keyword) + QLatin1Char('=') + quoteOption(QString::fromUtf8(o->val));
    PQconninfoFree(opts);
    parts << QStringLiteral("dbname=") + quoteOption(dbname);
    return parts.join(QLatin1Char(' '));
}

void *PostgresEngine::pgHandle() const
{
    const QSqlDatabase &d = m_cnn.database();
    if (!d.isValid() || !d.driver())
        return nullptr;
    const QVariant v = d.driver()->handle();
    if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
        return *static_cast<void *const *>(v.constData());
    return nullptr;
}

void PostgresEngine::addSqlError(const QSqlError &e)
{
    addStateError(e.nativeErrorCode(), errorText(e));
}

void PostgresEngine::addStateError(const QString &state, QString text)
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    // The server ending this very statement's connection (terminated, shut
    // down) says so before libpq has seen the socket close.
    if (state.startsWith(QLatin1String("57P0")) || state.startsWith(QLatin1String("08")))
        m_farewell = true;
    if (m_farewell || !c || PQstatus(c) == CONNECTION_BAD) {
        // The driver's text for a broken connection says little; a transaction on it is gone.
        reportLost();
        return;
    }
    if (!state.isEmpty())
        text = QStringLiteral("[%1] %2").arg(state, text);
    addError(state.isEmpty() ? 8006 : sqlStateNumber(state), text, state.isEmpty() ? 8006 : classify(state));
}

bool PostgresEngine::open(const DbConnection::Settings &s)
{
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(s.database.toUtf8().constData(), &err);
    if (!opts) {
        addError(8001, QStringLiteral("Hibás adatbázis-kapcsolat leírás: %1").arg(err ? QString::fromUtf8(err).trimmed() : QString()),
                 8001);
        PQfreemem(err);
        return false;
    }
    QSqlDatabase &d = db();
    d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName());
    QStringList options;
    bool timeout = false;
    for (PQconninfoOption *o = opts; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString val = QString::fromUtf8(o->val);
        // The account is the one typed at login, never one in the settings.
        if (key == QLatin1String("user") || key == QLatin1String("password") || key == QLatin1String("passfile"))
            continue;
        // Host and port may be lists (a primary and its standbys), which only
        // libpq's own keywords carry; so they go with the options.
        if (key == QLatin1String("dbname"))
            d.setDatabaseName(val);
        else {
            if (key == QLatin1String("connect_timeout")
                || (key == QLatin1String("service") && !PgService::value(val, QStringLiteral("connect_timeout")).isNull()))
                timeout = true;
            options << key + QLatin1Char('=') + quoteOption(val);
        }
    }
    PQconninfoFree(opts);
    // The accounts are named after the database, also when its service names it.
    if (d.databaseName().isEmpty())
        d.setDatabaseName(databaseName(s.database));
    if (!timeout)
        options << QStringLiteral("connect_timeout=10");
    d.setConnectOptions(options.join(QLatin1Char(';')));
    // Each database has its own roles; login names ignore letter case.
    d.setUserName(s.serverAccount ? s.user : Accounts::PgLoginRole(d.databaseName(), s.user));
    d.setPassword(s.password);
    if (!d.open()) {
        const QSqlError e = d.lastError();
        const QString text = e.databaseText().trimmed().isEmpty() ? e.driverText() : e.databaseText().trimmed();
        QString state = e.nativeErrorCode();
        if (state.isEmpty()) {
            if (text.contains(QLatin1String("password authentication failed"))
                || text.contains(QLatin1String("authentication failed"))
                || (text.contains(QLatin1String("role \"")) && text.contains(QLatin1String("does not exist"))))
                state = QStringLiteral("28P01");
            else if (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist")))
                state = QStringLiteral("3D000");
            else
                state = QStringLiteral("08001");
        }
        if (state == QLatin1String("3D000")) {
            // Said as the embedded engine says a missing file, so that both are treated alike.
            addError(NativeCode::DatabaseMissing,
                     QStringLiteral("Az adatbázis nem található a szerveren: %1").arg(d.databaseName()),
                     NativeCode::DatabaseMissing);
            return false;
        }
        const qint64 native = classify(state);
        addError(native == NativeCode::LoginRefused ? native : sqlStateNumber(state), QStringLiteral("[%1] %2").arg(state, text),
                 native);
        return false;
    }
    if (!setUp())
        return false;
    const QString user = s.user.toLower();
    setAccount(user, QString());
    setAccount(user, Accounts::PgCurrentGroup(m_cnn, d.databaseName()));
    // A role outside the database's groups is no account of it.
    if (m_cnn.errors().isEmpty() && m_cnn.group().isEmpty() && !s.serverAccount)
        addError(NativeCode::LoginRefused, QStringLiteral("Nem megfelelő felhasználói név vagy jelszó."), NativeCode::LoginRefused);
    return m_cnn.errors().isEmpty();
}

// What every server connection needs, at login and after a reconnect.
bool PostgresEngine::setUp()
{
    // Server notices (e.g. "already exists, skipping") are not for the user; a
    // FATAL one outside a request is the server closing this connection.
    m_farewell = false;
    if (PGconn *c = static_cast<PGconn *>(pgHandle()))
        PQsetNoticeReceiver(
            c,
            [](void *self, const PGresult *r) {
                const char *severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
                if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
                    static_cast<PostgresEngine *>(self)->m_farewell = true;
            },
            this);
    // A save waiting on another workstation's lock gives up as the embedded engine does.
    const int busy = DbConnection::busyTimeout();
    return exec(QStringLiteral("SET statement_timeout = %1").arg(std::max(15000, busy)))
           && exec(QStringLiteral("SET lock_timeout = %1").arg(busy));
}

// True when the server is gone. An idle connection has nothing to read; data
// or end of file on it is the server's farewell (shut down, restarted, killed).
bool PostgresEngine::connectionLost()
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    if (!c || m_farewell || PQstatus(c) == CONNECTION_BAD)
        return true;
    for (int i = 0; i < 8; ++i) {
        pollfd pfd{PQsocket(c), POLLIN, 0};
        if (pfd.fd < 0)
            return true;
        if (::poll(&pfd, 1, 0) <= 0 || !PQconsumeInput(c) || PQstatus(c) == CONNECTION_BAD)
            break;
        PQisBusy(c);  // parses what came; a farewell reaches the notice receiver
    }
    return m_farewell || PQstatus(c) == CONNECTION_BAD;
}

// Opens the lost connection again with the account it was opened with.
bool PostgresEngine::reconnect()
{
    m_catalogue.clear();  // the server forgot its statements with the connection
    QSqlDatabase &d = db();
    d.close();
    if (!d.open() || !setUp()) {
        const QString why = errorText(d.lastError());
        addError(NativeCode::ConnectionLost,
                 QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel, és az újrakapcsolódás nem sikerült.")
                     + (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)),
                 NativeCode::ConnectionLost);
        d.close();
        return false;
    }
    return true;
}

void PostgresEngine::dropStatements()
{
    if (PGconn *c = static_cast<PGconn *>(pgHandle()); c && PQstatus(c) == CONNECTION_OK)
        for (const QByteArray &name : std::as_const(m_catalogue))
            PQclear(PQexec(c, ("DEALLOCATE " + name).constData()));
    m_catalogue.clear();
}

// The catalogue query prepared on the server under a name of its own.
bool PostgresEngine::catalogue(const QString &queryName, QList<ParamDecl> *out)
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    auto fail = [&](PGresult *r) {
        const QString state = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
        addStateError(state, text);
        PQclear(r);
        return false;
    };
    QByteArray &stmt = m_catalogue[queryName];
    if (stmt.isEmpty()) {
        const QByteArray name = "zv_cat_" + QByteArray::number(m_catalogue.size());
        const QByteArray sql = catalogueSql(queryName);
        PGresult *r = PQprepare(c, name.constData(), sql.constData(), 0, nullptr);
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
            m_catalogue.remove(queryName);
            return fail(r);
        }
        PQclear(r);
        stmt = name;
    }
    PGresult *r = PQexecPrepared(c, stmt.constData(), 0, nullptr, nullptr, nullptr, 0);
    if (!r || PQresultStatus(r) != PGRES_TUPLES_OK)
        return fail(r);
    if (out) {
        out->clear();
        for (int i = 0; i < PQntuples(r); ++i)
            out->append(ParamDecl{QString::fromUtf8(PQgetvalue(r, i, 0)), quint8(atoi(PQgetvalue(r, i, 1)))});
    }
    PQclear(r);
    return true;
}

bool PostgresEngine::columnSizes(const QString &table, const QList<ParamDecl> &, QHash<QString, int> *sizes)
{
    DbRows r;
    if (!m_cnn.execRaw(QStringLiteral("SELECT attname, atttypmod - 4 FROM pg_attribute WHERE attrelid = to_regclass(?)"
                                      " AND attnum > 0 AND NOT attisdropped AND atttypmod > 4"
                                      " AND atttypid IN ('varchar'::regtype, 'bpchar'::regtype)"),
                       {table.toLower()}, &r))
        return false;
    for (const auto &row : std::as_const(r.rows))
        sizes->insert(row[0].toString().toLower(), row[1].toInt());
    return true;
}

// Prepared once per connection; a refusal at prepare time is the call's failure.
bool PostgresEngine::run(DbStoredQuery &p, const QVector<QVariant> &binds, DbRows *rows)
{
    if (!p.native) {
        auto s = std::make_unique<PgStatement>(db());
        if (!s->query.prepare(p.sql)) {
            addSqlError(s->query.lastError());
            return false;
        }
        p.native = std::move(s);
    }
    QSqlQuery &q = static_cast<PgStatement &>(*p.native).query;
    for (int i = 0; i < p.params.size(); ++i)
        q.bindValue(QLatin1Char(':') + p.params[i].name, binds[i]);
    if (!q.exec()) {
        addSqlError(q.lastError());
        q.finish();
        return false;
    }
    return readAll(q, rows, &p.columns);
}

bool PostgresEngine::inTransaction() const
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    return c && PQtransactionStatus(c) != PQTRANS_IDLE;  // a result still being read counts as open
}

bool PostgresEngine::mustRollBack() const
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    return c && PQtransactionStatus(c) == PQTRANS_INERROR;
}
