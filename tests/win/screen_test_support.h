// Pixels of a window or of the whole display, and a BMP of them to look
// at. Win32 only.
#ifndef PAXLOM_TESTS_WIN_SCREEN_TEST_SUPPORT_H
#define PAXLOM_TESTS_WIN_SCREEN_TEST_SUPPORT_H

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dib_test_support.h"

// Pixels of a window or of the whole display (null) as 0x00RRGGBB, top-down.
inline std::vector<uint32_t> GrabPixels(HWND window, int w, int h) {
  std::vector<uint32_t> pixels((size_t)w * h);
  HDC source = GetDC(window);
  HDC dc = CreateCompatibleDC(source);
  void *bits = nullptr;
  HBITMAP bitmap = CreateTopDownDib(w, h, &bits);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, w, h, source, 0, 0, SRCCOPY);
  GdiFlush();
  memcpy(pixels.data(), bits, pixels.size() * sizeof(uint32_t));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(window, source);
  for (uint32_t &p : pixels) p &= 0xFFFFFF;
  return pixels;
}

inline void WriteBmp(const char *path, const std::vector<uint32_t> &pixels, int w, int h) {
  FILE *f = fopen(path, "wb");
  if (!f) return;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = -h;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + (DWORD)(pixels.size() * 4);
  fwrite(&file, sizeof file, 1, f);
  fwrite(&info, sizeof info, 1, f);
  fwrite(pixels.data(), 4, pixels.size(), f);
  fclose(f);
}

// With the environment variable set to a path, the whole display with the
// dialog drawn afresh is written there as a BMP, to look at.
inline void ScreenshotDialog(HWND dlg, const char *variable) {
  const char *shot = getenv(variable);
  if (!shot) return;
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  WriteBmp(shot, GrabPixels(nullptr, w, h), w, h);
}

#endif
