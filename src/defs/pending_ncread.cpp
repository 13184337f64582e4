// Stand-in definitions; see pending_ncread.h.
#include "defs/pending_ncread.h"

char gControllerFilePath[260] = "zezad.ctl";
int32_t gProgressBar = 1;
