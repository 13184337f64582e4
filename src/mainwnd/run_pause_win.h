// Window side of the run pause: the run-wait timer, the posted resume and
// the keys. The main window calls HandleRunWaitTimer for WM_TIMER with
// TIMER_RUN_WAIT and HandleRunPauseKey first for every WM_KEYDOWN. Win32 only.
#ifndef PAXLOM_MAINWND_RUN_PAUSE_WIN_H
#define PAXLOM_MAINWND_RUN_PAUSE_WIN_H

#include <windows.h>

// Fills gRunPauseHooks for this window (done with the run's own hooks).
void InstallRunPauseHooks(HWND hwnd);
// WM_TIMER with wParam TIMER_RUN_WAIT.
void HandleRunWaitTimer(HWND hwnd);
// WM_KEYDOWN: G resumes and the escape key ends a paused run. 1 when the key
// acted on a paused run (the main window then does nothing more with it).
int HandleRunPauseKey(HWND hwnd, WPARAM virtualKey);

#endif
