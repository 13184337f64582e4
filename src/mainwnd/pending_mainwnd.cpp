// Stand-in definitions; see pending_mainwnd.h.
#include "mainwnd/pending_mainwnd.h"

uintptr_t gSpinTimerId = 0;
int32_t gPrintSetupDone = 0;
char gPointPathNcPath[260] = "";

void ResetPendingMainWindowState() {
  gSpinTimerId = 0;
  gPrintSetupDone = 0;
  gPointPathNcPath[0] = '\0';
}
