#pragma once
#include "CField.h"

#include <QString>

class CadminADO;
class CRecord;

// The quantities behind the limit of a work registration: what the ticket
// undertakes of the element (0: no limit) and the good pieces registered so
// far, the registration itself left out.
struct MunkaKeret
{
    int max = 0;
    int kesz = 0;
    bool ok = false;  // both read
    // q pieces more would go beyond what the ticket undertakes.
    bool Tullepi(int q) const { return max != 0 && q > max - kesz; }
};

// Reads the two numbers with the registration's fields as parameters; a
// failed call or no row reads as 0 (the failure was reported).
MunkaKeret ReadMunkaKeret(CadminADO &ado, CFieldList &params);
// The first column of the first row of a stored query, as a number; 0 when
// the call failed, gave no row or a null. rows: what the array loading gave
// (-1 failed, 0 no row).
double FirstNumber(CadminADO &ado, const QString &query, CFieldList &params, int *rows = nullptr);

// The "Mennyiség!" message for a refused quantity.
QString KeretUzenet(const MunkaKeret &k);
extern const QString KeretCim;  // "Mennyiség!"

// Saving a work registration: the ticket's registrations are locked, the limit
// is read again inside the transaction and the record written only when the
// quantity still fits, so two workstations cannot together register more
// than the ticket undertakes. All or nothing.
struct MunkaMentesEredmeny
{
    enum Allapot { Mentve, Keret, Hiba } allapot = Hiba;
    MunkaKeret keret;  // as read inside the transaction
};
MunkaMentesEredmeny SaveTermMozg(CadminADO &ado, CRecord &record, bool update);

// Puts a ticket into the work program at the next position (or, re, takes it
// off), reading and writing the position in one locked transaction so that
// no two tickets get the same one. The position given, or -1 when nothing
// was written.
int AssignMunkaProgram(CadminADO &ado, int termJegyId, bool re);
