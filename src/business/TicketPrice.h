#pragma once
#include <QString>

// The price of a ticket as the ticket screen shows it while the user types:
// net = quantity × the product's value per piece + the price adjustment;
// gross = net × (1 + VAT / 100) as a 32-bit whole number with halves to the
// even one, both from their decimal figures; VAT = gross − net. The database
// recomputes the gross of stored tickets by the same rule.
struct TicketPrice
{
    double net = 0;
    bool grossKnown = false;  // false: the VAT rate is empty or not a number, or the gross is out of range
    bool outOfRange = false;  // the gross does not fit the 32-bit figures the tables hold
    qint32 gross = 0;
    double vat = 0;
};

TicketPrice ticketPrice(const QString &quantity, double unitValue, const QString &adjustment, const QString &vatRate);
// "A termékjegy bruttó értéke … nem tárolható …": why a ticket cannot be saved with this price.
QString ticketOutOfRangeText();
