// Stand-ins for print and point-path state that the main window's life
// cycle reads before their owners land.
#ifndef PAXLOM_MAINWND_PENDING_MAINWND_H
#define PAXLOM_MAINWND_PENDING_MAINWND_H

#include <cstdint>

extern int32_t gPrintSetupDone;     // a printer was chosen
extern char gPointPathNcPath[260];  // point-path NC output name

void ResetPendingMainWindowState();

#endif
