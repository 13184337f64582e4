// Stand-ins for the interpreter and move generator values that the
// cutting run reads, until their owners land. Values are the documented
// defaults; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_RUN_H
#define PAXLOM_NC_PENDING_RUN_H

#include <cstdint>
#include <cstdio>

#include "nc/alarms.h"
#include "nc/comp_lookahead.h"  // HasPendingCompSegments
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/comp_lookahead.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "view/view_state.h"  // WindowHandle

// ---- interpreter and move generator ----
extern double gPendingLengthShift;    // the Z shift a pending length change still owes
extern double gArcNormalTravel;  // normal-axis travel of an arc in a rotated plane

void ResetPendingNcForRun();

#endif
