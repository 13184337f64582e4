// The modal dialogs of the run and display options: the automatic work
// resize (127), the pitches (139), the zoom rate (162), the start-up state
// (207), the NC optimisation (227) and the optional block skip (236). Each
// edits copies of the settings it names and stores them on OK.
#ifndef PAXLOM_APP_OPTION_DIALOGS_H
#define PAXLOM_APP_OPTION_DIALOGS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum OptionDialogId : int32_t {
  DLG_AUTO_RESIZE = 127,
  DLG_PITCH = 139,
  DLG_EXPAND_RATE = 162,
  DLG_STARTUP_STATE = 207,
  DLG_OPTIMIZE_NC = 227,
  DLG_BLOCK_SKIP = 236,
};

// Shows the dialog modally over owner: 1 when OK stored its values, 0 for
// Cancel (or when it could not be shown), after which the caller does
// nothing more.
int RunOptionDialog(WindowHandle owner, int32_t dialogId);

#endif
