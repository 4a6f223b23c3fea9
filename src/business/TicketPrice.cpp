/*
 * Works out a ticket's net, gross and VAT from the typed texts, and words the refusal of a gross
 * that cannot be stored.
 */
#include "TicketPrice.h"
#include "HuFormat.h"
#include "Money.h"
#include "UiServices.h"

#include <cmath>

TicketPrice ticketPrice(const QString &quantity, double unitValue, const QString &adjustment, const QString &vatRate)
{
    TicketPrice p;
    p.net = Money::clean(Money::number(quantity) * unitValue + Money::number(adjustment));
    double rate = 0;
    const QString r = vatRate.trimmed();
    if (r.isEmpty() || !HuFormat::parseNumber(r, &rate) || !std::isfinite(rate))
        return p;
    qint32 g = 0;
    if (!Money::toInt32HalfEven((rate / 100 + 1) * p.net, &g)) {
        p.outOfRange = true;
        return p;
    }
    p.grossKnown = true;
    p.gross = g;
    // Taken from the rounded gross, so net and VAT add up to it: net 130 at 27 percent is 165.1,
    // gross 165, VAT 35.
    p.vat = Money::clean(double(g) - p.net);
    return p;
}

QString ticketOutOfRangeText()
{
    return QStringLiteral("A termékjegy bruttó értéke nem tárolható: ") + Money::outOfRangeText()
           + QStringLiteral(" Ft közötti lehet.") + CR
           + QStringLiteral("Ellenőrizze a mennyiséget, az engedményt / felárat és az ÁFA kulcsot!");
}
