// Canned drilling cycles; see drill_cycles.h. Levels are worked out once per
// block, then each hole appends its points: positioning in the plane, the R
// level, the cycle's clearance, the drilling or pecking, the return. A hole
// is started only while the list has room for it, so a large repeat count
// cannot run past the segment list.
#include "nc/drill_cycles.h"

#include <cmath>

#include "defs/controller.h"
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "nc/nc_words.h"

double gCycleFeed = 0.0;

namespace {

int32_t sHolesDone = 0;

// Points one hole can need outside a peck loop: positioning, R level,
// clearance, feed, feed back to R, rapid to the return level.
const int32_t kHoleRoom = 6;
// A depth this close to the bottom has reached it.
const double kBottomTolerance = 1e-9;

struct CycleList {
  int32_t *count;
  int32_t *kinds;
  double (*points)[3];
  double pos[3];  // where the tool is after the last point
  int32_t axis;   // the tool axis
};

void AddPoint(CycleList &l, int32_t kind) {
  if (*l.count >= CYCLE_POINTS_MAX) return;  // guarded by the hole room; never overrun
  const int32_t i = (*l.count)++;
  l.kinds[i] = kind;
  for (int a = 0; a < 3; a++) l.points[i][a] = l.pos[a];
}

void MoveAlongAxis(CycleList &l, int32_t kind, double level) {
  l.pos[l.axis] = level;
  AddPoint(l, kind);
}

int IsHeidenhain() { return gControllerDialect == DIALECT_HEIDENHAIN; }

// Retract of G73 or re-approach gap of G83.
double PeckReturnAmount(double q, double setting) {
  if (!IsHeidenhain()) return setting;
  const double a = fabs(q);
  return a > 30.0 ? fmin(a * 0.02, 7.0) : 0.6;
}

// Returns 0 when the list ran out of room before the pecks reached the bottom.
int DrillPecks(CycleList &l, int32_t code, double rLevel, double bottom, double q) {
  // The fast and result runs drill in one stroke; so does a peck too small
  // to move the tool, which would only fill the list with pecks in place.
  const int oneStroke = gRunMode == RUN_MODE_SKIP || gRunMode == RUN_MODE_RESULT || !(q >= gUnitHalfStep);
  const double back = PeckReturnAmount(q, code == 73 ? gCycleDepthG73 : gCycleDepthG83);
  int32_t lastFeed = -1;
  int whole = 1;
  for (int32_t i = 1;; i++) {
    const double depth = rLevel - i * q;
    MoveAlongAxis(l, 1, depth);
    lastFeed = *l.count - 1;
    if (oneStroke || depth <= bottom + kBottomTolerance) break;
    if (*l.count > CYCLE_PECK_POINTS_MAX) {
      whole = 0;
      break;
    }
    if (code == 83) MoveAlongAxis(l, 0, rLevel);
    MoveAlongAxis(l, 0, depth + back);
  }
  l.points[lastFeed][l.axis] = bottom;
  l.pos[l.axis] = bottom;
  return whole;
}

int IsValidPlane(int32_t a1, int32_t a2) { return a1 >= 0 && a1 < 3 && a2 >= 0 && a2 < 3 && a1 != a2; }

}  // namespace

void ResetDrillCycleState() { gCycleFeed = 0.0; }

