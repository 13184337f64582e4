// The tool panel's arithmetic: side-view outlines from the current tool's
// cutter profile, holder steps, marks and texts, the parameter rows, the
// slot strip and the window title. Drawing goes through the primitives of
// tool_panel.h. The tool window lays out the rectangles and calls in.
#include "view/tool_panel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"     // gNcComPlugin
#include "defs/colors.h"  // gPenColors
#include "defs/current_tool.h"
#include "defs/define_settings.h"  // gMovePitch
#include "nc/comment_tools.h"      // gTempTool
#include "view/tool_names.h"
#include "work/cut_step.h"  // gContactExtent
#include "work/work_grid.h"  // gWorkPitch

namespace {

const double kDegree = 0.0174532925199433;

// The position in this table is the labelIndex of DrawToolParamLine, and DrawToolParameters passes
// those numbers as literals, so entries can't be reordered without changing the calls there.
const char kJapaneseLabels[TOOL_PARAM_LABEL_COUNT][TOOL_PARAM_LABEL_SIZE] = {
    "直径", "角Ｒ", "Ｅ幅", "Ｆ高", "底角", "側角", "有効", "突出", "TopR", "Cp-w",
    "首下", "Tp-L", "Ｓ径", "ARad", "BRad", "Aang", "Bang", "内高", "上径",
};

// The T-throw's rows past the table: disc height, lower and upper corner
// radius, neck diameter.
const char *const kThrowLabels[4] = {"Th-H", "LowR", "UppR", "Nk-D"};

// Rounds a positive length to the nearest pixel: 2.6 becomes 3.1 and is cut to 3. Outline adds or
// subtracts the same result on its two sides, which keeps them symmetric.
int Px(double scale, double value) { return (int)std::trunc(scale * value + 0.5); }

// Points that round to the same pixel as the one before are dropped, so a small arc may have fewer
// points than steps. Points beyond TOOL_ARC_POINTS_MAX are dropped too, which bounds the copy in
// RightHalf::Arc.
void AddPoint(int *count, ProfilePoint *out, double scale, double rho, double z) {
  ProfilePoint p{Px(scale, rho), Px(scale, z)};
  if (*count > 0 && out[*count - 1].x == p.x && out[*count - 1].y == p.y) return;
  if (*count < TOOL_ARC_POINTS_MAX) out[(*count)++] = p;
}

// Points of the current corner circle for theta from a to b in steps.
void CornerCircle(double a, double b, int steps, int *count, ProfilePoint *out, double scale) {
  for (int i = 0; i <= steps; i++) {
    double t = a + (b - a) * i / steps;
    // Theta is measured from the bottom of the circle: 0 gives its lowest point, 90 degrees its
    // outermost point at centre height.
    AddPoint(count, out, scale, gCutBottomEndRadius + gCutCornerRadius * std::sin(t),
             gCutCornerCentreHeight - gCutCornerRadius * std::cos(t));
  }
}

// The outline as polylines: a move starts a new one.
class Outline {
 public:
  Outline(DrawSurface dc, double scale, int x0, int y0) : dc_(dc), scale_(scale), x0_(x0), y0_(y0) {}
  // Lines are only collected until a Flush, so the last polyline reaches the surface when the
  // Outline goes out of scope.
  ~Outline() { Flush(); }
  // Heights grow upwards from y0 while screen y grows downwards, hence the minus.
  ScreenPoint Right(double rho, double z) const { return ScreenPoint{x0_ + Px(scale_, rho), y0_ - Px(scale_, z)}; }
  ScreenPoint Left(double rho, double z) const { return ScreenPoint{x0_ - Px(scale_, rho), y0_ - Px(scale_, z)}; }
  void MoveTo(ScreenPoint p) {
    Flush();
    line_.push_back(p);
  }
  void LineTo(ScreenPoint p) {
    // After a Flush without a new MoveTo, the line goes on from the last point reached.
    if (line_.empty()) line_.push_back(cur_);
    const ScreenPoint &last = line_.back();
    if (last.x != p.x || last.y != p.y) line_.push_back(p);
    cur_ = p;
  }
  void Flush() {
    // Since repeated pixels are not collected, a path that stays on one pixel holds a single point
    // and draws nothing.
    if (line_.size() >= 2) ToolPanelPolyline(dc_, line_.data(), (int)line_.size(), TOOL_PANEL_WHITE);
    if (!line_.empty()) cur_ = line_.back();
    line_.clear();
  }
  // MoveTo the first point, LineTo the others; left: mirrored, last to first.
  void ProfileRight(const ProfilePoint *p, int n) {
    if (n < 1) return;
    // The arc starts its own polyline and nothing joins it to the point before, so the preceding
    // line has to end where the arc begins.
    MoveTo(ScreenPoint{x0_ + p[0].x, y0_ - p[0].y});
    for (int i = 1; i < n; i++) LineTo(ScreenPoint{x0_ + p[i].x, y0_ - p[i].y});
  }
  void ProfileLeft(const ProfilePoint *p, int n) {
    if (n < 1) return;
    MoveTo(ScreenPoint{x0_ - p[n - 1].x, y0_ - p[n - 1].y});
    for (int i = n - 2; i >= 0; i--) LineTo(ScreenPoint{x0_ - p[i].x, y0_ - p[i].y});
  }

