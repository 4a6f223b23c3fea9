/*
 * Turns typed text into finite numbers and rounds results, removing binary noise below a millionth
 * first.
 */
#include "ElemCalc.h"
#include "HuFormat.h"

#include <cmath>
#include <limits>

namespace ElemCalc {

double Clean(double value)
{
    // Beyond this a millionth is below the double's resolution anyway.
    if (!std::isfinite(value) || std::fabs(value) >= 4e9)
        return value;
    // 0.1 + 0.2 is stored as 0.30000000000000004 and comes back as 0.3.
    const double cleaned = std::nearbyint(value * 1e6) / 1e6;
    return cleaned == 0 ? 0 : cleaned;  // no "-0"
}

double Number(const QString &text)
{
    double d = 0;
    if (text.isEmpty() || !HuFormat::parseNumber(text, &d) || !std::isfinite(d))
        return 0;
    return d;
}

// Empty, unreadable or zero text gives 1, so that a division by the result leaves the value
// unchanged.
double Divisor(const QString &text)
{
    const double d = Number(text);
    return d == 0 ? 1 : d;
}

// 2.5 gives 2 and 3.5 gives 4; cleaning first lets 3.4999999999 count as 3.5.
double RoundHalfEven(double value)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(Clean(value));
}

bool FitsInt32(double value)
{
    // Both limits are exact in a double; 2147483647.5 is already outside.
    return std::isfinite(value) && value >= double(std::numeric_limits<qint32>::min())
           && value <= double(std::numeric_limits<qint32>::max());
}

QString OutOfRangeText()
{
    return QString::number(std::numeric_limits<qint32>::min()) + QStringLiteral(" és ")
           + QString::number(std::numeric_limits<qint32>::max());
}

}
