// Stand-in definitions; see pending_run.h.
#include "work/pending_run.h"

double gMoveRemovedVolume = 0.0, gMoveRemovedTorque = 0.0;
int32_t gMoveCutSide = CUT_SIDE_NONE;
int32_t gClearanceResult = 0;
int32_t gWatchedCellCut = 0;
double gCutStepPoint[3] = {0.0, 0.0, 0.0};
double gPrevControlPoint[3] = {0.0, 0.0, 0.0};

void SetCutTargetMaps(float *, uint8_t *, int32_t *, int32_t, int32_t, int32_t, int32_t, double) {}

void CutToolMove(float *, uint8_t *, int32_t *, int32_t, int32_t, int32_t, int32_t, double, double, int, int, double,
                 double, double) {
  gMoveRemovedVolume = gMoveRemovedTorque = 0.0;
  gMoveCutSomething = 0;
  gMoveCutSide = CUT_SIDE_NONE;
  gOverChipHit = gOverLengthHit = gTaperHit = gArborHit = gAttachmentHit = 0;
  gClearanceResult = 0;
}

void StartCutWorkers() {}
void StopCutWorkers() {}

void ResetPendingWorkForRun() {
  CutToolMove(nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  gWatchedCellCut = 0;
  for (int i = 0; i < 3; i++) gCutStepPoint[i] = gPrevControlPoint[i] = 0.0;
}
