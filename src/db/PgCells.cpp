/*
 * Converts between Qt values and the text form in which libpq carries them. valueText writes a
 * value to be bound, cellValue reads a cell into a QVariant, and cellText appends a cell's display
 * text to a buffer. Both readers branch on the column's type number and take unlisted types as
 * UTF-8 text. cellText goes through cellValue only where copying or a number conversion is not
 * enough, so a change to one reader may need its match in the other.
 */
#include "PgCells.h"

#include <QDate>
#include <QTime>
#include <climits>
#include <libpq-fe.h>

using DbValues::fitsInt;

namespace {

// Type numbers of the server's built-in types.
enum : unsigned {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kRegproc = 24, kOid = 26, kXid = 28, kCid = 29,
    kFloat4 = 700, kFloat8 = 701, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184,
    kTimeTz = 1266, kNumeric = 1700
};

} // namespace

namespace PgCells {

// A bound value as text, as the server reads a literal of it.
bool valueText(const QVariant &v, QByteArray *out)
{
    // False stands for null and leaves *out untouched, which the caller must tell apart from true
    // with an empty text.
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        *out = QByteArray::number(v.toLongLong());
        break;
    case QMetaType::Double: {
        char buf[64];
        // Gives the shortest digits that read back as the same double, with a decimal point
        // whatever the locale.
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble());
        *out = QByteArray(buf, r.ptr - buf);
        break;
    }
    case QMetaType::Bool:
        *out = v.toBool() ? "true" : "false";
        break;
    case QMetaType::QDate:
        *out = v.toDate().toString(Qt::ISODate).toLatin1();
        break;
    default:
        *out = v.toString().toUtf8();
    }
    return true;
}

// A cell as the driver gives it, then as the connection keeps values.
QVariant cellValue(const PGresult *r, int row, int col)
{
    if (PQgetisnull(r, row, col))
        return QVariant();
    const char *v = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (PQftype(r, col)) {
    case kBool: return QVariant(v[0] == 't');
    case kInt2: case kInt4: case kOid: case kRegproc: case kXid: case kCid: return QVariant(atoi(v));
    case kInt8: {
        const qint64 x = QByteArrayView(v, len).toLongLong();
        // A value that fits is kept as int, so 42 has the same type from a bigint column as from
        // an integer one; 3000000000 stays 64-bit.
        return fitsInt(x, INT_MIN, INT_MAX) ? QVariant(int(x)) : QVariant(x);
    }
    case kFloat4: case kFloat8: case kNumeric: return QVariant(std::strtod(v, nullptr));
    case kDate: return QVariant(QDate::fromString(QString::fromLatin1(v, len), Qt::ISODate));
    // The day of a point in time, as the connection keeps it.
    case kTimestamp: case kTimestampTz: return QVariant(QDate::fromString(QString::fromLatin1(v, std::min(len, 10)), Qt::ISODate));
    // Eight characters keep hh:mm:ss and drop fractions and zone: 12:34:56.789+02 is read as
    // 12:34:56.
    case kTime: case kTimeTz: return QVariant(QTime::fromString(QString::fromLatin1(v, std::min(len, 8)), Qt::ISODate));
    case kBytea: {
        size_t n = 0;
        unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &n);
        // The bytes are copied here, before libpq's buffer is freed.
        QByteArray out(reinterpret_cast<const char *>(b), qsizetype(n));
        PQfreemem(b);
        return out;
    }
    default: return QVariant(QString::fromUtf8(v, len));
    }
}

// A cell as the text the program shows for that value.
void cellText(DbText::Buffer &b, const PGresult *r, int row, int col)
{
    if (PQgetisnull(r, row, col))
        return;
    const char *v = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (PQftype(r, col)) {
    case kInt2: case kInt4: case kInt8: case kOid: case kRegproc: case kXid: case kCid:
        DbText::latin1(b, v, size_t(len));
        break;
    case kFloat4: case kFloat8: case kNumeric:
        DbText::number(b, std::strtod(v, nullptr));
        break;
    case kDate: case kTimestamp: case kTimestampTz:
        // The length is tested first, so that the fixed positions exist. 2024-05-17 08:00:00
        // passes and its first ten characters are used; a text of another shape, such as infinity,
        // takes the slower way through cellValue.
        if (len >= 10 && v[4] == '-' && v[7] == '-' && (len == 10 || v[10] == ' '))
            DbText::isoDate(b, v, 10);
        else {
            const QString t = HuFormat::valueText(cellValue(r, row, col));
            b.insert(b.end(), t.utf16(), t.utf16() + t.size());
        }
        break;
    case kBool:
        DbText::latin1(b, v[0] == 't' ? "true" : "false", v[0] == 't' ? 4 : 5);
        break;
    case kTime: case kTimeTz: case kBytea: {
        const QString t = HuFormat::valueText(cellValue(r, row, col));
        b.insert(b.end(), t.utf16(), t.utf16() + t.size());
        break;
    }
    default:
        DbText::utf8(b, v, len);
    }
}

QStringList columnNames(const PGresult *r)
{
    QStringList names;
    for (int i = 0; i < PQnfields(r); ++i)
        names << QString::fromUtf8(PQfname(r, i));
    return names;
}

} // namespace PgCells
