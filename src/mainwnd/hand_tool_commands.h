// The hand tools' command of the main window: their sizes in dialog 137.
#ifndef PAXLOM_MAINWND_HAND_TOOL_COMMANDS_H
#define PAXLOM_MAINWND_HAND_TOOL_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// IDM_HAND_TOOL_PARAMS: the dialog stores what OK confirms; nothing else
// changes.
int HandleHandToolParams(WindowHandle window, int id, intptr_t lParam);

#endif
