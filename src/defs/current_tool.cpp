// SelectTool and the derivation of the cutter profile. See current_tool.h.
// Steps the kernels rely on bit for bit (squares of record values, holder
// heights) are computed in single precision like the records themselves.
// Drawing the tool is the tool display's job; this file only asks it to
// rebuild.
#include "defs/current_tool.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/roots.h"
#include "defs/settings.h"  // KeepReaderMessageForJob
#include "mainwnd/run_driver.h"
#include "nc/comment_tools.h"
#include "port/port.h"
#include "view/tool_outline.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

ToolRecord gCurTool;
ToolLengthRecord gCurToolLength;
ArborRecord gCurToolArbor;
OptFeedRecord gCurToolOptFeed;
float gCurToolShift = 0;
int32_t gCurToolPen = 0;
uint8_t gCurPenCode = 0;
AttachmentRecord gCurAttachment;
double gCurAttachmentRadii[5];
int32_t gCheckAttachment = 0;
const uint8_t gPenCodeTable[8] = {0, 2, 4, 6, 8, 10, 12, 14};

int ClampPen(int32_t pen) { return pen < 0 ? 0 : pen > 7 ? 7 : pen; }

double gCutCornerRadius, gCutCornerRadiusSq;
double gCutTipRadius, gCutTipRadiusSq;
double gCutBottomSlope, gCutBottomOffset;
double gCutSideSlope, gCutSideOffset;
double gCutCornerCentreRadius, gCutCornerCentreRadiusSq;
double gCutCornerCentreHeight;
double gCutBottomEndRadius;
double gCutSideStartRadius, gCutSideStartRadiusSq;
double gCutRadius, gCutRadiusSq;
double gCutOvalHalfWidth, gCutOvalHalfWidthSq, gCutOvalHalfHeight, gCutOvalJoinHeight;
double gCutRadiusToolCentreSq;
double gCutVerticalRingSq;
double gCutShankRadius, gCutShankRadiusSq;
double gCutTaperSlope;
double gCutNeckSlope;
double gCutNeckTopRadius, gCutNeckTopRadiusSq;
double gCutShankStartHeight;
double gArborProfileHeights[11];
double gArborProfileRadii[12];
double gArborProfileRadiiSq[12];
double gArborTopHeight, gArborTopRadius, gArborTopRadiusSq;
double gAttachmentProfileHeights[6];
double gAttachmentProfileRadii[6];
double gAttachmentTopHalfWidth;
float gCurMinOptFeed = 50.0f, gCurMaxOptFeed = 10000.0f;
double gToolClearance, gCutClearRadius;
double gCutGridRadius, gCutGridRadiusSq, gCutGridAllowance;
double gCutNeckGridRadius, gCutNeckGridRadiusSq, gCutNeckGridAllowance;
double gCutShankGridRadius, gCutShankGridRadiusSq;