 private:
  DrawSurface dc_;
  double scale_;
  int x0_, y0_;
  ScreenPoint cur_ = {0, 0};
  std::vector<ScreenPoint> line_;
};

// One piece of the right half, kept so that the left half can retrace it.
struct Piece {
  bool arc;
  double fromRho, fromZ;  // lines: where they start
  // Pixel offsets from the tool origin, already scaled, so the left half can mirror them by
  // changing the sign of x alone. Filled for arcs only, as is count.
  ProfilePoint points[TOOL_ARC_POINTS_MAX];
  int count;
};

// The right half from the start point up to the side line's end; cur ends
// at the last point reached.
class RightHalf {
 public:
  explicit RightHalf(Outline &o, double rho, double z) : o_(o), rho_(rho), z_(z) { o_.MoveTo(o_.Right(rho, z)); }
  // The piece keeps where the line starts, because the way back down the left side ends there. For
  // a right side going (0,0), (5,0), (5,20), Retrace draws to 5,0 and then 0,0 on the left.
  void Line(double rho, double z) {
    Piece p{};
    p.arc = false;
    p.fromRho = rho_;
    p.fromZ = z_;
    pieces_.push_back(p);
    o_.LineTo(o_.Right(rho, z));
    rho_ = rho;
    z_ = z;
  }
  // endRho, endZ: where the arc ends in mm.
  void Arc(const ProfilePoint *points, int count, double endRho, double endZ) {
    // An empty arc leaves the position unchanged, so the next line starts from the point before
    // it.
    if (count < 1) return;
    Piece p{};
    p.arc = true;
    memcpy(p.points, points, sizeof(ProfilePoint) * count);
    p.count = count;
    pieces_.push_back(p);
    o_.ProfileRight(points, count);
    // The end comes from the caller in mm because the points are rounded to pixels and would pass
    // their rounding on to the following lines.
    rho_ = endRho;
    z_ = endZ;
  }
  // The mirror image back down, from the left end of the side.
  void Retrace() {
    // Expects the outline to stand at the left end of the side, where NeckAndShank leaves it.
    // Going through the pieces backwards brings it down to the left start point.
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
      if (it->arc)
        o_.ProfileLeft(it->points, it->count);
      else
        o_.LineTo(o_.Left(it->fromRho, it->fromZ));
    }
  }
  double rho() const { return rho_; }
  double z() const { return z_; }

 private:
  Outline &o_;
  double rho_, z_;
  std::vector<Piece> pieces_;
};

// Goes on from the end of the right half, up the right side, over the top and down the left side
// to the height z0 where it began. Each branch must finish at the left point (rp, z0), since
// Retrace takes over from there.
void NeckAndShank(Outline &o, const RightHalf &right, const ToolRecord &tool, const ToolLengthRecord &length,
                  int holder) {
  const double R = gCutRadius;
  // The left side has to come down at the radius where the right half ended. For TOOL_KIND_7 that
  // is half of extraValue2, the last line DrawOutline adds to its disc.
  const double rp = tool.kind == TOOL_KIND_7 ? tool.extraValue2 / 2.0 : R;
  const double cur = right.rho(), z0 = right.z();
  const double L = gArborProfileHeights[0];
  const double n = length.neckLength, t = length.taperLength, s = length.shankDiameter / 2.0;
  switch (length.kind) {
    case LENGTH_KIND_NONE:
      // Without a length record the sides are drawn to six cutter radii, 30 mm for a radius of 5,
      // and stay open at the top. DrawToolSilhouette reserves at least this height with 3 * w.
      o.LineTo(o.Right(cur, 6 * R));
      o.MoveTo(o.Left(rp, 6 * R));
      o.LineTo(o.Left(rp, z0));
      return;
    case LENGTH_KIND_PLAIN:
      // The cutting part already reaches above the holder's lower edge, so there is no side left
      // to draw; only the start for Retrace is set.
      if (z0 > L) {
        o.MoveTo(o.Left(rp, z0));
        return;
      }
      o.LineTo(o.Right(cur, L));
      if (holder)
        o.LineTo(o.Left(rp, L));
      else
        o.MoveTo(o.Left(rp, L));
      o.LineTo(o.Left(rp, z0));
      return;
    case LENGTH_KIND_NECK:
    case LENGTH_KIND_NECK_CUTTING:
      o.LineTo(o.Right(cur, n));
      o.LineTo(o.Right(s, n + t));
      o.LineTo(o.Right(s, L));
      // Without a holder the top stays open.
      if (holder)
        o.LineTo(o.Left(s, L));
      else
        o.MoveTo(o.Left(s, L));
      o.LineTo(o.Left(s, n + t));
      o.LineTo(o.Left(rp, n));
      o.LineTo(o.Left(rp, z0));
      return;
    default: {
      const double sp = s > R ? gCutShankRadius : s;
      // The slope is height per radius: a neck top at 40, radii of 4 and 6 and a slope of 2 put
      // the start of the shank at 40 + 2 * 2 = 44.
      const double neckTop = n + t, shankStart = n + t + (gCutShankRadius - gCutNeckTopRadius) * gCutTaperSlope;
      o.LineTo(o.Right(cur, n));
      o.LineTo(o.Right(gCutNeckTopRadius, neckTop));
      o.LineTo(o.Right(sp, shankStart));
      o.LineTo(o.Right(sp, L));
      if (holder)
        o.LineTo(o.Left(sp, L));
      else
        o.MoveTo(o.Left(sp, L));
      o.LineTo(o.Left(sp, shankStart));
      o.LineTo(o.Left(gCutNeckTopRadius, neckTop));
      o.LineTo(o.Left(rp, n));
      o.LineTo(o.Left(rp, z0));
      return;
    }
  }
}

