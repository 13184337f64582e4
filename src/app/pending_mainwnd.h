// Stand-ins for the application shell's pieces that start-up, shutdown and
// the main window call before their owners land: the editor link. Functions
// do the least harmful thing (nothing).
#ifndef PAXLOM_APP_PENDING_MAINWND_H
#define PAXLOM_APP_PENDING_MAINWND_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

void CloseEditorWindow(int32_t kind);

#endif
