// Registers a window class of the test program's own around the real main
// window procedure, once per class name, so Windows-side tests drive
// MainWindowProc without starting paxlom.exe.
#ifndef PAXLOM_TESTS_WIN_MAIN_CLASS_SUPPORT_H
#define PAXLOM_TESTS_WIN_MAIN_CLASS_SUPPORT_H

#include <windows.h>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "defs/settings.h"
#include "mainwnd/main_window.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/pending_mainwnd.h"
#include "mainwnd/run_driver.h"
#include "view/input_state.h"
#include "view/view_state.h"
#include "work/work_grid.h"

inline ATOM RegisterTestMainClass(HINSTANCE instance, const char *className) {
  WNDCLASSEXA existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, className, &existing)) return 1;
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  wc.lpszClassName = className;
  return RegisterClassExA(&wc);
}

// The window-level state at its start, interactive, with no tool windows and
// no message pumping, and the class registered for this program.
inline void ResetTestMainWindow(const char *className) {
  ResetMainWindowState();
  ResetViewState();
  ResetWorkGridState();
  ResetCommandLineState();
  ResetPendingMainWindowState();
  gPumpMessages = 0;
  gBatchMode = 0;
  gShowCommandMenu = gShowToolDialog = 0;
  gInstance = GetModuleHandleA(nullptr);
  RegisterTestMainClass((HINSTANCE)gInstance, className);
}

#endif
