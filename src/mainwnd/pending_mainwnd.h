// Stand-ins for print state that the main window's life cycle reads,
// before its owner lands.
#ifndef PAXLOM_MAINWND_PENDING_MAINWND_H
#define PAXLOM_MAINWND_PENDING_MAINWND_H

#include <cstdint>

#include "mainwnd/nc_commands.h"  // gPointPathNcPath

extern int32_t gPrintSetupDone;     // a printer was chosen

void ResetPendingMainWindowState();

#endif
