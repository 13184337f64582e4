// SaveViewImagePng of png_snapshot.h: the rectangle is copied into a 32-bit
// top-down DIB section, whose B, G, R bytes become the R, G, B rows of the
// file.
#include <windows.h>

#include <vector>

#include "view/picture_capture_gdi.h"
#include "view/png_snapshot.h"

int SaveViewImagePng(const char *path, DrawSurface source, int x, int y, int width, int height) {
  CapturedPicture picture;
  if (!CapturePicture((HDC)source, x, y, width, height, &picture)) return 0;
  const size_t rowBytes = (size_t)width * 3;
  std::vector<unsigned char> pixels(rowBytes * height);
  std::vector<unsigned char *> rows(height);
  for (int j = 0; j < height; j++) {
    unsigned char *row = rows[j] = &pixels[rowBytes * j];
    const unsigned char *from = picture.bits + (size_t)width * 4 * j;
    for (int k = 0; k < width; k++) {
      row[3 * k] = from[4 * k + 2];
      row[3 * k + 1] = from[4 * k + 1];
      row[3 * k + 2] = from[4 * k];
    }
  }
  ReleasePicture(&picture);
  return WritePngFile(path, rows.data(), width, height);
}
