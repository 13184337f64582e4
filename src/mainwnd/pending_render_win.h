// Drawing surfaces of the main window that the view draws with, until the
// main window's life cycle lands: declarations and a minimal stand-in for
// their creation and resizing. Win32 only.
#ifndef PAXLOM_MAINWND_PENDING_RENDER_WIN_H
#define PAXLOM_MAINWND_PENDING_RENDER_WIN_H

#include <windows.h>

extern PAINTSTRUCT gPaint;  // its hdc is the DC every drawing routine uses
extern HDC gMemDc;          // off-screen picture, desktop-sized
extern HBITMAP gMemBitmap;
extern HRGN gViewClipRgn;  // rectangle region of gViewRect
extern RECT gScreenRect;   // size of the off-screen bitmap
extern RECT gClientRect;
extern HFONT gPanelFont;

// Stand-in of the window's creation: client and view rectangles, clip
// region, off-screen DC and bitmap (filled with the background).
void CreateViewSurfaces(HWND hwnd);
// Stand-in of the window's resize: view rectangle, clip region, centre.
void ResizeViewSurfaces(HWND hwnd);

#endif