// Builds the right half from bottom to side, lets NeckAndShank cross to the left, and retraces the
// pieces down to the start. The gCut values and gCurTool are read beside the tool parameter, so
// that tool must be the selected one; PaintToolPanelOn calls SelectTool first for this reason.
void DrawOutline(DrawSurface dc, double S, int x0, int y0, const ToolRecord &tool, const ToolLengthRecord &length,
                 int holder) {
  Outline o(dc, S, x0, y0);
  const double d = tool.diameter, r = tool.cornerRadius, e = tool.cornerCentreRadius, f = tool.cornerCentreHeight;
  const double ep = gCutCornerCentreRadius, R = gCutRadius;
  double startRho = 0, startZ = 0;
  if (tool.kind == TOOL_KIND_RADIUS)
    startZ = f;
  else if (tool.kind == TOOL_KIND_VERTICAL)
    startRho = ep - tool.verticalValue;
  RightHalf right(o, startRho, startZ);
  ProfilePoint pts[TOOL_ARC_POINTS_MAX];
  int n = 0;

  if (tool.kind == TOOL_KIND_OVAL) {
    BuildTipArcPoints(d, e, f, &n, pts, S);
    // Must be the same end angle as in BuildTipArcPoints, or the next piece would not start where
    // the arc stops. With e = 10 and a corner centre radius of 5, asin(0.5) stops the arc at 30
    // degrees.
    double theta = d / 2 >= e ? 90 * kDegree : std::asin(ep / e);
    right.Arc(pts, n, e * std::sin(theta), f - f * std::cos(theta));
    if (e > d / 2) {
      BuildCornerArcPoints(TOOL_KIND_OVAL, &n, pts, S);
      right.Arc(pts, n, gCutBottomEndRadius + gCutCornerRadius, gCutCornerCentreHeight);
      right.Line(gCutSideStartRadius, gCutCornerCentreHeight);
    } else {
      right.Line(ep, gCutOvalJoinHeight);
    }
  } else {
    if (tool.kind == TOOL_KIND_RADIUS) {
      right.Line(e, f);
    } else if (ep > 0) {
      const double tip = gCutTipRadius;
      // A flat tip is drawn level first and the slope counts only from its edge: tip 1, ep 5 and
      // slope 0.1 end at height 0.4.
      if (tip > 0) {
        right.Line(tip, 0);
        right.Line(ep, (ep - tip) * gCutBottomSlope);
      } else {
        right.Line(ep, ep * gCutBottomSlope);
      }
    }
    // A corner is drawn only if the side starts further out than the corner centre radius;
    // otherwise no width is left for it.
    if (gCutSideStartRadius > 0 && gCutSideStartRadius > ep) {
      if (r < 0) {
        const double rho = -r;
        // The concave arc begins one radius below gCutCornerCentreHeight, so the wall is first
        // taken up to that height.
        right.Line(right.rho(), gCutCornerCentreHeight - rho);
        BuildConcaveCornerPoints(r, &n, pts, S);
        right.Arc(pts, n, gCutBottomEndRadius + rho, gCutCornerCentreHeight);
      } else if (r > 0 || tool.kind == TOOL_KIND_RADIUS) {
        if (tool.kind == TOOL_KIND_RADIUS) {
          // This is a full circle, so the piece ends where it began, at the lowest point of the
          // circle.
          BuildCornerArcPoints(TOOL_KIND_RADIUS, &n, pts, S);
          right.Arc(pts, n, gCutBottomEndRadius, gCutCornerCentreHeight - gCutCornerRadius);
        } else {
          BuildCornerArcPoints(TOOL_KIND_GENERAL, &n, pts, S);
          // Same end angle as in BuildCornerArcPoints: a side angle of 10 ends the arc at 80
          // degrees, where it is tangent to the side.
          double end = (90 - gCurTool.sideAngle) * kDegree;
          right.Arc(pts, n, gCutBottomEndRadius + gCutCornerRadius * std::sin(end),
                    gCutCornerCentreHeight - gCutCornerRadius * std::cos(end));
        }
      }
    }
  }

  if (tool.kind == TOOL_KIND_7) {
    const double rho = tool.extraRadius > 0 ? tool.extraRadius : 0;
    // The disc's outer edge up to its upper corner.
    if (tool.extraValue1 - rho > right.z()) right.Line(d / 2, tool.extraValue1 - rho);
    if (rho > 0) {
      BuildThrowArcPoints(rho, &n, pts, S);
      right.Arc(pts, n, d / 2 - rho, tool.extraValue1);
    }
    // Steps in level from the disc to the neck, at the radius NeckAndShank uses for the left side
    // of this kind.
    right.Line(tool.extraValue2 / 2.0, right.z());
  }

  if (R > gCutSideStartRadius) right.Line(R, R * gCutSideSlope + gCutSideOffset);

  NeckAndShank(o, right, tool, length, holder);
  right.Retrace();
  // Joins the left start to the right one. With startRho 0 both are the same pixel; for
  // TOOL_KIND_VERTICAL this draws the line across the gap at the axis.
  o.LineTo(o.Right(startRho, startZ));
}

