// The end of the view spin on Windows: the class cursor, the timer, the flag.
#include <windows.h>

#include "app/progress.h"
#include "app/title_paths.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "view/input_state.h"

void StopViewSpin(WindowHandle window, uintptr_t timerId) {
  if (window) {
    SetClassLongPtrA((HWND)window, GCLP_HCURSOR, (LONG_PTR)LoadCursorA(nullptr, (LPCSTR)IDC_ARROW));
    KillTimer((HWND)window, timerId);
  }
  gSpinActive = 0;
}
