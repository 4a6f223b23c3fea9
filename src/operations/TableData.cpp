/*
 * Describes the tables of an SQLite or PostgreSQL database in one common form and hashes their
 * rows so that equal data gives an equal digest on either engine. ListTables runs the engine's
 * catalogue query and checks the names it brings. Checksum builds its SQL from such a description,
 * whose key, text and stamps lists settle row order and value form. Names go into the SQL
 * unquoted, so one unusual name makes ListTables fail. HoldsBusinessData walks the same list and
 * stops at the first row found outside the program and seed tables. Failures come back as text in
 * the error argument, which must not be null.
 */
#include "TableData.h"
#include "HuFormat.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

using Engine = DbConnection::Engine;

QString upper(const QString &s) { return s.toUpper(); }

// Tables the seed files write into, read from the files that ship.
const QSet<QString> &seedTables()
{
    // Built on the first call and kept until the program ends. The ":/" path points at resources
    // compiled into the program, so the set cannot change while it runs.
    static const QSet<QString> tables = [] {
        QSet<QString> out;
        // Takes the bare name after INSERT INTO in any letter case: "insert into Foo (a)" gives
        // FOO. A name in quotes does not match, so the seed files have to write table names
        // without them.
        static const QRegularExpression insert(QStringLiteral("INSERT\\s+INTO\\s+([A-Za-z0-9_]+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        QDirIterator it(QStringLiteral(":/database/seed"), {QStringLiteral("*.sql")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = insert.globalMatch(text); m.hasNext();)
                out.insert(m.next().captured(1).toUpper());
        }
        return out;
    }();
    return tables;
}

// One value in the form both engines share.
void addValue(QCryptographicHash &h, const QVariant &v)
{
    // Null is the single byte 01, while empty text becomes 02 followed by "0:", so the two cannot
    // give the same hash input.
    if (!v.isValid() || v.isNull()) {
        h.addData(QByteArrayView("\x01", 1));
        return;
    }
    QByteArray t;
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        t = v.toDate().toString(Qt::ISODate).toUtf8();
        break;
    // Only the date part counts here. The time of day in a stamps column reaches the hash because
    // Checksum has already turned that column into text in its SELECT.
    case QMetaType::QDateTime:
        t = v.toDateTime().date().toString(Qt::ISODate).toUtf8();
        break;
    case QMetaType::QByteArray:
        t = v.toByteArray().toHex();
        break;
    default:
        t = HuFormat::valueText(v).toUtf8();
    }
    // The length in front keeps neighbouring values apart: "ab","c" is hashed as 02 2:ab 02 1:c,
    // and "a","bc" as 02 1:a 02 2:bc. Without it both rows would feed nearly the same bytes. The
    // length counts UTF-8 bytes, not characters.
    h.addData(QByteArrayView("\x02", 1));
    h.addData(QByteArray::number(t.size()));
    h.addData(QByteArrayView(":", 1));
    h.addData(t);
}

// Allows one dot at most, so "zv_valtozas.zvvaltozas" is checked as two names and "a.b.c" is
// refused. The key, text and stamps lists need no check of their own, as their entries are also in
// columns.
bool validNames(const TableData::Table &t, QString *error)
{
    const QStringList parts = t.name.split(QLatin1Char('.'));
    bool ok = parts.size() <= 2;
    for (const QString &p : parts)
        ok = ok && DbConnection::isValidName(p);
    for (const QString &c : t.columns)
        ok = ok && DbConnection::isValidName(c);
    if (!ok)
        *error = QStringLiteral("A(z) %1 tábla vagy egy oszlopa nem szokásos nevű, nem kezelhető.").arg(t.name);
    return ok;
}

