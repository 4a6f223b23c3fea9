#include "DbConnection.h"
#include "Accounts.h"
#include "Workgroup.h"
#include "HuCollation.h"
#include "HuFormat.h"
#include "UiServices.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <cmath>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

// Rights of the account that opened an embedded connection, for the authorizer.
struct SqliteRights
{
    Workgroup::Account account;
    bool admin = false;
};

struct DbConnection::Columns
{
    bool known = false;
    QStringList names;
    QVector<bool> isDate;
};

struct DbConnection::Prepared
{
    QString sql;
    QList<ParamDecl> params;
    std::unique_ptr<QSqlQuery> query;
    Columns columns;  // a prepared statement's result shape does not change
    QVector<int> sizes;  // per parameter: the character size of the column it writes, 0 when none
    // The embedded engine runs the statement straight on its handle: a row
    // read through the driver costs more than the engine's own work on it.
    sqlite3_stmt *stmt = nullptr;
    QVector<int> places;  // per placeholder of stmt: the parameter it takes, -1 when none
    ~Prepared() { sqlite3_finalize(stmt); }
};

namespace {

QAtomicInt g_counter;
QAtomicInt g_busyTimeout(15000);

const QString kLostInTransaction =
    QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel. A megkezdett tranzakció nem fejeződött be, "
                   "a módosítások nem kerültek mentésre.");
const QString kLost = QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel, a művelet nem fejeződött be.");

// Characters as the engines count them: code points, not UTF-16 units.
int charCount(const QString &s)
{
    int n = 0;
    for (QChar c : s)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

// The n of a declared VARCHAR(n) / CHAR(n) column type.
int declaredSize(const QString &decl)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(?:N?VAR)?CHAR(?:ACTER)?(?:\\s+VARYING)?\\s*\\(\\s*(\\d+)\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(decl);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

const char *kCatalogueText =
    "SELECT MSysQueries.Name1 AS Nev, MSysQueries.Flag AS Tipus FROM MSysObjects "
    "INNER JOIN MSysQueries ON MSysObjects.Id = MSysQueries.ObjectId "
    "WHERE MSysObjects.Name='%1' AND MSysQueries.Attribute=2";

bool isCatalogueTable(const char *t)
{
    return t && (sqlite3_stricmp(t, "MSysObjects") == 0 || sqlite3_stricmp(t, "MSysQueries") == 0);
}

// The JSON table functions read nothing but their argument (a list of keys
// bound as one text).
bool isJsonTableFunction(const char *t)
{
    return t && (sqlite3_stricmp(t, "json_each") == 0 || sqlite3_stricmp(t, "json_tree") == 0);
}

// Every statement of an embedded connection passes here at prepare time.
int authorizer(void *ud, int action, const char *a1, const char *a2, const char *dbName, const char *)
{
    const auto *r = static_cast<const SqliteRights *>(ud);
    const bool workgroupDb = dbName && sqlite3_stricmp(dbName, "wg") == 0;
    auto tableMask = [&](const char *table) {
        if (workgroupDb)
            return 0;
        return r->admin ? 15 : r->account.maskFor(QString::fromUtf8(table));
    };
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        if (workgroupDb) {
            // Login names and groups are readable with the right on the ZVUSERS list; the password hashes never are.
            if (!r->admin && !(r->account.maskFor(QStringLiteral("ZVUSERS")) & 1))
                return SQLITE_DENY;
            if (a1 && sqlite3_stricmp(a1, "Users") == 0 && a2
                && (sqlite3_stricmp(a2, "Name") == 0 || sqlite3_stricmp(a2, "GroupName") == 0))
                return SQLITE_OK;
            if (a1 && sqlite3_stricmp(a1, "Groups") == 0)
                return SQLITE_OK;
            return SQLITE_DENY;
        }
        if (isCatalogueTable(a1) || isJsonTableFunction(a1) || (a1 && sqlite3_strnicmp(a1, "sqlite_", 7) == 0))
            return SQLITE_OK;
        return (tableMask(a1) & 1) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_UPDATE:
        // sqlite_master: setting up a table function (json_each) asks for it,
        // though nothing is written; a statement cannot change that table.
        if (a1 && (sqlite3_stricmp(a1, "sqlite_sequence") == 0 || sqlite3_stricmp(a1, "sqlite_master") == 0))
            return SQLITE_OK;
        return (tableMask(a1) & 2) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_INSERT:
        if (a1 && sqlite3_stricmp(a1, "sqlite_sequence") == 0)
            return SQLITE_OK;
        return (tableMask(a1) & 4) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_DELETE:
        if (a1 && sqlite3_stricmp(a1, "sqlite_sequence") == 0)
            return SQLITE_OK;
        return (tableMask(a1) & 8) ? SQLITE_OK : SQLITE_DENY;
    default:
        // Schema changes, pragmas, attach: administrators only.
        return (r->admin && !workgroupDb) ? SQLITE_OK : SQLITE_DENY;
    }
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

QString quotePgOption(const QString &v)
{
    QString e = v;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    e.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + e + QLatin1Char('\'');
}

bool fitsInt(qint64 v, qint64 lo, qint64 hi) { return v >= lo && v <= hi; }

// yyyy-MM-dd at the start of the embedded engine's date text.
QDate isoDate(const QString &t)
{
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return QDate::fromString(t.left(10), Qt::ISODate);
    auto num = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            const int d = t[i].unicode() - '0';
            if (d < 0 || d > 9)
                return -1;
            v = v * 10 + d;
        }
        return v;
    };
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

QVariant normalise(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const qint64 n = v.toLongLong();
        return fitsInt(n, INT_MIN, INT_MAX) ? QVariant(int(n)) : QVariant(n);
    }
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QDateTime:
        return QVariant(v.toDateTime().date());
    default:
        return v;
    }
}

