// Stand-ins for globals of parts that the command line and the batch job use
// before their owners land: the main window's panel font and the save
// result. Values are the owners' documented initial values.
#ifndef PAXLOM_APP_PENDING_CMDLINE_H
#define PAXLOM_APP_PENDING_CMDLINE_H

#include <cstdint>
#include <cstdio>

#include "mainwnd/run_driver.h"  // gExitCode

// Main window: the panel font's height (0: chosen at WM_CREATE).
extern int32_t gPanelFontHeight;

// Save command: 1 written, 0 write error, -9 out of resources, -99 no
// compression.
extern int32_t gSaveResult;

// Process exit code: -1 when an exiting command-line run was aborted.

#endif
