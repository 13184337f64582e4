// Initial values of the globals declared in pending_cut.h.
#include "view/pending_cut.h"

int32_t gDirtyMinX = 9999, gDirtyMaxX = -9999, gDirtyMinY = 9999, gDirtyMaxY = -9999;
float gWatchedCellHeight = 0.0f;

void ResetPendingViewForCut() {
  gDirtyMinX = gDirtyMinY = 9999;
  gDirtyMaxX = gDirtyMaxY = -9999;
  gWatchedCellHeight = 0.0f;
}