QString typeName(quint8 type)
{
    switch (type) {
    case FieldType::Int16: return QStringLiteral("16 bites egész");
    case FieldType::Int32: return QStringLiteral("32 bites egész");
    case FieldType::Double: return QStringLiteral("szám");
    case FieldType::Date: return QStringLiteral("dátum");
    default: return QStringLiteral("szöveg");
    }
}

} // namespace

DbConnection::DbConnection()
    : m_name(QStringLiteral("zv_conn_%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
}

DbConnection::~DbConnection() { close(); }

DbConnection::Engine DbConnection::engineFor(const QString &driver)
{
    if (driver.compare(sqliteDriverName(), Qt::CaseInsensitive) == 0)
        return Engine::Sqlite;
    if (driver.compare(postgresDriverName(), Qt::CaseInsensitive) == 0)
        return Engine::Postgres;
    return Engine::Unusable;
}

bool DbConnection::isValidName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(name).hasMatch();
}

void DbConnection::addError(qint64 number, const QString &description, qint64 nativeError)
{
    m_errors.append(DbError{number, description, nativeError});
}

qint64 DbConnection::classifySqlite(int code)
{
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return NativeCode::Duplicate;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return NativeCode::Related;
    case SQLITE_AUTH:
        return NativeCode::NoPermission;
    default:
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
            return NativeCode::Busy;
        return code;
    }
}

qint64 DbConnection::classifyPostgres(const QString &state)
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
    return sqlStateNumber(state);
}

void DbConnection::addSqlError(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (m_engine == Engine::Sqlite) {
        int code = e.nativeErrorCode().toInt();
        if (sqlite3 *h = sqliteHandle()) {
            const int ext = sqlite3_extended_errcode(h);
            if ((ext & 0xff) == (code & 0xff) && ext != code)
                code = ext;
        }
        addError(code, text, classifySqlite(code));
    } else {
        addPgError(e.nativeErrorCode(), text);
    }
}

void DbConnection::addPgError(const QString &state, QString text)
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    if (m_farewell || !c || PQstatus(c) == CONNECTION_BAD) {
        // The driver's text for a broken connection says little; a transaction on it is gone.
        if (m_level > 0) {
            if (!m_cutOff)
                addError(NativeCode::ConnectionLost, kLostInTransaction, NativeCode::ConnectionLost);
            m_cutOff = true;
        } else {
            addError(NativeCode::ConnectionLost, kLost, NativeCode::ConnectionLost);
        }
        return;
    }
    if (!state.isEmpty())
        text = QStringLiteral("[%1] %2").arg(state, text);
    addError(state.isEmpty() ? 8006 : sqlStateNumber(state), text, state.isEmpty() ? 8006 : classifyPostgres(state));
}

bool DbConnection::open(const Settings &s)
{
    close();
    clearErrors();
    m_engine = engineFor(s.driver);
    const char *plugin = m_engine == Engine::Sqlite ? "QSQLITE" : "QPSQL";
    if (m_engine == Engine::Unusable || !QSqlDatabase::isDriverAvailable(QLatin1String(plugin))) {
        addError(0, QStringLiteral("A(z) '%1' adatbázis driver nem használható.").arg(s.driver),
                 NativeCode::DriverUnusable);
        m_engine = Engine::Unusable;
        return false;
    }
    const bool ok = m_engine == Engine::Sqlite ? openSqlite(s) : openPostgres(s);
    if (!ok)
        close();
    return ok;
}