void ExpandDrillCycle(int32_t code, const double start[3], double end[3], const double *bottom,
                      const double *r, const double *q, const double *, const int32_t *repeat,
                      const int32_t *incremental, const int32_t *returnLevel,
                      const double *initialLevel, const double *ospLevel, const int32_t *axis1,
                      const int32_t *axis2, int32_t *count, int32_t kinds[], double points[][3],
                      int32_t *status) {
  *count = 0;
  *status = CYCLE_STATUS_DONE;
  sHolesDone = 0;
  const int32_t a1 = *axis1, a2 = *axis2;
  if (!IsValidPlane(a1, a2)) return;
  CycleList l = {count, kinds, points, {start[0], start[1], start[2]}, 3 - a1 - a2};
  const int32_t n = l.axis;

  const double initial = *initialLevel;
  double rLevel, bottomLevel;
  if (IsHeidenhain()) {
    rLevel = initial;
    bottomLevel = initial - *r + *bottom;
  } else if (*incremental) {
    rLevel = initial + *r;
    bottomLevel = rLevel + *bottom;
  } else {
    rLevel = *r;
    bottomLevel = *bottom;
  }
  const int32_t holesWanted = *repeat;
  double returnTo = *returnLevel == 0 ? rLevel : *returnLevel == 2 ? *ospLevel : initial;
  if (holesWanted > 1) returnTo = initial;
  const double clearance = code >= 0 && code < 90 ? gCycleClearances[code] : 0.0;
  const int rapidReturn = code == 73 || code == 76 || code == 81 || code == 82 || code == 83 || code == 86;

  double from[3] = {start[0], start[1], start[2]};
  for (int32_t holes = 1;; holes++) {
    const int32_t holeStart = *count;
    if (l.pos[a1] != end[a1] || l.pos[a2] != end[a2]) {
      l.pos[a1] = end[a1];
      l.pos[a2] = end[a2];
      AddPoint(l, 0);
    }
    if (holesWanted == 0) return;  // positioning only
    sHolesDone = holes;
    if (l.pos[n] != rLevel) MoveAlongAxis(l, 0, rLevel);
    if (clearance > 0.0) MoveAlongAxis(l, 0, rLevel - clearance);
    if (code == 73 || code == 83) {
      // A later hole whose pecks do not fit waits for the next fill of the
      // list; only a hole that alone overflows it is cut short.
      if (!DrillPecks(l, code, rLevel, bottomLevel, *q) && holes > 1) {
        *count = holeStart;
        sHolesDone = holes - 1;
        end[a1] = from[a1];
        end[a2] = from[a2];
        *status = CYCLE_STATUS_LIST_FULL;
        return;
      }
    } else if (code == 74 || code == 76 || (code >= 81 && code <= 89)) {
      MoveAlongAxis(l, 1, bottomLevel);
    }
    if (rapidReturn) {
      MoveAlongAxis(l, 0, returnTo);
    } else {
      MoveAlongAxis(l, 1, rLevel);
      if (returnTo != rLevel) MoveAlongAxis(l, 0, returnTo);
    }
    if (!*incremental || holesWanted <= 1 || holes >= holesWanted) return;
    if (*count + kHoleRoom > CYCLE_POINTS_MAX) {
      *status = CYCLE_STATUS_LIST_FULL;
      return;
    }
    // The next hole is one more programmed increment away.
    const int32_t plane[2] = {a1, a2};
    for (int32_t a : plane) {
      const double step = end[a] - from[a];
      from[a] = end[a];
      end[a] += step;
    }
  }
}

int32_t DrillCycleHolesDone() { return sHolesDone; }

void ReadCycleParameterWord(int32_t *position, const char *block) {
  int32_t p = *position;
  if (block[p] == '0') p++;
  if (block[p] < '1' || block[p] > '5') return;
  int32_t which = block[p] - '0';
  *position = p + 1;
  const int32_t cycle = gNcModalState.heidCycle;
  // Without a peck the dwell and feed come one number earlier.
  if (cycle != 73 && cycle != 83 && which >= 3) which++;
  switch (which) {
    case 1:
      ReadRealWordMode(position, block, &gCycleRLevel);
      break;
    case 2:
      ReadCoordinateWord(position, block, &gCycleBottom);
      gAxisWordInBlock = 1;
      break;
    case 3:
      ReadCoordinateWord(position, block, &gCyclePeck);
      break;
    case 4:
      ReadRealWordMilli(position, block, &gNcModalState.dwell);
      break;
    case 5:
      ReadPlainRealWord(position, block, &gCycleFeed);
      break;
    default:
      break;
  }
}
