// The mouse mode and the key and gesture state that the view reads: the
// pick and the cursor follow the mouse mode, the view change re-applies an
// unchanged view while Ctrl is held, the pick sounds a measure drag. The
// main window's key and mouse handlers set them (mainwnd/mouse_modes.h
// holds the rest of the gesture state).
#ifndef PAXLOM_VIEW_INPUT_STATE_H
#define PAXLOM_VIEW_INPUT_STATE_H

#include <cstdint>

// What a left press in the view does (10 is not used).
enum MouseMode : int32_t {
  MOUSE_MODE_MEASURE = 1,
  MOUSE_MODE_WELDING = 2,
  MOUSE_MODE_GRINDER = 3,
  MOUSE_MODE_PAPER = 4,
  MOUSE_MODE_INSPECT = 5,
  MOUSE_MODE_BRUSH = 6,
  MOUSE_MODE_HERA = 7,
  MOUSE_MODE_WATCH_SURFACE = 8,
  MOUSE_MODE_WATCH_CELL = 9,
  MOUSE_MODE_ROTATE = 11,
  MOUSE_MODE_ZOOM = 12,
  MOUSE_MODE_PAN = 13,
  MOUSE_MODE_LIGHT = 14,
};
extern int32_t gMouseMode;    // initial MOUSE_MODE_ROTATE
extern int32_t gSpinActive;   // the view or the light keeps turning after a quick drag
extern int32_t gDragMeasure;  // a measure drag is in progress
extern int32_t gCtrlHeld;     // 1 while Ctrl is down (never set in the light mode)

void ResetInputState();

#endif
