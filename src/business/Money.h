#pragma once
#include <QString>
#include <QVariant>

// Amounts and quantities as the plant's rules compute them.
namespace Money {

// Amounts come from decimal texts; products of them carry binary noise in the
// last digits (783 × 0,81 is not exactly 634,23 in a double). Cleaning to a
// millionth gives the decimal figure back before it is shown, rounded or stored.
double clean(double value);

// A box's number: 0 when the text is empty or not a number.
double number(const QString &text);
// A field's number: 0 when it is empty, null or not a number.
double number(const QVariant &value);
// A number of pieces as a divisor: 1 when empty, not a number or zero.
double divisor(const QString &text);

// Half to even on the cleaned value, so that a true x,5 rounds the same way
// whatever noise the multiplication left.
double roundHalfEven(double value);
// The same as a 32-bit whole number; false when out of its range.
bool toInt32HalfEven(double value, qint32 *out);

// The whole-forint figures the tables hold as 32-bit numbers.
bool fitsInt32(double value);
QString outOfRangeText();  // "-2147483648 és 2147483647"

}
