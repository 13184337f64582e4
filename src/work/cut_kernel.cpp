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
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"
#include "nc/tool_usage.h"
#include "view/dirty_redraw.h"
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/projection.h"
#include "work/work_grid.h"

namespace {

enum Zone { ZONE_CUTTER, ZONE_TAPER, ZONE_ARBOR, ZONE_ATTACHMENT, ZONE_OUT };

// How the profile of a cutter zone (tip, corner, side) is formed four nodes
// at a time; CUTTER_FORM_NODE: one node at a time.
enum CutterForm { CUTTER_FORM_NODE, CUTTER_FORM_TIP, CUTTER_FORM_CONE, CUTTER_FORM_BALL, CUTTER_FORM_TORUS, CUTTER_FORM_SIDE };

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
  // Each from empty: copying one into the other reads back the stores just
  // made, which stalls (a block of every batched step does this).
  r->contact = empty;
  r->earlyContact = empty;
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
  float lowT;  // the largest height at or below T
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
  uint32_t penBytes;  // the pen code in each of four bytes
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
  int32_t zoneForm[3];  // CutterForm of the tip, corner and side zones
  int32_t limitZone;    // the cutter zone of fastLimitSq
  double fastLimitSq;   // the nodes a four-node walk may take
  // A cutter node needs its cut, marks and cut height alone, and no node
  // beyond the cutter reads the running profile for requirement values.
  int plainCut;
  const double *H, *R, *AH, *AR;
  const int32_t *stepCodes;
  double arborTopRadiusSq, attachTopHalfWidth;
  // grid and view
  const double *coord;
  double coordStep;  // coord[1] - coord[0]: the grid pitch
  double columnsPerMm;  // 1 / coordStep
  int32_t cells;
  int16_t *screenXY;
  double *rowVolume, *rowTorque;
  int32_t rowSlots;
  BandStart start;
};

struct Kernel : KernelStep, KernelRun {
  const CutKernelParams *p;  // the params of the step part
};

// The largest float at or below v: a float height h is at or below v exactly
// when it is at or below this.
inline float FloatAtOrBelow(double v) {
  float f = (float)v;
  if ((double)f > v) f = std::nextafter(f, -INFINITY);
  return f;
}

// The cutter zone (tip 0, corner 1, side 2) of a node at d2 <= cutRadiusSq.
inline int CutterZoneOf(const Kernel &k, double d2) {
  return d2 <= k.cornerCentreRadiusSq ? 0 : d2 <= k.sideStartRadiusSq ? 1 : 2;
}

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
  int32_t line = MoveNcLine();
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
  k.penBytes = k.pen * 0x01010101u;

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
  k.lowT = FloatAtOrBelow(k.T);
  k.zoneForm[0] = k.bottomSlope == 0             ? CUTTER_FORM_TIP
                  : k.kind == TOOL_KIND_OVAL     ? CUTTER_FORM_NODE
                  : k.tipRadius == 0             ? CUTTER_FORM_CONE
                                                 : CUTTER_FORM_NODE;
  k.zoneForm[1] = k.bottomEndRadius == 0 ? CUTTER_FORM_BALL : k.recordCorner > 0 ? CUTTER_FORM_TORUS : CUTTER_FORM_NODE;
  k.zoneForm[2] = CUTTER_FORM_SIDE;
  k.fastLimitSq = k.checkAttachment ? k.cutRadiusSq : std::min(k.cutRadiusSq, k.stopSq);
  k.limitZone = CutterZoneOf(k, k.fastLimitSq);
  k.plainCut = k.batch && !k.volumeOn && !k.alarmPatch && !k.rapidCut && k.heightCheck <= 1 &&
               !(k.chipCheck >= 1 && k.verticalRingSq > 0) && k.arborCheck != 1;

  k.coord = gCellCoord;
  k.coordStep = gCellCoord && std::max(gGridCountX, gGridCountY) > 1 ? gCellCoord[1] - gCellCoord[0] : 0;
  k.columnsPerMm = k.coordStep > 0 ? 1 / k.coordStep : 0;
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

// The side codes seen by the nodes cut together.
enum { CUT_SIDE_SEEN_UP = 1, CUT_SIDE_SEEN_DOWN = 2, CUT_SIDE_SEEN_MIXED = 4, CUT_SIDE_SEEN_VERTICAL = 8 };

