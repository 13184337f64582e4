// The modal dialogs of the view's colours: the discolouration range (217)
// and the colour settings (218).
#ifndef PAXLOM_APP_COLOR_DIALOGS_H
#define PAXLOM_APP_COLOR_DIALOGS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum ColorDialogId : int32_t {
  DLG_DISCOLORATION = 217,
  DLG_COLOR_SETTINGS = 218,
};

// Shows the dialog modally over owner: 1 when OK stored its values, 0 for
// Cancel (or when it could not be shown).
int RunColorDialog(WindowHandle owner, int32_t dialogId);

#endif
