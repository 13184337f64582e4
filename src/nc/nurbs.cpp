// NURBS curves; see nurbs.h. The reader takes one block at a time: while
// blocks carry coordinates or a weight they are control points, the first
// block without them starts the knots-only blocks, and the reading ends with
// the block of the last knot. Every index is checked against its table
// before it is written.
#include "nc/nurbs.h"

#include <cmath>
#include <cstring>

#include "defs/controller.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "nc/nc_words.h"

NurbsCurve gNurbsCurve = {nullptr, nullptr, nullptr, nullptr, nullptr, NURBS_ORDER_DEFAULT, 0, 0};
int32_t gNurbsBuffersAllocated = 0;
char gNurbsKnotLetter = 'K';

namespace {

// Fixed storage; "allocating" points the curve at it.
double sX[NURBS_CONTROL_POINTS_MAX], sY[NURBS_CONTROL_POINTS_MAX], sZ[NURBS_CONTROL_POINTS_MAX];
double sWeights[NURBS_CONTROL_POINTS_MAX];
double sKnots[NURBS_KNOTS_MAX];

// Points of a span's polyline: its two knots and nine between.
const int32_t kSpanPolylineSegments = 10;

// What one block of the curve gave.
struct NurbsBlock {
  int32_t axisGiven;    // any of X, Y, Z
  int32_t weightGiven;  // R
  double weight;
  int32_t knotGiven;
  double knot;
  int32_t firstWord;  // position of its first coordinate or weight letter, -1 none
  int32_t knotWord;   // position of its knot letter, -1 none
};

// Reads the words of one block from pos. Coordinates go to the move's target
// as ordinary axis words do; P (order) and F (feed) count in the first block
// only; comments and every other character are passed over.
void ScanNurbsBlock(const char *block, int32_t pos, int first, int pointsPhase, NurbsBlock *b) {
  NurbsCurve &c = gNurbsCurve;
  memset(b, 0, sizeof *b);
  b->firstWord = b->knotWord = -1;
  const int32_t n = (int32_t)strlen(block);
  while (pos < n && block[pos] != '\n') {
    const char ch = block[pos];
    const int32_t letter = pos;
    if (ch == '(') {
      SkipComment(&pos, block);
      continue;
    }
    if (ch == gNurbsKnotLetter) {
      pos = letter + 1;
      ReadCoordinateWord(&pos, block, &b->knot);
      b->knotGiven = 1;
      b->knotWord = letter;
    } else if (pointsPhase && AxisOfLetter(ch) >= 0) {
      double v;
      pos = letter + 1;
      ReadCoordinateWord(&pos, block, &v);
      if (gLengthOffsetPending == 1 && !gG49Block) gLengthOffsetPending = 2;
      SetAxisTarget(AxisOfLetter(ch), v);
      b->axisGiven = 1;
      if (b->firstWord < 0) b->firstWord = letter;
    } else if (pointsPhase && ch == 'R') {
      pos = letter + 1;
      ReadPlainRealWord(&pos, block, &b->weight);
      b->weightGiven = 1;
      if (b->firstWord < 0) b->firstWord = letter;
    } else if (first && ch == 'P') {
      pos = letter + 1;
      int32_t order;
      ReadIntWord(&pos, block, &order);
      if (order < 1 || order > NURBS_ORDER_MAX)
        RaiseIndexError(block, letter);
      else
        c.order = order;
    } else if (first && ch == 'F') {
      int32_t stop = 0;
      ReadAddressWord(&pos, block, &stop);
    } else {
      pos = letter + 1;
      continue;
    }
    if (pos <= letter) pos = letter + 1;
  }
}

}  // namespace

void AllocNurbsBuffers() {
  NurbsCurve &c = gNurbsCurve;
  c.x = sX;
  c.y = sY;
  c.z = sZ;
  c.weights = sWeights;
  c.knots = sKnots;
  gNurbsBuffersAllocated = 1;
}

void FreeNurbsBuffers() {
  gNurbsCurve = NurbsCurve{nullptr, nullptr, nullptr, nullptr, nullptr, NURBS_ORDER_DEFAULT, 0, 0};
  gNurbsBuffersAllocated = 0;
}

void ReadNurbsBlocks(int32_t position) { ReadNurbsBlocksFrom(gBlockText, position); }

