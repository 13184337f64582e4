// Stand-ins; see pending_reports.h.
#include "nc/pending_reports.h"

#include <cstring>

#include "app/pending_ncread.h"
#include "defs/controller.h"
#include "nc/nc_source.h"
#include "nc/pending_run.h"

int32_t gStartCodeSeen = 1;
int32_t gStartCodeBlock = 0;
int32_t gNurbsBuffersAllocated = 0;

void NextMove() { gProgramEndState = 2; }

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
  gStartCodeSeen = 1;
  gStartCodeBlock = 0;
  gNurbsBuffersAllocated = 0;
}
