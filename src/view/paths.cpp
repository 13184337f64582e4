// The points of the line drawings over the work (see paths.h): the path of
// the current move with its arcs in segments, the difference lines at the
// display nodes, the orientation triad and its letters, the machine and work
// axes, the work box and the light vector. Drawing goes through the overlay
// primitives only, so the native tests read every line from the drawing log.
#include "view/paths.h"

#include <cmath>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"
#include "nc/alarms.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"  // ArcNormalTravel
#include "view/info_panel.h"
#include "view/nurbs_path.h"
#include "view/view_state.h"
#include "work/projection.h"
#include "work/work_grid.h"

int32_t gHideRapidPaths = 0;
ScreenPoint gTriadOrigin = {0, 0};
ScreenPoint gTriadAxisEnds[3];
TriadGlyph gTriadGlyphs[3];
WorkOriginMark gWorkOriginMark = {-32768, -32768};

namespace {

const WorkOriginMark kNoWorkOriginMark = {-32768, -32768};  // far off any window

ScreenPoint gArcPathPoints[ARC_PATH_SEGMENT_MAX + 1];

void DrawLine(DrawSurface s, ScreenPoint a, ScreenPoint b) {
  ScreenPoint p[2] = {a, b};
  DrawOverlayPolyline(s, p, 2);
}

void DrawWorldLine(DrawSurface s, const double a[3], const double b[3]) {
  DrawLine(s, ProjectViewPoint(a), ProjectViewPoint(b));
}

void DrawArcPath(DrawSurface s, PenHandle pen) {
  const CurrentMove &m = gCurrentMove;
  // A rotated plane is stepped in its own frame, as the cutting steps do.
  const int rotated = gRotationState == 2;
  const int a1 = gPlaneAxis1, a2 = gPlaneAxis2, an = gPlaneNormalAxis;
  const double h = rotated ? ArcNormalTravel(m) : m.machineEnd[an] - m.machineStart[an];
  const int n = ArcPathSegmentCount(std::sqrt(m.length * m.length + h * h), gMovePitch);
  double step = m.sweep / n;
  if (m.motion == MOTION_CW) step = -step;
  gArcPathPoints[0] = PathPoint(m.machineStart);
  for (int i = 1; i <= n; i++) {
    double theta = i * step, t = (double)i / n;
    double r = (1.0 - t) * m.startRadius + t * m.endRadius;
    double c = std::cos(theta), sn = std::sin(theta);
    double p[3] = {m.machineStart[0], m.machineStart[1], m.machineStart[2]};
    if (rotated) {
      EvalArcPoint3(m.machineCentre, m.startDir, m.arcPerpDir, m.arcNormal, r, c, sn, i * h / n, p);
    } else {
      const double *u = m.startDir;
      p[a1] = (c * u[a1] - sn * u[a2]) * r + m.machineCentre[a1];
      p[a2] = (c * u[a2] + sn * u[a1]) * r + m.machineCentre[a2];
      p[an] = m.machineStart[an] + i * h / n;
    }
    gArcPathPoints[i] = PathPoint(p);
  }
  SelectOverlayPen(s, pen);
  DrawOverlayPolyline(s, gArcPathPoints, n + 1);
}

// The 3 x 3 pixel square with one diagonal of a construction point.
void DrawConstructionMark(DrawSurface s, ScreenPoint c) {
  ScreenPoint p[6] = {{c.x - 1, c.y - 1}, {c.x - 1, c.y + 1}, {c.x + 1, c.y + 1},
                      {c.x + 1, c.y - 1}, {c.x - 1, c.y - 1}, {c.x + 1, c.y + 1}};
  SelectOverlayPen(s, GetOverlayPen(OVERLAY_PEN_CONSTRUCTION));
  DrawOverlayPolyline(s, p, 6);
}

// Three axis lines from an origin, a mm long each.
void DrawAxisTriple(DrawSurface s, const double origin[3], double a) {
  for (int i = 0; i < 3; i++) {
    double end[3] = {origin[0], origin[1], origin[2]};
    end[i] += a;
    DrawWorldLine(s, origin, end);
  }
}

void DrawAxesOn(DrawSurface s) {
  if (gWorkState == WORK_STATE_EMPTY || !gBasicAxis) {
    gWorkOriginMark = kNoWorkOriginMark;
    return;
  }
  const double a = 30.0 / gViewScale;  // 30 pixels
  const double machine[3] = {-gWorkOriginX, -gWorkOriginY, 0.0};
  double work[3];
  for (int i = 0; i < 3; i++) work[i] = machine[i] + gActiveWorkOffset[i];
  double control[3] = {gControlPoint[0] + gActiveWorkOffset[0] - gWorkOriginX,
                       gControlPoint[1] + gActiveWorkOffset[1] - gWorkOriginY,
                       gControlPoint[2] + gActiveWorkOffset[2]};
  SelectOverlayPen(s, GetOverlayPen(OVERLAY_PEN_GREEN));
  DrawAxisTriple(s, machine, a);
  const int noOffset = gActiveWorkOffset[0] == 0.0 && gActiveWorkOffset[1] == 0.0 && gActiveWorkOffset[2] == 0.0;
  if (noOffset) {
    // Dotted over the machine axes, so that both stay visible.
    SetOverlayTransparent(s, 1);
    SelectOverlayPen(s, GetOverlayPen(OVERLAY_PEN_RED_DOT));
  } else {
    SelectOverlayPen(s, GetOverlayPen(OVERLAY_PEN_RED));
  }
  DrawAxisTriple(s, work, a);
  const ScreenPoint mark = ProjectViewPoint(work);
  gWorkOriginMark = WorkOriginMark{(int16_t)mark.x, (int16_t)mark.y};
  ScreenPoint c = ProjectViewPoint(control);
  SelectOverlayPen(s, GetOverlayPen(OVERLAY_PEN_RED));
  DrawLine(s, ScreenPoint{c.x - 2, c.y}, ScreenPoint{c.x + 3, c.y});
  DrawLine(s, ScreenPoint{c.x, c.y - 2}, ScreenPoint{c.x, c.y + 3});
}

int32_t Trunc(double v) { return (int32_t)v; }

// The letter strokes at anchor (ax, ay), in whole pixels.
void BuildGlyph(int axis, double ax, double ay, TriadGlyph *g) {
  static const int8_t kX[4][2] = {{-3, -3}, {4, 4}, {3, -3}, {-4, 4}};
  static const int8_t kY[5][2] = {{-3, -3}, {0, 0}, {0, 4}, {0, 0}, {4, -4}};
  static const int8_t kZ[4][2] = {{-3, -3}, {3, -3}, {-3, 3}, {4, 3}};
  const int8_t(*offsets)[2] = axis == 0 ? kX : axis == 1 ? kY : kZ;
  int count = axis == 1 ? 5 : 4;
  g->strokes = axis == 2 ? 1 : 2;
  g->lengths[0] = axis == 0 ? 2 : axis == 1 ? 3 : 4;
  g->lengths[1] = axis == 2 ? 0 : 2;
  for (int i = 0; i < count; i++) g->points[i] = ScreenPoint{Trunc(ax + offsets[i][0]), Trunc(ay + offsets[i][1])};
}

}  // namespace

