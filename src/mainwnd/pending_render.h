// Run and mouse state that the view reads before the run steps and the
// mouse modes land.
#ifndef PAXLOM_MAINWND_PENDING_RENDER_H
#define PAXLOM_MAINWND_PENDING_RENDER_H

#include <cstdint>

extern int32_t gCutSoundState;  // 0 idle, 1 cutting, 2 air feed, 4 a check fired

enum MouseMode : int32_t { MOUSE_MODE_INSPECT = 5, MOUSE_MODE_ROTATE = 11 };
extern int32_t gMouseMode;   // initial MOUSE_MODE_ROTATE
extern int32_t gSpinActive;  // the view keeps turning after a drag

#endif
