// Stand-in definitions; see pending_mainwnd.h.
#include "view/pending_mainwnd.h"

ScreenRect gPanelRect = {0, 0, 140, 0};
ScreenRect gPanelRectNcName = {140, 0, 220, 15};
int32_t gPointCount = 0;
float (*gPointXyz)[3] = nullptr;
uint8_t *gPointPenDown = nullptr;

void FreeToolDrawBuffers() {}
