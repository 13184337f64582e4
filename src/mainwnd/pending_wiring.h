// Stand-ins for the pieces that the work and NC commands call before their
// owners land: the STL and VRML exporters. They report that nothing was
// written.
#ifndef PAXLOM_MAINWND_PENDING_WIRING_H
#define PAXLOM_MAINWND_PENDING_WIRING_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Exporters: 1 written, 0 not (always 0 here).
int ExportWorkMesh(int kind);
int ExportElevationGrid();

extern int32_t gDroppedWorkLoaded;  // a dropped work model came with the NC file

#endif
