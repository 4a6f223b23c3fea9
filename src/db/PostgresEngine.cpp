#include "PostgresEngine.h"
#include "Accounts.h"
#include "PgCells.h"
#include "PgService.h"

#include <QCryptographicHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <libpq-fe.h>
#include <poll.h>

using namespace PgCells;

namespace {

// A stored query prepared once per connection on the server, under a name of
// its own; its placeholders are numbered as the driver's named binding numbers
// them, each use of a name its own.
struct PgStatement : DbStoredQuery::Native
{
    QByteArray name;
    QByteArray sql;         // the text as prepared, with $n placeholders
    QVector<int> places;    // per $n: the declared parameter it takes, -1 when none
    QByteArray md5;         // of the text as prepared
    QByteArray signature;   // the declared parameters as the catalogue lists them
    std::shared_ptr<QList<QByteArray>> gone;
    ~PgStatement() override
    {
        if (gone)
            gone->append(name);
    }
};

// What the check of a call needs: one row, or a division by zero when the
// catalogue no longer holds the text and the parameters the statement was
// prepared from (or the query at all), which stops the pipeline before the
// statement runs.
const char kCheckSql[] =
    "SELECT 1 / COUNT(*) FROM MSysObjects O WHERE O.Name = $1 AND md5(O.SqlText) = $2 "
    "AND COALESCE((SELECT string_agg(Q.Name1 || ' ' || Q.Flag, ',' ORDER BY Q.Seq) FROM MSysQueries Q "
    "WHERE Q.ObjectId = O.Id AND Q.Attribute = 2), '') = $3";

// The driver's named placeholders: outside single quotes, not after a colon.
bool placeholderChar(QChar c)
{
    const uint u = c.unicode();
    return u - 'a' < 26 || u - 'A' < 26 || u - '0' < 10 || u == '_';
}

QString positional(const QString &sql, const QList<ParamDecl> &params, QVector<int> *places)
{
    QString out;
    out.reserve(sql.size());
    bool quoted = false;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = sql[i];
        if (ch == QLatin1Char(':') && !quoted && (i == 0 || sql[i - 1] != QLatin1Char(':')) && i + 1 < n
            && placeholderChar(sql[i + 1])) {
            qsizetype j = i + 2;
            while (j < n && placeholderChar(sql[j]))
                ++j;
            const QStringView name = QStringView(sql).mid(i + 1, j - i - 1);
            int k = -1;
            for (int p = 0; p < params.size() && k < 0; ++p)
                if (params[p].name == name)
                    k = p;
            places->append(k);
            out += QLatin1Char('$') + QString::number(places->size());
            i = j - 1;
            continue;
        }
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        out += ch;
    }
    return out;
}

QByteArray signatureOf(const QList<ParamDecl> &params)
{
    QByteArray s;
    for (const ParamDecl &d : params) {
        if (!s.isEmpty())
            s += ',';
        s += d.name.toUtf8() + ' ' + QByteArray::number(d.type);
    }
    return s;
}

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

PostgresEngine::PostgresEngine(DbConnection &cnn) : DbEngine(cnn), m_gone(std::make_shared<QList<QByteArray>>()) {}

PostgresEngine::~PostgresEngine()
{
    cancel();
    // The statements of the connection go with it.
    m_gone.reset();
}

void PostgresEngine::close()
{
    cancel();
    m_farewell = false;
    m_catalogue.clear();
    m_checkReady = false;
    m_gone->clear();
}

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
    cancel();
    // The server forgot its statements with the connection.
    m_catalogue.clear();
    m_checkReady = false;
    m_gone->clear();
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
    cancel();
    if (PGconn *c = static_cast<PGconn *>(pgHandle()); c && PQstatus(c) == CONNECTION_OK)
        for (const QByteArray &name : std::as_const(m_catalogue))
            PQclear(PQexec(c, ("DEALLOCATE " + name).constData()));
    m_catalogue.clear();
}

void PostgresEngine::addResultError(PGresult *r)
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    const char *state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
    addStateError(state ? QString::fromLatin1(state) : QString(), text.isEmpty() && c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : text);
}

