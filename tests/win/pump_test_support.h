// Lets a test's windows run their queued messages and timers for a while.
#ifndef PAXLOM_TESTS_WIN_PUMP_TEST_SUPPORT_H
#define PAXLOM_TESTS_WIN_PUMP_TEST_SUPPORT_H

#include <windows.h>

inline void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < ms) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

#endif
