// Stand-in definitions; see pending_mainwnd.h.
#include "work/pending_mainwnd.h"

CutBand *gCutBands = nullptr;
OffsetBand *gOffsetBands = nullptr;
void **gCutWorkerHandles = nullptr;
uint32_t *gOffsetExitCodes = nullptr;
