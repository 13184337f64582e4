// Stand-ins for the pieces that the main window calls before their owners
// land: the colour dialog's apply step.
#ifndef PAXLOM_MAINWND_PENDING_WIRING_H
#define PAXLOM_MAINWND_PENDING_WIRING_H

// The colour dialog's apply step: makes the editing colours active and
// rebuilds the drawing objects. Here it says that a dropped colour file
// cannot be applied yet and changes nothing.
void ApplyColorSettings();

#endif
