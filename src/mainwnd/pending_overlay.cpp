// Stand-in state of pending_overlay.h.
#include "mainwnd/pending_overlay.h"

int32_t gWaitFilePending = 0;
int32_t gRunPaused = 0;

void ResetPendingRunForOverlay() { gWaitFilePending = gRunPaused = 0; }
