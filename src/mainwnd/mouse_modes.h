// The main window's mouse modes and the state of its view gestures: what a
// left press, a drag and a release do in each mouse mode, how Ctrl and the
// right button switch the view modes for a while, the view popup's mode
// commands, the zoom box of the Z key, the wheel, and the timers that end
// these gestures (the view and light spin after a quick release, the wheel
// settle).
//
// The rules that need no window are here, so they are tested natively; the
// messages themselves are handled in main_window_mouse_win.cpp, which calls
// these with what Windows reported. The drag, pick and zoom arithmetic
// itself is the view's (view_drag.h, picking.h).
#ifndef PAXLOM_MAINWND_MOUSE_MODES_H
#define PAXLOM_MAINWND_MOUSE_MODES_H

#include <cstddef>
#include <cstdint>

#include "view/input_state.h"  // MouseMode, gMouseMode, gSpinActive, gCtrlHeld
#include "view/view_state.h"   // WindowHandle, ScreenRect

// Gesture state.
extern int32_t gDragRotate, gDragLight;  // a view drag (modes 11 to 13) or a light drag is on
extern int32_t gDragWelding, gDragGrinder, gDragPaper;  // the hand-tool strokes of modes 2, 3, 4
extern int32_t gWatchPickKind;    // 1 or 2 while a stop point is picked (modes 8, 9)
extern int32_t gRightButtonHeld;  // between the right button's press and release
extern int32_t gViewPopupShown;   // the next left click only clears it
extern int32_t gBasisPopupShown;
extern WindowHandle gBasisPointPopup;
extern int32_t gZoomBoxMode, gZoomBoxStarted;
extern int32_t gZoomBox[4];     // anchor x, y, current x, y (client pixels)
extern ScreenRect gZoomBoxClip;  // the view in screen pixels, where the cursor stays meanwhile
extern uintptr_t gSpinTimerId;  // timer of a spinning view or light, 0 when none
extern uint32_t gDragEndTick;
extern uintptr_t gWheelTimerId;
extern uint32_t gLastWheelTick;
extern int32_t gWheelZooming;  // a wheel zoom awaits its redraw

enum {
  SPIN_RELEASE_MS = 75,      // a drag released sooner after its last step keeps turning
  SPIN_PERIOD_MS = 10,
  WHEEL_SETTLE_PERIOD_MS = 100,
  WHEEL_SETTLE_QUIET_MS = 200,      // without the boundary box
  WHEEL_SETTLE_BOX_QUIET_MS = 500,  // with it
  ZOOM_BOX_MIN_PIXELS = 5,
  WORK_ORIGIN_PICK_PIXELS = 20,
};

// The view area: right of the panel and below the NC line.
int IsInViewArea(int x, int y);
// Within 20 pixels (|dx| + |dy|) of the work-origin axes.
int IsNearWorkOrigin(int x, int y);

// Zoom steps of a wheel delta: 1 up to one notch (120), -1 down to one notch
// back, else whole notches; negated with reverse. A delta of 0 gives 0 (the
// wheel did not turn).
int WheelZoomSteps(int delta, int reverse);

// The left press of a view drag: the mode from the right button (held with
// "RBUTTONDOWN" style pans) and Ctrl (zooms); else the "RBUTTONDOWN" style
// turns back to rotating, the "RBUTTONCLICK" style keeps the mode.
int ViewDragModeOnPress(int mode, int rightDown, int ctrlDown);
// A drag step: the mode follows the right button and Ctrl.
int ViewDragModeOnMove(int mode, int rightDown, int ctrlDown);
// The right button pressed during a view drag.
int ViewDragModeOnRightPress(int mode);
// Released: during a drag Ctrl still zooms, else "RBUTTONDOWN" style
// rotates again; without a drag the temporary modes end.
int ModeOnRightRelease(int mode, int dragging);

// The release of a view or light drag at `now`: 1 when it keeps spinning
// (a turn or tilt step came less than 75 ms before).
int ShouldSpinAfterDrag(uint32_t now);

// The zoom box released with its current corner in gZoomBox: 0 when it is
// narrower than 5 pixels either way (it stays active); else the view zooms
// to the box about its centre, the box ends and 1 is returned (the caller
// projects and re-renders).
int ZoomToBox();

// Zoom flags after a gesture: a zoom out or a move needs the whole grid
// projected again.
void SettleZoomFlags();

// One tick of the spins: the view (or the light) turns on by the last drag
// step, a tilt bounces between its limits. The caller projects (the light:
// when *project) and re-renders.
void StepViewSpin();
void StepLightSpin(int *project);

// The view popup's mode commands (IDM_POPUP_*). The mode changes and the
// point list is emptied unless Ctrl is down.
int HandlePopupMouseMode(WindowHandle window, int id, intptr_t lParam);

// The cursor a mode shows: the idle cursor after a popup choice (the modes
// 6 to 9 show the inspect cursor until the first press) or the mode's own.
enum CURSOR_KIND : int32_t {
  CURSOR_KIND_ARROW = 0,
  CURSOR_KIND_MODE = 1,  // the cursor of the mode
  CURSOR_KIND_IDLE = 2,  // the cursor shown after a popup choice
};

// What the input commands (the popup's modes, the tool display) need from
// the window; every entry may be null.
struct InputHooks {
  void (*setModeCursor)(int mode, int kind);
  int (*isCtrlDown)();
  void (*drawPointPanel)();
  void (*postKey)(int virtualKey);  // a key message after this one
};
extern InputHooks gInputHooks;

// The NC line of the inspect mode: line n (1 first) of the NC file, read
// with a buffer of its own (a paused run's stream and held block stay as
// they are). The text without its line end goes to text (cut to fit); the
// bytes of the n - 1 lines before go to *bytesBefore. 1 found; 0 when the
// file does not open or has fewer lines.
int ReadNcLineText(const char *path, int32_t n, char *text, size_t capacity, int32_t *bytesBefore);

void ResetMouseModeState();

#endif
