// Stand-ins for globals of parts that the command line and the batch job use
// before their owners land: the save result. Values are the owners' documented initial values.
#ifndef PAXLOM_APP_PENDING_CMDLINE_H
#define PAXLOM_APP_PENDING_CMDLINE_H

#include <cstdint>
#include <cstdio>

#include "app/command_line.h"  // gPanelFontHeight
#include "mainwnd/run_driver.h"  // gExitCode

// Save command: 1 written, 0 write error, -9 out of resources, -99 no
// compression.
extern int32_t gSaveResult;

#endif
