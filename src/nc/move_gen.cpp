// The move generator; see move_gen.h. Pending sub-moves are served in a
// fixed order (rapid pieces, held-back tool-axis moves, segments, the second
// leg of a reference return) before a new block is read, so a block's moves
// always come out together and in the order the machine makes them.
#include "nc/move_gen.h"

#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "nc/comp_block_words.h"
#include "nc/comp_lookahead.h"
#include "nc/compensation.h"
#include "nc/data_check.h"
#include "nc/drill_cycles.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"

SegmentList gSegmentList;
RapidSplitList gRapidSplitList;
CompZMoveList gCompZMoves;
int32_t gRefReturnStage = 0;
int32_t gStartCodeSeen = 1;
int32_t gStartCodeBlock = 0;
int32_t gMoveFromLookAhead = 0;

namespace {

void ClearPerMoveFields() {
  CurrentMove &mv = gCurrentMove;
  NcModalState &m = gNcModalState;
  m.cycleRepeat = 1;
  gStartCodeBlock = gSequenceNumber = gSpindleWord = gProgramNumberWord = 0;
  m.toolWord = 0;
  gTargetGiven = gCode = gMoveFromLookAhead = 0;
  mv.sweep = mv.length = 0.0;
  m.mCode = -1;
  gBlockMCodeCount = 0;
  // A curve is handed out once; what follows it is rapid until a G word
  // says otherwise, as the run leaves it after cutting the curve.
  if (mv.motion == MOTION_NURBS) mv.motion = MOTION_RAPID;
}

int IsArcKind(int32_t kind) { return kind == MOTION_CW || kind == MOTION_CCW; }

// A G52 block whose held moves are being served: the previous offset stays in
// force until the last of them, which moves into the new frame.
void ApplyLocalShiftWhileServing(int last) {
  if (!gLocalShiftBlock) return;
  CurrentMove &mv = gCurrentMove;
  if (!last) {
    memcpy(gActiveWorkOffset, gPreviousWorkOffset, sizeof gActiveWorkOffset);
    return;
  }
  for (int a = 0; a < 3; a++) {
    double d = gPreviousWorkOffset[a] - gNewWorkOffset[a];
    mv.end[a] += d;
    mv.machineEnd[a] += d;
  }
  memcpy(gActiveWorkOffset, gNewWorkOffset, sizeof gActiveWorkOffset);
}

void ServeRapidPiece() {
  CurrentMove &mv = gCurrentMove;
  RapidSplitList &list = gRapidSplitList;
  const int32_t i = list.served++;
  memcpy(mv.start, mv.end, sizeof mv.start);
  if (list.mode == G00_MODE_ASYNC2)
    RapidAxisProfilePoint(list.count, i + 1, mv.end);
  else
    memcpy(mv.end, list.points[i], sizeof mv.end);
  mv.motion = MOTION_RAPID;
  gTargetGiven = 1;
  if (list.served >= list.count) list.count = list.served = 0;
}

// Splits the interpreted rapid by G00MODE and serves its first piece (1), or
// leaves it whole (0).
int SplitAndServeRapid() {
  CurrentMove &mv = gCurrentMove;
  int32_t count = 0;
  SplitRapidMove(gG00Mode, mv.start, mv.end, &count, gRapidSplitList.points);
  if (count <= 0) return 0;
  gRapidSplitList.count = count;
  gRapidSplitList.served = 0;
  memcpy(mv.end, mv.start, sizeof mv.end);  // the pieces start where the block did
  ServeRapidPiece();
  return 1;
}

void ServeCompZMove() {
  CurrentMove &mv = gCurrentMove;
  CompZMoveList &list = gCompZMoves;
  const int32_t i = list.served++;
  const int last = list.served >= list.count;
  memcpy(mv.start, mv.end, sizeof mv.start);
  mv.motion = list.motions[i];
  mv.end[gPlaneNormalAxis] = list.values[i];
  mv.feed = list.feeds[i];
  mv.lineNo = list.lines[i];
  gTargetGiven = 1;
  NoteCompensatedMoveMoves();
  ActCompBlockWords(CompZMoveSeq(i));
  ApplyLocalShiftWhileServing(last);
  if (last) list.count = list.served = 0;
}

void ServeSegment() {
  SegmentList &list = gSegmentList;
  const int32_t i = list.served++;
  const int last = list.served >= list.count;
  LoadSegmentPoint(list.kinds[i], list.points[i], last);
  gCurrentMove.lineNo = CurrentLevelLine();
  if (last) list.count = list.served = 0;
}

// Second leg of a reference return (the first was issued by the last call).
void ServeReferenceReturn() {
  CurrentMove &mv = gCurrentMove;
  NcModalState &m = gNcModalState;
  memcpy(mv.start, mv.end, sizeof mv.start);
  mv.motion = MOTION_RAPID;
  if (m.refReturn == 1) {
    double target;
    const int defined = ReferenceReturnTarget(gAxisIndexZ, &target);
    for (int a = 0; a < 3; a++) {
      if (!gRefIntermediateGiven[a]) continue;
      ReferenceReturnTarget(a, &target);
      mv.end[a] = gLastProgrammed[a] = target;
    }
    gRefReturnStage = defined ? 2 : 0;
    if (!defined) m.refReturn = 0;
    return;
  }
  if (m.refReturn == 2) {
    gRefReturnStage = 0;
    m.refReturn = 0;
    for (int a = 0; a < 3; a++)
      if (gRefReturnTargetGiven[a]) mv.end[a] = gLastProgrammed[a] = gRefReturnTarget[a];
    return;
  }
  gRefReturnStage = 0;
  ClearPerMoveFields();
}

// An end-of-record line: the EOR character first, or after one blank.
int IsEorLine(const char *block) {
  const char eor = gEorChar;
  if (eor == ' ' || eor == 0) return 0;
  return block[0] == eor || (block[0] == ' ' && block[1] == eor);
}

}  // namespace

