// Definitions and stand-ins of pending_dmf.h.
#include "defs/pending_dmf.h"

int32_t gDmfSaveLevel = 1;
int32_t gSaveIntegerDmf = 0;

int SelectTool(int, int, double) { return 0; }
