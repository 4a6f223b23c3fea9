/*
 * Computes a piece wage: 100 made, 4 scrap, 2.5 each gives 240.
 */
#include "Wage.h"
#include "Money.h"

double registrationWage(double quantity, double scrap, double ratePerPiece)
{
    return Money::clean((quantity - scrap) * ratePerPiece);
}