// Reads the names first, then the columns of each table with a query of its own. It appends to
// out, so the caller clears the list, and after a failure the tables read so far are still in it.
bool sqliteTables(DbConnection &cnn, QList<TableData::Table> *out, QString *error)
{
    // The "!" escape makes the underscore a plain character; otherwise LIKE would take it for any
    // character. With a virtual table "x", the table "x_data" is left out, so an ordinary table
    // must not be named that way.
    DbRows names;
    // The search keys (virtual tables and the engine's own tables of them)
    // are kept by the database from the plant's tables: not data of their own.
    if (!cnn.execRaw(QStringLiteral("SELECT name FROM sqlite_master m WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"
                                    " AND sql NOT LIKE 'CREATE VIRTUAL%' AND NOT EXISTS (SELECT 1 FROM sqlite_master v"
                                    " WHERE v.type = 'table' AND v.sql LIKE 'CREATE VIRTUAL%' AND m.name LIKE v.name || '!_%' ESCAPE '!')"
                                    " ORDER BY name"),
                     {}, &names)) {
        *error = TableData::LastError(cnn);
        return false;
    }
    for (const auto &n : std::as_const(names.rows)) {
        TableData::Table t;
        t.name = n[0].toString();
        DbRows cols;
        if (!cnn.execRaw(QStringLiteral("SELECT name, pk, type FROM pragma_table_info(?) ORDER BY cid"), {t.name}, &cols)) {
            *error = TableData::LastError(cnn);
            return false;
        }
        // pk is 0 outside the key and otherwise the place in the key, from 1. The map sorts by
        // that place: PRIMARY KEY (b, a) on columns a, b yields the key b, a.
        QMap<int, QString> key;
        for (const auto &c : std::as_const(cols.rows)) {
            t.columns << c[0].toString();
            const QString type = c[2].toString().toUpper();
            if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("CLOB")))
                t.text << c[0].toString();
            if (c[1].toInt() > 0)
                key.insert(c[1].toInt(), c[0].toString());
        }
        t.key = key.values();
        out->append(t);
    }
    return true;
}

// Gets one row per column for all tables in one query and starts a new Table when the name
// changes. This relies on the ORDER BY, which keeps the rows of a table together.
bool pgTables(DbConnection &cnn, QList<TableData::Table> *out, QString *error)
{
    // The history lives in its own role's schema, beside the plant's tables.
    DbRows cols;
    // WITH ORDINALITY numbers the key columns from 1, and COALESCE gives 0 to the others. The LEFT
    // JOIN keeps tables without a primary key, and attisdropped hides dropped columns, which
    // PostgreSQL leaves in its catalogue.
    if (!cnn.execRaw(QStringLiteral(
                         "SELECT CASE n.nspname WHEN 'public' THEN c.relname ELSE n.nspname || '.' || c.relname END, a.attname,"
                         " COALESCE((SELECT k.n FROM unnest(i.indkey) WITH ORDINALITY AS k(att, n) WHERE k.att = a.attnum), 0),"
                         " a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype, 'text'::regtype),"
                         " a.atttypid IN ('timestamp'::regtype, 'timestamptz'::regtype)"
                         " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                         " JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
                         " LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary"
                         " WHERE (n.nspname = 'public' OR (n.nspname = 'zv_valtozas' AND c.relname = 'zvvaltozas'))"
                         " AND c.relkind IN ('r', 'p')"
                         " ORDER BY c.relname, n.nspname, a.attnum"),
                     {}, &cols)) {
        *error = TableData::LastError(cnn);
        return false;
    }
    QMap<int, QString> key;
    // Writes the collected key into the last table, so it has to run before the next one is
    // appended, and once more after the loop for the final table.
    auto finish = [&] {
        out->last().key = key.values();
        key.clear();
    };
    for (const auto &c : std::as_const(cols.rows)) {
        const QString table = c[0].toString();
        if (out->isEmpty() || out->last().name != table) {
            if (!out->isEmpty())
                finish();
            out->append(TableData::Table{table, {}, {}, {}, {}});
        }
        out->last().columns << c[1].toString();
        if (c[3].toBool())
            out->last().text << c[1].toString();
        if (c[4].toBool())
            out->last().stamps << c[1].toString();
        if (c[2].toInt() > 0)
            key.insert(c[2].toInt(), c[1].toString());
    }
    if (!out->isEmpty())
        finish();
    return true;
}

} // namespace

