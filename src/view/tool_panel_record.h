// The native build's tool-panel primitives (tool_panel_posix.cpp) log every
// box, line, pixel and text instead of drawing, so that the tests can check
// what the panel shows. Native only.
#ifndef PAXLOM_VIEW_TOOL_PANEL_RECORD_H
#define PAXLOM_VIEW_TOOL_PANEL_RECORD_H

#include <string>
#include <vector>

#include "view/tool_panel.h"

enum ToolPanelOp {
  TOOL_OP_BOX,       // status box: rect, text, style
  TOOL_OP_FILL,      // rect, colour
  TOOL_OP_POLYLINE,  // points, colour
  TOOL_OP_QUAD,      // points
  TOOL_OP_PIXEL,     // points[0], colour
  TOOL_OP_TEXT,      // rect, text, colour, style = alignment
  TOOL_OP_ARC,       // rect, points from and to
  TOOL_OP_CLIP,      // rect; style 0 when removed
  TOOL_OP_TITLE,     // text
};

struct RecordedToolOp {
  ToolPanelOp op;
  ScreenRect rect;
  std::string text;
  int style;
  uint32_t colour;
  std::vector<ScreenPoint> points;
};

const std::vector<RecordedToolOp> &GetRecordedToolOps();
void ClearRecordedToolOps();
// 1: BeginToolPanelDc gives a surface (a tool window is open).
void SetToolPanelWindowForTests(int open);

#endif
