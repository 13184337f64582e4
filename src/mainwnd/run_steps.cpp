// Cutting steps of one move; see run_steps.h. Reads the move from the move
// generator and writes only the control point, the step status and the
// limit and interference records; the run driver decides what the result
// means for the run.
#include "mainwnd/run_steps.h"

#include <cmath>
#include <cstdio>

#include "app/progress.h"
#include "mainwnd/pending_progress.h"  // gPumpMessages
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"
#include "nc/nc_output.h"
#include "nc/pending_run.h"
#include "view/paths.h"
#include "mainwnd/pending_cut.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

static int IsArc(int motion) { return motion == MOTION_CW || motion == MOTION_CCW; }

int PlanMoveSteps(const double delta[3], MoveStepPlan *plan) {
  const CurrentMove &m = gCurrentMove;
  *plan = MoveStepPlan{};
  for (int a = 0; a < 3; a++) {
    plan->start[a] = m.machineStart[a];
    plan->end[a] = m.machineEnd[a];
    plan->centre[a] = m.machineCentre[a];
  }
  double length;
  if (!IsArc(m.motion)) {
    length = std::sqrt(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]);
  } else if (gRotationState == 2) {
    plan->arcKind = 2;
    length = std::sqrt(m.length * m.length + gArcNormalTravel * gArcNormalTravel);
  } else {
    plan->arcKind = 1;
    double h = delta[gPlaneNormalAxis];
    length = std::sqrt(h * h + m.length * m.length);
  }
  plan->length = length;
  if (length < gUnitHalfStep) return 0;
  int n = (int)std::ceil(length / gMovePitch);
  if (gCurTool.kind == TOOL_KIND_KEGAKI && gCurTool.diameter > 0.0f) {
    int scribe = (int)(2.0 * length / gCurTool.diameter + 0.99);
    if (scribe > n) n = scribe;
  }
  SetMoveStepCount(plan, delta, n);
  return plan->count;
}

void SetMoveStepCount(MoveStepPlan *plan, const double delta[3], int n) {
  const CurrentMove &m = gCurrentMove;
  if (n < 1) n = 1;
  plan->count = n;
  plan->stepLength = plan->length / n;
  for (int a = 0; a < 3; a++) plan->increment[a] = 0.0;
  plan->angleStep = 0.0;
  if (plan->arcKind == 0) {
    for (int a = 0; a < 3; a++) plan->increment[a] = delta[a] / n;
  } else {
    plan->angleStep = m.sweep / n;
    if (m.motion == MOTION_CW) plan->angleStep = -plan->angleStep;
    double travel = plan->arcKind == 2 ? gArcNormalTravel : delta[gPlaneNormalAxis];
    plan->increment[gPlaneNormalAxis] = travel / n;
  }
}

void ComputeStepPoint(const MoveStepPlan *plan, int i, double point[3]) {
  const CurrentMove &m = gCurrentMove;
  int n = plan->count;
  if (i >= n) {
    for (int a = 0; a < 3; a++) point[a] = plan->end[a];
    return;
  }
  if (plan->arcKind == 0) {
    for (int a = 0; a < 3; a++) point[a] = plan->start[a] + i * plan->increment[a];
    return;
  }
  double angle = i * plan->angleStep;
  double t = (double)i / n;
  double r = (1.0 - t) * m.startRadius + t * m.endRadius;
  double ca = std::cos(angle), sa = std::sin(angle);
  if (plan->arcKind == 2) {
    for (int a = 0; a < 3; a++) point[a] = plan->start[a];
    EvalArcPoint3(plan->centre, m.startDir, m.arcPerpDir, m.arcNormal, r, ca, sa, i * gArcNormalTravel / n, point);
    return;
  }
  int p1 = gPlaneAxis1, p2 = gPlaneAxis2, pn = gPlaneNormalAxis;
  double u1 = m.startDir[p1], u2 = m.startDir[p2];
  point[p1] = plan->centre[p1] + r * (ca * u1 - sa * u2);
  point[p2] = plan->centre[p2] + r * (sa * u1 + ca * u2);
  point[pn] = plan->start[pn] + i * plan->increment[pn];
}

