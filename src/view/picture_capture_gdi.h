// A rectangle of a drawing surface copied into a 32-bit top-down DIB
// section (bytes B, G, R and an unused fourth per pixel, rows of width x 4
// bytes): what the PNG snapshot converts and the print stretches onto the
// page. Win32 only.
#ifndef PAXLOM_VIEW_PICTURE_CAPTURE_GDI_H
#define PAXLOM_VIEW_PICTURE_CAPTURE_GDI_H

#include <windows.h>

struct CapturedPicture {
  BITMAPINFO info;           // the DIB's header, as StretchDIBits takes it
  HBITMAP dib = nullptr;
  const unsigned char *bits = nullptr;  // the DIB's pixels
};

// 1 with the rectangle (x, y, width, height) of source in *picture; 0 when
// the rectangle is empty or the DIB could not be made (nothing to release).
int CapturePicture(HDC source, int x, int y, int width, int height, CapturedPicture *picture);
void ReleasePicture(CapturedPicture *picture);

#endif
