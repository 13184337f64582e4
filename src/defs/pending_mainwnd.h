// Stand-in for the definition-file change watch, which the main window calls
// before it lands. It does nothing yet.
#ifndef PAXLOM_DEFS_PENDING_MAINWND_H
#define PAXLOM_DEFS_PENDING_MAINWND_H

#include "view/view_state.h"  // WindowHandle

void ReloadChangedDefinitionFiles(WindowHandle mainWindow);

#endif
