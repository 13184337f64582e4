// The run flags that the title and the progress display read, put back to
// their starting values.
#ifndef PAXLOM_TESTS_APP_RUN_FLAGS_SUPPORT_H
#define PAXLOM_TESTS_APP_RUN_FLAGS_SUPPORT_H

#include "app/progress.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "view/input_state.h"

inline void ResetRunFlags() {
  gRunPaused = 0;
  gWaitFilePending = 0;
  gWaitFileIndex = 0;
  gNcSelected = 0;
  gPumpMessages = 0;
  gSpinActive = 0;
}

#endif
