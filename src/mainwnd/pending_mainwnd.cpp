// Stand-in definitions; see pending_mainwnd.h.
#include "mainwnd/pending_mainwnd.h"

int32_t gExitCode = 0;
int32_t gPumpMessages = 0;
uintptr_t gSpinTimerId = 0;
int32_t gPrintSetupDone = 0;
char gPointPathNcPath[260] = "";

void ResetPendingMainWindowState() {
  gExitCode = 0;
  gPumpMessages = 0;
  gSpinTimerId = 0;
  gPrintSetupDone = 0;
  gPointPathNcPath[0] = '\0';
}
