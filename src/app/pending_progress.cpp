// Stand-in definitions; see pending_progress.h.
#include "app/pending_progress.h"

WindowHandle gMainWindow = nullptr;
void *gInstance = nullptr;
int32_t gDwmComposition = 0;

void ResetPendingAppForProgress() {
  gMainWindow = nullptr;
  gInstance = nullptr;
  gDwmComposition = 0;
}
