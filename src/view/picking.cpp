// Picking and measuring; see picking.h. The pick searches the display quads
// from the front, so the node returned is the one the user sees; the radii
// and the point list work in work coordinates, the stop point in cells.
#include "view/picking.h"

#include <cmath>
#include <cstdlib>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sounds.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"             // gJumpLine
#include "port/port.h"
#include "view/info_panel.h"
#include "view/input_state.h"  // gMouseMode, gDragMeasure
#include "view/paths.h"
#include "view/strokes.h"  // gStrokeLastCol, gStrokeLastRow
#include "work/basic_distance.h"
#include "work/work_grid.h"

int32_t gPointCount = 0;
float (*gPointXyz)[3] = nullptr;
uint8_t *gPointPenDown = nullptr;

ScreenPoint gPrevCursorPos = {0, 0};
double gPickedWorldPoint[3] = {0.0, 0.0, 0.0};
int32_t gPickedCol = -1, gPickedRow = 0;
double gLastPoint[3] = {0.0, 0.0, 0.0};
int32_t gPickFromPalette = 0;

double gMeasureDeltaX = 0, gMeasureDeltaY = 0, gMeasureDeltaZ = 0, gMeasureDistance = 0;
double gSlopeRadiusX = 0, gSlopeRadiusY = 0, gRadius3Pt = 0;

namespace {

const int32_t kNoJumpLine = -99999999;

int IsStopPointMode() { return gMouseMode == MOUSE_MODE_WATCH_SURFACE || gMouseMode == MOUSE_MODE_WATCH_CELL; }

void ClearStopPoint() { gWatchedCellIndex = gGridCellCount + 1; }

// Walks display quad indices from `from` back to `to` inclusive.
template <typename F>
void WalkBack(int32_t from, int32_t to, F f) {
  int32_t dir = to >= from ? 1 : -1;
  for (int32_t i = from;; i += dir) {
    if (f(i)) return;
    if (i == to) return;
  }
}

float Height(int32_t col, int32_t row) { return gHeights[(size_t)row * gGridCountX + col]; }

ScreenPoint NodeScreenPoint(int32_t col, int32_t row) {
  size_t k = (size_t)row * gGridCountX + col;
  return ScreenPoint{gScreenXY[k], gScreenXY[gGridCellCount + k]};
}

void DrawPickMarks(int32_t col, int32_t row) {
  DrawPointPanel();
  if (gMouseMode == MOUSE_MODE_MEASURE) DrawMeasurePanel();
  // The distance boxes lie on the panel, outside the view's clip of the
  // overlay: they are drawn before it.
  const int inspecting = gMouseMode == MOUSE_MODE_INSPECT;
  float dz = 0, distance = 0;
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  const int32_t result = inspecting ? MeasureToBasicModelInDmf(&dz, &distance, a, b) : -1;
  if (result == 0)
    DrawBasicDistancePanel(0, dz, distance);
  else if (result == 1 || result == 2)
    DrawBasicDistancePanel(result, 0, 0);
  DrawSurface s = GetViewWindowSurface();
  ScreenPoint c = NodeScreenPoint(col, row);
  BeginOverlay(s);
  SelectOverlayPen(s, GetOverlayPen(OVERLAY_PEN_RED));
  ScreenPoint h[2] = {{c.x - 2, c.y}, {c.x + 2, c.y}}, v[2] = {{c.x, c.y - 2}, {c.x, c.y + 2}};
  DrawOverlayPolyline(s, h, 2);
  DrawOverlayPolyline(s, v, 2);
  if (result == 0) {
    SelectOverlayPen(s, GetOverlayPen(dz > 0 ? OVERLAY_PEN_PLUS : OVERLAY_PEN_MINUS));
    if (dz != 0) {
      ScreenPoint l[2] = {c, ProjectViewPoint(a)};
      DrawOverlayPolyline(s, l, 2);
    }
    if (distance != 0) {
      ScreenPoint l[2] = {c, ProjectViewPoint(b)};
      DrawOverlayPolyline(s, l, 2);
    }
  }
  EndOverlay(s);
}

void ShowPointListFull() {
  ShowMessageBox("PAXLOM2000",
                 gEnglishUi ? "The point list is full (10000 points); the point was not stored.\n"
                              "Choose the mouse mode again to start a new list."
                            : "点列が一杯（10000点）のため、この点は記録されませんでした。\n"
                              "マウスモードを選び直すと新しい点列になります。",
                 MSGBOX_OK | MSGBOX_ICON_WARNING | MSGBOX_TOPMOST);
}

}  // namespace

