// Moves much longer than the work: only the steps whose tool can reach the
// grid are cut, and they are the very steps of the whole move, so the heights
// are those of stepping the move from end to end (checked against a plain
// loop over every step) while the work done depends on the grid alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "defs/current_tool.h"
#include "nc/nurbs.h"
#include "run_test_support.h"

namespace {

const double kPi = 3.14159265358979323846;

// A D6 flat mill over a 21 x 21 block (X, Y 0-20, top Z 0), the tip at Z -1.
class LongMoveTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    PrepareBlockRun(21, 0);
    DefineRunTool(1, TOOL_KIND_FLAT, 6.0f, 0.0f);
    ASSERT_EQ(SelectTool(1, 0, gWorkPitch), 1);
    gRunMode = RUN_MODE_SKIP;
    gRunHooks.drawPosition = [](int) { sSteps++; };
    sSteps = 0;
    fresh_.assign(gHeights, gHeights + gGridCellCount);
  }
  void TearDown() override {
    gRunHooks = RunHooks{};
    RunFixture::TearDown();
  }
  void Line(double x0, double y0, double x1, double y1, double z = -1.0, double z1 = NAN) {
    CurrentMove &m = gCurrentMove;
    m = CurrentMove{};
    m.motion = MOTION_LINE;
    m.feed = 100.0;
    const double s[3] = {x0, y0, z}, e[3] = {x1, y1, std::isnan(z1) ? z : z1};
    for (int a = 0; a < 3; a++) {
      m.machineStart[a] = s[a];
      m.machineEnd[a] = e[a];
    }
  }
  // A counter-clockwise arc about (cx, cy) from angle a0 through sweep.
  void Arc(double cx, double cy, double r, double a0, double sweep, double z = -1.0) {
    CurrentMove &m = gCurrentMove;
    m = CurrentMove{};
    m.motion = MOTION_CCW;
    m.feed = 100.0;
    m.machineCentre[0] = cx;
    m.machineCentre[1] = cy;
    m.machineCentre[2] = z;
    m.startDir[0] = std::cos(a0);
    m.startDir[1] = std::sin(a0);
    m.machineStart[0] = cx + r * std::cos(a0);
    m.machineStart[1] = cy + r * std::sin(a0);
    m.machineEnd[0] = cx + r * std::cos(a0 + sweep);
    m.machineEnd[1] = cy + r * std::sin(a0 + sweep);
    m.machineStart[2] = m.machineEnd[2] = z;
    m.startRadius = m.endRadius = r;
    m.sweep = sweep;
    m.length = r * sweep;
  }
  void Delta(double delta[3]) {
    for (int a = 0; a < 3; a++) delta[a] = gCurrentMove.machineEnd[a] - gCurrentMove.machineStart[a];
  }
  // The move as the run cuts it; the heights it leaves.
  std::vector<float> CutAsTheRunDoes() {
    Restore();
    double delta[3];
    Delta(delta);
    EXPECT_EQ(CutMoveInSteps(delta, 0), 0);
    return std::vector<float>(gHeights, gHeights + gGridCellCount);
  }
  // Every step of the move, one after the other, as a plain loop.
  std::vector<float> CutEveryStep() {
    Restore();
    double delta[3];
    Delta(delta);
    MoveStepPlan plan;
    int64_t n = PlanMoveSteps(delta, &plan);
    double inc[3] = {plan.arcKind ? 0.0 : plan.increment[0], plan.arcKind ? 0.0 : plan.increment[1],
                     plan.increment[2]};
    for (int64_t i = 1; i <= n; i++) {
      for (int a = 0; a < 3; a++) gPrevControlPoint[a] = i == 1 ? plan.start[a] : gControlPoint[a];
      ComputeStepPoint(&plan, i, gControlPoint);
      gCutStepPoint[0] = gControlPoint[0] - gWorkOriginX;
      gCutStepPoint[1] = gControlPoint[1] - gWorkOriginY;
      gCutStepPoint[2] = gControlPoint[2];
      CutToolMove(gHeights, gCellAttrs, gCellLineNumbers, gGridCountX, gGridCountY, gGridLastX, gGridLastY,
                  gWorkPitch, gCellArea, RUN_MODE_RESULT, 0, inc[0], inc[1], inc[2]);
    }
    return std::vector<float>(gHeights, gHeights + gGridCellCount);
  }
  void Restore() {
    memcpy(gHeights, fresh_.data(), fresh_.size() * sizeof(float));
    sSteps = 0;
  }
  int CountCutNodes(const std::vector<float> &h) {
    int n = 0;
    for (float z : h) n += z < 0.0f;
    return n;
  }

  static int sSteps;  // steps cut, counted by the position panel hook
  std::vector<float> fresh_;
};
int LongMoveTest::sSteps = 0;

