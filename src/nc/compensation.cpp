// Cutter radius compensation; see compensation.h. The offset of each element,
// the corners between consecutive offset elements, the offset alarm, and the
// one-block-ahead driving of start-up, running and cancel that the move
// generator calls. With "PRE READ" the same calls run under the look-ahead
// (comp_lookahead.cpp), which sees every block read here and serves the
// corner points from its own list.
//
// Positions stay in the program's frame; a frame change read while
// compensation runs re-expresses the elements still to be handed out.
#include "nc/compensation.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "defs/controller.h"
#include "nc/alarms.h"
#include "nc/comp_block_words.h"
#include "nc/comp_lookahead.h"
#include "nc/data_check.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"
#include "nc/nc_words.h"
#include "port/port.h"

BlockState gBlockStateCurrent, gBlockStateNext;
BlockState gOffsetStateCurrent, gOffsetStateNext;
BlockState gOffsetStateWork;
int32_t gCompState = 0;
int32_t gCornerIsOutside = 0;
double gCornerArcCentre[3] = {0.0, 0.0, 0.0};

namespace {

const double kPi = 3.141592653589793;

// Block numbers of the elements in the two pairs, of the block read last and
// of the held-back tool-axis moves (the look-ahead follows them).
int32_t sSeqCurrent, sSeqNext, sSeqLast;
int32_t sZMoveSeqs[COMP_Z_MOVE_MAX];
int32_t sStartPending;  // compensation is on, no element read yet

enum ReadResult { READ_ELEMENT, READ_CANCEL_BLOCK, READ_END, READ_ERROR };

int32_t RunningState() { return gPreReadBlocks > 0 ? 3 : 1; }
int32_t CancelState() { return gPreReadBlocks > 0 ? 5 : 2; }
int IsArc(int32_t motion) { return motion == MOTION_CW || motion == MOTION_CCW; }

void Copy3(double to[3], const double from[3]) { memcpy(to, from, 3 * sizeof(double)); }

// The fourteen element fields, between a BlockState and CurrentMove (which
// share their names).
template <class To, class From>
void CopyElement(To &t, const From &f) {
  t.lineNo = f.lineNo;
  t.motion = f.motion;
  Copy3(t.start, f.start);
  Copy3(t.end, f.end);
  Copy3(t.centre, f.centre);
  Copy3(t.startDir, f.startDir);
  Copy3(t.endDir, f.endDir);
  t.startRadius = f.startRadius;
  t.endRadius = f.endRadius;
  t.sweep = f.sweep;
  t.length = f.length;
  t.feed = f.feed;
  Copy3(t.arcNormal, f.arcNormal);
  Copy3(t.arcPerpDir, f.arcPerpDir);
}

// The offset part of an element: start, end, radii and length.
void TakeOffsetPart(CurrentMove &m, const BlockState &offset) {
  Copy3(m.start, offset.start);
  Copy3(m.end, offset.end);
  m.startRadius = offset.startRadius;
  m.endRadius = offset.endRadius;
  m.length = offset.length;
}

int MovesInPlane() {
  const CurrentMove &mv = gCurrentMove;
  if (IsArc(mv.motion)) return mv.length > 0;
  return mv.end[gPlaneAxis1] != mv.start[gPlaneAxis1] || mv.end[gPlaneAxis2] != mv.start[gPlaneAxis2];
}

// The unit direction from the centre to p, with the radius signed as `sign`
// says (a reversed offset arc keeps its negative radius).
void DirectionFromCentre(const double centre[3], const double p[3], double sign, double dir[3], double *radius) {
  const int32_t a1 = gPlaneAxis1, a2 = gPlaneAxis2;
  double r = std::hypot(p[a1] - centre[a1], p[a2] - centre[a2]);
  if (sign < 0) r = -r;
  dir[0] = dir[1] = dir[2] = 0.0;
  if (r != 0) {
    dir[a1] = (p[a1] - centre[a1]) / r;
    dir[a2] = (p[a2] - centre[a2]) / r;
  }
  *radius = r;
}

// A block read while compensation runs: interpreted, counted for the
// look-ahead, and a frame change it made applied to what is still pending.
void InterpretCompBlock() {
  double before[3];
  Copy3(before, gActiveWorkOffset);
  NoteWordsInForce();
  InterpretBlock(gBlockText);
  gCurrentMove.lineNo = CurrentLevelLine();
  sSeqLast = NoteCompensatedBlock();
  KeepCompBlockWords(sSeqLast);
  double delta[3];
  int moved = 0;
  for (int a = 0; a < 3; a++) {
    delta[a] = before[a] - gActiveWorkOffset[a];
    moved |= delta[a] != 0.0;
  }
  if (!moved) return;
  // The interpreter has re-expressed the current position; the block's own
  // start (G92 makes it the new position itself), the elements and tool-axis
  // moves still to come follow it, so the tool stays where it is.
  for (int a = 0; a < 3; a++) {
    if (gCode != 92) gCurrentMove.start[a] += delta[a];
    gBlockStateNext.start[a] += delta[a];
    gBlockStateNext.end[a] += delta[a];
    gBlockStateNext.centre[a] += delta[a];
    gOffsetStateNext.start[a] += delta[a];
    gOffsetStateNext.end[a] += delta[a];
  }
  for (int32_t i = 0; i < gCompZMoves.count; i++) gCompZMoves.values[i] += delta[gPlaneNormalAxis];
  gLocalShiftBlock = 0;  // fully applied: the served moves need no frame switch
}

void HoldToolAxisValue(int32_t motion, double value) {
  CompZMoveList &z = gCompZMoves;
  // A full list keeps its last entry for the latest block: the tool still
  // ends where the program says.
  const int32_t i = z.count < COMP_Z_MOVE_MAX ? z.count++ : COMP_Z_MOVE_MAX - 1;
  z.motions[i] = motion == MOTION_RAPID ? MOTION_RAPID : MOTION_LINE;
  z.values[i] = value;
  // Served later, the move must not run at the feed of the element handed
  // out before it (a plunge after a rapid start-up would run at F0).
  z.feeds[i] = gCurrentMove.feed;
  z.lines[i] = gCurrentMove.lineNo;
  sZMoveSeqs[i] = sSeqLast;
}

// A G28/G30 on the tool axis alone ("G91 G28 Z0" after a G40 of its own)
// moves along the tool axis in two legs; its words set no target, so it
// would otherwise leave the tool at the depth of the contour.
int HoldToolAxisReferenceReturn() {
  const int32_t n = gPlaneNormalAxis;
  if (gNcModalState.refReturn != 1 || !gRefIntermediateGiven[n] || gRefIntermediateGiven[gPlaneAxis1] ||
      gRefIntermediateGiven[gPlaneAxis2])
    return 0;
  CurrentMove &mv = gCurrentMove;
  double target;
  HoldToolAxisValue(MOTION_RAPID, ReferenceIntermediateTarget(n));
  ReferenceReturnTarget(n, &target);
  HoldToolAxisValue(MOTION_RAPID, target);
  mv.end[n] = gLastProgrammed[n] = target;
  return 1;
}

void HoldToolAxisMove() {
  const CurrentMove &mv = gCurrentMove;
  const int32_t n = gPlaneNormalAxis;
  if (HoldToolAxisReferenceReturn() || mv.end[n] == mv.start[n]) return;
  HoldToolAxisValue(mv.motion, mv.end[n]);
}

// Reads blocks until one moves in the plane. Blocks in between are read on,
// their tool-axis moves held back; with "ONLY G40" RESET a G40 block ends
// the reading at once. The end of the text, an end-of-record line of the
// main program or an M02/M30 that ends it gives READ_END.
int ReadNextElement() {
  for (;;) {
    memset(gRefIntermediateGiven, 0, sizeof gRefIntermediateGiven);
    memset(gRefReturnTargetGiven, 0, sizeof gRefReturnTargetGiven);
    if (!ReadCompensatedBlock()) {
      if (gNcErrorCode) return READ_ERROR;
      if (gProgramEndState) return READ_END;
      continue;  // a sub-program file ended; its caller goes on
    }
    if (PassEorGate()) {
      if (gProgramEndState) return READ_END;
      continue;
    }
    InterpretCompBlock();
    if (gNcErrorCode) return READ_ERROR;
    if (MovesInPlane()) return READ_ELEMENT;
    if (gNcModalState.compDir == 0 && gOnlyG40Mode == ONLY_G40_RESET) return READ_CANCEL_BLOCK;
    HoldToolAxisMove();
    if (gProgramEndState) return READ_END;
  }
}

// The text ended after G40: the last programmed position is the cancel
// element's end.
void PrepareEndCancel() {
  CurrentMove &mv = gCurrentMove;
  Copy3(mv.start, mv.end);
  if (IsArc(mv.motion)) mv.motion = MOTION_LINE;
  mv.length = 0;
}

void EndCompensation() {
  gCompState = 0;
  EndLookAhead();
}

void MarkElementHandedOut() {
  gTargetGiven = 1;
  NoteCompensatedMoveMoves();
  if (IsArc(gCurrentMove.motion)) gArcSwapPending = 1;
}

// The end of the text while an element is held: it is handed out as it
// stands (the tool stays offset), or, after G40, followed by the cancel
// segment to the last programmed position. Returns 1 when handled.
int HandOutLastElement(int result) {
  if (result != READ_END) return 0;
  gProgramEndState = 1;  // the moves still pending are served first
  if (gNcModalState.compDir == 0) {
    PrepareEndCancel();
    return 0;
  }
  LoadOffsetBlockState();
  MarkElementHandedOut();
  ActCompBlockWords(sSeqNext);
  EndCompensation();
  return 1;
}

void RaiseOffsetAlarm() {
  if (!gRadiusOffsetCheck || gDataCheckRunning) return;
  if (gAlarmListMode == 1 || gAlarmListMode == 2) {
    if (!gAlarmFile) {
      gAlarmFile = OpenStream("alarm.txt", "w");
      if (gAlarmFile) fputs("<<< ALARM INFORMATION >>>\n--------------", gAlarmFile);
    }
    if (gAlarmFile)
      fprintf(gAlarmFile, "\nINTERFERENCE IN RADIUS(%.3f) OFFSET\n%d:%s", gCutterCompOffset, gNcLineCounter,
              gBlockText);
  }
  gAlarmRaised = 1;
}

void StageCornerPoint(int32_t kind, const double p[3]) {
  CornerPointList &l = gStagedCorner;
  if (l.count >= CORNER_POINT_MAX) return;
  l.kinds[l.count] = kind;
  Copy3(l.points[l.count], p);
  l.count++;
}

// The next element starts at the meeting point, t along it.
void TrimNextStart(double t, const double point[3]) {
  BlockState &e = gBlockStateNext, &o = gOffsetStateNext;
  Copy3(o.start, point);
  if (!IsArc(e.motion)) return;
  o.length *= 1.0 - t;
  e.sweep *= 1.0 - t;
  DirectionFromCentre(e.centre, point, o.startRadius, e.startDir, &o.startRadius);
}

// The current element ends at the meeting point, s along it.
void TrimCurrentEnd(double s, const double point[3]) {
  BlockState &e = gBlockStateCurrent, &o = gOffsetStateCurrent;
  Copy3(o.end, point);
  if (!IsArc(e.motion)) return;
  o.length *= s;
  e.sweep *= s;
  DirectionFromCentre(e.centre, point, o.endRadius, e.endDir, &o.endRadius);
}

int SameInNcUnits(const double p[3], const double q[3], int32_t axis) { return ToNcUnits(p[axis]) == ToNcUnits(q[axis]); }

// The corner between the element to hand out (current pair) and the one just
// read (next pair): inside corners meet at the intersection, outside corners
// get their points staged; the staged points then go where the road serves
// them from.
void ResolveCompCorner() {
  const int32_t a1 = gPlaneAxis1, a2 = gPlaneAxis2, n = gPlaneNormalAxis;
  const BlockState &cur = gBlockStateCurrent, &next = gBlockStateNext;
  double p1[3], p2[3];
  Copy3(p1, gOffsetStateCurrent.end);
  Copy3(p2, gOffsetStateNext.start);
  gStagedCorner.count = 0;
  // A rapid element keeps its corner moves rapid.
  const int32_t lineKind = next.motion == MOTION_RAPID ? MOTION_RAPID : MOTION_LINE;
  ClassifyCompCorner();
  if (!gCornerIsOutside) {
    int met = 0;
    if (!SameInNcUnits(p1, p2, a1) || !SameInNcUnits(p1, p2, a2)) {
      int32_t found = 0, status = -1;
      double s = 0, t = 0, q1[3], q2[3];
      IntersectPathElements(cur.motion, gOffsetStateCurrent.start, p1, cur.centre, gOffsetStateCurrent.endRadius,
                            next.motion, p2, gOffsetStateNext.end, next.centre, gOffsetStateNext.startRadius, a1, a2,
                            &found, &s, &t, q1, q2, &status);
      if (found && status == 0) {
        TrimNextStart(t, q2);
        TrimCurrentEnd(s, q1);
        met = 1;
      }
    }
    if (!met) {
      if (!SameInNcUnits(p1, p2, a1) || !SameInNcUnits(p1, p2, a2) || !SameInNcUnits(p1, p2, n))
        StageCornerPoint(lineKind, p2);
      if (std::fabs(p1[a1] - p2[a1]) > 0.01 || std::fabs(p1[a2] - p2[a2]) > 0.01) RaiseOffsetAlarm();
    }
  } else {
    const int32_t kind = gCutterCompOffset > 0 ? MOTION_CW : MOTION_CCW;
    if (gCornerArcRequested) {
      Copy3(gCornerArcCentre, cur.end);
      gCornerArcCentre[n] = p2[n];
      StageCornerPoint(kind, p2);
    } else {
      double points[CORNER_POINT_MAX][3];
      int32_t count = 0, status = 0;
      AddRadiusCompCorner(kind, p1, p2, cur.end, std::fabs(gCutterCompOffset), a1, a2, &count, points, &status);
      for (int32_t i = 0; i < count; i++) StageCornerPoint(lineKind, points[i]);
    }
  }
  // A G39 request belongs to the corner that follows it, inside or out.
  gCornerArcRequested = 0;
  // The held-back tool-axis moves come first; the corner is made at their end.
  if (gCompZMoves.count > 0) {
    const double z = gCompZMoves.values[gCompZMoves.count - 1];
    for (int32_t i = 0; i < gStagedCorner.count; i++) gStagedCorner.points[i][n] = z;
    gCornerArcCentre[n] = z;
  }
  QueueStagedCorner(sSeqCurrent);
}

// The element just read is offset in `mode` and becomes the next one; the
// element before it becomes the current one.
void TakeNextElement(int32_t mode) {
  ComputeOffsetSegment(mode);
  ShiftBlockStates();
}

// The start-up move ends at the offset start of the element after it.
void EndStartupAtNextElement() {
  CurrentMove &mv = gCurrentMove;
  const int32_t a1 = gPlaneAxis1, a2 = gPlaneAxis2;
  mv.end[a1] = gOffsetStateNext.start[a1];
  mv.end[a2] = gOffsetStateNext.start[a2];
  if (!IsArc(mv.motion)) return;
  DirectionFromCentre(mv.centre, mv.end, mv.endRadius, mv.endDir, &mv.endRadius);
  // The end may have turned a little about the centre; the sweep follows it,
  // taken on the side of the programmed one (a full circle stays one).
  const double twoPi = 2 * kPi;
  double sweep = ArcAngleBetween(mv.motion, mv.centre, mv.start, mv.end, a1, a2);
  if (std::fabs(sweep + twoPi - mv.sweep) < std::fabs(sweep - mv.sweep)) sweep += twoPi;
  if (sweep > 0) mv.sweep = sweep;
  mv.length = (mv.startRadius + mv.endRadius) * mv.sweep / 2;
}

}  // namespace