// What a half row hands to the nodes it cuts, and what both half rows of a
// row share, found once per row.
struct HalfRow {
  int row;
  double dy;
  bool displayRow;
  float rowWeight;
  double *rowVolume, *rowTorque;
  double dy2;
  bool sweptY;     // the row lies in a Y sweep: every node at dx * dx
  bool plainSkip;  // no clearance test and no taper exception
  int form;        // the CutterForm of every block cut together
  // A move without Y motion cuts every node of a row on one side: then its
  // CUT_SIDE_SEEN_* code and the side bits of four attribute bytes, else
  // -1 (found per block).
  int sideSeen;
  uint32_t sideBytes;
};

// Lowers node idx (column col, profile z, zone) from h to z, marks and
// checks it and adds its volume.
// The attribute byte a of a node that is cut, offset (dx, dy) from the
// tip; the node's side code goes into the band's.
inline uint8_t MarkCutAttribute(const Kernel &k, CutBandResults &res, uint8_t a, double dx, double dy) {
  if (k.fastRun) return k.pen;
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
  return (uint8_t)((a & 0xB0) | k.pen);
}

inline void CutNode(const Kernel &k, CutBandResults &res, const HalfRow &hr, int32_t idx, int col, double dx,
                    double d2, double h, float z, int zone) {
  const CutKernelParams *p = k.p;
  float *heights = p->heights;
  uint8_t *attrs = p->attrs;
  attrs[idx] = MarkCutAttribute(k, res, attrs[idx], dx, hr.dy);
  if (p->lineNumbers) p->lineNumbers[idx] = k.stamp;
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
    float w = hr.rowWeight;
    if (col == 0 || col == p->lastCol) w *= 0.5f;
    float depth = (float)(h - z);
    float v = depth * w;
    if (k.volumeWeightOn && depth > k.weightMinDepth && k.cutRadius - std::sqrt(d2) < k.weightBand)
      v = (float)(v * k.weightFactor);
    *hr.rowVolume += v;
    if (k.torque) *hr.rowTorque += (float)(std::sqrt(d2) * v);
  }

  if (k.batch) {
    heights[idx] = z;
    return;
  }
  if (idx == k.watchedIndex && (!k.watchedSurfaceOnly || (float)h == k.watchedHeight)) res.watchedCellCut = 1;
  heights[idx] = z;
  if (k.draw) {
    const double *coord = k.coord;
    int16_t *sx = &k.screenXY[idx], *sy = &k.screenXY[k.cells + idx];
    int32_t ox = *sx, oy = *sy;
    ProjectPointShort(coord[col], coord[hr.row], z, sx, sy);
    res.dirtyMinX = std::min(res.dirtyMinX, (int32_t)*sx);
    res.dirtyMaxX = std::max(res.dirtyMaxX, (int32_t)*sx);
    res.dirtyMinY = std::min(res.dirtyMinY, (int32_t)*sy);
    res.dirtyMaxY = std::max(res.dirtyMaxY, (int32_t)*sy);
    if (hr.displayRow && (col % k.drawBlock == 0 || col == p->lastCol)) {
      res.dirtyMinX = std::min(res.dirtyMinX, ox);
      res.dirtyMaxX = std::max(res.dirtyMaxX, ox);
      res.dirtyMinY = std::min(res.dirtyMinY, oy);
      res.dirtyMaxY = std::max(res.dirtyMaxY, oy);
    }
  }
}

// The nodes of a row lie at d2 >= lo from the axis (in an X sweep at dy2,
// in a Y sweep at dx * dx, else at dx * dx + dy2): when lo and the block
// limit are in one zone, so is every block cut together, and its form is
// fixed for the row.
int RowCutterForm(const Kernel &k, double lo) {
  const int zone = CutterZoneOf(k, lo);
  return zone == k.limitZone ? k.zoneForm[zone] : CUTTER_FORM_NODE;
}