namespace {
const double kRadPerDeg = 0.0174532925199433;

struct DerivedValues {
  double *values;
  int count;
};

// Every double of the profile, for the reset and for the check that nothing
// but finite numbers reaches the kernels.
const DerivedValues kDerived[] = {
    {&gCutCornerRadius, 1}, {&gCutCornerRadiusSq, 1}, {&gCutTipRadius, 1}, {&gCutTipRadiusSq, 1},
    {&gCutBottomSlope, 1}, {&gCutBottomOffset, 1}, {&gCutSideSlope, 1}, {&gCutSideOffset, 1},
    {&gCutCornerCentreRadius, 1}, {&gCutCornerCentreRadiusSq, 1}, {&gCutCornerCentreHeight, 1},
    {&gCutBottomEndRadius, 1}, {&gCutSideStartRadius, 1}, {&gCutSideStartRadiusSq, 1},
    {&gCutRadius, 1}, {&gCutRadiusSq, 1}, {&gCutOvalHalfWidth, 1}, {&gCutOvalHalfWidthSq, 1},
    {&gCutOvalHalfHeight, 1}, {&gCutOvalJoinHeight, 1}, {&gCutRadiusToolCentreSq, 1},
    {&gCutVerticalRingSq, 1}, {&gCutShankRadius, 1}, {&gCutShankRadiusSq, 1}, {&gCutTaperSlope, 1},
    {&gCutNeckSlope, 1}, {&gCutNeckTopRadius, 1}, {&gCutNeckTopRadiusSq, 1},
    {&gCutShankStartHeight, 1}, {gArborProfileHeights, 11}, {gArborProfileRadii, 12},
    {gArborProfileRadiiSq, 12}, {&gArborTopHeight, 1}, {&gArborTopRadius, 1},
    {&gArborTopRadiusSq, 1}, {gAttachmentProfileHeights, 6}, {gAttachmentProfileRadii, 6},
    {&gAttachmentTopHalfWidth, 1}, {&gToolClearance, 1}, {&gCutClearRadius, 1},
    {&gCutGridRadius, 1}, {&gCutGridRadiusSq, 1}, {&gCutGridAllowance, 1},
    {&gCutNeckGridRadius, 1}, {&gCutNeckGridRadiusSq, 1}, {&gCutNeckGridAllowance, 1},
    {&gCutShankGridRadius, 1}, {&gCutShankGridRadiusSq, 1}, {gCurAttachmentRadii, 5},
};

int AllDerivedValuesFinite() {
  for (const DerivedValues &d : kDerived)
    for (int i = 0; i < d.count; i++)
      if (!std::isfinite(d.values[i])) return 0;
  return std::isfinite(gCurMinOptFeed) && std::isfinite(gCurMaxOptFeed);
}

// Tangent with 45 degrees taken as exactly 1.
double TangentOrOne(double degrees) { return degrees == 45 ? 1.0 : tan(degrees * kRadPerDeg); }

double Larger(double a, double b) { return a > b ? a : b; }

int ClampCount(int32_t count, int most) { return count < 0 ? 0 : count > most ? most : count; }

double GridWidened(double radius, double pitch) {
  if (gLengthType == 3 || gLengthType == 4) return radius;
  return sqrt((radius + pitch) * (radius + pitch) + gCellArea / 4);
}

// The machine's attachment at the "INI" position, bounded: a position or an
// attachment number outside the tables mounts nothing.
void TakeAttachment() {
  memset(&gCurAttachment, 0, sizeof gCurAttachment);
  memset(gCurAttachmentRadii, 0, sizeof gCurAttachmentRadii);
  int count = ClampCount(gAttachmentCount, 10);
  if (count > 0 && gCurToolLength.kind != LENGTH_KIND_NONE) {
    int position = gInitialAttachment;
    if (position >= 1 && position <= count) {
      int k = gAttachmentIds[position - 1];
      if (k >= 0 && k <= 10) gCurAttachment = gAttachments[k];
    }
  }
  gCurAttachment.sectionCount = ClampCount(gCurAttachment.sectionCount, 5);
  if (gCurAttachment.square)
    for (int i = 0; i < gCurAttachment.sectionCount; i++) gCurAttachmentRadii[i] = gCurAttachment.widths[i] / 2;
  gCheckAttachment = gArborCheck != 0 && count > 0 && gCurAttachment.square ? 1 : 0;
}

void WidenHolderForGrid(double pitch, float *shank) {
  int kind = gCurToolLength.kind;
  if (kind == LENGTH_KIND_NECK || kind == LENGTH_KIND_NECK_TAPER) *shank = (float)EnlargeDiameterForPitch(*shank);
  if (gCurToolArbor.present) {
    int last = gCurToolArbor.kind == ARBOR_KIND_ARBOR3 ? gCurToolArbor.stepCount : gCurToolArbor.stepCount - 1;
    for (int i = 0; i <= last; i++)
      gCurToolArbor.diameters[i] = (float)EnlargeDiameterForPitch(gCurToolArbor.diameters[i]);
  }
  if (gCurAttachment.square) {
    double grow = gArborClearanceMode == 2 ? 2 * gArborClearanceValue : 2 * pitch;
    for (int i = 0; i < gCurAttachment.sectionCount; i++)
      gCurAttachment.widths[i] = (float)(gCurAttachment.widths[i] + grow);
  }
}

// Corner, bottom and side of the cutting part (everything up to the
// clearance radii).
void DeriveCutterProfile() {
  const ToolRecord &t = gCurTool;
  double R = t.diameter / 2.0;
  int oval = t.kind == TOOL_KIND_OVAL;
  double alpha = oval ? 0 : t.bottomAngle, beta = oval ? 0 : t.sideAngle;
  double theta = 0;
  gCutCornerRadius = t.cornerRadius;
  gCutTipRadius = t.kind == TOOL_KIND_GENERAL && t.bottomAngle > 0 && t.tipDiameter > 0 ? t.tipDiameter / 2.0 : 0;
  if (oval) {
    gCutOvalHalfHeight = t.cornerCentreHeight;
    gCutOvalHalfWidth = t.cornerCentreRadius;
    gCutOvalHalfWidthSq = t.cornerCentreRadius * t.cornerCentreRadius;
    if (t.cornerCentreRadius == t.diameter / 2) gCutCornerRadius = 0;
  } else {
    gCutCornerRadius = fabs(t.cornerRadius);
    theta = ((alpha + beta) / 2 + 45) * kRadPerDeg;
  }
  double rBar = gCutCornerRadius;
  int ballCode = 0;
  if (alpha == 0 && beta == 0) ballCode = fabs(R - gCutCornerRadius) < 0.001 ? 1 : gCutCornerRadius == 0 ? 2 : 0;

  double tanAlpha = TangentOrOne(alpha);
  gCutBottomSlope = oval ? -1.0 : tanAlpha;
  gCutBottomOffset = gCutTipRadius > 0 ? -gCutBottomSlope * gCutTipRadius : 0;
  int sided = beta > 0;
  if (sided) {
    gCutSideSlope = beta == 45 ? 1.0 : 1 / tan(beta * kRadPerDeg);
    gCutSideOffset = (tanAlpha - gCutSideSlope) * R - gCutBottomSlope * gCutTipRadius;
  }

  if (oval) {
    double a = t.cornerCentreRadius, b = t.cornerCentreHeight, r = t.cornerRadius;
    gCutCornerCentreRadius = gCutCornerRadius != 0 ? SolveOvalProfileRoot(a, b, r, t.diameter) : R;
    if (a <= R) {
      gCutBottomEndRadius = R;
      gCutCornerCentreHeight = gCutOvalJoinHeight = b;
    } else {
      gCutBottomEndRadius = R - r;
      double c = gCutCornerCentreRadius;
      double join = b * sqrt(1 - c * c / (a * a));
      double dx = c - gCutBottomEndRadius;
      // Without a root this goes negative under the root; the NaN is caught
      // before anything uses the profile.
      gCutCornerCentreHeight = b - (join - sqrt(r * r - dx * dx));
      gCutOvalJoinHeight = b - join;
    }
    gCutRadius = gCutSideStartRadius = R;
    gCutSideSlope = 0;
    gCutSideOffset = gCutCornerCentreHeight;
    return;
  }

  double cosAlpha = cos(alpha * kRadPerDeg);
  if (t.kind == TOOL_KIND_BALL || t.kind == TOOL_KIND_TAPER_BALL)
    gCutCornerCentreRadius = 0;
  else if (alpha == 0 && beta == 0)
    gCutCornerCentreRadius = R - rBar * cosAlpha;
  else
    gCutCornerCentreRadius = R - rBar * cosAlpha / tan(theta);
  gCutBottomEndRadius = gCutCornerCentreRadius - rBar * sin(alpha * kRadPerDeg);
  if (ballCode == 1) gCutCornerCentreRadius = gCutBottomEndRadius = 0;
  gCutCornerCentreHeight =
      t.cornerRadius < 0 ? t.cornerCentreHeight : rBar * cosAlpha + (gCutCornerCentreRadius - gCutTipRadius) * gCutBottomSlope;
  if (!sided) {
    gCutRadius = gCutSideStartRadius = R;
    gCutSideSlope = 0;
    gCutSideOffset = gCutCornerCentreHeight;
  } else {
    gCutSideStartRadius = R + rBar * sin(beta * kRadPerDeg) / tan(theta);
    gCutRadius = t.upperDiameter > 0 ? t.upperDiameter / 2.0 : R + TangentOrOne(beta) * (t.cuttingLength - R * tanAlpha);
  }
}

void DeriveNeckAndShank(float shank) {
  const ToolLengthRecord &l = gCurToolLength;
  double shankRadius = shank / 2.0;
  gCutTaperSlope = 0;
  switch (l.kind) {
    case LENGTH_KIND_NECK:
    case LENGTH_KIND_NECK_CUTTING:
      if (shankRadius <= gCutRadius) {
        gCutShankRadius = gCutRadius;
      } else {
        gCutShankRadius = shankRadius;
        gCutTaperSlope = l.taperLength / (shankRadius - gCutRadius);
      }
      if (l.kind == LENGTH_KIND_NECK_CUTTING && gCurTool.cuttingLength <= l.neckLength + l.taperLength)
        gCurTool.cuttingLength = l.neckLength + l.taperLength;
      break;
    case LENGTH_KIND_NECK_TAPER:
    case LENGTH_KIND_NECK_TAPER_CUTTING:
      if (shankRadius <= gCutRadius) {
        gCutNeckTopRadius = gCutShankRadius = gCutRadius;
        gCutTaperSlope = gCutNeckSlope = 0;
      } else {
        gCutTaperSlope = 1 / tan(l.taperAngle * kRadPerDeg);
        if (l.neckAngle == 0) {
          gCutNeckSlope = DBL_MAX;
          gCutNeckTopRadius = gCutRadius;
        } else {
          gCutNeckSlope = 1 / tan(l.neckAngle * kRadPerDeg);
          gCutNeckTopRadius = (float)gCutRadius + l.taperLength / (float)gCutNeckSlope;
        }
        gCutShankRadius = shankRadius;
      }
      gCutShankStartHeight = (gCutShankRadius - gCutNeckTopRadius) * gCutTaperSlope + l.taperLength;
      if (l.kind == LENGTH_KIND_NECK_TAPER_CUTTING && gCurTool.cuttingLength <= l.neckLength + gCutShankStartHeight)
        gCurTool.cuttingLength = (float)(l.neckLength + gCutShankStartHeight);
      break;
    default:
      break;
  }
  gCutShankRadiusSq = gCutShankRadius * gCutShankRadius;
  gCutNeckTopRadiusSq = gCutNeckTopRadius * gCutNeckTopRadius;
}

void DeriveHolder() {
  float height = gCurToolLength.length;
  gArborProfileHeights[0] = gArborTopHeight = height;
  gArborTopRadius = gCutShankRadius;
  if (gCurToolArbor.present) {
    int steps = gCurToolArbor.stepCount;
    gArborProfileRadii[0] = gCutShankRadius;
    for (int i = 0; i < steps; i++) {
      height = height + gCurToolArbor.lengths[i];
      gArborProfileHeights[i + 1] = gArborTopHeight = height;
      gArborProfileRadii[i + 1] = Larger(gCurToolArbor.diameters[i] / 2.0, gArborProfileRadii[i]);
    }
    if (gCurToolArbor.kind == ARBOR_KIND_ARBOR3) {
      gArborTopRadius = Larger(gCurToolArbor.diameters[steps] / 2.0, gArborProfileRadii[steps]);
      gArborProfileRadii[steps + 1] = gArborTopRadius;
    } else {
      gArborTopRadius = gArborProfileRadii[steps];
    }
    for (int i = 0; i < 12; i++) gArborProfileRadiiSq[i] = gArborProfileRadii[i] * gArborProfileRadii[i];
  }
  gArborTopRadiusSq = gArborTopRadius * gArborTopRadius;

  if (gCurAttachment.square) {
    float top = (float)gArborTopHeight;
    gAttachmentProfileRadii[0] = gArborTopRadius;
    gAttachmentProfileHeights[0] = top;
    for (int i = 0; i < gCurAttachment.sectionCount; i++) {
      top = top + gCurAttachment.lengths[i];
      gAttachmentProfileRadii[i + 1] = gCurAttachment.widths[i] / 2.0;
      gAttachmentProfileHeights[i + 1] = top;
    }
    gAttachmentTopHalfWidth = gAttachmentProfileRadii[gCurAttachment.sectionCount];
  }
}

void DeriveOptFeedRange() {
  if (gCurToolOptFeed.enabled[0]) {
    gCurMinOptFeed = gCurToolOptFeed.feeds[0][0];
    gCurMaxOptFeed = gCurToolOptFeed.feeds[0][ClampCount(gCurToolOptFeed.pairCount[0], OPT_FEED_MAX_PAIRS)];
  } else {
    gCurMinOptFeed = 50.0f;
    gCurMaxOptFeed = gMaxFeedrate[0];
    for (int i = 1; i < 3; i++)
      if (gMaxFeedrate[i] > gCurMaxOptFeed) gCurMaxOptFeed = gMaxFeedrate[i];
  }
}

void RefuseTool(int n) {
  ResetCurrentToolState();
  char text[256];
  if (gEnglishUi)
    snprintf(text, sizeof text, "The shape of tool %d cannot be computed. The tool is not used.", n);
  else
    snprintf(text, sizeof text, "工具%dの形状を計算できないため、この工具は使用しません。", n);
  // A job's run goes on without the tool as the window's does, but the job
  // logs it and fails: the moves of that tool were not cut.
  if (KeepReaderMessageForJob(text)) return;
  ShowMessageBox("PAXLOM2000", text, MSGBOX_OK | MSGBOX_ICON_WARNING | MSGBOX_TOPMOST);
}
}  // namespace

