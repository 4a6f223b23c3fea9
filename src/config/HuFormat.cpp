/*
 * Turns numbers, dates and field values into Hungarian display text, and parses text back.
 * valueText() picks the formatter by the stored type and leaves other types to QVariant. The
 * parsers check the whole shape with a regular expression before converting, and report bad input
 * by an invalid date or by false.
 */
#include "HuFormat.h"
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace HuFormat {

QString numberText(double value)
{
    // Also catches negative zero, which equals 0 and could otherwise show a minus sign.
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, as numbers were always shown: a product of
    // two decimals (9 × 61,2) reads 550,8, not 550,8000000000001.
    const double shown = QByteArray::number(value, 'g', 15).toDouble();
    QString s = QLocale::c().toString(shown, 'f', QLocale::FloatingPointShortest);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString dateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Per cell of every list: cheaper than the locale-aware formatter.
    int y = date.year(), m = date.month(), d = date.day();
    if (y < 0 || y > 9999)
        return date.toString(QStringLiteral("yyyy.MM.dd"));
    QChar out[10];
    // Fills the year from its last digit, so 987 becomes 0987.
    for (int i = 3; i >= 0; --i, y /= 10)
        out[i] = QChar(u'0' + y % 10);
    out[4] = out[7] = QChar(u'.');
    out[5] = QChar(u'0' + m / 10);
    out[6] = QChar(u'0' + m % 10);
    out[8] = QChar(u'0' + d / 10);
    out[9] = QChar(u'0' + d % 10);
    return QString(out, 10);
}

QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QDateTime:
        return dateText(value.toDateTime().date());
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})(?:\\.\\s?(\\d{1,2})\\.\\s?(\\d{1,2})\\.?|-(\\d{2})-(\\d{2}))\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    const int y = m.captured(1).toInt();
    // Groups 2 and 3 belong to the dotted form, 4 and 5 to the ISO form; the unused pair has
    // length 0.
    const int mo = (m.capturedLength(2) ? m.captured(2) : m.captured(4)).toInt();
    const int d = (m.capturedLength(3) ? m.captured(3) : m.captured(5)).toInt();
    // 2024.02.30 fits the pattern but gives an invalid date here.
    return QDate(y, mo, d);
}

bool parseNumber(const QString &text, double *value)
{
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][-+]?\\d+)?$"));
    if (!re.match(text).hasMatch())
        return false;
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // 1e999 fits the pattern but has no finite double; it is refused and *value stays untouched.
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

}
