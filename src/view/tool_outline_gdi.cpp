// GDI side of the tool figure: the generator lines, rings and attachment
// sections in their pens on the window, the move of the drawn tool during a
// run (the old box restored from the off-screen picture), and the tool pen
// that follows the tool-top colour.
#include <windows.h>

#include <cmath>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/colors.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "mainwnd/main_window_win.h"
#include "view/shade_gdi.h"
#include "view/tool_outline.h"

namespace {

HPEN PenOf(int pen) {
  switch (pen) {
    case TOOL_PEN_CUT: return gToolPen;
    case TOOL_PEN_SIDE: return gToolSidePen;
    default: return gArborPen;
  }
}

// The x values of all points come first and the y values start gToolScreenYOffset entries later.
// The index wraps at TOOL_RING_POINTS, so the one extra point repeats the first and closes the
// ring.
void RingPolyline(HDC dc, int ring) {
  const int16_t *sx = gToolScreenPoints, *sy = gToolScreenPoints + gToolScreenYOffset;
  POINT p[TOOL_RING_POINTS + 1];
  for (int j = 0; j <= TOOL_RING_POINTS; j++) {
    int k = ring * TOOL_RING_POINTS + j % TOOL_RING_POINTS;
    p[j] = POINT{sx[k], sy[k]};
  }
  Polyline(dc, p, TOOL_RING_POINTS + 1);
}

// Each ring is centred on point 0, which holds only while the ring centres fall on one spot, so
// DrawToolOutline comes here only at zero tilt. Arc draws the full circle when its start and end
// points are equal.
void RingCircle(HDC dc, int ring) {
  int x = gToolScreenPoints[0], y = gToolScreenPoints[gToolScreenYOffset];
  int r = (int)std::trunc(gViewScale * gToolRingRadius[ring]);
  Arc(dc, x - r, y - r, x + r, y + r, x + r, y, x + r, y);
}

void DrawAttachment(HDC dc) {
  SelectObject(dc, gAttachmentPen);
  int sections = gCurAttachment.sectionCount < ATTACHMENT_MAX_SECTIONS ? gCurAttachment.sectionCount
                                                                       : ATTACHMENT_MAX_SECTIONS;
  for (int s = 0; s < sections; s++) {
    // A section has eight points, 0 to 3 for one end and 4 to 7 for the other; i % 4 returns to
    // the first corner to close each end.
    const ScreenPoint *c = &gAttachmentScreenPoints[8 * s];
    POINT bottom[5], top[5];
    for (int i = 0; i < 5; i++) {
      bottom[i] = POINT{c[i % 4].x, c[i % 4].y};
      top[i] = POINT{c[4 + i % 4].x, c[4 + i % 4].y};
    }
    Polyline(dc, bottom, 5);
    for (int i = 0; i < 4; i++) {
      MoveToEx(dc, c[i].x, c[i].y, nullptr);
      LineTo(dc, c[4 + i].x, c[4 + i].y);
    }
    Polyline(dc, top, 5);
  }
}

}  // namespace

void DrawToolOutline(DrawSurface surface) {
  if (gBatchMode || !gCurTool.defined || gToolRingCount < 1 || !gToolScreenPoints) return;
  HDC dc = static_cast<HDC>(surface);
  SelectClipRgn(dc, gViewClipRgn);
  const int16_t *sx = gToolScreenPoints, *sy = gToolScreenPoints + gToolScreenYOffset;
  int current = TOOL_PEN_NONE;
  // Band b joins ring b to ring b + 1, so the loop stops one ring early: five rings give four
  // bands.
  for (int b = 0; b + 1 < gToolRingCount; b++) {
    int pen = ToolBandPen(b);
    if (pen == TOOL_PEN_NONE) continue;
    if (pen != current) SelectObject(dc, PenOf(current = pen));
    for (int j = 0; j < TOOL_RING_POINTS; j++) {
      int k = b * TOOL_RING_POINTS + j;
      MoveToEx(dc, sx[k], sy[k], nullptr);
      LineTo(dc, sx[k + TOOL_RING_POINTS], sy[k + TOOL_RING_POINTS]);
    }
  }
  // Counts become the index of the last ring: with 3 cut rings and 5 shank rings, ring 2 is
  // outlined and the holder starts at ring 4.
  int cutRing = gToolCutRingCount > 0 ? gToolCutRingCount - 1 : 0;
  int holderFirst = gToolShankRingCount > 0 ? gToolShankRingCount - 1 : 0;
  int topView = gViewTilt == 0.0;
  SelectObject(dc, gToolSidePen);
  if (topView) RingCircle(dc, cutRing); else RingPolyline(dc, cutRing);
  if (gCurToolArbor.present) {
    SelectObject(dc, gArborPen);
    for (int i = holderFirst; i < gToolRingCount; i++)
      if (topView) RingCircle(dc, i); else RingPolyline(dc, i);
  }
  if (gCurToolLength.kind > LENGTH_KIND_NONE && HasMountedAttachment()) DrawAttachment(dc);
  SelectClipRgn(dc, nullptr);
  // GDI does not delete a pen that is still selected in a device context, so gToolPen must be out
  // of it before RefreshToolPen replaces it.
  SelectObject(dc, gNullPen);
  ComputeToolScreenBox();
}

void RedrawToolAtPosition(DrawSurface window, DrawSurface offscreen, const double position[3]) {
  if (gBatchMode || !gCurTool.defined) return;
  ProjectToolOutline(position);
  ScreenRect r;
  // The background goes back before DrawToolOutline records the new box. The rectangle includes
  // its right and bottom edges, hence the + 1.
  if (ToolRestoreRect(&r))
    BitBlt(static_cast<HDC>(window), r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1,
           static_cast<HDC>(offscreen), r.left, r.top, SRCCOPY);
  DrawToolOutline(window);
}

void RefreshToolPen() {
  if (!gToolPen) return;
  // The mask keeps the index within 0 to 7, so pen 9 takes colour 1.
  COLORREF wanted = gToolTopColorMode == 0 ? gPenColors[gCurToolPen & 7] : gToolTopColor;
  LOGPEN lp;
  if (GetObjectA(gToolPen, sizeof lp, &lp) == sizeof lp && lp.lopnColor == wanted) return;
  DeleteObject(gToolPen);
  gToolPen = CreatePen(PS_SOLID, 1, wanted);
}
