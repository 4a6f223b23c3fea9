#pragma once
#include "DbConnection.h"

#include "HuFormat.h"

#include <QDate>
#include <QHash>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

class QSqlQuery;

// The shape of a result: its column names and which of them hold dates.
struct DbColumns
{
    bool known = false;
    QStringList names;
    QVector<bool> isDate;
};

// Where the rows of a started statement go: values, or the texts the program shows.
struct DbTarget
{
    DbRows *rows = nullptr;
    DbTextSink *text = nullptr;
};

// A stored query as a connection keeps it between calls.
struct DbStoredQuery
{
    // What an engine keeps of the statement it prepared for the query.
    struct Native
    {
        virtual ~Native() = default;
    };

    QString name;
    QString sql;
    QList<ParamDecl> params;
    DbColumns columns;   // a prepared statement's result shape does not change
    QVector<int> sizes;  // per parameter: the character size of the column it writes, 0 when none
    std::unique_ptr<Native> native;
    bool outdated = false;  // the catalogue no longer lists it so: read afresh at the next call
};

// What one database engine does its own way for a connection: opening and
// closing, the query catalogue, running a stored query, telling its errors
// apart, and noticing (and mending) a lost connection. The connection keeps
// the rest: errors, stored queries, values, transactions.
class DbEngine
{
public:
    explicit DbEngine(DbConnection &cnn) : m_cnn(cnn) {}
    virtual ~DbEngine() = default;
    DbEngine(const DbEngine &) = delete;
    DbEngine &operator=(const DbEngine &) = delete;

    // The QtSql driver the engine works through.
    virtual QString plugin() const = 0;
    // Opens the connection's database with the account check; sets the account.
    virtual bool open(const DbConnection::Settings &s) = 0;
    virtual bool openForInstall(const DbConnection::Settings &s) = 0;
    // A connection lost on the way may be opened again with the same account.
    virtual bool reconnects() const { return false; }
    // Before the connection's database closes.
    virtual void close() = 0;
    virtual sqlite3 *sqliteHandle() const { return nullptr; }
    virtual void *pgHandle() const { return nullptr; }

    // The catalogue query of a stored query whose name was checked.
    virtual bool catalogue(const QString &queryName, QList<ParamDecl> *out) = 0;
    // Forgets the statements the engine prepared for the catalogue.
    virtual void dropStatements() = 0;
    // Character sizes of the text columns of a table that the parameters name, by lower-case name.
    virtual bool columnSizes(const QString &table, const QList<ParamDecl> &params, QHash<QString, int> *sizes) = 0;
    // Starts a stored query with its values, converted and in declaration
    // order, its rows for the target. The catalogue query goes with it, and
    // the check that the catalogue still holds the statement's text and
    // parameters: Stale when it does not (or the catalogue query failed),
    // and then nothing ran. Read() then takes the rows.
    enum class Start { Ok, Failed, Stale };
    virtual Start start(DbStoredQuery &query, const QVector<QVariant> &binds, const DbTarget &target) = 0;
    // Reads rows of the started statement into its target: until maxRows rows
    // (0: no limit) or the deadline (QDeadlineTimer's, forever when it is so).
    enum class Step { More, End, Failed };
    virtual Step read(int maxRows, const QDeadlineTimer &deadline) = 0;
    // Stops the started statement; the connection is free again.
    virtual void cancel() = 0;
    // Tells which columns of a result read through the driver hold dates.
    virtual void markDates(QSqlQuery &, QVector<bool> *) {}

    // Puts a driver error into the connection's errors with its classified code.
    virtual void addSqlError(const QSqlError &e) = 0;

    // The statement that begins an outermost transaction.
    virtual QString beginSql() const = 0;
    virtual bool inTransaction() const = 0;
    // A failed statement spoiled the transaction: only a rollback goes on from here.
    virtual bool mustRollBack() const { return false; }
    // The engine rolled the whole transaction back itself when a statement failed.
    virtual bool endedByEngine() const { return false; }
    virtual bool connectionLost() { return false; }
    // Opens a lost connection again; the failure is in the connection's errors.
    virtual bool reconnect() { return false; }

protected:
    QSqlDatabase &db() { return m_cnn.m_db; }
    const QString &connectionName() const { return m_cnn.m_name; }
    bool exec(const QString &sql) { return m_cnn.execSimple(sql); }
    bool readAll(QSqlQuery &q, DbRows *rows, DbColumns *cache) { return m_cnn.readAll(q, rows, cache); }
    void addError(qint64 number, const QString &description, qint64 nativeError)
    {
        m_cnn.addError(number, description, nativeError);
    }
    // The server went away: what was lost depends on the open transaction.
    void reportLost() { m_cnn.reportLost(); }
    void setAccount(const QString &user, const QString &group)
    {
        m_cnn.m_user = user;
        m_cnn.m_group = group;
    }
    // The catalogue query, the same text on both engines; the name matches [A-Za-z0-9_]+.
    static QByteArray catalogueSql(const QString &queryName)
    {
        return QStringLiteral("SELECT MSysQueries.Name1 AS Nev, MSysQueries.Flag AS Tipus FROM MSysObjects "
                              "INNER JOIN MSysQueries ON MSysObjects.Id = MSysQueries.ObjectId "
                              "WHERE MSysObjects.Name='%1' AND MSysQueries.Attribute=2")
            .arg(queryName)
            .toUtf8();
    }
    static QString errorText(const QSqlError &e)
    {
        const QString text = e.databaseText().trimmed();
        return text.isEmpty() ? e.driverText().trimmed() : text;
    }

