// Stand-ins for the settings writer and the definition-file change watch,
// which the main window calls before they land. Both do nothing yet.
#ifndef PAXLOM_DEFS_PENDING_MAINWND_H
#define PAXLOM_DEFS_PENDING_MAINWND_H

#include "view/view_state.h"  // WindowHandle

void SaveSettings(WindowHandle mainWindow);
void ReloadChangedDefinitionFiles(WindowHandle mainWindow);

#endif
