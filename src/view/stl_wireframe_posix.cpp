// The native build draws no wire frame.
#include "view/stl_wireframe.h"

void DrawStlWireframeOnSurface(DrawSurface, int32_t, const char *) {}