void ComputeOffsetSegment(int32_t mode) {
  const CurrentMove &mv = gCurrentMove;
  BlockState &w = gOffsetStateWork;
  const int32_t a1 = gPlaneAxis1, a2 = gPlaneAxis2, n = gPlaneNormalAxis;
  const double offset = gCutterCompOffset;
  w.feed = mv.feed;
  w.startRadius = mv.startRadius;
  w.endRadius = mv.endRadius;
  w.length = mv.length;
  if (!IsArc(mv.motion)) {
    // The offset vector in single precision, as the controllers compute it.
    const float d1 = (float)(mv.end[a1] - mv.start[a1]);
    const double d2 = mv.end[a2] - mv.start[a2];
    const double len = std::sqrt((double)d1 * d1 + d2 * d2);
    float v1 = 0.0f, v2 = 0.0f;
    if (len > 0) {
      const float k = (float)(offset / len);
      v1 = (float)(-d2 * k);
      v2 = (float)(d1 * k);
    }
    if (mode == COMP_MODE_CANCEL) {
      w.start[a1] = gOffsetStateNext.end[a1];
      w.start[a2] = gOffsetStateNext.end[a2];
      w.start[n] = mv.end[n];
      Copy3(w.end, mv.end);
      return;
    }
    Copy3(w.start, mv.start);
    Copy3(w.end, mv.end);
    if (mode == COMP_MODE_RUNNING) {
      w.start[a1] += v1;
      w.start[a2] += v2;
    }
    w.end[a1] += v1;
    w.end[a2] += v2;
    return;
  }
  const double d = mv.motion == MOTION_CCW ? -offset : offset;
  if (mode == COMP_MODE_STARTUP) {
    Copy3(w.start, mv.start);
  } else {
    for (int a = 0; a < 3; a++) w.start[a] = mv.start[a] + d * mv.startDir[a];
    w.startRadius = mv.startRadius + d;
    const double r = std::fabs(w.startRadius);
    if (r > 1.0 / gUnitsPerMm && d < 0 && gConcaveArcFeedAdjust && mv.startRadius > 0) {
      const double f = r * mv.feed / mv.startRadius;
      w.feed = f < 0 ? 0 : f;
    }
  }
  if (mode == COMP_MODE_CANCEL) {
    Copy3(w.end, mv.end);
  } else {
    for (int a = 0; a < 3; a++) w.end[a] = mv.end[a] + d * mv.endDir[a];
    w.endRadius = mv.endRadius + d;
  }
  w.length = mv.startRadius != 0 ? std::fabs(w.startRadius + w.endRadius) * mv.length / mv.startRadius / 2 : 0.0;
  if (gCheckReverseArc && !gNcErrorCode && (ToNcUnits(w.startRadius) < 0 || ToNcUnits(w.endRadius) < 0))
    gNcErrorCode = NC_ERROR_REVERSE_ARC;
}

