// Stand-in for the menu function that the end and the resume of a run
// call, until the menus land.
#ifndef PAXLOM_APP_PENDING_RUNVIEW_H
#define PAXLOM_APP_PENDING_RUNVIEW_H

#include "view/view_state.h"  // WindowHandle

// Stand-in: the menus greyed during a paused run stay as they are.
void EnableMenusAfterRun(WindowHandle window, void *menu);

#endif