bool DbConnection::openForInstall(const Settings &s)
{
    close();
    clearErrors();
    m_engine = engineFor(s.driver);
    if (m_engine == Engine::Postgres)
        return open(s);
    if (m_engine != Engine::Sqlite || !QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        addError(0, QStringLiteral("A(z) '%1' adatbázis driver nem használható.").arg(s.driver),
                 NativeCode::DriverUnusable);
        m_engine = Engine::Unusable;
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(s.database);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
    if (!m_db.open()) {
        addSqlError(m_db.lastError());
        close();
        return false;
    }
    sqlite3_extended_result_codes(sqliteHandle(), 1);
    if (!registerCollation() || !execSimple(QStringLiteral("PRAGMA foreign_keys=ON"))
        || !execSimple(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        close();
        return false;
    }
    m_user = s.user;
    m_group = QStringLiteral("admin");
    return true;
}

QString DbConnection::pgDatabaseName(const QString &conninfo)
{
    QString name;
    char *err = nullptr;
    if (PQconninfoOption *opts = PQconninfoParse(conninfo.toUtf8().constData(), &err)) {
        for (PQconninfoOption *o = opts; o->keyword; ++o)
            if (o->val && qstrcmp(o->keyword, "dbname") == 0)
                name = QString::fromUtf8(o->val);
        PQconninfoFree(opts);
    }
    PQfreemem(err);
    return name;
}

QString DbConnection::pgWithDatabase(const QString &conninfo, const QString &dbname)
{
    QStringList parts;
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    PQfreemem(err);
    if (!opts)
        return conninfo;
    for (PQconninfoOption *o = opts; o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "dbname") != 0)
            parts << QString::fromUtf8(o->keyword) + QLatin1Char('=') + quotePgOption(QString::fromUtf8(o->val));
    PQconninfoFree(opts);
    parts << QStringLiteral("dbname=") + quotePgOption(dbname);
    return parts.join(QLatin1Char(' '));
}

bool DbConnection::openSqlite(const Settings &s)
{
    if (!QFileInfo(s.database).isFile()) {
        addError(NativeCode::DatabaseMissing,
                 QStringLiteral("Az adatbázis-fájl nem található: %1").arg(s.database),
                 NativeCode::DatabaseMissing);
        return false;
    }
    auto rights = std::make_unique<SqliteRights>();
    QString why;
    switch (Workgroup::verify(s.workgroup, s.user, s.password, &rights->account, &why)) {
    case Workgroup::Result::Ok:
        break;
    case Workgroup::Result::Refused:
        addError(NativeCode::LoginRefused, why, NativeCode::LoginRefused);
        return false;
    case Workgroup::Result::NoFile:
        addError(NativeCode::WorkgroupMissing, why, NativeCode::WorkgroupMissing);
        return false;
    case Workgroup::Result::Failed:
        addError(NativeCode::WorkgroupMissing, why, NativeCode::WorkgroupMissing);
        return false;
    }
    rights->admin = rights->account.group == QLatin1String("admin");

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    // mode=rw: a missing file is an error, never a new empty database.
    m_db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(s.database).absoluteFilePath()).toString(QUrl::FullyEncoded)
                         + QStringLiteral("?mode=rw"));
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
    if (!m_db.open()) {
        addSqlError(m_db.lastError());
        return false;
    }
    sqlite3 *h = sqliteHandle();
    sqlite3_extended_result_codes(h, 1);
    if (!registerCollation() || !execSimple(QStringLiteral("PRAGMA foreign_keys=ON"))
        || !execSimple(QStringLiteral("PRAGMA journal_mode=WAL")))
        return false;
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS wg"));
        q.addBindValue(QUrl::fromLocalFile(QFileInfo(s.workgroup).absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=ro"));
        if (!q.exec()) {
            addSqlError(q.lastError());
            return false;
        }
    }
    m_rights = std::move(rights);
    sqlite3_set_authorizer(h, authorizer, m_rights.get());
    m_user = m_rights->account.name;
    m_group = m_rights->account.group;
    return true;
}

// The views and stored queries order names with the Hungarian collation;
// without it a statement that uses one does not even prepare.
bool DbConnection::registerCollation()
{
    sqlite3 *h = sqliteHandle();
    if (HuCollation::registerOn(h))
        return true;
    const int ext = h ? sqlite3_extended_errcode(h) : SQLITE_ERROR;
    addError(ext, QStringLiteral("A magyar rendezési szabály nem regisztrálható: %1")
                      .arg(h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString()),
             classifySqlite(ext));
    return false;
}

bool DbConnection::openPostgres(const Settings &s)
{
    char *err = nullptr;
    PQconninfoOption *opts = PQconninfoParse(s.database.toUtf8().constData(), &err);
    if (!opts) {
        addError(8001, QStringLiteral("Hibás adatbázis-kapcsolat leírás: %1")
                           .arg(err ? QString::fromUtf8(err).trimmed() : QString()), 8001);
        PQfreemem(err);
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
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
        if (key == QLatin1String("host"))
            m_db.setHostName(val);
        else if (key == QLatin1String("port"))
            m_db.setPort(val.toInt());
        else if (key == QLatin1String("dbname"))
            m_db.setDatabaseName(val);
        else {
            if (key == QLatin1String("connect_timeout"))
                timeout = true;
            options << key + QLatin1Char('=') + quotePgOption(val);
        }
    }
    PQconninfoFree(opts);
    if (!timeout)
        options << QStringLiteral("connect_timeout=10");
    m_db.setConnectOptions(options.join(QLatin1Char(';')));
    // Each database has its own roles; login names ignore letter case.
    m_db.setUserName(s.serverAccount ? s.user : Accounts::PgLoginRole(m_db.databaseName(), s.user));
    m_db.setPassword(s.password);
    if (!m_db.open()) {
        const QSqlError e = m_db.lastError();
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
        const qint64 native = classifyPostgres(state);
        addError(native == NativeCode::LoginRefused ? native : sqlStateNumber(state),
                 QStringLiteral("[%1] %2").arg(state, text), native);
        return false;
    }
    if (!pgSetup())
        return false;
    m_user = s.user.toLower();
    m_group = Accounts::PgCurrentGroup(*this, m_db.databaseName());
    // A role outside the database's groups is no account of it.
    if (m_errors.isEmpty() && m_group.isEmpty() && !s.serverAccount)
        addError(NativeCode::LoginRefused, QStringLiteral("Nem megfelelő felhasználói név vagy jelszó."), NativeCode::LoginRefused);
    if (!m_errors.isEmpty())
        return false;
    m_reconnectable = true;
    return true;
}

