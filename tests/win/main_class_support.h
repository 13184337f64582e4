// Registers a window class of the test program's own around the real main
// window procedure, once per class name, so Windows-side tests drive
// MainWindowProc without starting paxlom.exe.
#ifndef PAXLOM_TESTS_WIN_MAIN_CLASS_SUPPORT_H
#define PAXLOM_TESTS_WIN_MAIN_CLASS_SUPPORT_H

#include <windows.h>

#include "mainwnd/main_window_win.h"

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

#endif
