// Stand-in definitions; see pending_mainwnd.h.
#include "work/pending_mainwnd.h"

OffsetBand *gOffsetBands = nullptr;
uint32_t *gOffsetExitCodes = nullptr;
