// The tool panel of the tool window: a large side view of the current tool
// with its parameter lines beside it, and a strip of eleven magazine slots
// with small side views around the initial tool. This file works out every
// line, point and text (side-view outlines from the current tool's cutter
// profile, the parameter rows and what fits of them, the slot numbers, the
// window title) and hands them to the drawing primitives at the end:
// tool_panel_gdi.cpp draws on the tool window, tool_panel_posix.cpp records
// for the tests. The tool window itself sets the rectangles and calls
// PaintToolPanel. Everything does nothing in batch mode.
#ifndef PAXLOM_VIEW_TOOL_PANEL_H
#define PAXLOM_VIEW_TOOL_PANEL_H

#include <cstddef>
#include <cstdint>

#include "defs/tool_table.h"
#include "view/dirty_redraw.h"  // DrawSurface
#include "view/view_state.h"    // ScreenRect

enum : int32_t {
  TOOL_PARAM_LABEL_COUNT = 19,
  // 4 bytes of Shift-JIS and the terminator (a UTF-8 build keeps more room).
  TOOL_PARAM_LABEL_SIZE = (int32_t)sizeof("直径"),
  TOOL_PANEL_SLOTS = 11,
  TOOL_PANEL_MIDDLE_SLOT = 5,
  TOOL_ARC_POINTS_MAX = 41,  // the whole circle of a radius mill
};

// Labels of the parameter rows; the menu translation puts in the English
// ones.
extern char gToolParamLabels[TOOL_PARAM_LABEL_COUNT][TOOL_PARAM_LABEL_SIZE];
// Large view: 0 the whole tool with its holder, 1 up to the tool length, 2 a
// square close-up as high as the cutter is wide. The tool window cycles it.
extern int32_t gSilhouetteMode;
// Set by the tool window from its client rectangle.
extern ScreenRect gToolPanelViewRect;
extern ScreenRect gToolPanelSlotRects[TOOL_PANEL_SLOTS];

// A profile point in pixels from the tip centre: x the radius to the right,
// y the height upwards.
struct ProfilePoint {
  int32_t x, y;
};

// Arc point generators: each value is trunc(scale * value + 0.5), a point
// equal to the one before it is dropped; out holds TOOL_ARC_POINTS_MAX.
// The oval tip: the ellipse of half width halfWidth and half height
// halfHeight about (0, halfHeight), to 90 degrees or to the corner join.
void BuildTipArcPoints(double diameter, double halfWidth, double halfHeight, int *count, ProfilePoint *out,
                       double scale);
// The corner circle of the current tool: kind 9 whole, kind 6 from the oval
// join, any other kind from the bottom angle to 90 minus the side angle.
void BuildCornerArcPoints(int toolKind, int *count, ProfilePoint *out, double scale);
// The upper corner of a T-throw disc of the current tool.
void BuildThrowArcPoints(double radius, int *count, ProfilePoint *out, double scale);
// The hollow corner of a general cutter with a negative corner radius.
void BuildConcaveCornerPoints(double cornerRadius, int *count, ProfilePoint *out, double scale);

// The side view of a tool in box (made current before), its holder, shift
// mark, texts and contact marks. mode: gSilhouetteMode for the large view,
// 0 for the slots.
void DrawToolSilhouette(DrawSurface dc, const ScreenRect &box, int toolNo, const ToolRecord &tool,
                        const ToolLengthRecord &length, const ArborRecord &arbor, float shift, int pen,
                        int mode);
// The parameter rows of a tool in the box right of the large view, and the
// tool window's title.
void DrawToolParameters(DrawSurface dc, const ScreenRect &box, int toolNo, const ToolRecord &tool,
                        const ToolLengthRecord &length, const ArborRecord &arbor, float shift, int pen);
// Moves row down 15 pixels and draws "label=%6.2f" in it as a sunken box.
// Indices past the 19 table labels are the T-throw's own.
void DrawToolParamLine(DrawSurface dc, int labelIndex, ScreenRect *row, double value);

// what: 1 the large view, 2 the slots, 3 both. On the tool window (nothing
// without one).
void PaintToolPanel(int what);
void PaintToolPanelOn(DrawSurface dc, int what);

// The window title for a tool (name, holder, table, move pitch, plug-in
// mark), cut to capacity.
void FormatToolPanelTitle(const ToolRecord &tool, const ArborRecord &arbor, char *out, size_t capacity);
// Tool of slot i (0..10) around the initial tool, wrapped into 1..gMaxToolUsed.
int ToolPanelSlotTool(int slot);

void ResetToolPanelState();

// ---- drawing primitives (tool_panel_gdi.cpp / tool_panel_posix.cpp) ------
// Colours as 0x00BBGGRR.
enum : uint32_t {
  TOOL_PANEL_BLACK = 0x000000,
  TOOL_PANEL_WHITE = 0xFFFFFF,
  TOOL_PANEL_GREY = 0x808080,
  TOOL_PANEL_RED = 0x0000FF,
  TOOL_PANEL_YELLOW = 0x00FFFF,
  TOOL_PANEL_MAGENTA = 0xFF00FF,
  TOOL_PANEL_CYAN = 0xFFFF00,
};
enum ToolPanelAlign : int32_t { TOOL_TEXT_LEFT = 0, TOOL_TEXT_RIGHT = 1, TOOL_TEXT_CENTRE = 2 };

// The tool window's DC with the panel font and transparent text, or null.
DrawSurface BeginToolPanelDc();
void EndToolPanelDc(DrawSurface dc);
void SetToolPanelTitle(const char *title);
// A status-text box (style 0 sunken, 0x100 without border).
void ToolPanelStatusBox(DrawSurface dc, const ScreenRect &box, const char *text, int style);
// Black and grey fills use the stock brushes.
void ToolPanelFill(DrawSurface dc, const ScreenRect &box, uint32_t colour);
// A polyline in a 1-pixel pen of the colour (white and black: stock pens).
void ToolPanelPolyline(DrawSurface dc, const ScreenPoint *points, int count, uint32_t colour);
// A holder step: grey pen, grey stock brush.
void ToolPanelQuad(DrawSurface dc, const ScreenPoint points[4]);
void ToolPanelPixel(DrawSurface dc, int x, int y, uint32_t colour);
void ToolPanelText(DrawSurface dc, const ScreenRect &box, const char *text, uint32_t colour, int align);
// Quarter arc of the ellipse in box, counter-clockwise from the start point
// to the end point (the pot marker), in the black pen.
void ToolPanelArc(DrawSurface dc, const ScreenRect &box, ScreenPoint from, ScreenPoint to);
// Clip to box; null removes the clip.
void ToolPanelClip(DrawSurface dc, const ScreenRect *box);

#endif
