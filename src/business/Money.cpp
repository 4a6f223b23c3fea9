/*
 * Turns typed or stored values into finite numbers and rounds amounts for 32-bit storage. The
 * readers give 0 for whatever they cannot read, so no infinity or NaN reaches the arithmetic
 * through them. Rounding cleans the value first, and the conversion to 32 bits rounds before it
 * checks the range.
 */
#include "Money.h"
#include "HuFormat.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace Money {

double clean(double value)
{
    // Beyond this a millionth is below the double's resolution anyway.
    if (!std::isfinite(value) || std::fabs(value) >= 4e9)
        return value;
    const double cleaned = std::nearbyint(value * 1e6) / 1e6;
    return cleaned == 0 ? 0 : cleaned;  // no "-0"
}

double number(const QString &text)
{
    double d = 0;
    const QString t = text.trimmed();
    if (t.isEmpty() || !HuFormat::parseNumber(t, &d) || !std::isfinite(d))
        return 0;
    return d;
}

double number(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    // Stored text takes the same parser as a typed box, not QVariant's own conversion.
    if (value.metaType().id() == QMetaType::QString)
        return number(value.toString());
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

double divisor(const QString &text)
{
    const double d = number(text);
    return d == 0 ? 1 : d;
}

double roundHalfEven(double value)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const int mode = std::fegetround();
    // Set before clean() runs, because its nearbyint follows the current mode too. 2.5000000001 is
    // cleaned to 2.5 and gives 2; 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(clean(value));
    std::fesetround(mode);
    return r == 0 ? 0 : r;
}

bool toInt32HalfEven(double value, qint32 *out)
{
    if (!std::isfinite(value))
        return false;
    // The rounded figure is what must fit: 2147483647.4 passes, 2147483647.5 rounds up to
    // 2147483648 and is refused, leaving out untouched.
    const double r = roundHalfEven(value);
    if (!fitsInt32(r))
        return false;
    *out = qint32(r);
    return true;
}

bool fitsInt32(double value)
{
    return std::isfinite(value) && value >= double(std::numeric_limits<qint32>::min())
           && value <= double(std::numeric_limits<qint32>::max());
}

QString outOfRangeText()
{
    return QString::number(std::numeric_limits<qint32>::min()) + QStringLiteral(" és ")
           + QString::number(std::numeric_limits<qint32>::max());
}

}
