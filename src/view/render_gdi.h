// The WM_PAINT handler of the main window's view: panel, picture (rendered
// again when due, else copied from the off-screen DC), tool and triad.
// Win32 only; the render walk itself is render.h.
#ifndef PAXLOM_VIEW_RENDER_GDI_H
#define PAXLOM_VIEW_RENDER_GDI_H

#include <windows.h>

void PaintMainView(HWND hwnd);

#endif