#if defined(__SSE2__)
// The cutter profile of four nodes of one zone at once, by the zone's form:
// the same operations in the same order as CutterZ, so the heights are the
// same to the bit. CUTTER_FORM_NODE: each node takes CutterZ.
__attribute__((always_inline)) inline __m128 CutterForm4(const Kernel &k, int form, const double *d2) {
  const __m128d v0 = _mm_load_pd(d2), v1 = _mm_load_pd(d2 + 2);
  __m128d z0, z1;
  switch (form) {
    case CUTTER_FORM_TIP:
      return _mm_set1_ps((float)k.T);
    case CUTTER_FORM_CONE: {
      const __m128d T = _mm_set1_pd(k.T), slope = _mm_set1_pd(k.bottomSlope);
      z0 = _mm_add_pd(T, _mm_mul_pd(_mm_sqrt_pd(v0), slope));
      z1 = _mm_add_pd(T, _mm_mul_pd(_mm_sqrt_pd(v1), slope));
      break;
    }
    case CUTTER_FORM_BALL: {
      // C where d2 >= rho^2: C - sqrt(0).
      const __m128d rho2 = _mm_set1_pd(k.cornerRadiusSq), C = _mm_set1_pd(k.C), zero = _mm_setzero_pd();
      z0 = _mm_sub_pd(C, _mm_sqrt_pd(_mm_max_pd(_mm_sub_pd(rho2, v0), zero)));
      z1 = _mm_sub_pd(C, _mm_sqrt_pd(_mm_max_pd(_mm_sub_pd(rho2, v1), zero)));
      break;
    }
    case CUTTER_FORM_TORUS: {
      const __m128d b = _mm_set1_pd(k.bottomEndRadius), rho = _mm_set1_pd(k.cornerRadius);
      const __m128d rho2 = _mm_set1_pd(k.cornerRadiusSq), C = _mm_set1_pd(k.C);
      const __m128d t0 = _mm_sub_pd(_mm_sqrt_pd(v0), b), t1 = _mm_sub_pd(_mm_sqrt_pd(v1), b);
      // C where t >= rho: C - sqrt(0).
      const __m128d r0 = _mm_andnot_pd(_mm_cmpge_pd(t0, rho), _mm_sub_pd(rho2, _mm_mul_pd(t0, t0)));
      const __m128d r1 = _mm_andnot_pd(_mm_cmpge_pd(t1, rho), _mm_sub_pd(rho2, _mm_mul_pd(t1, t1)));
      z0 = _mm_sub_pd(C, _mm_sqrt_pd(r0));
      z1 = _mm_sub_pd(C, _mm_sqrt_pd(r1));
      break;
    }
    case CUTTER_FORM_SIDE: {
      const __m128d T = _mm_set1_pd(k.T), slope = _mm_set1_pd(k.sideSlope), off = _mm_set1_pd(k.sideOffset);
      z0 = _mm_add_pd(_mm_add_pd(T, _mm_mul_pd(_mm_sqrt_pd(v0), slope)), off);
      z1 = _mm_add_pd(_mm_add_pd(T, _mm_mul_pd(_mm_sqrt_pd(v1), slope)), off);
      break;
    }
    default:
      return _mm_setr_ps((float)CutterZ(k, d2[0]), (float)CutterZ(k, d2[1]), (float)CutterZ(k, d2[2]),
                         (float)CutterZ(k, d2[3]));
  }
  return _mm_movelh_ps(_mm_cvtpd_ps(z0), _mm_cvtpd_ps(z1));
}

// The nodes lie side by side in a row, so the zone of the two outer ones is
// the zone of all four; where the zones differ each node takes CutterZ.
__m128 CutterZ4(const Kernel &k, const double *d2) {
  const int zone = CutterZoneOf(k, d2[0]);
  return CutterForm4(k, zone == CutterZoneOf(k, d2[3]) ? k.zoneForm[zone] : CUTTER_FORM_NODE, d2);
}

// The lanes set in a four-bit lane mask.
const int8_t kLaneCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// Per four-bit lane mask: 0xFF, 0x10 or 0x20 in the bytes of its lanes.
struct LaneBytes {
  uint32_t all[16], up[16], down[16];
  LaneBytes() {
    for (int m = 0; m < 16; m++) {
      all[m] = up[m] = down[m] = 0;
      for (int j = 0; j < 4; j++)
        if (m >> j & 1) {
          all[m] |= 0xFFu << 8 * j;
          up[m] |= (uint32_t)CELL_ATTR_UP_CUT << 8 * j;
          down[m] |= (uint32_t)CELL_ATTR_DOWN_CUT << 8 * j;
        }
    }
  }
};
const LaneBytes kLaneBytes;

// The side codes the blocks of a half row cut with, combined into the band's
// once at its end: within one step the codes are the vertical one alone or
// up, down and mixed, and those combine alike in any order.

inline void CombineSeenCutSides(CutBandResults &res, int sides) {
  if (sides & CUT_SIDE_SEEN_VERTICAL) res.cutSide = CombineCutSide(res.cutSide, CUT_SIDE_VERTICAL);
  if (sides & CUT_SIDE_SEEN_UP) res.cutSide = CombineCutSide(res.cutSide, CUT_SIDE_UP);
  if (sides & CUT_SIDE_SEEN_DOWN) res.cutSide = CombineCutSide(res.cutSide, CUT_SIDE_DOWN);
  if (sides & CUT_SIDE_SEEN_MIXED) res.cutSide = CombineCutSide(res.cutSide, CUT_SIDE_MIXED);
}

