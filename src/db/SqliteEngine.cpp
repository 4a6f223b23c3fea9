/*
 * Runs stored queries directly on a SQLite handle and, once open() has succeeded, holds each
 * statement to the rights of the account that logged in. open() checks the login against the
 * workgroup file, opens and sets up the database, attaches the workgroup file as wg and installs
 * the authorizer last. start() prepares a query on first use, checks it against the catalogue,
 * binds the values and leaves the statement in m_open; read() steps it in portions until finish()
 * resets it. One statement is open at a time, so start(), close() and dropStatements() first
 * cancel the one before.
 */
#include "SqliteEngine.h"
#include "HuCollation.h"
#include "Workgroup.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QUrl>
#include <QVarLengthArray>
#include <cstring>
#include <sqlite3.h>

using DbValues::fitsInt;
using DbValues::isoDate;

// Rights of the account that opened an embedded connection, for the authorizer.
struct SqliteRights
{
    // maskFor() gives a table's rights as bits, which the authorizer tests one by one: 1 read, 2
    // update, 4 insert, 8 delete.
    Workgroup::Account account;
    bool admin = false;
};

namespace {

// The embedded engine runs the statement straight on its handle: a row read
// through the driver costs more than the engine's own work on it.
struct SqliteStatement : DbStoredQuery::Native
{
    // Owned here. Finalizing a null statement does nothing, so an object whose prepare failed can
    // be destroyed like any other.
    sqlite3_stmt *stmt = nullptr;
    // Entry 0 belongs to SQLite's parameter 1. With the parameters A, B and placeholders numbered
    // in the order :B, :A, this holds 1, 0.
    QVector<int> places;  // per placeholder of stmt: the parameter it takes, -1 when none
    QByteArray text;      // the statement's text as the catalogue held it
    ~SqliteStatement() override { sqlite3_finalize(stmt); }
};

// The authorizer's arguments can be null for some actions, hence the test of t here and in the
// functions below.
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

// SQLite gives no declared type for a result column that is an expression; decl is then null and
// the value stays plain text.
bool isDateType(const char *decl)
{
    return decl && (sqlite3_stricmp(decl, "DATE") == 0 || sqlite3_stricmp(decl, "DATETIME") == 0);
}

// The n of a declared VARCHAR(n) / CHAR(n) column type.
int declaredSize(const QString &decl)
{
    // VARCHAR(50), nvarchar ( 50 ) and CHARACTER VARYING(50) all give 50; TEXT or INTEGER does not
    // match and gives 0, meaning no declared length.
    static const QRegularExpression re(QStringLiteral("^\\s*(?:N?VAR)?CHAR(?:ACTER)?(?:\\s+VARYING)?\\s*\\(\\s*(\\d+)\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(decl);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A table's search key (NAME_KERES, and the engine's own tables of it,
// NAME_KERES_...) goes with the rights of the table it is kept for.
QString searchedTable(const char *table)
{
    const QString t = QString::fromUtf8(table);
    const qsizetype at = t.indexOf(QLatin1String("_KERES"), 0, Qt::CaseInsensitive);
    // 6 is the length of _KERES. ABC_KERES and ABC_KERES_data both give ABC, while ABC_KERESO
    // stays whole, as does a name that begins with _KERES.
    return at > 0 && (at + 6 == t.size() || t[at + 6] == QLatin1Char('_')) ? t.left(at) : t;
}

bool isHistoryTable(const char *t) { return t && sqlite3_stricmp(t, "ZVVALTOZAS") == 0; }

// The change history is written by its triggers alone (trigger names the
// trigger a statement comes from) and never changed, removed or altered, by
// anyone: -1 when the history is not concerned.
int historyRule(int action, const char *a1, const char *a2, const char *trigger)
{
    switch (action) {
    case SQLITE_INSERT:
        // An insert that comes from a trigger is accepted here, before the account's mask is
        // looked at, so a user without rights on the history still leaves a trace in it.
        return isHistoryTable(a1) ? (trigger ? SQLITE_OK : SQLITE_DENY) : -1;
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
        return isHistoryTable(a1) ? SQLITE_DENY : -1;
    // For these actions SQLite passes the table in the second argument; the first is the name of
    // the database or of the trigger.
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        return isHistoryTable(a2) ? SQLITE_DENY : -1;
    default:
        return -1;
    }
}

// The account of the connection, for the history's triggers.
void loginFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto *name = static_cast<const QByteArray *>(sqlite3_user_data(ctx));
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the result does not depend on the
    // registered name staying in place.
    sqlite3_result_text(ctx, name->constData(), int(name->size()), SQLITE_TRANSIENT);
}

// Every statement of an embedded connection passes here at prepare time.
int authorizer(void *ud, int action, const char *a1, const char *a2, const char *dbName, const char *trigger)
{
    const auto *r = static_cast<const SqliteRights *>(ud);
    // Asked before the admin flag, so the refusals of historyRule() hold for administrators too.
    if (const int rule = historyRule(action, a1, a2, trigger); rule >= 0)
        return rule;
    const bool workgroupDb = dbName && sqlite3_stricmp(dbName, "wg") == 0;
    // Tables of the attached workgroup file get the mask 0 even for an administrator, so the mask
    // tests below refuse to write them. Elsewhere an administrator has 15, which is 1 + 2 + 4 + 8,
    // all four rights.
    auto tableMask = [&](const char *table) {
        if (workgroupDb)
            return 0;
        return r->admin ? 15 : r->account.maskFor(searchedTable(table));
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
            // SQLite asks separately for each column a statement reads, with its name in a2. One
            // column of Users other than these two is enough to make the whole statement fail to
            // prepare.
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
        // SQLite keeps the counters of AUTOINCREMENT columns in sqlite_sequence; no account needs
        // a right of its own on it.
        if (a1 && sqlite3_stricmp(a1, "sqlite_sequence") == 0)
            return SQLITE_OK;
        return (tableMask(a1) & 4) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_DELETE:
        if (a1 && sqlite3_stricmp(a1, "sqlite_sequence") == 0)
            return SQLITE_OK;
        return (tableMask(a1) & 8) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_PRAGMA:
        // The search keys' index asks whether the file changed; it changes nothing.
        if (a1 && sqlite3_stricmp(a1, "data_version") == 0 && !a2)
            return SQLITE_OK;
        return (r->admin && !workgroupDb) ? SQLITE_OK : SQLITE_DENY;
    default:
        // Schema changes, pragmas, attach: administrators only.
        return (r->admin && !workgroupDb) ? SQLITE_OK : SQLITE_DENY;
    }
}

} // namespace

SqliteEngine::SqliteEngine(DbConnection &cnn) : DbEngine(cnn) {}

SqliteEngine::~SqliteEngine()
{
    cancel();
    dropStatements();
}

// Expects extended codes: with a plain SQLITE_CONSTRAINT a duplicate key and a broken foreign key
// could not be told apart. Codes without a class of their own are returned unchanged.
qint64 SqliteEngine::classify(int code)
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
        // The low byte of an extended code is its primary code, so the variants count as busy too:
        // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
            return NativeCode::Busy;
        return code;
    }
}