int SelectTool(int n, int outline, double pitch) {
  // Tool 0 is the interpreter's temporary tool; anything outside the table
  // is no tool.
  if (!gToolRecords || n < 0 || (n > 0 && !IsToolNumberInTable(n))) {
    memset(&gCurTool, 0, sizeof gCurTool);
    return 0;
  }
  gCurTool = gToolRecords[n];
  if (!gCurTool.defined) return 0;
  if (FindToolShapeFault(gCurTool) != TOOL_SHAPE_OK) {
    RefuseTool(n);
    return -1;
  }
  gCurToolLength = gToolLengths[n];
  gCurToolArbor = gToolArbors[n];
  gCurToolArbor.stepCount = ClampCount(gCurToolArbor.stepCount, ARBOR_MAX_STEPS);
  gCurToolOptFeed = gToolOptFeeds[n];

  if (n > 0) {
    gCurToolShift = gToolShifts[n];
    gCurToolPen = ClampPen(gToolPens[n]);
    gCurPenCode = gPenCodeTable[gCurToolPen];
  } else {
    gCurToolShift = gToolShifts[0] == -0.0123f ? 0 : gToolShifts[0];
    if (gToolPens[0] >= 0) {
      gCurToolPen = ClampPen(gToolPens[0]);
      gCurPenCode = gPenCodeTable[gCurToolPen];
    }
  }

  TakeAttachment();
  float shank = gCurToolLength.shankDiameter;
  if (pitch > 0 && gArborClearanceMode != 0) WidenHolderForGrid(pitch, &shank);

  DeriveCutterProfile();
  DeriveClearanceRadii();
  gCutTipRadiusSq = gCutTipRadius * gCutTipRadius;
  gCutCornerRadiusSq = gCutCornerRadius * gCutCornerRadius;
  gCutCornerCentreRadiusSq = gCutCornerCentreRadius * gCutCornerCentreRadius;
  gCutSideStartRadiusSq = gCutSideStartRadius * gCutSideStartRadius;
  gCutRadiusSq = gCutRadius * gCutRadius;
  gCutShankRadius = gCutRadius;
  gCutShankRadiusSq = gCutRadiusSq;
  if (gCurTool.kind == TOOL_KIND_RADIUS) gCutRadiusToolCentreSq = gCurTool.cornerCentreRadius * gCurTool.cornerCentreRadius;
  if (gCurTool.kind == TOOL_KIND_VERTICAL) {
    float ring = gCurTool.diameter / 2 - gCurTool.verticalValue;
    gCutVerticalRingSq = ring * ring;
  } else {
    gCutVerticalRingSq = 0;
  }
  DeriveNeckAndShank(shank);
  DeriveHolder();
  DeriveOptFeedRange();

  if (!AllDerivedValuesFinite()) {
    RefuseTool(n);
    return -1;
  }
  if (gToolDisplay && outline) RefreshToolPenAndOutline(&gToolArbors[n]);
  if (n > 0) gTempTool = 0;
  if (gCurToolArbor.present && gCurToolArbor.kind == ARBOR_KIND_ARBOR2) {
    gArborProfileRadii[0] = gCutShankGridRadius;
    gArborProfileRadiiSq[0] = gCutShankGridRadiusSq;
  }
  return 1;
}

