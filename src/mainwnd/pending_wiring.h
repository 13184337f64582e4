// Stand-ins for the pieces that the work and NC commands call before their
// owners land: the file dialogs and the STL exporters. Each
// does the least harmful thing: dialogs choose nothing, writers report that
// nothing was written.
#ifndef PAXLOM_MAINWND_PENDING_WIRING_H
#define PAXLOM_MAINWND_PENDING_WIRING_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Save and NC file dialogs: 1 when a file was chosen into path (capacity 256).
int ShowSaveFileDialog(WindowHandle owner, int kind, char *folder, char *path);
int ShowOpenNcDialog(WindowHandle owner, char *folder, char *nameFilter);

// Exporters: 1 written, 0 not (always 0 here).
int ExportWorkMesh(int kind);
int ExportElevationGrid();

extern int32_t gDroppedWorkLoaded;  // a dropped work model came with the NC file

#endif
