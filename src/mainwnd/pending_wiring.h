// Stand-ins for the pieces that the work and NC commands call before their
// owners land: the save dialog, which says so and chooses nothing, and the
// colour dialog's apply step.
#ifndef PAXLOM_MAINWND_PENDING_WIRING_H
#define PAXLOM_MAINWND_PENDING_WIRING_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// The save dialog says that it is not there yet (nothing in batch mode);
// 1 when a file was chosen into path (capacity 256).
int ShowSaveFileDialog(WindowHandle owner, int kind, char *folder, char *path);

// The colour dialog's apply step: makes the editing colours active and
// rebuilds the drawing objects. Here it says that a dropped colour file
// cannot be applied yet and changes nothing.
void ApplyColorSettings();

#endif
