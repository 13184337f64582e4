// The end of the view spin in the native build: no window, only the flag.
#include "app/progress.h"
#include "app/title_paths.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "view/input_state.h"

void StopViewSpin(WindowHandle, uintptr_t) { gSpinActive = 0; }