void ShiftBlockStates() {
  gBlockStateCurrent = gBlockStateNext;
  gOffsetStateCurrent = gOffsetStateNext;
  CopyElement(gBlockStateNext, gCurrentMove);
  gBlockStateNext.lineNo = CurrentLevelLine();
  gOffsetStateNext = gOffsetStateWork;
  gBlockStateNext.feed = gOffsetStateWork.feed;
  sSeqCurrent = sSeqNext;
  sSeqNext = sSeqLast;
}

void SaveBlockState() {
  const CurrentMove &m = gCurrentMove;
  BlockState &b = gBlockStateCurrent, &o = gOffsetStateCurrent;
  b.motion = m.motion;
  b.lineNo = m.lineNo;
  Copy3(b.centre, m.centre);
  Copy3(b.startDir, m.startDir);
  Copy3(b.endDir, m.endDir);
  b.sweep = m.sweep;
  b.feed = m.feed;
  Copy3(b.arcNormal, m.arcNormal);
  Copy3(b.arcPerpDir, m.arcPerpDir);
  Copy3(o.start, m.start);
  Copy3(o.end, m.end);
  o.startRadius = m.startRadius;
  o.endRadius = m.endRadius;
  o.length = m.length;
}

void RestoreBlockState() {
  CurrentMove &m = gCurrentMove;
  CopyElement(m, gBlockStateCurrent);
  TakeOffsetPart(m, gOffsetStateCurrent);
}

