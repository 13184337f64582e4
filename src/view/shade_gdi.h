// The view's drawing objects: the 550 shade brushes, the pens, the
// background brush and the cursors, created once at start and deleted at
// shutdown; the DC bracket for drawing outside WM_PAINT; the view cursor.
// The colours come from shade.h. Win32 only.
#ifndef PAXLOM_VIEW_SHADE_GDI_H
#define PAXLOM_VIEW_SHADE_GDI_H

#include <windows.h>

#include "view/shade.h"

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
extern HDC gViewDcHdc;  // the DC BeginViewDc holds; null once EndViewDc gave it back
void EndViewDc(HWND hwnd);
// A view DC held across a message pump (a run draws on one for its whole
// length): put aside while the pumped handlers take and give back DCs of
// their own or paint, then taken up again.
struct HeldViewDc {
  HDC viewDc, paintDc;
  HGDIOBJ oldFont, oldPen;
};
HeldViewDc PutAsideViewDc();
void TakeUpViewDc(const HeldViewDc &held);
HCURSOR SetViewCursor(HCURSOR cursor);
void UpdateViewCursor();

#endif