bool PostgresEngine::prepareOn(const QByteArray &name, const QByteArray &sql)
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    PGresult *r = PQprepare(c, name.constData(), sql.constData(), 0, nullptr);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        addResultError(r);
    PQclear(r);
    return ok;
}

// The catalogue query of a stored query, prepared on the server under a name of its own.
const QByteArray *PostgresEngine::catalogueStatement(const QString &queryName)
{
    if (auto it = m_catalogue.constFind(queryName); it != m_catalogue.constEnd())
        return &*it;
    const QByteArray name = "zv_cat_" + QByteArray::number(m_catalogue.size() + 1);
    if (!prepareOn(name, catalogueSql(queryName)))
        return nullptr;
    return &*m_catalogue.insert(queryName, name);
}

bool PostgresEngine::prepareStored(DbStoredQuery &p)
{
    auto s = std::make_unique<PgStatement>();
    s->name = "zv_q_" + QByteArray::number(++m_serial);
    s->sql = positional(p.sql, p.params, &s->places).toUtf8();
    if (!prepareOn(s->name, s->sql))
        return false;
    s->md5 = QCryptographicHash::hash(p.sql.toUtf8(), QCryptographicHash::Md5).toHex();
    s->signature = signatureOf(p.params);
    s->gone = m_gone;
    p.native = std::move(s);
    return true;
}

// The catalogue query prepared on the server under a name of its own.
bool PostgresEngine::catalogue(const QString &queryName, QList<ParamDecl> *out)
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    const QByteArray *stmt = catalogueStatement(queryName);
    if (!stmt)
        return false;
    PGresult *r = PQexecPrepared(c, stmt->constData(), 0, nullptr, nullptr, nullptr, 0);
    if (!r || PQresultStatus(r) != PGRES_TUPLES_OK) {
        addResultError(r);
        PQclear(r);
        return false;
    }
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

