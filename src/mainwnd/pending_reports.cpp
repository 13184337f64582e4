// Stand-ins; see pending_reports.h.
#include "mainwnd/pending_reports.h"

int32_t gAutoStartedRun = 0;
int32_t gPureZMove = 0;

void ResetPendingRunForReports() {
  gCutSoundState = 0;
  gAutoStartedRun = 0;
  gPureZMove = 0;
}