// Cuts the nodes of `mask` (bits in memory order) of a block at base whose
// heights are h4 and profile z4, offsets dx from the tip: what CutNode does
// for a step with k.plainCut, but for the block at once. The cut height
// goes into *highest (the largest height cut; T is the step's).
__attribute__((always_inline)) inline void CutBlock(const Kernel &k, int32_t base, int mask, __m128 cut, __m128 h4,
                                                    __m128 z4, const double *dx, const HalfRow &hr,
                                                    __m128 *highest, int *sides) {
  const CutKernelParams *p = k.p;
  _mm_storeu_ps(p->heights + base, _mm_or_ps(_mm_and_ps(cut, z4), _mm_andnot_ps(cut, h4)));
  if (p->lineNumbers) {
    __m128i *slot = (__m128i *)(p->lineNumbers + base);
    const __m128i c = _mm_castps_si128(cut);
    _mm_storeu_si128(slot, _mm_or_si128(_mm_and_si128(c, _mm_set1_epi32(k.stamp)),
                                        _mm_andnot_si128(c, _mm_loadu_si128(slot))));
  }
  *highest = _mm_max_ps(*highest, _mm_or_ps(_mm_and_ps(cut, h4), _mm_andnot_ps(cut, _mm_set1_ps(-INFINITY))));
  uint32_t marks;
  if (k.fastRun) {
    marks = k.penBytes;
  } else {
    uint32_t side;
    if (k.vertical) {
      side = kLaneBytes.all[mask] & 0x30303030u;
      *sides |= CUT_SIDE_SEEN_VERTICAL;
    } else if (hr.sideSeen >= 0) {
      side = hr.sideBytes;
      *sides |= hr.sideSeen;
    } else {
      // c = mx dy - my dx: below 0 up-cut, above 0 down-cut, else neither.
      const __m128d mxdy = _mm_set1_pd(k.mx * hr.dy), my = _mm_set1_pd(k.my);
      const __m128d c0 = _mm_sub_pd(mxdy, _mm_mul_pd(my, _mm_load_pd(dx)));
      const __m128d c1 = _mm_sub_pd(mxdy, _mm_mul_pd(my, _mm_load_pd(dx + 2)));
      const __m128d zero = _mm_setzero_pd();
      const int up = (_mm_movemask_pd(_mm_cmplt_pd(c0, zero)) | _mm_movemask_pd(_mm_cmplt_pd(c1, zero)) << 2) & mask;
      const int down = (_mm_movemask_pd(_mm_cmpgt_pd(c0, zero)) | _mm_movemask_pd(_mm_cmpgt_pd(c1, zero)) << 2) & mask;
      side = kLaneBytes.up[up] | kLaneBytes.down[down];
      *sides |= (up != 0) * CUT_SIDE_SEEN_UP | (down != 0) * CUT_SIDE_SEEN_DOWN |
                ((mask & ~(up | down)) != 0) * CUT_SIDE_SEEN_MIXED;
    }
    uint32_t old;
    memcpy(&old, p->attrs + base, 4);
    marks = (old & 0x80808080u) | side | k.penBytes;
    marks = (marks & kLaneBytes.all[mask]) | (old & ~kLaneBytes.all[mask]);
    memcpy(p->attrs + base, &marks, 4);
    return;
  }
  uint32_t old;
  memcpy(&old, p->attrs + base, 4);
  marks = (marks & kLaneBytes.all[mask]) | (old & ~kLaneBytes.all[mask]);
  memcpy(p->attrs + base, &marks, 4);
}

int WorkHalfRow(const Kernel &k, CutBandResults &res, const HalfRow &hr, int col, int end, int step, bool sweptX,
                double P);

// What the blocks cut together leave for the band's results, gathered over
// the band's half rows and folded in once at the band's end (both are
// maxima or side codes, which combine alike in any order).
struct BlockTally {
  __m128 highest;  // the largest height cut
  int sides;       // CUT_SIDE_SEEN_*
};

void StartBlockTally(BlockTally *t) {
  t->highest = _mm_set1_ps(-INFINITY);
  t->sides = 0;
}

void FinishBlockTally(const Kernel &k, CutBandResults &res, const BlockTally &t) {
  if (t.sides) CombineSeenCutSides(res, t.sides);
  if (k.heightCheck != 1) return;
  __m128 m = _mm_max_ps(t.highest, _mm_movehl_ps(t.highest, t.highest));
  m = _mm_max_ss(m, _mm_shuffle_ps(m, m, 1));
  const float top = _mm_cvtss_f32(m);
  if (top > -INFINITY) res.maxCutHeight = std::max(res.maxCutHeight, top - k.T);
}

