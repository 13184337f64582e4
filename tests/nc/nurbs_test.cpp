// NURBS curves: the B-spline basis and curve points against values worked
// out by hand, lengths as 10-segment polylines, the reading of G06.2 and
// G132 blocks (order, weights, knots, coordinates left out, G91, words that
// count in the first block only), the bounds of the tables, and curves in
// the move corpus between ordinary blocks, with and without PRE READ.
#include <cmath>
#include <string>

#include "move_test_support.h"
#include "nc/nurbs.h"

namespace {

const char kNormal[] = "DECIMAL POINT=NORMAL\n";
const int R = MOTION_RAPID, F = MOTION_LINE, N = MOTION_NURBS;

// The cubic Bezier (0,0) (0,10) (10,10) (10,0): x = 30u^2 - 20u^3,
// y = 30u(1 - u). Its points at u = k/10 are (0.3k^2 - 0.02k^3, 3k - 0.3k^2);
// the ten chords, symmetric about u = 1/2, have the squared lengths below.
const double kBezierPolyline =
    2 * (std::sqrt(7.3684) + std::sqrt(4.9876) + std::sqrt(3.5044) + std::sqrt(2.6596) + std::sqrt(2.2804));
const char kBezierBlocks[] = "K0. X0 Y10.\nK0. X10. Y10.\nK0. X10. Y0\nK1.\nK1.\nK1.\nK1.\n";

// The quadratic Bezier (0,0) (10,0) (10,10): x = 20u - 10u^2, y = 10u^2;
// chord k runs by (2.1 - 0.2k, 0.2k - 0.1).
const double kQuadraticPolyline =
    2 * (std::sqrt(3.62) + std::sqrt(2.98) + std::sqrt(2.5) + std::sqrt(2.18) + std::sqrt(2.02));

// A curve set up directly in the buffers.
void SetCurve(int order, std::initializer_list<std::initializer_list<double>> points,
              std::initializer_list<double> knots) {
  AllocNurbsBuffers();
  NurbsCurve &c = gNurbsCurve;
  c.order = order;
  c.controlCount = 0;
  for (const auto &p : points) {
    const double *v = p.begin();
    c.x[c.controlCount] = v[0];
    c.y[c.controlCount] = v[1];
    c.z[c.controlCount] = v[2];
    c.weights[c.controlCount++] = p.size() > 3 ? v[3] : 1.0;
  }
  c.knotCount = 0;
  for (double k : knots) c.knots[c.knotCount++] = k;
}

struct CurveCase {
  const char *name;
  const char *controller;
  std::string program;
  std::vector<Move> moves;
};

}  // namespace

class NurbsTest : public MoveTest {
 protected:
  void TearDown() override {
    FreeNurbsBuffers();
    MoveTest::TearDown();
  }
};

