// Stand-ins for the compensation, move-list and alarm state that the NC
// source and the block filters use before their owners land. The
// interpreter's own state is in interpreter.h.
#ifndef PAXLOM_NC_PENDING_NCREAD_H
#define PAXLOM_NC_PENDING_NCREAD_H

#include <cstdint>

#include "nc/interpreter.h"

extern int32_t gCompState;  // cutter compensation, 0 off

struct SegmentList {
  int32_t count;
  int32_t served;
};
extern SegmentList gSegmentList;

extern int32_t gAlarmRaised;

void DefineToolFromComment();

#endif
