#pragma once
#include "UiServices.h"

class CadminADO;
class CRecord;

// A new ticket, saved with the key its own insert produced: another
// workstation's ticket saved meanwhile cannot be taken for this one.
struct TicketInsert
{
    bool saved = false;
    int key = 0;  // 0: saved, but no key came back
    Notices notices;
};
TicketInsert insertTicket(CadminADO &ado, CRecord &record);
