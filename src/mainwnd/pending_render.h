// Run and mouse state that the view reads before the run steps and the
// mouse modes land.
#ifndef PAXLOM_MAINWND_PENDING_RENDER_H
#define PAXLOM_MAINWND_PENDING_RENDER_H

#include <cstdint>

#include "mainwnd/run_driver.h"  // gCutSoundState

enum MouseMode : int32_t {
  MOUSE_MODE_MEASURE = 1,
  MOUSE_MODE_INSPECT = 5,
  MOUSE_MODE_WATCH_SURFACE = 8,
  MOUSE_MODE_WATCH_CELL = 9,
  MOUSE_MODE_ROTATE = 11,
  MOUSE_MODE_ZOOM = 12,
  MOUSE_MODE_PAN = 13,
  MOUSE_MODE_LIGHT = 14,
};
extern int32_t gMouseMode;   // initial MOUSE_MODE_ROTATE
extern int32_t gSpinActive;  // the view keeps turning after a drag
extern int32_t gDragMeasure;  // a measure drag is in progress

#endif