// A RAISE in a trigger gives the same code whatever the reason, so only the start of the message
// can tell this refusal from another.
qint64 SqliteEngine::classifyMessage(int code, const QString &text)
{
    // The wage close's triggers refuse with a message of their own.
    if (code == SQLITE_CONSTRAINT_TRIGGER && text.startsWith(QLatin1String("ZV101")))
        return NativeCode::WageMonthClosed;
    return classify(code);
}

sqlite3 *SqliteEngine::sqliteHandle() const
{
    // Set by setUp(), which gets it through the lines below; before that, and again after close(),
    // the driver is asked.
    if (m_handle)
        return m_handle;
    const QSqlDatabase &d = m_cnn.database();
    if (!d.isValid() || !d.driver())
        return nullptr;
    const QVariant v = d.driver()->handle();
    // The driver hands its handle over in a QVariant. The type name is compared first because the
    // cast would misread a handle of another type.
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

void SqliteEngine::addSqlError(const QSqlError &e)
{
    int code = e.nativeErrorCode().toInt();
    if (sqlite3 *h = sqliteHandle()) {
        // The driver may report just the primary code, and classify() needs the extended one. The
        // handle's code is taken only if it belongs to the same primary code, since the handle may
        // have met another failure meanwhile: 19 becomes 2067 (unique), but never 5.
        const int ext = sqlite3_extended_errcode(h);
        if ((ext & 0xff) == (code & 0xff) && ext != code)
            code = ext;
    }
    addError(code, errorText(e), classifyMessage(code, errorText(e)));
}

// The handle's last failure, as the engine tells it.
bool SqliteEngine::fail()
{
    // The handle remembers only its latest error, so this must run before another call on it. The
    // result is false so that a caller can write return fail().
    const int ext = sqlite3_extended_errcode(m_handle);
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_handle)).trimmed();
    addError(ext, text, classifyMessage(ext, text));
    return false;
}

