#pragma once
#include "UiServices.h"

class CadminADO;

// The daily work program: a ticket goes into it at the next position, or
// (in the program's own view) comes off it. The position is read and written
// in one locked transaction, so no two tickets get the same one; when the
// positions reach the end of their column the program is numbered afresh
// from 1 in its order first, so numbering never runs out.
struct WorkProgramStep
{
    bool done = false;  // the ticket was put on (taken off) the program
    int position = 0;   // the position it got
    Notices notices;    // what the user must be told, after the unit ended
};

WorkProgramStep putOnWorkProgram(CadminADO &ado, int ticket);
WorkProgramStep takeOffWorkProgram(CadminADO &ado, int ticket);

// Several tickets put on the program one after the other, in the given
// order, at the next positions, in one locked transaction. Only tickets not
// on the program are put on it: one that another workstation put on the
// program or deleted meanwhile is left out (and named), the others close up.
// A failure of the database puts none of them on the program.
struct WorkProgramBatch
{
    bool done = false;   // the tickets placed are in the program
    QList<int> placed;   // the tickets put on, in order
    QList<int> skipped;  // the tickets left out
    int first = 0;       // the position of the first one placed
    Notices notices;
};
WorkProgramBatch putOnWorkProgramInOrder(CadminADO &ado, const QList<int> &tickets);

extern const QString WorkProgramTitle;   // "Munkaprogram"
extern const QString WorkProgramDone;    // "Munkaprogramra kijelölve!"