// What every server connection needs, at login and after a reconnect.
bool DbConnection::pgSetup()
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
                    static_cast<DbConnection *>(self)->m_farewell = true;
            },
            this);
    // A save waiting on another workstation's lock gives up as the embedded engine does.
    return execSimple(QStringLiteral("SET statement_timeout = %1").arg(std::max(15000, busyTimeout())))
           && execSimple(QStringLiteral("SET lock_timeout = %1").arg(busyTimeout()));
}

void DbConnection::setBusyTimeout(int ms) { g_busyTimeout.storeRelaxed(std::max(1, ms)); }
int DbConnection::busyTimeout() { return g_busyTimeout.loadRelaxed(); }

// True when the server is gone. An idle connection has nothing to read; data
// or end of file on it is the server's farewell (shut down, restarted, killed).
bool DbConnection::pgConnectionLost()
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

// Opens a lost server connection again with the account it was opened with, once
// per call. Never inside a transaction: that one is lost, and it is reported.
bool DbConnection::recover()
{
    if (m_level > 0) {
        if (!m_cutOff)
            addError(NativeCode::ConnectionLost, kLostInTransaction, NativeCode::ConnectionLost);
        m_cutOff = true;
        return false;
    }
    m_statements.clear();
    m_catalogue.clear();
    m_pgCatalogue.clear();  // the server forgot its statements with the connection
    m_db.close();
    if (!m_db.open() || !pgSetup()) {
        const QSqlError e = m_db.lastError();
        const QString why = e.databaseText().trimmed().isEmpty() ? e.driverText().trimmed() : e.databaseText().trimmed();
        addError(NativeCode::ConnectionLost,
                 QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel, és az újrakapcsolódás nem sikerült.")
                     + (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)),
                 NativeCode::ConnectionLost);
        m_db.close();
        return false;
    }
    if (m_notice)
        m_notice(reconnectedNotice());
    return true;
}

void DbConnection::dropStatements()
{
    m_statements.clear();
    m_catalogue.clear();
    for (sqlite3_stmt *st : std::as_const(m_sqliteCatalogue))
        sqlite3_finalize(st);
    m_sqliteCatalogue.clear();
    if (PGconn *c = static_cast<PGconn *>(pgHandle()); c && PQstatus(c) == CONNECTION_OK)
        for (const QByteArray &name : std::as_const(m_pgCatalogue))
            PQclear(PQexec(c, ("DEALLOCATE " + name).constData()));
    m_pgCatalogue.clear();
}

void DbConnection::close()
{
    dropStatements();
    m_level = 0;
    levelChanged();
    m_reconnectable = false;
    m_cutOff = false;
    m_farewell = false;
    if (m_db.isValid()) {
        if (sqlite3 *h = sqliteHandle())
            sqlite3_set_authorizer(h, nullptr, nullptr);
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_rights.reset();
    m_user.clear();
    m_group.clear();
}

bool DbConnection::requireOpen()
{
    if (m_reconnectable && m_engine == Engine::Postgres && (!isOpen() || pgConnectionLost()))
        return recover();
    if (isOpen())
        return true;
    addError(NativeCode::NotConnected, QStringLiteral("Nincs nyitott adatbázis-kapcsolat."), NativeCode::NotConnected);
    return false;
}

bool DbConnection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

sqlite3 *DbConnection::sqliteHandle() const
{
    if (m_engine != Engine::Sqlite || !m_db.isValid() || !m_db.driver())
        return nullptr;
    const QVariant v = m_db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

void *DbConnection::pgHandle() const
{
    if (m_engine != Engine::Postgres || !m_db.isValid() || !m_db.driver())
        return nullptr;
    const QVariant v = m_db.driver()->handle();
    if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
        return *static_cast<void *const *>(v.constData());
    return nullptr;
}

void DbConnection::resetStatementCache()
{
    dropStatements();
}

bool DbConnection::execSimple(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        addSqlError(q.lastError());
        return false;
    }
    q.finish();
    return true;
}

bool DbConnection::readAll(QSqlQuery &q, DbRows *rows, Columns *cache)
{
    Columns local;
    Columns &cols = cache ? *cache : local;
    if (!cols.known) {
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        cols.names.clear();
        for (int i = 0; i < n; ++i)
            cols.names << rec.fieldName(i);
        cols.isDate = QVector<bool>(n, false);
        if (m_engine == Engine::Sqlite) {
            // The embedded engine keeps dates as ISO text; the declared column type tells them apart.
            const QVariant h = q.result()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) {
                sqlite3_stmt *st = *static_cast<sqlite3_stmt *const *>(h.constData());
                for (int i = 0; i < n && st; ++i) {
                    const char *decl = sqlite3_column_decltype(st, i);
                    cols.isDate[i] = decl && (sqlite3_stricmp(decl, "DATE") == 0 || sqlite3_stricmp(decl, "DATETIME") == 0);
                }
            }
        }
        // Known only once the statement has run; a statement without columns may still be an action.
        cols.known = n > 0 || q.isActive();
    }
    const int n = cols.names.size();
    const QVector<bool> &isDate = cols.isDate;
    if (rows) {
        rows->columns = cols.names;
        rows->rows.clear();
    }
    QVector<QVariant> reused;
    if (rows && rows->onRow)
        reused.resize(n);
    while (q.next()) {
        if (!rows)
            continue;
        if (rows->onRow) {
            for (int i = 0; i < n; ++i) {
                QVariant v = normalise(q.value(i));
                if (isDate[i] && v.isValid() && v.metaType().id() == QMetaType::QString)
                    v = isoDate(v.toString());
                reused[i] = std::move(v);
            }
            rows->onRow(reused);
            continue;
        }
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = normalise(q.value(i));
            if (isDate[i] && v.isValid() && v.metaType().id() == QMetaType::QString)
                v = isoDate(v.toString());
            row[i] = v;
        }
        rows->rows.append(std::move(row));
    }
    const QSqlError e = q.lastError();
    q.finish();
    if (e.isValid()) {
        addSqlError(e);
        return false;
    }
    return true;
}

