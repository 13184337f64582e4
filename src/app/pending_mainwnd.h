// Stand-ins for the application shell's pieces that start-up, shutdown and
// the main window call before their owners land: the instance
// synchronisation areas and the editor link. Functions do the least harmful
// thing (nothing).
#ifndef PAXLOM_APP_PENDING_MAINWND_H
#define PAXLOM_APP_PENDING_MAINWND_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Instance synchronisation areas, mapped at start by "SYNC MODE".
extern uint8_t *gSyncBarrier;       // 9 bytes with SYNC
extern uint8_t *gSyncPositionArea;  // 120 bytes with MAPFILE

void CloseEditorWindow(int32_t kind);

#endif
