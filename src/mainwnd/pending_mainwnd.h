// Stand-ins for print state that the main window's life cycle reads, and
// the point-path NC writer, before their owners land.
#ifndef PAXLOM_MAINWND_PENDING_MAINWND_H
#define PAXLOM_MAINWND_PENDING_MAINWND_H

#include <cstdint>

#include "mainwnd/nc_commands.h"  // gPointPathNcPath

extern int32_t gPrintSetupDone;     // a printer was chosen

// Stand-in: writes nothing; says so (a message, or the job's log) and
// returns 0.
int WritePointPathNc();

void ResetPendingMainWindowState();

#endif
