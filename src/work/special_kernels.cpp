// Radius-mill and scribing kernels.
//
// The radius mill follows the cutting step and the row-band kernel node for
// node, on one thread and in row order, with its own profile: a flat centre
// f above the tip and a torus ring below it. Because the profile falls again
// toward the axis, a half row may pass over nodes under the running profile
// value only once it has reached the ring's outer part, where the profile
// rises monotonically.
//
// The scribing tool lowers the nodes of a disc of its radius to the snapshot
// height minus its cutting length, so going over a groove twice never deepens
// it. Without the snapshot buffers there is nothing to measure from, and
// scribing from the current heights would deepen the groove at every step;
// such a step scribes nothing.
#include "work/special_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_steps.h"
#include "nc/alarms.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_source.h"
#include "nc/tool_usage.h"
#include "port/port.h"
#include "view/dirty_redraw.h"
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/projection.h"
#include "work/work_grid.h"

static int32_t gScribeRefusalShown = 0;
static double gRadiusMillTip[3];

int32_t HolderProfileHeight(double d2, double adx, double ady, double *height) {
  const double *H = gArborProfileHeights, *R = gArborProfileRadii;
  int steps = std::max(0, std::min((int)gCurToolArbor.stepCount, (int)ARBOR_MAX_STEPS));
  if (gCurToolArbor.present && d2 <= gArborTopRadiusSq) {
    double r = std::sqrt(d2);
    if (gCurToolArbor.kind == ARBOR_KIND_ARBOR3) {
      for (int i = 1; i <= steps + 1; i++) {
        if (d2 > R[i] * R[i]) continue;
        if (i == 1) *height = H[0];
        else if (gCurToolArbor.stepCodes[i - 2] == 0) *height = H[i - 1];
        else *height = H[i - 2] + (H[i - 1] - H[i - 2]) * (r - R[i - 1]) / (R[i] - R[i - 1]);
        return HOLDER_ZONE_ARBOR;
      }
      return HOLDER_ZONE_NONE;
    }
    if (gCurToolArbor.kind == ARBOR_KIND_ARBOR2 && d2 <= R[0] * R[0]) {
      *height = H[0];
      return HOLDER_ZONE_ARBOR;
    }
    for (int i = 1; i <= steps; i++) {
      if (d2 > R[i] * R[i]) continue;
      *height = H[i - 1];
      if (gCurToolArbor.kind == ARBOR_KIND_ARBOR2) *height += (H[i] - H[i - 1]) * (r - R[i - 1]) / (R[i] - R[i - 1]);
      return HOLDER_ZONE_ARBOR;
    }
    return HOLDER_ZONE_NONE;
  }
  if (!gCheckAttachment) return HOLDER_ZONE_NONE;
  if (adx > gAttachmentTopHalfWidth || ady > gAttachmentTopHalfWidth) return HOLDER_ZONE_NONE;
  int sections = std::max(0, std::min((int)gCurAttachment.sectionCount, 5));
  for (int i = 1; i <= sections; i++) {
    if (adx <= gAttachmentProfileRadii[i] && ady <= gAttachmentProfileRadii[i]) {
      *height = gAttachmentProfileHeights[i - 1];
      return HOLDER_ZONE_ATTACHMENT;
    }
  }
  return HOLDER_ZONE_NONE;
}

// ---- radius mill ------------------------------------------------------------

