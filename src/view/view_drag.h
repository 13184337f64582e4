// Moving the view with the mouse: a drag step turns or tilts the view in
// steps of 2.5 degrees, zooms by powers of 1.1 or moves the rotation centre
// so that the picture follows the cursor; the light is turned about Z or
// tilted about the screen's horizontal axis; the wheel zooms. Each step
// changes the view state and asks for a new render without the panel; the
// main window picks the mode, invalidates the view and keeps it spinning
// after a quick release (from gDragSteps and gLastDragTick).
#ifndef PAXLOM_VIEW_VIEW_DRAG_H
#define PAXLOM_VIEW_VIEW_DRAG_H

#include <cstdint>

#include "view/view_state.h"

// Cursor at the last accepted drag step (also the last pick), client
// pixels; the next step measures from it.
extern ScreenPoint gCursorPos;
extern int32_t gDragSteps;     // signed 2.5-degree steps of the last turn, tilt or light step
extern uint32_t gLastDragTick;  // tick of the last drag step; 0 after a zoom or pan step

// One drag step: rotate mode turns or tilts, zoom mode zooms, any other mode
// pans.
void DragRotateOrZoomView(WindowHandle hwnd);
// steps: the wheel delta / 120 as the main window prepared it.
void ZoomViewByWheel(WindowHandle hwnd, short steps);
// One drag step of the light.
void DragRotateLight(WindowHandle hwnd);

void ResetViewDragState();

// ---- window side (view_drag_win.cpp / view_drag_posix.cpp) ---------------
// The cursor in the window's client coordinates.
void GetCursorClientPoint(WindowHandle hwnd, ScreenPoint *point);
// Native tests only: where GetCursorClientPoint says the cursor is.
void SetCursorClientPointForTest(int x, int y);

#endif
