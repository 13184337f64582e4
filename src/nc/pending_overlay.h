// The interpreter's jump line that the NC line of the panel resets and
// shows, until the interpreter lands.
#ifndef PAXLOM_NC_PENDING_OVERLAY_H
#define PAXLOM_NC_PENDING_OVERLAY_H

#include <cstdint>

extern int32_t gJumpLine;  // NC line of a picked cell, 0 none

#endif
