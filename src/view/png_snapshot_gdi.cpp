// SaveViewImagePng of png_snapshot.h: the rectangle is copied into a 32-bit
// top-down DIB section, whose B, G, R bytes become the R, G, B rows of the
// file.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "view/png_snapshot.h"

int SaveViewImagePng(const char *path, DrawSurface source, int x, int y, int width, int height) {
  if (width < 1 || height < 1) return 0;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC sourceDc = (HDC)source;
  void *bits = nullptr;
  HBITMAP dib = CreateDIBSection(sourceDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    if (dib) DeleteObject(dib);
    return 0;
  }
  HDC dc = CreateCompatibleDC(sourceDc);
  HGDIOBJ old = SelectObject(dc, dib);
  BitBlt(dc, 0, 0, width, height, sourceDc, x, y, SRCCOPY);
  GdiFlush();
  const size_t rowBytes = (size_t)width * 3;
  std::vector<unsigned char> pixels(rowBytes * height);
  std::vector<unsigned char *> rows(height);
  const unsigned char *dibBytes = static_cast<const unsigned char *>(bits);
  for (int j = 0; j < height; j++) {
    unsigned char *row = rows[j] = &pixels[rowBytes * j];
    const unsigned char *from = dibBytes + (size_t)width * 4 * j;
    for (int k = 0; k < width; k++) {
      row[3 * k] = from[4 * k + 2];
      row[3 * k + 1] = from[4 * k + 1];
      row[3 * k + 2] = from[4 * k];
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  return WritePngFile(path, rows.data(), width, height);
}
