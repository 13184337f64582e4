// Segment accumulation and speed-profile timing of the machining time
// estimate; see time_estimate.h.
#include "nc/time_estimate.h"

#include <cmath>
#include <cstring>

#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "nc/data_check.h"
#include "nc/comp_lookahead.h"
#include "nc/move_gen.h"
#include "nc/interpreter.h"
#include "nc/move_transform.h"
#include "work/geometry.h"

TimeSegment gTimeSegment;

namespace {

const double kGravity = 9800.0;  // mm/s² per G

// X when |dx| >= |dy| and |dx| >= |dz|, else Y when |dy| >= |dz|, else Z.
int DominantAxis(const double d[3]) {
  double x = std::fabs(d[0]), y = std::fabs(d[1]), z = std::fabs(d[2]);
  if (x >= y && x >= z) return 0;
  return y >= z ? 1 : 2;
}

void CloseSegment(double ve) {
  TimeSegment &s = gTimeSegment;
  if (s.length <= 0) return;
  RunStatistics &r = gRunStatistics;
  int e = r.toolEntryCount;
  AddSegmentTime(s.motion, s.length, s.startSpeed, s.feed, ve);
  r.length2 += s.length;
  if (s.feed < gRapidFeedThreshold) {
    r.lengthF += s.length;
    r.toolCutLength[e] += s.length;
  } else {
    r.lengthR += s.length;
  }
  r.toolLength[e] += s.length;
}

void BeginSegment(double L, const double endDir[3], double f) {
  TimeSegment &s = gTimeSegment;
  memcpy(s.start, gCurrentMove.machineStart, sizeof s.start);
  memcpy(s.end, gCurrentMove.machineEnd, sizeof s.end);
  s.length = L;
  s.count = 1;
  s.feed = f;
  s.motion = gCurrentMove.motion;
  memcpy(s.prevEndDir, endDir, sizeof s.prevEndDir);
}

}  // namespace

double ComputeMoveTimeTrapezoid(double d, double vs, double vmax, double ve, double accelG) {
  double a = accelG * kGravity;
  if (vs == 0) vs = 10;
  if (vmax == 0) vmax = 10;
  if (ve == 0) ve = 10;
  // A machine file without an acceleration must not divide by zero.
  if (!(a > 0)) return d / vmax;
  double t1 = (vmax - vs) / a, t2 = (vmax - ve) / a;
  double d1 = (vs + vmax) * t1 / 2, d2 = (vmax + ve) * t2 / 2;
  if (d1 + d2 < d) return (d - d1 - d2) / vmax + t1 + t2;
  double vp = std::sqrt(a * d + vs * vs / 2 + ve * ve / 2);
  return (vp - vs) / a + (vp - ve) / a;
}

void AddSegmentTime(int32_t motion, double length, double vs, double vmax, double ve) {
  const TimeSegment &s = gTimeSegment;
  double delta[3];
  SubVec3(s.end, s.start, delta);
  double t;
  if (motion == 1 && s.count == 1 && length > 0) {
    int axis = DominantAxis(delta);
    double along = std::fabs(delta[axis]);
    double r = along / length;
    t = ComputeMoveTimeTrapezoid(along, vs * r / 60, vmax * r / 60, ve * r / 60, gCutAccel[axis]);
  } else {
    t = ComputeMoveTimeTrapezoid(length, vs / 60, vmax / 60, ve / 60, gCutAccel[0]);
  }
  RunStatistics &st = gRunStatistics;
  st.time2 += t;
  if (vmax >= gRapidFeedThreshold)
    st.timeR += t;
  else
    st.timeF += t;
  st.toolTime[st.toolEntryCount] += t;
}

double EffectiveMoveFeed() {
  if (gRigidTapMode && (gNcModalState.cycleCode == 74 || gNcModalState.cycleCode == 84))
    return gRigidTapFeed * gRigidTapSpeed;
  return gCurrentMove.feed;
}

void ResetSegmentAccumulator() {
  gTimeSegment.motion = 0;
  gTimeSegment.count = 0;
  gTimeSegment.feed = 0;
  gTimeSegment.startSpeed = 0;
  gTimeSegment.length = 0;
}

void MergeMoveIntoSegment(double L, const double startDir[3], const double endDir[3]) {
  TimeSegment &s = gTimeSegment;
  double f = EffectiveMoveFeed();
  if (s.length == 0) {
    BeginSegment(L, endDir, f);
    return;
  }
  double a = LengthVec3(startDir), b = LengthVec3(s.prevEndDir);
  if (a == 0 || b == 0) {
    CloseSegment(0);
    s.startSpeed = 0;
  } else {
    double c = DotVec3(startDir, s.prevEndDir) / (a * b);
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    double angle = std::acos(c) * 57.29577951308232;
    if (angle > gSmoothAngle) {
      CloseSegment(0);
      s.startSpeed = 0;
    } else if (f == s.feed) {
      memcpy(s.end, gCurrentMove.machineEnd, sizeof s.end);
      s.length += L;
      s.count += 1;
      s.motion = gCurrentMove.motion;
      memcpy(s.prevEndDir, endDir, sizeof s.prevEndDir);
      return;
    } else {
      // The joint runs at the lower of the two feeds.
      double joint = s.feed > f ? f : s.feed;
      CloseSegment(joint);
      s.startSpeed = joint;
    }
  }
  BeginSegment(L, endDir, f);
}

void FlushSegmentTotals() {
  if (gTimeSegment.length > 0) CloseSegment(0);
  ResetSegmentAccumulator();
}
