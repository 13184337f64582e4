// Stand-in definitions; see pending_cmdline.h.
#include "app/pending_cmdline.h"

int32_t gSaveResult = 1;