bool DbConnection::execRaw(const QString &sql, const QVariantList &binds, DbRows *rows)
{
    if (!requireOpen())
        return false;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ok = ok && q.exec();
    }
    if (!ok) {
        addSqlError(q.lastError());
        return false;
    }
    return readAll(q, rows);
}

bool DbConnection::catalogueParams(const QString &queryName, QList<ParamDecl> *out)
{
    if (!requireOpen())
        return false;
    if (!isValidName(queryName)) {
        addError(NativeCode::InvalidName, QStringLiteral("Érvénytelen lekérdezésnév: '%1'").arg(queryName),
                 NativeCode::InvalidName);
        return false;
    }
    if (m_engine == Engine::Sqlite)
        return sqliteCatalogue(queryName, out);
    if (m_engine == Engine::Postgres && pgHandle())
        return pgCatalogue(queryName, out);
    std::shared_ptr<QSqlQuery> &q = m_catalogue[queryName];
    if (!q) {
        q = std::make_shared<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(QString::fromLatin1(kCatalogueText).arg(queryName))) {
            addSqlError(q->lastError());
            m_catalogue.remove(queryName);
            return false;
        }
    }
    if (!q->exec()) {
        addSqlError(q->lastError());
        q->finish();
        return false;
    }
    if (out)
        out->clear();
    while (q->next())
        if (out)
            out->append(ParamDecl{q->value(0).toString(), quint8(q->value(1).toInt())});
    const QSqlError e = q->lastError();
    q->finish();
    if (e.isValid()) {
        addSqlError(e);
        return false;
    }
    return true;
}

// The same catalogue query straight on the driver's handle: it runs before
// every call, so it must cost far less than the call itself.
bool DbConnection::sqliteCatalogue(const QString &queryName, QList<ParamDecl> *out)
{
    sqlite3 *h = sqliteHandle();
    sqlite3_stmt *&st = m_sqliteCatalogue[queryName];
    if (!st) {
        const QByteArray sql = QString::fromLatin1(kCatalogueText).arg(queryName).toUtf8();
        const int rc = sqlite3_prepare_v2(h, sql.constData(), sql.size(), &st, nullptr);
        if (rc != SQLITE_OK) {
            const int ext = sqlite3_extended_errcode(h);
            addError(ext, QString::fromUtf8(sqlite3_errmsg(h)), classifySqlite(ext));
            sqlite3_finalize(st);
            m_sqliteCatalogue.remove(queryName);
            return false;
        }
    }
    if (out)
        out->clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (out)
            out->append(ParamDecl{QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                                  quint8(sqlite3_column_int(st, 1))});
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        const int ext = sqlite3_extended_errcode(h);
        addError(ext, QString::fromUtf8(sqlite3_errmsg(h)), classifySqlite(ext));
        return false;
    }
    return true;
}