// The nodes of the cutting part of a half row without the clearance test
// and the taper exception, four at a time: blocks whose heights are all at
// or below P are passed over, the others get their profile at once. A step
// that needs nothing of its nodes but the cut (k.plainCut) cuts the nodes
// of a block together, each where its profile is below its height; other
// steps take them one by one as the general walk does. Returns the column
// where the general walk goes on (a node past the cutting part, or past
// end). form: the CutterForm of every block cut together (CUTTER_FORM_NODE:
// found per block).
//
// The last block of a half row of four nodes or more ends at end and may
// overlap the block before: every node walked already is at or below its
// own profile (it was passed over under a lower profile, or not above its
// own, or cut to it), so the overlap is neither counted nor cut again.
template <int step, int form>
__attribute__((always_inline)) inline int WalkCutterNodes(const Kernel &k, CutBandResults &res, const HalfRow &hr, int col, int end, bool sweptX,
                    bool sweptY, double *P, int *evaluated, BlockTally *tally) {
  const CutKernelParams *p = k.p;
  float *heights = p->heights;
  const double *coord = k.coord;
  const int32_t rowBase = hr.row * p->rowStride;
  const double dy2 = hr.dy * hr.dy;
  const __m128d X = _mm_set1_pd(k.X);
  // d2 = dx * dx + dy2, or dy2 alone in an X sweep, dx * dx alone in a Y
  // sweep: the squares are non-negative, so adding zero changes nothing.
  const __m128d useDx = _mm_castsi128_pd(_mm_set1_epi32(sweptX ? 0 : -1));
  const __m128d addDy = _mm_set1_pd(sweptY ? 0.0 : dy2);
  // The requirement values of the holder zones read P beyond the cutter.
  const bool together = k.plainCut;
  const double limitSq = k.fastLimitSq;
  // The outermost node of a block in memory order.
  const int outer = step > 0 ? 3 : 0;
  const int lastBlock = end - 3 * step;
  const bool overlap = step > 0 ? lastBlock >= col : lastBlock <= col;
  double lowP = *P;
  __m128 low = _mm_set1_ps(lowP == k.T ? k.lowT : (float)lowP);
  alignas(16) double dx[4], d2[4];
  alignas(16) float hs[4], zs[4];
  __m128 highest = tally->highest;
  int sides = tally->sides;
  int counted = 0;
  auto finish = [&] {
    tally->highest = highest;
    tally->sides = sides;
    *evaluated += counted;
    *P = lowP;
  };
  for (; step > 0 ? col <= lastBlock : col >= lastBlock; col += 4 * step) {
  block:
    const int first = step > 0 ? col : col - 3;  // the block in memory order
    const int32_t base = rowBase + first;
    const __m128 h4 = _mm_loadu_ps(heights + base);
    const int above = _mm_movemask_ps(_mm_cmpnle_ps(h4, low));
    if (!above) continue;
    for (int i = 0; i < 4; i += 2) {
      __m128d x = _mm_sub_pd(X, _mm_loadu_pd(coord + first + i));
      __m128d sq = _mm_add_pd(_mm_and_pd(_mm_mul_pd(x, x), useDx), addDy);
      _mm_store_pd(dx + i, x);
      _mm_store_pd(d2 + i, sq);
    }
    if (together && d2[outer] <= limitSq) {
      const __m128 z4 = form != CUTTER_FORM_NODE ? CutterForm4(k, form, d2) : CutterZ4(k, d2);
      const __m128 cut = _mm_cmplt_ps(z4, h4);
      int mask = _mm_movemask_ps(cut);
      counted += kLaneCount[above];
      _mm_store_ps(zs, z4);
      // The profile rises outward: the block's outer node bounds the next.
      lowP = zs[outer];
      low = _mm_set1_ps(zs[outer]);
      if (!mask) continue;
      CutBlock(k, base, mask, cut, h4, z4, dx, hr, &highest, &sides);
      res.cutSomething = 1;
      continue;
    }
    _mm_store_ps(hs, h4);
    bool zDone = false;
    for (int j = 0; j < 4; j++) {
      const int m = step > 0 ? j : 3 - j;
      const double h = hs[m];
      if (h <= lowP) continue;
      if (d2[m] > limitSq) {
        // The general walk would count this node and end the half row.
        const bool ends = !k.checkAttachment && d2[m] > k.stopSq;
        counted += ends;
        finish();
        return ends ? end + step : col + j * step;
      }
      if (!zDone) {
        // A node past the block limit is never profiled here, so the row's
        // form serves every node that is.
        _mm_store_ps(zs, form != CUTTER_FORM_NODE ? CutterForm4(k, form, d2) : CutterZ4(k, d2));
        zDone = true;
      }
      ++counted;
      const float z = zs[m];
      lowP = z;
      if (!(z < h)) continue;
      CutNode(k, res, hr, base + m, first + m, dx[m], d2[m], h, z, ZONE_CUTTER);
    }
    low = _mm_set1_ps((float)lowP);
  }
  if (overlap && (step > 0 ? col <= end : col >= end)) {
    col = lastBlock;
    goto block;  // the last block, which ends at end
  }
  finish();
  return col;
}