void LoadNextBlockState() { CopyElement(gCurrentMove, gBlockStateNext); }

void LoadOffsetBlockState() {
  CurrentMove &m = gCurrentMove;
  CopyElement(m, gBlockStateNext);
  TakeOffsetPart(m, gOffsetStateNext);
}

void ClassifyCompCorner() {
  const int32_t a1 = gPlaneAxis1, a2 = gPlaneAxis2;
  const BlockState &c = gBlockStateCurrent, &n = gBlockStateNext;
  double d1a, d1b, d2a, d2b;
  if (c.motion == MOTION_CW) {
    d1a = c.endDir[a2], d1b = -c.endDir[a1];
  } else if (c.motion == MOTION_CCW) {
    d1a = -c.endDir[a2], d1b = c.endDir[a1];
  } else {
    d1a = c.end[a1] - c.start[a1], d1b = c.end[a2] - c.start[a2];
  }
  if (n.motion == MOTION_CW) {
    d2a = n.startDir[a2], d2b = -n.startDir[a1];
  } else if (n.motion == MOTION_CCW) {
    d2a = -n.startDir[a2], d2b = n.startDir[a1];
  } else {
    d2a = n.end[a1] - n.start[a1], d2b = n.end[a2] - n.start[a2];
  }
  const double cross = d1a * d2b - d1b * d2a;
  const double offset = gCutterCompOffset;
  gCornerIsOutside = (offset < 0 && cross > 0) || (offset > 0 && cross < 0);
}

