// Stand-in for the main window handle until start-up owns it.
#ifndef PAXLOM_APP_PENDING_CMDLINE_WIN_H
#define PAXLOM_APP_PENDING_CMDLINE_WIN_H

#include <windows.h>

extern HWND gMainWindow;

#endif
