// The window side of a run: fills gRunHooks for the main window (keys,
// cursor, focus, drawing on the view DC and the off-screen picture, sounds,
// the shell). Installed once from WM_CREATE. Win32 only.
#ifndef PAXLOM_MAINWND_RUN_HOOKS_WIN_H
#define PAXLOM_MAINWND_RUN_HOOKS_WIN_H

#include <windows.h>

void InstallRunHooks(HWND hwnd);

#endif
