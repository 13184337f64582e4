// Stand-ins; see pending_reports.h.
#include "nc/pending_reports.h"

#include <cstring>

#include "app/pending_ncread.h"
#include "defs/controller.h"
#include "nc/nc_source.h"
#include "nc/pending_run.h"

double gSpindleSpeed = 0.0;
int32_t gCode = 0;
int32_t gRotationState = 0;
int32_t gDwellBlock = 0;
int32_t gAxisWordInBlock = 0;
int32_t gTargetGiven = 0;
int32_t gRigidTapMode = 0;
double gRigidTapSpeed = 0.0, gRigidTapFeed = 0.0;
int32_t gLengthOffsetPending = 0;
int32_t gStartCodeSeen = 1;
int32_t gStartCodeBlock = 0;
int32_t gNurbsBuffersAllocated = 0;

void NextMove() { gProgramEndState = 2; }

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
  gProgramEndState = 0;
  gNcErrorCode = 0;
  gCode = 0;
  gSpindleSpeed = 0.0;
  gRotationState = 0;
  gRefReturnStage = 0;
  gLengthOffsetPending = 0;
  gNcLineCounter = 0;
  gEditorLine = 0;
  gCurrentMove.lineNo = 0;
  gCurrentMove.motion = 0;
  // A blank EOR (or a read plug-in): no gate.
  gStartCodeSeen = (gEorChar != ' ' && gReadPluginIndex < 0) ? 0 : 1;
  gStartCodeBlock = 0;
  for (int i = 0; i < 3; i++) {
    gRunStartPoint[i] = gControlPoint[i];
    gCurrentMove.machineEnd[i] = gControlPoint[i];
    gCurrentMove.end[i] = gControlPoint[i];
    gRunStartWorkOffset[i] = gActiveWorkOffset[i];
  }
}

int HasPendingCompSegmentsAtEnd() { return 0; }

void AdvanceBlockPosition() {
  CurrentMove &m = gCurrentMove;
  memcpy(m.machineStart, m.machineEnd, sizeof m.machineStart);
  memcpy(m.machineEnd, m.end, sizeof m.end);
  memcpy(m.machineCentre, m.centre, sizeof m.centre);
  if (gNcModalState.lengthDir != 0) {
    m.machineEnd[gAxisIndexZ] += gNcModalState.lengthOffset;
    m.machineCentre[gAxisIndexZ] += gNcModalState.lengthOffset;
  }
}

double MeasureNurbsCurve() { return 0.0; }
void DefineToolFromPathReader() {}
void FreeNurbsBuffers() { gNurbsBuffersAllocated = 0; }

void ResetPendingNcForReports() {
  gSpindleSpeed = 0.0;
  gCode = 0;
  gRotationState = 0;
  gDwellBlock = 0;
  gAxisWordInBlock = 0;
  gTargetGiven = 0;
  gRigidTapMode = 0;
  gRigidTapSpeed = gRigidTapFeed = 0.0;
  gLengthOffsetPending = 0;
  gStartCodeSeen = 1;
  gStartCodeBlock = 0;
  gNurbsBuffersAllocated = 0;
}
