// The NURBS path; see nurbs_path.h. A later span starts at the last point of
// the span before, which is not evaluated again.
#include "view/nurbs_path.h"

#include <cmath>

#include "defs/controller.h"
#include "defs/define_settings.h"
#include "nc/interpreter.h"
#include "nc/move_transform.h"
#include "nc/nurbs.h"

namespace {

ScreenPoint gNurbsPathPoints[ARC_PATH_SEGMENT_MAX + 1];

// A point of the curve as the move places it: rotated and mirrored, and
// raised by the length offset on the tool axis.
int CurveScreenPoint(int32_t span, double u, ScreenPoint *out) {
  double p[3];
  if (!EvaluateNurbsPoint(span, u, p)) return 0;
  TransformPoint(p);
  const NcModalState &m = gNcModalState;
  if (m.lengthDir != 0 && gAxisIndexZ >= 0 && gAxisIndexZ < 3) p[gAxisIndexZ] += m.lengthOffset;
  *out = PathPoint(p);
  return 1;
}

void DrawStartSquare(DrawSurface s, ScreenPoint c) {
  ScreenPoint p[5] = {{c.x - 1, c.y - 1}, {c.x - 1, c.y + 1}, {c.x + 1, c.y + 1}, {c.x + 1, c.y - 1}, {c.x - 1, c.y - 1}};
  SelectOverlayPen(s, GetOverlayPen(OVERLAY_PEN_CONSTRUCTION));
  DrawOverlayPolyline(s, p, 5);
}

}  // namespace

int NurbsSpanSegmentCount(double length, double pitch) {
  const double q = length / pitch;
  // Also a pitch of 0 and a length that is not a number.
  if (!(q >= 0.0)) return 1;
  if (q >= ARC_PATH_SEGMENT_MAX - 1) return ARC_PATH_SEGMENT_MAX;
  return (int)std::trunc(q) + 1;
}

void DrawNurbsCurve(PenHandle pen) {
  const NurbsCurve &c = gNurbsCurve;
  if (!gNurbsBuffersAllocated) return;
  DrawSurface s = GetViewWindowSurface();
  int started = 0;
  ScreenPoint last = {0, 0};
  for (int32_t span = c.order - 1; span < c.knotCount - c.order; span++) {
    const double t0 = c.knots[span], t1 = c.knots[span + 1];
    if (!(t0 < t1)) continue;
    if (!started) {
      if (!CurveScreenPoint(span, t0, &last)) continue;
      started = 1;
      if (gConstructionPointDisplay) DrawStartSquare(s, last);
      SelectOverlayPen(s, pen);
    }
    const int n = NurbsSpanSegmentCount(MeasureNurbsSpan(span), gMovePitch);
    int count = 0;
    gNurbsPathPoints[count++] = last;
    for (int k = 1; k <= n; k++) {
      const double u = k == n ? t1 : t0 + (t1 - t0) * k / n;
      if (CurveScreenPoint(span, u, &gNurbsPathPoints[count])) count++;
    }
    if (count > 1) DrawOverlayPolyline(s, gNurbsPathPoints, count);
    last = gNurbsPathPoints[count - 1];
  }
}
