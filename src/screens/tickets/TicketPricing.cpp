/*
 * Works out a ticket's net, gross and VAT from the raw box texts, reading an unusable quantity or
 * adjustment as 0 and leaving the gross unknown when the rate is unusable or the result exceeds 32
 * bits.
 */
#include "TicketPricing.h"
#include "HuFormat.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace TicketPricing {

double BoxNumber(const QString &text)
{
    double v = 0;
    return HuFormat::parseNumber(text.trimmed(), &v) && std::isfinite(v) ? v : 0;
}

bool ToInt32HalfEven(double value, qint32 *out)
{
    if (!std::isfinite(value))
        return false;
    const int mode = std::fegetround();
    // nearbyint follows the current rounding mode, so it is set for this one call and then
    // restored: 2.5 gives 2, 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return false;
    *out = qint32(r);
    return true;
}

TicketPrice Compute(const QString &quantity, double unitValue, const QString &adjustment, const QString &vatRate)
{
    TicketPrice p;
    p.net = BoxNumber(quantity) * unitValue + BoxNumber(adjustment);
    double rate = 0;
    if (!vatRate.trimmed().isEmpty() && HuFormat::parseNumber(vatRate.trimmed(), &rate) && std::isfinite(rate)) {
        qint32 g = 0;
        // Net 125 at a rate of 25 is 156.25, so gross is 156 and vat is 31.
        if (ToInt32HalfEven((rate / 100 + 1) * p.net, &g)) {
            p.grossKnown = true;
            p.gross = g;
            p.vat = double(g) - p.net;
        }
    }
    return p;
}

}
