// The modal tables of the controller's offset memories: the tool offsets
// (234, the D or the H table as gOffsetTableKind says) and the work
// coordinate systems (263).
#ifndef PAXLOM_APP_OFFSET_DIALOGS_H
#define PAXLOM_APP_OFFSET_DIALOGS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum OffsetDialogId : int32_t {
  DLG_TOOL_OFFSETS = 234,
  DLG_WORK_COORDINATES = 263,
};

// The table dialog 234 shows: 0 the D (radius) table, 1 the H (length) table.
extern int32_t gOffsetTableKind;

// Shows the dialog modally over owner: 1 when OK stored its values, 0 for
// Cancel (or when it could not be shown).
int RunOffsetDialog(WindowHandle owner, int32_t dialogId);

#endif
