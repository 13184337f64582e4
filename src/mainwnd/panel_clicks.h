// The information panel as a button bar. A left press is tested against the
// panel's boxes before the view: the controller name opens its file in the
// editor; the control-point, D/H offset, work-coordinate, work and pitch
// boxes are drawn pressed and post their command (whose handler draws them
// raised again); a position or measured row switches between machine and
// work coordinates; the stop-option boxes toggle against the M00 stop; GO
// and ESC resume or end a paused run; GET and PUT exchange the offset
// tables with the sync plug-in; the +/- buttons step the control point by
// one NC unit and, while held, repeat faster and faster until the cursor
// leaves the button or the button is released.
//
// The rules are portable; the timer, the posted commands, the capture and
// the window's drawing surface go through gPanelHooks, which the main
// window fills and tests fill with recorders.
#ifndef PAXLOM_MAINWND_PANEL_CLICKS_H
#define PAXLOM_MAINWND_PANEL_CLICKS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle, ScreenPoint

extern int32_t gPanelButton;           // the +/- button held: 1 X-, 2 X+ ... 6 Z+; 0 none, -1 slid off
extern double gPanelRepeatStep;        // NC units of the next repeat tick; 1 at every left press
extern uintptr_t gPanelRepeatTimerId;  // TIMER_PANEL_REPEAT, 0 when not armed
extern float gSyncWorkOffsetBuffer[200][3];  // work offsets 1 to 200 as the sync plug-in sees them

enum {
  PANEL_REPEAT_FIRST_MS = 500,  // from the press to the first repeat
  PANEL_REPEAT_MS = 1,          // then as fast as the system's timer goes
  PANEL_REPEAT_MAX_STEP = 1000,
  PANEL_SYNC_PAUSE_MS = 100,    // GET and PUT stay pressed this long
};

// Every entry may be null: nothing happens, and without armRepeatTimer the
// timer counts as armed under TIMER_PANEL_REPEAT.
struct PanelHooks {
  void (*beginDraw)(WindowHandle window);  // the panel's boxes go to the window from here
  void (*endDraw)(WindowHandle window);
  void (*postCommand)(WindowHandle window, int commandId);  // queued for the message loop
  uintptr_t (*armRepeatTimer)(WindowHandle window, uint32_t periodMs);
  void (*killRepeatTimer)(WindowHandle window, uintptr_t timerId);
  void (*releaseCapture)();
  // The view picture again with the tool and the triad at the control point.
  void (*showViewAtControlPoint)(WindowHandle window);
};
extern PanelHooks gPanelHooks;

// The +/- button at p, as gPanelButton counts them; 0 off the buttons,
// also on the edge between two rows.
int PanelStepButtonAt(ScreenPoint p);

// A left press at gCursorPos (client pixels). 1 when it hit a box of the
// panel: the press ends there.
int PressPanelField(WindowHandle window);
// A tick of the repeat timer.
void HandlePanelRepeatTick(WindowHandle window);
// The left button released: the repeat timer is killed whatever the press
// hit (a press between two rows arms it too).
void EndPanelRepeat(WindowHandle window);
// The release of a held +/- button (gPanelButton not 0).
void ReleasePanelButton(WindowHandle window);

void ResetPanelClickState();

#endif