bool SqliteEngine::open(const DbConnection::Settings &s)
{
    // Tested before the login, so a wrong path is reported as a missing database and not as a
    // refused account.
    if (!QFileInfo(s.database).isFile()) {
        addError(NativeCode::DatabaseMissing, QStringLiteral("Az adatbázis-fájl nem található: %1").arg(s.database),
                 NativeCode::DatabaseMissing);
        return false;
    }
    auto rights = std::make_unique<SqliteRights>();
    QString why;
    // Fills rights->account on success. On the other results the rights are dropped with this
    // function, and no connection has been added yet.
    switch (Workgroup::verify(s.workgroup, s.user, s.password, &rights->account, &why)) {
    case Workgroup::Result::Ok:
        break;
    case Workgroup::Result::Refused:
        addError(NativeCode::LoginRefused, why, NativeCode::LoginRefused);
        return false;
    case Workgroup::Result::NoFile:
    case Workgroup::Result::Failed:
        addError(NativeCode::WorkgroupMissing, why, NativeCode::WorkgroupMissing);
        return false;
    }
    rights->admin = rights->account.group == QLatin1String("admin");

    QSqlDatabase &d = db();
    d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    // mode=rw: a missing file is an error, never a new empty database.
    d.setDatabaseName(QUrl::fromLocalFile(QFileInfo(s.database).absoluteFilePath()).toString(QUrl::FullyEncoded)
                      + QStringLiteral("?mode=rw"));
    // QSQLITE_OPEN_URI is needed for the file: form of the name above; without it the whole URI,
    // ?mode=rw included, would be taken for a file name.
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(DbConnection::busyTimeout()));
    if (!d.open()) {
        addSqlError(d.lastError());
        return false;
    }
    if (!setUp() || !registerLogin(rights->account.name))
        return false;
    {
        QSqlQuery q(d);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS wg"));
        // mode=ro: this connection can read the workgroup file but not write it.
        q.addBindValue(QUrl::fromLocalFile(QFileInfo(s.workgroup).absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=ro"));
        if (!q.exec()) {
            addSqlError(q.lastError());
            return false;
        }
    }
    m_rights = std::move(rights);
    // The authorizer gets a bare pointer to the rights, so m_rights must outlive its registration;
    // close() takes them down in that order.
    sqlite3_set_authorizer(m_handle, authorizer, m_rights.get());
    setAccount(m_rights->account.name, m_rights->account.group);
    return true;
}

// Needs no workgroup file and installs no authorizer, so every statement is allowed. The plain
// file name, without mode=rw, lets SQLite create a database that does not exist yet.
bool SqliteEngine::openForInstall(const DbConnection::Settings &s)
{
    QSqlDatabase &d = db();
    d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    d.setDatabaseName(s.database);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(DbConnection::busyTimeout()));
    if (!d.open()) {
        addSqlError(d.lastError());
        return false;
    }
    if (!setUp() || !registerLogin(s.user))
        return false;
    setAccount(s.user, QStringLiteral("admin"));
    return true;
}

