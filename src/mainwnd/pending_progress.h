// Run and mouse state that the title, the message pump and the view-spin end
// read before the run driver and the mouse handling land.
#ifndef PAXLOM_MAINWND_PENDING_PROGRESS_H
#define PAXLOM_MAINWND_PENDING_PROGRESS_H

#include <cstdint>

#include "view/input_state.h"  // gSpinActive
#include "mainwnd/nc_commands.h"    // gNcSelected
#include "mainwnd/run_driver.h"     // run state

extern int32_t gPumpMessages;     // long operations let messages through

void ResetPendingRunForProgress();

#endif
