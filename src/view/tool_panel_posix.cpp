// The tool panel's drawing primitives in the native build: a log of what
// would be drawn (tool_panel_record.h) for the tests.
#include "view/tool_panel.h"
#include "view/tool_panel_record.h"

static std::vector<RecordedToolOp> gToolOps;
static int gToolWindowOpen = 0;

const std::vector<RecordedToolOp> &GetRecordedToolOps() { return gToolOps; }
void ClearRecordedToolOps() { gToolOps.clear(); }
void SetToolPanelWindowForTests(int open) { gToolWindowOpen = open; }

static void Log(ToolPanelOp op, const ScreenRect &rect, const char *text, int style, uint32_t colour,
                const ScreenPoint *points, int count) {
  RecordedToolOp r{op, rect, text ? text : "", style, colour, {}};
  if (points && count > 0) r.points.assign(points, points + count);
  gToolOps.push_back(r);
}

static int gSurface;

DrawSurface BeginToolPanelDc() { return gToolWindowOpen ? &gSurface : nullptr; }
void EndToolPanelDc(DrawSurface) {}
void SetToolPanelTitle(const char *title) { Log(TOOL_OP_TITLE, ScreenRect{}, title, 0, 0, nullptr, 0); }
void ToolPanelStatusBox(DrawSurface, const ScreenRect &box, const char *text, int style) {
  Log(TOOL_OP_BOX, box, text, style, 0, nullptr, 0);
}
void ToolPanelFill(DrawSurface, const ScreenRect &box, uint32_t colour) {
  Log(TOOL_OP_FILL, box, nullptr, 0, colour, nullptr, 0);
}
void ToolPanelPolyline(DrawSurface, const ScreenPoint *points, int count, uint32_t colour) {
  Log(TOOL_OP_POLYLINE, ScreenRect{}, nullptr, 0, colour, points, count);
}
void ToolPanelQuad(DrawSurface, const ScreenPoint points[4]) {
  Log(TOOL_OP_QUAD, ScreenRect{}, nullptr, 0, TOOL_PANEL_GREY, points, 4);
}
void ToolPanelPixel(DrawSurface, int x, int y, uint32_t colour) {
  ScreenPoint p = {x, y};
  Log(TOOL_OP_PIXEL, ScreenRect{}, nullptr, 0, colour, &p, 1);
}
void ToolPanelText(DrawSurface, const ScreenRect &box, const char *text, uint32_t colour, int align) {
  Log(TOOL_OP_TEXT, box, text, align, colour, nullptr, 0);
}
void ToolPanelArc(DrawSurface, const ScreenRect &box, ScreenPoint from, ScreenPoint to) {
  ScreenPoint p[2] = {from, to};
  Log(TOOL_OP_ARC, box, nullptr, 0, TOOL_PANEL_BLACK, p, 2);
}
void ToolPanelClip(DrawSurface, const ScreenRect *box) {
  Log(TOOL_OP_CLIP, box ? *box : ScreenRect{}, nullptr, box ? 1 : 0, 0, nullptr, 0);
}