// What every embedded connection needs once its file is open.
bool SqliteEngine::setUp()
{
    m_handle = sqliteHandle();
    // Must be on before statements run, because classify() tells failures apart by their extended
    // codes.
    sqlite3_extended_result_codes(m_handle, 1);
    // SQLite starts a connection with foreign keys unenforced unless built otherwise, so they are
    // turned on each time. With WAL, readers can go on while another connection writes.
    return registerCollation() && exec(QStringLiteral("PRAGMA foreign_keys=ON"))
           && exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

// zv_login(): who the history's triggers record; the handle keeps the name
// until it closes.
bool SqliteEngine::registerLogin(const QString &name)
{
    // SQLite owns this from the call on: it runs the deleter when the handle closes and also when
    // the registration fails, so the failing path must not delete it again.
    auto *login = new QByteArray(name.toUtf8());
    if (sqlite3_create_function_v2(m_handle, "zv_login", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, login,
                                   loginFunction, nullptr, nullptr, [](void *p) { delete static_cast<QByteArray *>(p); })
        == SQLITE_OK)
        return true;
    return fail();
}

// The views and stored queries order names with the Hungarian collation;
// without it a statement that uses one does not even prepare.
bool SqliteEngine::registerCollation()
{
    sqlite3 *h = m_handle;
    if (HuCollation::registerOn(h))
        return true;
    // Without a handle there is no error to ask for; a plain SQLITE_ERROR with an empty reason is
    // reported instead.
    const int ext = h ? sqlite3_extended_errcode(h) : SQLITE_ERROR;
    addError(ext, QStringLiteral("A magyar rendezési szabály nem regisztrálható: %1")
                      .arg(h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString()),
             classify(ext));
    return false;
}

void SqliteEngine::close()
{
    cancel();
    // The authorizer goes before the rights it points to are freed; a statement prepared in
    // between would otherwise read freed memory.
    if (sqlite3 *h = sqliteHandle())
        sqlite3_set_authorizer(h, nullptr, nullptr);
    m_handle = nullptr;
    m_rights.reset();
}

// Covers the statements that serve the catalogue. Those of the stored queries belong to their
// DbStoredQuery and are finalized with it. Both kinds used here are prepared again when next
// needed.
void SqliteEngine::dropStatements()
{
    cancel();
    for (sqlite3_stmt *st : std::as_const(m_catalogue))
        sqlite3_finalize(st);
    m_catalogue.clear();
    sqlite3_finalize(m_check);
    m_check = nullptr;
}

// The catalogue query straight on the driver's handle: it runs before every
// call, so it must cost far less than the call itself.
bool SqliteEngine::catalogue(const QString &queryName, QList<ParamDecl> *out)
{
    sqlite3 *h = m_handle;
    // A reference into the hash: an unknown name gets a null entry, and the prepare below stores
    // the new statement straight into it. It must not be used after the remove().
    sqlite3_stmt *&st = m_catalogue[queryName];
    if (!st) {
        const QByteArray sql = catalogueSql(queryName);
        const int rc = sqlite3_prepare_v2(h, sql.constData(), sql.size(), &st, nullptr);
        if (rc != SQLITE_OK) {
            // The error is read first, before finalizing makes another call on the connection.
            const int ext = sqlite3_extended_errcode(h);
            addError(ext, QString::fromUtf8(sqlite3_errmsg(h)), classify(ext));
            sqlite3_finalize(st);
            m_catalogue.remove(queryName);
            return false;
        }
    }
    if (out)
        out->clear();
    // A null out still steps through all rows, so the result tells whether the catalogue can be
    // read.
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (out)
            out->append(ParamDecl{QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                                  quint8(sqlite3_column_int(st, 1))});
    // Reset on success and failure alike, so the kept statement does not hold its read open. After
    // a failed step the reset reports the same error, which can therefore still be read below.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        const int ext = sqlite3_extended_errcode(h);
        addError(ext, QString::fromUtf8(sqlite3_errmsg(h)), classify(ext));
        return false;
    }
    return true;
}