bool DbConnection::pgCatalogue(const QString &queryName, QList<ParamDecl> *out)
{
    PGconn *c = static_cast<PGconn *>(pgHandle());
    auto fail = [&](PGresult *r) {
        const QString state = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
        addPgError(state, text);
        PQclear(r);
        return false;
    };
    QByteArray &stmt = m_pgCatalogue[queryName];
    if (stmt.isEmpty()) {
        const QByteArray name = "zv_cat_" + QByteArray::number(m_pgCatalogue.size());
        const QByteArray sql = QString::fromLatin1(kCatalogueText).arg(queryName).toUtf8();
        PGresult *r = PQprepare(c, name.constData(), sql.constData(), 0, nullptr);
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
            m_pgCatalogue.remove(queryName);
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

DbConnection::Prepared *DbConnection::statement(const QString &queryName)
{
    if (auto it = m_statements.find(queryName); it != m_statements.end())
        return it->get();
    if (!requireOpen())
        return nullptr;
    DbRows text, params;
    if (!execRaw(QStringLiteral("SELECT Id, SqlText FROM MSysObjects WHERE Name = ?"), {queryName}, &text))
        return nullptr;
    if (text.rows.isEmpty()) {
        addError(NativeCode::UnknownQuery,
                 QStringLiteral("A(z) '%1' nevű tárolt lekérdezés nem található az adatbázisban.").arg(queryName),
                 NativeCode::UnknownQuery);
        return nullptr;
    }
    if (!execRaw(QStringLiteral("SELECT Name1, Flag FROM MSysQueries WHERE ObjectId = ? AND Attribute = 2 ORDER BY Seq"),
                 {text.rows[0][0]}, &params))
        return nullptr;
    auto p = std::make_shared<Prepared>();
    p->sql = text.rows[0][1].toString();
    for (const auto &r : params.rows)
        p->params.append(ParamDecl{r[0].toString(), quint8(r[1].toInt())});
    if (!learnSizes(p.get()))
        return nullptr;
    m_statements.insert(queryName, p);
    return p.get();
}

// A write query's parameter named as a text column of its table gets that
// column's size, so that both engines refuse the same values.
bool DbConnection::learnSizes(Prepared *p)
{
    p->sizes = QVector<int>(p->params.size(), 0);
    static const QRegularExpression target(
        QStringLiteral("^(?:\\s+|--[^\\n]*\\n)*(?:INSERT\\s+INTO|UPDATE)\\s+([A-Za-z0-9_]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = target.match(p->sql);
    if (!m.hasMatch())
        return true;
    const QString table = m.captured(1);
    QHash<QString, int> sizes;
    if (m_engine == Engine::Sqlite) {
        sqlite3 *h = sqliteHandle();
        const QByteArray t = table.toUtf8();
        for (const ParamDecl &d : std::as_const(p->params)) {
            const char *decl = nullptr;
            if (sqlite3_table_column_metadata(h, "main", t.constData(), d.name.toUtf8().constData(), &decl, nullptr,
                                              nullptr, nullptr, nullptr)
                    == SQLITE_OK
                && decl)
                sizes.insert(d.name.toLower(), declaredSize(QString::fromUtf8(decl)));
        }
    } else {
        DbRows r;
        if (!execRaw(QStringLiteral("SELECT attname, atttypmod - 4 FROM pg_attribute WHERE attrelid = to_regclass(?)"
                                    " AND attnum > 0 AND NOT attisdropped AND atttypmod > 4"
                                    " AND atttypid IN ('varchar'::regtype, 'bpchar'::regtype)"),
                     {table.toLower()}, &r))
            return false;
        for (const auto &row : std::as_const(r.rows))
            sizes.insert(row[0].toString().toLower(), row[1].toInt());
    }
    for (int i = 0; i < p->params.size(); ++i)
        p->sizes[i] = sizes.value(p->params[i].name.toLower());
    return true;
}

bool DbConnection::checkText(const Prepared &p, int index, const QVariant &v)
{
    if (v.metaType().id() != QMetaType::QString)
        return true;
    const QString name = p.params[index].name;
    const QString t = v.toString();
    if (t.contains(QChar(0))) {
        addError(NativeCode::TextHasNul,
                 QStringLiteral("A(z) '%1' mező értéke nem megengedett (nulla kódú) karaktert tartalmaz.").arg(name),
                 NativeCode::TextHasNul);
        return false;
    }
    const int max = p.sizes.value(index);
    const int n = max > 0 ? charCount(t) : 0;
    if (n > max) {
        addError(NativeCode::TextTooLong,
                 QStringLiteral("A(z) '%1' mező értéke túl hosszú: %2 karakter, legfeljebb %3 karakter fér el.")
                     .arg(name)
                     .arg(n)
                     .arg(max),
                 NativeCode::TextTooLong);
        return false;
    }
    return true;
}

bool DbConnection::hasQuery(const QString &queryName)
{
    return statement(queryName) != nullptr;
}

bool DbConnection::convertValue(const QVariant &in, quint8 type, QVariant *out)
{
    if (!in.isValid() || in.isNull()) {
        *out = QVariant();
        return true;
    }
    const int id = in.metaType().id();
    const bool isText = id == QMetaType::QString;
    switch (type) {
    case FieldType::Int16:
    case FieldType::Int32: {
        const qint64 lo = type == FieldType::Int16 ? -32768 : INT_MIN;
        const qint64 hi = type == FieldType::Int16 ? 32767 : INT_MAX;
        qint64 n = 0;
        bool ok = false;
        if (isText) {
            n = in.toString().toLongLong(&ok);
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = in.toDouble();
            ok = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18;
            n = qint64(d);
        } else if (in.canConvert<qlonglong>() && id != QMetaType::QDate) {
            n = in.toLongLong(&ok);
        }
        if (!ok || !fitsInt(n, lo, hi))
            return false;
        *out = int(n);
        return true;
    }
    case FieldType::Double: {
        double d = 0;
        bool ok = false;
        if (isText)
            ok = HuFormat::parseNumber(in.toString(), &d);
        else if (id != QMetaType::QDate && in.canConvert<double>())
            d = in.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return false;
        *out = d;
        return true;
    }
    case FieldType::Date: {
        QDate d;
        if (id == QMetaType::QDate)
            d = in.toDate();
        else if (id == QMetaType::QDateTime)
            d = in.toDateTime().date();
        else if (isText)
            d = HuFormat::parseDate(in.toString());
        if (!d.isValid())
            return false;
        *out = d;
        return true;
    }
    default:
        *out = isText ? in : QVariant(HuFormat::valueText(in));
        return true;
    }
}

// A stored query on the embedded engine: prepared once on the handle, its
// values bound and its rows read as the driver would give them.
bool DbConnection::sqliteRun(Prepared &p, const QVector<QVariant> &binds, DbRows *rows)
{
    sqlite3 *h = sqliteHandle();
    auto fail = [&] {
        const int ext = sqlite3_extended_errcode(h);
        addError(ext, QString::fromUtf8(sqlite3_errmsg(h)).trimmed(), classifySqlite(ext));
        return false;
    };
    if (!p.stmt) {
        const QByteArray sql = p.sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &p.stmt, &tail) != SQLITE_OK) {
            sqlite3_finalize(p.stmt);
            p.stmt = nullptr;
            return fail();
        }
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            sqlite3_finalize(p.stmt);
            p.stmt = nullptr;
            addError(SQLITE_ERROR, QStringLiteral("Unable to execute multiple statements at a time"), SQLITE_ERROR);
            return false;
        }
        const int n = sqlite3_bind_parameter_count(p.stmt);
        p.places = QVector<int>(n, -1);
        for (int i = 0; i < n; ++i) {
            const char *name = sqlite3_bind_parameter_name(p.stmt, i + 1);
            const QString s = name ? QString::fromUtf8(name + 1) : QString();
            for (int k = 0; k < p.params.size(); ++k)
                if (p.params[k].name.compare(s, Qt::CaseInsensitive) == 0)
                    p.places[i] = k;
        }
        const int cols = sqlite3_column_count(p.stmt);
        p.columns.names.clear();
        p.columns.isDate = QVector<bool>(cols, false);
        for (int i = 0; i < cols; ++i) {
            p.columns.names << QString::fromUtf8(sqlite3_column_name(p.stmt, i)).remove(QLatin1Char('"'));
            const char *decl = sqlite3_column_decltype(p.stmt, i);
            p.columns.isDate[i] = decl && (sqlite3_stricmp(decl, "DATE") == 0 || sqlite3_stricmp(decl, "DATETIME") == 0);
        }
        p.columns.known = true;
    }
    sqlite3_stmt *st = p.stmt;
    for (int i = 0; i < p.places.size(); ++i) {
        const int k = p.places[i];
        if (k < 0) {
            addError(SQLITE_RANGE, QStringLiteral("Parameter count mismatch"), SQLITE_RANGE);
            return false;
        }
        const QVariant &v = binds[k];
        int rc;
        switch (v.isValid() && !v.isNull() ? v.metaType().id() : QMetaType::UnknownType) {
        case QMetaType::UnknownType: rc = sqlite3_bind_null(st, i + 1); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool: rc = sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) {
            sqlite3_reset(st);
            return fail();
        }
    }
    const int n = p.columns.names.size();
    const QVector<bool> &isDate = p.columns.isDate;
    if (rows) {
        rows->columns = p.columns.names;
        rows->rows.clear();
    }
    QVector<QVariant> row(n);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!rows)
            continue;
        for (int i = 0; i < n; ++i) {
            QVariant v;
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: {
                const qint64 x = sqlite3_column_int64(st, i);
                v = fitsInt(x, INT_MIN, INT_MAX) ? QVariant(int(x)) : QVariant(x);
                break;
            }
            case SQLITE_FLOAT: v = sqlite3_column_double(st, i); break;
            case SQLITE_NULL: break;
            case SQLITE_BLOB:
                v = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                break;
            default: {
                const QString t = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                                    sqlite3_column_bytes(st, i));
                v = isDate[i] ? QVariant(isoDate(t)) : QVariant(t);
            }
            }
            row[i] = std::move(v);
        }
        if (rows->onRow)
            rows->onRow(row);
        else
            rows->rows.append(row);
    }
    if (rc != SQLITE_DONE) {
        const int ext = sqlite3_extended_errcode(h);
        const QString text = QString::fromUtf8(sqlite3_errmsg(h)).trimmed();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        addError(ext, text, classifySqlite(ext));
        return false;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return true;
}

