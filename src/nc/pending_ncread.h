// Stand-ins for the compensation and alarm state that the NC
// source and the block filters use before their owners land. The
// interpreter's own state is in interpreter.h.
#ifndef PAXLOM_NC_PENDING_NCREAD_H
#define PAXLOM_NC_PENDING_NCREAD_H

#include <cstdint>

#include "nc/interpreter.h"
#include "nc/move_gen.h"  // gSegmentList

extern int32_t gCompState;  // cutter compensation, 0 off

extern int32_t gAlarmRaised;

void DefineToolFromComment();

#endif
