// Creation and deletion of the view's brushes, pens and cursors, the DC
// bracket for drawing outside WM_PAINT and the view cursor. Nothing here is
// created or deleted per paint; the colour dialog and the tool selection
// recreate single objects in place.
#include "view/shade_gdi.h"

#include "../../resources/resource.h"

#include "app/plugin_loader.h"
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "defs/tool_table.h"
#include "view/input_state.h"
#include "mainwnd/main_window_win.h"
#include "view/info_panel.h"

HBRUSH gShadeBrushes[SHADE_BRUSH_COUNT];
HBRUSH gBackgroundBrush;

HPEN gNullPen, gRedPen, gRedDotPen, gRedDotPen2, gGreenPen, gGreyPen;
HPEN gWorkPen, gToolPen, gToolSidePen, gArborPen, gAttachmentPen;
HPEN gTopPathPen, gTopPathDotPen, gTopPathDashPen;
HPEN gControlPathPen, gControlPathDotPen, gControlPathDashPen;
HPEN gCutPathPen, gCutPathDotPen, gCutPathDashPen;
HPEN gConstructionPen, gPlusPen, gMinusPen;
HPEN gPluginPathPens[3][10], gPluginPathDotPens[3][10], gPluginPathDashPens[3][10];

HCURSOR gArrowCursor, gWaitCursor;
HCURSOR gRotateCursor, gZoomCursor, gPanCursor, gLightCursor;
HCURSOR gMeasureCursor, gInspectCursor;
HCURSOR gWeldingCursor, gGrinderCursor, gGrinderActiveCursor, gPaperCursor;
HCURSOR gBrushCursor, gHeraCursor;
HCURSOR gWatchSurfaceCursor, gWatchCellCursor;
HCURSOR gRotateIdleCursor, gViewCursor;
HCURSOR gZoomBoxCursor, gZoomCursorNW, gZoomCursorSE, gZoomCursorNE, gZoomCursorSW;

namespace {

const COLORREF kRed = RGB(255, 0, 0);

// Every pen of the view but the plug-in pens, for deletion.
HPEN *const kPens[] = {
    &gNullPen,        &gRedPen,           &gRedDotPen,         &gRedDotPen2,         &gGreenPen,
    &gGreyPen,        &gWorkPen,          &gToolPen,           &gToolSidePen,        &gArborPen,
    &gAttachmentPen,  &gTopPathPen,       &gTopPathDotPen,     &gTopPathDashPen,     &gControlPathPen,
    &gControlPathDotPen, &gControlPathDashPen, &gCutPathPen,   &gCutPathDotPen,      &gCutPathDashPen,
    &gConstructionPen, &gPlusPen,         &gMinusPen,
};

struct CursorSlot {
  HCURSOR *cursor;
  int resource;
} const kCursors[] = {
    {&gRotateCursor, IDC_CURSOR_ROTATE},         {&gZoomCursor, IDC_CURSOR_ZOOM},
    {&gPanCursor, IDC_CURSOR_PAN},               {&gLightCursor, IDC_CURSOR_LIGHT},
    {&gMeasureCursor, IDC_CURSOR_MEASURE},       {&gInspectCursor, IDC_CURSOR_INSPECT},
    {&gWeldingCursor, IDC_CURSOR_WELDING},       {&gGrinderCursor, IDC_CURSOR_GRINDER},
    {&gGrinderActiveCursor, IDC_CURSOR_GRINDER_ACTIVE}, {&gPaperCursor, IDC_CURSOR_PAPER},
    {&gBrushCursor, IDC_CURSOR_BRUSH},           {&gHeraCursor, IDC_CURSOR_HERA},
    {&gWatchSurfaceCursor, IDC_CURSOR_WATCH_SURFACE}, {&gWatchCellCursor, IDC_CURSOR_WATCH_CELL},
    {&gRotateIdleCursor, IDC_CURSOR_ROTATE_IDLE}, {&gViewCursor, IDC_CURSOR_VIEW},
    {&gZoomBoxCursor, IDC_CURSOR_ZOOM_BOX},      {&gZoomCursorNW, IDC_CURSOR_ZOOM_NW},
    {&gZoomCursorSE, IDC_CURSOR_ZOOM_SE},        {&gZoomCursorNE, IDC_CURSOR_ZOOM_NE},
    {&gZoomCursorSW, IDC_CURSOR_ZOOM_SW},
};

void DeletePen(HPEN *pen) {
  if (*pen) DeleteObject(*pen);
  *pen = nullptr;
}

// The tool pen follows the current tool's pen in "PEN" mode.
COLORREF ToolTopColour() {
  if (gToolTopColorMode == 0 && gToolPens && gCurrentToolNo > 0 && gCurrentToolNo <= gMaxMagazine) {
    int pen = gToolPens[gCurrentToolNo];
    if (pen >= 0 && pen < 8) return gPenColors[pen];
  }
  return gToolTopColor;
}

void CreatePathPens(COLORREF colour, HPEN *solid, HPEN *dot, HPEN *dash) {
  *solid = CreatePen(PS_SOLID, 1, colour);
  *dot = CreatePen(PS_DOT, 1, colour);
  *dash = CreatePen(PS_DASHDOT, 1, colour);
}

HGDIOBJ gViewDcOldFont, gViewDcOldPen;  // what BeginViewDc displaced

}  // namespace

HDC gViewDcHdc = nullptr;