TEST_F(NurbsTest, BasisByTheCoxDeBoorTriangle) {
  const double bezier[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const double uniform[] = {0, 1, 2, 3, 4, 5};
  const double doubled[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
  struct Case {
    const char *name;
    int order;
    const double *knots;
    int span;
    double u;
    std::vector<double> want;
  } cases[] = {
      {"cubic Bernstein at 1/2", 4, bezier, 3, 0.5, {0.125, 0.375, 0.375, 0.125}},
      {"cubic at the span's end", 4, bezier, 3, 1.0, {0, 0, 0, 1}},
      {"uniform quadratic mid-span", 3, uniform, 2, 2.5, {0.125, 0.75, 0.125}},
      {"after a doubled knot", 3, doubled, 4, 0.75, {0.25, 0.5, 0.25}},
      // Every quotient of the empty span has equal knots: all count 0.
      {"the empty span between doubled knots", 3, doubled, 3, 0.5, {0, 0, 0}},
      {"order 1", 1, uniform, 2, 2.5, {1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    double out[NURBS_ORDER_MAX];
    EvaluateBsplineBasis(c.order, 0, c.knots, c.span, c.u, out);
    for (size_t k = 0; k < c.want.size(); k++) EXPECT_NEAR(out[k], c.want[k], 1e-15) << k;
  }
  // An order the triangle cannot hold writes nothing.
  double out[NURBS_ORDER_MAX + 2];
  for (double &v : out) v = -7;
  EvaluateBsplineBasis(NURBS_ORDER_MAX + 1, 0, uniform, 2, 2.5, out);
  for (double v : out) EXPECT_EQ(v, -7);
}

TEST_F(NurbsTest, CurvePointsAndLengths) {
  SetCurve(4, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
  double p[3];
  ASSERT_EQ(EvaluateNurbsPoint(3, 0.5, p), 1);
  EXPECT_NEAR(p[0], 5, 1e-12);
  EXPECT_NEAR(p[1], 7.5, 1e-12);
  // The check: a Bezier segment measures as its 10-chord polyline.
  EXPECT_NEAR(MeasureNurbsSpan(3), kBezierPolyline, 1e-12);
  EXPECT_NEAR(MeasureNurbsCurve(), kBezierPolyline, 1e-12);
  // Outside the curve's spans there is no point.
  EXPECT_EQ(EvaluateNurbsPoint(2, 0.0, p), 0);
  EXPECT_EQ(EvaluateNurbsPoint(4, 1.0, p), 0);

  // Weights: the rational quadratic with the middle weight cos 45 is a
  // quarter of the circle of radius 10; at u = 1/2 the basis is (1/4, 1/2,
  // 1/4), so the point is (2.5 + 5w, 5w + 2.5) 10 / (0.5 + w), on the circle
  // at 45 degrees.
  const double w = std::sqrt(0.5);
  SetCurve(3, {{10, 0, 0}, {10, 10, 0, w}, {0, 10, 0}}, {0, 0, 0, 1, 1, 1});
  ASSERT_EQ(EvaluateNurbsPoint(2, 0.5, p), 1);
  EXPECT_NEAR(p[0], 10 * w, 1e-12);
  EXPECT_NEAR(p[1], 10 * w, 1e-12);

  // Control points on a line, a doubled knot at 1/2: the curve runs through
  // the middle point there; each span is straight and monotone, so the
  // lengths are the distances 20 and 20, and the empty span adds nothing.
  SetCurve(3, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}}, {0, 0, 0, 0.5, 0.5, 1, 1, 1});
  EXPECT_NEAR(MeasureNurbsSpan(2), 20, 1e-12);
  EXPECT_NEAR(MeasureNurbsSpan(4), 20, 1e-12);
  EXPECT_NEAR(MeasureNurbsCurve(), 40, 1e-12);

  // Weights that add up to nothing give no point rather than a division.
  SetCurve(2, {{0, 0, 0, 0}, {10, 0, 0, 0}}, {0, 0, 1, 1});
  EXPECT_EQ(EvaluateNurbsPoint(1, 0.5, p), 0);
  EXPECT_EQ(MeasureNurbsCurve(), 0);
}

TEST_F(NurbsTest, BlocksOfTheCurve) {
  StartRun(kNormal);
  // The first block's missing Z is the current one (3); the second block's P
  // and F are not the order and the feed; its weight is 1; the third's Z
  // stays for the fourth.
  OpenNc("G00 X1. Y2. Z3.\nG06.2 K0. X0 Y0 R2. F300.\nK0. X10. P3 F900.\nK0. Y10. Z5.\nK0. X20. R0.5\n"
         "K1.\nK1.\nK1.\nK1.\nG01 X0\n");
  NextMove();
  NextMove();
  const NurbsCurve &c = gNurbsCurve;
  const CurrentMove &mv = gCurrentMove;
  ASSERT_EQ(mv.motion, MOTION_NURBS);
  EXPECT_EQ(gTargetGiven, 1);
  EXPECT_EQ(c.order, 4);
  ASSERT_EQ(c.controlCount, 4);
  ASSERT_EQ(c.knotCount, 8);
  const double points[4][4] = {{0, 0, 3, 2}, {10, 0, 3, 1}, {10, 10, 5, 1}, {20, 10, 5, 0.5}};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.x[i], points[i][0]);
    EXPECT_EQ(c.y[i], points[i][1]);
    EXPECT_EQ(c.z[i], points[i][2]);
    EXPECT_EQ(c.weights[i], points[i][3]);
  }
  const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 8; i++) EXPECT_EQ(c.knots[i], knots[i]) << i;
  ExpectEnd(20, 10, 5);
  EXPECT_EQ(mv.feed, 300);
  EXPECT_EQ(mv.lineNo, 9);  // the block of the last knot
  // The block after the curve is read as usual.
  NextMove();
  EXPECT_EQ(mv.motion, MOTION_LINE);
  EXPECT_EQ(mv.lineNo, 10);
  ExpectEnd(0, 10, 5);
  EXPECT_EQ(mv.feed, 300);
}

TEST_F(NurbsTest, KnotLetterOfEachForm) {
  // G06.2 reads its knots after K, G132 after Q; the other letter is passed
  // over. Order 2: the knots 0 0 1 2 2 make two straight spans.
  struct Case {
    const char *program;
  } cases[] = {
      {"G06.2 P2 K0. Q7. X0 Y0\nK0. Q7. X10.\nK1. Q7. Y10.\nK2. Q7.\nK2. Q7.\n"},
      {"G132 P2 Q0. K7. X0 Y0\nQ0. K7. X10.\nQ1. K7. Y10.\nQ2. K7.\nQ2. K7.\n"},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.program);
    ResetInterp();
    StartRun(kNormal);
    OpenNc(k.program);
    NextMove();
    const NurbsCurve &c = gNurbsCurve;
    ASSERT_EQ(c.knotCount, 5);
    const double knots[5] = {0, 0, 1, 2, 2};
    for (int i = 0; i < 5; i++) EXPECT_EQ(c.knots[i], knots[i]) << i;
    EXPECT_NEAR(MeasureNurbsCurve(), 20, 1e-12);
  }
}

