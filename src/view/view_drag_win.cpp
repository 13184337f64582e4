// The cursor of a drag step or a pick, in the window's client coordinates.
#include <windows.h>

#include "view/view_drag.h"

void GetCursorClientPoint(WindowHandle hwnd, ScreenPoint *point) {
  POINT p = {0, 0};
  GetCursorPos(&p);
  ScreenToClient(static_cast<HWND>(hwnd), &p);
  *point = ScreenPoint{p.x, p.y};
}
