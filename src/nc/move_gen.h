// The move generator: NextMove leaves exactly one elementary move in
// gCurrentMove per call. A block can give several moves (a split rapid, the
// two legs of a reference return, a canned cycle, compensation corners) and
// some give none, so pending sub-moves are served before the next block is
// read and interpreted. Also the end-of-record gate and the rapid splitting
// of every "G00MODE" (rapid_split.cpp).
//
// The interpreter (InterpretBlock) fills the target; the position transforms
// of the machine side are AdvanceBlockPosition's (move_transform.h). The run
// loop and the data check call NextMove, then AdvanceBlockPosition.
#ifndef PAXLOM_NC_MOVE_GEN_H
#define PAXLOM_NC_MOVE_GEN_H

#include <cstdint>

enum {
  SEGMENT_LIST_MAX = 1000,
  COMP_Z_MOVE_MAX = 10,
  RAPID_SPLIT_MAX = 8,  // ASYNC1 needs 3, UNKNOWN at most 6
  G00_MODE_LINE = 0,
  G00_MODE_ASYNC1 = 1,
  G00_MODE_ASYNC2 = 2,
  G00_MODE_UNKNOWN = 9,
};

// Points of a canned cycle or of compensation corners.
struct SegmentList {
  int32_t count;
  int32_t served;                    // points handed out so far
  int32_t kinds[SEGMENT_LIST_MAX];   // 0 rapid, 1 feed, 2/3 arc
  double points[SEGMENT_LIST_MAX][3];
};
extern SegmentList gSegmentList;

// Time profile of one axis of an ASYNC2 rapid.
struct RapidAxisProfile {
  double distance;    // |end - start|
  double direction;   // +1 or -1
  double rate;        // mm/s
  double accel;       // mm/s^2
  double accelTime;   // end of the acceleration
  double decelStart;  // start of the deceleration
  double axisTime;    // time to reach the end
};

// The intermediate points of a split rapid. In ASYNC2 no points are stored:
// each one is computed from its time step.
struct RapidSplitList {
  int32_t count;
  int32_t served;
  int32_t mode;  // the G00MODE that made the list
  double points[RAPID_SPLIT_MAX][3];
  double start[3], end[3];
  RapidAxisProfile axes[3];
  double totalTime;
};
extern RapidSplitList gRapidSplitList;

// Tool-axis-only moves held back by compensation.
struct CompZMoveList {
  int32_t count;
  int32_t served;
  int32_t motions[COMP_Z_MOVE_MAX];
  double values[COMP_Z_MOVE_MAX];
  double feeds[COMP_Z_MOVE_MAX];   // of their own blocks
  int32_t lines[COMP_Z_MOVE_MAX];  // with PRE READ
};
extern CompZMoveList gCompZMoves;

extern int32_t gRefReturnStage;  // 0 none, 1 first leg issued, 2 second leg issued
extern int32_t gStartCodeSeen;   // the end-of-record gate is open
extern int32_t gStartCodeBlock;  // this call met an EOR line
extern int32_t gMoveFromLookAhead;  // the move came from a compensation list

// The end of a read: a program whose start code never came ends with NC
// error 3, unless its file never opened, which its own error tells.
void SettleMissingStartCode();

// One elementary move in gCurrentMove (see the file comment).
void NextMove();
// The same without the "PRE READ" look-ahead: compensation works one block
// ahead of the block just read.
void NextMoveOneBlockAhead();
// Reads and interprets blocks until one moves or is an arc, or the text ends.
void SkipBlocksWithoutMotion();
// 1 while a sub-move of the current block is still to be served (the run
// loop then reads no block ahead for its stop test).
int32_t HasPendingSubMoves();
// 1 while holes of a cycle repeat wait for the segment list to be served.
int32_t HasCycleHolesLeft();
// The line counter of the current sub-program level.
int32_t CurrentLevelLine();
// The NC line the current move is known by in the line-number layer and the
// run log: its own line in the main program, the calling line inside a
// sub-program.
int32_t MoveNcLine();
// 1 when the block in gBlockText is taken by the end-of-record gate (no move
// results); an EOR line of the main program ends it.
int PassEorGate();
// A point of a segment list becomes the move from the current end (an arc
// kind about gCornerArcCentre); `last` ends a G52 block's pending moves.
void LoadSegmentPoint(int32_t kind, const double point[3], int last);
// Fills the rapid split list for `mode`; *count 0 means no split. In ASYNC2
// only the count and the profile are stored.
void SplitRapidMove(int32_t mode, const double start[3], const double end[3], int32_t *count,
                    double points[][3]);
// Point of time step `index` (1..count) of the ASYNC2 rapid in the split list.
void RapidAxisProfilePoint(int32_t count, int32_t index, double out[3]);
// The two legs of the interpreted G28/G30 block on `axis` (which has an
// intermediate-point word): the intermediate point, and the reference point
// (or, when it is not defined, the run's start point). 1 when the reference
// point is defined.
double ReferenceIntermediateTarget(int32_t axis);
int ReferenceReturnTarget(int32_t axis, double *target);
// Empties the sub-move lists and closes the gate as the controller asks.
void ResetMoveGenState();

#endif
