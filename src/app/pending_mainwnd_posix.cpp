// Native stand-ins of the window-side pieces in pending_mainwnd.h.
#include "app/pending_mainwnd.h"

void UpdateMainTitle(WindowHandle) {}
void StopViewSpin(WindowHandle, uintptr_t) {}
