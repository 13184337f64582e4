// Stand-in definitions; see pending_run.h.
#include "nc/pending_run.h"

#include <cstring>

#include "app/pending_ncread.h"
#include "defs/controller.h"
#include "nc/nc_source.h"

double gPendingLengthShift = 0.0;
double gArcNormalTravel = 0.0;

void EvaluateBsplineBasis(int32_t order, int32_t, const double[], int32_t, double, double out[]) {
  for (int i = 0; i < order; i++) out[i] = 0.0;
}
double MeasureNurbsSpan(int32_t) { return 0.0; }

FILE *gOptNcFile = nullptr;
FILE *gCutDataFile = nullptr;
char gOptNcPath[260] = "";
char gCutDataPath[260] = "";
void OpenNcOutputs() {}
void CloseNcOutputs() {}
EmittedNcMoves gEmittedNcMoves = {0, 0, 0};
void EmitNcMove(int32_t stepKind, int32_t stepNo) {
  if (stepKind) gEmittedNcMoves.cutSteps++;
  else gEmittedNcMoves.airSteps++;
  gEmittedNcMoves.lastStepNo = stepNo;
}
void FinishNcBlock() {}
void WriteNcStartBlock() {}

double gMaxCentreHeight = 0.0;
int32_t gToolMoved = 0;
void WriteToolUsageLine(int32_t, int32_t) {}

void ResetPendingNcForRun() {
  gPendingLengthShift = 0.0;
  gArcNormalTravel = 0.0;
  gOptNcFile = gCutDataFile = nullptr;
  gEmittedNcMoves = EmittedNcMoves{0, 0, 0};
  gToolMoved = 0;
}
