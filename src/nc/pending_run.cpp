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

void ResetPendingNcForRun() {
  gPendingLengthShift = 0.0;
  gArcNormalTravel = 0.0;
}
