// Stand-in definitions; see pending_cmdline.h.
#include "app/pending_cmdline.h"

int32_t gPanelFontHeight = 0;
double gMoveWorkAmount[3];
double gMoveWorkMinimum[3];
int32_t gSaveResult = 1;

