// Stand-in definitions; see pending_pause.h.
#include "app/pending_pause.h"

uint8_t *gSyncBarrier = nullptr;
SyncPositionArea *gSyncPositionArea = nullptr;

int32_t WaitInstanceBarrier() { return 0; }

void ResetPendingSyncForPause() {
  gSyncBarrier = nullptr;
  gSyncPositionArea = nullptr;
}