// The columns a row's half rows walk.
struct RowSpan {
  bool left, right;
  int leftStart, leftEnd, rightStart, rightEnd;
  bool sweptLeft, sweptRight;
};

// Both half rows of a row without the clearance test and the taper
// exception, four nodes at a time; a half row that meets a node the blocks
// do not take goes on node by node.
template <int form>
__attribute__((always_inline)) inline int WorkPlainRow(const Kernel &k, CutBandResults &res, const HalfRow &hr, const RowSpan &s, BlockTally *tally) {
  int evaluated = 0;
  if (s.left) {
    double P = k.T;
    int col = WalkCutterNodes<-1, form>(k, res, hr, s.leftStart, s.leftEnd, s.sweptLeft, hr.sweptY, &P, &evaluated,
                                        tally);
    if (col >= s.leftEnd) evaluated += WorkHalfRow(k, res, hr, col, s.leftEnd, -1, s.sweptLeft, P);
  }
  if (s.right) {
    double P = k.T;
    int col = WalkCutterNodes<1, form>(k, res, hr, s.rightStart, s.rightEnd, s.sweptRight, hr.sweptY, &P,
                                       &evaluated, tally);
    if (col <= s.rightEnd) evaluated += WorkHalfRow(k, res, hr, col, s.rightEnd, 1, s.sweptRight, P);
  }
  return evaluated;
}

__attribute__((always_inline)) inline int WorkPlainRowOf(const Kernel &k, CutBandResults &res, const HalfRow &hr, const RowSpan &s, BlockTally *tally) {
  switch (hr.form) {
    case CUTTER_FORM_TIP: return WorkPlainRow<CUTTER_FORM_TIP>(k, res, hr, s, tally);
    case CUTTER_FORM_CONE: return WorkPlainRow<CUTTER_FORM_CONE>(k, res, hr, s, tally);
    case CUTTER_FORM_BALL: return WorkPlainRow<CUTTER_FORM_BALL>(k, res, hr, s, tally);
    case CUTTER_FORM_TORUS: return WorkPlainRow<CUTTER_FORM_TORUS>(k, res, hr, s, tally);
    case CUTTER_FORM_SIDE: return WorkPlainRow<CUTTER_FORM_SIDE>(k, res, hr, s, tally);
    default: return WorkPlainRow<CUTTER_FORM_NODE>(k, res, hr, s, tally);
  }
}
#else
struct BlockTally {};
void StartBlockTally(BlockTally *) {}
void FinishBlockTally(const Kernel &, CutBandResults &, const BlockTally &) {}
#endif

// One half row node by node: columns from col toward end by step (+1 or
// -1), P the running profile; end is already clipped to the holder radius
// where the row allows it. Returns the number of nodes that passed the skip
// test.
__attribute__((noinline)) int WorkHalfRow(const Kernel &k, CutBandResults &res, const HalfRow &hr, int col,
                                          int end, int step, bool sweptX, double P) {
  const CutKernelParams *p = k.p;
  float *heights = p->heights;
  const double *coord = k.coord;
  const bool sweptY = hr.sweptY;
  const double dy = hr.dy, dy2 = hr.dy2;
  const int32_t rowBase = hr.row * p->rowStride;
  const bool plainSkip = hr.plainSkip;
  int evaluated = 0;
  float lowLimit = P == k.T ? k.lowT : (float)P;

  for (; step > 0 ? col <= end : col >= end; col += step) {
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
    CutNode(k, res, hr, idx, col, dx, d2, h, z, zone);
  }
  return evaluated;
}

