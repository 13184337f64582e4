// Stand-in state of pending_overlay.h.
#include "nc/pending_overlay.h"

int32_t gJumpLine = 0;
