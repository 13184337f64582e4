// Win32 stand-in for the command palette's dialog procedure, until it
// lands.
#ifndef PAXLOM_APP_PENDING_MAINWND_WIN_H
#define PAXLOM_APP_PENDING_MAINWND_WIN_H

#include <windows.h>

INT_PTR CALLBACK CommandMenuDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