TEST_F(NurbsTest, CurvesLargerThanTheTablesAreAnNcError) {
  struct Case {
    const char *name;
    int points, order;
    int error;  // 0: read whole
    const char *word;
  } cases[] = {
      {"order 17, the widest basis", 17, 17, 0, ""},
      {"order 18", 17, 18, NC_ERROR_OUT_OF_RANGE, "P18"},
      {"order 0", 4, 0, NC_ERROR_OUT_OF_RANGE, "P0"},
      {"1000 control points of order 10 fill the knots", 1000, 10, 0, ""},
      {"1000 control points of order 11: 1011 knots", 1000, 11, NC_ERROR_OUT_OF_RANGE, "K1."},
      {"1001 control points", 1001, 4, NC_ERROR_OUT_OF_RANGE, "X1000."},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ResetInterp();
    StartRun(kNormal);
    std::string program = "G06.2 P" + std::to_string(k.order) + " K0. X0 Y0\n";
    for (int i = 1; i < k.points; i++) program += "K0. X" + std::to_string(i) + ".\n";
    for (int i = 0; i < (k.order > 0 ? k.order : 4); i++) program += "K1.\n";
    program += "G01 X-5.\n";
    OpenNc(program);
    NextMove();
    EXPECT_EQ(gNcErrorCode, k.error);
    const NurbsCurve &c = gNurbsCurve;
    if (k.error) {
      EXPECT_STREQ(gNcErrorWord, k.word);
      // Nothing of the curve is left to step along.
      EXPECT_EQ(c.controlCount, 0);
      EXPECT_EQ(MeasureNurbsCurve(), 0);
      continue;
    }
    EXPECT_EQ(c.controlCount, k.points);
    EXPECT_EQ(c.knotCount, k.points + k.order);
    // The knots of the points' blocks are all 0, the last ones 1: one span,
    // the Bezier of the last `order` points, 1 mm apart along X.
    EXPECT_NEAR(MeasureNurbsCurve(), k.order - 1, 1e-9);
  }
}

TEST_F(NurbsTest, CurveCutShortByTheEndOfTheText) {
  StartRun(kNormal);
  // Two of the four knots-only blocks: knots 0 0 0 0 1 1 hold no span of
  // order 4, and nothing is read past them.
  OpenNc("G06.2 K0. X0 Y0\nK0. X0 Y10.\nK0. X10. Y10.\nK0. X10. Y0\nK1.\nK1.\n");
  NextMove();
  const NurbsCurve &c = gNurbsCurve;
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(c.controlCount, 4);
  EXPECT_EQ(c.knotCount, 6);
  EXPECT_EQ(MeasureNurbsCurve(), 0);
  EXPECT_NE(gProgramEndState, 0);
}

// Curves among ordinary blocks: the move lands on the last control point,
// measures as its polyline and the program goes on from there.
TEST_F(NurbsTest, Corpus) {
  const std::vector<CurveCase> cases = {
      {"a cubic Bezier, then a line with its feed", "",
       std::string("G06.2 P4 K0. X0 Y0 R1. F500.\n") + kBezierBlocks + "G01 X20.\n",
       {{N, 10, 0, 0, 0, 0, 500, kBezierPolyline}, {F, 20, 0, 0, 0, 0, 500}}},
      {"a block after the curve without a G word is a rapid", "",
       std::string("G06.2 K0. X0 Y0 F500.\n") + kBezierBlocks + "X30.\n",
       {{N, 10, 0, 0, 0, 0, 0, kBezierPolyline}, {R, 30, 0, 0}}},
      {"G91 control points from the last programmed position", "",
       "G00 X5. Y5.\nG91 G06.2 P3 K0. X0 Y0 F200.\nK0. X10.\nK0. Y10.\nK1.\nK1.\nK1.\nG90 G01 X0\n",
       {{R, 5, 5, 0}, {N, 15, 15, 0, 0, 0, 200, kQuadraticPolyline}, {F, 0, 15, 0}}},
      {"G132 with its knots after Q, under a length offset", "MEMORY H1=100.\n",
       "G43 H1 G00 Z0\nG132 P2 Q0. X0 Y0 F100.\nQ0. X10.\nQ1. Y10.\nQ2.\nQ2.\nG00 Z50.\n",
       {{R, 0, 0, 100}, {N, 10, 10, 100, 0, 0, 100, 20}, {R, 10, 10, 150}}},
      {"a closed curve is still a move", "",
       "G06.2 P2 K0. X0 Y0 F100.\nK0. X10.\nK1. Y10.\nK2. X0 Y0\nK3.\nK3.\n",
       {{N, 0, 0, 0, 0, 0, 100, 10 + 10 + std::sqrt(200.0)}}},
  };
  for (const CurveCase &c : cases) {
    for (int preRead = 0; preRead < 2; preRead++) {
      SCOPED_TRACE(std::string(c.name) + (preRead ? " with PRE READ" : ""));
      ResetInterp();
      StartRun(std::string(kNormal) + (preRead ? "PRE READ=NEW\n" : "") + c.controller);
      ExpectMoves(RunProgram(c.program), c.moves, 1e-9);
      EXPECT_EQ(gNcErrorCode, 0);
    }
  }
}
