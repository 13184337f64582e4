// Rapid splitting by "G00MODE": a rapid whose axes do not run together on
// the machine is handed out as the pieces the tool really travels, so that
// rapids through material are seen where they happen. ASYNC1 is the dog-leg
// of axes that all run at one speed, ASYNC2 follows each axis' acceleration
// profile, UNKNOWN goes round what stands in the way. Called by NextMove; the
// list is served there.
#include <cmath>
#include <cstring>

#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "work/height_query.h"

namespace {

// The machine reader's values, used where a file gives a rate, acceleration
// or pitch that would divide by zero.
const double kDefaultRapidRate = 10000.0;  // mm/min
const double kDefaultRapidAccel = 0.1;     // G
const double kDefaultMovePitch = 1.0;      // mm

int32_t CountMovingAxes(const double d[3]) {
  return (d[0] != 0.0) + (d[1] != 0.0) + (d[2] != 0.0);
}

void SplitAsync1(const double start[3], const double end[3], const double d[3], int32_t *count,
                 double points[][3]) {
  if (CountMovingAxes(d) <= 1) return;
  if (d[2] == 0.0 && d[0] == d[1]) return;
  if (d[0] == 0.0 && d[1] == d[2]) return;
  if (d[1] == 0.0 && d[0] == d[2]) return;
  if (d[0] == d[1] && d[1] == d[2]) return;
  double s[3] = {d[0], d[1], d[2]};
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2 - i; j++)
      if (s[j] > s[j + 1]) {
        double t = s[j];
        s[j] = s[j + 1];
        s[j + 1] = t;
      }
  const double increments[3] = {s[0], s[1] - s[0], s[2] - s[1]};
  double p[3] = {start[0], start[1], start[2]};
  int done[3] = {start[0] == end[0], start[1] == end[1], start[2] == end[2]};
  for (double inc : increments) {
    if (inc == 0.0) continue;
    for (int a = 0; a < 3; a++) {
      if (done[a]) continue;
      p[a] += end[a] > start[a] ? inc : -inc;
      if (std::fabs(p[a] - end[a]) < 1e-5) {
        p[a] = end[a];
        done[a] = 1;
      }
    }
    memcpy(points[(*count)++], p, sizeof p);
  }
}

// Same rate and acceleration on both axes: they run as one.
int SameDynamics(int a, int b) {
  return gRapidRate[a] == gRapidRate[b] && gRapidAccel[a] == gRapidAccel[b];
}

void SplitAsync2(const double start[3], const double end[3], const double d[3], int32_t *count) {
  if (CountMovingAxes(d) <= 1) return;
  if (d[0] == d[1]) {
    if (d[2] == 0.0 ? SameDynamics(0, 1) : SameDynamics(0, 1) && SameDynamics(1, 2)) return;
  } else if (d[1] == d[2]) {
    if (SameDynamics(1, 2)) return;
  } else if (d[2] == d[0]) {
    if (SameDynamics(2, 0)) return;
  }
  RapidSplitList &list = gRapidSplitList;
  int longest = 0;
  list.totalTime = 0.0;
  for (int a = 0; a < 3; a++) {
    RapidAxisProfile &p = list.axes[a];
    p.distance = d[a];
    p.direction = end[a] >= start[a] ? 1.0 : -1.0;
    p.rate = (gRapidRate[a] > 0.0f ? gRapidRate[a] : kDefaultRapidRate) / 60.0;
    p.accel = (gRapidAccel[a] > 0.0f ? gRapidAccel[a] : kDefaultRapidAccel) * 1000.0;
    double cruise = d[a] - p.rate * p.rate / p.accel;
    if (d[a] == 0.0) {
      p.accelTime = p.decelStart = p.axisTime = 0.0;
    } else if (cruise <= 0.0) {  // triangle: no cruise
      p.accelTime = p.decelStart = std::sqrt(d[a] / p.accel);
      p.axisTime = 2.0 * p.accelTime;
    } else {
      p.accelTime = p.rate / p.accel;
      p.decelStart = p.accelTime + cruise / p.rate;
      p.axisTime = 2.0 * p.accelTime + cruise / p.rate;
    }
    if (p.axisTime > list.totalTime) {
      list.totalTime = p.axisTime;
      longest = a;
    }
  }
  double pitch = gMovePitch > 0.0 ? gMovePitch : kDefaultMovePitch;
  double steps = std::ceil(d[longest] / pitch);
  // Bounded so that a wild coordinate cannot overflow the count.
  int32_t n = steps < 1.0 ? 1 : steps > 1e9 ? 1000000000 : (int32_t)steps;
  if (n == 1) return;
  memcpy(list.start, start, sizeof list.start);
  memcpy(list.end, end, sizeof list.end);
  *count = n;
}

void SplitUnknown(const double start[3], const double end[3], const double d[3], int32_t *count,
                  double points[][3]) {
  if (CountMovingAxes(d) <= 1) return;
  auto add = [&](double x, double y) {
    double *p = points[(*count)++];
    p[0] = x;
    p[1] = y;
    p[2] = end[2];
  };
  if (d[2] != 0.0) add(start[0], start[1]);
  double cell[2];
  if (FindCellAboveInBox(start, end, end[2], cell)) {
    add(cell[0], cell[1]);
  } else if (d[0] != 0.0 && d[1] != 0.0) {
    add(start[0], end[1]);
    add(end[0], end[1]);
    add(start[0], start[1]);
    add(end[0], start[1]);
  }
  add(end[0], end[1]);
}

}  // namespace

void SplitRapidMove(int32_t mode, const double start[3], const double end[3], int32_t *count,
                    double points[][3]) {
  *count = 0;
  gRapidSplitList.mode = mode;
  if (mode == G00_MODE_LINE || (gRunMode > 3 && gG00PathLine) || gRotationState > 0) return;
  double d[3];
  for (int a = 0; a < 3; a++) d[a] = std::fabs(end[a] - start[a]);
  if (mode == G00_MODE_ASYNC1) SplitAsync1(start, end, d, count, points);
  if (mode == G00_MODE_ASYNC2) SplitAsync2(start, end, d, count);
  if (mode == G00_MODE_UNKNOWN) SplitUnknown(start, end, d, count, points);
  if (*count == 1) *count = 0;  // the end alone is no split
}

void RapidAxisProfilePoint(int32_t count, int32_t index, double out[3]) {
  const RapidSplitList &list = gRapidSplitList;
  if (index >= count) {
    memcpy(out, list.end, 3 * sizeof(double));
    return;
  }
  double t = index * list.totalTime / count;
  for (int a = 0; a < 3; a++) {
    const RapidAxisProfile &p = list.axes[a];
    double s;
    if (t >= p.axisTime) {
      s = p.distance;
    } else if (t <= p.accelTime) {
      s = p.accel * t * t / 2.0;
    } else if (t <= p.decelStart) {
      s = p.accel * p.accelTime * p.accelTime / 2.0 + p.rate * (t - p.accelTime);
    } else {
      double left = p.axisTime - t;
      s = p.distance - p.accel * left * left / 2.0;
    }
    out[a] = list.start[a] + p.direction * s;
  }
}
