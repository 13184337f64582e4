// Stand-ins for the command handlers whose owners have not landed yet. The
// command table routes each id to its own handler here; each tells the user
// that the command is not available in this version (a message box from the
// menu) and reports nothing, so a batch job takes the step as not served
// and fails it (app/command_report.h). None of them changes anything.
#ifndef PAXLOM_MAINWND_PENDING_COMMANDS_H
#define PAXLOM_MAINWND_PENDING_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle


// Work output.
// IDM_PRINT
int HandlePrint(WindowHandle window, int id, intptr_t lParam);
// IDM_SAVE_IMAGE
int HandleSaveImage(WindowHandle window, int id, intptr_t lParam);

#endif
