// Stand-in for the tools from NC comments that the NC source and the block
// filters call before their owner lands. The compensation state and the
// offset alarm flag these files also read are in compensation.h and
// alarms.h.
#ifndef PAXLOM_NC_PENDING_NCREAD_H
#define PAXLOM_NC_PENDING_NCREAD_H

#include <cstdint>

#include "nc/alarms.h"        // gAlarmRaised
#include "nc/compensation.h"  // gCompState
#include "nc/interpreter.h"
#include "nc/move_gen.h"  // gSegmentList

void DefineToolFromComment();

#endif
