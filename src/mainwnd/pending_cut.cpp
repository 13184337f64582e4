// Initial values of the run state declared in pending_cut.h.
#include "mainwnd/pending_cut.h"

int32_t gWatchedCellCut = 0;

void ResetPendingRunForCut() {
  for (int i = 0; i < 3; i++) gCutStepPoint[i] = gPrevControlPoint[i] = 0;
  gVolumeWeightOn = 0;
  gVolumeWeightMinDepth = gVolumeWeightBand = gVolumeWeightFactor = 0;
  gWatchedCellCut = 0;
}
