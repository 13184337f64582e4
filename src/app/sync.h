// Lock step between instances and the block hand-over to another program.
//
// Both go through one named shared-memory block that start-up maps by
// "SYNC MODE" (startup.h). With SYNC the block holds one state byte per
// instance slot and a command byte behind the last slot; every instance
// waits before each NC block until all have reached the barrier. With
// MAPFILE the run publishes each block's line and control point and pauses
// until the other program has taken it.
//
// Other programs write the block too, so every value read from it is taken
// as it comes: unknown states only make the barrier wait, and the slot and
// command indices come from the settings, never from the block. Bytes and
// the MAPFILE state are read and written whole (atomically), so a partner
// never sees half a write.
#ifndef PAXLOM_APP_SYNC_H
#define PAXLOM_APP_SYNC_H

#include <cstdint>

enum { SYNC_BARRIER_SIZE = 9, SYNC_POSITION_SIZE = 120, SYNC_SLOT_MAX = 8 };

enum SyncSlotState : uint8_t {
  SYNC_SLOT_IDLE = 0,      // not at the barrier
  SYNC_SLOT_RELEASED = 1,  // released by the leader, not yet resumed
  SYNC_SLOT_WAITING = 2,   // at the barrier (also written at the end of a run)
  SYNC_SLOT_STOPPED = 3,   // stopped by the STOP command, waiting
  SYNC_SLOT_ABSENT = 9,    // does not take part (written only by others)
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

// The mapped blocks; null unless start-up mapped them.
extern uint8_t *gSyncBarrier;       // SYNC_BARRIER_SIZE bytes with SYNC
extern uint8_t *gSyncPositionArea;  // SYNC_POSITION_SIZE bytes with MAPFILE

uint8_t ReadSyncByte(const uint8_t *block, int index);
void WriteSyncByte(uint8_t *block, int index, uint8_t value);

// The lowest slot below `total` that is not ABSENT; 0 when total is 0 or
// every slot is absent.
int32_t FindLeaderSlot(const uint8_t *block, int total);
// 1 when every other slot is WAITING, STOPPED or ABSENT (also with total 0).
int32_t AllOthersReadyOrDone(const uint8_t *block, int total, int own);
// 1 when every other slot is STOPPED or ABSENT.
int32_t AllOthersDone(const uint8_t *block, int total, int own);

enum SyncBarrierResult : int32_t {
  SYNC_BARRIER_RELEASED = 0,   // cut the block
  SYNC_BARRIER_STOP = 3,       // pause the run
  SYNC_BARRIER_END = 4,        // end the run (aborted)
  SYNC_BARRIER_ESCAPED = 5,    // the user left the barrier; END is written for the others
  SYNC_BARRIER_TIMED_OUT = 6,  // the partners did not come in time; END is written
};

// A partner that never arrives would hold the window thread forever (it
// does not pump messages while it waits): the escape key leaves the
// barrier, and unattended runs give up after a time-out.
struct SyncWaitHooks {
  int (*escapeDown)();    // may be null
  uint32_t timeoutMs;     // 0: wait as long as it takes
  uint32_t (*nowMs)();    // null: GetTickMilliseconds
  void (*yield)();        // null: SleepMilliseconds(0)
};
enum { SYNC_UNATTENDED_TIMEOUT_MS = 120000 };

// The barrier for slot `own` of `total` slots, the command byte at `total`.
// A total of 0, or a slot outside it, cannot be laid out in the block: the
// instance then runs alone (released at once).
int32_t WaitAtBarrier(uint8_t *block, int total, int own, const SyncWaitHooks *hooks);
// The same with gSyncBarrier, gSyncTotal and gSyncIndex; released at once
// when no barrier is mapped.
int32_t WaitInstanceBarrier(const SyncWaitHooks *hooks);

// The command byte and the own slot of the mapped barrier (NONE / IDLE when
// there is none); writes are dropped without a barrier.
uint8_t GetSyncCommand();
void SetSyncCommand(uint8_t command);
uint8_t GetOwnSyncSlot();
void SetOwnSyncSlot(uint8_t state);
// Clears the whole barrier block (the start of every run).
void ClearSyncBarrier();

// MAPFILE: the line and point are written before the state, so the reader
// never takes a block whose fields are not there yet.
void PublishSyncPosition(uint8_t *area, int32_t line, const double point[3]);
int32_t GetSyncPositionState(const uint8_t *area);
void SetSyncPositionState(uint8_t *area, int32_t state);
// An unattended run has nobody to resume a pause, so it waits here for the
// published block to be taken: 1 once the state is no longer PUBLISHED, 0
// when the hooks' time-out passed first (the escape hook is not used).
int32_t WaitForSyncPositionTaken(const uint8_t *area, const SyncWaitHooks *hooks);

#endif