int FormatLimitLogLine(char *buffer, size_t capacity, int32_t line, const double point[3], double rate, int32_t side) {
  const char *mark = side == CUT_SIDE_VERTICAL ? "(V)\n" : side == CUT_SIDE_UP ? "(U)\n" : side == CUT_SIDE_DOWN ? "(D)\n"
                                                                                                                : "(A)\n";
  int n = snprintf(buffer, capacity, "%d:X%fY%fZ%f:%f%s", line, point[0], point[1], point[2], rate, mark);
  return (n < 0 || (size_t)n >= capacity) ? -1 : n;
}

void SetCutStatus(int32_t status) {
  int32_t previous = gCutSoundState;
  gCutSoundState = status;
  if (!gSoundOn || gRunMode >= RUN_MODE_RESULT || !gRunHooks.playSound || status == previous) return;
  if (status == CUT_STATUS_AIR_FEED || (status == CUT_STATUS_IDLE && previous != 0))
    gRunHooks.playSound(RUN_SOUND_AIR_LOOP);
  else if (status == CUT_STATUS_CUTTING)
    gRunHooks.playSound(RUN_SOUND_CUT_LOOP);
}

static int SpindleCheckFires() {
  if (!gSpindleCheck || !gMoveCutSomething) return 0;
  if (gNcModalState.spindleDir == 0) return 1;
  return gSpindleCheckLimits && gNcModalState.spindleDir == 1 &&
         (gSpindleSpeed < gSpindleLowerLimit || gSpindleSpeed > gSpindleUpperLimit);
}

int32_t ClassifyCutStep() {
  int motion = gCurrentMove.motion;
  if (!gMoveCutSomething && gClearanceResult <= 0) return motion > 0 ? CUT_STATUS_AIR_FEED : CUT_STATUS_IDLE;
  int fired = 0;
  if (gRapidCutCheck >= 1 && (motion == MOTION_RAPID || gCurrentMove.feed >= gRapidFeedThreshold) &&
      !(gOptimizeOutput && gClearanceResult != 0))
    fired = 1;
  if (SpindleCheckFires()) fired = 1;
  if (gArborHit || gTaperHit || gAttachmentHit || gOverLengthHit || gOverChipHit) fired = 1;
  if (gLimitOverload) fired = 1;
  return fired ? CUT_STATUS_CHECK : CUT_STATUS_CUTTING;
}

static const ToolLimitRecord *CurrentToolLimit() {
  if (!gToolLimits || gCurrentToolNo < 0 || gCurrentToolNo > gMaxMagazine) return nullptr;
  return &gToolLimits[gCurrentToolNo];
}

static void WriteLimitLogLine(double rate) {
  if (!gLimitLogFile) OpenLimitLog(gCurrentToolNo);
  if (!gLimitLogFile) return;
  char line[256];
  if (FormatLimitLogLine(line, sizeof line, gNcLineCounter, gControlPoint, rate, gMoveCutSide) < 0) return;
  fputs(line, gLimitLogFile);
  gLimitLogLines++;
}

static void TestToolLimit(double stepLength) {
  const ToolLimitRecord *limit = CurrentToolLimit();
  if (!limit || limit->kind == LIMIT_KIND_NONE || stepLength <= 0.0) return;
  int side = gMoveCutSide >= 0 && gMoveCutSide <= 3 ? gMoveCutSide : 0;
  double value = limit->values[side];
  if (value <= 0.0) return;
  double v = gMoveRemovedVolume / stepLength;
  double f = gCurrentMove.feed * v / 60.0;
  int overload = 0;
  switch (limit->kind) {
    case LIMIT_KIND_LIMIT: overload = value < v; break;
    case LIMIT_KIND_LIMITS: overload = f > value; break;
    case LIMIT_KIND_LIMITP: if (value < v) WriteLimitLogLine(v); break;
    case LIMIT_KIND_LIMITSP: if (f > value) WriteLimitLogLine(f); break;
    default: break;
  }
  if (!overload) return;
  gLimitOverload = 1;
  gContactExtent.toolNumber = gCurrentToolNo;
  gContactExtent.overloadSide = gMoveCutSide;
  for (int a = 0; a < 3; a++) gContactExtent.position[a] = gControlPoint[a];
}

