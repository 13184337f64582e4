// Stand-ins for the pieces that the work and NC commands use before their
// owners land: the dropped-file flag.
#ifndef PAXLOM_MAINWND_PENDING_WIRING_H
#define PAXLOM_MAINWND_PENDING_WIRING_H

#include <cstdint>

extern int32_t gDroppedWorkLoaded;  // a dropped work model came with the NC file

#endif
