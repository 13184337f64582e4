// Run state of the run driver that the alarms and interference reports read
// and write, declared here until the driver lands.
#ifndef PAXLOM_MAINWND_PENDING_REPORTS_H
#define PAXLOM_MAINWND_PENDING_REPORTS_H

#include <cstdint>

#include "mainwnd/run_driver.h"  // gCutSoundState, gAutoStartedRun, gPureZMove


void ResetPendingRunForReports();

#endif
