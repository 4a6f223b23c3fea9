/*
 * Sorts and upper-cases Hungarian text alike in program code and inside SQLite. One collator setup
 * serves both compare(), for the program's own sorting, and the SQL collation and function that
 * registerOn() installs. A tie under the language rules is settled by the UTF-8 bytes, so texts
 * compare equal only when their bytes match. The installation belongs to one connection, so it has
 * to come before queries there that name the collation or the function.
 */
#include "HuCollation.h"

#include <QByteArray>
#include <QCollator>
#include <QLocale>
#include <cstring>
#include <sqlite3.h>

namespace {

QCollator makeCollator()
{
    QCollator c(QLocale(QLocale::Hungarian, QLocale::Hungary));
    c.setCaseSensitivity(Qt::CaseSensitive);
    c.setNumericMode(false);
    c.setIgnorePunctuation(false);
    return c;
}

int ordered(const QCollator &c, const QString &a, const QString &b)
{
    const int r = c.compare(a, b);
    if (r != 0)
        return r < 0 ? -1 : 1;
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// One collator per connection: a connection is used by one thread at a time.
int sqliteCompare(void *arg, int n1, const void *p1, int n2, const void *p2)
{
    const auto *c = static_cast<const QCollator *>(arg);
    const QString a = QString::fromUtf8(static_cast<const char *>(p1), n1);
    const QString b = QString::fromUtf8(static_cast<const char *>(p2), n2);
    const int r = c->compare(a, b);
    if (r != 0)
        return r < 0 ? -1 : 1;
    // Reached only on a collator tie. The shared length decides first, then the shorter text goes
    // first; SQLite needs one consistent order, since sorting and indexes rely on it.
    const int raw = std::memcmp(p1, p2, size_t(std::min(n1, n2)));
    if (raw != 0)
        return raw < 0 ? -1 : 1;
    return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

void destroyCollator(void *arg) { delete static_cast<QCollator *>(arg); }

// The engine's own upper() knows only ASCII.
void sqliteUpper(sqlite3_context *ctx, int, sqlite3_value **v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text must be fetched before its length, because the first call may convert the value to
    // UTF-8.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v[0]));
    const QByteArray up = QString::fromUtf8(text, sqlite3_value_bytes(v[0])).toUpper().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as up is gone on return.
    sqlite3_result_text(ctx, up.constData(), int(up.size()), SQLITE_TRANSIENT);
}

}

namespace HuCollation {

int compare(const QString &a, const QString &b)
{
    thread_local const QCollator c = makeCollator();
    return ordered(c, a, b);
}

bool registerOn(sqlite3 *handle)
{
    if (!handle)
        return false;
    auto *c = new QCollator(makeCollator());
    if (sqlite3_create_collation_v2(handle, Name, SQLITE_UTF8, c, sqliteCompare, destroyCollator) != SQLITE_OK) {
        delete c;  // a failed registration does not call the destructor
        return false;
    }
    return sqlite3_create_function_v2(handle, UpperName, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, sqliteUpper, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

}
