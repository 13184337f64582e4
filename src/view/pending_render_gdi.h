// Panel, tool and overlay drawing that the paint calls before their own code
// lands: minimal stand-ins that draw nothing. Win32 only.
#ifndef PAXLOM_VIEW_PENDING_RENDER_GDI_H
#define PAXLOM_VIEW_PENDING_RENDER_GDI_H

#include <windows.h>

extern RECT gPanelRectNcText;  // second box of the NC line

void DrawInfoPanel();
int DrawDifferenceLines(HDC hdc, int side);  // always 0
void ProjectToolOutline(const double position[3]);
void DrawToolOutline(HDC hdc);
void DrawOrientationTriad(HDC hdc);

#endif