// Steps 3-11 of one step whose control point is already in gControlPoint.
// increments are by plane axis 1, plane axis 2 and the normal axis.
static int CutOneStep(int i, int n, const double increments[3], double stepLength) {
  gCutStepPoint[0] = gControlPoint[0] - gWorkOriginX;
  gCutStepPoint[1] = gControlPoint[1] - gWorkOriginY;
  gCutStepPoint[2] = gControlPoint[2];
  if (gPumpMessages) PumpMessages();
  if (gRunMode == RUN_MODE_REAL || gRunMode == RUN_MODE_SKIP) {
    if (gRunHooks.drawPosition) gRunHooks.drawPosition(i);
    CutToolMove(gHeights, gCellAttrs, gCellLineNumbers, gGridCountX, gGridCountY, gGridLastX, gGridLastY, gWorkPitch,
                gCellArea, gRunMode, i, increments[0], increments[1], increments[2]);
  } else {
    CutToolMove(gHeights, gCellAttrs, gCellLineNumbers, gGridCountX, gGridCountY, gGridLastX, gGridLastY, gWorkPitch,
                gCellArea, RUN_MODE_RESULT, 0, increments[0], increments[1], increments[2]);
  }
  if (gOptimizeOutput) {
    gStepVolumeRate = stepLength > 0.0 ? gMoveRemovedVolume / stepLength : 0.0;
    gStepTorqueRate = stepLength > 0.0 ? gMoveRemovedTorque / stepLength : 0.0;
    EmitNcMove((gMoveCutSomething || gClearanceResult != 0) ? 1 : 0, i);
  } else if (gCurrentMove.motion > 0 && gMoveCutSomething && !gFastRun) {
    TestToolLimit(stepLength);
  }
  int32_t status = ClassifyCutStep();
  SetCutStatus(status);
  int drawTool = gToolDisplay && (status == CUT_STATUS_CUTTING || status == CUT_STATUS_CHECK);
  if (gRunHooks.redrawStep &&
      (gRunMode == RUN_MODE_REAL || (gRunMode == RUN_MODE_SKIP && (i == n || status == CUT_STATUS_CHECK))))
    gRunHooks.redrawStep(drawTool);
  if (status == CUT_STATUS_CHECK) {
    // The fast runs keep no step report.
    if (!gInterferenceFile && !gFastRun) OpenInterference2Report();
    if (gInterference2Active && gInterferenceFile && !gFastRun) {
      WriteInterference2Entry();
      fprintf(gInterferenceFile, "%d/%d:X%fY%fZ%f\n", i, n, gControlPoint[0], gControlPoint[1], gControlPoint[2]);
    }
    if (RecordInterferenceKinds() != 0) return 1;
  }
  if (IsRunEscapePressed()) {
    AbortRunningRun(1);
    return -1;
  }
  return 0;
}

static void SetVolumeWeighting(const MoveStepPlan &plan, const double delta[3], int pureZ) {
  gVolumeWeightOn = 0;
  if (!gPeakFilter || plan.count != 1 || pureZ || gCurTool.kind == TOOL_KIND_TAPER_BALL) return;
  if (!(plan.stepLength > 0.2 * gWorkPitch)) return;
  double planar = delta[0] * delta[0] + delta[1] * delta[1];
  gVolumeWeightOn = 1;
  gVolumeWeightMinDepth = 5.0 * plan.stepLength;
  gVolumeWeightBand = std::sqrt(planar);
  gVolumeWeightFactor = gCellArea > 0.0 ? planar / gCellArea : 0.0;
}

