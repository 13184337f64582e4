// Stand-in definitions; see pending_run.h.
#include "nc/pending_run.h"

#include <cstring>

#include "app/pending_settings.h"
#include "defs/controller.h"
#include "nc/nc_source.h"

double gPendingLengthShift = 0.0;
double gArcNormalTravel = 0.0;

void ResetPendingNcForRun() {
  gPendingLengthShift = 0.0;
  gArcNormalTravel = 0.0;
}