int32_t CurrentLevelLine() { return gSubLevel > 0 ? gLevelLine[gSubLevel] : gNcLineCounter; }

int32_t MoveNcLine() { return gSubLevel != 0 ? gNcLineCounter : gCurrentMove.lineNo; }

void LoadSegmentPoint(int32_t kind, const double point[3], int last) {
  CurrentMove &mv = gCurrentMove;
  if (gCompState != 0) {
    mv.feed = gNcModalState.feed;
    gMoveFromLookAhead = 1;
    NoteCompensatedMoveMoves();
  }
  memcpy(mv.start, mv.end, sizeof mv.start);
  memcpy(mv.end, point, sizeof mv.end);
  mv.motion = kind;
  ApplyLocalShiftWhileServing(last);
  if (IsArcKind(mv.motion)) {
    // The arc rules run on the programmed direction; a segment brings its own.
    memcpy(mv.centre, gCornerArcCentre, sizeof mv.centre);
    const int32_t programmed = gProgrammedMotion;
    gProgrammedMotion = mv.motion;
    ComputeArcFromCentre();
    gProgrammedMotion = programmed;
    gArcSwapPending = 1;
  }
}

int PassEorGate() {
  if (gReadPluginIndex >= 0) return 0;
  const int eor = IsEorLine(gBlockText);
  if (!gStartCodeSeen) {
    if (eor) gStartCodeSeen = gStartCodeBlock = 1;
    return 1;
  }
  if (!eor) return 0;
  if (gSubLevel > 0) {
    gStartCodeBlock = 1;
  } else {
    gNcModalState.incremental = 0;
    gProgramEndState = gSegmentList.count > 0 ? 1 : 2;
  }
  return 1;
}

