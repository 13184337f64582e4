// Run and mouse state that the view reads before the run driver and the
// mouse modes land.
#ifndef PAXLOM_MAINWND_PENDING_RENDER_H
#define PAXLOM_MAINWND_PENDING_RENDER_H

#include <cstdint>

enum RunMode : int32_t {
  RUN_MODE_IDLE = 0,
  RUN_MODE_REAL = 1,
  RUN_MODE_SKIP = 2,
  RUN_MODE_RESULT = 3,
  RUN_MODE_TIP_PATH = 4,
  RUN_MODE_COMMAND_PATH = 5,
};
extern int32_t gRunMode;
extern int32_t gBlockHeld;      // a paused run holds a block
extern int32_t gCutSoundState;  // 0 idle, 1 cutting, 2 air feed, 4 a check fired

enum MouseMode : int32_t { MOUSE_MODE_ROTATE = 11 };
extern int32_t gMouseMode;  // initial MOUSE_MODE_ROTATE
extern int32_t gSpinActive;  // the view keeps turning after a drag

#endif