void PickGridCell(int x, int y, int *col, int *row) {
  *col = -1;
  *row = 0;
  const ScreenRect v = gViewRect;
  if (!(x > v.left && x < v.right && y > v.top && y < v.bottom)) return;
  if (!gScreenXY || gGridCountX < 2 || gGridCountY < 2) return;
  const int32_t step = gDrawBlockCells;
  WalkBack(gDrawRowLast, gDrawRowFirst, [&](int32_t dr) {
    int found = 0;
    WalkBack(gDrawColLast, gDrawColFirst, [&](int32_t dc) {
      int32_t c0 = dc * step, r0 = dr * step;
      int32_t c1 = c0 + (dc == gLastQuadCol ? gLastColCells : step);
      int32_t r1 = r0 + (dr == gLastQuadRow ? gLastRowCells : step);
      if (c1 > gGridLastX || r1 > gGridLastY) return 0;
      // Ties go to the corners in this order.
      const int32_t nodes[4][2] = {{c0, r0}, {c1, r0}, {c0, r1}, {c1, r1}};
      ScreenPoint p[4];
      int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
      for (int i = 0; i < 4; i++) {
        p[i] = NodeScreenPoint(nodes[i][0], nodes[i][1]);
        minX = p[i].x < minX ? p[i].x : minX;
        maxX = p[i].x > maxX ? p[i].x : maxX;
        minY = p[i].y < minY ? p[i].y : minY;
        maxY = p[i].y > maxY ? p[i].y : maxY;
      }
      if (x < minX || x > maxX || y < minY || y > maxY) return 0;
      // The quad must reach into the view (a quad straddling its right edge
      // counts, as one straddling the left edge does).
      if (maxX < v.left || minX > v.right || maxY < v.top || minY > v.bottom) return 0;
      int best = 0, bestDistance = INT32_MAX;
      for (int i = 0; i < 4; i++) {
        int d = std::abs(p[i].x - x) + std::abs(p[i].y - y);
        if (d < bestDistance) {
          bestDistance = d;
          best = i;
        }
      }
      *col = nodes[best][0];
      *row = nodes[best][1];
      return found = 1;
    });
    return found;
  });
}

void ScreenToWorld(int x, int y, double out[3]) {
  double u = (x - gViewWidth / 2 - gViewRect.left) / gViewScale;
  double r = -(y - gViewHeight / 2 - gViewRect.top) / gViewScale;
  double t = r * gCosTilt;
  out[0] = gSinTurn * t + gCosTurn * u + gRotCentre[0];
  out[1] = gCosTurn * t - gSinTurn * u + gRotCentre[1];
  out[2] = gRotCentre[2] - r * gSinNegTilt;
}

void PickAtCursor(WindowHandle hwnd, int *col, int *row) {
  int c = -1, r = 0;
  if (gPickFromPalette == 1) {
    gPickFromPalette = 0;
  } else {
    gPrevCursorPos = gCursorPos;
    GetCursorClientPoint(hwnd, &gCursorPos);
    ScreenToWorld(gCursorPos.x, gCursorPos.y, gPickedWorldPoint);
    PickGridCell(gCursorPos.x, gCursorPos.y, &c, &r);
  }
  gPickedCol = c;
  gPickedRow = r;
  if (col) *col = c;
  if (row) *row = r;
}

