// Start-up and command-line globals that the progress display, the title and
// the output-file helper read before their owners land.
#ifndef PAXLOM_APP_PENDING_PROGRESS_H
#define PAXLOM_APP_PENDING_PROGRESS_H

#include <cstdint>

#include "app/command_line.h"  // gWorkFilePath
#include "view/view_state.h"   // WindowHandle

extern WindowHandle gMainWindow;  // null until the main window exists
extern void *gInstance;           // the module whose resources dialogs use
extern int32_t gDwmComposition;   // 1 while desktop composition is on

void ResetPendingAppForProgress();

#endif
