// CapturePicture of picture_capture_gdi.h.
#include "view/picture_capture_gdi.h"

int CapturePicture(HDC source, int x, int y, int width, int height, CapturedPicture *picture) {
  *picture = CapturedPicture{};
  if (width < 1 || height < 1) return 0;
  BITMAPINFOHEADER &header = picture->info.bmiHeader;
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = -height;  // top-down
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = (DWORD)width * height * 4;
  void *bits = nullptr;
  HBITMAP dib = CreateDIBSection(source, &picture->info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    if (dib) DeleteObject(dib);
    return 0;
  }
  HDC dc = CreateCompatibleDC(source);
  HGDIOBJ old = SelectObject(dc, dib);
  BitBlt(dc, 0, 0, width, height, source, x, y, SRCCOPY);
  GdiFlush();
  SelectObject(dc, old);
  DeleteDC(dc);
  picture->dib = dib;
  picture->bits = static_cast<const unsigned char *>(bits);
  return 1;
}

void ReleasePicture(CapturedPicture *picture) {
  if (picture->dib) DeleteObject(picture->dib);
  *picture = CapturedPicture{};
}
