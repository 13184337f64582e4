// Stand-ins for the clicks on the information panel, which the left press
// tests before the view, until they land: the held +/- button and its
// repeat timer, and the boxes that act as buttons.
#ifndef PAXLOM_MAINWND_PENDING_PANEL_H
#define PAXLOM_MAINWND_PENDING_PANEL_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

extern int32_t gPanelButton;          // the +/- button held, 0 none, -1 slid off
extern double gPanelRepeatStep;       // set to 1 by every left press
extern uintptr_t gPanelRepeatTimerId;  // TIMER_PANEL_REPEAT, 0 when not armed

// A left press at gCursorPos: 1 when it hit one of the panel's boxes (the
// press ends there). Stand-in: the user is told that the panel's buttons
// are not there yet.
int PressPanelField(WindowHandle hwnd);
// The release of a held +/- button. Stand-in: never reached (no press holds
// one).
void ReleasePanelButton(WindowHandle hwnd);

#endif