void DrawHolder(DrawSurface dc, double S, int x0, int y0, const ToolLengthRecord &length, const ArborRecord &arbor) {
  // Half a width in whole pixels, rounded up for odd widths: 10 pixels give 5 and 11 give 6.
  auto half = [S](double D) { return (int)std::trunc((D * S + 1) / 2); };
  auto y = [S, y0](double z) { return y0 - Px(S, z); };
  int steps = arbor.stepCount < ARBOR_MAX_STEPS ? arbor.stepCount : ARBOR_MAX_STEPS;
  // The width just below the first step, used as the lower edge if that step is a cone: the cutter
  // for a plain length, otherwise the shank.
  double previous = length.kind == LENGTH_KIND_PLAIN ? 2 * gCutRadius
                    : length.shankDiameter > 0        ? length.shankDiameter
                                                      : 2 * gCutShankRadius;
  for (int i = 0; i < steps; i++) {
    double bottom = arbor.diameters[i], top = arbor.diameters[i];
    // ARBOR_KIND_ARBOR2 steps taper from the diameter below to their own, while ARBOR_KIND_ARBOR3
    // steps with a nonzero code taper from their own to the next one.
    if (arbor.kind == ARBOR_KIND_ARBOR2) bottom = previous;
    if (arbor.kind == ARBOR_KIND_ARBOR3 && arbor.stepCodes[i] != 0 && arbor.diameters[i + 1] > 0)
      top = arbor.diameters[i + 1];
    previous = arbor.diameters[i];
    // Heights i and i + 1 bound step i, so the profile needs one more height than there are steps.
    int yb = y(gArborProfileHeights[i]), yt = y(gArborProfileHeights[i + 1]);
    ScreenPoint q[4] = {{x0 - half(bottom), yb}, {x0 + half(bottom), yb}, {x0 + half(top), yt}, {x0 - half(top), yt}};
    ToolPanelQuad(dc, q);
  }
  // When the last step has code 0, the diameter after it is no taper but a ledge, drawn as a level
  // line outwards on each side of the top edge.
  if (arbor.kind == ARBOR_KIND_ARBOR3 && steps > 0 && arbor.stepCodes[steps - 1] == 0 &&
      arbor.diameters[steps] > 0) {
    int yt = y(gArborProfileHeights[steps]);
    int inner = half(arbor.diameters[steps - 1]), outer = half(arbor.diameters[steps]);
    ScreenPoint rightLine[2] = {{x0 + inner, yt}, {x0 + outer, yt}};
    ScreenPoint leftLine[2] = {{x0 - inner, yt}, {x0 - outer, yt}};
    ToolPanelPolyline(dc, rightLine, 2, TOOL_PANEL_GREY);
    ToolPanelPolyline(dc, leftLine, 2, TOOL_PANEL_GREY);
  }
}

void Cross(DrawSurface dc, int x, int y, uint32_t colour) {
  ScreenPoint h[2] = {{x - 2, y}, {x + 3, y}}, v[2] = {{x, y - 2}, {x, y + 3}};
  ToolPanelPolyline(dc, h, 2, colour);
  ToolPanelPolyline(dc, v, 2, colour);
}

ScreenRect NumberBox(const ScreenRect &box) { return ScreenRect{box.right - 21, box.bottom - 11, box.right, box.bottom}; }

void DrawNumber(DrawSurface dc, const ScreenRect &box, int toolNo) {
  char text[16];
  snprintf(text, sizeof text, "%02d", toolNo);
  ToolPanelText(dc, NumberBox(box), text, TOOL_PANEL_CYAN, TOOL_TEXT_RIGHT);
}

// Gives 0 without a tool table. Both ends count as valid, so the tables indexed after this check
// need gMaxMagazine + 1 entries.
int IsPanelTool(int n) { return gToolRecords && n >= 0 && n <= gMaxMagazine; }

// The parameter rows sit right of the large view.
ScreenRect ParameterBox() {
  const ScreenRect &v = gToolPanelViewRect;
  return ScreenRect{v.right, v.top, v.right + 160, v.bottom};
}

}  // namespace

// Writable copy of the label table, filled while static objects are constructed; static
// initialisers in other source files can't rely on it yet.
char gToolParamLabels[TOOL_PARAM_LABEL_COUNT][TOOL_PARAM_LABEL_SIZE];
// Used for the large view only, the slots pass 0: 2 fits the cutter width alone, 1 leaves the
// holder out of the fit, 0 fits the holder too.
int32_t gSilhouetteMode = 0;
// While the rectangle is empty the scale comes out negative and DrawToolSilhouette draws nothing.
ScreenRect gToolPanelViewRect = {0, 0, 0, 0};
ScreenRect gToolPanelSlotRects[TOOL_PANEL_SLOTS] = {};

