// The end of the view spin in the native build: no window, only the flag.
#include "app/title_paths.h"
#include "mainwnd/pending_progress.h"

void StopViewSpin(WindowHandle, uintptr_t) { gSpinActive = 0; }