namespace {

enum MillZone { MILL_CUTTER, MILL_TAPER, MILL_HOLDER };

int IsLength3() {
  return gCurToolLength.kind == LENGTH_KIND_NECK_TAPER || gCurToolLength.kind == LENGTH_KIND_NECK_TAPER_CUTTING;
}

// Profile above the tip inside the cutting edge: the flat centre, else the
// ring around the corner centre (clamped where the ring has risen to it).
double RadiusMillHeight(double d2) {
  if (d2 <= gCutRadiusToolCentreSq) return gCurTool.cornerCentreHeight;
  double t = gCutBottomEndRadius - std::sqrt(d2);
  double q = std::max(gCutCornerRadiusSq - t * t, 0.0);
  return gCutCornerCentreHeight - std::sqrt(q);
}

// The taper between the cutter and the shank, above the tip.
double TaperHeight(double d2) {
  double r = std::sqrt(d2);
  double N = gCurToolLength.neckLength;
  if (IsLength3() && d2 > gCutNeckTopRadiusSq)
    return N + gCurToolLength.taperLength + gCutTaperSlope * (r - gCutNeckTopRadius);
  return N + (IsLength3() ? gCutNeckSlope : gCutTaperSlope) * (r - gCutRadius);
}

// ARBOR CHECK OUTPUT: how far the tool must stick out, and how long its neck
// must be, for the node to clear the holder and the taper.
void MeasureRequirement(int zone, double d2, double z, double h, double T) {
  if (zone == MILL_HOLDER) {
    if (!gCurToolArbor.present) return;
    double lowered = z + gNeededExtraLength - gArborProfileHeights[0];
    if (lowered < h) gNeededExtraLength += h - lowered;
    return;
  }
  double r = std::sqrt(d2);
  int length3 = IsLength3();
  bool beyondNeck = length3 && d2 > gCutNeckTopRadiusSq;
  double u = r - (beyondNeck ? gCutNeckTopRadius : gCutRadius);
  double v = gNeededUnderHeadLength;
  if (length3 && !beyondNeck) {
    if (d2 > gCutGridRadiusSq) v += (u - gCutGridAllowance) * gCutNeckSlope;
  } else if (beyondNeck) {
    v += gCurToolLength.taperLength;
    if (d2 > gCutNeckGridRadiusSq) v += (u - gCutNeckGridAllowance) * gCutTaperSlope;
  } else if (d2 > gCutGridRadiusSq) {
    v += (u - gCutGridAllowance) * gCutTaperSlope;
  }
  if (T + v < h) gNeededUnderHeadLength += h - (T + v);

  double N = gCurToolLength.neckLength;
  if (gArborLengthLimit < 0 || !(T + N + gCutTaperSlope * (r - gCutRadius) < h)) return;
  if (length3) {
    double w;
    if (gCurToolLength.neckAngle <= 0) {
      w = (gCutRadius - r) * gCutTaperSlope + h - T - N;
    } else {
      double divisor = gCutNeckSlope - gCutTaperSlope;
      // Equal slopes make neck and taper one cone that already touches.
      if (T + N + gCutNeckSlope * (r - gCutRadius) < h || divisor == 0) {
        gArborLengthLimit = -1.0;
        return;
      }
      w = ((gCutShankRadius - r) * gCutTaperSlope + h - T - N - (gCutShankRadius - gCutRadius) * gCutTaperSlope) /
          divisor * gCutNeckSlope;
    }
    gArborLengthLimit = std::max(gArborLengthLimit, w);
    return;
  }
  double f = T + N + gNeededTaperSlope * u;
  if (f < h) {
    if (u == 0) {
      gArborLengthLimit = -1.0;
      return;
    }
    gNeededTaperSlope += (h - f) / u;
    gArborLengthLimit = (gCutShankRadius - gCutRadius) * gNeededTaperSlope;
  }
}

double MillScanRadius(double tipZ, int clearance) {
  const double *H = gArborProfileHeights;
  if (gCheckAttachment && gArborCheck >= 1) {
    for (int i = std::min((int)gCurAttachment.sectionCount, 5) - 1; i >= 0; i--) {
      double lower = gArborCheck == 1 ? gNeededExtraLength + gAttachmentProfileHeights[i] + tipZ - H[0]
                                      : tipZ + gAttachmentProfileHeights[i];
      if (lower < gWorkTopZ) return gAttachmentProfileRadii[i + 1];
    }
  }
  if (gCurToolArbor.present && gArborCheck >= 1) {
    for (int i = std::min((int)gCurToolArbor.stepCount, (int)ARBOR_MAX_STEPS); i >= 1; i--) {
      double lower = gArborCheck == 1 ? gNeededExtraLength + H[i - 1] + tipZ - H[0] : tipZ + H[i - 1];
      if (lower < gWorkTopZ) {
        if (gCurToolArbor.kind == ARBOR_KIND_ARBOR3 && gCurToolArbor.stepCodes[i - 1] != 0)
          return gArborProfileRadii[i + 1];
        return gArborProfileRadii[i];
      }
    }
  }
  if (gArborCheck != 0) return clearance && gCutRadius == gCutShankRadius ? gCutClearRadius : gCutShankRadius;
  return clearance ? gCutClearRadius : gCutRadius;
}

struct MillStep {
  double X, Y, T;
  double dx, dy;  // the step's increments
  int sweep;
  int clearance;
  float heightLimit;
  int rapidCut, volumeOn, taperException, draw, vertical;
  double mx, my;
  double stopSq;
  int lastCol, lastRow;
  float *heights;
  uint8_t *attrs;
  int32_t *lines;
};

// The node at its new height on the screen; the dirty rectangle takes the new
// point and, for a node the display draws, the old one too.
void ReprojectNode(int32_t idx, int col, int row, float z, bool displayRow, int lastCol) {
  int16_t *sx = &gScreenXY[idx], *sy = &gScreenXY[gGridCellCount + idx];
  int32_t oldX = *sx, oldY = *sy;
  ProjectPointShort(gCellCoord[col], gCellCoord[row], z, sx, sy);
  gDirtyMinX = std::min(gDirtyMinX, (int32_t)*sx);
  gDirtyMaxX = std::max(gDirtyMaxX, (int32_t)*sx);
  gDirtyMinY = std::min(gDirtyMinY, (int32_t)*sy);
  gDirtyMaxY = std::max(gDirtyMaxY, (int32_t)*sy);
  int block = gDrawBlockCells > 0 ? gDrawBlockCells : 1;
  if (displayRow && (col % block == 0 || col == lastCol)) {
    gDirtyMinX = std::min(gDirtyMinX, oldX);
    gDirtyMaxX = std::max(gDirtyMaxX, oldX);
    gDirtyMinY = std::min(gDirtyMinY, oldY);
    gDirtyMaxY = std::max(gDirtyMaxY, oldY);
  }
}

void Contact(double d2, double z, double T) { RecordContactExtent(d2, z, T); }

void Mark(int32_t idx, int col, int row) {
  MarkCellPatch(idx, col, row);
  gCellMarkState = 2;
}

// The cut side of a node at tip offsets (ox, oy); updates the step's code.
uint8_t CutSideBits(const MillStep &s, double ox, double oy) {
  int32_t code;
  uint8_t bits;
  if (s.vertical) {
    code = CUT_SIDE_VERTICAL;
    bits = CELL_ATTR_VERTICAL_CUT;
  } else {
    double c = s.mx * oy - s.my * ox;
    code = c < 0 ? CUT_SIDE_UP : c > 0 ? CUT_SIDE_DOWN : CUT_SIDE_MIXED;
    bits = c < 0 ? CELL_ATTR_UP_CUT : c > 0 ? CELL_ATTR_DOWN_CUT : 0;
  }
  gMoveCutSide = CombineCutSide(gMoveCutSide, code);
  return bits;
}

void MillHalfRow(const MillStep &s, int row, double ry, bool displayRow, float rowWeight, int start, int end,
                 int stepDir, bool behindX) {
  const int nx = gCutParams.rowStride;
  const double *coord = gCellCoord;
  const bool sweptY = (s.sweep == CUT_SWEEP_POS_Y && ry >= 0) || (s.sweep == CUT_SWEEP_NEG_Y && ry <= 0);
  const bool sweptX = behindX && (s.sweep == CUT_SWEEP_POS_X || s.sweep == CUT_SWEEP_NEG_X);
  const double T = s.T;
  double P = T;
  bool ringReached = false;
  for (int col = start; stepDir > 0 ? col <= end : col >= end; col += stepDir) {
    const int32_t idx = row * nx + col;
    const double h = s.heights[idx];
    const double ox = s.X - coord[col];  // signed, for the cut side
    const double cx = std::fabs(ox);
    double d2;
    if (sweptY && cx >= gCutBottomEndRadius && std::fabs(ry) < std::fabs(s.dy)) d2 = cx * cx;
    else if (sweptX && std::fabs(ry) >= gCutBottomEndRadius && cx < std::fabs(s.dx)) d2 = ry * ry;
    else d2 = cx * cx + ry * ry;
    // The skip below holds only once the profile rises monotonically.
    const bool mayPass = ringReached || (sweptX && cx < std::fabs(s.dx));
    if (d2 >= gCutCornerCentreRadiusSq) ringReached = true;

    if (s.clearance) {
      double e = std::max(std::sqrt(d2) - gToolClearance, 0.0);
      if (e * e <= gCutRadiusSq) {
        double zc = (float)(T + RadiusMillHeight(e * e));
        if (h > zc) {
          gClearanceResult = 1;
          Contact(d2, zc, T);
        } else if (gOptimizeOutput && h > zc - 0.1) {
          if (gClearanceResult != 1) gClearanceResult = 2;
          Contact(d2, zc, T);
        } else if (gClearanceResult != 0) {
          Contact(d2, zc, T);
        }
      }
    }
    if (!gCheckAttachment && d2 > s.stopSq) break;
    if (mayPass && h <= P && !(s.taperException && d2 > gCutRadiusSq && d2 <= gCutShankRadiusSq)) continue;

    int zone = MILL_CUTTER;
    double zd;
    if (d2 <= gCutRadiusSq) {
      zd = T + RadiusMillHeight(d2);
    } else if (d2 <= gCutShankRadiusSq) {
      zone = MILL_TAPER;
      zd = T + TaperHeight(d2);
    } else {
      double above;
      if (!HolderProfileHeight(d2, cx, std::fabs(ry), &above)) continue;
      zone = MILL_HOLDER;
      zd = T + above;
    }
    if (zone != MILL_CUTTER && gArborCheck == 0) continue;
    const float z = (float)zd;
    P = z;
    if (zone != MILL_CUTTER && gArborCheck == 1) {
      MeasureRequirement(zone, d2, z, h, T);
      continue;
    }
    if (!(z < h)) continue;

    uint8_t a = s.attrs[idx];
    if (gFastRun) {
      a = gCurPenCode;
    } else {
      a = (uint8_t)((a & (uint8_t)~CELL_ATTR_CUT_MASK) | CutSideBits(s, ox, ry));
      a = (uint8_t)((a & 0xB0) | gCurPenCode);
    }
    s.attrs[idx] = a;
    if (s.lines) StampLineNumber(&s.lines[idx]);
    gMoveCutSomething = 1;
    if (gOffsetAlarmPenki && gAlarmRaised) MarkCellPatch(idx, col, row);

    bool leaveUncut = false;
    if (zone != MILL_CUTTER) {
      if (gArborCheck == 2) {
        s.attrs[idx] |= CELL_ATTR_PENKI;
      } else {
        Mark(idx, col, row);
        if (zone == MILL_TAPER) gTaperHit = 1;
        else if (d2 <= gArborTopRadiusSq) gArborHit = 1;
        else gAttachmentHit = 1;
        Contact(d2, z, T);
      }
    } else if (s.rapidCut) {
      Mark(idx, col, row);
      Contact(d2, z, T);
    } else {
      if (gChipWidthCheck >= 1 && d2 < gCutRadiusToolCentreSq) {
        if (gChipWidthCheck == 1) {
          gMaxCentreHeight = std::max(gMaxCentreHeight, h - z);
          leaveUncut = true;
        } else {
          Mark(idx, col, row);
          gOverChipHit = 1;
          Contact(d2, z, T);
        }
      }
      if (gHeightCheck == 1) {
        gMaxCutHeight = std::max(gMaxCutHeight, h - T);
      } else if (gHeightCheck >= 2 && h > s.heightLimit) {
        Mark(idx, col, row);
        gOverLengthHit = 1;
        Contact(d2, z, T);
      }
    }
    if (leaveUncut) continue;

    if (s.volumeOn) {
      float w = rowWeight;
      if (col == 0 || col == s.lastCol) w *= 0.5f;
      float depth = (float)(h - z);
      float v = depth * w;
      if (gVolumeWeightOn && depth > gVolumeWeightMinDepth && gCutRadius - std::sqrt(d2) < gVolumeWeightBand)
        v = (float)(v * gVolumeWeightFactor);
      gMoveRemovedVolume += v;
      if (gVValueTorque) gMoveRemovedTorque += (float)(std::sqrt(d2) * v);
    }
    if (gBatchMode) {
      s.heights[idx] = z;
      continue;
    }
    if (idx == gWatchedCellIndex && (!gWatchedSurfaceOnly || (float)h == gWatchedCellHeight)) gWatchedCellCut = 1;
    s.heights[idx] = z;
    if (s.draw) ReprojectNode(idx, col, row, z, displayRow, s.lastCol);
  }
}

// The step's tip in grid-local coordinates; false when it is not finite.
bool PlaceTip(double tip[3]) {
  for (int i = 0; i < 3; i++) tip[i] = gActiveWorkOffset[i] + gCutStepPoint[i];
  if (gAxisIndexZ >= 0 && gAxisIndexZ < 3) tip[gAxisIndexZ] -= gCurToolShift;
  return std::isfinite(tip[0]) && std::isfinite(tip[1]) && std::isfinite(tip[2]);
}

}  // namespace

void CutRadiusMillMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX,
                       int lastY, double pitch, double cellArea, int runMode, int stepIndex, int sweepMode,
                       double dx, double dy) {
  ResetStepResults(runMode, stepIndex);
  double *tip = gRadiusMillTip;
  if (!heights || !attrs || !gCellCoord || !PlaceTip(tip)) return;
  MillStep s;
  s.X = tip[0], s.Y = tip[1], s.T = tip[2];
  s.heightLimit = gHeightCheck ? (float)(s.T + gCurTool.cuttingLength) : 0.0f;
  if (s.T > gWorkTopZ) return;

  s.clearance = gOptimizeOutput || (gCurrentMove.motion == 0 && !gFastRun && gToolClearanceMode != 0);
  double radius = MillScanRadius(s.T, s.clearance);
  int x0, x1, y0, y1;
  // The whole disc, not only the strip back to the previous tip: the ring
  // trailing the tip reaches nodes that the higher centre passed over.
  if (!ComputeCellRange(tip, radius, pitch, nx, ny, CUT_SWEEP_NONE, dx, dy, &x0, &x1, &y0, &y1)) return;
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, nx - 1), y1 = std::min(y1, ny - 1);
  double fc = std::floor(s.X / pitch);
  int c = (int)std::max(-1.0, std::min(fc, (double)nx));
  int scanLeft = c >= 0, scanRight = c + 1 <= nx - 1;
  int leftStart = std::min(c, nx - 1), rightStart = std::max(c + 1, 0);
  SetCutTargetMaps(heights, attrs, lineNumbers, nx, ny, lastX, lastY, cellArea);
  SetCutMoveParams(runMode, scanLeft, scanRight, x0, x1, leftStart, rightStart, s.clearance, tip,
                   s.T + gCutCornerCentreHeight, sweepMode, s.heightLimit);

  s.dx = dx, s.dy = dy;
  s.sweep = sweepMode;
  s.rapidCut = gRapidCutCheck >= 1 && (gCurrentMove.motion == 0 || gCurrentMove.feed >= gRapidFeedThreshold);
  int limitKind = gToolLimits && IsToolNumberInTable(gCurrentToolNo) ? gToolLimits[gCurrentToolNo].kind : 0;
  s.volumeOn = gOptimizeOutput || limitKind != 0;
  s.taperException = gArborCheck == 1 && gCurToolLength.kind >= 2 && gArborLengthLimit >= 0;
  s.draw = !gBatchMode && runMode != CUT_DRAW_NONE && gScreenXY;
  s.vertical = gControlPoint[0] == gPrevControlPoint[0] && gControlPoint[1] == gPrevControlPoint[1];
  s.mx = gControlPoint[0] - gPrevControlPoint[0];
  s.my = gControlPoint[1] - gPrevControlPoint[1];
  // The half-row stop must not end the row inside the clearance ring.
  s.stopSq = gArborTopRadiusSq;
  if (s.clearance) s.stopSq = std::max(s.stopSq, gCutClearRadius * gCutClearRadius);
  s.lastCol = lastX, s.lastRow = lastY;
  s.heights = heights, s.attrs = attrs, s.lines = lineNumbers;

  int block = gDrawBlockCells > 0 ? gDrawBlockCells : 1;
  for (int row = y0; row <= y1; row++) {
    float weight = (float)cellArea;
    if (row == 0 || row == lastY) weight *= 0.5f;
    bool displayRow = row == 0 || row == lastY || row % block == 0;
    double ry = s.Y - gCellCoord[row];
    if (scanLeft) MillHalfRow(s, row, ry, displayRow, weight, leftStart, x0, -1, sweepMode == CUT_SWEEP_POS_X);
    if (scanRight) MillHalfRow(s, row, ry, displayRow, weight, rightStart, x1, +1, sweepMode == CUT_SWEEP_NEG_X);
  }
  if (gMoveCutSomething) gWorkState = WORK_STATE_MODIFIED;
}

