#pragma once
#include "UiServices.h"
#include "WorkLimit.h"

class CadminADO;
class CRecord;

// Saving a work registration: the ticket's registrations are locked, the limit
// is read again inside the transaction and the record written only when the
// quantity still fits, so two workstations cannot together register more
// than the ticket undertakes. All or nothing.
struct RegistrationSave
{
    enum Outcome { Saved, OverLimit, Failed } outcome = Failed;
    WorkLimit limit;  // as read inside the transaction
    Notices notices;  // what the user must be told, after the unit ended
};
RegistrationSave saveRegistration(CadminADO &ado, CRecord &record, bool update);
