// Stand-in definitions; see pending_pause.h.
#include "app/pending_pause.h"

int32_t WaitInstanceBarrier() { return 0; }
