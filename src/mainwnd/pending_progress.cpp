// Stand-in definitions; see pending_progress.h.
#include "mainwnd/pending_progress.h"

int32_t gPumpMessages = 0;

void ResetPendingRunForProgress() {
  gRunPaused = 0;
  gWaitFilePending = 0;
  gWaitFileIndex = 0;
  gNcSelected = 0;
  gPumpMessages = 0;
  gSpinActive = 0;
}
