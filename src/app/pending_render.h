// Plug-in path colours and the tool-change sound image that the view reads
// before the plug-in loader and the sounds land.
#ifndef PAXLOM_APP_PENDING_RENDER_H
#define PAXLOM_APP_PENDING_RENDER_H

#include <cstdint>

extern int32_t gReadPluginCount;               // accepted read plug-ins, at most 3
extern int32_t gReadPluginPathColorCount[3];   // at most 10 each
extern uint32_t gReadPluginPathColors[3][10];  // 0x00BBGGRR
extern const void *gSoundToolchg;              // WAV image in memory, null when none

#endif