// ---- scribing -----------------------------------------------------------------

static void RefuseScribing() {
  if (gScribeRefusalShown || gBatchMode) return;
  gScribeRefusalShown = 1;
  if (gEnglishUi)
    ShowMessageBox("PAXLOM2000", "Scribing needs the work as it was before the run (DATA LEVEL 1 or 2).",
                   MSGBOX_OK | MSGBOX_TOPMOST);
  else
    ShowMessageBox("PAXLOM2000", "ケガキには切削前のワークデータが必要です（データ保持レベル 1 か 2）。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
}

void ScribeMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int runMode, int stepIndex) {
  if (gCurrentMove.motion == 0 || gCurrentMove.feed >= gRapidFeedThreshold) return;
  // A scribing step is a cut like any other: the run must not take it for
  // an air move because an earlier step's results are still standing.
  ResetStepResults(runMode, stepIndex);
  const float *reference = nullptr;
  if (gKeepReferenceLayer && gHeightsA && gHeightsB)
    reference = heights == gHeightsA ? gHeightsB : heights == gHeightsB ? gHeightsA : nullptr;
  if (!reference) {
    RefuseScribing();
    return;
  }
  double tip[3];
  if (!attrs || !gCellCoord || !PlaceTip(tip)) return;
  const int nx = gGridCountX, ny = gGridCountY;
  const double pitch = gWorkPitch;
  if (!(pitch > 0) || nx < 1 || ny < 1) return;
  const double X = tip[0], Y = tip[1];
  const double fx0 = std::ceil((X - gCutRadius) / pitch), fx1 = std::trunc((X + gCutRadius) / pitch);
  const double fy0 = std::ceil((Y - gCutRadius) / pitch), fy1 = std::trunc((Y + gCutRadius) / pitch);
  if (!(fx0 < nx) || !(fx1 >= 0) || !(fy0 < ny) || !(fy1 >= 0)) return;
  const int x0 = (int)std::max(fx0, 0.0), x1 = (int)std::min(fx1, (double)(nx - 1));
  const int y0 = (int)std::max(fy0, 0.0), y1 = (int)std::min(fy1, (double)(ny - 1));

  const double depth = gCurTool.cuttingLength;
  const bool penkiOnly = gCurToolPen == 0 && depth == 0;
  const bool draw = !gBatchMode && runMode != CUT_DRAW_NONE && gScreenXY;
  const int block = gDrawBlockCells > 0 ? gDrawBlockCells : 1;
  for (int row = y0; row <= y1; row++) {
    double weight = gCellArea;
    if (row == 0 || row == ny - 1) weight *= 0.5;
    const bool displayRow = row == 0 || row == ny - 1 || row % block == 0;
    const double dy = Y - gCellCoord[row];
    bool inside = false;
    for (int col = x0; col <= x1; col++) {
      const double dx = X - gCellCoord[col];
      if (dx * dx + dy * dy > gCutRadiusSq) {
        if (inside) break;
        continue;
      }
      inside = true;
      const int32_t idx = row * nx + col;
      // The scriber marks only where it reaches the surface it marks.
      if (tip[2] > reference[idx]) continue;
      const float h = heights[idx];
      const float t = (float)(reference[idx] - depth);
      if (!(t <= h)) continue;
      if (penkiOnly) attrs[idx] |= CELL_ATTR_PENKI;
      else attrs[idx] = gFastRun ? gCurPenCode : (uint8_t)((attrs[idx] & 0xB0) | gCurPenCode);
      if (lineNumbers) StampLineNumber(&lineNumbers[idx]);
      gWorkState = WORK_STATE_MODIFIED;
      gMoveCutSomething = 1;
      double w = (col == 0 || col == nx - 1) ? weight * 0.5 : weight;
      gMoveRemovedVolume += (h - t) * w;
      if (gBatchMode) {
        heights[idx] = t;
        continue;
      }
      if (idx == gWatchedCellIndex && (!gWatchedSurfaceOnly || h == gWatchedCellHeight)) gWatchedCellCut = 1;
      heights[idx] = t;
      if (draw) ReprojectNode(idx, col, row, t, displayRow, nx - 1);
    }
  }
}

void ResetSpecialKernelsState() {
  gScribeRefusalShown = 0;
  for (double &v : gRadiusMillTip) v = 0;
}
