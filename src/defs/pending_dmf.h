// Settings and current-tool pieces that the work-model files use before
// their owners land: the readers' defaults and a stand-in tool selection.
#ifndef PAXLOM_DEFS_PENDING_DMF_H
#define PAXLOM_DEFS_PENDING_DMF_H

#include <cstdint>

// [DMFdata]
extern int32_t gDmfSaveLevel;    // "SAVE_LEVEL": 1, 2 or 3
extern int32_t gSaveIntegerDmf;  // "VALUE TYPE" INT

// Stand-in: makes no tool current and derives nothing (returns 0).
int SelectTool(int n, int outline, double pitch);

#endif
