// The row-band kernel: lowers the nodes of one band of rows to the profile of
// the current tool at one step, marks and checks what it cut, measures the
// tool requirement values and adds up removed volume and torque per row.
// cut_step.cpp prepares the step (gCutParams) and merges the bands; the
// radius-mill, scribing and fast-run kernels have their own files.
//
// Each half row runs outward from the tool axis, so the tool's profile never
// falls along it: a node not above the last profile computed is not cut and
// is passed over before its distance is even formed. Everything a band finds
// goes to its own CutBandResults; PENKI patches wait for the merge, because
// they reach into the rows of the neighbouring bands.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/controller.h"
#include "defs/tool_table.h"
#include "mainwnd/pending_cut.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"
#include "nc/move_gen.h"
#include "nc/pending_ncread.h"
#include "nc/tool_usage.h"
#include "app/pending_settings.h"
#include "view/dirty_redraw.h"
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/projection.h"
#include "work/work_grid.h"

namespace {

enum Zone { ZONE_CUTTER, ZONE_TAPER, ZONE_ARBOR, ZONE_ATTACHMENT, ZONE_OUT };

// Everything the nodes read, copied once per band so that the stores into
// the attribute bytes (which may alias anything) do not force reloads. The
// caller of a parallel step loads it and hands it to the workers in two
// parts: the step part, which changes at every step, in a few cache lines of
// its own, and the run part, which the workers copy again only when it has
// changed. Reading the globals themselves would cost a worker a cache miss
// on every line the caller wrote since the last step.
// What a band's results start from: the run's values at the step's start.
struct BandStart {
  int32_t toolNumber, overloadSide;
  double extraLength, underHeadLength, taperSlope, arborLengthLimit, cutHeight, chipWidth;
};

void LoadBandStart(BandStart *s) {
  s->toolNumber = gCurrentToolNo;
  s->overloadSide = gContactExtent.overloadSide;
  s->extraLength = gNeededExtraLength;
  s->underHeadLength = gNeededUnderHeadLength;
  s->taperSlope = gNeededTaperSlope;
  s->arborLengthLimit = gArborLengthLimit;
  s->cutHeight = gMaxCutHeight;
  s->chipWidth = gMaxChipWidth;
}

void StartBandResults(CutBandResults *r, const BandStart &s) {
  r->cutSomething = 0;
  r->cutSide = CUT_SIDE_NONE;
  r->overChipHit = r->overLengthHit = r->taperHit = r->arborHit = r->attachmentHit = 0;
  r->clearanceResult = 0;
  r->markState = 0;
  r->watchedCellCut = 0;
  r->dirtyMinX = r->dirtyMinY = 999999;
  r->dirtyMaxX = r->dirtyMaxY = -999999;
  ContactExtent empty = {s.toolNumber, s.overloadSide, 100000.0, 0, 0, 0, {0, 0, 0}};
  r->contactSeen = r->earlyContactSeen = 0;
  r->contact = r->earlyContact = empty;
  r->neededExtraLength = s.extraLength;
  r->neededUnderHeadLength = s.underHeadLength;
  r->neededTaperSlope = s.taperSlope;
  r->arborLengthLimit = s.arborLengthLimit;
  r->maxCutHeight = s.cutHeight;
  r->maxChipWidth = s.chipWidth;
  r->patches.clear();
}

struct KernelStep {
  double X, Y, T, C;
  double mx, my;
  float heightLimit;
  int32_t stamp;
  int sweep;
  int vertical;
  CutKernelParams params;
};

struct KernelRun {
  int fastRun, batch, optimize, volumeOn, rapidCut, draw;
  int alarmPatch;
  int taperException;
  int32_t watchedIndex;
  int watchedSurfaceOnly;
  float watchedHeight;
  int drawBlock;
  int volumeWeightOn;
  double weightMinDepth, weightBand, weightFactor;
  int torque;
  uint8_t pen;
  // tool
  int kind, lengthKind, length3, arborPresent, arborKind, arborSteps, checkAttachment, attachSections;
  int arborCheck, chipCheck, heightCheck;
  double recordCorner, diameter, neckLength, taperLength, neckAngle;
  double cornerRadius, cornerRadiusSq, cornerCentreRadiusSq, bottomEndRadius, sideStartRadiusSq;
  double tipRadius, tipRadiusSq, bottomSlope, sideSlope, sideOffset;
  double ovalHalfWidthSq, ovalHalfHeight, verticalRingSq;
  double cutRadius, cutRadiusSq, shankRadius, shankRadiusSq, taperSlope, neckSlope;
  double neckTopRadius, neckTopRadiusSq;
  double gridRadiusSq, gridAllowance, neckGridRadiusSq, neckGridAllowance;
  double clearance;
  double stopSq;
  const double *H, *R, *AH, *AR;
  const int32_t *stepCodes;
  double arborTopRadiusSq, attachTopHalfWidth;
  // grid and view
  const double *coord;
  int32_t cells;
  int16_t *screenXY;
  double *rowVolume, *rowTorque;
  int32_t rowSlots;
  BandStart start;
};

struct Kernel : KernelStep, KernelRun {
  const CutKernelParams *p;  // the params of the step part
};

void LoadKernel(Kernel &k) {
  k.params = gCutParams;
  const CutKernelParams *p = &k.params;
  k.p = p;
  k.X = p->toolTip[0];
  k.Y = p->toolTip[1];
  k.T = p->toolTip[2];
  k.C = p->cornerCentreZ;
  k.heightLimit = p->heightLimitZ;
  k.sweep = p->sweepMode;
  k.fastRun = gFastRun;
  k.batch = gBatchMode;
  k.optimize = gOptimizeOutput;
  k.draw = !gBatchMode && p->drawMode != CUT_DRAW_NONE && gScreenXY;
  k.volumeOn = CutVolumeCounted();
  k.rapidCut = gRapidCutCheck >= 1 && (gCurrentMove.motion == 0 || gCurrentMove.feed >= gRapidFeedThreshold);
  k.vertical = gControlPoint[0] == gPrevControlPoint[0] && gControlPoint[1] == gPrevControlPoint[1];
  k.mx = gControlPoint[0] - gPrevControlPoint[0];
  k.my = gControlPoint[1] - gPrevControlPoint[1];
  int32_t line = gSubLevel != 0 ? gNcLineCounter : gCurrentMove.lineNo;
  k.stamp = gMoveFromLookAhead ? -line : line;
  k.alarmPatch = gOffsetAlarmPenki && gAlarmRaised;
  k.watchedIndex = gWatchedCellIndex;
  k.watchedSurfaceOnly = gWatchedSurfaceOnly;
  k.watchedHeight = gWatchedCellHeight;
  k.drawBlock = gDrawBlockCells > 0 ? gDrawBlockCells : 1;
  k.volumeWeightOn = gVolumeWeightOn;
  k.weightMinDepth = gVolumeWeightMinDepth;
  k.weightBand = gVolumeWeightBand;
  k.weightFactor = gVolumeWeightFactor;
  k.torque = gVValueTorque;
  k.pen = gCurPenCode;

  k.kind = gCurTool.kind;
  k.lengthKind = gCurToolLength.kind;
  k.length3 = k.lengthKind == LENGTH_KIND_NECK_TAPER || k.lengthKind == LENGTH_KIND_NECK_TAPER_CUTTING;
  k.arborPresent = gCurToolArbor.present;
  k.arborKind = gCurToolArbor.kind;
  k.arborSteps = std::max(0, std::min((int)gCurToolArbor.stepCount, (int)ARBOR_MAX_STEPS));
  k.checkAttachment = gCheckAttachment;
  k.attachSections = std::max(0, std::min((int)gCurAttachment.sectionCount, 5));
  k.arborCheck = gArborCheck;
  k.chipCheck = gChipWidthCheck;
  k.heightCheck = gHeightCheck;
  k.recordCorner = gCurTool.cornerRadius;
  k.diameter = gCurTool.diameter;
  k.neckLength = gCurToolLength.neckLength;
  k.taperLength = gCurToolLength.taperLength;
  k.neckAngle = gCurToolLength.neckAngle;
  k.cornerRadius = gCutCornerRadius;
  k.cornerRadiusSq = gCutCornerRadiusSq;
  k.cornerCentreRadiusSq = gCutCornerCentreRadiusSq;
  k.bottomEndRadius = gCutBottomEndRadius;
  k.sideStartRadiusSq = gCutSideStartRadiusSq;
  k.tipRadius = gCutTipRadius;
  k.tipRadiusSq = gCutTipRadiusSq;
  k.bottomSlope = gCutBottomSlope;
  k.sideSlope = gCutSideSlope;
  k.sideOffset = gCutSideOffset;
  k.ovalHalfWidthSq = gCutOvalHalfWidthSq;
  k.ovalHalfHeight = gCutOvalHalfHeight;
  k.verticalRingSq = gCutVerticalRingSq;
  k.cutRadius = gCutRadius;
  k.cutRadiusSq = gCutRadiusSq;
  k.shankRadius = gCutShankRadius;
  k.shankRadiusSq = gCutShankRadiusSq;
  k.taperSlope = gCutTaperSlope;
  k.neckSlope = gCutNeckSlope;
  k.neckTopRadius = gCutNeckTopRadius;
  k.neckTopRadiusSq = gCutNeckTopRadiusSq;
  k.gridRadiusSq = gCutGridRadiusSq;
  k.gridAllowance = gCutGridAllowance;
  k.neckGridRadiusSq = gCutNeckGridRadiusSq;
  k.neckGridAllowance = gCutNeckGridAllowance;
  k.clearance = gToolClearance;
  k.H = gArborProfileHeights;
  k.R = gArborProfileRadii;
  k.AH = gAttachmentProfileHeights;
  k.AR = gAttachmentProfileRadii;
  k.stepCodes = gCurToolArbor.stepCodes;
  k.arborTopRadiusSq = gArborTopRadiusSq;
  k.attachTopHalfWidth = gAttachmentTopHalfWidth;
  // The half-row stop must not end the row inside the clearance ring.
  k.stopSq = gArborTopRadiusSq;
  if (p->clearanceCheck) {
    double e = gCutRadius + gToolClearance;
    k.stopSq = std::max(k.stopSq, e * e);
  }
  // A node of the taper zone still feeds the requirement values when its
  // height is under the running profile; the NG state is the step's start
  // state so that every band decides alike.
  k.taperException = gArborCheck == 1 && k.lengthKind >= 2 && gArborLengthLimit >= 0;

  k.coord = gCellCoord;
  k.cells = gGridCellCount;
  k.screenXY = gScreenXY;
  k.rowVolume = gCutRowVolume.data();
  k.rowTorque = gCutRowTorque.data();
  k.rowSlots = (int32_t)std::min(gCutRowVolume.size(), gCutRowTorque.size());
  LoadBandStart(&k.start);
}

// Profile of the cutting part (tip, corner and side zones) at d2 <= cutRadiusSq.
inline double CutterZ(const Kernel &k, double d2) {
  if (d2 <= k.cornerCentreRadiusSq) {
    if (k.bottomSlope == 0) return k.T;
    if (k.kind == TOOL_KIND_OVAL) {
      if (d2 >= k.ovalHalfWidthSq) return k.T + k.ovalHalfHeight;
      return k.T + k.ovalHalfHeight * (1 - std::sqrt(1 - d2 / k.ovalHalfWidthSq));
    }
    if (k.tipRadius == 0) return k.T + std::sqrt(d2) * k.bottomSlope;
    if (d2 > k.tipRadiusSq) return k.T + (std::sqrt(d2) - k.tipRadius) * k.bottomSlope;
    return k.T;
  }
  if (d2 <= k.sideStartRadiusSq) {
    double rho = k.cornerRadius;
    if (k.bottomEndRadius == 0) return d2 < k.cornerRadiusSq ? k.C - std::sqrt(k.cornerRadiusSq - d2) : k.C;
    double r = std::sqrt(d2);
    if (k.recordCorner <= 0) {
      double t = rho - r + k.bottomEndRadius;
      return t >= rho ? k.C - rho : k.C - rho + std::sqrt(k.cornerRadiusSq - t * t);
    }
    double t = r - k.bottomEndRadius;
    return t >= rho ? k.C : k.C - std::sqrt(k.cornerRadiusSq - t * t);
  }
  return k.T + std::sqrt(d2) * k.sideSlope + k.sideOffset;
}

// Zone and profile beyond the cutting part; false when the node cannot be cut.
inline bool OuterZ(const Kernel &k, double d2, double adx, double ady, int *zone, double *z) {
  if (d2 <= k.shankRadiusSq) {
    double r = std::sqrt(d2);
    *zone = ZONE_TAPER;
    if (k.length3 && d2 > k.neckTopRadiusSq)
      *z = k.T + k.neckLength + k.taperLength + k.taperSlope * (r - k.neckTopRadius);
    else
      *z = k.T + k.neckLength + (k.length3 ? k.neckSlope : k.taperSlope) * (r - k.cutRadius);
    return true;
  }
  const double *H = k.H, *R = k.R;
  if (k.arborPresent && d2 <= k.arborTopRadiusSq) {
    *zone = ZONE_ARBOR;
    double r = std::sqrt(d2);
    if (k.arborKind == ARBOR_KIND_ARBOR3) {
      for (int i = 1; i <= k.arborSteps + 1; i++) {
        if (d2 > R[i] * R[i]) continue;
        if (i == 1) *z = k.T + H[0];
        else if (k.stepCodes[i - 2] == 0) *z = k.T + H[i - 1];
        else *z = k.T + H[i - 2] + (H[i - 1] - H[i - 2]) * (r - R[i - 1]) / (R[i] - R[i - 1]);
        return true;
      }
      return false;
    }
    if (k.arborKind == ARBOR_KIND_ARBOR2 && d2 <= R[0] * R[0]) {
      *z = k.T + H[0];
      return true;
    }
    for (int i = 1; i <= k.arborSteps; i++) {
      if (d2 > R[i] * R[i]) continue;
      *z = k.T + H[i - 1];
      if (k.arborKind == ARBOR_KIND_ARBOR2) *z += (H[i] - H[i - 1]) * (r - R[i - 1]) / (R[i] - R[i - 1]);
      return true;
    }
    return false;
  }
  if (!k.checkAttachment) return false;
  *zone = ZONE_ATTACHMENT;
  if (adx > k.attachTopHalfWidth || ady > k.attachTopHalfWidth) return false;
  for (int i = 1; i <= k.attachSections; i++) {
    if (adx <= k.AR[i] && ady <= k.AR[i]) {
      *z = k.T + k.AH[i - 1];
      return true;
    }
  }
  return false;
}

// ARBOR CHECK OUTPUT: how far the tool must stick out, and how long its neck
// must be, so that the node would clear the holder and the taper.
void MeasureRequirement(const Kernel &k, CutBandResults &res, int zone, double d2, double z, double h) {
  const double T = k.T;
  // Each value grows to what this node needs; formed in closed form (not as
  // an increment) so that the result does not depend on the order of nodes.
  if (zone != ZONE_TAPER) {
    if (!k.arborPresent) return;
    double need = h - z + k.H[0];
    if (need > res.neededExtraLength) res.neededExtraLength = need;
    return;
  }
  double r = std::sqrt(d2);
  bool beyondNeck = k.length3 && d2 > k.neckTopRadiusSq;
  double u = r - (beyondNeck ? k.neckTopRadius : k.cutRadius);
  double rise = 0;  // height of the body above the under-head length
  if (k.length3 && !beyondNeck) {
    if (d2 > k.gridRadiusSq) rise = (u - k.gridAllowance) * k.neckSlope;
  } else if (beyondNeck) {
    rise = k.taperLength;
    if (d2 > k.neckGridRadiusSq) rise += (u - k.neckGridAllowance) * k.taperSlope;
  } else if (d2 > k.gridRadiusSq) {
    rise = (u - k.gridAllowance) * k.taperSlope;
  }
  double needLu = h - T - rise;
  if (needLu > res.neededUnderHeadLength) res.neededUnderHeadLength = needLu;

  double N = k.neckLength;
  if (res.arborLengthLimit < 0 || !(T + N + k.taperSlope * (r - k.cutRadius) < h)) return;
  if (k.length3) {
    double w;
    if (k.neckAngle <= 0) {
      w = (k.cutRadius - r) * k.taperSlope + h - T - N;
    } else {
      double divisor = k.neckSlope - k.taperSlope;
      // Equal slopes make neck and taper one cone that already touches.
      if (T + N + k.neckSlope * (r - k.cutRadius) < h || divisor == 0) {
        res.arborLengthLimit = -1.0;
        return;
      }
      w = ((k.shankRadius - r) * k.taperSlope + h - T - N - (k.shankRadius - k.cutRadius) * k.taperSlope) /
          divisor * k.neckSlope;
    }
    res.arborLengthLimit = std::max(res.arborLengthLimit, w);
    return;
  }
  double S = res.neededTaperSlope;
  if (T + N + S * u < h) {
    if (u == 0) {
      res.arborLengthLimit = -1.0;
      return;
    }
    double need = (h - T - N) / u;
    if (need > S) res.neededTaperSlope = need;
    res.arborLengthLimit = (k.shankRadius - k.cutRadius) * res.neededTaperSlope;
  }
}

// The largest float at or below v: a float height h is at or below v exactly
// when it is at or below this.
inline float FloatAtOrBelow(double v) {
  float f = (float)v;
  if ((double)f > v) f = std::nextafter(f, -INFINITY);
  return f;
}

// The first column from col toward end (by step, +1 or -1) whose height is
// not at or below limit (NaN counts as above), or end + step. Most nodes
// under a moving tool were lowered by the step before, so a half row is
// mostly such a run; eight heights are compared at a time.
inline int SkipLowNodes(const float *row, int col, int end, int step, float limit) {
#if defined(__SSE2__)
  const __m128 lim = _mm_set1_ps(limit);
  if (step > 0) {
    for (; col + 7 <= end; col += 8) {
      int lo = _mm_movemask_ps(_mm_cmpnle_ps(_mm_loadu_ps(row + col), lim));
      int hi = _mm_movemask_ps(_mm_cmpnle_ps(_mm_loadu_ps(row + col + 4), lim));
      int m = lo | hi << 4;
      if (m) return col + __builtin_ctz(m);
    }
  } else {
    for (; col - 7 >= end; col -= 8) {
      int lo = _mm_movemask_ps(_mm_cmpnle_ps(_mm_loadu_ps(row + col - 7), lim));
      int hi = _mm_movemask_ps(_mm_cmpnle_ps(_mm_loadu_ps(row + col - 3), lim));
      int m = lo | hi << 4;
      if (m) return col - 7 + (31 - __builtin_clz(m));
    }
  }
#endif
  for (; step > 0 ? col <= end : col >= end; col += step)
    if (!(row[col] <= limit)) return col;
  return col;
}

inline void Patch(CutBandResults &res, int32_t index) { res.patches.push_back(index); }

inline void Contact(CutBandResults &res, double d2, double z, double T) {
  RecordContactInto(&res.contact, d2, z, T);
  res.contactSeen = 1;
}

// One half row: columns from start toward end by step (+1 or -1).
// Returns the number of nodes that passed the skip test.
int WorkHalfRow(const Kernel &k, CutBandResults &res, int row, double dy, bool displayRow, float rowWeight,
                int start, int end, int step, bool behind, double *rowVolume, double *rowTorque) {
  const CutKernelParams *p = k.p;
  float *heights = p->heights;
  uint8_t *attrs = p->attrs;
  int32_t *lines = p->lineNumbers;
  const double *coord = k.coord;
  const int nx = p->rowStride;
  const int lastCol = p->lastCol;
  const bool sweptX = behind && (k.sweep == CUT_SWEEP_POS_X || k.sweep == CUT_SWEEP_NEG_X);
  const bool sweptY = k.sweep == CUT_SWEEP_POS_Y ? dy >= 0 : k.sweep == CUT_SWEEP_NEG_Y ? dy <= 0 : false;
  const double dy2 = dy * dy;
  const int32_t rowBase = row * nx;
  const int32_t cells = k.cells;
  double P = k.T;
  // Without the clearance test and the taper exception a node at or below P
  // needs nothing at all.
  const bool plainSkip = !k.taperException && !p->clearanceCheck;
  float lowLimit = FloatAtOrBelow(P);
  int evaluated = 0;

  for (int col = start; step > 0 ? col <= end : col >= end; col += step) {
    if (plainSkip) {
      col = SkipLowNodes(heights + rowBase, col, end, step, lowLimit);
      if (step > 0 ? col > end : col < end) break;
    }
    evaluated++;
    const int32_t idx = rowBase + col;
    const double h = heights[idx];
    if (h <= P && !k.taperException && !p->clearanceCheck) continue;
    const double dx = k.X - coord[col];
    const double d2 = sweptX ? dy2 : sweptY ? dx * dx : dx * dx + dy2;

    if (p->clearanceCheck) {
      double e = std::max(std::sqrt(d2) - k.clearance, 0.0);
      if (e * e <= k.cutRadiusSq) {
        double zc = (float)CutterZ(k, e * e);
        if (h > zc) {
          res.clearanceResult = 1;
          Contact(res, d2, zc, k.T);
        } else if (k.optimize && h > zc - 0.1) {
          if (res.clearanceResult != 1) res.clearanceResult = 2;
          Contact(res, d2, zc, k.T);
        } else if (res.clearanceResult != 0) {
          Contact(res, d2, zc, k.T);
        } else {
          RecordContactInto(&res.earlyContact, d2, zc, k.T);
          res.earlyContactSeen = 1;
        }
      }
    }
    if (!k.checkAttachment && d2 > k.stopSq) break;
    if (h <= P && !(k.taperException && d2 > k.cutRadiusSq && d2 <= k.shankRadiusSq)) continue;

    int zone = ZONE_CUTTER;
    double zd;
    if (d2 <= k.cutRadiusSq) {
      zd = CutterZ(k, d2);
    } else {
      double ady = std::fabs(dy), adx = std::fabs(dx);
      if (!OuterZ(k, d2, adx, ady, &zone, &zd)) continue;
      if (k.arborCheck == 0) continue;
    }
    const float z = (float)zd;
    P = z;
    lowLimit = z;
    if (zone != ZONE_CUTTER && k.arborCheck == 1) {
      MeasureRequirement(k, res, zone, d2, z, h);
      continue;
    }
    if (!(z < h)) continue;

    // The node is cut.
    uint8_t a = attrs[idx];
    if (k.fastRun) {
      a = k.pen;
    } else {
      a &= (uint8_t)~CELL_ATTR_CUT_MASK;
      int32_t code;
      if (k.vertical) {
        code = CUT_SIDE_VERTICAL;
        a |= CELL_ATTR_VERTICAL_CUT;
      } else {
        double c = k.mx * dy - k.my * dx;
        if (c < 0) {
          code = CUT_SIDE_UP;
          a |= CELL_ATTR_UP_CUT;
        } else if (c > 0) {
          code = CUT_SIDE_DOWN;
          a |= CELL_ATTR_DOWN_CUT;
        } else {
          code = CUT_SIDE_MIXED;
        }
      }
      res.cutSide = CombineCutSide(res.cutSide, code);
      a = (uint8_t)((a & 0xB0) | k.pen);
    }
    attrs[idx] = a;
    if (lines) lines[idx] = k.stamp;
    res.cutSomething = 1;
    if (k.alarmPatch) Patch(res, idx);

    if (zone != ZONE_CUTTER) {
      if (k.arborCheck == 2) {
        attrs[idx] |= CELL_ATTR_PENKI;
      } else {
        Patch(res, idx);
        if (d2 <= k.shankRadiusSq) res.taperHit = 1;
        else if (d2 <= k.arborTopRadiusSq) res.arborHit = 1;
        else res.attachmentHit = 1;
        res.markState = 2;
        Contact(res, d2, z, k.T);
      }
    } else if (k.rapidCut) {
      res.markState = 2;
      Patch(res, idx);
      Contact(res, d2, z, k.T);
    } else {
      if (k.chipCheck >= 1 && k.verticalRingSq > 0) {
        if (k.chipCheck == 1) {
          res.maxChipWidth = std::max(res.maxChipWidth, k.diameter / 2 - std::sqrt(d2));
        } else if (d2 < k.verticalRingSq) {
          Patch(res, idx);
          res.overChipHit = 1;
          res.markState = 2;
          Contact(res, d2, z, k.T);
        }
      }
      if (k.heightCheck == 1) {
        res.maxCutHeight = std::max(res.maxCutHeight, h - k.T);
      } else if (k.heightCheck >= 2 && h > k.heightLimit) {
        Patch(res, idx);
        res.overLengthHit = 1;
        res.markState = 2;
        Contact(res, d2, z, k.T);
      }
    }

    if (k.volumeOn) {
      float w = rowWeight;
      if (col == 0 || col == lastCol) w *= 0.5f;
      float depth = (float)(h - z);
      float v = depth * w;
      if (k.volumeWeightOn && depth > k.weightMinDepth && k.cutRadius - std::sqrt(d2) < k.weightBand)
        v = (float)(v * k.weightFactor);
      *rowVolume += v;
      if (k.torque) *rowTorque += (float)(std::sqrt(d2) * v);
    }

    if (k.batch) {
      heights[idx] = z;
      continue;
    }
    if (idx == k.watchedIndex && (!k.watchedSurfaceOnly || (float)h == k.watchedHeight)) res.watchedCellCut = 1;
    heights[idx] = z;
    if (k.draw) {
      int16_t *sx = &k.screenXY[idx], *sy = &k.screenXY[cells + idx];
      int32_t ox = *sx, oy = *sy;
      ProjectPointShort(coord[col], coord[row], z, sx, sy);
      res.dirtyMinX = std::min(res.dirtyMinX, (int32_t)*sx);
      res.dirtyMaxX = std::max(res.dirtyMaxX, (int32_t)*sx);
      res.dirtyMinY = std::min(res.dirtyMinY, (int32_t)*sy);
      res.dirtyMaxY = std::max(res.dirtyMaxY, (int32_t)*sy);
      if (displayRow && (col % k.drawBlock == 0 || col == lastCol)) {
        res.dirtyMinX = std::min(res.dirtyMinX, ox);
        res.dirtyMaxX = std::max(res.dirtyMaxX, ox);
        res.dirtyMinY = std::min(res.dirtyMinY, oy);
        res.dirtyMaxY = std::max(res.dirtyMaxY, oy);
      }
    }
  }
  return evaluated;
}

// Returns the nodes evaluated, a measure of the work.
int64_t WorkBandRows(const Kernel &k, int bandFirst, int bandLast, CutBandResults &res) {
  int64_t evaluated = 0;
  const CutKernelParams *p = k.p;
  const int lastRow = p->lastRow;
  const int xs = p->scanStartCol, xe = p->scanEndCol;
  for (int row = bandFirst; row <= bandLast; row++) {
    float weight = (float)p->cellArea;
    if (row == 0 || row == lastRow) weight *= 0.5f;
    bool displayRow = row == 0 || row == lastRow || row % k.drawBlock == 0;
    double dy = k.Y - k.coord[row];
    double volume = 0, torque = 0;
    if (p->scanLeft)
      evaluated += WorkHalfRow(k, res, row, dy, displayRow, weight, p->leftStartCol, xs, -1, k.sweep == CUT_SWEEP_POS_X,
                  &volume, &torque);
    if (p->scanRight)
      evaluated += WorkHalfRow(k, res, row, dy, displayRow, weight, p->rightStartCol, xe, +1, k.sweep == CUT_SWEEP_NEG_X,
                  &volume, &torque);
    if (k.volumeOn && row < k.rowSlots) {
      k.rowVolume[row] = volume;
      k.rowTorque[row] = torque;
    }
  }
  return evaluated;
}

// The band's results are gathered on this thread's stack and stored once:
// the band records of neighbouring workers share cache lines, and the caller
// polls their states while the nodes are cut.
int64_t WorkBand(const Kernel &k, CutBand *band) {
  CutBandResults &out = band->results;
  CutBandResults res;
  res.patches.swap(out.patches);  // keeps the band's buffer
  ResetBandResults(&res);
  int64_t evaluated = 0;
  if (band->firstRow <= band->lastRow) evaluated = WorkBandRows(k, band->firstRow, band->lastRow, res);
  std::vector<int32_t> patches;
  patches.swap(res.patches);
  out = res;
  out.patches.swap(patches);
  return evaluated;
}

// The caller's kernel of a parallel step, and the parts the workers copy.
Kernel gCallerKernel;
struct alignas(64) StepPacket {
  KernelStep step;
  uint64_t runGeneration;  // of gPublishedRun
};
StepPacket gStepPacket;
alignas(64) KernelRun gPublishedRun;
uint64_t gRunGeneration = 0;

// A worker's copy, kept from step to step.
struct WorkerKernel {
  uint64_t runGeneration;
  Kernel k;
};
thread_local WorkerKernel tWorkerKernel;

const Kernel &AdoptPublishedKernel() {
  WorkerKernel &w = tWorkerKernel;
  static_cast<KernelStep &>(w.k) = gStepPacket.step;
  if (w.runGeneration != gStepPacket.runGeneration) {
    static_cast<KernelRun &>(w.k) = gPublishedRun;
    w.runGeneration = gStepPacket.runGeneration;
  }
  w.k.p = &w.k.params;
  return w.k;
}

// Whether the merge must read more of the band's results than its head.
bool HasMoreResults(const Kernel &k, const CutBandResults &r) {
  const BandStart &s = k.start;
  return r.contactSeen || r.earlyContactSeen || !r.patches.empty() || r.neededExtraLength != s.extraLength ||
         r.neededUnderHeadLength != s.underHeadLength || r.neededTaperSlope != s.taperSlope ||
         r.arborLengthLimit != s.arborLengthLimit || r.maxCutHeight != s.cutHeight ||
         r.maxChipWidth != s.chipWidth;
}

}  // namespace

