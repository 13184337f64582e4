// Rings of the tool figure, their projection at a tool position, the tool's
// screen box and the pen of each band. The profile values come from the
// current tool (SelectTool derives them); the rings are rebuilt once per tool
// change, so a position costs only 36 projections per ring.
#include "view/tool_outline.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/current_tool.h"
#include "nc/interpreter.h"
#include "view/quad_color.h"
#include "work/projection.h"
#include "work/work_grid.h"

int32_t gToolRingCount = 0, gToolCutRingCount = 0, gToolShankRingCount = 0;
double *gToolRingRadius = nullptr, *gToolRingHeight = nullptr;
int32_t gToolRingPoints = TOOL_RING_POINTS;
double *gToolRingX = nullptr, *gToolRingY = nullptr;
int16_t *gToolScreenPoints = nullptr;
int32_t gToolScreenYOffset = 0;
ScreenPoint gAttachmentScreenPoints[8 * ATTACHMENT_MAX_SECTIONS];
int32_t gToolBoxMinX = 9999, gToolBoxMinY = 9999, gToolBoxMaxX = -9999, gToolBoxMaxY = -9999;

namespace {
// Box of the ring points as ProjectToolOutline last wrote them, so that the
// tool's box at every cutting step does not read them all again; cleared
// when the rings are built anew.
struct RingPointBox {
  int32_t minX, maxX, minY, maxY;
  int valid;
} gRingPointBox = {9999, -9999, 9999, -9999, 0};
}  // namespace

void AllocToolDrawBuffers() {
  gRingPointBox.valid = 0;
  if (!gToolRingRadius) gToolRingRadius = (double *)calloc(TOOL_RING_MAX, sizeof(double));
  if (!gToolRingHeight) gToolRingHeight = (double *)calloc(TOOL_RING_MAX, sizeof(double));
  if (!gToolRingX) gToolRingX = (double *)calloc(TOOL_POINT_MAX, sizeof(double));
  if (!gToolRingY) gToolRingY = (double *)calloc(TOOL_POINT_MAX, sizeof(double));
  if (!gToolScreenPoints) gToolScreenPoints = (int16_t *)calloc(2 * TOOL_POINT_MAX, sizeof(int16_t));
}

void FreeToolDrawBuffers() {
  free(gToolRingRadius);
  free(gToolRingHeight);
  free(gToolRingX);
  free(gToolRingY);
  free(gToolScreenPoints);
  gToolRingRadius = gToolRingHeight = gToolRingX = gToolRingY = nullptr;
  gToolScreenPoints = nullptr;
  gRingPointBox.valid = 0;
}