namespace TableData {

// The part after the last dot, or the whole name when there is none: "zv_valtozas.zvvaltozas"
// gives "ZVVALTOZAS".
QString CommonName(const Table &table) { return upper(table.name.section(QLatin1Char('.'), -1)); }

bool IsHistory(const Table &table) { return CommonName(table) == QLatin1String("ZVVALTOZAS"); }

// Joins all errors the connection holds, which is why ListTables and Checksum clear them before
// they query.
QString LastError(DbConnection &cnn)
{
    QStringList parts;
    for (const DbError &e : cnn.errors())
        parts << e.description;
    return parts.join(QStringLiteral("; "));
}

bool IsProgramTable(const QString &name)
{
    const QString n = upper(name);
    return n == QLatin1String("MSYSOBJECTS") || n == QLatin1String("MSYSQUERIES") || n == QLatin1String("ZVVERSION");
}

bool IsSeedTable(const QString &name) { return seedTables().contains(upper(name)); }

// Replaces the contents of out. After false the list may be partly filled and must not be used.
bool ListTables(DbConnection &cnn, QList<Table> *out, QString *error)
{
    out->clear();
    cnn.clearErrors();
    const bool ok = cnn.engine() == Engine::Postgres ? pgTables(cnn, out, error) : sqliteTables(cnn, out, error);
    if (!ok)
        return false;
    for (const Table &t : std::as_const(*out))
        if (!validNames(t, error))
            return false;
    return true;
}

bool Checksum(DbConnection &cnn, const Table &table, Sum *out, QString *error, const QString &where)
{
    // Compared in upper case because the engines may spell names differently: a plain sort puts
    // "Zar" before "ar", but "zar" after it.
    QStringList columns = table.columns;
    std::sort(columns.begin(), columns.end(), [](const QString &a, const QString &b) { return upper(a) < upper(b); });
    // The embedded engine keeps a date and time as this text already.
    QStringList selected;
    for (const QString &c : std::as_const(columns))
        selected << (table.stamps.contains(c) ? QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(c) : c);
    // Text keys in the order of their UTF-8 bytes on both engines, whatever
    // the server's own collation.
    // A table without a key is ordered by all its columns, nulls first on both.
    QStringList order;
    // The digest depends on row order, so the order must not be left to the engine. PostgreSQL
    // sorts nulls last by default and SQLite first, hence the explicit NULLS FIRST.
    for (const QString &k : table.key.isEmpty() ? columns : table.key) {
        QString o = k;
        if (table.text.contains(k))
            o += cnn.engine() == Engine::Postgres ? QStringLiteral(" COLLATE \"C\"") : QStringLiteral(" COLLATE BINARY");
        if (table.key.isEmpty())
            o += QStringLiteral(" NULLS FIRST");
        order << o;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The column names are hashed first, so a renamed column changes the digest even when the
    // table is empty.
    h.addData(upper(columns.join(QLatin1Char(','))).toUtf8());
    h.addData(QByteArrayView("\n", 1));
    qint64 rows = 0;
    DbRows r;
    r.onRow = [&](const QVector<QVariant> &row) {
        for (const QVariant &v : row)
            addValue(h, v);
        h.addData(QByteArrayView("\n", 1));
        ++rows;
    };
    cnn.clearErrors();
    const QString filter = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    if (!cnn.execRaw(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                         .arg(selected.join(QStringLiteral(", ")), table.name, filter, order.join(QStringLiteral(", "))),
                     {}, &r)) {
        *error = QStringLiteral("%1: %2").arg(table.name, LastError(cnn));
        return false;
    }
    // Filled only after the whole query succeeded; on failure out stays as the caller passed it.
    out->table = CommonName(table);
    out->rows = rows;
    out->sha256 = h.result().toHex();
    return true;
}

// Answers true in doubt: when the list or a query fails it returns true with error set, so a
// caller must look at error to tell this from a found row. table may be null, and is written only
// when a row was found.
bool HoldsBusinessData(DbConnection &cnn, QString *table, QString *error)
{
    QList<Table> tables;
    if (!ListTables(cnn, &tables, error))
        return true;
    for (const Table &t : std::as_const(tables)) {
        if (IsProgramTable(t.name) || IsSeedTable(t.name))
            continue;
        DbRows r;
        if (!cnn.execRaw(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t.name), {}, &r)) {
            *error = LastError(cnn);
            return true;
        }
        if (!r.rows.isEmpty()) {
            if (table)
                *table = CommonName(t);
            return true;
        }
    }
    return false;
}

}