ScreenPoint PathPoint(const double machine[3]) {
  double p[3];
  for (int a = 0; a < 3; a++) p[a] = machine[a] + gActiveWorkOffset[a];
  p[0] -= gWorkOriginX;
  p[1] -= gWorkOriginY;
  if (gRunMode != RUN_MODE_COMMAND_PATH && gAxisIndexZ >= 0 && gAxisIndexZ < 3) p[gAxisIndexZ] -= gCurToolShift;
  return ProjectViewPoint(p);
}

ScreenPoint ProjectViewPoint(const double p[3]) {
  int32_t x, y;
  ProjectPointInt(p[0], p[1], p[2], &x, &y);
  return ScreenPoint{x, y};
}

void EvalArcPoint3(const double centre[3], const double u[3], const double v[3], const double w[3], double r, double c,
                   double s, double h, double out[3]) {
  double d[3];
  for (int i = 0; i < 3; i++) d[i] = c * u[i] + s * v[i];
  double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len == 0.0) return;
  for (int i = 0; i < 3; i++) out[i] = centre[i] + r * d[i] / len + h * w[i];
}

int ArcPathSegmentCount(double length, double pitch) {
  double q = length / pitch;
  // Also catches a pitch of 0 (q infinite or not a number) before the
  // conversion to int.
  if (!(q > 3.0)) return 3;
  if (q >= ARC_PATH_SEGMENT_MAX) return ARC_PATH_SEGMENT_MAX;
  return (int)std::ceil(q);
}

