// Completion of a block after its last word (G68 levels, the HEIDENHAIN
// circle centre, arc geometry with the radius tolerance, G92, G52 and the
// zero-feed check), the coordinate frames (work offsets, local shift, G92
// shift, scaling, plane axes) and ResetNcState, which the main window and the
// data check call before every run.
//
// Positions stay in the program's frame: whoever places a move on the work
// adds gActiveWorkOffset. A change of the active offset re-expresses the
// current position so that position + offset stays where it was.
#include <cmath>
#include <cstring>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/tool_table.h"
#include "nc/alarms.h"
#include "nc/comment_tools.h"
#include "nc/comp_lookahead.h"
#include "nc/compensation.h"
#include "nc/data_check.h"
#include "nc/drill_cycles.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_source.h"

double gLocalOffsets[201][3];
double gG92Shift[3];
int32_t gActiveWorkOffsetIndex = 1;
int32_t gG92Done;
double gRunStartPoint[3];
double gControlPoint[3] = {0.0, 0.0, 0.0};
double gActiveWorkOffset[3] = {0.0, 0.0, 0.0};
double gRunStartWorkOffset[3];
double gPreviousWorkOffset[3];
double gNewWorkOffset[3];
int32_t gPlaneAxis1 = 0, gPlaneAxis2 = 1, gPlaneNormalAxis = 2;

int32_t gRotationLevels;
double gRotationCentre[ROTATION_LEVEL_MAX + 1][3];
double gRotationAngles[ROTATION_LEVEL_MAX + 1];
int32_t gRotationAxis[ROTATION_LEVEL_MAX + 1];
int32_t gRotationPlaneAxes[ROTATION_LEVEL_MAX + 1][3];
double gRotationSin[ROTATION_LEVEL_MAX + 1];
double gRotationCos[ROTATION_LEVEL_MAX + 1];
int32_t gRotationCentreGiven[3];

namespace {

const double kTwoPi = 6.283185307179586;
const double kDegree = 0.0174532925199433;

int SamePlanePoint(const double a[3], const double b[3]) {
  return a[gPlaneAxis1] == b[gPlaneAxis1] && a[gPlaneAxis2] == b[gPlaneAxis2];
}

void SetRotatedAxes(int32_t level) {
  static const int32_t kAxisSets[4][3] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}, {0, 1, 2}};
  int32_t *axes = gRotationPlaneAxes[level];
  const int32_t chosen = gRotationAxis[level];
  if (chosen >= 1 && chosen <= 3) {
    memcpy(axes, kAxisSets[chosen], sizeof kAxisSets[chosen]);
  } else {
    axes[0] = gPlaneAxis1;
    axes[1] = gPlaneAxis2;
    axes[2] = gPlaneNormalAxis;
  }
}

void CopyRotationLevel(int32_t to, int32_t from) {
  memcpy(gRotationCentre[to], gRotationCentre[from], sizeof gRotationCentre[to]);
  memcpy(gRotationPlaneAxes[to], gRotationPlaneAxes[from], sizeof gRotationPlaneAxes[to]);
  gRotationAngles[to] = gRotationAngles[from];
  gRotationAxis[to] = gRotationAxis[from];
  gRotationSin[to] = gRotationSin[from];
  gRotationCos[to] = gRotationCos[from];
}

void CompleteRotationLevel() {
  const int32_t l = gRotationLevels;
  if (gRotationAxis[l] != 0) {
    // A rotation about an axis: the centre is what the axis words gave.
    for (int i = 0; i < 3; i++) {
      if (!gRotationCentreGiven[i]) gRotationCentre[l][i] = 0;
      gCurrentMove.end[i] = 0;
    }
  } else if (gRotationAngles[l] == 0) {
    gRotationAngles[l] = gRotationAngle;
  }
  SetRotatedAxes(l);
  gRotationState = 2;
  gRotationLevels++;
  gRotationSin[l] = sin(gRotationAngles[l] * kDegree);
  gRotationCos[l] = cos(gRotationAngles[l] * kDegree);
  if (gRotationLevels == 2 && gRotationAxis[0] != 0 && gRotationAxis[1] == 0) {
    CopyRotationLevel(0, 1);
    gRotationLevels = 1;
  }
  if (gRotationAxis[0] == 0 && gRotationAngles[0] == 0) {
    gRotationLevels = 0;
    gRotationState = 0;
  }
}

