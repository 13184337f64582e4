// Stand-ins; see pending_reports.h.
#include "mainwnd/pending_reports.h"


void ResetPendingRunForReports() {
  gCutSoundState = 0;
  gAutoStartedRun = 0;
  gPureZMove = 0;
}
