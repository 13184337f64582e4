// Stand-in definitions; see pending_run.h.
#include "nc/pending_run.h"

#include <cstring>

#include "app/pending_ncread.h"
#include "defs/controller.h"
#include "nc/nc_source.h"

int32_t gG53Block = 0;
int32_t gSpindleWord = 0;
double gPendingLengthShift = 0.0;
int32_t gRefReturnStage = 0;
int32_t gPlaneAxis1 = 0, gPlaneAxis2 = 1, gPlaneNormalAxis = 2;
double gArcNormalTravel = 0.0;
double gRunStartPoint[3] = {0.0, 0.0, 0.0};
double gRunStartWorkOffset[3] = {0.0, 0.0, 0.0};

int32_t HasPendingCompSegments() { return 0; }
int32_t HasPendingSubMoves() { return gSegmentList.count > 0 ? 1 : 0; }

NurbsCurve gNurbsCurve = {nullptr, nullptr, nullptr, nullptr, nullptr, 4, 0, 0};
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
void EmitNcMove(int32_t, int32_t) {}
void FinishNcBlock() {}
void WriteNcStartBlock() {}

double gMaxCentreHeight = 0.0;
int32_t gToolMoved = 0;
void WriteToolUsageLine(int32_t, int32_t) {}

void ResetPendingNcForRun() {
  gG53Block = 0;
  gSpindleWord = 0;
  gPendingLengthShift = 0.0;
  gRefReturnStage = 0;
  gArcNormalTravel = 0.0;
  for (int i = 0; i < 3; i++) gRunStartPoint[i] = gRunStartWorkOffset[i] = 0.0;
  gOptNcFile = gCutDataFile = nullptr;
  gToolMoved = 0;
}
