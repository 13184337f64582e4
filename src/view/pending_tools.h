// Tool-display calls and state that the tool table reader and SelectTool
// use. The tool display fills them in; until then they do nothing.
#ifndef PAXLOM_VIEW_PENDING_TOOLS_H
#define PAXLOM_VIEW_PENDING_TOOLS_H

#include <cstdint>

#include "defs/tool_table.h"

extern int32_t gSilhouetteMode;  // large tool view: 0 whole tool, 1 to L, 2 close-up

// Outline buffers of the tool display; allocated once the table is read.
void AllocToolDrawBuffers();
// Recreates the tool pen when its colour changed and rebuilds the tool
// outline from the table's own (unwidened) arbor of the current tool. Drawing
// work of the Windows side; natively nothing.
void RefreshToolPenAndOutline(const ArborRecord *tableArbor);

void ResetPendingViewForTools();

#endif