namespace {

int BuffersReady() { return gToolRingRadius && gToolRingHeight && gToolRingX && gToolRingY && gToolScreenPoints; }

// Rings past the buffer's end are dropped rather than written.
void AddRing(double radius, double height) {
  if (gToolRingCount >= TOOL_RING_MAX) return;
  gToolRingRadius[gToolRingCount] = radius;
  gToolRingHeight[gToolRingCount] = height;
  gToolRingCount++;
}

double LastRadius() { return gToolRingRadius[gToolRingCount - 1]; }
double LastHeight() { return gToolRingHeight[gToolRingCount - 1]; }

// k = trunc(span / pitch) limited to [lo, hi].
int SegmentCount(double span, int lo, int hi) {
  double k = gWorkPitch > 0 ? std::trunc(span / gWorkPitch) : hi;
  if (!(k >= lo)) return lo;
  if (k > hi) return hi;
  return (int)k;
}

void AddRadiusMillRings() {
  const ToolRecord &t = gCurTool;
  double r = t.cornerRadius, e = t.cornerCentreRadius, f = t.cornerCentreHeight;
  AddRing(e, f);
  gToolRingHeight[0] = f;
  if (r < f) AddRing(e, r);
  const double step = (double)0.2f;
  for (int i = 0; i <= 10; i++) {
    double rho = t.diameter / 2.0 - 2 * r + step * r * i;
    if (!(rho > e)) continue;
    double h = gCutCornerCentreHeight;
    if (i != 0 && i != 10) {
      double q = r - step * r * i;
      h = (1 - std::sqrt(1 - q * q / r / r)) * gCutCornerCentreHeight;
    }
    AddRing(rho, h);
  }
}

// Corner arc from e' out to the side-start radius.
void AddCornerArc() {
  const double e = gCutCornerCentreRadius, start = gCutSideStartRadius, r = gCurTool.cornerRadius;
  const double be = gCutBottomEndRadius, cch = gCutCornerCentreHeight;
  double span = start - e;
  int k = SegmentCount(span, 5, 10);
  for (int i = r < 0 ? 0 : 1; i <= k; i++) {
    double rho = i == k ? start : e + i * span / k;
    double h;
    // Past the corner circle the height is the flat value (no root of a
    // negative number).
    if (r < 0) {
      double x = (r - rho) + be;
      h = std::fabs(x) < std::fabs(r) ? (cch - r) + std::sqrt(r * r - x * x) : cch - r;
    } else {
      double x = be == 0 ? rho : rho - be;
      h = std::fabs(x) < r ? cch - std::sqrt(r * r - x * x) : cch;
    }
    AddRing(rho, h);
  }
}

void AddOvalRings() {
  const double e = gCutCornerCentreRadius, half = gCurTool.diameter / 2.0;
  int k = SegmentCount(e, 4, 6);
  for (int i = 1; i <= k; i++) {
    double rho = i == k ? e : i * e / k;
    double h = rho >= gCutOvalHalfWidth
                   ? gCutOvalHalfHeight
                   : (1 - std::sqrt(1 - rho * rho / gCutOvalHalfWidthSq)) * gCutOvalHalfHeight;
    AddRing(rho, h);
  }
  if (half < gCurTool.cornerCentreRadius) {
    double span = half - e, r = gCutCornerRadius;
    int k2 = SegmentCount(span, 2, 4);
    for (int i = 1; i <= k2; i++) {
      if (i == k2) {
        AddRing(gCutSideStartRadius, gCutCornerCentreHeight);
        break;
      }
      double rho = e + i * span / k2, x = rho - gCutBottomEndRadius;
      AddRing(rho, gCutCornerCentreHeight - std::sqrt(std::fmax(0.0, r * r - x * x)));
    }
  }
}

void AddNeckAndShank() {
  const ToolLengthRecord &l = gCurToolLength;
  const double neck = l.neckLength, taper = l.taperLength, h = gCurTool.cuttingLength;
  if (!(gCutRadius < gCutShankRadius || l.kind > LENGTH_KIND_PLAIN)) return;
  AddRing(gCutRadius, neck);
  if (l.kind == LENGTH_KIND_NECK_TAPER || l.kind == LENGTH_KIND_NECK_TAPER_CUTTING) {
    AddRing(gCutNeckTopRadius, neck + taper);
    AddRing(l.shankDiameter / 2.0, neck + taper + (gCutShankRadius - gCutNeckTopRadius) * gCutTaperSlope);
    if (l.kind == LENGTH_KIND_NECK_TAPER_CUTTING && neck + gCutShankStartHeight < h) AddRing(gCutShankRadius, h);
  } else if (l.kind == LENGTH_KIND_NECK || l.kind == LENGTH_KIND_NECK_CUTTING) {
    AddRing(gCutShankRadius, neck + taper);
    if (l.kind == LENGTH_KIND_NECK_CUTTING && neck + taper < h) AddRing(gCutShankRadius, h);
  }
  if (l.kind == LENGTH_KIND_NECK_CUTTING || l.kind == LENGTH_KIND_NECK_TAPER_CUTTING)
    gToolCutRingCount = gToolRingCount;
}

void AddClosingAndHolder(const ArborRecord &arbor) {
  const double L = gCurToolLength.length, radius = LastRadius();
  if (arbor.present) {
    AddRing(radius, gArborProfileHeights[0]);
    gToolShankRingCount = gToolRingCount;
  } else {
    double top = gCurToolLength.kind == LENGTH_KIND_NONE ? 6 * radius : L;
    if (top > LastHeight()) AddRing(radius, top);
    gToolShankRingCount = gToolRingCount;
    return;
  }
  int steps = arbor.stepCount < 0 ? 0 : arbor.stepCount > ARBOR_MAX_STEPS ? ARBOR_MAX_STEPS : arbor.stepCount;
  const double *heights = gArborProfileHeights;
  if (arbor.kind == ARBOR_KIND_ARBOR3) {
    AddRing(arbor.diameters[0] / 2.0, L);
    for (int i = 0; i < steps; i++) {
      if (arbor.stepCodes[i] == 0) AddRing(arbor.diameters[i] / 2.0, heights[i + 1]);
      AddRing(arbor.diameters[i + 1] / 2.0, heights[i + 1]);
    }
  } else {
    for (int i = 0; i < steps; i++) {
      if (!(arbor.diameters[i] > 0)) continue;
      if (arbor.kind == ARBOR_KIND_ARBOR) AddRing(arbor.diameters[i] / 2.0, heights[i]);
      AddRing(arbor.diameters[i] / 2.0, heights[i + 1]);
    }
  }
}

}  // namespace

