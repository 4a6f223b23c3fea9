#pragma once
#include <QString>

// The price of a ticket as the ticket screen shows it while the user types:
// net = quantity x the product's value per piece + the price adjustment, not
// rounded; gross = net x (1 + VAT / 100) as a 32-bit whole number with halves
// to the even one; VAT = gross - net. Pure arithmetic: no database behind it.
struct TicketPrice
{
    double net = 0;
    bool grossKnown = false;  // false: the VAT rate is empty or not a number
    qint32 gross = 0;
    double vat = 0;
};

namespace TicketPricing {
// A box's number; 0 when empty or not numeric.
double BoxNumber(const QString &text);
// Half to even, as a 32-bit integer; false when out of its range.
bool ToInt32HalfEven(double value, qint32 *out);
TicketPrice Compute(const QString &quantity, double unitValue, const QString &adjustment, const QString &vatRate);
}