// Keys are lower-case names. A parameter Abc whose column is VARCHAR(40) gives abc = 40 and a TEXT
// column gives 0, while a parameter without a column of its name gets no entry. Failed look-ups
// are not reported.
bool SqliteEngine::columnSizes(const QString &table, const QList<ParamDecl> &params, QHash<QString, int> *sizes)
{
    const QByteArray t = table.toUtf8();
    for (const ParamDecl &d : params) {
        const char *decl = nullptr;
        if (sqlite3_table_column_metadata(m_handle, "main", t.constData(), d.name.toUtf8().constData(), &decl, nullptr,
                                          nullptr, nullptr, nullptr)
                == SQLITE_OK
            && decl)
            sizes->insert(d.name.toLower(), declaredSize(QString::fromUtf8(decl)));
    }
    return true;
}

// Prepared once on the handle, with the placeholders matched to the declared
// parameters and the result's shape taken from the statement.
bool SqliteEngine::prepare(DbStoredQuery &p)
{
    // Held by the unique_ptr until all is done: an early return finalizes the statement and leaves
    // p.native empty, so the next start() prepares again.
    auto s = std::make_unique<SqliteStatement>();
    const QByteArray sql = p.sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql.constData(), int(sql.size()), &s->stmt, &tail) != SQLITE_OK)
        return fail();
    // SQLite compiles only the first statement and points tail behind it. Blanks after a closing
    // semicolon pass; anything else there, even a comment, is refused.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        addError(SQLITE_ERROR, QStringLiteral("Unable to execute multiple statements at a time"), SQLITE_ERROR);
        return false;
    }
    const int n = sqlite3_bind_parameter_count(s->stmt);
    s->places = QVector<int>(n, -1);
    for (int i = 0; i < n; ++i) {
        const char *name = sqlite3_bind_parameter_name(s->stmt, i + 1);
        // The name comes with its prefix character, as in :abc, which is skipped. A bare ? has no
        // name at all.
        const QString text = name ? QString::fromUtf8(name + 1) : QString();
        // A placeholder that matches no parameter keeps -1, which start() turns into an error
        // before anything runs.
        for (int k = 0; k < p.params.size(); ++k)
            if (p.params[k].name.compare(text, Qt::CaseInsensitive) == 0)
                s->places[i] = k;
    }
    const int cols = sqlite3_column_count(s->stmt);
    p.columns.names.clear();
    p.columns.isDate = QVector<bool>(cols, false);
    for (int i = 0; i < cols; ++i) {
        p.columns.names << QString::fromUtf8(sqlite3_column_name(s->stmt, i)).remove(QLatin1Char('"'));
        p.columns.isDate[i] = isDateType(sqlite3_column_decltype(s->stmt, i));
    }
    p.columns.known = true;
    // Kept as UTF-8 bytes, so that current() can compare it with the stored text without
    // converting either.
    s->text = sql;
    p.native = std::move(s);
    return true;
}