void BuildToolProfile(ArborRecord arbor) {
  if (gBatchMode || !BuffersReady()) return;
  const ToolRecord &t = gCurTool;
  gToolRingCount = 0;
  AddRing(0, 0);
  if (t.kind == TOOL_KIND_VERTICAL) AddRing(gCutCornerCentreRadius - t.verticalValue, 0);
  if (t.kind == TOOL_KIND_RADIUS) {
    AddRadiusMillRings();
  } else if (t.kind == TOOL_KIND_OVAL) {
    AddOvalRings();
  } else {
    const double e = gCutCornerCentreRadius, tip = gCutTipRadius;
    if (e > 0) {
      if (tip > 0) {
        AddRing(tip, 0);
        AddRing(e, (e - tip) * gCutBottomSlope);
      } else {
        AddRing(e, e * gCutBottomSlope);
      }
    }
    if (e < gCutSideStartRadius) AddCornerArc();
  }
  if (t.kind != TOOL_KIND_RADIUS) {
    if (gCutSideStartRadius < gCutRadius) AddRing(gCutRadius, gCutSideSlope * gCutRadius + gCutSideOffset);
    if (LastHeight() < t.cuttingLength) {
      int32_t k = gCurToolLength.kind;
      int neckKind = k == LENGTH_KIND_NECK || k == LENGTH_KIND_NECK_TAPER || k == LENGTH_KIND_NECK_CUTTING ||
                     k == LENGTH_KIND_NECK_TAPER_CUTTING;
      AddRing(gCutRadius, neckKind ? std::fmin(t.cuttingLength, gCurToolLength.neckLength) : t.cuttingLength);
    }
  }
  gToolCutRingCount = gToolRingCount;
  AddNeckAndShank();
  AddClosingAndHolder(arbor);

  for (int32_t i = 0; i < gToolRingCount; i++)
    for (int32_t j = 0; j < TOOL_RING_POINTS; j++) {
      double a = 10.0 * j * 0.0174532925199433;
      gToolRingX[i * TOOL_RING_POINTS + j] = gToolRingRadius[i] * std::cos(a);
      gToolRingY[i * TOOL_RING_POINTS + j] = gToolRingRadius[i] * std::sin(a);
    }
  gToolScreenYOffset = gToolRingCount * TOOL_RING_POINTS;
  gRingPointBox.valid = 0;
}

int HasMountedAttachment() {
  return gAttachmentCount > 0 && gCurAttachment.square && gCurAttachment.sectionCount > 0;
}