namespace {

// The holes of a G91 K/L repeat that did not fit the segment list: drilled
// once it has been served, one increment on from the last hole.
struct CycleHolesLeft {
  int32_t count;
  double step[3];
} sCycleHolesLeft;

void NoteHolesLeft(int32_t status, int32_t wanted, const double step[3]) {
  CycleHolesLeft &h = sCycleHolesLeft;
  h.count = status == CYCLE_STATUS_LIST_FULL ? wanted - DrillCycleHolesDone() : 0;
  if (h.count < 0) h.count = 0;
  memcpy(h.step, step, sizeof h.step);
}

// Fills the segment list from start to the programmed end and advances the
// programmed position to the last hole.
void ExpandCycleIntoList(const double start[3], double end[3], const int32_t *repeat, const int32_t *returnLevel) {
  NcModalState &m = gNcModalState;
  int32_t status = 0, count = 0;
  double programmedEnd[3];
  memcpy(programmedEnd, end, sizeof programmedEnd);
  ExpandDrillCycle(m.cycleCode, start, end, &gCycleBottom, &gCycleRLevel, &gCyclePeck, &m.dwell, repeat,
                   &m.cycleIncremental, returnLevel, &m.cycleInitialLevel, &gOspReturnLevel, &gPlaneAxis1, &gPlaneAxis2,
                   &count, gSegmentList.kinds, gSegmentList.points, &status);
  if (count < 0) count = 0;
  if (count > SEGMENT_LIST_MAX) count = SEGMENT_LIST_MAX;
  gSegmentList.count = count;
  gSegmentList.served = 0;
  // Repeated holes leave the tool at the last one; incremental words of
  // later blocks go on from there.
  const int32_t plane[2] = {gPlaneAxis1, gPlaneAxis2};
  double step[3] = {0, 0, 0};
  for (int32_t a : plane) {
    gLastProgrammed[a] += end[a] - programmedEnd[a];
    step[a] = programmedEnd[a] - start[a];
  }
  NoteHolesLeft(status, *repeat, step);
}

void ContinueCycleHoles() {
  CurrentMove &mv = gCurrentMove;
  double start[3], end[3];
  memcpy(start, mv.end, sizeof start);
  memcpy(end, mv.end, sizeof end);
  const int32_t plane[2] = {gPlaneAxis1, gPlaneAxis2};
  // The next hole takes the place of the block's programmed end.
  for (int32_t a : plane) {
    end[a] += sCycleHolesLeft.step[a];
    gLastProgrammed[a] += sCycleHolesLeft.step[a];
  }
  const int32_t repeat = sCycleHolesLeft.count;
  // A repeat returns to the initial level, its last hole included.
  const int32_t initialLevel = 1;
  ExpandCycleIntoList(start, end, &repeat, &initialLevel);
  if (gSegmentList.count > 0) ServeSegment();
}

// "CHECK F0" at block completion sees only the positioning; the cycle feeds
// to the bottom at the programmed F (a rigid tap at its own F).
void CheckCycleFeed() {
  const NcModalState &m = gNcModalState;
  if (!gCheckF0 || gNcErrorCode || gCurrentMove.feed != 0) return;
  if (gRigidTapMode && (m.cycleCode == 74 || m.cycleCode == 84) && gRigidTapFeed * gRigidTapSpeed != 0) return;
  for (int32_t i = 0; i < gSegmentList.count; i++)
    if (gSegmentList.kinds[i] == MOTION_LINE) {
      gNcErrorCode = NC_ERROR_ZERO_FEED;
      return;
    }
}

// Interpreted canned-cycle block with an axis word: its points are served
// from the segment list.
void StartCycleSegments() {
  CurrentMove &mv = gCurrentMove;
  NcModalState &m = gNcModalState;
  if (!gCycleSuppressed) {
    ExpandCycleIntoList(mv.start, mv.end, &m.cycleRepeat, &m.returnLevel);
    CheckCycleFeed();
  }
  ShiftBlockStates();
  if (gSegmentList.count == 0) return;
  // The cycle's points start where the block did.
  memcpy(mv.end, mv.start, sizeof mv.end);
  ServeSegment();
  if (mv.motion == MOTION_RAPID && !gDataCheckMode) SplitAndServeRapid();
}

}  // namespace

double ReferenceIntermediateTarget(int32_t axis) {
  const NcModalState &m = gNcModalState;
  double target = gRefIntermediate[axis];
  // G91 counts from where the tool is: a G43 or G49 of the same block
  // ("G49 G91 G28 Z0") must not move it on the way there.
  if (m.incremental && axis == gAxisIndexZ && gRotationState == 0 && !gMirrorActive)
    target += gBlockStartLengthOffset - (m.lengthDir != 0 ? m.lengthOffset : 0.0);
  return target;
}

int ReferenceReturnTarget(int32_t axis, double *target) {
  const NcModalState &m = gNcModalState;
  const int32_t k = gReferencePointIndex;
  const int defined = k >= 0 && k < 4 && gRefPointDefined[k];
  // Both are places on the work, which the tool's control point reaches
  // whatever offsets are in force: the program position is the place less
  // the work offset and, on the tool axis, less the length offset.
  double t = defined ? (double)gReferencePoints[k][axis] : gRunStartPoint[axis] + gRunStartWorkOffset[axis];
  t -= gActiveWorkOffset[axis];
  if (axis == gAxisIndexZ && m.lengthDir != 0) t -= m.lengthOffset;
  *target = t;
  return defined;
}