// Whether the catalogue still holds the statement as it was prepared: the
// same parameters in the same order, and the same text.
bool SqliteEngine::current(const DbStoredQuery &p)
{
    QList<ParamDecl> decl;
    const QString &name = p.name;
    // False stands for both a changed query and a failed check; in the second case the error has
    // already been added.
    if (!catalogue(name, &decl))
        return false;
    if (decl.size() != p.params.size())
        return false;
    for (int i = 0; i < decl.size(); ++i)
        if (decl[i].name != p.params[i].name || decl[i].type != p.params[i].type)
            return false;
    if (!m_check) {
        // One statement serves all query names, as the name is bound; dropStatements() finalizes
        // it.
        static const char sql[] = "SELECT SqlText FROM MSysObjects WHERE Name = ?";
        if (sqlite3_prepare_v2(m_handle, sql, int(sizeof sql - 1), &m_check, nullptr) != SQLITE_OK)
            return fail();
    }
    const QByteArray n = name.toUtf8();
    // SQLITE_STATIC avoids a copy: n lives until the bindings are cleared at the end of this
    // function.
    sqlite3_bind_text(m_check, 1, n.constData(), int(n.size()), SQLITE_STATIC);
    bool same = false;
    const int rc = sqlite3_step(m_check);
    // No row means that the query is gone from the catalogue; same stays false and the caller sees
    // it as stale.
    if (rc == SQLITE_ROW) {
        const QByteArray &text = static_cast<const SqliteStatement &>(*p.native).text;
        const int len = sqlite3_column_bytes(m_check, 0);
        same = len == text.size() && std::memcmp(sqlite3_column_text(m_check, 0), text.constData(), size_t(len)) == 0;
    }
    const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    if (failed)
        fail();
    sqlite3_reset(m_check);
    sqlite3_clear_bindings(m_check);
    return same && !failed;
}