// The call's values in the order the query declares its parameters, each
// converted to the declared type and checked against its column.
bool DbConnection::bindValues(Prepared &p, const QList<CParameter> &values, QVector<QVariant> *binds)
{
    binds->resize(p.params.size());
    for (int i = 0; i < p.params.size(); ++i) {
        const ParamDecl &d = p.params[i];
        QVariant given;
        for (const CParameter &b : values)
            if (b.Name.compare(d.name, Qt::CaseInsensitive) == 0) {
                given = b.Value;
                break;
            }
        QVariant &v = (*binds)[i];
        if (!convertValue(given, d.type, &v)) {
            addError(NativeCode::Conversion,
                     QStringLiteral("A(z) '%1' paraméter értéke ('%2') nem alakítható %3 típusra.")
                         .arg(d.name, given.toString(), typeName(d.type)),
                     NativeCode::Conversion);
            return false;
        }
        if (!checkText(p, i, v))
            return false;
        if (m_engine == Engine::Sqlite && v.metaType().id() == QMetaType::QDate)
            v = v.toDate().toString(Qt::ISODate);
    }
    return true;
}

bool DbConnection::call(const QString &queryName, const QList<CParameter> &values, DbRows *rows)
{
    Prepared *p = statement(queryName);
    if (!p)
        return false;
    QVector<QVariant> binds;
    if (!bindValues(*p, values, &binds))
        return false;
    if (m_engine == Engine::Sqlite && sqliteHandle())
        return sqliteRun(*p, binds, rows);
    // Prepared once per connection; a refusal at prepare time is the call's failure.
    if (!p->query) {
        auto q = std::make_unique<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(p->sql)) {
            addSqlError(q->lastError());
            return false;
        }
        p->query = std::move(q);
    }
    QSqlQuery &q = *p->query;
    for (int i = 0; i < p->params.size(); ++i)
        q.bindValue(QLatin1Char(':') + p->params[i].name, binds[i]);
    if (!q.exec()) {
        addSqlError(q.lastError());
        q.finish();
        return false;
    }
    return readAll(q, rows, &p->columns);
}

