// Run-state flags that the clearance radii read, declared here until the
// run driver lands.
#ifndef PAXLOM_MAINWND_PENDING_TOOLS_H
#define PAXLOM_MAINWND_PENDING_TOOLS_H

#include <cstdint>

extern int32_t gRunMode;  // 0 idle
extern int32_t gFastRun;  // 1 while a fast run owns the run state
extern int32_t gOptimizeOutput;  // 1 in an optimising run

void ResetPendingRunForTools();

#endif
