// Stand-ins until their owners land; see pending_wiring.h.
#include "mainwnd/pending_wiring.h"

int32_t gDroppedWorkLoaded = 0;
