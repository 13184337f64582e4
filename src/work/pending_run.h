// Stand-ins for the cutting step, its workers and its step results that the
// cutting run calls, until the cutting engine lands. The stand-in step cuts
// nothing and reports an empty result.
#ifndef PAXLOM_WORK_PENDING_RUN_H
#define PAXLOM_WORK_PENDING_RUN_H

#include <cstdint>

#include "work/pending_reports.h"  // hit flags, gMoveCutSomething
#include "work/pending_tools.h"  // ContactExtent

enum CutSide : int32_t {
  CUT_SIDE_NONE = -1,
  CUT_SIDE_MIXED = 0,
  CUT_SIDE_VERTICAL = 1,
  CUT_SIDE_UP = 2,
  CUT_SIDE_DOWN = 3,
};

// Step results (reset by every step).
extern double gMoveRemovedVolume, gMoveRemovedTorque;
extern int32_t gMoveCutSide;  // CutSide
extern int32_t gClearanceResult;  // 0; 1 touched; 2 within 0.1 below the enlarged profile
extern int32_t gWatchedCellCut;   // the watched cell was cut

// Inputs the run sets before each step.
extern double gCutStepPoint[3];      // control point less the grid origin in X and Y
extern double gPrevControlPoint[3];  // control point before the step

void SetCutTargetMaps(float *heights, uint8_t *attrs, int32_t *lineNumbers, int32_t nx, int32_t ny, int32_t lastX,
                      int32_t lastY, double cellArea);
void CutToolMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int32_t nx, int32_t ny, int32_t lastX,
                 int32_t lastY, double pitch, double cellArea, int runMode, int stepIndex, double dx, double dy,
                 double dz);
void StartCutWorkers();
void StopCutWorkers();

void ResetPendingWorkForRun();

#endif
