// Overlay drawing that the paint calls before its own code lands: minimal
// stand-ins that draw nothing. Win32 only.
#ifndef PAXLOM_VIEW_PENDING_RENDER_GDI_H
#define PAXLOM_VIEW_PENDING_RENDER_GDI_H

#include <windows.h>

#include "view/info_panel.h"
#include "view/tool_outline.h"

int DrawDifferenceLines(HDC hdc, int side);  // always 0
void DrawOrientationTriad(HDC hdc);

#endif