// The current position re-expressed in a frame moved by delta.
void ShiftCurrentPosition(const double delta[3]) {
  CurrentMove &mv = gCurrentMove;
  for (int i = 0; i < 3; i++) {
    mv.machineEnd[i] += delta[i];
    mv.end[i] += delta[i];
    gLastProgrammed[i] += delta[i];
    gControlPoint[i] = mv.end[i];
  }
}

void ApplyG92() {
  CurrentMove &mv = gCurrentMove;
  // The words give the tip's position; the control point stays the length
  // offset above it, so the offset must not go into the shift as well.
  double length[3] = {0, 0, 0};
  if (gNcModalState.lengthDir != 0) length[gAxisIndexZ] = gNcModalState.lengthOffset;
  // Compensation reads blocks ahead of the tool: the control point still
  // lags behind at an element handed out earlier, so the position the
  // words name is the programmed one, and the tool stays where it is.
  const int readAhead = gCompState != 0 && !IsCompStartPending();
  double d[3];
  for (int i = 0; i < 3; i++) d[i] = (readAhead ? mv.start[i] : gControlPoint[i] - length[i]) - mv.end[i];
  if (gG92Mode == 0 || gG92Done) {
    for (int i = 0; i < 3; i++) {
      if (gControllerDialect == DIALECT_FANUC) gG92Shift[i] += d[i];
      gActiveWorkOffset[i] += d[i];
    }
  }
  for (int i = 0; i < 3; i++) {
    gLastProgrammed[i] = mv.start[i] = mv.end[i];
    gControlPoint[i] = mv.machineEnd[i] = mv.machineStart[i] =
        readAhead ? gControlPoint[i] - d[i] : mv.end[i] + length[i];
  }
  if (!gG92Done) {
    // The G92 position on the work, in the frame the run started in.
    for (int i = 0; i < 3; i++) gRunStartPoint[i] = gActiveWorkOffset[i] + mv.end[i] + length[i] - gRunStartWorkOffset[i];
    gG92Done = 1;
  }
}

// G92.1: the named axes leave their G92 shift; the tool stays where it is.
void ApplyG92Preset() {
  double delta[3];
  for (int i = 0; i < 3; i++) {
    delta[i] = gG92PresetAxes & (1 << i) ? gG92Shift[i] : 0.0;
    gG92Shift[i] -= delta[i];
    gActiveWorkOffset[i] -= delta[i];
  }
  ShiftCurrentPosition(delta);
}

void ApplyLocalShift() {
  const int32_t idx = gActiveWorkOffsetIndex;
  double delta[3];
  for (int i = 0; i < 3; i++) {
    gPreviousWorkOffset[i] = gActiveWorkOffset[i];
    gActiveWorkOffset[i] = gLocalOffsets[idx][i] + gWorkOffsets[idx][i] + gWorkOffsets[0][i] + gG92Shift[i];
    gNewWorkOffset[i] = gActiveWorkOffset[i];
    delta[i] = gPreviousWorkOffset[i] - gNewWorkOffset[i];
  }
  // The tool stays where it is. A cycle's pending moves take the new frame
  // with their last one; compensation moves its pending elements itself.
  if (!IsCycleActive()) ShiftCurrentPosition(delta);
}

}  // namespace

void SelectPlaneAxes() {
  int32_t p = gPlane < 0 ? -gPlane : gPlane;
  int32_t code;
  if (gPlaneCodeXY == p || gPlaneCodeXY == -p) {
    code = gPlaneCodeXY < 0 ? -17 : 17;
    gPlaneAxis1 = 0, gPlaneAxis2 = 1, gPlaneNormalAxis = 2;
  } else if (gPlaneCodeZX == p || gPlaneCodeZX == -p) {
    code = gPlaneCodeZX < 0 ? -18 : 18;
    gPlaneAxis1 = 2, gPlaneAxis2 = 0, gPlaneNormalAxis = 1;
  } else {
    code = gPlaneCodeYZ < 0 ? -19 : 19;
    gPlaneAxis1 = 1, gPlaneAxis2 = 2, gPlaneNormalAxis = 0;
  }
  gPlane = code;
}

void ResetWorkOffset() {
  if (gControllerDialect == DIALECT_FANUC) {
    gActiveWorkOffsetIndex = 1;
    for (int i = 0; i < 3; i++) gActiveWorkOffset[i] = gWorkOffsets[0][i] + gWorkOffsets[1][i];
  } else {
    gActiveWorkOffsetIndex = 0;
    for (int i = 0; i < 3; i++) gActiveWorkOffset[i] = gWorkOffsets[0][i];
  }
}

