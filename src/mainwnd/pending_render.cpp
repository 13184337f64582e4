// Definitions of pending_render.h.
#include "mainwnd/pending_render.h"

int32_t gMouseMode = MOUSE_MODE_ROTATE;
int32_t gSpinActive = 0;
int32_t gDragMeasure = 0;