void ProjectToolOutline(const double position[3]) {
  if (gBatchMode || !BuffersReady() || gToolRingCount < 1) return;
  double bx = position[0] + gActiveWorkOffset[0] - gWorkOriginX;
  double by = position[1] + gActiveWorkOffset[1] - gWorkOriginY;
  double bz = position[2] + gActiveWorkOffset[2] - gCurToolShift;
  // ProjectPointShort's arithmetic step for step (so every point is the same),
  // with the view tests made once, a loop of plain arithmetic per kind of
  // view and the across/into values of a ring kept for the next ring of the
  // same radius: this runs at every cutting step.
  const double c = gCosTurn, s = gSinTurn, scale = gViewScale, e = gEyeDistance;
  const int top = gViewTilt == 0.0, side = !top && gViewTilt == 90.0;
  const int perspective = !top && !side && gPerspective && gViewTurn != 0.0 && gViewTurn != 90.0 &&
                          gViewTurn != 180.0 && gViewTurn != 270.0;
  double across[TOOL_RING_POINTS], into[TOOL_RING_POINTS];
  int16_t *sx = gToolScreenPoints, *sy = gToolScreenPoints + gToolScreenYOffset;
  int32_t minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
  auto widenX = [&](int32_t x) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  };
  auto widenY = [&](int32_t y) {
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (int32_t i = 0; i < gToolRingCount; i++) {
    const int32_t first = i * TOOL_RING_POINTS;
    const int sameRadius = i > 0 && gToolRingRadius[i] == gToolRingRadius[i - 1];
    // A ring of radius 0 is one point 36 times over (x + 0 is x).
    const int32_t points = gToolRingRadius[i] == 0 ? 1 : TOOL_RING_POINTS;
    if (!sameRadius)
      for (int32_t j = 0; j < points; j++) {
        double u = (bx + gToolRingX[first + j]) - gRotCentre[0], v = (by + gToolRingY[first + j]) - gRotCentre[1];
        across[j] = u * c - v * s;
        into[j] = u * s + v * c;
      }
    const double h = (bz + gToolRingHeight[i]) - gRotCentre[2];
    int16_t *ox = sx + first, *oy = sy + first;
    const double cx = gScreenCentre[0], cy = gScreenCentre[1];
    // Without perspective x (and in the top view y) does not depend on the
    // height: a ring of the last one's radius has its points. Copied and
    // repeated points add nothing to the box.
    if (sameRadius && !perspective) {
      memcpy(ox, ox - TOOL_RING_POINTS, sizeof(int16_t) * TOOL_RING_POINTS);
      if (top) memcpy(oy, oy - TOOL_RING_POINTS, sizeof(int16_t) * TOOL_RING_POINTS);
    } else if (!perspective) {
      for (int32_t j = 0; j < points; j++) widenX(ox[j] = ClampShort(cx + scale * across[j]));
    }
    if (top) {
      if (!sameRadius)
        for (int32_t j = 0; j < points; j++) widenY(oy[j] = ClampShort(cy - scale * into[j]));
    } else if (side) {
      const int16_t y = ClampShort(cy - scale * h);
      for (int32_t j = 0; j < points; j++) oy[j] = y;
      widenY(y);
    } else if (!perspective) {
      const double ct = gCosTilt, st = gSinNegTilt;
      for (int32_t j = 0; j < points; j++) widenY(oy[j] = ClampShort(cy - scale * (ct * into[j] - st * h)));
    } else {
      for (int32_t j = 0; j < points; j++) {
        double a = across[j], w = into[j];
        double q = gCosTilt * w - gSinNegTilt * h;
        double f = e * scale / (e - (gCosTilt * h + gSinNegTilt * w));
        widenX(ox[j] = ClampShort(cx + f * a));
        widenY(oy[j] = ClampShort(cy - f * q));
      }
    }
    for (int32_t j = points; j < TOOL_RING_POINTS; j++) {
      ox[j] = ox[0];
      oy[j] = oy[0];
    }
  }
  gRingPointBox = RingPointBox{minX, maxX, minY, maxY, 1};
  if (!HasMountedAttachment()) return;
  double z = bz + gToolRingHeight[gToolRingCount - 1];
  int sections = std::min<int32_t>(gCurAttachment.sectionCount, ATTACHMENT_MAX_SECTIONS);
  static const int kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int s = 0; s < sections; s++) {
    double a = gCurAttachmentRadii[s], top = z + gCurAttachment.lengths[s];
    for (int c = 0; c < 4; c++) {
      ScreenPoint *p = &gAttachmentScreenPoints[8 * s];
      double x = bx + kSigns[c][0] * a, y = by + kSigns[c][1] * a;
      ProjectPointInt(x, y, z, &p[c].x, &p[c].y);
      ProjectPointInt(x, y, top, &p[4 + c].x, &p[4 + c].y);
    }
    z = top;
  }
}

