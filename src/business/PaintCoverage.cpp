/*
 * Picks a paint's default coverage from words in its type.
 */
#include "PaintCoverage.h"

double PaintCoverage::defaultFor(const QString &type)
{
    const QString t = type.toUpper();
    // Tested before the primer rule, so "cinkes alapozó" gives 5, not 8.
    if (t.contains(QLatin1String("CINK")))
        return 5;
    if (t.contains(QLatin1String("STRUKT")) || t.contains(QLatin1String("TEXT")))
        return 7;
    if (t.contains(QStringLiteral("METÁL")) || t.contains(QLatin1String("METAL")))
        return 10;
    if (t.contains(QLatin1String("ALAPOZ")) || t.startsWith(QLatin1String("EP")))
        return 8;
    return 9.5;
}
