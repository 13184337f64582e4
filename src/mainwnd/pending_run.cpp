// Stand-in definitions; see pending_run.h.
#include "mainwnd/pending_run.h"

double gStartControlPoint[3] = {0.0, 0.0, 0.0};

void ResetPendingMainForRun() {
  for (int i = 0; i < 3; i++) gStartControlPoint[i] = 0.0;
}
