// Definitions of pending_render.h: no plug-ins.
#include "app/pending_render.h"

int32_t gReadPluginCount = 0;
int32_t gReadPluginPathColorCount[3] = {0, 0, 0};
uint32_t gReadPluginPathColors[3][10] = {};