void PrepareCutKernel() {
  LoadKernel(gCallerKernel);
  gStepPacket.step = gCallerKernel;
  // Compared bit for bit: equal bits give the workers the very same values.
  const KernelRun &run = gCallerKernel;
  if (gRunGeneration == 0 || memcmp(&run, &gPublishedRun, sizeof run) != 0) {
    gPublishedRun = run;
    gRunGeneration++;
  }
  gStepPacket.runGeneration = gRunGeneration;
}

void ResetBandResults(CutBandResults *r) {
  BandStart start;
  LoadBandStart(&start);
  StartBandResults(r, start);
}

int CutRowBand(CutBand *band) {
  if (!band->hasThread) {
    Kernel k;
    LoadKernel(k);
    gCutStepEvaluated = WorkBand(k, band);
    return 0;
  }
  ReportCutBandDone(band);
  while (AwaitCutBandOrder(band) != CUT_BAND_QUIT) WorkCutChunks((int)(band - gCutBands), 0);
  return 0;
}

void WorkCutChunks(int self, int caller) {
  CutChunkCursor cursor;
  BeginCutChunks(&cursor, self);
  const Kernel *kp = caller ? &gCallerKernel : nullptr;
  // Chunks claimed one after the other are cut as one band.
  CutBandResults res;
  int32_t first = -1, last = -1, firstRow = 0, lastRow = -1;
  int64_t evaluated = 0;
  uint32_t chunkNs[kCutBandChunks] = {};
  int32_t index, rowA, rowB;
  auto finish = [&](const Kernel &k) {
    FinishCutChunks(first, last, firstRow, lastRow, evaluated, chunkNs, HasMoreResults(k, res), &res);
    first = -1;
  };
  while (ClaimCutChunk(&cursor, &index, &rowA, &rowB)) {
    // The step's values may be read only once a chunk of it is claimed.
    if (!kp) kp = &AdoptPublishedKernel();
    const Kernel &k = *kp;
    if (first >= 0 && index != last + 1) finish(k);
    if (first < 0) {
      StartBandResults(&res, k.start);
      evaluated = 0;
      first = index;
      firstRow = rowA;
    }
    last = index;
    lastRow = rowB;
    auto start = std::chrono::steady_clock::now();
    if (rowA <= rowB) evaluated += WorkBandRows(k, rowA, rowB, res);
    auto took = std::chrono::steady_clock::now() - start;
    int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
    chunkNs[last - first] = (uint32_t)std::min<int64_t>(std::max<int64_t>(ns, 0), UINT32_MAX);
    // The caller may be waiting for this band alone: report it before
    // looking through the others' chunks.
    if (CutChunksOwnTried(&cursor) || last - first + 1 == kCutBandChunks) finish(k);
  }
  if (first >= 0) finish(*kp);
}
