// GDI side of the shaded render: the drawing primitives of render.h on the
// off-screen DC, and PaintMainView. Every object selected into a DC here is
// put back after the call that needed it.
#include "view/render_gdi.h"

#include <mmsystem.h>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sounds.h"
#include "app/sysinfo.h"
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "mainwnd/main_window_win.h"
#include "nc/interpreter.h"
#include "view/info_panel.h"
#include "view/input_state.h"
#include "view/paths.h"
#include "view/render.h"
#include "view/shade_gdi.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "work/work_grid.h"

static_assert(sizeof(ScreenPoint) == sizeof(POINT), "ScreenPoint is laid out like POINT");
static_assert(sizeof(int32_t) == sizeof(INT), "polygon counts are INTs");

void FillScreenWithBackground() { FillRect(gMemDc, AsRect(&gScreenRect), gBackgroundBrush); }

void SetViewClip(int on) { SelectClipRgn(gMemDc, on ? gViewClipRgn : nullptr); }

void FillPolygonBatch(int brush, const ScreenPoint *points, const int32_t *counts, int polygons) {
  HGDIOBJ old = SelectObject(gMemDc, gShadeBrushes[brush]);
  PolyPolygon(gMemDc, reinterpret_cast<const POINT *>(points), reinterpret_cast<const INT *>(counts), polygons);
  SelectObject(gMemDc, old);
}

void FillShadePolygon(int brush, const ScreenPoint *points, int count) {
  HGDIOBJ old = SelectObject(gMemDc, gShadeBrushes[brush]);
  Polygon(gMemDc, reinterpret_cast<const POINT *>(points), count);
  SelectObject(gMemDc, old);
}

void DrawWorkPolyline(const ScreenPoint *points, int count) {
  HGDIOBJ old = SelectObject(gMemDc, gWorkPen);
  Polyline(gMemDc, reinterpret_cast<const POINT *>(points), count);
  SelectObject(gMemDc, old);
}

static RECT ViewRect() { return RECT{gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom}; }

static void CopyViewToWindow(HDC hdc) {
  BitBlt(hdc, gViewRect.left, gViewRect.top, gViewWidth, gViewHeight, gMemDc, gViewRect.left, gViewRect.top,
         SRCCOPY);
}

static void RenderPicture(HDC hdc, int paint) {
  HGDIOBJ oldPen = SelectObject(gMemDc, gNullPen);
  SetPolyFillMode(gMemDc, ALTERNATE);
  BeginShadedRender();
  if (paint == VIEW_PAINT_CLEAR) {
    RECT view = ViewRect();
    FillRect(hdc, &view, gBackgroundBrush);
  } else {
    if (paint == VIEW_PAINT_SHADED)
      RenderHeightMapShaded(gGridCountX, gGridCountY, gGridCellCount, gGridLastX, gGridLastY);
    else
      RenderUniformBlock();
    if (gDifferenceMode == 1 && gDifferenceShown >= 1 && gDifferenceShown <= 3) {
      static const int kSide[4] = {0, 0, 1, -1};
      gDifferenceResult = DrawDifferenceLines(gMemDc, kSide[gDifferenceShown]);
    }
    CopyViewToWindow(hdc);
  }
  SelectObject(gMemDc, oldPen);
  gViewMoving = gZoomedOut = gRerender = 0;
}

void PaintMainView(HWND hwnd) {
  BeginPaint(hwnd, &gPaint);
  if (!gBatchMode) {
    HDC hdc = gPaint.hdc;
    if (!gSkipPanelPaint || gForcePanelPaint) DrawInfoPanel();
    gSkipPanelPaint = gForcePanelPaint = 0;
    int paint = ChooseViewPaint();
    if (paint == VIEW_PAINT_BACKGROUND) {
      RECT view = ViewRect();
      FillRect(hdc, &view, gBackgroundBrush);
    } else if (paint == VIEW_PAINT_COPY) {
      CopyViewToWindow(hdc);
    } else {
      RenderPicture(hdc, paint);
    }
    if (gToolDisplay && gWorkState > WORK_STATE_EMPTY) {
      ProjectToolOutline(gControlPoint);
      DrawToolOutline(hdc);
    }
    DrawOrientationTriad(hdc);
  }
  EndPaint(hwnd, &gPaint);
  if (!gFirstPaintDone) {
    gFirstPaintDone = 1;
    if (gSoundOn && gSoundToolchg) PlaySoundA(static_cast<LPCSTR>(gSoundToolchg), nullptr, SND_MEMORY | SND_SYNC);
  }
}
