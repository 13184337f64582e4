// Stand-in state of pending_tools.h.
#include "view/pending_tools.h"

int32_t gSilhouetteMode = 0;

void ResetPendingViewForTools() { gSilhouetteMode = 0; }
