// Win32 stand-ins of pending_mainwnd.h: the title shows the program's name
// until the title builder lands; ending a view spin only kills its timer.
#include <windows.h>

#include "app/pending_mainwnd.h"

void UpdateMainTitle(WindowHandle window) { SetWindowTextA((HWND)window, "PAXLOM2000"); }

void StopViewSpin(WindowHandle window, uintptr_t timerId) {
  if (timerId) KillTimer((HWND)window, timerId);
}

#include "app/pending_mainwnd_win.h"

INT_PTR CALLBACK CommandMenuDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
INT_PTR CALLBACK ToolBrowserDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