namespace {
struct LabelsAtStart {
  LabelsAtStart() { memcpy(gToolParamLabels, kJapaneseLabels, sizeof gToolParamLabels); }
} gLabelsAtStart;
}  // namespace

void BuildTipArcPoints(double diameter, double halfWidth, double halfHeight, int *count, ProfilePoint *out,
                       double scale) {
  *count = 0;
  double end = diameter / 2 >= halfWidth ? 90 * kDegree : std::asin(gCutCornerCentreRadius / halfWidth);
  for (int i = 0; i <= 10; i++) {
    double t = end * i / 10;
    // A quarter ellipse from the tip at (0, 0) to (halfWidth, halfHeight), cut short at the angle
    // where it meets the corner centre radius.
    AddPoint(count, out, scale, halfWidth * std::sin(t), halfHeight - halfHeight * std::cos(t));
  }
}

void BuildCornerArcPoints(int toolKind, int *count, ProfilePoint *out, double scale) {
  *count = 0;
  if (toolKind == TOOL_KIND_RADIUS) {
    CornerCircle(0, 360 * kDegree, 40, count, out, scale);
  } else if (toolKind == TOOL_KIND_OVAL) {
    // A zero radius has no arc and would divide by zero in the next step.
    if (gCutCornerRadius == 0) return;
    // Sine of the angle at which the corner circle leaves the tip arc: (5 - 2) / 6 = 0.5 starts it
    // at 30 degrees. The limits keep asin defined when rounding or odd dimensions push the
    // quotient past 1.
    double s = (gCutCornerCentreRadius - gCutBottomEndRadius) / gCutCornerRadius;
    if (s > 1) s = 1;
    if (s < -1) s = -1;
    CornerCircle(std::asin(s), 90 * kDegree, 10, count, out, scale);
  } else {
    double a = gCurTool.bottomAngle * kDegree, b = (90 - gCurTool.sideAngle) * kDegree;
    // Bottom and side angles that add up to 90 or more leave no arc. The count stays 0, and
    // RightHalf::Arc then skips the piece.
    if (b <= a) return;
    CornerCircle(a, b, 10, count, out, scale);
  }
}

void BuildThrowArcPoints(double radius, int *count, ProfilePoint *out, double scale) {
  *count = 0;
  // For diameter 50, extraValue1 8 and radius 2 the centre is (23, 6), and the arc runs from (25,
  // 6) on the outer edge to (23, 8) on top.
  double cx = gCurTool.diameter / 2.0 - radius, cz = gCurTool.extraValue1 - radius;
  for (int i = 0; i <= 10; i++) {
    double t = 9 * i * kDegree;
    AddPoint(count, out, scale, cx + radius * std::cos(t), cz + radius * std::sin(t));
  }
}

void BuildConcaveCornerPoints(double cornerRadius, int *count, ProfilePoint *out, double scale) {
  *count = 0;
  if (cornerRadius >= 0) return;
  double rho = -cornerRadius;
  // With corner radius -2, gCutBottomEndRadius 8 and gCutCornerCentreHeight 5 the centre is (10,
  // 3), and the arc runs from (8, 3) to (10, 5).
  double cx = gCutBottomEndRadius + rho, cz = gCutCornerCentreHeight - rho;
  for (int i = 0; i <= 10; i++) {
    double t = 9 * i * kDegree;
    AddPoint(count, out, scale, cx - rho * std::cos(t), cz + rho * std::sin(t));
  }
}