void MoveActiveWorkOffset(const double next[3]) {
  double delta[3];
  for (int i = 0; i < 3; i++) {
    delta[i] = gActiveWorkOffset[i] - next[i];
    gActiveWorkOffset[i] = next[i];
  }
  ShiftCurrentPosition(delta);
}

void SelectWorkOffset(int32_t index) {
  double next[3];
  for (int i = 0; i < 3; i++)
    next[i] = gG92Shift[i] + gWorkOffsets[0][i] + gWorkOffsets[index][i] + gLocalOffsets[index][i];
  gActiveWorkOffsetIndex = index;
  MoveActiveWorkOffset(next);
}

void SelectOspWorkOffset(int32_t index) {
  gActiveWorkOffsetIndex = index;
  MoveActiveWorkOffset(gWorkOffsets[index]);
}

double AxisScaleFactor(int32_t axis) {
  const NcModalState &m = gNcModalState;
  if (!m.scalingOn || axis < 0 || axis > 2 || !gScaleEffect[axis]) return 1.0;
  return gScaleUniform ? m.scaleFactor : m.scaleAxisFactors[axis];
}

void ScaleCoordinate(int32_t axis, double *value) {
  if (axis < 0 || axis > 2 || !gScaleEffect[axis]) return;
  const double centre = gNcModalState.scaleCentre[axis];
  *value = centre + (*value - centre) * AxisScaleFactor(axis);
}

void ScalePlanePoint(const int32_t axes[3], const double point[3], double out[3]) {
  for (int i = 0; i < 3; i++) out[i] = point[i];
  if (!gNcModalState.scalingOn || gCode == 92) return;
  for (int k = 0; k < 2; k++) ScaleCoordinate(axes[k], &out[axes[k]]);
}

int32_t GetPlaneMirrorParity() {
  const NcModalState &m = gNcModalState;
  int32_t p = gPlane < 0 ? -gPlane : gPlane;
  int32_t a = p == 17 ? m.mirrorX : m.mirrorZ;
  int32_t b = p == 17 ? m.mirrorY : p == 18 ? m.mirrorX : m.mirrorY;
  return (a != 0) != (b != 0) ? 1 : 0;
}

void ComputeArcFromCentre() {
  CurrentMove &mv = gCurrentMove;
  const int32_t a1 = gPlaneAxis1, a2 = gPlaneAxis2, n = gPlaneNormalAxis;
  for (int i = 0; i < 3; i++) {
    mv.startDir[i] = mv.start[i] - mv.centre[i];
    mv.endDir[i] = mv.end[i] - mv.centre[i];
    mv.arcNormal[i] = i == n ? 1.0 : 0.0;
  }
  mv.startDir[n] = mv.endDir[n] = 0;
  mv.startRadius = hypot(mv.startDir[a1], mv.startDir[a2]);
  mv.endRadius = hypot(mv.endDir[a1], mv.endDir[a2]);
  if (fabs(mv.startRadius - mv.endRadius) >= gRTolerance && !gNcErrorCode) gNcErrorCode = NC_ERROR_ARC_RADIUS;
  // A zero radius leaves its direction zero rather than undefined.
  for (int i = 0; i < 3; i++) {
    if (mv.startRadius > 0) mv.startDir[i] /= mv.startRadius;
    if (mv.endRadius > 0) mv.endDir[i] /= mv.endRadius;
  }
  if (SamePlanePoint(mv.start, mv.end)) {
    mv.sweep = kTwoPi;
  } else {
    double dot = mv.startDir[a1] * mv.endDir[a1] + mv.startDir[a2] * mv.endDir[a2];
    dot = dot > 1 ? 1 : dot < -1 ? -1 : dot;
    mv.sweep = acos(dot);
    double c = mv.endDir[a2] * mv.startDir[a1] - mv.startDir[a2] * mv.endDir[a1];
    if ((gProgrammedMotion == MOTION_CW && c > 0) || (gProgrammedMotion != MOTION_CW && c < 0))
      mv.sweep = kTwoPi - mv.sweep;
    if (mv.sweep == 0) mv.sweep = kTwoPi;
  }
  mv.length = (mv.startRadius + mv.endRadius) * mv.sweep / 2;
  const double *nv = mv.arcNormal, *s = mv.startDir;
  mv.arcPerpDir[0] = nv[1] * s[2] - nv[2] * s[1];
  mv.arcPerpDir[1] = nv[2] * s[0] - nv[0] * s[2];
  mv.arcPerpDir[2] = nv[0] * s[1] - nv[1] * s[0];
}

