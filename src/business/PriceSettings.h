#pragma once
#include <QString>

class CadminADO;

// The price settings of the settings file ([ArakBer]): overhead and wage
// per cent, base price per m² and VAT per cent. A value that is not a number
// counts as its default.
struct PriceSettings
{
    double overheadPercent = 15;  // G_REZSI
    double wagePercent = 8;       // G_BERSZORZO
    double m2Price = 783;         // G_M2AR
    double vatPercent = 25;       // G_AFA

    static PriceSettings of(const CadminADO &ado);
    // A setting's text as a number, or the fallback.
    static double value(const QString &text, double fallback);
};
