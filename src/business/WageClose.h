#pragma once
#include "UiServices.h"

#include <QDate>
#include <QString>

class CadminADO;

// The monthly wage close: once a month's wages are paid, an administrator
// closes the month, and from then on the database refuses to add, change or
// delete a work registration whose day falls into it, and the product price
// update leaves its wages as they were. Reopening is for administrators only;
// the change history records every close and reopen with its login and time.

// A month as the database knows it.
struct WageMonth
{
    bool read = false;    // false when the database could not be asked (it told why)
    bool closed = false;
    bool ever = false;    // closed at some time (reopened since when not closed)
    QString login;        // who closed or reopened it last
    QDate day;            // and on which day
};
WageMonth readWageMonth(CadminADO &ado, int year, int month);

struct WageClose
{
    bool ok = false;       // the month is now as asked
    bool changed = false;  // this call closed or reopened it
    Notices notices;       // what the user must be told, after the unit ended
};
// Closes (close) or reopens the month, in one transaction; administrators only.
WageClose closeWageMonth(CadminADO &ado, int year, int month, bool close);

// "2024. november"
QString wageMonthName(int year, int month);
// The questions the dialog asks before it closes or reopens.
QString wageCloseQuestion(int year, int month);
QString wageReopenQuestion(int year, int month);
extern const QString WageCloseTitle;  // "Bérzárás"
