// Stand-in definitions; see pending_ncread.h.
#include "mainwnd/pending_ncread.h"

int32_t gStopRequest = 0;