// Picks the largest scale at which the wanted part fits the box, then draws outline, holder, marks
// and texts from one origin at the bottom centre. Dimensions come partly from the globals of the
// selected tool, so SelectTool has to succeed for this tool beforehand.
void DrawToolSilhouette(DrawSurface dc, const ScreenRect &box, int toolNo, const ToolRecord &tool,
                        const ToolLengthRecord &length, const ArborRecord &arbor, float shift, int pen, int mode) {
  if (gBatchMode || !tool.defined) return;
  const int holder = arbor.present != 0;
  const int steps = arbor.stepCount < ARBOR_MAX_STEPS ? (arbor.stepCount > 0 ? arbor.stepCount : 0) : ARBOR_MAX_STEPS;
  const double L = gArborProfileHeights[0];
  double w = 2 * (gCutShankRadius > gCutRadius ? gCutShankRadius : gCutRadius);
  double h;
  if (mode == 2) {
    // Only a square as high as the tool is wide has to fit; whatever rises above it is cut off by
    // the clip.
    h = w;
  } else if (length.kind == LENGTH_KIND_NONE) {
    h = 3 * w;
  } else if (mode == 1 || !holder) {
    h = w > L ? w : L;
  } else {
    h = gArborProfileHeights[steps];
    if (steps > 0) {
      double last = arbor.diameters[steps - 1];
      // The same test as in DrawHolder, so a last step that widens towards the top is measured at
      // its upper diameter.
      if (arbor.kind == ARBOR_KIND_ARBOR3 && arbor.stepCodes[steps - 1] != 0 && arbor.diameters[steps] > 0)
        last = arbor.diameters[steps];
      if (last > w) w = last;
    }
  }
  const int bw = box.right - box.left, bh = box.bottom - box.top;
  // Ten pixels are kept free in each direction. sx is the scale allowed by the height and sy by
  // the width: a box of 110 by 210 with w 20 and h 50 gives 5 by width and 4 by height, so 4 is
  // used. A zero size yields a value that the next check rejects.
  double sx = (bh - 10) / h, sy = (bw - 10) / w;
  double S = sx < sy ? sx : sy;
  // A tool without size or a box without room shows nothing.
  if (!(w > 0) || !(h > 0) || !std::isfinite(S) || S <= 0) return;
  const int x0 = (box.left + box.right) / 2, y0 = box.bottom - 5;

  ToolPanelClip(dc, &box);
  DrawOutline(dc, S, x0, y0, tool, length, holder);
  if (holder) DrawHolder(dc, S, x0, y0, length, arbor);

  const uint32_t penColour = pen >= 0 && pen < 8 ? gPenColors[pen] : TOOL_PANEL_WHITE;
  // The mark, a small diagonal cross in the pen colour, sits at the shift's height above the tool
  // origin.
  const int ym = y0 - (int)std::trunc(S * shift);
  ToolPanelPixel(dc, x0, ym, penColour);
  for (int k = 1; k <= 2; k++) {
    ToolPanelPixel(dc, x0 - k, ym - k, penColour);
    ToolPanelPixel(dc, x0 + k, ym - k, penColour);
    ToolPanelPixel(dc, x0 - k, ym + k, penColour);
    ToolPanelPixel(dc, x0 + k, ym + k, penColour);
  }

  // The contact extent belongs to one tool at a time, so its crosses appear only in that tool's
  // picture.
  if (gContactExtent.toolNumber == toolNo) {
    Cross(dc, x0 + (int)(S * gContactExtent.minRadius), y0 - (int)(S * gContactExtent.depthAtMin), TOOL_PANEL_RED);
    Cross(dc, x0 + (int)(S * gContactExtent.maxRadius), y0 - (int)(S * gContactExtent.depthAtMax), TOOL_PANEL_RED);
  }
  // The clip must go before the texts, since the height text uses a box ten pixels wider than the
  // picture on either side.
  ToolPanelClip(dc, nullptr);

  char text[32];
  snprintf(text, sizeof text, "%5.2f", tool.kind == TOOL_KIND_TAPER_BALL ? tool.cornerRadius : tool.diameter);
  ToolPanelText(dc, ScreenRect{box.left, box.top, box.right, box.top + 11}, text, TOOL_PANEL_YELLOW,
                TOOL_TEXT_CENTRE);
  snprintf(text, sizeof text, "%5.2f", gArborTopHeight);
  ToolPanelText(dc, ScreenRect{box.left - 10, box.top + 11, box.right + 10, box.top + 22}, text,
                TOOL_PANEL_MAGENTA, TOOL_TEXT_CENTRE);
  if (!gTempTool) DrawNumber(dc, box, toolNo);
}

void DrawToolParamLine(DrawSurface dc, int labelIndex, ScreenRect *row, double value) {
  // The row moves before it is written, so callers start one row above the first; this also leaves
  // row on the last line written, which the room checks in DrawToolParameters rely on.
  row->top += 15;
  row->bottom += 15;
  const char *label = "";
  if (labelIndex >= 0 && labelIndex < TOOL_PARAM_LABEL_COUNT)
    label = gToolParamLabels[labelIndex];
  else if (labelIndex >= 20 && labelIndex <= 23)
    label = kThrowLabels[labelIndex - 20];
  char text[64];
  snprintf(text, sizeof text, "%s=%6.2f", label, value);
  ToolPanelStatusBox(dc, *row, text, 0);
}