// Returns the nodes evaluated, a measure of the work.
int64_t WorkBandRows(const Kernel &k, int bandFirst, int bandLast, CutBandResults &res) {
  int64_t evaluated = 0;
  const CutKernelParams *p = k.p;
  const int lastRow = p->lastRow;
  const int xs = p->scanStartCol, xe = p->scanEndCol;
  // Without the clearance test and the taper exception a node at or below
  // the running profile needs nothing at all.
  const bool plainSkip = !k.taperException && !p->clearanceCheck;
  const bool clip = plainSkip && !k.checkAttachment && k.coordStep > 0;
  const double tip = k.X * k.columnsPerMm;
  const bool sweptLeft = k.sweep == CUT_SWEEP_POS_X, sweptRight = k.sweep == CUT_SWEEP_NEG_X;
  BlockTally tally;
  StartBlockTally(&tally);
  for (int row = bandFirst; row <= bandLast; row++) {
    float weight = (float)p->cellArea;
    if (row == 0 || row == lastRow) weight *= 0.5f;
    bool displayRow = k.draw && (row == 0 || row == lastRow || row % k.drawBlock == 0);
    double dy = k.Y - k.coord[row];
    double volume = 0, torque = 0;
    const double dy2 = dy * dy;
    const bool sweptY = k.sweep == CUT_SWEEP_POS_Y ? dy >= 0 : k.sweep == CUT_SWEEP_NEG_Y ? dy <= 0 : false;
    bool left = p->scanLeft, right = p->scanRight;
    int leftEnd = xs, rightEnd = xe;
    const int leftStart = p->leftStartCol, rightStart = p->rightStartCol;
    if (clip) {
      // Past the holder radius a node is either passed over or ends the
      // half row, so the walk ends at the last column that may lie within
      // it (one column of margin; the nodes themselves are still tested).
      // A half row swept along X has every node at dy2.
      const double reach2 = sweptY ? k.stopSq : k.stopSq - dy2;
      const bool inSwept = dy2 <= k.stopSq;
      if (reach2 < 0) {
        left = left && sweptLeft && inSwept;
        right = right && sweptRight && inSwept;
      } else if (reach2 < INFINITY) {
        const double reach = std::sqrt(reach2) * k.columnsPerMm + 1;
        // floor(tip - reach) and ceil(tip + reach), where they shorten a
        // half row: a column past its start leaves it empty either way.
        if (!sweptLeft) {
          const double v = tip - reach;
          leftEnd = !(v > xs) ? xs : v >= leftStart + 1 ? leftStart + 1 : (int)v;
        }
        if (!sweptRight) {
          const double v = tip + reach;
          if (!(v < xe)) {
            rightEnd = xe;
          } else if (v <= rightStart - 1) {
            rightEnd = rightStart - 1;
          } else {
            const int t = (int)v;
            rightEnd = t + (t < v);
          }
        }
      }
      if (sweptLeft && !inSwept) left = false;
      if (sweptRight && !inSwept) right = false;
    }
    int sideSeen = -1;
    uint32_t sideBytes = 0;
    if (k.my == 0) {
      const double c = k.mx * dy;  // mx dy - my dx for every node of the row
      sideSeen = c < 0 ? CUT_SIDE_SEEN_UP : c > 0 ? CUT_SIDE_SEEN_DOWN : CUT_SIDE_SEEN_MIXED;
      sideBytes = c < 0 ? 0x01010101u * CELL_ATTR_UP_CUT : c > 0 ? 0x01010101u * CELL_ATTR_DOWN_CUT : 0;
    }
    const HalfRow hr = {row,    dy,        displayRow, weight, &volume, &torque, dy2,
                        sweptY, plainSkip, RowCutterForm(k, sweptY ? 0.0 : dy2), sideSeen, sideBytes};
#if defined(__SSE2__)
    if (plainSkip) {
      const RowSpan span = {left, right, leftStart, leftEnd, rightStart, rightEnd, sweptLeft, sweptRight};
      evaluated += WorkPlainRowOf(k, res, hr, span, &tally);
    } else
#endif
    {
      if (left) evaluated += WorkHalfRow(k, res, hr, leftStart, leftEnd, -1, sweptLeft, k.T);
      if (right) evaluated += WorkHalfRow(k, res, hr, rightStart, rightEnd, +1, sweptRight, k.T);
    }
    if (k.volumeOn && row < k.rowSlots) {
      k.rowVolume[row] = volume;
      k.rowTorque[row] = torque;
    }
  }
  FinishBlockTally(k, res, tally);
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
  if (cursor.batch) {
    WorkCutBatchSlots(&cursor);
    return;
  }
  const Kernel *kp = caller ? &gCallerKernel : nullptr;
  // Chunks claimed one after the other are cut as one band.
  CutBandResults res;
  int32_t first = -1, last = -1, firstRow = 0, lastRow = -1;
  int64_t evaluated = 0;
  uint32_t chunkNs[kCutBandChunks] = {};
  int32_t index, rowA, rowB;
  int64_t worked = 0;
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
    worked += ns;
    chunkNs[last - first] = (uint32_t)std::min<int64_t>(std::max<int64_t>(ns, 0), UINT32_MAX);
    // The caller may be waiting for this band alone: report it before
    // looking through the others' chunks.
    if (CutChunksOwnTried(&cursor) || last - first + 1 == kCutBandChunks) finish(k);
  }
  if (first >= 0) finish(*kp);
  EarnCutSpinTime(worked);
}

