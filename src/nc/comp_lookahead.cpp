// The "PRE READ" look-ahead of the compensation; see comp_lookahead.h. The
// moves come from the same calls as on the one-block-ahead road; what is
// added here is the buffer of the blocks read while compensation runs, the
// position of the block being executed (`pos`) and the committed corner list.
//
// Blocks are numbered as compensation reads them; slot 0 of the buffer holds
// block sFirstSeq, and `pos` follows sPosSeq. A block whose moves come later
// than the ones of the block at `pos` is reached by a call without a move,
// so the stop test sees every buffered block once, before its first move.
#include "nc/comp_lookahead.h"

#include <cstring>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "mainwnd/run_driver.h"  // gRunMode
#include "nc/comp_block_words.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"

CornerPointList gStagedCorner;
CommittedCornerList gCommittedCorner;

namespace {

int32_t sNextSeq;   // number of the next block compensation reads
int32_t sFirstSeq;  // number of the block in slot 0
int32_t sPosSeq;    // number of the block being executed
int32_t sStarted;   // a move of the block at pos has been handed out
int32_t sNoMove;    // the last call handed out no move
int32_t sReading;   // compensation is reading blocks itself

int PreRead() { return gPreReadBlocks > 0; }

void StepEditorToPos() {
  const PreReadBuffer &b = gPreReadBuffer;
  if (gRunMode > 0 && gEditorLinked && b.pos >= 0 && b.pos < b.count) StepEditorLine(gEditorKind, b.lines[b.pos]);
}

void PlacePos(int32_t seq) {
  PreReadBuffer &b = gPreReadBuffer;
  sPosSeq = seq;
  int32_t i = seq - sFirstSeq;
  if (i < 0) i = 0;
  if (i >= b.count) i = b.count - 1;
  b.pos = i < 0 ? 0 : i;
}

// The next move comes from a later block than the one at pos: pos steps on
// by one block and the call hands out no move.
int StepToNextBlock() {
  if (CompNextMoveSeq() <= sPosSeq) return 0;
  sPosSeq++;
  if (sPosSeq - sFirstSeq == gPreReadBuffer.pos + 1) {
    NextPreReadBlock();  // one slot on; the editor follows
  } else {
    // The block at pos was dropped from a full buffer.
    PlacePos(sPosSeq);
    StepEditorToPos();
  }
  sStarted = 0;
  sNoMove = 1;
  ActCompBlockWords(sPosSeq);
  CurrentMove &mv = gCurrentMove;
  memcpy(mv.start, mv.end, sizeof mv.start);
  gTargetGiven = 0;
  return 1;
}

}  // namespace

void NextMoveWithLookAhead() {
  sNoMove = 0;
  if (gCompState == 0 || IsCompStartPending()) {
    // Without compensation the moves are the one-block-ahead road's; a block
    // that turns compensation on starts the buffer with its start-up move.
    NextMoveOneBlockAhead();
    if (gCompState == 0 || IsCompStartPending()) {
      EndLookAhead();
      return;
    }
    gPreReadBuffer.served = 1;
    PlacePos(CompCurrentElementSeq());
    sStarted = 1;
    StepEditorToPos();
    return;
  }
  // A block the run loop's stop test held without reading it.
  if (gBlockHeld && !LookAheadWantsBlock()) gBlockHeld = 0;
  if (StepToNextBlock()) return;
  NextMoveOneBlockAhead();
  sStarted = 1;
  if (gCompState == 0) EndLookAhead();
}

int32_t CompNextMoveSeq() {
  if (gCompZMoves.count > gCompZMoves.served) return CompZMoveSeq(gCompZMoves.served);
  if (HasCommittedCompSegments()) return gCommittedCorner.seq;
  return CompNextElementSeq();
}

int32_t HasPendingCompSegments() {
  if (!PreRead() || gCompState == 0) return 0;
  return sStarted;
}

int32_t HasPendingCompSegmentsAtEnd() { return PreRead() && sNoMove; }

void CommitStagedSegments() {
  gCommittedCorner.points = gStagedCorner;
  gCommittedCorner.served = 0;
  gStagedCorner.count = 0;
}

int32_t HasCommittedCompSegments() { return gCommittedCorner.points.count > gCommittedCorner.served; }

void TakeStagedSegment() {
  CommittedCornerList &c = gCommittedCorner;
  const int32_t i = c.served++;
  const int last = c.served >= c.points.count;
  LoadSegmentPoint(c.points.kinds[i], c.points.points[i], last);
  gCurrentMove.lineNo = gBlockStateCurrent.lineNo;
  gTargetGiven = 1;
  if (last) c.points.count = c.served = 0;
}

void QueueStagedCorner(int32_t seq) {
  CornerPointList &s = gStagedCorner;
  if (s.count == 0) return;
  if (PreRead()) {
    CommitStagedSegments();
    gCommittedCorner.seq = seq;
    return;
  }
  SegmentList &l = gSegmentList;
  for (int32_t i = 0; i < s.count && l.count < SEGMENT_LIST_MAX; i++) {
    l.kinds[l.count] = s.kinds[i];
    memcpy(l.points[l.count], s.points[i], sizeof l.points[0]);
    l.count++;
  }
  s.count = 0;
}

int32_t LookAheadWantsBlock() {
  if (!PreRead() || gCompState == 0 || IsCompStartPending() || sReading) return 1;
  if (gCompZMoves.count > gCompZMoves.served || HasCommittedCompSegments() || HasPendingCompCancel()) return 0;
  return CompNextElementSeq() <= sPosSeq;
}

int32_t ReadCompensatedBlock() {
  sReading = 1;
  const int32_t got = NextBlock();
  sReading = 0;
  return got;
}

int32_t NoteCompensatedBlock() {
  const int32_t seq = sNextSeq++;
  if (!PreRead()) return seq;
  PreReadBuffer &b = gPreReadBuffer;
  if (b.count == 0) sFirstSeq = seq;
  if (b.count >= PRE_READ_MAX) {
    // The blocks before pos are done; a buffer still full drops its oldest.
    int32_t drop = b.pos > 0 ? b.pos : 1;
    memmove(b.texts[0], b.texts[drop], (size_t)(b.count - drop) * sizeof b.texts[0]);
    memmove(b.lines, b.lines + drop, (size_t)(b.count - drop) * sizeof b.lines[0]);
    b.count -= drop;
    sFirstSeq += drop;
    b.pos = b.pos > drop ? b.pos - drop : 0;
  }
  PushPreReadBlock();
  return seq;
}

void EndLookAhead() {
  PreReadBuffer &b = gPreReadBuffer;
  b.count = b.pos = b.served = 0;
  sFirstSeq = sPosSeq = sNextSeq;
  sStarted = 0;
  gCommittedCorner.points.count = gCommittedCorner.served = 0;
}

void ResetLookAheadState() {
  memset(&gStagedCorner, 0, sizeof gStagedCorner);
  memset(&gCommittedCorner, 0, sizeof gCommittedCorner);
  sNextSeq = sFirstSeq = sPosSeq = 0;
  sStarted = sNoMove = sReading = 0;
}
