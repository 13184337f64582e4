// The end of the view spin on Windows: the class cursor, the timer, the flag.
#include <windows.h>

#include "app/title_paths.h"
#include "mainwnd/pending_progress.h"

void StopViewSpin(WindowHandle window, uintptr_t timerId) {
  if (window) {
    SetClassLongPtrA((HWND)window, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, (LPCSTR)IDC_ARROW));
    KillTimer((HWND)window, timerId);
  }
  gSpinActive = 0;
}