TEST_F(LongMoveTest, TheStepsCutAreThoseOfTheWholeMove) {
  struct Case {
    const char *name;
    int arc;
    double a, b, c, d, e;  // line: x0 y0 x1 y1; arc: cx cy r a0 sweep
    int cutNodes;          // 0: none; -1: some
  } cases[] = {
      {"along X through the block", 0, -2000, 10, 2000, 10, 0, -1},
      {"oblique through the block", 0, -731.3, -676.2, 812.1, 752.5, 0, -1},
      {"starting over the block, leaving it", 0, 10.25, 9.5, 3000, -2900.5, 0, -1},
      {"passing the block 6 mm beyond its side", 0, -500, 29, 500, 29, 0, 0},
      {"arc far round, crossing the block", 1, -290, 10.5, 300, -0.2, 0.4, -1},
      {"arc about the block, outside it", 1, 10, 10, 25, 0, 2 * kPi, 0},
      {"arc far off", 1, 900, 900, 50, 0, 2 * kPi, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.arc)
      Arc(c.a, c.b, c.c, c.d, c.e);
    else
      Line(c.a, c.b, c.c, c.d);
    std::vector<float> clipped = CutAsTheRunDoes();
    int cut = sSteps;
    std::vector<float> every = CutEveryStep();
    EXPECT_EQ(0, memcmp(clipped.data(), every.data(), every.size() * sizeof(float)));
    if (c.cutNodes == 0) {
      EXPECT_EQ(CountCutNodes(clipped), 0);
      EXPECT_LE(cut, 40);
    } else {
      EXPECT_GT(CountCutNodes(clipped), 20);
      // The block is 20 mm across and the tool reaches 3 mm (+ 2 of margin)
      // beyond it: at pitch 1 a crossing takes some 40 steps of thousands.
      EXPECT_LE(cut, 80);
    }
  }
}

TEST_F(LongMoveTest, ALongMoveCutsLikeTheShortOneOverTheWork) {
  // 2 x 10^10 steps of 1 mm, past any 32-bit count, on the same lattice as
  // the 200 mm move: the same heights, from a few dozen steps.
  Line(-1e10, 10, 1e10, 10);
  std::vector<float> longMove = CutAsTheRunDoes();
  int longSteps = sSteps;
  Line(-100, 10, 100, 10);
  std::vector<float> shortMove = CutAsTheRunDoes();
  EXPECT_EQ(0, memcmp(longMove.data(), shortMove.data(), shortMove.size() * sizeof(float)));
  EXPECT_LE(longSteps, 80);
  // The centre and radii an arc of 10^300 left in the move do not widen a
  // line's rounding allowance (which would make every step count as
  // reachable).
  Line(-1e10, 10, 1e10, 10);
  gCurrentMove.startRadius = gCurrentMove.endRadius = 1e300;
  gCurrentMove.machineCentre[2] = -1e300;
  EXPECT_EQ(0, memcmp(CutAsTheRunDoes().data(), shortMove.data(), shortMove.size() * sizeof(float)));
  EXPECT_LE(sSteps, 80);
  // The D6 flat at Z -1 along Y 10: rows 7-13 cut (within 3 mm), 6 and 14
  // not (4 mm off).
  for (int row = 0; row < 21; row++)
    EXPECT_EQ(longMove[row * 21 + 10], std::abs(row - 10) <= 3 ? -1.0f : 0.0f) << row;
}