// One round trip: the catalogue query, the check that the catalogue still
// holds what the statement was prepared from, and the statement itself go in
// one pipeline. Inside a transaction the check runs in a savepoint, so that a
// stale statement leaves the transaction as it was; the statement itself
// runs outside it, so that its failure spoils the transaction as any other.
DbEngine::Start PostgresEngine::start(DbStoredQuery &p, const QVector<QVariant> &binds, const DbTarget &target)
{
    cancel();
    PGconn *c = static_cast<PGconn *>(pgHandle());
    if (!c) {
        reportLost();
        return Start::Failed;
    }
    // What the driver's own statements left unread (it reads them before its
    // next one) would stop the pipeline from starting.
    while (PGresult *left = PQgetResult(c))
        PQclear(left);
    // A refusal at prepare time is the call's failure.
    const QByteArray *catalogue = catalogueStatement(p.name);
    if (!catalogue)
        return Start::Stale;
    if (!m_checkReady && !(m_checkReady = prepareOn("zv_check", kCheckSql)))
        return Start::Stale;
    if (!p.native && !prepareStored(p))
        return Start::Failed;
    const auto &s = static_cast<const PgStatement &>(*p.native);

    QList<QByteArray> texts(s.places.size());
    QVarLengthArray<const char *, 16> values(s.places.size());
    for (int i = 0; i < s.places.size(); ++i) {
        const int k = s.places[i];
        values[i] = k >= 0 && valueText(binds[k], &texts[i]) ? texts[i].constData() : nullptr;
    }
    const QByteArray name = p.name.toUtf8();
    const char *check[3] = {name.constData(), s.md5.constData(), s.signature.constData()};
    const bool inTransaction = PQtransactionStatus(c) == PQTRANS_INTRANS;
    const QList<QByteArray> gone = PQtransactionStatus(c) == PQTRANS_IDLE ? std::exchange(*m_gone, {}) : QList<QByteArray>();

    bool sent = PQenterPipelineMode(c) == 1;
    // Statements the connection forgot, in a part of their own: their failure stops nothing else.
    for (const QByteArray &g : gone)
        sent = sent && PQsendQueryParams(c, ("DEALLOCATE " + g).constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (!gone.isEmpty())
        sent = sent && PQpipelineSync(c);
    if (inTransaction)
        sent = sent && PQsendQueryParams(c, "SAVEPOINT zv_call", 0, nullptr, nullptr, nullptr, nullptr, 0);
    sent = sent && PQsendQueryPrepared(c, catalogue->constData(), 0, nullptr, nullptr, nullptr, 0);
    sent = sent && PQsendQueryPrepared(c, "zv_check", 3, check, nullptr, nullptr, 0);
    if (inTransaction)
        sent = sent && PQsendQueryParams(c, "RELEASE SAVEPOINT zv_call", 0, nullptr, nullptr, nullptr, nullptr, 0);
    // A list is planned for the filters it is given: its optional filters
    // ("empty selects everything") make a plan made once for any value read
    // far more rows than needed. Other calls use the statement prepared.
    if (target.text)
        sent = sent && PQsendQueryParams(c, s.sql.constData(), int(values.size()), nullptr, values.constData(), nullptr, nullptr, 0);
    else
        sent = sent && PQsendQueryPrepared(c, s.name.constData(), int(values.size()), values.constData(), nullptr, nullptr, 0);
    sent = sent && PQpipelineSync(c);
    m_open = Open{true, target, false, false};
    if (!sent) {
        addResultError(nullptr);
        endPipeline();
        return Start::Failed;
    }

    const QDeadlineTimer always(QDeadlineTimer::Forever);
    // What came before the statement's own results.
    for (int i = 0; i < gone.size(); ++i)
        while (PGresult *r = next(always, nullptr))
            PQclear(r);
    if (!gone.isEmpty())
        PQclear(next(always, nullptr));  // their sync
    // Each statement before the stored one: its rows (perhaps one by one,
    // when the driver's last query left single-row mode set), then its end.
    // Only a server error there stops the pipeline, and with it the stored
    // statement: a failed check (division by zero) says the statement is
    // stale; another error goes to the caller, who asks the catalogue again.
    bool stale = false, failed = false;
    auto step = [&](const std::function<void(PGresult *)> &rows) {
        for (PGresult *r = next(always, nullptr); r; r = next(always, nullptr)) {
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_TUPLES_OK || st == PGRES_SINGLE_TUPLE) {
                if (rows)
                    rows(r);
            } else if (st == PGRES_FATAL_ERROR && !stale && !failed) {
                const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                if (state && qstrcmp(state, "22012") == 0) {
                    stale = true;
                } else {
                    addResultError(r);
                    failed = true;
                }
            }
            PQclear(r);
        }
    };
    if (inTransaction)
        step({});
    QStringList listed;
    step([&](PGresult *r) {
        for (int i = 0; i < PQntuples(r); ++i)
            listed << QString::fromUtf8(PQgetvalue(r, i, 0));
    });
    step({});
    if (inTransaction)
        step({});
    if (stale || failed) {
        // Nothing ran; what the failed check spoiled is undone.
        endPipeline();
        if (inTransaction && PQtransactionStatus(c) == PQTRANS_INERROR) {
            PQclear(PQexec(c, "ROLLBACK TO SAVEPOINT zv_call"));
            PQclear(PQexec(c, "RELEASE SAVEPOINT zv_call"));
        }
        if (failed && PQstatus(c) == CONNECTION_BAD)
            return Start::Failed;
        // The caller asks the catalogue again and hears from it what went wrong.
        if (failed)
            m_cnn.clearErrors();
        return Start::Stale;
    }
    // The statement has run: the catalogue's parameters, told apart from the
    // command's only when the check missed it, send the next call to the
    // catalogue, and this one goes on.
    QStringList known;
    for (const ParamDecl &d : std::as_const(p.params))
        known << d.name;
    listed.sort();
    known.sort();
    if (listed != known)
        p.outdated = true;
    // A grid's rows one by one as they come, so that the first of them show early.
    if (target.text)
        PQsetSingleRowMode(c);
    if (target.rows) {
        target.rows->columns.clear();
        target.rows->rows.clear();
    }
    return Start::Ok;
}

