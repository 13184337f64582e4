// Stand-ins for the pieces that the work and NC commands call before their
// owners land: the file dialogs. Each does the least harmful thing: dialogs
// choose nothing.
#ifndef PAXLOM_MAINWND_PENDING_WIRING_H
#define PAXLOM_MAINWND_PENDING_WIRING_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Save and NC file dialogs: 1 when a file was chosen into path (capacity 256).
int ShowSaveFileDialog(WindowHandle owner, int kind, char *folder, char *path);
int ShowOpenNcDialog(WindowHandle owner, char *folder, char *nameFilter);

extern int32_t gDroppedWorkLoaded;  // a dropped work model came with the NC file

#endif
