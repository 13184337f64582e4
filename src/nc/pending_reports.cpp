// Stand-ins; see pending_reports.h.
#include "nc/pending_reports.h"

#include <cstring>

#include "defs/controller.h"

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
  gProgramEndState = 0;
  gNcErrorCode = 0;
  gStartCodeSeen = gEorChar != ' ' ? 0 : 1;  // a blank EOR: no gate
  gStartCodeBlock = 0;
}

int HasPendingCompSegmentsAtEnd() { return 0; }

void AdvanceBlockPosition() {
  memcpy(gCurrentMove.machineStart, gCurrentMove.start, sizeof gCurrentMove.start);
  memcpy(gCurrentMove.machineEnd, gCurrentMove.end, sizeof gCurrentMove.end);
  memcpy(gCurrentMove.machineCentre, gCurrentMove.centre, sizeof gCurrentMove.centre);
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
