// Initial values of the globals declared in pending_cut.h.
#include "view/pending_cut.h"

float gWatchedCellHeight = 0.0f;

void ResetPendingViewForCut() {
  gDirtyMinX = gDirtyMinY = 9999;
  gDirtyMaxX = gDirtyMaxY = -9999;
  gWatchedCellHeight = 0.0f;
}