int CutMoveInSteps(const double delta[3], int pureZ) {
  MoveStepPlan plan;
  int n = PlanMoveSteps(delta, &plan);
  gVolumeWeightOn = 0;
  if (n == 0) return 0;
  return CutPlannedSteps(plan, delta, pureZ);
}

int CutPlannedSteps(const MoveStepPlan &plan, const double delta[3], int pureZ) {
  int n = plan.count;
  SetVolumeWeighting(plan, delta, pureZ);
  double increments[3];
  if (plan.arcKind == 0) {
    increments[0] = plan.increment[gPlaneAxis1];
    increments[1] = plan.increment[gPlaneAxis2];
  } else {
    increments[0] = increments[1] = 0.0;
  }
  increments[2] = plan.increment[gPlaneNormalAxis];
  for (int i = 1; i <= n; i++) {
    for (int a = 0; a < 3; a++) gPrevControlPoint[a] = i == 1 ? plan.start[a] : gControlPoint[a];
    ComputeStepPoint(&plan, i, gControlPoint);
    int result = CutOneStep(i, n, increments, plan.stepLength);
    if (result != 0) return result;
  }
  return 0;
}

// The NURBS curve point at u in knot span `span`; 0 when the weights vanish.
static int EvaluateNurbsPoint(int span, double u, double point[3]) {
  const NurbsCurve &c = gNurbsCurve;
  double basis[32];
  if (c.order < 1 || c.order > 17) return 0;
  EvaluateBsplineBasis(c.order, 0, c.knots, span, u, basis);
  double sum[3] = {0, 0, 0}, weight = 0.0;
  for (int k = 0; k < c.order; k++) {
    int j = span - c.order + 1 + k;
    if (j < 0 || j >= c.controlCount) continue;
    double w = basis[k] * c.weights[j];
    sum[0] += w * c.x[j];
    sum[1] += w * c.y[j];
    sum[2] += w * c.z[j];
    weight += w;
  }
  if (weight == 0.0) return 0;
  for (int a = 0; a < 3; a++) point[a] = sum[a] / weight;
  return 1;
}

int CutNurbsMove() {
  const NurbsCurve &c = gNurbsCurve;
  int result = 0;
  gVolumeWeightOn = 0;
  if (gNurbsBuffersAllocated && c.knots && c.x && c.y && c.z && c.weights) {
    for (int span = c.order - 1; span < c.knotCount - c.order && result == 0; span++) {
      double t0 = c.knots[span], t1 = c.knots[span + 1];
      if (!(t1 > t0)) continue;
      double spanLength = MeasureNurbsSpan(span);
      if (!(spanLength > 0.0)) continue;
      int n = (int)(spanLength / gMovePitch) + 1;
      for (int k = 1; k <= n && result == 0; k++) {
        double u = k == n ? t1 : t0 + (t1 - t0) * k / n;
        if (!EvaluateNurbsPoint(span, u, gCurrentMove.end)) continue;
        AdvanceBlockPosition();
        double inc[3];
        const CurrentMove &m = gCurrentMove;
        for (int a = 0; a < 3; a++) {
          gPrevControlPoint[a] = m.machineStart[a];
          gControlPoint[a] = m.machineEnd[a];
        }
        double d[3] = {m.machineEnd[0] - m.machineStart[0], m.machineEnd[1] - m.machineStart[1],
                       m.machineEnd[2] - m.machineStart[2]};
        inc[0] = d[gPlaneAxis1];
        inc[1] = d[gPlaneAxis2];
        inc[2] = d[gPlaneNormalAxis];
        double s = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        result = CutOneStep(1, 1, inc, s);
      }
    }
  }
  gCurrentMove.motion = MOTION_RAPID;
  return result;
}