TEST_F(LongMoveTest, StepsAboveTheTopOrFarBelowTheBottomAreNotCut) {
  struct Case {
    const char *name;
    double x0, z0, x1, z1;
    int mostSteps;
  } cases[] = {
      // From 1000 above the top down to -1: the steps above cut nothing.
      {"a ramp from far above", -40, 1000, 10, -1, 80},
      // A plunge 10 m deep at X10 Y10: the tip leaves the block's reach
      // 1 m and the block's height (20) below its bottom (-20).
      {"a plunge 10 m deep", 10, 5, 10, -10000, 1100},
      // 2^53 steps of 1.3 x 10^8 mm: too many to step one by one.
      {"a plunge of 10^24 mm", 10, 5, 10, -1.2e24, 300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Line(c.x0, 10, c.x1, 10, c.z0, c.z1);
    std::vector<float> clipped = CutAsTheRunDoes();
    EXPECT_LE(sSteps, c.mostSteps);
    // The last step lands on the end point, whatever was passed over.
    EXPECT_EQ(clipped[10 * 21 + 10], (float)c.z1);
    if (std::fabs(c.z1) > 1e6) continue;
    std::vector<float> every = CutEveryStep();
    EXPECT_EQ(0, memcmp(clipped.data(), every.data(), every.size() * sizeof(float)));
  }
}

TEST_F(LongMoveTest, AFarDiagonalFromTheWorkCutsItsWholeWay) {
  // G01 X999999999999 Y999999999999 from (4, 4) at Z -1: a count that once
  // overflowed and cut the move as one step. Every node ahead of the first
  // step (at 1 mm) and within 2.95 mm of the path is cut (steps at most 1 mm
  // apart pass within 0.5 mm of its foot), none beyond 3 mm of it.
  Line(4, 4, 999999999999.0, 999999999999.0);
  std::vector<float> h = CutAsTheRunDoes();
  EXPECT_LE(sSteps, 80);
  for (int row = 0; row < 21; row++) {
    for (int col = 0; col < 21; col++) {
      // Distance to the ray from (4, 4) along (1, 1).
      double t = ((col - 4) + (row - 4)) / std::sqrt(2.0);
      double d = t > 0 ? std::fabs(col - row) / std::sqrt(2.0) : std::hypot(col - 4.0, row - 4.0);
      if (d < 2.95 && t >= 1.0) {
        EXPECT_EQ(h[row * 21 + col], -1.0f) << col << ", " << row;
      }
      if (d > 3.0) {
        EXPECT_EQ(h[row * 21 + col], 0.0f) << col << ", " << row;
      }
    }
  }
}

// A curve of the given order through the control points (weights 1) and
// knots, from the first point on.
void SetCurve(int order, const std::vector<std::vector<double>> &points, const std::vector<double> &knots) {
  AllocNurbsBuffers();
  NurbsCurve &n = gNurbsCurve;
  n.order = order;
  n.controlCount = n.knotCount = 0;
  for (const std::vector<double> &p : points) {
    n.x[n.controlCount] = p[0];
    n.y[n.controlCount] = p[1];
    n.z[n.controlCount] = p[2];
    n.weights[n.controlCount++] = 1.0;
  }
  for (double k : knots) n.knots[n.knotCount++] = k;
  gCurrentMove = CurrentMove{};
  gCurrentMove.motion = MOTION_NURBS;
  gCurrentMove.feed = 100.0;
  for (int i = 0; i < 3; i++) gCurrentMove.machineEnd[i] = gCurrentMove.end[i] = points[0][i];
}

// A cubic Bezier curve (order 4, one span) from a to d through b and c.
void SetBezier(const double a[3], const double b[3], const double c[3], const double d[3]) {
  SetCurve(4, {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}, {d[0], d[1], d[2]}},
           {0, 0, 0, 0, 1, 1, 1, 1});
}

class LongNurbsTest : public LongMoveTest {
 protected:
  void TearDown() override {
    FreeNurbsBuffers();
    LongMoveTest::TearDown();
  }
};

