// Run-state values that the cutting step reads or sets, declared here until
// the run driver, the cutting steps of a move and the mouse modes land.
#ifndef PAXLOM_MAINWND_PENDING_CUT_H
#define PAXLOM_MAINWND_PENDING_CUT_H

#include <cstdint>

#include "mainwnd/run_steps.h"  // gCutStepPoint, gPrevControlPoint, volume weighting

extern int32_t gWatchedCellCut;      // a watched stop cell was cut

void ResetPendingRunForCut();

#endif
