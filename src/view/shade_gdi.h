// The view's drawing objects: the 550 shade brushes, the pens, the
// background brush and the cursors, created once at start and deleted at
// shutdown; the DC bracket for drawing outside WM_PAINT; the view cursor.
// The colours come from shade.h. Win32 only.
#ifndef PAXLOM_VIEW_SHADE_GDI_H
#define PAXLOM_VIEW_SHADE_GDI_H

#include <windows.h>

#include "view/shade.h"

// Cursor resources of the program.
enum CursorResource {
  IDC_ROTATE_IDLE = 238,
  IDC_INSPECT = 240,
  IDC_GRINDER = 241,
  IDC_GRINDER_ACTIVE = 242,
  IDC_ZOOM = 243,
  IDC_HERA = 244,
  IDC_PAN = 245,
  IDC_PAPER = 246,
  IDC_ROTATE = 247,
  IDC_MEASURE = 248,
  IDC_WELDING = 249,
  IDC_ZOOM_BOX = 250,
  IDC_ZOOM_NW = 251,
  IDC_ZOOM_SE = 252,
  IDC_ZOOM_NE = 253,
  IDC_ZOOM_SW = 254,
  IDC_BRUSH = 255,
  IDC_LIGHT = 257,
  IDC_VIEW = 258,
  IDC_WATCH_SURFACE = 265,
  IDC_WATCH_CELL = 266,
};

extern HBRUSH gShadeBrushes[SHADE_BRUSH_COUNT];
extern HBRUSH gBackgroundBrush;

extern HPEN gNullPen, gRedPen, gRedDotPen, gRedDotPen2, gGreenPen, gGreyPen;
extern HPEN gWorkPen, gToolPen, gToolSidePen, gArborPen, gAttachmentPen;
extern HPEN gTopPathPen, gTopPathDotPen, gTopPathDashPen;
extern HPEN gControlPathPen, gControlPathDotPen, gControlPathDashPen;
extern HPEN gCutPathPen, gCutPathDotPen, gCutPathDashPen;
extern HPEN gConstructionPen, gPlusPen, gMinusPen;
extern HPEN gPluginPathPens[3][10], gPluginPathDotPens[3][10], gPluginPathDashPens[3][10];

extern HCURSOR gArrowCursor, gWaitCursor;
extern HCURSOR gRotateCursor, gZoomCursor, gPanCursor, gLightCursor;
extern HCURSOR gMeasureCursor, gInspectCursor;
extern HCURSOR gWeldingCursor, gGrinderCursor, gGrinderActiveCursor, gPaperCursor;
extern HCURSOR gBrushCursor, gHeraCursor;
extern HCURSOR gWatchSurfaceCursor, gWatchCellCursor;
extern HCURSOR gRotateIdleCursor, gViewCursor;
extern HCURSOR gZoomBoxCursor, gZoomCursorNW, gZoomCursorSE, gZoomCursorNE, gZoomCursorSW;

void CreateGdiResources(HINSTANCE instance);
// Also deletes the main window's off-screen DC, bitmap, clip region and font.
void DeleteGdiResources();
// The 50 brushes base .. base + 49 of the colour's ramp (replacing any there).
void CreateShadeBrushes(int base, COLORREF colour);

void BeginViewDc(HWND hwnd);
void EndViewDc(HWND hwnd);
HCURSOR SetViewCursor(HCURSOR cursor);
void UpdateViewCursor();

#endif