void DrawToolParameters(DrawSurface dc, const ScreenRect &box, int toolNo, const ToolRecord &tool,
                        const ToolLengthRecord &length, const ArborRecord &arbor, float, int) {
  (void)toolNo;
  if (gBatchMode) return;
  ToolPanelStatusBox(dc, ScreenRect{box.left + 4, box.top - 1, box.left + 156, box.bottom + 2}, "", 0x100);
  // Starts one row early: the first line lands at 5 to 20.
  ScreenRect row = {box.left + 5, -10, box.left + 85, 5};
  auto line = [&](int label, double value) { DrawToolParamLine(dc, label, &row, value); };
  if (tool.defined) {
    const double d = tool.diameter, r = tool.cornerRadius, e = tool.cornerCentreRadius, f = tool.cornerCentreHeight;
    if (tool.kind != TOOL_KIND_TAPER_BALL) line(0, d);
    switch (tool.kind) {
      case TOOL_KIND_BALL:
      case TOOL_KIND_FLAT:
      case TOOL_KIND_KEGAKI: line(6, tool.cuttingLength); break;
      case TOOL_KIND_BULL:
        line(1, r);
        line(6, tool.cuttingLength);
        break;
      case TOOL_KIND_TAPER_BALL:
        line(8, r);
        line(5, tool.sideAngle);
        if (tool.upperDiameter != 0) line(18, tool.upperDiameter);
        line(6, tool.cuttingLength);
        break;
      case TOOL_KIND_VERTICAL:
        line(9, tool.verticalValue);
        line(6, tool.cuttingLength);
        break;
      case TOOL_KIND_OVAL:
        line(13, f);
        line(14, e);
        // The corner radius matters only under this condition, the same one that makes DrawOutline
        // add the corner arc.
        if (e > d / 2) line(1, r);
        line(6, tool.cuttingLength);
        break;
      case TOOL_KIND_7:
        if (tool.upperDiameter != 0 && tool.upperDiameter != tool.diameter) line(18, tool.upperDiameter);
        line(20, tool.extraValue1);
        line(21, r);
        line(22, tool.extraRadius);
        line(23, tool.extraValue2);
        break;
      case TOOL_KIND_RADIUS:
        line(1, r);
        line(17, f);
        break;
      default:
        if (r != 0) {
          line(1, r);
          if (r < 0 && f > 0) line(3, f);
        }
        if (tool.bottomAngle > 0) line(4, tool.bottomAngle);
        if (tool.sideAngle > 0) {
          line(5, tool.sideAngle);
          if (tool.upperDiameter != 0) line(18, tool.upperDiameter);
        }
        line(6, tool.cuttingLength);
        break;
    }
    // Length rows only while the rows so far leave room; the tool length
    // needs the least and goes last.
    auto fits = [&](int limit) { return row.top < limit; };
    if (length.kind > LENGTH_KIND_PLAIN) {
      if (fits(81)) line(10, length.neckLength);
      if (fits(66)) line(11, length.taperLength);
      if (length.kind == LENGTH_KIND_NECK_TAPER || length.kind == LENGTH_KIND_NECK_TAPER_CUTTING) {
        if (fits(36)) line(15, length.neckAngle);
        if (fits(21)) line(16, length.taperAngle);
      }
      if (fits(51)) line(12, length.shankDiameter);
    }
    if (length.kind > LENGTH_KIND_NONE && fits(96)) line(7, length.length);

    if (arbor.present) {
      ScreenRect holderRow = {box.left + 75, -10, box.left + 155, 5};
      int steps = arbor.stepCount < 4 ? arbor.stepCount : 4;
      for (int i = 0; i < steps; i++) {
        // A step without diameter takes no row, but the following ones keep their own numbers, so
        // D1 may be followed by D3.
        if (!(arbor.diameters[i] > 0)) continue;
        char text[64];
        const float values[2] = {arbor.diameters[i], arbor.lengths[i]};
        for (int k = 0; k < 2; k++) {
          holderRow.top += 15;
          holderRow.bottom += 15;
          snprintf(text, sizeof text, "%c%d=%6.2f", k == 0 ? 'D' : 'H', i + 1, values[k]);
          ToolPanelStatusBox(dc, holderRow, text, 0);
        }
      }
    }
  }
  // The title is set for an undefined tool as well, so it doesn't keep the name of the tool shown
  // before.
  char title[700];
  FormatToolPanelTitle(tool, arbor, title, sizeof title);
  SetToolPanelTitle(title);
}

void FormatToolPanelTitle(const ToolRecord &tool, const ArborRecord &arbor, char *out, size_t capacity) {
  if (!out || capacity == 0) return;
  const bool en = gEnglishUi != 0;
  char name[300];
  GetToolTypeName(tool, name, sizeof name);
  const char *holder = arbor.present ? (en ? "(Arbor Exists)" : "(保持具定義有り)")
                                     : (en ? "(None Arbor)" : "(保持具定義無し)");
  char pitch[64];
  snprintf(pitch, sizeof pitch, en ? " Move Pitch=%2.2f" : " 移動ピッチ=%2.2f", gMovePitch);
  // snprintf cuts a long title at capacity and still terminates it. The table path is left out for
  // a temporary tool, and the star shows that the plugin module is loaded.
  snprintf(out, capacity, "%s%s%s%s%s%s", name, holder, gTempTool ? "" : " in ", gTempTool ? "" : gToolTablePath,
           pitch, gNcComPlugin.module ? " *" : "");
}

// Slot 5 + 1 - 1 = 5 shows gInitialToolNo, with its neighbours around it, wrapping within 1 to
// gMaxToolUsed. For initial tool 1 and 20 tools, slot 0 gives -5, then 15 after the correction,
// hence tool 16. A maximum of at least 1 keeps the remainder defined.
int ToolPanelSlotTool(int slot) {
  int m = gMaxToolUsed > 0 ? gMaxToolUsed : 1;
  int t = (gInitialToolNo - 5 + slot - 1) % m;
  if (t < 0) t += m;
  return t + 1;
}

