// Stand-ins for the layout of the instance synchronisation memory and its
// barrier that the run pause uses, until their owner lands. The barrier
// releases at once.
#ifndef PAXLOM_APP_PENDING_PAUSE_H
#define PAXLOM_APP_PENDING_PAUSE_H

#include <cstdint>

#include "app/pending_mainwnd.h"  // gSyncBarrier, gSyncPositionArea

enum { SYNC_BARRIER_SIZE = 9, SYNC_POSITION_SIZE = 120 };

enum SyncSlotState : uint8_t {
  SYNC_SLOT_IDLE = 0,
  SYNC_SLOT_RELEASED = 1,
  SYNC_SLOT_WAITING = 2,
  SYNC_SLOT_STOPPED = 3,
  SYNC_SLOT_ABSENT = 9,
};
enum SyncCommand : uint8_t { SYNC_COMMAND_NONE = 0, SYNC_COMMAND_STOP = 1, SYNC_COMMAND_END = 2 };

enum SyncPositionState : int32_t {
  SYNC_POSITION_CONSUMED = 0,
  SYNC_POSITION_PUBLISHED = 1,
  SYNC_POSITION_ENDED = 2,
};

// Byte offsets in the MAPFILE block (little-endian): state int32, NC line
// int32, control point three doubles.
enum SyncPositionOffset { SYNC_POSITION_STATE_AT = 0, SYNC_POSITION_LINE_AT = 4, SYNC_POSITION_POINT_AT = 8 };

// 0 released, 3 stop, 4 end.
int32_t WaitInstanceBarrier();

#endif
