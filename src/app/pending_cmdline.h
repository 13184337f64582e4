// Stand-ins for globals of parts that the command line and the batch job use
// before their owners land: the main window's panel font. Values are the
// owners' documented initial values.
#ifndef PAXLOM_APP_PENDING_CMDLINE_H
#define PAXLOM_APP_PENDING_CMDLINE_H

#include <cstdint>
#include <cstdio>

#include "mainwnd/run_driver.h"  // gExitCode

// Main window: the panel font's height (0: chosen at WM_CREATE).
extern int32_t gPanelFontHeight;

// Process exit code: -1 when an exiting command-line run was aborted.

#endif
