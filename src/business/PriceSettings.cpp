/*
 * Reads the price settings from their texts, keeping the default where a text gives no finite
 * number.
 */
#include "PriceSettings.h"
#include "CadminADO.h"
#include "HuFormat.h"

#include <cmath>

double PriceSettings::value(const QString &text, double fallback)
{
    double d = 0;
    return HuFormat::parseNumber(text.trimmed(), &d) && std::isfinite(d) ? d : fallback;
}

PriceSettings PriceSettings::of(const CadminADO &ado)
{
    PriceSettings s;
    // s still holds its defaults here, so an unreadable overhead text leaves 15.
    s.overheadPercent = value(ado.G_REZSI, s.overheadPercent);
    s.wagePercent = value(ado.G_BERSZORZO, s.wagePercent);
    s.m2Price = value(ado.G_M2AR, s.m2Price);
    s.vatPercent = value(ado.G_AFA, s.vatPercent);
    return s;
}
