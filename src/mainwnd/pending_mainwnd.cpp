// Stand-in definitions; see pending_mainwnd.h.
#include "mainwnd/pending_mainwnd.h"


int32_t gPrintSetupDone = 0;

void ResetPendingMainWindowState() {
  gPrintSetupDone = 0;
  gPointPathNcPath[0] = '\0';
}
