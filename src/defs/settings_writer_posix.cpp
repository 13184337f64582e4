// The native build has no windows: no placement is known, so the settings
// writer leaves the placement keys alone.
#include "defs/settings_writer.h"

int ReadWindowPlacement(WindowHandle, SavedPlacement *) { return 0; }
