/*
 * Runs stored queries, raw SQL and nested transactions over one QtSql connection, and leaves
 * engine-specific steps to the DbEngine that openWith creates. A stored-query call takes its text
 * and parameters from statement(), has its values converted and checked by bindValues(), starts in
 * the engine and is read to the end or, for a sink, in portions. Operations that run SQL call
 * settle() first, because a half-read result may still occupy the connection. The transaction
 * level and the cut-off flag decide what a lost connection means: outside a transaction it may be
 * reopened, inside one the loss is only reported.
 */
#include "DbConnection.h"
#include "HuFormat.h"
#include "PostgresEngine.h"
#include "SqliteEngine.h"
#include "UiServices.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

using DbValues::fitsInt;
using DbValues::isoDate;

namespace {

// Shared by the whole process, because QtSql finds connections by a process-wide name and two
// objects must not get the same one. The first is zv_conn_0.
QAtomicInt g_counter;
QAtomicInt g_busyTimeout(15000);

const QString kLostInTransaction =
    QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel. A megkezdett tranzakció nem fejeződött be, "
                   "a módosítások nem kerültek mentésre.");
const QString kLost = QStringLiteral("Megszakadt a kapcsolat az adatbázis-szerverrel, a művelet nem fejeződött be.");

// Characters as the engines count them: code points, not UTF-16 units.
int charCount(const QString &s)
{
    // A character outside the basic plane is a high and a low surrogate; leaving out the low one
    // counts the pair once. "a" followed by an emoji gives 2 here, while size() gives 3.
    int n = 0;
    for (QChar c : s)
        if (!c.isLowSurrogate())
            ++n;
    return n;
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
        // Integer widths differ between engines and columns, so whatever fits becomes an int: a
        // 64-bit 5 turns into int 5, while 3000000000 stays a qint64.
        const qint64 n = v.toLongLong();
        return fitsInt(n, INT_MIN, INT_MAX) ? QVariant(int(n)) : QVariant(n);
    }
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QDateTime:
        // The time of day is dropped; callers get dates only.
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

qint64 DbConnection::classifySqlite(int code) { return SqliteEngine::classify(code); }
qint64 DbConnection::classifyPostgres(const QString &state) { return PostgresEngine::classify(state); }
QString DbConnection::pgDatabaseName(const QString &conninfo) { return PostgresEngine::databaseName(conninfo); }
QString DbConnection::pgWithDatabase(const QString &conninfo, const QString &dbname)
{
    return PostgresEngine::withDatabase(conninfo, dbname);
}

void DbConnection::addSqlError(const QSqlError &e)
{
    if (m_impl)
        m_impl->addSqlError(e);
    else  // never opened on an engine
        addError(NativeCode::NotConnected, e.text(), NativeCode::NotConnected);
}

bool DbConnection::open(const Settings &s) { return openWith(s, false); }

bool DbConnection::openForInstall(const Settings &s) { return openWith(s, true); }

bool DbConnection::openWith(const Settings &s, bool forInstall)
{
    // The old connection is closed while its own engine object still exists, since close() needs
    // that object to stop a read and free its statements. Clearing the errors afterwards leaves
    // only those of this attempt.
    close();
    clearErrors();
    m_engine = engineFor(s.driver);
    switch (m_engine) {
    case Engine::Sqlite: m_impl = std::make_unique<SqliteEngine>(*this); break;
    case Engine::Postgres: m_impl = std::make_unique<PostgresEngine>(*this); break;
    case Engine::Unusable: m_impl.reset(); break;
    }
    // An unknown driver name and a missing Qt plugin end the same way: with an error, no engine
    // object and Engine::Unusable.
    if (!m_impl || !QSqlDatabase::isDriverAvailable(m_impl->plugin())) {
        addError(0, QStringLiteral("A(z) '%1' adatbázis driver nem használható.").arg(s.driver),
                 NativeCode::DriverUnusable);
        m_engine = Engine::Unusable;
        m_impl.reset();
        return false;
    }
    // A failed attempt may already have registered the QtSql connection, so close() clears it
    // away. The reconnect flag is set only after success; until then requireOpen() does not try to
    // reconnect.
    const bool ok = forInstall ? m_impl->openForInstall(s) : m_impl->open(s);
    if (!ok)
        close();
    else
        m_reconnectable = m_impl->reconnects();
    return ok;
}

// Zero and negative values become 1 millisecond.
void DbConnection::setBusyTimeout(int ms) { g_busyTimeout.storeRelaxed(std::max(1, ms)); }
int DbConnection::busyTimeout() { return g_busyTimeout.loadRelaxed(); }