// 1 paints the large view with its parameters, 2 the slot strip, 3 both. The current tool is
// selected again and the pot marker drawn whatever the value.
void PaintToolPanelOn(DrawSurface dc, int what) {
  if (gBatchMode || !gToolRecords) return;
  const int current = gCurrentToolNo;
  if (what == 1 || what == 3) {
    ToolPanelFill(dc, gToolPanelViewRect, TOOL_PANEL_BLACK);
    if (IsPanelTool(current)) {
      // Selecting comes first because the silhouette reads the derived globals; if it fails, the
      // picture is left out but the parameters still show.
      if (SelectTool(current, 0, 0) == 1)
        DrawToolSilhouette(dc, gToolPanelViewRect, current, gToolRecords[current], gToolLengths[current],
                           gToolArbors[current], gToolShifts[current], gToolPens[current], gSilhouetteMode);
      DrawToolParameters(dc, ParameterBox(), current, gToolRecords[current], gToolLengths[current],
                         gToolArbors[current], gToolShifts[current], gToolPens[current]);
    }
  }
  if (what == 2 || what == 3) {
    const bool en = gEnglishUi != 0;
    if (!gTempTool) {
      for (int i = 0; i < TOOL_PANEL_SLOTS; i++) {
        const ScreenRect &slot = gToolPanelSlotRects[i];
        int t = ToolPanelSlotTool(i);
        ToolPanelFill(dc, slot, TOOL_PANEL_BLACK);
        // The range check has to stand first, as it guards the access to gToolRecords.
        if (!IsPanelTool(t) || !gToolRecords[t].defined) {
          DrawNumber(dc, slot, t);
        } else if (t == current) {
          ToolPanelFill(dc, slot, TOOL_PANEL_GREY);
          DrawNumber(dc, slot, t);
        } else if (SelectTool(t, 0, 0) == 1) {
          DrawToolSilhouette(dc, slot, t, gToolRecords[t], gToolLengths[t], gToolArbors[t], gToolShifts[t],
                             gToolPens[t], 0);
        } else {
          DrawNumber(dc, slot, t);
        }
        ScreenRect label = {slot.left, slot.top + 15, slot.right, slot.bottom - 15};
        if (t == current) ToolPanelText(dc, label, en ? "Used" : "使用中", TOOL_PANEL_RED, TOOL_TEXT_CENTRE);
        if (i == TOOL_PANEL_MIDDLE_SLOT && t != current) {
          label.top += 10;
          label.bottom += 10;
          ToolPanelText(dc, label, en ? "Ready" : "待機中", TOOL_PANEL_RED, TOOL_TEXT_CENTRE);
        }
      }
    } else {
      for (int i = 0; i < TOOL_PANEL_SLOTS; i++) ToolPanelFill(dc, gToolPanelSlotRects[i], TOOL_PANEL_GREY);
      ToolPanelText(dc, gToolPanelSlotRects[TOOL_PANEL_MIDDLE_SLOT], "TMP", TOOL_PANEL_RED, TOOL_TEXT_CENTRE);
    }
  }
  // The strip has selected one tool after another, so the globals may now describe a slot's tool.
  // Without selecting the current one again, code that runs later would work with the wrong
  // dimensions.
  if (IsPanelTool(current)) {
    SelectTool(current, 1, 0);
    SelectTool(current, 0, gWorkPitch);
  }
  // The pot marker: four arcs on the ellipse around the middle slot.
  const ScreenRect &m = gToolPanelSlotRects[TOOL_PANEL_MIDDLE_SLOT];
  ScreenRect around = {m.left - 4, m.top - 4, m.right + 4, m.bottom + 4};
  double cx = (around.left + around.right) / 2.0, cy = (around.top + around.bottom) / 2.0;
  double a = (around.right - around.left) / 2.0, b = (around.bottom - around.top) / 2.0;
  for (int k = 0; k < 4; k++) {
    // Each arc covers 50 degrees of its quarter, 20 to 70 and then 110 to 160 and so on, leaving
    // gaps of 40 degrees at the sides, top and bottom. The minus on the sine makes the angles run
    // counterclockwise on screen.
    double t1 = (90 * k + 20) * kDegree, t2 = (90 * k + 70) * kDegree;
    ScreenPoint from = {(int)std::lround(cx + a * std::cos(t1)), (int)std::lround(cy - b * std::sin(t1))};
    ScreenPoint to = {(int)std::lround(cx + a * std::cos(t2)), (int)std::lround(cy - b * std::sin(t2))};
    ToolPanelArc(dc, around, from, to);
  }
}

void PaintToolPanel(int what) {
  if (gBatchMode) return;
  DrawSurface dc = BeginToolPanelDc();
  // Without a surface nothing was begun, so EndToolPanelDc is not called either.
  if (!dc) return;
  PaintToolPanelOn(dc, what);
  EndToolPanelDc(dc);
}

// Restores the values these globals have at program start. The rectangles are empty afterwards, so
// they have to be laid out again before pictures can appear.
void ResetToolPanelState() {
  memcpy(gToolParamLabels, kJapaneseLabels, sizeof gToolParamLabels);
  gSilhouetteMode = 0;
  gToolPanelViewRect = ScreenRect{0, 0, 0, 0};
  for (ScreenRect &r : gToolPanelSlotRects) r = ScreenRect{0, 0, 0, 0};
}
