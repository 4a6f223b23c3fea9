#pragma once
#include <QString>

// The arithmetic of the product element's cost calculation, kept apart from
// the screen so that the price update and the checks use the same figures.
namespace ElemCalc {

// Amounts come from decimal texts; products of them carry binary noise in the
// last digits (783 × 0,81 is not exactly 634,23 in a double). Cleaning to a
// millionth gives the decimal figure back before it is shown or rounded.
double Clean(double value);

// A box's number: 0 when the text is empty or not a number.
double Number(const QString &text);
// The number of pieces as a divisor: 1 when empty, not a number or zero.
double Divisor(const QString &text);

// Half to even on the cleaned value, so that a true x,5 rounds the same way
// whatever noise the multiplication left.
double RoundHalfEven(double value);

// The whole-forint figures the tables hold as 32-bit numbers.
bool FitsInt32(double value);
QString OutOfRangeText();  // "-2147483648 és 2147483647"

}
