// WM_COMMAND side of the run commands: the main window routes the six run
// ids (and their resumed ids) here. Win32 only.
#ifndef PAXLOM_MAINWND_RUN_COMMAND_WIN_H
#define PAXLOM_MAINWND_RUN_COMMAND_WIN_H

#include <windows.h>

// Fills the window-side services of the run for this window (keys, focus,
// the alarm owner). Call once the main window exists.
void InstallRunWindowHooks(HWND hwnd);
// 1 when the id is one of the run commands (handled, result 0 in *result).
int HandleRunCommandMessage(HWND hwnd, WPARAM wParam, LRESULT *result);

#endif
