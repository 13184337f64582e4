// Win32 stand-ins for the drawing objects and the paint handler of the view,
// until the rendering lands: the background brush, their creation and
// deletion, and a WM_PAINT that copies the off-screen picture.
#ifndef PAXLOM_VIEW_PENDING_MAINWND_GDI_H
#define PAXLOM_VIEW_PENDING_MAINWND_GDI_H

#include <windows.h>

extern HBRUSH gBackgroundBrush;

void CreateGdiResources(HINSTANCE instance);
// Deletes every object made at start and the main window's surfaces.
void DeleteGdiResources();
void PaintMainView(HWND hwnd);

#endif
