// The cursor in the native build: where the test put it.
#include "view/view_drag.h"

static ScreenPoint gTestCursor = {0, 0};

void GetCursorClientPoint(WindowHandle, ScreenPoint *point) { *point = gTestCursor; }
void SetCursorClientPointForTest(int x, int y) { gTestCursor = ScreenPoint{x, y}; }
