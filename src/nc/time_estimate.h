// The machining time estimate: rapid moves are timed alone on their dominant
// axis; feed moves are merged into segments through which the machine keeps
// its speed (same feed, direction change within "SMOOTH ANGLE") and each
// segment is timed with a trapezoidal or triangular speed profile. Joints
// between segments of different feed run at the lower feed; sharp corners
// stop.
//
// The data check feeds the moves in and owns the totals (gRunStatistics);
// this file only times and accumulates.
#ifndef PAXLOM_NC_TIME_ESTIMATE_H
#define PAXLOM_NC_TIME_ESTIMATE_H

#include <cstdint>

struct TimeSegment {
  int32_t motion;  // motion of the last merged move
  int32_t count;   // merged moves
  double feed;        // mm/min
  double startSpeed;  // mm/min
  double length;      // mm; 0 = empty
  double start[3], end[3];  // machine start of the first move, end of the last
  double prevEndDir[3];
};
extern TimeSegment gTimeSegment;

// Seconds for distance d (mm) from speed vs through vmax to ve (mm/s) with
// acceleration accelG (G). A speed of exactly 0 counts as 10 mm/s; an
// acceleration of 0 or less as no ramp at all.
double ComputeMoveTimeTrapezoid(double d, double vs, double vmax, double ve, double accelG);
// Times the accumulated segment (speeds in mm/min) into the statistics.
void AddSegmentTime(int32_t motion, double length, double vs, double vmax, double ve);
// The feed of the current move in mm/min: its F, or while rigid tapping in
// G74/G84 the tapping F (the pitch) times the tapping S.
double EffectiveMoveFeed();
void ResetSegmentAccumulator();
// Offers the current move (machine start and end, motion, feed) with path
// length L; zero directions make it stand alone.
void MergeMoveIntoSegment(double L, const double startDir[3], const double endDir[3]);
// Closes the open segment with end speed 0.
void FlushSegmentTotals();

#endif