void ComputeArcGeometry() {
  CurrentMove &mv = gCurrentMove;
  const int32_t a1 = gPlaneAxis1, a2 = gPlaneAxis2, n = gPlaneNormalAxis;
  gHelicalRise = mv.end[n] - mv.start[n];
  const int heid = gControllerDialect == DIALECT_HEIDENHAIN;
  int byCentre = 0;
  if (gArcCentreMode == 0) {
    // No centre and no radius yet in this run: nothing to cut about. A
    // block that does not move in the plane (G02 alone, a feed or an M code
    // while G02 is modal) moves nothing, as an R arc does.
    if (!gNcErrorCode && !SamePlanePoint(mv.start, mv.end)) gNcErrorCode = NC_ERROR_ARC_RADIUS;
    mv.length = 0;
    mv.sweep = 0;
    return;
  }
  if (gArcCentreMode == 1) {
    if (!heid && gIjkGiven) {
      mv.centre[a1] = mv.start[a1] + gArcOffset[a1];
      mv.centre[a2] = mv.start[a2] + gArcOffset[a2];
    }
    byCentre = heid || gIjkGiven;
  } else if (gArcCentreMode == 2 && !SamePlanePoint(mv.start, mv.end)) {
    const double h1 = (mv.end[a1] - mv.start[a1]) / 2, h2 = (mv.end[a2] - mv.start[a2]) / 2;
    const double hh = h1 * h1 + h2 * h2, r = gArcRadius;
    const double q = r * r > hh ? sqrt(r * r - hh) : 0.0;
    const double len = sqrt(hh);
    double n1 = h2 / len, n2 = -h1 / len;
    if ((gProgrammedMotion == MOTION_CW && r < 0) || (gProgrammedMotion == MOTION_CCW && r > 0)) {
      n1 = -n1;
      n2 = -n2;
    }
    mv.centre[a1] = mv.start[a1] + h1 + q * n1;
    mv.centre[a2] = mv.start[a2] + h2 + q * n2;
  }
  mv.centre[n] = mv.start[n];
  if (!byCentre && SamePlanePoint(mv.start, mv.end)) {
    mv.length = 0;
    mv.sweep = 0;
    return;
  }
  ComputeArcFromCentre();
}

void CompleteBlock() {
  NcModalState &m = gNcModalState;
  CurrentMove &mv = gCurrentMove;
  const int heid = gControllerDialect == DIALECT_HEIDENHAIN;
  if (gCode == 68 && gRotationLevels < ROTATION_LEVEL_MAX) CompleteRotationLevel();
  if (heid && gIjkGiven == 1) {
    const int32_t a[2] = {gPlaneAxis1, gPlaneAxis2};
    for (int k = 0; k < 2; k++)
      mv.centre[a[k]] = m.incremental ? mv.start[a[k]] + gArcOffset[a[k]] : gArcOffset[a[k]];
    gIjkGiven = 2;
  }
  // OSP G16 H: the block's targets were in its system; the system in force
  // comes back with the tool where the block put it.
  if (gOspOffsetIndex >= 0) {
    SelectOspWorkOffset(gOspOffsetIndex);
    gOspOffsetIndex = -1;
  }
  if (mv.motion == MOTION_CW || mv.motion == MOTION_CCW) ComputeArcGeometry();
  if (heid && gIjkGiven && (mv.motion == MOTION_RAPID || mv.motion == MOTION_LINE)) mv.length = 0;
  gG10Mode = gG10Kind = gG10Number = 0;
  if (gCode == 92) ApplyG92();
  if (gG92PresetAxes) ApplyG92Preset();
  if (gLocalShiftBlock) ApplyLocalShift();
  // A full circle ends where it starts, yet it moves.
  const int fullCircle = (mv.motion == MOTION_CW || mv.motion == MOTION_CCW) && mv.length > 0;
  // A cycle block's move is the cycle, whose feeds are checked as it is
  // expanded; the motion left by the last hole's feed back to R says nothing
  // of this block, and a rigid tap has its feed elsewhere.
  const int cycleBlock = IsCycleActive() && gAxisWordInBlock;
  if (gCheckF0 && !cycleBlock && mv.motion != MOTION_RAPID && mv.feed == 0 && !gNcErrorCode &&
      (mv.start[0] != mv.end[0] || mv.start[1] != mv.end[1] || mv.start[2] != mv.end[2] || fullCircle))
    gNcErrorCode = NC_ERROR_ZERO_FEED;
}

