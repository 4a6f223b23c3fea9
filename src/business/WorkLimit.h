#pragma once
#include "CField.h"

#include <QString>

class CadminADO;

// The quantities behind the limit of a work registration: what the ticket
// undertakes of the element (0: no limit) and the good pieces registered so
// far, the registration itself left out.
struct WorkLimit
{
    double max = 0;
    double made = 0;
    bool read = false;  // both read
    // q pieces more would go beyond what the ticket undertakes. q is the
    // quantity as typed, fractions and all: no text is cut to fit.
    bool exceeds(double q) const { return max != 0 && q > max - made; }
};

// Reads the two numbers with the registration's fields as parameters; a
// failed call or no row reads as 0 (a failure was told).
WorkLimit readWorkLimit(CadminADO &ado, CFieldList &params);

// The "Mennyiség!" message for a refused quantity.
QString workLimitText(const WorkLimit &limit);
extern const QString WorkLimitTitle;  // "Mennyiség!"