void DbConnection::reportLost()
{
    // Inside a transaction only the first loss is reported. The flag then silences the rest until
    // the outermost level ends, so three statements after a break add one error, not three.
    if (m_level > 0) {
        if (!m_cutOff)
            addError(NativeCode::ConnectionLost, kLostInTransaction, NativeCode::ConnectionLost);
        m_cutOff = true;
    } else {
        addError(NativeCode::ConnectionLost, kLost, NativeCode::ConnectionLost);
    }
}

// Opens a lost server connection again with the account it was opened with, once
// per call. Never inside a transaction: that one is lost, and it is reported.
bool DbConnection::recover()
{
    if (m_level > 0) {
        reportLost();
        return false;
    }
    // What was read from the catalogue in the lost session is forgotten before the new one opens,
    // so the next call looks its query up again.
    m_statements.clear();
    if (!m_impl->reconnect())
        return false;
    if (m_notice)
        m_notice(reconnectedNotice());
    return true;
}

void DbConnection::dropStatements()
{
    m_statements.clear();
    if (m_impl)
        m_impl->dropStatements();
}

void DbConnection::close()
{
    // The sink must hear Cancelled while the engine can still stop the read, and the statements
    // must be gone before the database under them closes.
    cancelRead();
    dropStatements();
    // An open transaction is given up without a ROLLBACK from here; levelChanged() releases the
    // hold that it had on the process.
    m_level = 0;
    levelChanged();
    m_reconnectable = false;
    m_cutOff = false;
    if (m_impl)
        m_impl->close();
    if (m_db.isValid()) {
        m_db.close();
        // QtSql wants no QSqlDatabase copy left when a connection is removed by name, so the
        // member is emptied first.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_user.clear();
    m_group.clear();
}

// A reconnectable connection that is closed or lost goes through recover(), so the caller may go
// on in a new session without noticing. Inside a transaction recover() refuses, and the caller
// gets false. After close() the flag is off, so a connection closed on purpose stays closed.
bool DbConnection::requireOpen()
{
    if (m_reconnectable && (!isOpen() || m_impl->connectionLost()))
        return recover();
    if (isOpen())
        return true;
    addError(NativeCode::NotConnected, QStringLiteral("Nincs nyitott adatbázis-kapcsolat."), NativeCode::NotConnected);
    return false;
}

bool DbConnection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

sqlite3 *DbConnection::sqliteHandle() const { return m_impl ? m_impl->sqliteHandle() : nullptr; }

void *DbConnection::pgHandle() const { return m_impl ? m_impl->pgHandle() : nullptr; }

// The rest of a running read is fetched first, since it still depends on a statement that is
// dropped here.
void DbConnection::resetStatementCache()
{
    settle();
    dropStatements();
}

// Does not go through requireOpen(), so it never reconnects: a SAVEPOINT, COMMIT or ROLLBACK makes
// sense only in the session that holds the transaction.
bool DbConnection::execSimple(const QString &sql)
{
    settle();
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        addSqlError(q.lastError());
        return false;
    }
    q.finish();
    return true;
}

