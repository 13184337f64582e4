// Pause state of the run driver that the run-mode buttons read, until the
// driver lands.
#ifndef PAXLOM_MAINWND_PENDING_OVERLAY_H
#define PAXLOM_MAINWND_PENDING_OVERLAY_H

#include <cstdint>

extern int32_t gWaitFilePending;  // the pause waits for a wait-file
extern int32_t gRunPaused;        // blink phase of the paused indication

void ResetPendingRunForOverlay();

#endif