void StartCutterCompensation() {
  // Tool-axis blocks before the first element run where the program puts
  // them, in their order: held back, they came after the start-up move,
  // which turned a plunge (even a rapid into the work) into a ramp.
  sStartPending = !MovesInPlane();
  if (sStartPending) return;
  sSeqLast = NoteCompensatedBlock();
  // Its words were read on the normal road; the blocks read on must not
  // take their place.
  NoteWordsInForce();
  KeepCompBlockWords(sSeqLast);
  TakeNextElement(COMP_MODE_STARTUP);
  if (gPreReadBlocks > 0) gCompState = 2;
  const int r = ReadNextElement();
  if (r == READ_ERROR) return;
  if (HandOutLastElement(r)) return;
  const int cancel = gNcModalState.compDir == 0;
  TakeNextElement(cancel ? COMP_MODE_CANCEL : COMP_MODE_RUNNING);
  RestoreBlockState();
  EndStartupAtNextElement();
  MarkElementHandedOut();
  ActCompBlockWords(sSeqCurrent);
  gCompState = cancel ? CancelState() : RunningState();
}

void NextCompensatedMove() {
  CurrentMove &mv = gCurrentMove;
  if (gCompState == CancelState()) {
    const double from[3] = {mv.end[0], mv.end[1], mv.end[2]};
    LoadOffsetBlockState();
    MarkElementHandedOut();
    gTargetGiven = from[0] != mv.end[0] || from[1] != mv.end[1] || from[2] != mv.end[2];
    ActCompBlockWords(sSeqNext);
    EndCompensation();
    return;
  }
  LoadNextBlockState();
  const int r = ReadNextElement();
  if (r == READ_ERROR) return;
  if (HandOutLastElement(r)) return;
  const int cancel = gNcModalState.compDir == 0;
  TakeNextElement(cancel ? COMP_MODE_CANCEL : COMP_MODE_RUNNING);
  if (!cancel) ResolveCompCorner();
  RestoreBlockState();
  MarkElementHandedOut();
  ActCompBlockWords(sSeqCurrent);
  gCompState = cancel ? CancelState() : RunningState();
}