bool DbConnection::readAll(QSqlQuery &q, DbRows *rows, DbColumns *cache)
{
    DbColumns local;
    DbColumns &cols = cache ? *cache : local;
    // With a cache the column names and date flags are worked out at the first result and reused
    // for later ones of the same statement.
    if (!cols.known) {
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        cols.names.clear();
        for (int i = 0; i < n; ++i)
            cols.names << rec.fieldName(i);
        cols.isDate = QVector<bool>(n, false);
        m_impl->markDates(q, &cols.isDate);
        // Known only once the statement has run; a statement without columns may still be an action.
        cols.known = n > 0 || q.isActive();
    }
    const int n = cols.names.size();
    const QVector<bool> &isDate = cols.isDate;
    if (rows) {
        rows->columns = cols.names;
        rows->rows.clear();
    }
    // One buffer serves all rows handed to onRow and is overwritten by the next row, so the
    // receiver must copy what it keeps.
    QVector<QVariant> reused;
    if (rows && rows->onRow)
        reused.resize(n);
    while (q.next()) {
        // Unwanted rows are still fetched: a statement can fail partway, and lastError() shows
        // that only after the loop.
        if (!rows)
            continue;
        if (rows->onRow) {
            for (int i = 0; i < n; ++i) {
                QVariant v = normalise(q.value(i));
                // Only text in a column marked as a date is parsed. A null stays an invalid
                // QVariant, and a value that is already a date passes unchanged.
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
    // Taken before finish(), which resets the query's last error.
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
    settle();
    if (!requireOpen())
        return false;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ok;
    // PostgreSQL cannot PREPARE statements such as CREATE ROLE, so a text without values goes
    // straight to exec. With values, each fills the next question mark in order.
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
    settle();
    if (!requireOpen())
        return false;
    if (!isValidName(queryName)) {
        addError(NativeCode::InvalidName, QStringLiteral("Érvénytelen lekérdezésnév: '%1'").arg(queryName),
                 NativeCode::InvalidName);
        return false;
    }
    return m_impl->catalogue(queryName, out);
}

// The cache owns the returned object. The pointer holds until the entry is removed, by a stale
// call, a reconnect or a dropped cache. An entry marked outdated is read again from the catalogue.
DbStoredQuery *DbConnection::statement(const QString &queryName)
{
    if (auto it = m_statements.find(queryName); it != m_statements.end()) {
        if (!(*it)->outdated)
            return it->get();
        m_statements.erase(it);
    }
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
    // Seq gives the declared order, and bindValues() lays out its values by exactly that order.
    if (!execRaw(QStringLiteral("SELECT Name1, Flag FROM MSysQueries WHERE ObjectId = ? AND Attribute = 2 ORDER BY Seq"),
                 {text.rows[0][0]}, &params))
        return nullptr;
    auto p = std::make_shared<DbStoredQuery>();
    p->name = queryName;
    p->sql = text.rows[0][1].toString();
    for (const auto &r : params.rows)
        p->params.append(ParamDecl{r[0].toString(), quint8(r[1].toInt())});
    if (!learnSizes(p.get()))
        return nullptr;
    // Stored only once the column sizes are known too, so a lookup that failed halfway is tried
    // again at the next call.
    m_statements.insert(queryName, p);
    return p.get();
}

// A write query's parameter named as a text column of its table gets that
// column's size, so that both engines refuse the same values.
bool DbConnection::learnSizes(DbStoredQuery *p)
{
    // Zero means no limit, and it stays so for queries that write no table and for parameters that
    // match no column.
    p->sizes = QVector<int>(p->params.size(), 0);
    // Skips blanks and comment lines at the start, then captures the table: "UPDATE UGYFEL SET
    // ..." gives UGYFEL. A SELECT does not match and leaves all sizes at zero.
    static const QRegularExpression target(
        QStringLiteral("^(?:\\s+|--[^\\n]*\\n)*(?:INSERT\\s+INTO|UPDATE)\\s+([A-Za-z0-9_]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = target.match(p->sql);
    if (!m.hasMatch())
        return true;
    QHash<QString, int> sizes;
    if (!m_impl->columnSizes(m.captured(1), p->params, &sizes))
        return false;
    for (int i = 0; i < p->params.size(); ++i)
        p->sizes[i] = sizes.value(p->params[i].name.toLower());
    return true;
}

// Expects a value that convertValue() has already made into its declared type, so a number given
// for a text parameter arrives here as text and is measured too. The nul character is refused even
// where no size is known.
bool DbConnection::checkText(const DbStoredQuery &p, int index, const QVariant &v)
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
    // Without a limit both numbers are 0 and the test passes. With a limit of 30, text of 30
    // characters passes and 31 fails.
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

// A query that is not there also leaves an UnknownQuery error in the connection, as statement()
// reports it.
bool DbConnection::hasQuery(const QString &queryName)
{
    settle();
    return statement(queryName) != nullptr;
}

bool DbConnection::declaredParams(const QString &queryName, QList<ParamDecl> *out)
{
    settle();
    if (!requireOpen())
        return false;
    if (!isValidName(queryName)) {
        addError(NativeCode::InvalidName, QStringLiteral("Érvénytelen lekérdezésnév: '%1'").arg(queryName),
                 NativeCode::InvalidName);
        return false;
    }
    const DbStoredQuery *p = statement(queryName);
    if (!p)
        return false;
    *out = p->params;
    return true;
}

bool DbConnection::convertValue(const QVariant &in, quint8 type, QVariant *out)
{
    // Null converts to every type and becomes an invalid QVariant, which is a success and not a
    // failed conversion.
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
            // Only whole numbers are taken, never rounded ones: 12.0 becomes 12, while 12.5 is
            // refused.
            const double d = in.toDouble();
            ok = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18;
            n = qint64(d);
        } else if (in.canConvert<qlonglong>() && id != QMetaType::QDate) {
            n = in.toLongLong(&ok);
        }
        // The declared width decides here: 40000 passes as Int32 but fails as Int16, whose upper
        // end is 32767.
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
        // Infinity and NaN are refused, even when the text or value itself could be read as a
        // number.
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
        // Text that is no date gives an invalid QDate and fails here; a QDateTime has lost its
        // time of day by now.
        if (!d.isValid())
            return false;
        *out = d;
        return true;
    }
    // Other types become the text that the program shows for them, so a number bound to a text
    // parameter is written in that form.
    default:
        *out = isText ? in : QVariant(HuFormat::valueText(in));
        return true;
    }
}

// The call's values in the order the query declares its parameters, each
// converted to the declared type and checked against its column.
bool DbConnection::bindValues(const DbStoredQuery &p, const QList<CParameter> &values, QVector<QVariant> *binds)
{
    binds->resize(p.params.size());
    for (int i = 0; i < p.params.size(); ++i) {
        const ParamDecl &d = p.params[i];
        QVariant given;
        // The first value whose name matches, in any letter case, is used. A declared parameter
        // that was given no value is bound as null, and a value under an undeclared name is
        // ignored without an error.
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
    }
    return true;
}

bool DbConnection::startCall(const QString &queryName, const QList<CParameter> &values, const DbTarget &target)
{
    // Reset first, so that callStale() speaks of this call and not of an earlier one.
    m_stale = false;
    DbStoredQuery *p = statement(queryName);
    if (!p)
        return false;
    QVector<QVariant> binds;
    // All values are checked before the engine starts, so a refused value means that nothing has
    // run.
    if (!bindValues(*p, values, &binds))
        return false;
    switch (m_impl->start(*p, binds, target)) {
    case DbEngine::Start::Ok:
        return true;
    case DbEngine::Start::Failed:
        return false;
    case DbEngine::Start::Stale:
        break;
    }
    // Read afresh at the next call; the caller builds its parameters from the catalogue again.
    m_statements.remove(queryName);
    // The entry that p pointed to is gone by now, so p must not be used from here on.
    m_stale = true;
    return false;
}

bool DbConnection::call(const QString &queryName, const QList<CParameter> &values, DbRows *rows)
{
    settle();
    if (!startCall(queryName, values, DbTarget{rows, nullptr}))
        return false;
    // Row limit 0 with an endless deadline reads everything, so true means that the whole result
    // has arrived.
    return m_impl->read(0, QDeadlineTimer(QDeadlineTimer::Forever)) == DbEngine::Step::End;
}

bool DbConnection::callText(const QString &queryName, const QList<CParameter> &values, DbTextSink *sink, int firstRows)
{
    settle();
    if (!startCall(queryName, values, DbTarget{nullptr, sink}))
        return false;
    // A negative row count becomes 0, which sets no limit and reads to the end in this one call.
    switch (m_impl->read(std::max(firstRows, 0), QDeadlineTimer(QDeadlineTimer::Forever))) {
    case DbEngine::Step::More:
        // The sink is remembered only while rows remain; from then on it must outlive the read,
        // until it hears the end.
        m_reading = sink;
        break;
    case DbEngine::Step::End:
        sink->ended(DbTextSink::End::Complete);
        break;
    case DbEngine::Step::Failed:
        sink->ended(DbTextSink::End::Failed);
        break;
    }
    // True says that the call was started. Whether all its rows came is told to the sink through
    // ended().
    return true;
}

void DbConnection::endRead(DbTextSink::End how)
{
    // The member is cleared before the sink is told, so a sink that uses the connection from
    // ended() finds no read in progress, and the end is told once.
    if (DbTextSink *sink = std::exchange(m_reading, nullptr))
        sink->ended(how);
}

bool DbConnection::readMore(int budgetMs)
{
    if (!m_reading)
        return false;
    // Only the deadline ends a portion here, as 0 sets no row limit. A budget of zero or less
    // counts as 1 millisecond.
    switch (m_impl->read(0, QDeadlineTimer(std::max(budgetMs, 1)))) {
    case DbEngine::Step::More:
        return true;
    case DbEngine::Step::End:
        endRead(DbTextSink::End::Complete);
        break;
    case DbEngine::Step::Failed:
        endRead(DbTextSink::End::Failed);
        break;
    }
    return false;
}

void DbConnection::settle()
{
    if (!m_reading)
        return;
    // What the sink is told of a failure here is its own; the operation that
    // comes next starts with the errors as they were.
    const QList<DbError> before = m_errors;
    // There is no deadline, so the operation that called settle() waits until the whole rest has
    // gone to the sink.
    const bool ok = m_impl->read(0, QDeadlineTimer(QDeadlineTimer::Forever)) == DbEngine::Step::End;
    endRead(ok ? DbTextSink::End::Complete : DbTextSink::End::Failed);
    m_errors = before;
}

void DbConnection::cancelRead()
{
    if (!m_reading)
        return;
    m_impl->cancel();
    endRead(DbTextSink::End::Cancelled);
}

// Returns the level after the attempt. A caller sees failure by the level not having grown, as no
// separate flag tells it.
int DbConnection::beginTransaction()
{
    settle();
    if (!requireOpen())
        return m_level;
    QString sql;
    // Only the outermost level is a real transaction; deeper ones are savepoints named after their
    // level, so the second begin creates zv_tr2.
    if (m_level == 0)
        sql = m_impl->beginSql();
    else
        sql = QStringLiteral("SAVEPOINT zv_tr%1").arg(m_level + 1);
    if (execSimple(sql))
        ++m_level;
    levelChanged();
    return m_level;
}

bool DbConnection::commit()
{
    settle();
    if (m_level <= 0)
        return false;
    if (m_level > 1) {
        const qsizetype reported = m_errors.size();
        bool ok = !m_cutOff && execSimple(QStringLiteral("RELEASE SAVEPOINT zv_tr%1").arg(m_level));
        // PostgreSQL refuses RELEASE in a failed transaction, and that refusal would be a second
        // error for the same fault; cutting the list back to its earlier length removes it.
        if (!ok && !m_cutOff && m_impl->mustRollBack()) {
            // A failed statement spoiled the inner part and was reported then: undo
            // just that part, so that the outer transaction can still decide.
            m_errors.resize(reported);
            execSimple(QStringLiteral("ROLLBACK TO SAVEPOINT zv_tr%1").arg(m_level));
            execSimple(QStringLiteral("RELEASE SAVEPOINT zv_tr%1").arg(m_level));
        }
        // The level falls whether or not the release worked, so begin and commit stay paired. It
        // is still at least 1, so the process-wide hold does not change.
        --m_level;
        return ok;
    }
    // Lowered before the checks below, so that each early return leaves the transaction closed and
    // the hold released.
    m_level = 0;
    levelChanged();
    const bool reported = m_cutOff;
    m_cutOff = false;
    if (reported)
        return false;
    if (m_impl->connectionLost()) {
        addError(NativeCode::ConnectionLost, kLostInTransaction, NativeCode::ConnectionLost);
        return false;
    }
    if (m_impl->mustRollBack()) {
        // COMMIT of a failed transaction rolls back without an error; say so.
        execSimple(QStringLiteral("ROLLBACK"));
        return false;
    }
    // A failed statement can make the embedded engine roll the whole
    // transaction back; that statement was reported when it failed.
    if (m_impl->endedByEngine())
        return false;
    // Raised again just for the COMMIT: should reportLost() be reached from it, it then sees a
    // transaction and says that the changes were not saved.
    m_level = 1;
    const bool ok = execSimple(QStringLiteral("COMMIT"));
    m_level = 0;
    m_cutOff = false;
    // A COMMIT can fail and leave the transaction open, as in SQLite when another connection holds
    // a lock. Rolling back brings the engine in line with level 0.
    if (!ok && inEngineTransaction()) {
        // Only the COMMIT's own error is the user's business.
        const QList<DbError> keep = m_errors;
        execSimple(QStringLiteral("ROLLBACK"));
        m_errors = keep;
    }
    return ok;
}

bool DbConnection::inEngineTransaction() const { return m_impl && m_impl->inTransaction(); }

bool DbConnection::rollback()
{
    settle();
    if (m_level <= 0)
        return false;
    // The flag outlives the inner levels: after a loss at level 2, this rollback gives level 1
    // with the flag still set, so a commit of the outer level fails too.
    if (m_cutOff) {
        // Lost with the connection: nothing is left to roll back.
        if (--m_level == 0)
            m_cutOff = false;
        levelChanged();
        return false;
    }
    bool ok;
    // ROLLBACK TO undoes the work but keeps the savepoint, so RELEASE must follow to remove it.
    if (m_level > 1)
        ok = execSimple(QStringLiteral("ROLLBACK TO SAVEPOINT zv_tr%1").arg(m_level))
             && execSimple(QStringLiteral("RELEASE SAVEPOINT zv_tr%1").arg(m_level));
    else if (m_impl->connectionLost())
        ok = false;
    else
        ok = !inEngineTransaction() || execSimple(QStringLiteral("ROLLBACK"));
    // The level falls even when the statement failed, so the caller's begins and rollbacks stay
    // paired.
    --m_level;
    levelChanged();
    return ok;
}

// Only the step between 0 and above counts, so going from 1 to 2 tells DbHolds nothing.
// Remembering the last state pairs each enter with one leave, even when close() calls this with no
// transaction open.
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
