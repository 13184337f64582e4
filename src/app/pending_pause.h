// Stand-ins for the instance synchronisation memory and its barrier that the
// run pause uses, until their owners land. The mappings stay null (no
// partner); the barrier releases at once.
#ifndef PAXLOM_APP_PENDING_PAUSE_H
#define PAXLOM_APP_PENDING_PAUSE_H

#include <cstdint>

enum { SYNC_BARRIER_SIZE = 9 };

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

// The MAPFILE block, 120 bytes.
struct SyncPositionArea {
  int32_t state;  // SyncPositionState
  int32_t line;
  double point[3];
  uint8_t unused[88];
};
static_assert(sizeof(SyncPositionArea) == 120, "the partner reads 120 bytes");

extern uint8_t *gSyncBarrier;  // SYNC: slots 0 .. total - 1, the command at total
extern SyncPositionArea *gSyncPositionArea;  // MAPFILE

// 0 released, 3 stop, 4 end.
int32_t WaitInstanceBarrier();

void ResetPendingSyncForPause();

#endif
