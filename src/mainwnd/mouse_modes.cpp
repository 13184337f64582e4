// The window-free rules of the mouse modes; see mouse_modes.h.
#include "mainwnd/mouse_modes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../../resources/resource.h"
#include "app/command_report.h"
#include "defs/settings.h"  // gMoveSwitchDown
#include "nc/nc_source.h"   // ReadLinePiece
#include "view/strokes.h"
#include "port/port.h"
#include "view/info_panel.h"
#include "view/paths.h"    // gWorkOriginMark
#include "view/picking.h"  // PointList, ScreenToWorld, PickGridCell
#include "view/view_drag.h"
#include "view/view_state.h"
#include "work/work_grid.h"  // gWatchedSurfaceOnly

int32_t gDragRotate = 0, gDragLight = 0;
int32_t gDragWelding = 0, gDragGrinder = 0, gDragPaper = 0;
int32_t gWatchPickKind = 0;
int32_t gRightButtonHeld = 0;
int32_t gViewPopupShown = 0;
int32_t gBasisPopupShown = 0;
WindowHandle gBasisPointPopup = nullptr;
int32_t gZoomBoxMode = 0, gZoomBoxStarted = 0;
int32_t gZoomBox[4] = {0, 0, 0, 0};
ScreenRect gZoomBoxClip = {0, 0, 0, 0};
uintptr_t gSpinTimerId = 0;
uint32_t gDragEndTick = 0;
uintptr_t gWheelTimerId = 0;
uint32_t gLastWheelTick = 0;
int32_t gWheelZooming = 0;
InputHooks gInputHooks = {};

int IsInViewArea(int x, int y) { return x > gPanelRect.right && y > gPanelRectNcName.bottom; }

int IsNearWorkOrigin(int x, int y) {
  return std::abs(x - gWorkOriginMark.x) + std::abs(y - gWorkOriginMark.y) < WORK_ORIGIN_PICK_PIXELS;
}

int WheelZoomSteps(int delta, int reverse) {
  int steps;
  if (delta == 0)
    steps = 0;
  else if (delta > 0 && delta <= 120)
    steps = 1;
  else if (delta < 0 && delta >= -120)
    steps = -1;
  else
    steps = delta / 120;
  return reverse ? -steps : steps;
}

int ViewDragModeOnPress(int mode, int rightDown, int ctrlDown) {
  if (rightDown && gRightButtonHeld && gMoveSwitchDown) return MOUSE_MODE_PAN;
  if (ctrlDown && gCtrlHeld) return MOUSE_MODE_ZOOM;
  return gMoveSwitchDown ? MOUSE_MODE_ROTATE : mode;
}

int ViewDragModeOnMove(int mode, int rightDown, int ctrlDown) {
  if (rightDown && gRightButtonHeld && gMoveSwitchDown) return MOUSE_MODE_PAN;
  if (ctrlDown) return gMoveSwitchDown || mode == MOUSE_MODE_ROTATE ? MOUSE_MODE_ZOOM : mode;
  return gMoveSwitchDown || mode == MOUSE_MODE_ZOOM ? MOUSE_MODE_ROTATE : mode;
}

int ViewDragModeOnRightPress(int mode) {
  if (gMoveSwitchDown) return MOUSE_MODE_PAN;
  return mode == MOUSE_MODE_ROTATE ? MOUSE_MODE_PAN : MOUSE_MODE_ROTATE;
}

int ModeOnRightRelease(int mode, int dragging) {
  if (dragging) {
    if (gCtrlHeld) return MOUSE_MODE_ZOOM;
    return gMoveSwitchDown ? MOUSE_MODE_ROTATE : mode;
  }
  if (gMoveSwitchDown && mode >= MOUSE_MODE_ROTATE && mode <= MOUSE_MODE_PAN) return MOUSE_MODE_ROTATE;
  return mode;
}

int ShouldSpinAfterDrag(uint32_t now) {
  return gDragSteps != 0 && (uint32_t)(now - gLastDragTick) < (uint32_t)SPIN_RELEASE_MS;
}

int ZoomToBox() {
  const int32_t x0 = gZoomBox[0], y0 = gZoomBox[1], x1 = gZoomBox[2], y1 = gZoomBox[3];
  const int32_t dx = std::abs(x0 - x1), dy = std::abs(y0 - y1);
  if (dx < ZOOM_BOX_MIN_PIXELS || dy < ZOOM_BOX_MIN_PIXELS) return 0;
  const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  ScreenToWorld(cx, cy, gPickedWorldPoint);
  int col = -1, row = 0;
  PickGridCell(cx, cy, &col, &row);
  // The side that fits the view first decides.
  if (gViewWidth / dx < gViewHeight / dy)
    gViewScale = gViewScale * gViewWidth / dx;
  else
    gViewScale = gViewScale * gViewHeight / dy;
  ComputeDrawStep(1);
  gZoomBoxMode = gZoomBoxStarted = 0;
  gSkipPanelPaint = 1;
  gRerender = 1;
  if (col >= 0)
    SetRotationCentreAtCell(col, row);
  else
    SetRotationCentreToPickedPoint();
  gZoomedIn = 1;
  return 1;
}

void SettleZoomFlags() {
  if (gZoomedOut) gZoomedOut = gZoomedIn = 0;
  if (gViewMoving) gViewMoving = gZoomedIn = 0;
}

namespace {

// Turned on by whole drag steps and kept in [0, 360).
double SpinAngle(double angle) {
  double a = angle + gDragSteps * 2.5;
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  return a;
}

// A tilt spin stops at its limit and turns back from there.
double BounceAngle(double angle, double lowest, double highest) {
  double a = angle + gDragSteps * 2.5;
  const double limit = gDragSteps < 0 ? lowest : highest;
  if (gDragSteps < 0 ? a <= limit : a >= limit) {
    a = limit;
    gDragSteps = -gDragSteps;
  }
  return a;
}

}  // namespace

