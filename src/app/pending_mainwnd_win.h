// Win32 stand-ins for the two modeless tool windows' dialog procedures,
// until the command palette and the tool browser land.
#ifndef PAXLOM_APP_PENDING_MAINWND_WIN_H
#define PAXLOM_APP_PENDING_MAINWND_WIN_H

#include <windows.h>

INT_PTR CALLBACK CommandMenuDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ToolBrowserDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
