// The off-screen picture of the GDI tests: a 32-bit DIB section selected
// into a new gMemDc. Win32 only.
#ifndef PAXLOM_TESTS_WIN_DIB_TEST_SUPPORT_H
#define PAXLOM_TESTS_WIN_DIB_TEST_SUPPORT_H

#include <windows.h>

#include <cstdint>

#include "mainwnd/main_window_win.h"

// A top-down 32-bit DIB section of w x h; *bits receives its pixels.
inline HBITMAP CreateTopDownDib(int w, int h, void **bits) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// A top-down 32-bit DIB section of w x h selected into a new gMemDc as the
// off-screen picture; returns its pixels (0x00RRGGBB).
inline uint32_t *MakeDibPicture(int w, int h) {
  void *bits = nullptr;
  gMemBitmap = CreateTopDownDib(w, h, &bits);
  gMemDc = CreateCompatibleDC(nullptr);
  SelectObject(gMemDc, gMemBitmap);
  gScreenRect = ScreenRect{0, 0, w, h};
  return static_cast<uint32_t *>(bits);
}

#endif
