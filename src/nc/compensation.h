// Cutter radius compensation (G41/G42/G40): the tool centre runs on a path
// offset from the programmed contour by the D offset, left of the direction
// of travel for a positive offset, in the current plane.
//
// Each programmed element (line or arc) is offset on its own; consecutive
// offset elements are joined at their intersection where the offset paths
// cross (inside corners), or by extra points or a G39 arc where they open up
// (outside corners). Tool-axis-only blocks read while compensation runs are
// held back and handed out after the element before them.
//
// The compensation works one block ahead: the move handed out is the offset
// of the element read before the one just read. The move generator drives it
// (StartCutterCompensation, NextCompensatedMove); with "PRE READ" the
// look-ahead of comp_lookahead.h drives the same calls and keeps the blocks it
// reads in the look-ahead buffer. The plane geometry (intersections, corner
// points) is in comp_geometry.cpp, the rest in compensation.cpp.
#ifndef PAXLOM_NC_COMPENSATION_H
#define PAXLOM_NC_COMPENSATION_H

#include <cstdint>

// One element of the path: the first fourteen fields of CurrentMove.
struct BlockState {
  int32_t lineNo;
  int32_t motion;
  double start[3], end[3], centre[3];
  double startDir[3], endDir[3];
  double startRadius, endRadius, sweep, length, feed;
  double arcNormal[3], arcPerpDir[3];
};
// The programmed elements of the block being output and of the block read
// ahead, their offset elements, and the offset element just computed.
extern BlockState gBlockStateCurrent, gBlockStateNext;
extern BlockState gOffsetStateCurrent, gOffsetStateNext;
extern BlockState gOffsetStateWork;

// Without "PRE READ": 0 off, 1 running (G41/G42 read), 2 cancel segment
// pending (G40 read). With "PRE READ": 0 off, 1 G41/G42 read, 2 start-up
// element computed, 3 running, 4 G40 read, 5 cancel segment pending.
extern int32_t gCompState;
extern int32_t gCornerIsOutside;      // result of ClassifyCompCorner
extern double gCornerArcCentre[3];    // centre of a G39 corner arc

enum {
  COMP_MODE_STARTUP = 0,
  COMP_MODE_RUNNING = 1,
  COMP_MODE_CANCEL = 2,
  ONLY_G40_OFFSET = 1,
  ONLY_G40_RESET = 2,
  CORNER_POINT_MAX = 3,  // points one corner can add
};

// The corner points of one corner (a corner adds at most three): kinds 0
// rapid, 1 line, 2/3 arc about gCornerArcCentre.
struct CornerPointList {
  int32_t count;
  int32_t kinds[CORNER_POINT_MAX];
  double points[CORNER_POINT_MAX][3];
};

// ---- offset elements (compensation.cpp) ----
// Offsets the element in gCurrentMove into gOffsetStateWork (mode 0 start-up,
// 1 running, 2 cancel). NC error 6 with "CHECK REVERSE ARC" when an offset
// arc radius turns negative.
void ComputeOffsetSegment(int32_t mode);
// current := next in both pairs; next := gCurrentMove (with the line of the
// current level) and its offset gOffsetStateWork.
void ShiftBlockStates();
void SaveBlockState();
void RestoreBlockState();
void LoadNextBlockState();
void LoadOffsetBlockState();
// Sets gCornerIsOutside for the corner between the current and the next
// programmed element.
void ClassifyCompCorner();

// ---- plane geometry (comp_geometry.cpp) ----
// The points that carry the tool round an outside corner from p1 to p2 about
// the programmed corner, as lines: kind 2 for a positive offset, 3 for a
// negative one; r the offset's size. The list ends with p2; *status 0.
void AddRadiusCompCorner(int32_t kind, const double p1[3], const double p2[3], const double corner[3], double r,
                         int32_t axis1, int32_t axis2, int32_t *count, double points[][3], int32_t *status);
// Where the current offset element (ending at the corner) meets the next one
// (starting there). Motion 0 or 1 is a line, 2 or 3 an arc about its centre
// with the radius given. *s and *t are the parameters along each element
// (arcs: angle from the start over the sweep), the points carry each
// element's own tool-axis coordinate. *status 0 found within both, -1 none
// within both, -2 parallel or no meeting at all. Of several meetings within
// both the one nearest the corner is taken.
void IntersectPathElements(int32_t motion1, const double start1[3], const double end1[3], const double centre1[3],
                           double radius1, int32_t motion2, const double start2[3], const double end2[3],
                           const double centre2[3], double radius2, int32_t axis1, int32_t axis2, int32_t *found,
                           double *s, double *t, double point1[3], double point2[3], int32_t *status);
// Parameter of a point along an arc: its angle from the start in the arc's
// direction over the sweep (2 pi when start and end coincide); a point just
// before the start comes out negative.
double ArcParameterOf(int32_t motion, const double centre[3], const double start[3], const double end[3],
                      const double point[3], int32_t axis1, int32_t axis2);
// Angle from a to b about the centre in the arc's direction, in [0, 2 pi).
double ArcAngleBetween(int32_t motion, const double centre[3], const double a[3], const double b[3], int32_t axis1,
                       int32_t axis2);

// ---- driving the compensation (compensation.cpp) ----
// Start-up after the block that turned compensation on was interpreted: the
// move is the start-up element, ending at the offset start of the element
// after it. A block that does not move in the plane stays the move as it was
// programmed, and the start-up waits for the first block that does.
void StartCutterCompensation();
// 1 while compensation is on but waits for its first move in the plane.
int32_t IsCompStartPending();
// One move while compensation runs: the offset of the element read ahead
// (its corner with the next element queued after it), or the cancel segment.
void NextCompensatedMove();
// A move compensation hands out comes from a block that moved, whatever the
// block read last: the run's skips of a block without axis words (under G68,
// and the G49 of "G49MODE" KEEP) must not take that later block's flags.
void NoteCompensatedMoveMoves();
// 1 while compensation has a move of its own still to hand out without
// reading (the cancel segment).
int32_t HasPendingCompCancel();
// Block numbers (counted from the start of the run) of the element handed
// out last and of the element the next compensated move comes from.
int32_t CompCurrentElementSeq();
int32_t CompNextElementSeq();
// Block number of held-back tool-axis move i.
int32_t CompZMoveSeq(int32_t i);
void ResetCompensationState();

#endif