    DbConnection &m_cnn;
};

namespace DbValues {
inline bool fitsInt(qint64 v, qint64 lo, qint64 hi) { return v >= lo && v <= hi; }

// yyyy-MM-dd at the start of the embedded engine's date text.
inline QDate isoDate(const QString &t)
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
} // namespace DbValues

// The texts of cells as the program shows them (HuFormat::valueText), written
// straight from the engine's own representation: every cell of a grid passes
// here, so no QVariant and no QString is made for it.
namespace DbText {
using Buffer = std::vector<char16_t>;

inline void latin1(Buffer &b, const char *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        b.push_back(char16_t(static_cast<unsigned char>(p[i])));
}

inline void integer(Buffer &b, qint64 v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    latin1(b, buf, size_t(r.ptr - buf));
}

// HuFormat::numberText: fifteen significant digits, then the shortest text
// that reads back as that number, with a decimal comma.
inline void number(Buffer &b, double v)
{
    if (v == 0) {
        b.push_back(u'0');
        return;
    }
    if (!std::isfinite(v)) {
        const QString s = HuFormat::numberText(v);
        b.insert(b.end(), s.utf16(), s.utf16() + s.size());
        return;
    }
    // Whole numbers below 10^15 are their own fifteen digits.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) {
        integer(b, qint64(v));
        return;
    }
    char buf[64];
    // The program rounds a number halfway between two of fifteen digits away
    // from zero, the library to the even one: such numbers go its own way.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 16);
    const char *d16 = buf + (buf[0] == '-') + 16;  // the sixteenth digit, after "d."
    if (d16[0] == '5' && d16[1] == '0') {
        const QString s = HuFormat::numberText(v);
        b.insert(b.end(), s.utf16(), s.utf16() + s.size());
        return;
    }
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    double shown = 0;
    std::from_chars(buf, r.ptr, shown);
    // The shortest digits that read back as the number, written out without
    // an exponent.
    r = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::scientific);
    const char *p = buf;
    if (*p == '-') {
        b.push_back(u'-');
        ++p;
    }
    char digits[24];
    int nd = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[nd++] = *p;
    int exp = 0;
    if (p < r.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exp);
    const int point = exp + 1;  // digits before the decimal comma
    if (point <= 0) {
        b.push_back(u'0');
        b.push_back(u',');
        b.insert(b.end(), size_t(-point), u'0');
        for (int i = 0; i < nd; ++i)
            b.push_back(char16_t(digits[i]));
        return;
    }
    for (int i = 0; i < std::max(point, nd); ++i) {
        if (i == point)
            b.push_back(u',');
        b.push_back(i < nd ? char16_t(digits[i]) : u'0');
    }
}

// HuFormat::dateText of the date, empty when there is no such day.
inline void date(Buffer &b, int y, int m, int d)
{
    if (!QDate::isValid(y, m, d))
        return;
    if (y < 0 || y > 9999) {
        const QString s = HuFormat::dateText(QDate(y, m, d));
        b.insert(b.end(), s.utf16(), s.utf16() + s.size());
        return;
    }
    const char16_t t[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                            char16_t(u'0' + y % 10), u'.', char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'.',
                            char16_t(u'0' + d / 10), char16_t(u'0' + d % 10)};
    b.insert(b.end(), t, t + 10);
}

// The date of an ISO text as DbValues::isoDate reads it.
inline void isoDate(Buffer &b, const char *p, int n)
{
    auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            const int c = p[i] - '0';
            if (c < 0 || c > 9)
                return -1;
            v = v * 10 + c;
        }
        return v;
    };
    if (n >= 10 && p[4] == '-' && p[7] == '-') {
        const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            date(b, y, m, d);
        return;
    }
    const QDate d = DbValues::isoDate(QString::fromUtf8(p, n));
    if (d.isValid())
        date(b, d.year(), d.month(), d.day());
}

// UTF-8 as UTF-16, as QString::fromUtf8 reads it.
inline void utf8(Buffer &b, const char *p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    latin1(b, p, size_t(i));
    if (i == n)
        return;
    thread_local QStringDecoder decoder(QStringConverter::Utf8,
                                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const size_t at = b.size();
    b.resize(at + size_t(n - i));
    auto *out = reinterpret_cast<QChar *>(b.data() + at);
    QChar *end = decoder.appendToBuffer(out, QByteArrayView(p + i, n - i));
    b.resize(at + size_t(end - out));
}
} // namespace DbText
