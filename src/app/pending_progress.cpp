// Stand-in definitions; see pending_progress.h.
#include "app/pending_progress.h"


void ResetPendingAppForProgress() {
  gMainWindow = nullptr;
  gInstance = nullptr;
  gDwmComposition = 0;
}
