// Stand-in definitions; see pending_run.h.
#include "nc/pending_run.h"

#include <cstring>

#include "app/pending_ncread.h"
#include "defs/controller.h"
#include "nc/nc_source.h"

int32_t gCode = 0;
double gSpindleSpeed = 0.0;
int32_t gRotationState = 0;
int32_t gG53Block = 0;
int32_t gTargetGiven = 0;
int32_t gAxisWordInBlock = 0;
int32_t gSpindleWord = 0;
int32_t gLengthOffsetPending = 0;
double gPendingLengthShift = 0.0;
int32_t gRefReturnStage = 0;
int32_t gStartCodeSeen = 1;
int32_t gStartCodeBlock = 0;
int32_t gPlaneAxis1 = 0, gPlaneAxis2 = 1, gPlaneNormalAxis = 2;
double gArcNormalTravel = 0.0;
double gRunStartPoint[3] = {0.0, 0.0, 0.0};
double gRunStartWorkOffset[3] = {0.0, 0.0, 0.0};

void ResetNcState() {
  gNcModalState.incremental = 0;
  gNcModalState.mCode = -1;
  gNcModalState.toolWord = 0;
  gNcModalState.selectedTool = 0;
  gNcModalState.lengthDir = 0;
  gNcModalState.lengthOffset = 0.0;
  gNcModalState.spindleDir = 0;
  gNcModalState.feed = 0.0;
  gNcModalState.refReturn = 0;
  gNcErrorCode = 0;
  gProgramEndState = 0;
  gCode = 0;
  gSpindleSpeed = 0.0;
  gRotationState = 0;
  gRefReturnStage = 0;
  gLengthOffsetPending = 0;
  gNcLineCounter = 0;
  gEditorLine = 0;
  gCurrentMove.lineNo = 0;
  gCurrentMove.motion = 0;
  gStartCodeSeen = (gEorChar == ' ' || gEorChar == 0 || gReadPluginIndex >= 0) ? 1 : 0;
  for (int i = 0; i < 3; i++) {
    gRunStartPoint[i] = gControlPoint[i];
    gCurrentMove.machineEnd[i] = gControlPoint[i];
    gCurrentMove.end[i] = gControlPoint[i];
    gRunStartWorkOffset[i] = gActiveWorkOffset[i];
  }
}

void NextMove() { gProgramEndState = 2; }

void AdvanceBlockPosition() {
  CurrentMove &m = gCurrentMove;
  for (int i = 0; i < 3; i++) {
    m.machineStart[i] = m.machineEnd[i];
    m.machineEnd[i] = m.end[i];
    m.machineCentre[i] = m.centre[i];
  }
  if (gNcModalState.lengthDir != 0) {
    m.machineEnd[gAxisIndexZ] += gNcModalState.lengthOffset;
    m.machineCentre[gAxisIndexZ] += gNcModalState.lengthOffset;
  }
}

int32_t HasPendingCompSegments() { return 0; }
int32_t HasPendingCompSegmentsAtEnd() { return 0; }
int32_t HasPendingSubMoves() { return gSegmentList.count > 0 ? 1 : 0; }

NurbsCurve gNurbsCurve = {nullptr, nullptr, nullptr, nullptr, nullptr, 4, 0, 0, 0};
void FreeNurbsBuffers() { gNurbsCurve.allocated = 0; }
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

int32_t gInterferenceState = 0;
uint8_t gInterferenceKinds[10] = {0};
int32_t gInterference2Active = 0;
FILE *gInterferenceFile = nullptr;
FILE *gInterference2File = nullptr;
FILE *gLimitLogFile = nullptr;
int32_t gLimitLogMode = 0;
int32_t gLimitLogLines = 0;
void ShowAlarm(WindowHandle, int32_t, const char *, int32_t) {}
int32_t RecordInterferenceKinds() { return 1; }
void OpenInterference2Report() {}
void WriteInterference2Entry() {}
void WriteInterferenceEntry() { gInterferenceState = 2; }
void CloseAlarmFile() { gAlarmRaised = 0; }
void CloseInterferenceFile() { memset(gInterferenceKinds, 0, sizeof gInterferenceKinds); }
void OpenLimitLog(int32_t) {}

double gArborLengthLimit = 0, gNeededUnderHeadLength = 0, gNeededExtraLength = 0;
double gMaxCutHeight = 0, gMaxChipWidth = 0, gMaxCentreHeight = 0, gNeededTaperSlope = 0;
int32_t gToolMoved = 0;
void WriteToolUsageLine(int32_t, int32_t) {}

void ResetPendingNcForRun() {
  ResetNcState();
  gStartCodeSeen = 1;
  gNurbsCurve.allocated = 0;
  gOptNcFile = gCutDataFile = nullptr;
  gInterferenceState = 0;
  memset(gInterferenceKinds, 0, sizeof gInterferenceKinds);
  gInterference2Active = 0;
  gInterferenceFile = gInterference2File = gLimitLogFile = nullptr;
  gLimitLogMode = gLimitLogLines = 0;
  gToolMoved = 0;
}