void ResetNcState() {
  NcModalState &m = gNcModalState;
  CurrentMove &mv = gCurrentMove;
  // A run or a data check reads the main program from its start, also after
  // one that ended inside a sub-program.
  LeaveSubProgramLevels();
  memset(&m, 0, sizeof m);
  gUnmatchedToolName[0] = 0;
  gPlane = gInitialPlane;
  SelectPlaneAxes();
  m.scaleFactor = 1.0;
  for (int i = 0; i < 3; i++) m.scaleAxisFactors[i] = gScaleFactors[i];
  gScaleUniform = 0;
  gMirrorActive = 0;
  gRotationState = 0;
  gRotationLevels = 0;
  memset(gRotationCentre, 0, sizeof gRotationCentre);
  memset(gRotationAngles, 0, sizeof gRotationAngles);
  memset(gRotationAxis, 0, sizeof gRotationAxis);
  memset(gRotationCentreGiven, 0, sizeof gRotationCentreGiven);
  memset(gRefIntermediate, 0, sizeof gRefIntermediate);
  memset(gRefIntermediateGiven, 0, sizeof gRefIntermediateGiven);
  memset(gRefReturnTarget, 0, sizeof gRefReturnTarget);
  memset(gRefReturnTargetGiven, 0, sizeof gRefReturnTargetGiven);
  gReferencePointIndex = 0;
  mv.motion = MOTION_RAPID;
  m.mCode = -1;
  gCode = 0;
  memset(gArcOffset, 0, sizeof gArcOffset);
  gIjkGiven = gArcCentreMode = 0;
  gArcRadius = gHelicalRise = 0;
  gDwellBlock = gAxisWordInBlock = gG53Block = gLocalShiftBlock = gTargetGiven = gG92PresetAxes = 0;
  gSequenceNumber = gProgramNumberWord = gSpindleWord = 0;
  gG10Mode = gG10Kind = gG10Number = 0;
  gCycleBottom = gCycleRLevel = gCyclePeck = 0;
  ResetDrillCycleState();
  gCycleSuppressed = 0;
  gOspReturnLevel = 0;
  gOspG71Pending = gOspOffsetSelect = 0;
  gOspOffsetIndex = -1;
  gLengthOffsetPending = gCornerArcRequested = gArcSwapPending = 0;
  gBlockMCode = -1;
  gBlockOwnGCode = 0;
  gBlockMCodeCount = 0;
  gProgrammedMotion = 0;
  ResetCompensationState();
  gSegmentList.count = gSegmentList.served = 0;
  gPreReadBuffer.count = gPreReadBuffer.pos = gPreReadBuffer.served = 0;
  gG92Done = 0;
  gSpindleSpeed = 0;
  gRigidTapMode = 0;
  gRigidTapSpeed = gRigidTapFeed = 0;
  m.returnLevel = gReturnLevelInitial;
  gNcErrorCode = 0;
  gProgramEndState = 0;
  gEditorLine = 0;
  gJumpLine = 0;
  mv.lineNo = 0;
  gNcLineCounter = 0;
  gCutterCompOffset = 0;
  memset(gLocalOffsets, 0, sizeof gLocalOffsets);
  memset(gG92Shift, 0, sizeof gG92Shift);
  // The tool stays where it is on the work: the control point, held in the
  // offset in force until now, is re-expressed in the run's offset.
  double before[3];
  memcpy(before, gActiveWorkOffset, sizeof before);
  ResetWorkOffset();
  for (int i = 0; i < 3; i++) gControlPoint[i] += before[i] - gActiveWorkOffset[i];
  memcpy(gPreviousWorkOffset, gActiveWorkOffset, sizeof gPreviousWorkOffset);
  memcpy(gNewWorkOffset, gActiveWorkOffset, sizeof gNewWorkOffset);
  ResetNcComStatuses();
  if (!gTempToolKept && gToolRecords) {
    gToolRecords[0].kind = -1;
    gToolPens[0] = -1;
    gToolShifts[0] = -0.0123f;
    gToolArbors[0].present = 0;
    gToolLengths[0].kind = LENGTH_KIND_NONE;
  }
  m.cycleCode = CYCLE_NONE;
  m.heidCycle = CYCLE_NONE;
  m.cycleRepeat = 1;
  // The sub-move lists, the reference-return stage and the start-code gate.
  ResetMoveGenState();
  for (int i = 0; i < 3; i++) {
    gRunStartPoint[i] = mv.machineEnd[i] = mv.end[i] = mv.start[i] = gLastProgrammed[i] = gControlPoint[i];
    mv.machineStart[i] = gControlPoint[i];
  }
  memcpy(gRunStartWorkOffset, gActiveWorkOffset, sizeof gRunStartWorkOffset);
  gAlarmRaised = 0;
  gInterferenceState = 0;
}
