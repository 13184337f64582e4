// The "PRE READ" look-ahead of the cutter compensation. With "PRE READ" set
// NextMove hands its work to NextMoveWithLookAhead, which gives the same
// moves as the one-block-ahead road but keeps every block read while
// compensation runs in the look-ahead buffer (nc_source.h), with `pos` on the
// block whose moves are being handed out. So the stop test and the linked
// editor follow the block being cut rather than the block read last.
//
// Between two blocks the look-ahead hands out one call without a move (it
// steps `pos` to the next buffered block); HasPendingCompSegmentsAtEnd tells
// the run loop and the data check to pass such a call by. While the block at
// `pos` still has moves to come HasPendingCompSegments is 1 and the run loop
// makes no stop test; when it is 0 the stop test reads the block at `pos`,
// and a block the run loop reads for it that the look-ahead does not need
// yet is not read at all (NextBlock asks LookAheadWantsBlock).
//
// The corner points of both roads are staged here; the one-block-ahead road
// queues them in the segment list, the look-ahead commits them to its own
// list and serves them from there.
#ifndef PAXLOM_NC_COMP_LOOKAHEAD_H
#define PAXLOM_NC_COMP_LOOKAHEAD_H

#include <cstdint>

#include "nc/compensation.h"

extern CornerPointList gStagedCorner;  // the corner just resolved
// The corner being handed out: its points, the number served, and the block
// of the element before it.
struct CommittedCornerList {
  CornerPointList points;
  int32_t served;
  int32_t seq;
};
extern CommittedCornerList gCommittedCorner;

void NextMoveWithLookAhead();
// Block number of the next move compensation hands out: a held tool-axis
// move, a committed corner point (the block of the element before it) or
// the next element.
int32_t CompNextMoveSeq();
// 1 while the block at `pos` has moves still to come (no stop test now).
int32_t HasPendingCompSegments();
// 1 when the last call handed out no move (a step to the next buffered
// block): the caller processes nothing.
int32_t HasPendingCompSegmentsAtEnd();
// The staged points become the committed list.
void CommitStagedSegments();
// The next committed point becomes the move.
void TakeStagedSegment();
int32_t HasCommittedCompSegments();
// Staged corner points of the element with block number `seq` go where the
// road serves them from.
void QueueStagedCorner(int32_t seq);

// For NextBlock: 0 when the look-ahead would not use a block read now (the
// run loop's stop test then reads nothing and tests the block at `pos`).
int32_t LookAheadWantsBlock();
// NextBlock for the compensation's own reading.
int32_t ReadCompensatedBlock();
// A block read while compensation runs: its number, and with "PRE READ" it
// goes into the look-ahead buffer.
int32_t NoteCompensatedBlock();
// Compensation has ended: the buffer is emptied.
void EndLookAhead();
void ResetLookAheadState();

#endif
