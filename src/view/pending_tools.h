// Tool-panel state that the tool table reader uses, until the tool panel
// lands. The tool figure's buffers and hook are in tool_outline.h.
#ifndef PAXLOM_VIEW_PENDING_TOOLS_H
#define PAXLOM_VIEW_PENDING_TOOLS_H

#include <cstdint>

#include "view/tool_outline.h"

extern int32_t gSilhouetteMode;  // large tool view: 0 whole tool, 1 to L, 2 close-up

void ResetPendingViewForTools();

#endif