void ResetMoveGenState() {
  memset(&gSegmentList, 0, sizeof gSegmentList);
  memset(&gRapidSplitList, 0, sizeof gRapidSplitList);
  memset(&gCompZMoves, 0, sizeof gCompZMoves);
  memset(&sCycleHolesLeft, 0, sizeof sCycleHolesLeft);
  gRefReturnStage = 0;
  gStartCodeSeen = (gEorChar == ' ' || gReadPluginIndex >= 0) ? 1 : 0;
  gStartCodeBlock = 0;
  gMoveFromLookAhead = 0;
}

// Only a read that ended without an error of its own: a character CODE CHECK
// refused ahead of the "%" (or a file that does not open) is what the
// operator must be told.
void SettleMissingStartCode() {
  if (!gStartCodeSeen && gNcErrorCode == 0) gNcErrorCode = NC_ERROR_NO_START_CODE;
}

void NextMove() {
  if (gPreReadBlocks > 0) {
    NextMoveWithLookAhead();
    return;
  }
  NextMoveOneBlockAhead();
}

int32_t HasCycleHolesLeft() { return sCycleHolesLeft.count > 0; }

int32_t HasPendingSubMoves() {
  if (gRapidSplitList.count > 0 || gSegmentList.count > 0 || sCycleHolesLeft.count > 0 || gRefReturnStage == 1)
    return 1;
  // While compensation runs under "PRE READ" the look-ahead answers.
  if (gPreReadBlocks > 0 && gCompState != 0) return 0;
  return gCompZMoves.count > 0 || HasPendingCompCancel() || HasWaitingBlockWords();
}

void NextMoveOneBlockAhead() {
  CurrentMove &mv = gCurrentMove;
  NcModalState &m = gNcModalState;
  if (gRefReturnStage == 2) gRefReturnStage = 0;
  ClearPerMoveFields();
  if (ServeWaitingBlockWords()) return;
  if (gRapidSplitList.count > 0) {
    ServeRapidPiece();
    return;
  }
  if (gCompZMoves.count > 0) {
    ServeCompZMove();
    return;
  }
  if (HasCommittedCompSegments()) {
    TakeStagedSegment();
    return;
  }
  if (gSegmentList.count > 0) {
    ServeSegment();
    return;
  }
  if (sCycleHolesLeft.count > 0) {
    ContinueCycleHoles();
    return;
  }
  if (gRefReturnStage == 1) {
    ServeReferenceReturn();
    return;
  }
  // Compensation reads its own blocks; at the end of the text it still has
  // the element read ahead to hand out.
  if (gCompState != 0 && !IsCompStartPending()) {
    NextCompensatedMove();
    return;
  }
  if (gProgramEndState == 1) {
    gProgramEndState = 2;
    return;
  }
  memset(gRefIntermediateGiven, 0, sizeof gRefIntermediateGiven);
  memset(gRefReturnTargetGiven, 0, sizeof gRefReturnTargetGiven);
  if (!NextBlock()) return;
  if (PassEorGate()) return;
  InterpretBlock(gBlockText);
  mv.lineNo = CurrentLevelLine();
  const int cycle = IsCycleActive();
  // G41 and G40 in one block leave compensation off.
  if (gCompState != 0 && m.compDir == 0) gCompState = 0;
  // A rapid that turns compensation on is offset whole, not split.
  if (mv.motion == MOTION_RAPID && !cycle && !gDataCheckMode && gCompState == 0 && SplitAndServeRapid()) return;
  if (gCompState != 0) {
    StartCutterCompensation();
    return;
  }
  if (!cycle || !gAxisWordInBlock) {
    if (m.refReturn == 1 || m.refReturn == 2) {
      gRefReturnStage = 1;
      mv.motion = MOTION_RAPID;
      if (m.refReturn == 1)
        for (int a = 0; a < 3; a++) {
          if (gRefIntermediateGiven[a]) mv.end[a] = ReferenceIntermediateTarget(a);
        }
    }
    return;
  }
  StartCycleSegments();
}

void SkipBlocksWithoutMotion() {
  CurrentMove &mv = gCurrentMove;
  while (NextBlock()) {
    InterpretBlock(gBlockText);
    if (IsArcKind(mv.motion)) return;
    for (int a = 0; a < 3; a++)
      if (mv.end[a] != mv.start[a]) return;
  }
}