void ComputeToolScreenBox() {
  if (gBatchMode || !BuffersReady() || gToolRingCount < 1) return;
  const int16_t *sx = gToolScreenPoints, *sy = gToolScreenPoints + gToolScreenYOffset;
  int attachment = HasMountedAttachment();
  int sections = std::min<int32_t>(gCurAttachment.sectionCount, ATTACHMENT_MAX_SECTIONS);
  if (gViewTilt == 0.0) {
    int32_t half = (int32_t)std::trunc(gViewScale * gToolRingRadius[gToolRingCount - 1]);
    if (attachment) {
      // The squares turn with the view: a corner lies up to a (|cos| + |sin|)
      // from the axis along x and y, and a lower section may be the widest.
      double widest = 0.0;
      for (int s = 1; s <= sections; s++) widest = std::max(widest, gAttachmentProfileRadii[s]);
      const double reach = widest * (std::fabs(gCosTurn) + std::fabs(gSinTurn));
      int32_t a = (int32_t)std::trunc(gViewScale * reach + 1.0);
      if (a > half) half = a;
    }
    gToolBoxMinX = sx[0] - half;
    gToolBoxMaxX = sx[0] + half;
    gToolBoxMinY = sy[0] - half;
    gToolBoxMaxY = sy[0] + half;
    return;
  }
  int32_t minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
  if (gRingPointBox.valid) {
    minX = gRingPointBox.minX;
    maxX = gRingPointBox.maxX;
    minY = gRingPointBox.minY;
    maxY = gRingPointBox.maxY;
  } else {
    for (int32_t k = 0; k < gToolScreenYOffset; k++) {
      minX = std::min<int32_t>(minX, sx[k]);
      maxX = std::max<int32_t>(maxX, sx[k]);
      minY = std::min<int32_t>(minY, sy[k]);
      maxY = std::max<int32_t>(maxY, sy[k]);
    }
  }
  if (attachment)
    for (int k = 0; k < 8 * sections; k++) {
      const ScreenPoint &p = gAttachmentScreenPoints[k];
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  gToolBoxMinX = minX;
  gToolBoxMaxX = maxX;
  gToolBoxMinY = minY;
  gToolBoxMaxY = maxY;
}

int ToolBandPen(int band) {
  if (band < 0 || band > gToolRingCount - 2) return TOOL_PEN_NONE;
  if (gCurTool.kind == TOOL_KIND_RADIUS) {
    int top = gCurTool.cornerRadius < gCurTool.cornerCentreHeight ? 1 : 0;
    if (band <= top) return TOOL_PEN_SIDE;
    if (band >= gToolShankRingCount - 2) return TOOL_PEN_ARBOR;
    return band < gToolCutRingCount - 1 ? TOOL_PEN_CUT : TOOL_PEN_SIDE;
  }
  if (gCurTool.kind == TOOL_KIND_VERTICAL && band == 0) return TOOL_PEN_NONE;
  if (band >= gToolShankRingCount - 1) return TOOL_PEN_ARBOR;
  return band < gToolCutRingCount - 1 ? TOOL_PEN_CUT : TOOL_PEN_SIDE;
}

int ToolRestoreRect(ScreenRect *rect) {
  ScreenRect r{std::max(gToolBoxMinX, gViewRect.left), std::max(gToolBoxMinY, gViewRect.top),
               std::min(gToolBoxMaxX, gViewRect.right), std::min(gToolBoxMaxY + 2, gViewRect.bottom)};
  *rect = r;
  return r.right >= r.left && r.bottom >= r.top;
}

void RefreshToolPenAndOutline(const ArborRecord *tableArbor) {
  if (gBatchMode) return;
  RefreshToolPen();
  BuildToolProfile(tableArbor ? *tableArbor : ArborRecord{});
}

void ResetToolOutlineState() {
  gToolRingCount = gToolCutRingCount = gToolShankRingCount = 0;
  gToolRingPoints = TOOL_RING_POINTS;
  gToolScreenYOffset = 0;
  for (ScreenPoint &p : gAttachmentScreenPoints) p = ScreenPoint{0, 0};
  gToolBoxMinX = gToolBoxMinY = 9999;
  gToolBoxMaxX = gToolBoxMaxY = -9999;
  gRingPointBox.valid = 0;
}