int DbConnection::beginTransaction()
{
    if (!requireOpen())
        return m_level;
    QString sql;
    if (m_level == 0)
        sql = m_engine == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                         : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ");
    else
        sql = QStringLiteral("SAVEPOINT zv_tr%1").arg(m_level + 1);
    if (execSimple(sql))
        ++m_level;
    levelChanged();
    return m_level;
}

bool DbConnection::commit()
{
    if (m_level <= 0)
        return false;
    if (m_level > 1) {
        const qsizetype reported = m_errors.size();
        bool ok = !m_cutOff && execSimple(QStringLiteral("RELEASE SAVEPOINT zv_tr%1").arg(m_level));
        if (PGconn *c = static_cast<PGconn *>(pgHandle()); !ok && !m_cutOff && c && PQtransactionStatus(c) == PQTRANS_INERROR) {
            // A failed statement spoiled the inner part and was reported then: undo
            // just that part, so that the outer transaction can still decide.
            m_errors.resize(reported);
            execSimple(QStringLiteral("ROLLBACK TO SAVEPOINT zv_tr%1").arg(m_level));
            execSimple(QStringLiteral("RELEASE SAVEPOINT zv_tr%1").arg(m_level));
        }
        --m_level;
        return ok;
    }
    m_level = 0;
    levelChanged();
    const bool reported = m_cutOff;
    m_cutOff = false;
    if (reported)
        return false;
    if (m_engine == Engine::Postgres && pgConnectionLost()) {
        addError(NativeCode::ConnectionLost, kLostInTransaction, NativeCode::ConnectionLost);
        return false;
    }
    if (PGconn *c = static_cast<PGconn *>(pgHandle()); c && PQtransactionStatus(c) == PQTRANS_INERROR) {
        // COMMIT of a failed transaction rolls back without an error; say so.
        execSimple(QStringLiteral("ROLLBACK"));
        return false;
    }
    // A failed statement can make the embedded engine roll the whole
    // transaction back; that statement was reported when it failed.
    if (sqlite3 *h = sqliteHandle(); h && sqlite3_get_autocommit(h))
        return false;
    m_level = 1;
    const bool ok = execSimple(QStringLiteral("COMMIT"));
    m_level = 0;
    m_cutOff = false;
    if (!ok && inEngineTransaction()) {
        // Only the COMMIT's own error is the user's business.
        const QList<DbError> keep = m_errors;
        execSimple(QStringLiteral("ROLLBACK"));
        m_errors = keep;
    }
    return ok;
}

bool DbConnection::inEngineTransaction() const
{
    if (sqlite3 *h = sqliteHandle())
        return !sqlite3_get_autocommit(h);
    if (PGconn *c = static_cast<PGconn *>(pgHandle()))
        return PQtransactionStatus(c) != PQTRANS_IDLE;  // a result still being read counts as open
    return false;
}

bool DbConnection::rollback()
{
    if (m_level <= 0)
        return false;
    if (m_cutOff) {
        // Lost with the connection: nothing is left to roll back.
        if (--m_level == 0)
            m_cutOff = false;
        levelChanged();
        return false;
    }
    bool ok;
    if (m_level > 1)
        ok = execSimple(QStringLiteral("ROLLBACK TO SAVEPOINT zv_tr%1").arg(m_level))
             && execSimple(QStringLiteral("RELEASE SAVEPOINT zv_tr%1").arg(m_level));
    else if (m_engine == Engine::Postgres && pgConnectionLost())
        ok = false;
    else
        ok = !inEngineTransaction() || execSimple(QStringLiteral("ROLLBACK"));
    --m_level;
    levelChanged();
    return ok;
}

void DbConnection::levelChanged()
{
    const bool held = m_level > 0;
    if (held == m_held)
        return;
    m_held = held;
    if (held)
        DbHolds::enter();
    else
        DbHolds::leave();
}
