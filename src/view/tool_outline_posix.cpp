// The tool figure in the native build: nothing is drawn, but the figure is
// placed and its screen box recorded as the drawing would, for the tests.
#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/current_tool.h"
#include "view/tool_outline.h"

void DrawToolOutline(DrawSurface) {
  if (gBatchMode || !gCurTool.defined) return;
  ComputeToolScreenBox();
}

void RedrawToolAtPosition(DrawSurface, DrawSurface, const double position[3]) {
  if (gBatchMode || !gCurTool.defined) return;
  ProjectToolOutline(position);
  DrawToolOutline(nullptr);
}

void RefreshToolPen() {}
