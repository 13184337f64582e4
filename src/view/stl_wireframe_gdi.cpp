// GDI side of stl_wireframe.h: each facet outline as one red polyline.
#include <windows.h>

#include "view/shade_gdi.h"
#include "view/stl_wireframe.h"
#include "work/stl_import.h"

namespace {
void DrawOutline(const ScreenPoint outline[4], void *context) {
  POINT points[4];
  for (int i = 0; i < 4; i++) points[i] = {outline[i].x, outline[i].y};
  Polyline((HDC)context, points, 4);
}
}  // namespace

void DrawStlWireframeOnSurface(DrawSurface surface, int32_t kind, const char *path) {
  HDC dc = (HDC)surface;
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, gRedPen);
  DrawStlWireframe(kind, path, DrawOutline, dc);
  SelectObject(dc, old);
}