void DrawCurrentMove(PenHandle feedPen, PenHandle rapidPen, PenHandle fastFeedPen) {
  if (gBatchMode) return;
  const CurrentMove &m = gCurrentMove;
  DrawSurface s = GetViewWindowSurface();
  BeginOverlay(s);
  SetOverlayTransparent(s, 1);
  int hidden = 0;
  switch (m.motion) {
    case MOTION_RAPID:
      if (gHideRapidPaths) {
        hidden = 1;
      } else {
        SelectOverlayPen(s, rapidPen);
        DrawLine(s, PathPoint(m.machineStart), PathPoint(m.machineEnd));
      }
      break;
    case MOTION_LINE:
      if (m.feed < gRapidFeedThreshold) {
        SelectOverlayPen(s, feedPen);
      } else if (gHideRapidPaths) {
        hidden = 1;  // with the pen the DC holds: the run's null pen
      } else {
        SelectOverlayPen(s, fastFeedPen);
      }
      DrawLine(s, PathPoint(m.machineStart), PathPoint(m.machineEnd));
      break;
    case MOTION_CW:
    case MOTION_CCW: DrawArcPath(s, feedPen); break;
    case MOTION_NURBS: DrawNurbsCurve(feedPen); break;
    default: break;
  }
  if (gConstructionPointDisplay && !hidden) DrawConstructionMark(s, PathPoint(m.machineStart));
  EndOverlay(s);
}

int DrawDifferenceLines(DrawSurface hdc, int side) {
  if (gBatchMode || !gBasicHeights || !gHeights || gGridCountX < 1 || gGridCountY < 1) return 0;
  BeginOverlay(hdc);
  const int32_t step = gDrawBlockCells > 0 ? gDrawBlockCells : 1;
  PenHandle plus = GetOverlayPen(OVERLAY_PEN_PLUS), minus = GetOverlayPen(OVERLAY_PEN_MINUS), current = nullptr;
  // Display nodes: every step cells, and the last one.
  for (int32_t row = 0;; row = row + step < gGridLastY ? row + step : gGridLastY) {
    if (row >= gVisibleMinRow && row <= gVisibleMaxRow) {
      for (int32_t col = 0;; col = col + step < gGridLastX ? col + step : gGridLastX) {
        if (col >= gVisibleMinCol && col <= gVisibleMaxCol) {
          size_t k = (size_t)row * gGridCountX + col;
          float b = gBasicHeights[k], z = gHeights[k];
          PenHandle pen = nullptr;
          if (b > -100000.0f && b != z) {
            if (b > z && side <= 0) pen = minus;  // material missing
            if (b < z && side >= 0) pen = plus;   // material left
          }
          if (pen) {
            if (pen != current) SelectOverlayPen(hdc, current = pen);
            double top[3] = {col * gWorkPitch, row * gWorkPitch, b}, bottom[3] = {top[0], top[1], z};
            DrawWorldLine(hdc, top, bottom);
          }
        }
        if (col >= gGridLastX) break;
      }
    }
    if (row >= gGridLastY) break;
  }
  EndOverlay(hdc);
  return 0;
}

void DrawAxesAndControlPoint(DrawSurface hdc) {
  if (gBatchMode) return;
  BeginOverlay(hdc);
  DrawAxesOn(hdc);
  EndOverlay(hdc);
}

