// Start-up and command-line globals that the progress display, the title and
// the output-file helper read before their owners land.
#ifndef PAXLOM_APP_PENDING_PROGRESS_H
#define PAXLOM_APP_PENDING_PROGRESS_H

#include <cstdint>

#include "app/command_line.h"  // gWorkFilePath
#include "app/startup.h"       // gMainWindow, gInstance, gDwmComposition
#include "view/view_state.h"   // WindowHandle


void ResetPendingAppForProgress();

#endif