TEST_F(LongNurbsTest, StepsOfACurveThatCannotReachTheWorkAreNotCut) {
  struct Case {
    const char *name;
    double a[3], b[3], c[3], d[3];
    int cutNodes;  // 0: none; -1: some
    int order;  // 4: a Bezier curve; 2: the polyline a b c d in three spans
  } cases[] = {
      // Some 820 steps of 1 mm, about 30 of them within reach.
      {"across the block from far beside it", {-400, 10, -1}, {-100, 10, -1}, {120, 10, -1}, {420, 10, -1}, -1, 4},
      {"a bow round the block, outside it", {-300, -40, -1}, {0, 300, -1}, {20, 300, -1}, {320, -40, -1}, 0, 4},
      {"far above the block", {-300, 10, 1000}, {0, 10, 1000}, {20, 10, 1000}, {320, 10, 1000}, 0, 4},
      // The first span lies far from the block, the second crosses it and
      // the third starts near it.
      {"a polyline across the block", {-400, 10, -1}, {-100, 10, -1}, {120, 10, -1}, {420, 10, -1}, -1, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto set = [&c] {
      if (c.order == 4)
        SetBezier(c.a, c.b, c.c, c.d);
      else
        SetCurve(2, {{c.a[0], c.a[1], c.a[2]}, {c.b[0], c.b[1], c.b[2]}, {c.c[0], c.c[1], c.c[2]},
                     {c.d[0], c.d[1], c.d[2]}},
                 {0, 0, 1, 2, 3, 3});
    };
    Restore();
    set();
    EXPECT_EQ(CutNurbsMove(), 0);
    std::vector<float> clipped(gHeights, gHeights + gGridCellCount);
    int cut = sSteps;
    // Every step cut, one after the other.
    Restore();
    set();
    int steps = 0;
    StepNurbsMove(
        [](const double d[3], double, int, void *count) {
          ++*static_cast<int *>(count);
          gCutStepPoint[0] = gControlPoint[0] - gWorkOriginX;
          gCutStepPoint[1] = gControlPoint[1] - gWorkOriginY;
          gCutStepPoint[2] = gControlPoint[2];
          CutToolMove(gHeights, gCellAttrs, gCellLineNumbers, gGridCountX, gGridCountY, gGridLastX, gGridLastY,
                      gWorkPitch, gCellArea, RUN_MODE_RESULT, 0, d[gPlaneAxis1], d[gPlaneAxis2],
                      d[gPlaneNormalAxis]);
          return 0;
        },
        nullptr, &steps);
    EXPECT_GT(steps, 500);
    EXPECT_EQ(0, memcmp(clipped.data(), gHeights, clipped.size() * sizeof(float)));
    if (c.cutNodes == 0)
      EXPECT_EQ(CountCutNodes(clipped), 0);
    else
      EXPECT_GT(CountCutNodes(clipped), 20);
    // The spans' first and last steps, and the 20 mm over the block with
    // the 3 mm and 2 pitches of reach on either side.
    EXPECT_LE(cut, 44);
  }
}

TEST_F(LongNurbsTest, ACurveFarBelowTheBlockIsPassedOverLikeALine) {
  // 10^22 mm below the block (the depth an NC word of 23 digits gives), and
  // 10^30, where the rounding of the points alone makes the span some 10^15
  // mm long: as a line's, the curve's steps that deep are not cut but the
  // first and the last of its span, which carry the nodes under them down.
  for (double z : {-1.2e22, -1e30}) {
    SCOPED_TRACE(z);
    Restore();
    const double a[3] = {2, 10, z}, b[3] = {6, 2, z}, c[3] = {14, 18, z}, d[3] = {18, 10, z};
    SetBezier(a, b, c, d);
    EXPECT_EQ(CutNurbsMove(), 0);
    EXPECT_EQ(sSteps, 2);
    EXPECT_EQ(gHeights[10 * 21 + 2], (float)z);   // the start
    EXPECT_EQ(gHeights[10 * 21 + 18], (float)z);  // the end
    EXPECT_EQ(gHeights[10 * 21 + 10], 0.0f);      // the curve's middle, (10, 10)
    EXPECT_DOUBLE_EQ(gControlPoint[0], 18.0);
    EXPECT_DOUBLE_EQ(gControlPoint[1], 10.0);
  }
}

}  // namespace
