// Stand-in for the basis-point (origin) popup that a right click near the
// work origin opens, until it lands.
#ifndef PAXLOM_MAINWND_PENDING_ORIGIN_POPUP_H
#define PAXLOM_MAINWND_PENDING_ORIGIN_POPUP_H

#include "view/view_state.h"  // WindowHandle

// Opens the popup at the screen point; its window, or null. Stand-in: the
// user is told that it is not there yet, and null.
WindowHandle OpenBasisPointPopup(WindowHandle owner, int screenX, int screenY);

#endif