int FindToolShapeFault(const ToolRecord &t) {
  if (t.diameter < 0) return TOOL_SHAPE_DIAMETER;
  if (t.kind == TOOL_KIND_OVAL)
    return t.cornerRadius > 0 && t.cornerCentreRadius < t.diameter / 2 ? TOOL_SHAPE_OVAL_CORNER : TOOL_SHAPE_OK;
  if (!(t.bottomAngle >= 0 && t.bottomAngle < 90)) return TOOL_SHAPE_BOTTOM_ANGLE;
  // At 90 the side lies flat and its reach at the flute length is endless.
  return !(t.sideAngle >= 90) ? TOOL_SHAPE_OK : TOOL_SHAPE_SIDE_ANGLE;
}

void DeriveClearanceRadii() {
  double p = gWorkPitch;
  if (gFastRun)
    gToolClearance = 0;
  else if (gOptimizeOutput || gToolClearanceMode == 1)
    gToolClearance = sqrt((p + gCutRadius) * (p + gCutRadius) + p * p / 4) - gCutRadius;
  else if (gToolClearanceMode == 2)
    gToolClearance = gToolClearanceValue;
  else
    gToolClearance = 0;
  gCutClearRadius = gCutRadius + gToolClearance;

  int kind = gCurToolLength.kind;
  if (kind < LENGTH_KIND_PLAIN) return;
  gCutGridRadius = GridWidened(gCutRadius, p);
  gCutGridAllowance = gCutGridRadius - gCutRadius;
  switch (kind) {
    case LENGTH_KIND_NECK:
    case LENGTH_KIND_NECK_CUTTING:
      gCutNeckGridRadius = gCutGridRadius;
      gCutShankGridRadius = GridWidened(gCutShankRadius, p);
      gCutNeckGridAllowance = gCutGridAllowance;
      break;
    case LENGTH_KIND_NECK_TAPER:
    case LENGTH_KIND_NECK_TAPER_CUTTING:
      gCutNeckGridRadius = GridWidened(gCutNeckTopRadius, p);
      gCutShankGridRadius = GridWidened(gCutShankRadius, p);
      gCutNeckGridAllowance = gCutNeckGridRadius - gCutNeckTopRadius;
      break;
    default:
      gCutNeckGridRadius = gCutShankGridRadius = gCutGridRadius;
      gCutNeckGridAllowance = gCutGridAllowance;
      break;
  }
  gCutGridRadiusSq = gCutGridRadius * gCutGridRadius;
  gCutNeckGridRadiusSq = gCutNeckGridRadius * gCutNeckGridRadius;
  gCutShankGridRadiusSq = gCutShankGridRadius * gCutShankGridRadius;
  if (gCurToolArbor.present) {
    gArborProfileRadii[0] = gCutShankGridRadius;
    gArborProfileRadiiSq[0] = gCutShankGridRadiusSq;
  }
}

