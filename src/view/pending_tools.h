// Tool-panel state that the tool table reader and the menu translation use,
// until the tool panel lands. The tool figure's buffers and hook are in tool_outline.h.
#ifndef PAXLOM_VIEW_PENDING_TOOLS_H
#define PAXLOM_VIEW_PENDING_TOOLS_H

#include <cstdint>

#include "view/tool_outline.h"

extern int32_t gSilhouetteMode;  // large tool view: 0 whole tool, 1 to L, 2 close-up
// The tool panel's parameter labels, four bytes each; the message file makes
// some of them English.
enum { TOOL_PARAM_LABEL_COUNT = 19 };
extern char gToolParamLabels[TOOL_PARAM_LABEL_COUNT][5];

void ResetPendingViewForTools();

#endif
