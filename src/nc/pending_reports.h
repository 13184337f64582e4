// Read plug-in state that the alarm texts and the data check read before
// its owner lands. Functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_REPORTS_H
#define PAXLOM_NC_PENDING_REPORTS_H

#include <cstdint>

#include "nc/comp_lookahead.h"  // HasPendingCompSegmentsAtEnd
#include "nc/move_gen.h"        // NextMove, gStartCodeSeen, gStartCodeBlock
#include "nc/move_transform.h"  // AdvanceBlockPosition
#include "nc/alarms.h"
#include "nc/compensation.h"
#include "nc/interpreter.h"

// Stand-in: the read plug-in's start entry; nothing is opened.
void DefineToolFromPathReader();

#endif
