// Initial values of the globals declared in pending_tools.h.
#include "app/pending_tools.h"

void ResetPendingAppForTools() {
  gBatchMode = 0;
  gEnglishUi = 0;
  gCommandLineTool = 0;
}
