// Instance lock step and block hand-over; see sync.h.
#include "app/sync.h"

#include <cstring>

#include "defs/settings.h"
#include "port/port.h"

uint8_t *gSyncBarrier = nullptr;
uint8_t *gSyncPositionArea = nullptr;

uint8_t ReadSyncByte(const uint8_t *block, int index) { return __atomic_load_n(block + index, __ATOMIC_SEQ_CST); }

void WriteSyncByte(uint8_t *block, int index, uint8_t value) {
  __atomic_store_n(block + index, value, __ATOMIC_SEQ_CST);
}

int32_t FindLeaderSlot(const uint8_t *block, int total) {
  for (int i = 0; i < total; i++)
    if (ReadSyncByte(block, i) != SYNC_SLOT_ABSENT) return i;
  return 0;
}

int32_t AllOthersReadyOrDone(const uint8_t *block, int total, int own) {
  for (int i = 0; i < total; i++) {
    if (i == own) continue;
    uint8_t s = ReadSyncByte(block, i);
    if (s != SYNC_SLOT_WAITING && s != SYNC_SLOT_STOPPED && s != SYNC_SLOT_ABSENT) return 0;
  }
  return 1;
}

int32_t AllOthersDone(const uint8_t *block, int total, int own) {
  for (int i = 0; i < total; i++) {
    if (i == own) continue;
    uint8_t s = ReadSyncByte(block, i);
    if (s != SYNC_SLOT_STOPPED && s != SYNC_SLOT_ABSENT) return 0;
  }
  return 1;
}

namespace {
// The leader lets every taking part slot go, itself last.
int32_t ReleaseAll(uint8_t *block, int total, int own) {
  for (int i = 0; i < total; i++)
    if (ReadSyncByte(block, i) != SYNC_SLOT_ABSENT) WriteSyncByte(block, i, SYNC_SLOT_RELEASED);
  WriteSyncByte(block, own, SYNC_SLOT_IDLE);
  return SYNC_BARRIER_RELEASED;
}

void YieldOnce() { SleepMilliseconds(0); }
}  // namespace

int32_t WaitAtBarrier(uint8_t *block, int total, int own, const SyncWaitHooks *hooks) {
  if (!block || total < 1 || total > SYNC_SLOT_MAX || own < 0 || own >= total) return SYNC_BARRIER_RELEASED;
  SyncWaitHooks h = hooks ? *hooks : SyncWaitHooks{};
  uint32_t (*now)() = h.nowMs ? h.nowMs : GetTickMilliseconds;
  void (*yield)() = h.yield ? h.yield : YieldOnce;
  uint32_t start = h.timeoutMs ? now() : 0;
  for (;;) {
    uint8_t state = ReadSyncByte(block, own);
    uint8_t command = ReadSyncByte(block, total);
    if (state == SYNC_SLOT_IDLE) {
      WriteSyncByte(block, own, SYNC_SLOT_WAITING);
    } else if (state == SYNC_SLOT_RELEASED) {
      WriteSyncByte(block, own, SYNC_SLOT_IDLE);
      return SYNC_BARRIER_RELEASED;
    } else if (state == SYNC_SLOT_WAITING && AllOthersReadyOrDone(block, total, own)) {
      if (command == SYNC_COMMAND_STOP)
        WriteSyncByte(block, own, SYNC_SLOT_STOPPED);
      else if (command == SYNC_COMMAND_END)
        return SYNC_BARRIER_END;
      else if (FindLeaderSlot(block, total) == own)
        return ReleaseAll(block, total, own);
    } else if (state == SYNC_SLOT_STOPPED && AllOthersDone(block, total, own)) {
      if (command == SYNC_COMMAND_STOP) return SYNC_BARRIER_STOP;
      if (FindLeaderSlot(block, total) == own) return ReleaseAll(block, total, own);
    }
    // Leaving by hand or by time-out ends the others' runs as well, as the
    // escape key of a paused run does: they would wait for this one next.
    if (h.escapeDown && h.escapeDown()) {
      WriteSyncByte(block, total, SYNC_COMMAND_END);
      return SYNC_BARRIER_ESCAPED;
    }
    if (h.timeoutMs && (uint32_t)(now() - start) >= h.timeoutMs) {
      WriteSyncByte(block, total, SYNC_COMMAND_END);
      return SYNC_BARRIER_TIMED_OUT;
    }
    yield();
  }
}