double CircleRadiusThrough3Points(const float p1[3], const float p2[3], const double p3[3]) {
  double d1[3], d2[3], m12[3], m23[3];
  for (int i = 0; i < 3; i++) {
    d1[i] = (double)p2[i] - p1[i];
    d2[i] = p3[i] - p2[i];
    m12[i] = ((double)p1[i] + p2[i]) / 2;
    m23[i] = (p2[i] + p3[i]) / 2;
  }
  const double n[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
  // Directions of the two perpendicular bisectors in the plane of the points.
  const double a[3] = {d1[1] * n[2] - d1[2] * n[1], d1[2] * n[0] - d1[0] * n[2], d1[0] * n[1] - d1[1] * n[0]};
  const double b[3] = {d2[1] * n[2] - d2[2] * n[1], d2[2] * n[0] - d2[0] * n[2], d2[0] * n[1] - d2[1] * n[0]};
  // m12 + s a = m23 + t b, solved in the first pair of components that is
  // well conditioned: XY, YZ, ZX.
  static const int kPairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (const int *q : kPairs) {
    int i = q[0], j = q[1];
    double det = b[i] * a[j] - a[i] * b[j];
    if (std::fabs(det) <= 0.001) continue;
    double ei = m23[i] - m12[i], ej = m23[j] - m12[j];
    double s = (b[i] * ej - ei * b[j]) / det;
    double dist2 = 0;
    for (int k = 0; k < 3; k++) {
      double d = p3[k] - (m12[k] + s * a[k]);
      dist2 += d * d;
    }
    return std::sqrt(dist2);
  }
  return 100000.0;
}

double SlopeRadiusAtNode(int col, int row, int alongRows) {
  const int32_t count = alongRows ? gGridCountY : gGridCountX;
  // Two neighbours are needed; an axis of one or two nodes has none inside.
  if (count < 3 || !gHeights) return 10000.0;
  int c = col, r = row;
  int &k = alongRows ? r : c;
  if (k <= 0) k = 1;
  if (k >= count - 1) k = count - 2;
  const double h = Height(c, r);
  const double before = alongRows ? Height(c, r - 1) : Height(c - 1, r);
  const double after = alongRows ? Height(c, r + 1) : Height(c + 1, r);
  const float a = (float)(before - h), a2 = a * a;
  const double b = after - h;
  if (a + b == 0) return 10000.0;
  const double p = gWorkPitch, area = gCellArea;
  // Centre (cx, cz) of the circle through (-p, a), (0, 0) and (p, b).
  const double cz = (a2 + b * b + 2 * area) / (2 * (a + b));
  const double cx = (2 * a * cz - a2 - area) / (2 * p);
  const double radius = std::trunc(10 * std::sqrt(cx * cx + cz * cz) + 0.5) * 0.1;
  return cz < 0 ? -radius : radius;
}

void PickWorkPoint(WindowHandle hwnd) {
  if (gWorkState == WORK_STATE_EMPTY || !gHeights) return;
  int col = -1, row = 0;
  PickAtCursor(hwnd, &col, &row);
  if (col < 0) {
    gJumpLine = kNoJumpLine;
    if (IsStopPointMode()) ClearStopPoint();
    return;
  }
  const size_t cell = (size_t)row * gGridCountX + col;
  const float height = gHeights[cell];
  if (gCellLineNumbers) gJumpLine = gCellLineNumbers[cell];
  if (gMouseMode == MOUSE_MODE_INSPECT && gSoundOn) PlaySoundBlock(gSoundTouch, SOUND_ASYNC);
  gLastPoint[0] = col * gWorkPitch + gWorkOriginX - gActiveWorkOffset[0];
  gLastPoint[1] = row * gWorkPitch + gWorkOriginY - gActiveWorkOffset[1];
  gLastPoint[2] = height - gActiveWorkOffset[2];
  const float stored[3] = {(float)gLastPoint[0], (float)gLastPoint[1], (float)gLastPoint[2]};
  if (gPointCount > 0 && gPointXyz) {
    const float *last = gPointXyz[gPointCount - 1];
    if (last[0] == stored[0] && last[1] == stored[1] && last[2] == stored[2]) return;  // the same node again
  }
  if (gSoundOn && gDragMeasure) PlaySoundBlock(gSoundWorkset, SOUND_ASYNC);
  const int measuring = gMouseMode == MOUSE_MODE_MEASURE;
  if (measuring) {
    gSlopeRadiusX = SlopeRadiusAtNode(col, row, 0);
    gSlopeRadiusY = SlopeRadiusAtNode(col, row, 1);
    gRadius3Pt = gPointCount < 2 ? 0.0
                                 : CircleRadiusThrough3Points(gPointXyz[gPointCount - 2], gPointXyz[gPointCount - 1],
                                                              gLastPoint);
  }
  if (IsStopPointMode()) {
    // The stop point is a cell; it needs no room in the list.
    gWatchedCellIndex = (int32_t)cell;
    gWatchedCellHeight = height;
    gWatchedSurfaceOnly = gMouseMode == MOUSE_MODE_WATCH_SURFACE;
    gStrokeLastCol = col;
    gStrokeLastRow = row;
  } else if (gPointXyz && gPointPenDown && gPointCount < POINT_LIST_CAPACITY) {
    float *p = gPointXyz[gPointCount];
    for (int i = 0; i < 3; i++) p[i] = stored[i];
    gPointPenDown[gPointCount] = 1;
    if (measuring && gPointCount > 0) {
      const float *previous = gPointXyz[gPointCount - 1];
      gMeasureDeltaX = (double)p[0] - previous[0];
      gMeasureDeltaY = (double)p[1] - previous[1];
      gMeasureDeltaZ = (double)p[2] - previous[2];
      gMeasureDistance =
          std::sqrt(gMeasureDeltaX * gMeasureDeltaX + gMeasureDeltaY * gMeasureDeltaY + gMeasureDeltaZ * gMeasureDeltaZ);
    } else {
      gMeasureDeltaX = gMeasureDeltaY = gMeasureDeltaZ = gMeasureDistance = 0;
    }
    if (measuring) gPointCount++;
    gStrokeLastCol = col;
    gStrokeLastRow = row;
  } else {
    // A full list keeps its points; the user is told and starts a new one
    // by choosing the mode again.
    gStrokeLastCol = gStrokeLastRow = -1;
    if (gPointXyz) ShowPointListFull();
  }
  OpenViewWindowSurface(hwnd);
  DrawPickMarks(col, row);
  CloseViewWindowSurface(hwnd);
}

void ResetPickingState() {
  gPointCount = 0;
  gPrevCursorPos = ScreenPoint{0, 0};
  for (int i = 0; i < 3; i++) gPickedWorldPoint[i] = gLastPoint[i] = 0.0;
  gPickedCol = -1;
  gPickedRow = 0;
  gPickFromPalette = 0;
  gMeasureDeltaX = gMeasureDeltaY = gMeasureDeltaZ = gMeasureDistance = 0;
  gSlopeRadiusX = gSlopeRadiusY = gRadius3Pt = 0;
}
