// Initial values of the globals declared in pending_tools.h.
#include "app/pending_tools.h"

int32_t gCommandLineTool = 0;

void ResetPendingAppForTools() {
  gBatchMode = 0;
  gEnglishUi = 0;
  gCommandLineTool = 0;
}