void NoteCompensatedMoveMoves() {
  gAxisWordInBlock = 1;
  if (gLengthOffsetPending == 1) gLengthOffsetPending = 2;
}

int32_t HasPendingCompCancel() { return gCompState != 0 && gCompState == CancelState(); }
int32_t IsCompStartPending() { return gCompState != 0 && sStartPending; }
int32_t CompCurrentElementSeq() { return sSeqCurrent; }
int32_t CompNextElementSeq() { return sSeqNext; }
int32_t CompZMoveSeq(int32_t i) { return i >= 0 && i < COMP_Z_MOVE_MAX ? sZMoveSeqs[i] : sSeqLast; }

void ResetCompensationState() {
  memset(&gBlockStateCurrent, 0, sizeof gBlockStateCurrent);
  memset(&gBlockStateNext, 0, sizeof gBlockStateNext);
  memset(&gOffsetStateCurrent, 0, sizeof gOffsetStateCurrent);
  memset(&gOffsetStateNext, 0, sizeof gOffsetStateNext);
  memset(&gOffsetStateWork, 0, sizeof gOffsetStateWork);
  memset(gCornerArcCentre, 0, sizeof gCornerArcCentre);
  memset(sZMoveSeqs, 0, sizeof sZMoveSeqs);
  gCompState = 0;
  gCornerIsOutside = 0;
  sSeqCurrent = sSeqNext = sSeqLast = 0;
  sStartPending = 0;
  ResetLookAheadState();
  ResetCompBlockWords();
}
