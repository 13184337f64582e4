// Run state of the run driver that the alarms and interference reports read
// and write, declared here until the driver lands.
#ifndef PAXLOM_MAINWND_PENDING_REPORTS_H
#define PAXLOM_MAINWND_PENDING_REPORTS_H

#include <cstdint>

#include "mainwnd/pending_render.h"  // gCutSoundState
#include "mainwnd/pending_tools.h"

extern int32_t gAutoStartedRun;  // started by a command-line run mode above 4
extern int32_t gPureZMove;       // the current line moves in Z only

void ResetPendingRunForReports();

#endif
