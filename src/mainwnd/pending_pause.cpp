// Stand-in definitions; see pending_pause.h.
#include "mainwnd/pending_pause.h"

int32_t gDragRotate = 0;
int32_t gDragLight = 0;

void ResetPendingMouseForPause() {
  gDragRotate = 0;
  gDragLight = 0;
}