void CreateShadeBrushes(int base, COLORREF colour) {
  for (int s = 0; s < SHADE_RAMP_SIZE; s++) {
    HBRUSH &b = gShadeBrushes[base + s];
    if (b) DeleteObject(b);
    b = CreateSolidBrush(ComputeShadeColour(colour, s));
  }
}

void CreateGdiResources(HINSTANCE instance) {
  gArrowCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  gWaitCursor = LoadCursorA(nullptr, (LPCSTR)IDC_WAIT);
  for (const CursorSlot &c : kCursors) *c.cursor = LoadCursorA(instance, MAKEINTRESOURCEA(c.resource));

  gNullPen = CreatePen(PS_NULL, 1, 0);
  gRedPen = CreatePen(PS_SOLID, 1, kRed);
  gRedDotPen = CreatePen(PS_DOT, 1, kRed);
  gRedDotPen2 = CreatePen(PS_DOT, 2, kRed);
  gGreenPen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  gGreyPen = CreatePen(PS_SOLID, 1, RGB(191, 191, 191));

  gWorkPen = CreatePen(PS_SOLID, 1, gPenColors[0]);
  gToolPen = CreatePen(PS_SOLID, 1, ToolTopColour());
  gToolSidePen = CreatePen(PS_SOLID, 1, gToolSideColor);
  gArborPen = CreatePen(PS_SOLID, 1, gArborColor);
  gAttachmentPen = CreatePen(PS_SOLID, 1, gAttachmentColor);
  CreatePathPens(gTopPathColor, &gTopPathPen, &gTopPathDotPen, &gTopPathDashPen);
  CreatePathPens(gControlPathColor, &gControlPathPen, &gControlPathDotPen, &gControlPathDashPen);
  CreatePathPens(gCutPathColor, &gCutPathPen, &gCutPathDotPen, &gCutPathDashPen);
  gConstructionPen = CreatePen(PS_SOLID, 1, gConstructionColor);
  gPlusPen = CreatePen(PS_SOLID, 1, gPlusColor);
  gMinusPen = CreatePen(PS_SOLID, 1, gMinusColor);

  for (int k = 0; k < gReadPluginCount && k < PLUGIN_SLOTS; k++)
    for (int j = 0; j < gReadPlugins[k].pathColorCount && j < PX_PATH_COLORS; j++)
      CreatePathPens(gReadPlugins[k].pathColors[j], &gPluginPathPens[k][j], &gPluginPathDotPens[k][j],
                     &gPluginPathDashPens[k][j]);

  for (int base = 0; base < SHADE_BRUSH_COUNT; base += SHADE_RAMP_SIZE) CreateShadeBrushes(base, GetRampColour(base));
  gBackgroundBrush = CreateSolidBrush(gBackgroundColor);
}

void DeleteGdiResources() {
  if (gMemDc) DeleteDC(gMemDc);
  if (gMemBitmap) DeleteObject(gMemBitmap);
  if (gViewClipRgn) DeleteObject(gViewClipRgn);
  gMemDc = nullptr;
  gMemBitmap = nullptr;
  gViewClipRgn = nullptr;
  if (gBackgroundBrush) DeleteObject(gBackgroundBrush);
  gBackgroundBrush = nullptr;
  for (HBRUSH &b : gShadeBrushes) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 10; j++) {
      DeletePen(&gPluginPathPens[k][j]);
      DeletePen(&gPluginPathDotPens[k][j]);
      DeletePen(&gPluginPathDashPens[k][j]);
    }
  for (HPEN *pen : kPens) DeletePen(pen);
  if (gPanelFont) DeleteObject(gPanelFont);
  gPanelFont = nullptr;
}

void BeginViewDc(HWND hwnd) {
  gViewDcHdc = gPaint.hdc = GetDC(hwnd);
  GetClientRect(hwnd, AsRect(&gClientRect));
  gPanelRectNcText.right = gClientRect.right;
  SetBkColor(gViewDcHdc, gBackgroundColor);
  SetBkMode(gViewDcHdc, OPAQUE);
  SetPolyFillMode(gViewDcHdc, ALTERNATE);
  gViewDcOldFont = gPanelFont ? SelectObject(gViewDcHdc, gPanelFont) : nullptr;
  gViewDcOldPen = SelectObject(gViewDcHdc, gNullPen);
}

void EndViewDc(HWND hwnd) {
  if (!gViewDcHdc) return;
  if (gViewDcOldFont) SelectObject(gViewDcHdc, gViewDcOldFont);
  if (gViewDcOldPen) SelectObject(gViewDcHdc, gViewDcOldPen);
  ReleaseDC(hwnd, gViewDcHdc);
  gViewDcHdc = nullptr;
  gViewDcOldFont = gViewDcOldPen = nullptr;
}

HeldViewDc PutAsideViewDc() {
  HeldViewDc held = {gViewDcHdc, gPaint.hdc, gViewDcOldFont, gViewDcOldPen};
  gViewDcHdc = nullptr;
  gViewDcOldFont = gViewDcOldPen = nullptr;
  return held;
}

void TakeUpViewDc(const HeldViewDc &held) {
  if (!held.viewDc) return;
  gViewDcHdc = held.viewDc;
  gPaint.hdc = held.paintDc;
  gViewDcOldFont = held.oldFont;
  gViewDcOldPen = held.oldPen;
}

HCURSOR SetViewCursor(HCURSOR cursor) { return SetCursor(cursor); }

void UpdateViewCursor() {
  if (!gSpinActive)
    SetCursor(gArrowCursor);
  else
    SetCursor(gMouseMode == MOUSE_MODE_ROTATE ? gRotateIdleCursor : gViewCursor);
}