// ---- batches of steps ---------------------------------------------------------
//
// The kernels of the steps of a batch, loaded one after the other by the
// caller before any of them is cut. A batched step must need nothing the
// steps before it change except the nodes of its own rows, and nothing it
// finds may stop the run: no volume, drawing, marks of an alarm, rapid or
// clearance tests, and no zone beyond the cutter that could reach the work.

namespace {

// The step parts of the queued steps and the run part they share, for the
// two batches that may be under way (cut or queued); each thread puts
// them together in its own copy, so that it reads the caller's lines once
// per batch and step rather than at every node.
struct BatchKernels {
  KernelStep steps[kCutBatchSteps];
  KernelRun run;
  uint64_t generation;
};
BatchKernels gBatchKernels[2];
uint64_t gBatchGenerations = 0;
Kernel gBatchScratch;
struct BatchKernelCopy {
  uint64_t generation;
  int index;
  Kernel k;
};
thread_local BatchKernelCopy tBatchKernel;

const Kernel &BatchKernel(int buffer, int index) {
  const BatchKernels &b = gBatchKernels[buffer];
  BatchKernelCopy &c = tBatchKernel;
  if (c.generation != b.generation) {
    static_cast<KernelRun &>(c.k) = b.run;
    c.generation = b.generation;
    c.index = -1;
  }
  if (c.index != index) {
    static_cast<KernelStep &>(c.k) = b.steps[index];
    c.k.p = &c.k.params;
    c.index = index;
  }
  return c.k;
}

// Whether the taper, the holder and the attachment stay above the work's
// top at this step, so that only the cutter can cut a node and no holder hit
// can end the run in the middle of a batch. The margin covers the rounding
// of the zone profiles near their lower ends.
bool OnlyCutterReaches(const Kernel &k) {
  const double top = gWorkTopZ;
  const double margin = 1e-6 + 1e-12 * (std::fabs(top) + std::fabs(k.T));
  auto above = [&](double z) { return z >= top + margin; };
  if (k.arborCheck == 0) return true;  // nothing beyond the cutter is cut then
  if (k.shankRadiusSq > k.cutRadiusSq) {
    if (!(k.taperSlope >= 0) || !above(k.T + k.neckLength)) return false;
    if (k.length3 && (!(k.neckSlope >= 0) || !above(k.T + k.neckLength + k.taperLength))) return false;
  }
  if (k.arborPresent)
    for (int i = 0; i <= std::min(k.arborSteps, (int)ARBOR_MAX_STEPS); i++)
      if (!above(k.T + k.H[i])) return false;
  if (k.checkAttachment)
    for (int i = 0; i < k.attachSections; i++)
      if (!above(k.T + k.AH[i])) return false;
  return true;
}

}  // namespace

int LoadCutBatchKernel(int buffer, int index, int reference) {
  if (buffer < 0 || buffer > 1 || index < 0 || index >= kCutBatchSteps) return 0;
  BatchKernels &b = gBatchKernels[buffer];
  Kernel &k = gBatchScratch;
  LoadKernel(k);
  if (!k.batch || k.draw || k.volumeOn || k.alarmPatch || k.rapidCut || k.taperException || k.p->clearanceCheck)
    return 0;
  if (k.heightCheck >= 2 || (k.chipCheck >= 2 && k.verticalRingSq > 0) || k.arborCheck == 1) return 0;
  if (!OnlyCutterReaches(k)) return 0;
  // The run part must be the batch's own, bit for bit.
  const KernelRun &run = k;
  if (reference < 0 || reference == index) {
    b.run = run;
    b.generation = ++gBatchGenerations;
  } else if (memcmp(&run, &b.run, sizeof run) != 0) {
    return 0;
  }
  b.steps[index] = k;
  return 1;
}

int64_t CutBatchRows(int buffer, int index, int firstRow, int lastRow, CutBandResults *res) {
  const Kernel &k = BatchKernel(buffer, index);
  StartBandResults(res, k.start);
  return firstRow <= lastRow ? WorkBandRows(k, firstRow, lastRow, *res) : 0;
}

int CutBatchHasMore(int buffer, int index, const CutBandResults &res) {
  return HasMoreResults(BatchKernel(buffer, index), res);
}