int32_t WaitForSyncPositionTaken(const uint8_t *area, const SyncWaitHooks *hooks) {
  if (!area) return 1;
  SyncWaitHooks h = hooks ? *hooks : SyncWaitHooks{};
  uint32_t (*now)() = h.nowMs ? h.nowMs : GetTickMilliseconds;
  void (*yield)() = h.yield ? h.yield : YieldOnce;
  uint32_t start = h.timeoutMs ? now() : 0;
  while (GetSyncPositionState(area) == SYNC_POSITION_PUBLISHED) {
    if (h.timeoutMs && (uint32_t)(now() - start) >= h.timeoutMs) return 0;
    yield();
  }
  return 1;
}

int32_t WaitInstanceBarrier(const SyncWaitHooks *hooks) {
  return WaitAtBarrier(gSyncBarrier, gSyncTotal, gSyncIndex, hooks);
}

// The settings keep the total at 8 or below, so the command byte at
// gSyncTotal lies inside the block; the checks keep it so for any caller.
uint8_t GetSyncCommand() {
  if (!gSyncBarrier || gSyncTotal >= SYNC_BARRIER_SIZE) return SYNC_COMMAND_NONE;
  return ReadSyncByte(gSyncBarrier, gSyncTotal);
}

void SetSyncCommand(uint8_t command) {
  if (gSyncBarrier && gSyncTotal < SYNC_BARRIER_SIZE) WriteSyncByte(gSyncBarrier, gSyncTotal, command);
}

uint8_t GetOwnSyncSlot() {
  if (!gSyncBarrier || gSyncIndex >= SYNC_BARRIER_SIZE) return SYNC_SLOT_IDLE;
  return ReadSyncByte(gSyncBarrier, gSyncIndex);
}

void SetOwnSyncSlot(uint8_t state) {
  if (gSyncBarrier && gSyncIndex < SYNC_BARRIER_SIZE) WriteSyncByte(gSyncBarrier, gSyncIndex, state);
}

void ClearSyncBarrier() {
  if (!gSyncBarrier) return;
  for (int i = 0; i < SYNC_BARRIER_SIZE; i++) WriteSyncByte(gSyncBarrier, i, 0);
}

namespace {
// The mapping starts on a page, so the state is aligned there; a buffer that
// is not still gets its four bytes.
int IsStateAligned(const uint8_t *area) { return ((uintptr_t)area % alignof(int32_t)) == 0; }
}  // namespace

int32_t GetSyncPositionState(const uint8_t *area) {
  int32_t state;
  if (IsStateAligned(area)) return __atomic_load_n((const int32_t *)(const void *)area, __ATOMIC_SEQ_CST);
  memcpy(&state, area + SYNC_POSITION_STATE_AT, sizeof state);
  return state;
}

void SetSyncPositionState(uint8_t *area, int32_t state) {
  if (IsStateAligned(area)) {
    __atomic_store_n((int32_t *)(void *)area, state, __ATOMIC_SEQ_CST);
    return;
  }
  memcpy(area + SYNC_POSITION_STATE_AT, &state, sizeof state);
}

void PublishSyncPosition(uint8_t *area, int32_t line, const double point[3]) {
  // The partner maps the block elsewhere: fields are copied, never cast.
  memcpy(area + SYNC_POSITION_LINE_AT, &line, sizeof line);
  memcpy(area + SYNC_POSITION_POINT_AT, point, 3 * sizeof(double));
  SetSyncPositionState(area, SYNC_POSITION_PUBLISHED);
}
