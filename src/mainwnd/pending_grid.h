// Key state read by the view change, until the main window's keys land.
#ifndef PAXLOM_MAINWND_PENDING_GRID_H
#define PAXLOM_MAINWND_PENDING_GRID_H

#include <cstdint>

extern int32_t gCtrlHeld;  // 1 while Ctrl is down

#endif
