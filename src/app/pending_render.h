// Plug-in path colours that the view reads before the plug-in loader lands.
#ifndef PAXLOM_APP_PENDING_RENDER_H
#define PAXLOM_APP_PENDING_RENDER_H

#include <cstdint>

#include "app/sounds.h"  // gSoundToolchg

extern int32_t gReadPluginCount;               // accepted read plug-ins, at most 3
extern int32_t gReadPluginPathColorCount[3];   // at most 10 each
extern uint32_t gReadPluginPathColors[3][10];  // 0x00BBGGRR

#endif