double EnlargeDiameterForPitch(double diameter) {
  if (gArborClearanceMode == 2) return diameter + 2 * gArborClearanceValue;
  double p = gWorkPitch;
  return 2 * sqrt((p / 2) * (p / 2) + (p + diameter / 2) * (p + diameter / 2));
}

double SolveOvalProfileRoot(double a, double b, double r, double d) {
  double R = d / 2, m = R - r;
  Complex roots[4];
  int n;
  if (a != b) {
    double k = a * a * a * a / (a * a - b * b);
    n = SolveQuartic(1, -2 * m, m * m - k + r * r * b * b / (a * a - b * b), 2 * m * k, -m * m * k, roots);
  } else {
    n = SolveQuadratic(r * r / (a * a) - 1, 2 * m, -m * m, roots);
  }
  for (int i = 0; i < n; i++)
    if (roots[i].re > R - r && roots[i].re < R) return roots[i].re;
  return 0;
}

void ResetCurrentToolState() {
  memset(&gCurTool, 0, sizeof gCurTool);
  memset(&gCurToolLength, 0, sizeof gCurToolLength);
  memset(&gCurToolArbor, 0, sizeof gCurToolArbor);
  memset(&gCurToolOptFeed, 0, sizeof gCurToolOptFeed);
  memset(&gCurAttachment, 0, sizeof gCurAttachment);
  gCurToolShift = 0;
  gCurToolPen = 0;
  gCurPenCode = 0;
  gCheckAttachment = 0;
  for (const DerivedValues &d : kDerived)
    for (int i = 0; i < d.count; i++) d.values[i] = 0;
  gCurMinOptFeed = 50.0f;
  gCurMaxOptFeed = 10000.0f;
}
