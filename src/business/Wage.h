#pragma once

// The wage of a work registration: the good pieces (made less scrap) times
// the element's wage per piece, as the decimal figure shown and stored.
double registrationWage(double quantity, double scrap, double ratePerPiece);
