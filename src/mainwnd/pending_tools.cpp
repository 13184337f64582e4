// Initial values of the run flags declared in pending_tools.h.
#include "mainwnd/pending_tools.h"

int32_t gRunMode = 0;
int32_t gFastRun = 0;
int32_t gOptimizeOutput = 0;

void ResetPendingRunForTools() {
  gRunMode = 0;
  gFastRun = 0;
  gOptimizeOutput = 0;
}
