// The dirty rectangle and the watched cell's height, written or read by the
// cutting kernels, declared here until the dirty-region redraw and picking land.
#ifndef PAXLOM_VIEW_PENDING_CUT_H
#define PAXLOM_VIEW_PENDING_CUT_H

#include <cstdint>

#include "view/dirty_redraw.h"
#include "view/pending_grid.h"

extern float gWatchedCellHeight;

void ResetPendingViewForCut();

#endif