// Its values bound; the rows are read as the driver would give them.
DbEngine::Start SqliteEngine::start(DbStoredQuery &p, const QVector<QVariant> &binds, const DbTarget &target)
{
    // The statement still open may be the very one about to be bound, and SQLite refuses to bind
    // to a statement that has not been reset.
    cancel();
    if (!p.native && !prepare(p))
        return Start::Failed;
    // Runs on every start, also right after a prepare, so a query changed in the catalogue is not
    // run in its old form.
    if (!current(p))
        return Start::Stale;
    const auto &s = static_cast<const SqliteStatement &>(*p.native);
    sqlite3_stmt *st = s.stmt;
    for (int i = 0; i < s.places.size(); ++i) {
        const int k = s.places[i];
        if (k < 0) {
            addError(SQLITE_RANGE, QStringLiteral("Parameter count mismatch"), SQLITE_RANGE);
            return Start::Failed;
        }
        // binds follows the order of the declared parameters, not of the placeholders, and must
        // hold a value for each parameter used. One value may go to several placeholders.
        const QVariant &v = binds[k];
        int rc;
        // An invalid or null value is bound as NULL whatever its type.
        switch (v.isValid() && !v.isNull() ? v.metaType().id() : QMetaType::UnknownType) {
        case QMetaType::UnknownType: rc = sqlite3_bind_null(st, i + 1); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool: rc = sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        default: {
            // Dates are kept as ISO text.
            const QByteArray t = (v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString())
                                     .toUtf8();
            // t ends with this block, before the statement is stepped, so SQLite must copy it.
            rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            fail();
            return Start::Failed;
        }
    }
    // Keeps a pointer to p and the target's pointers, not copies of what they point to; these must
    // stay alive until the reading ends or is cancelled.
    m_open = Open{st, &p, target};
    // The column names go out before the first row, so an empty result still has its header.
    if (target.rows) {
        target.rows->columns = p.columns.names;
        target.rows->rows.clear();
    }
    if (target.text)
        target.text->columns(p.columns.names);
    return Start::Ok;
}

// Ends the reading and gives up the statement's values but keeps it prepared for the next start().
// A second call finds no statement and does nothing.
void SqliteEngine::finish()
{
    if (!m_open.stmt)
        return;
    sqlite3_reset(m_open.stmt);
    sqlite3_clear_bindings(m_open.stmt);
    m_open = Open{};
}

void SqliteEngine::cancel() { finish(); }

// More leaves the statement where it is, and the next call goes on with the following row. With
// maxRows 100, a result of 100 rows gives More, then End without a row. When both targets are set,
// the text one gets the rows.
DbEngine::Step SqliteEngine::read(int maxRows, const QDeadlineTimer &deadline)
{
    sqlite3_stmt *st = m_open.stmt;
    if (!st)
        return Step::End;
    const DbStoredQuery &p = *m_open.query;
    const int n = p.columns.names.size();
    const QVector<bool> &isDate = p.columns.isDate;
    DbRows *rows = m_open.target.rows;
    DbTextSink *text = m_open.target.text;
    const bool timed = !deadline.isForever();
    QVector<QVariant> row(rows ? n : 0);
    QVarLengthArray<QStringView, 32> views(text ? n : 0);
    QVarLengthArray<size_t, 33> ends(text ? n + 1 : 0);
    int read = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (text) {
            // All texts of a row go into one buffer. Its growth can move it, so only end positions
            // are noted now and the views are made afterwards: 12, NULL and ab give the ends 2, 2,
            // 4, hence the views 0-2, 2-2 and 2-4.
            m_text.clear();
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: DbText::integer(m_text, sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: DbText::number(m_text, sqlite3_column_double(st, i)); break;
                case SQLITE_NULL: break;
                case SQLITE_BLOB:
                    DbText::utf8(m_text, static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                    break;
                default: {
                    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                    const int len = sqlite3_column_bytes(st, i);
                    if (isDate[i])
                        DbText::isoDate(m_text, t, len);
                    else
                        DbText::utf8(m_text, t, len);
                }
                }
                ends[i] = m_text.size();
            }
            size_t from = 0;
            for (int i = 0; i < n; ++i) {
                views[i] = QStringView(m_text.data() + from, qsizetype(ends[i] - from));
                from = ends[i];
            }
            // The views point into m_text, which the next row overwrites; the target must copy
            // what it wants to keep.
            text->row(views.constData(), n);
        } else if (rows) {
            for (int i = 0; i < n; ++i) {
                QVariant v;
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: {
                    const qint64 x = sqlite3_column_int64(st, i);
                    // A small integer arrives as int and a larger one as qint64: 5 is an int,
                    // 3000000000 is not.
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
            // With onRow set, each row is handed over at once and not collected, so rows->rows
            // stays empty.
            if (rows->onRow)
                rows->onRow(row);
            else
                rows->rows.append(row);
        }
        ++read;
        // The clock is asked at every 16th row only, so a call can deliver up to 16 rows after the
        // deadline. A maxRows of 0 or less means no limit.
        if ((maxRows > 0 && read >= maxRows) || (timed && (read & 15) == 0 && deadline.hasExpired()))
            return Step::More;
    }
    if (rc != SQLITE_DONE) {
        // Code and text are taken before finish(), whose calls work on the same handle.
        const int ext = sqlite3_extended_errcode(m_handle);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_handle)).trimmed();
        finish();
        addError(ext, msg, classifyMessage(ext, msg));
        return Step::Failed;
    }
    finish();
    return Step::End;
}

// The embedded engine keeps dates as ISO text; the declared column type tells them apart.
void SqliteEngine::markDates(QSqlQuery &q, QVector<bool> *isDate)
{
    // For queries run through the driver. isDate must already have one entry per column; with a
    // handle of another type it is left as it was.
    const QVariant h = q.result()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return;
    sqlite3_stmt *st = *static_cast<sqlite3_stmt *const *>(h.constData());
    for (int i = 0; i < isDate->size() && st; ++i)
        (*isDate)[i] = isDateType(sqlite3_column_decltype(st, i));
}

bool SqliteEngine::inTransaction() const
{
    sqlite3 *h = sqliteHandle();
    // SQLite turns autocommit off at BEGIN and on again when the transaction ends.
    return h && !sqlite3_get_autocommit(h);
}

// A failed statement can make the engine roll the whole transaction back.
bool SqliteEngine::endedByEngine() const
{
    sqlite3 *h = sqliteHandle();
    // Also true when no transaction was begun, so the answer means something only to a caller that
    // had started one.
    return h && sqlite3_get_autocommit(h);
}