void ReadNurbsBlocksFrom(const char *block, int32_t position) {
  if (!gNurbsBuffersAllocated) AllocNurbsBuffers();
  NurbsCurve &c = gNurbsCurve;
  CurrentMove &mv = gCurrentMove;
  gTargetGiven = 1;
  c.order = NURBS_ORDER_DEFAULT;
  c.controlCount = c.knotCount = 0;
  int32_t i = 0, knotsRead = 0, pointsPhase = 1;
  for (int first = 1;; first = 0) {
    NurbsBlock b;
    ScanNurbsBlock(block, position, first, pointsPhase, &b);
    if (gNcErrorCode) break;
    if (pointsPhase && (b.axisGiven || b.weightGiven)) {
      if (i >= NURBS_CONTROL_POINTS_MAX) {
        RaiseIndexError(block, b.firstWord);
        break;
      }
      // A coordinate the block leaves out is the previous point's: the
      // target still holds it (the current position for the first).
      c.x[i] = mv.end[0];
      c.y[i] = mv.end[1];
      c.z[i] = mv.end[2];
      c.weights[i] = b.weightGiven ? b.weight : 1.0;
      c.controlCount = i + 1;
    } else if (pointsPhase) {
      pointsPhase = 0;
      c.controlCount = i;
      if (i + c.order > NURBS_KNOTS_MAX) {
        RaiseIndexError(block, b.knotWord >= 0 ? b.knotWord : position);
        break;
      }
    }
    // A block without its knot repeats the one before.
    c.knots[i] = b.knotGiven ? b.knot : i > 0 ? c.knots[i - 1] : 0.0;
    knotsRead = i + 1;
    if (!pointsPhase && knotsRead >= c.controlCount + c.order) break;
    i++;
    memcpy(mv.start, mv.end, sizeof mv.start);
    if (!NextBlock()) break;
    block = gBlockText;
    position = 0;
  }
  if (gNcErrorCode) {
    // Nothing of a curve that did not fit is ever stepped along.
    c.controlCount = c.knotCount = 0;
    return;
  }
  // A curve cut short by the end of the text keeps the spans it has.
  const int32_t complete = c.controlCount + c.order;
  c.knotCount = knotsRead < complete ? knotsRead : complete;
}

void EvaluateBsplineBasis(int32_t order, int32_t, const double knots[], int32_t span, double u, double out[]) {
  if (order < 1 || order > NURBS_ORDER_MAX) return;
  double left[NURBS_ORDER_MAX], right[NURBS_ORDER_MAX];
  out[0] = 1.0;
  for (int32_t j = 1; j < order; j++) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    double saved = 0.0;
    for (int32_t r = 0; r < j; r++) {
      const double span2 = knots[span + r + 1] - knots[span + 1 - j + r];
      const double t = span2 != 0.0 ? out[r] / span2 : 0.0;
      out[r] = saved + right[r + 1] * t;
      saved = left[j - r] * t;
    }
    out[j] = saved;
  }
}

int32_t EvaluateNurbsPoint(int32_t span, double u, double point[3]) {
  const NurbsCurve &c = gNurbsCurve;
  if (!gNurbsBuffersAllocated || c.order < 1 || c.order > NURBS_ORDER_MAX) return 0;
  if (span < c.order - 1 || span > c.knotCount - c.order - 1 || span >= c.controlCount) return 0;
  double basis[NURBS_ORDER_MAX];
  EvaluateBsplineBasis(c.order, 0, c.knots, span, u, basis);
  double sum[3] = {0.0, 0.0, 0.0}, weight = 0.0;
  for (int32_t k = 0; k < c.order; k++) {
    const int32_t j = span - c.order + 1 + k;
    const double w = basis[k] * c.weights[j];
    sum[0] += w * c.x[j];
    sum[1] += w * c.y[j];
    sum[2] += w * c.z[j];
    weight += w;
  }
  if (weight == 0.0) return 0;
  for (int a = 0; a < 3; a++) point[a] = sum[a] / weight;
  return 1;
}

double MeasureNurbsSpan(int32_t span) {
  const NurbsCurve &c = gNurbsCurve;
  if (!gNurbsBuffersAllocated || span < 0 || span + 1 >= c.knotCount) return 0.0;
  const double t0 = c.knots[span], t1 = c.knots[span + 1];
  double previous[3], length = 0.0;
  if (!EvaluateNurbsPoint(span, t0, previous)) return 0.0;
  for (int32_t k = 1; k <= kSpanPolylineSegments; k++) {
    const double u = k == kSpanPolylineSegments ? t1 : t0 + (t1 - t0) * k / kSpanPolylineSegments;
    double p[3];
    if (!EvaluateNurbsPoint(span, u, p)) continue;
    const double d[3] = {p[0] - previous[0], p[1] - previous[1], p[2] - previous[2]};
    length += std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    memcpy(previous, p, sizeof previous);
  }
  return length;
}

double MeasureNurbsCurve() {
  const NurbsCurve &c = gNurbsCurve;
  if (!gNurbsBuffersAllocated) return 0.0;
  double length = 0.0;
  for (int32_t span = c.order - 1; span <= c.knotCount - c.order - 1; span++)
    if (c.knots[span] != c.knots[span + 1]) length += MeasureNurbsSpan(span);
  return length;
}