void StepViewSpin() {
  if (gLightDragMode == 1)
    gViewAngleA = (float)SpinAngle(gViewTurn);
  else
    gViewAngleB = (float)BounceAngle(gViewAngleB, 0.0, 90.0);
  gSkipPanelPaint = 1;
  gRerender = 1;
  gZoomedIn = 0;
  UpdateViewRotation();
}

void StepLightSpin(int *project) {
  if (gLightDragMode == 1)
    gLightAzimuthDeg = SpinAngle(gLightAzimuthDeg);
  else
    gLightElevationDeg = BounceAngle(gLightElevationDeg, -90.0, 90.0);
  gSkipPanelPaint = 1;
  gRerender = 1;
  *project = gZoomedIn || gZoomedOut;
  gZoomedIn = gZoomedOut = 0;
  UpdateLightDirection(gLightDragMode);
}

namespace {

struct PopupMode {
  int32_t id, mode;
};
const PopupMode kPopupModes[] = {
    {IDM_POPUP_MEASURE, MOUSE_MODE_MEASURE},   {IDM_POPUP_WELDING, MOUSE_MODE_WELDING},
    {IDM_POPUP_GRINDER, MOUSE_MODE_GRINDER},   {IDM_POPUP_PAPER, MOUSE_MODE_PAPER},
    {IDM_POPUP_INSPECT, MOUSE_MODE_INSPECT},   {IDM_POPUP_BRUSH, MOUSE_MODE_BRUSH},
    {IDM_POPUP_HERA, MOUSE_MODE_HERA},         {IDM_POPUP_WATCH_SURFACE, MOUSE_MODE_WATCH_SURFACE},
    {IDM_POPUP_WATCH_CELL, MOUSE_MODE_WATCH_CELL}, {IDM_POPUP_ROTATE, MOUSE_MODE_ROTATE},
    {IDM_POPUP_LIGHT, MOUSE_MODE_LIGHT},
};

}  // namespace

int HandlePopupMouseMode(WindowHandle, int id, intptr_t) {
  int mode = 0;
  for (const PopupMode &p : kPopupModes)
    if (p.id == id) mode = p.mode;
  if (mode == 0) return 0;
  gViewPopupShown = 0;
  gMouseMode = mode;
  if (mode == MOUSE_MODE_ROTATE || mode == MOUSE_MODE_LIGHT) {
    if (gInputHooks.setModeCursor) gInputHooks.setModeCursor(mode, CURSOR_KIND_MODE);
    ReportCommandDone();
    return 0;
  }
  if (mode == MOUSE_MODE_WATCH_SURFACE) gWatchedSurfaceOnly = 1;
  if (mode == MOUSE_MODE_WATCH_CELL) gWatchedSurfaceOnly = 0;
  if (gInputHooks.setModeCursor) gInputHooks.setModeCursor(mode, CURSOR_KIND_IDLE);
  // Ctrl keeps the collected points across modes.
  if (!(gInputHooks.isCtrlDown && gInputHooks.isCtrlDown())) gPointCount = 0;
  if (gInputHooks.drawPointPanel) gInputHooks.drawPointPanel();
  ReportCommandDone();
  return 0;
}

int ReadNcLineText(const char *path, int32_t n, char *text, size_t capacity, int32_t *bytesBefore) {
  if (capacity > 0) text[0] = 0;
  *bytesBefore = 0;
  if (n < 1 || !path[0]) return 0;
  FILE *f = OpenStream(path, "rb");
  if (!f) return 0;
  // Lines end where the run's reader ends them (a CR alone, UTF-16's CR NUL
  // LF), or the line shown is not the one the cell was cut by. Whole lines
  // are counted, however long; only the text kept is cut.
  SkipByteOrderMark(f);
  char piece[BLOCK_TEXT_SIZE];
  int32_t line = 1, length;
  long start = ftell(f);
  size_t kept = 0;
  int found = 0;
  while ((length = ReadLinePiece(f, piece, BLOCK_TEXT_SIZE - 2)) > 0) {
    const int ends = piece[length - 1] == '\n';
    if (line == n) {
      found = 1;
      int32_t use = length - ends;
      if (ends && use > 0 && piece[use - 1] == '\r') use--;
      for (int32_t i = 0; i < use && kept + 1 < capacity; i++) text[kept++] = piece[i];
      if (ends) break;
    } else if (ends) {
      line++;
      start = ftell(f);
    }
  }
  fclose(f);
  if (!found) return 0;
  if (capacity > 0) text[kept] = 0;
  *bytesBefore = (int32_t)start;
  return 1;
}

void ResetMouseModeState() {
  ResetInputState();
  gDragRotate = gDragLight = 0;
  gDragWelding = gDragGrinder = gDragPaper = 0;
  gBrushPaints = gDragHera = 0;
  gGrinderLevel = GRINDER_LEVEL_UNSET;
  gWatchPickKind = 0;
  gRightButtonHeld = 0;
  gViewPopupShown = gBasisPopupShown = 0;
  gBasisPointPopup = nullptr;
  gZoomBoxMode = gZoomBoxStarted = 0;
  for (int32_t &v : gZoomBox) v = 0;
  gZoomBoxClip = ScreenRect{0, 0, 0, 0};
  gSpinTimerId = 0;
  gDragEndTick = 0;
  gWheelTimerId = 0;
  gLastWheelTick = 0;
  gWheelZooming = 0;
}
