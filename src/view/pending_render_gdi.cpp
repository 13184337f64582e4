// Stand-ins of pending_render_gdi.h.
#include "view/pending_render_gdi.h"

int DrawDifferenceLines(HDC, int) { return 0; }
void DrawOrientationTriad(HDC) {}