// The next result, waiting for it no longer than the deadline; null when
// there is none (or none came in time: then waiting is set).
PGresult *PostgresEngine::next(const QDeadlineTimer &deadline, bool *waiting)
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    if (waiting)
        *waiting = false;
    if (deadline.isForever())
        return PQgetResult(c);
    while (PQisBusy(c)) {
        const qint64 left = deadline.remainingTime();
        pollfd pfd{PQsocket(c), POLLIN, 0};
        if (left == 0 || ::poll(&pfd, 1, int(left)) <= 0) {
            if (waiting)
                *waiting = true;
            return nullptr;
        }
        if (!PQconsumeInput(c))
            break;
    }
    return PQgetResult(c);
}

// Reads every result up to the pipeline's end and leaves pipeline mode.
void PostgresEngine::endPipeline()
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    m_open = Open{};
    if (!c || PQpipelineStatus(c) == PQ_PIPELINE_OFF)
        return;
    for (int nulls = 0; PQstatus(c) == CONNECTION_OK;) {
        PGresult *r = PQgetResult(c);
        if (!r) {
            // Two ends in a row with nothing queued: the pipeline is through.
            if (++nulls > 1 && PQexitPipelineMode(c))
                break;
            continue;
        }
        nulls = 0;
        const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (sync && PQexitPipelineMode(c))
            break;
    }
    PQexitPipelineMode(c);
}

void PostgresEngine::rowOut(PGresult *r, int row)
{
    const int n = PQnfields(r);
    if (DbTextSink *text = m_open.target.text) {
        m_text.clear();
        QVarLengthArray<size_t, 33> ends(n);
        for (int i = 0; i < n; ++i) {
            cellText(m_text, r, row, i);
            ends[i] = m_text.size();
        }
        QVarLengthArray<QStringView, 32> views(n);
        size_t from = 0;
        for (int i = 0; i < n; ++i) {
            views[i] = QStringView(m_text.data() + from, qsizetype(ends[i] - from));
            from = ends[i];
        }
        text->row(views.constData(), n);
    } else if (DbRows *rows = m_open.target.rows) {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = cellValue(r, row, i);
        if (rows->onRow)
            rows->onRow(values);
        else
            rows->rows.append(std::move(values));
    }
}

DbEngine::Step PostgresEngine::read(int maxRows, const QDeadlineTimer &deadline)
{
    if (!m_open.active)
        return Step::End;
    int read = 0;
    for (;;) {
        bool waiting = false;
        PGresult *r = next(deadline, &waiting);
        if (waiting)
            return Step::More;
        if (!r) {
            // The statement's results are through; its sync follows.
            const bool failed = m_open.failed;
            endPipeline();
            return failed ? Step::Failed : Step::End;
        }
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK) {
            if (!m_open.columnsTold) {
                m_open.columnsTold = true;
                const QStringList names = columnNames(r);
                if (m_open.target.text)
                    m_open.target.text->columns(names);
                if (m_open.target.rows)
                    m_open.target.rows->columns = names;
            }
            for (int i = 0; i < PQntuples(r); ++i)
                rowOut(r, i);
            read += PQntuples(r);
        } else if (st != PGRES_COMMAND_OK && !m_open.failed) {
            addResultError(r);
            m_open.failed = true;
        }
        PQclear(r);
        if (!m_open.failed && ((maxRows > 0 && read >= maxRows) || (!deadline.isForever() && deadline.hasExpired())))
            return Step::More;
    }
}

// Stops the statement being read: what already came is thrown away, what
// the server still works on is cancelled.
void PostgresEngine::cancel()
{
    if (!m_open.active)
        return;
    PGconn *c = static_cast<PGconn *>(pgHandle());
    if (c && PQstatus(c) == CONNECTION_OK) {
        PQconsumeInput(c);
        while (!PQisBusy(c)) {
            PGresult *r = PQgetResult(c);
            if (!r)
                break;
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync) {
                m_open = Open{};
                PQexitPipelineMode(c);
                return;
            }
        }
        if (PGcancel *k = PQgetCancel(c)) {
            char why[256];
            PQcancel(k, why, int(sizeof why));
            PQfreeCancel(k);
        }
    }
    endPipeline();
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
