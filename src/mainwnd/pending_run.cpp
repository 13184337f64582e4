// Stand-in definitions; see pending_run.h.
#include "mainwnd/pending_run.h"

double gStartControlPoint[3] = {0.0, 0.0, 0.0};
int32_t gNcPanelState = 1;
char gPanelBlockText[256] = "";

void ResetPendingMainForRun() {
  gNcPanelState = 1;
  gPanelBlockText[0] = 0;
  for (int i = 0; i < 3; i++) gStartControlPoint[i] = 0.0;
}
