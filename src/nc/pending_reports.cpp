// Stand-ins; see pending_reports.h.
#include "nc/pending_reports.h"

#include "defs/controller.h"
#include "nc/nc_source.h"
#include "nc/pending_run.h"

int32_t gNurbsBuffersAllocated = 0;

double MeasureNurbsCurve() { return 0.0; }
void FreeNurbsBuffers() { gNurbsBuffersAllocated = 0; }

void ResetPendingNcForReports() {
  gNurbsBuffersAllocated = 0;
}
