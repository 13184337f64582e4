// Stand-ins; see pending_reports.h.
#include "nc/pending_reports.h"

#include <cstring>

#include "defs/controller.h"

int32_t gStartCodeSeen = 1;
int32_t gStartCodeBlock = 0;
int32_t gNurbsBuffersAllocated = 0;

void NextMove() { gProgramEndState = 2; }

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
  gStartCodeSeen = 1;
  gStartCodeBlock = 0;
  gNurbsBuffersAllocated = 0;
}