void UpdateTriadPoints() {
  const ScreenPoint o = {gPanelRect.right + 40, gPanelRect.bottom - 40};
  gTriadOrigin = o;
  const double sinTilt = -gSinNegTilt;
  gTriadAxisEnds[0] = ScreenPoint{o.x + Trunc(30 * gCosTurn), o.y - Trunc(30 * gSinTurn * gCosTilt)};
  gTriadAxisEnds[1] = ScreenPoint{o.x - Trunc(30 * gSinTurn), o.y - Trunc(30 * gCosTurn * gCosTilt)};
  gTriadAxisEnds[2] = ScreenPoint{o.x, o.y - Trunc(30 * sinTilt)};
  for (int axis = 0; axis < 3; axis++) {
    TriadGlyph &g = gTriadGlyphs[axis];
    double ex = gTriadAxisEnds[axis].x - o.x, ey = gTriadAxisEnds[axis].y - o.y;
    double len = std::sqrt(ex * ex + ey * ey);
    g.shown = len > 0;
    if (!g.shown) continue;
    BuildGlyph(axis, gTriadAxisEnds[axis].x + 6 * ex / len, gTriadAxisEnds[axis].y + 6 * ey / len, &g);
  }
}

void DrawOrientationTriad(DrawSurface hdc) {
  if (gBatchMode) return;
  UpdateTriadPoints();
  BeginOverlay(hdc);
  SelectOverlayPen(hdc, GetOverlayPen(OVERLAY_PEN_RED));
  for (int axis = 0; axis < 3; axis++) DrawLine(hdc, gTriadOrigin, gTriadAxisEnds[axis]);
  for (const TriadGlyph &g : gTriadGlyphs) {
    if (!g.shown) continue;
    const ScreenPoint *p = g.points;
    for (int k = 0; k < g.strokes; p += g.lengths[k++]) DrawOverlayPolyline(hdc, p, g.lengths[k]);
  }
  DrawAxesOn(hdc);
  EndOverlay(hdc);
}

void DrawWorkBoxOutline(DrawSurface hdc) {
  if (gBatchMode || gGridCountX < 1 || gGridCountY < 1) return;
  const double x = gGridLastX * gWorkPitch, y = gGridLastY * gWorkPitch;
  const double z[2] = {gWorkBottomZ, gWorkTopZ};
  ScreenPoint corners[2][5];
  for (int level = 0; level < 2; level++) {
    const double c[4][3] = {{0, 0, z[level]}, {x, 0, z[level]}, {x, y, z[level]}, {0, y, z[level]}};
    for (int i = 0; i < 4; i++) corners[level][i] = ProjectViewPoint(c[i]);
    corners[level][4] = corners[level][0];
  }
  BeginOverlay(hdc);
  SelectOverlayPen(hdc, GetOverlayPen(OVERLAY_PEN_RED_DOT2));
  DrawOverlayPolyline(hdc, corners[0], 5);
  DrawOverlayPolyline(hdc, corners[1], 5);
  for (int i = 0; i < 4; i++) DrawLine(hdc, corners[0][i], corners[1][i]);
  EndOverlay(hdc);
}

void DrawLightVector(DrawSurface hdc, int thick) {
  if (gBatchMode) return;
  const double l = gViewHeight / gViewScale * 0.5;  // half the view height in mm
  double from[3], to[3];
  for (int i = 0; i < 3; i++) {
    from[i] = gRotCentre[i] + l / 3 * gLightDir[i];
    to[i] = gRotCentre[i] + l * gLightDir[i];
  }
  BeginOverlay(hdc);
  SetOverlayTransparent(hdc, 1);
  SelectOverlayPen(hdc, GetOverlayPen(thick ? OVERLAY_PEN_RED_DOT2 : OVERLAY_PEN_RED_DOT));
  DrawWorldLine(hdc, from, to);
  EndOverlay(hdc);
}

void ResetPathsState() {
  gHideRapidPaths = 0;
  gTriadOrigin = ScreenPoint{0, 0};
  for (ScreenPoint &p : gTriadAxisEnds) p = ScreenPoint{0, 0};
  for (TriadGlyph &g : gTriadGlyphs) g = TriadGlyph{};
  gWorkOriginMark = kNoWorkOriginMark;
}
