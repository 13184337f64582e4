// Stand-ins of pending_render_gdi.h.
#include "view/pending_render_gdi.h"

RECT gPanelRectNcText = {220, 0, 220, 15};

void DrawInfoPanel() {}
int DrawDifferenceLines(HDC, int) { return 0; }
void ProjectToolOutline(const double *) {}
void DrawToolOutline(HDC) {}
void DrawOrientationTriad(HDC) {}
