// The dirty rectangle and the watched cell's height, written or read by the
// cutting kernels, declared here until the dirty-region redraw and picking land.
#ifndef PAXLOM_VIEW_PENDING_CUT_H
#define PAXLOM_VIEW_PENDING_CUT_H

#include <cstdint>

#include "view/pending_grid.h"

// DirtyRect in client pixels; empty when min > max.
extern int32_t gDirtyMinX, gDirtyMaxX, gDirtyMinY, gDirtyMaxY;
extern float gWatchedCellHeight;

void ResetPendingViewForCut();

#endif
