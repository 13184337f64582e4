// The cutting step: node rectangle, band rows, the tip against the work top,
// bad coordinates, the dirty rectangle of a move, and identical results for
// any number of worker threads.
#include "work/cut_step.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "cut_test_support.h"

namespace {

struct RangeCase {
  const char *what;
  double x, y, r;
  int sweep;
  double dx, dy;
  int ok, x0, x1, y0, y1;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CellRange, RectangleAndSweep) {
  const RangeCase cases[] = {
      {"plain", 5.5, 5.5, 2, 0, 0, 0, 1, 4, 7, 4, 7},
      {"sweep +x from the previous position", 5.5, 5.5, 2, 1, 1, 0, 1, 5, 7, 4, 7},
      {"sweep -x", 5.5, 5.5, 2, -1, -1, 0, 1, 4, 6, 4, 7},
      {"sweep +y", 5.5, 5.5, 2, 2, 0, 1, 1, 4, 7, 5, 7},
      {"clamped into the grid", 1, 98.5, 3, 0, 0, 0, 1, 0, 4, 96, 99},
      {"right of the grid", 120, 50, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"left of the grid", -20, 50, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"below the grid", 50, -20, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"above the grid", 50, 120, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"NaN x", kNaN, 50, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"NaN y", 50, kNaN, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"huge", 1e300, 1e300, 5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"huge radius", 50, 50, 1e300, 0, 0, 0, 1, 0, 99, 0, 99},
  };
  for (const RangeCase &c : cases) {
    SCOPED_TRACE(c.what);
    double pos[3] = {c.x, c.y, 0};
    int x0 = -7, x1 = -7, y0 = -7, y1 = -7;
    ASSERT_EQ(ComputeCellRange(pos, c.r, 1.0, 100, 100, c.sweep, c.dx, c.dy, &x0, &x1, &y0, &y1), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(x0, c.x0);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y0, c.y0);
    EXPECT_EQ(y1, c.y1);
  }
}

TEST(BandRows, SplitAndEmptyBands) {
  const int expected[4][2] = {{100, 125}, {126, 150}, {151, 175}, {176, 200}};
  for (int i = 0; i < 4; i++) {
    int first, last;
    ComputeBandRows(100, 200, 4, i, &first, &last);
    EXPECT_EQ(first, expected[i][0]) << i;
    EXPECT_EQ(last, expected[i][1]) << i;
  }
  for (int i = 0; i < 4; i++) {
    int first, last;
    ComputeBandRows(100, 100, 4, i, &first, &last);
    if (i == 0) {
      EXPECT_EQ(first, 100);
      EXPECT_EQ(last, 100);
    } else {
      EXPECT_GT(first, last) << i;
    }
  }
}

class CutStep : public CutTest {};

TEST_F(CutStep, TipAtTheTopIsProcessedAboveItNot) {
  Block(21, 21, 1.0, 30);
  DefineTool(TOOL_KIND_FLAT, 10);
  gOptimizeOutput = 1;
  Select();
  // At the top: nothing is lowered, but the clearance profile is measured.
  Plunge(10, 10, 30);
  EXPECT_EQ(gMoveCutSomething, 0);
  EXPECT_EQ(gClearanceResult, 2);
  // Just above: the step ends with the results reset.
  Plunge(10, 10, 30.01);
  EXPECT_EQ(gClearanceResult, 0);
  EXPECT_EQ(gMoveCutSide, CUT_SIDE_NONE);
  EXPECT_EQ(gMoveRemovedVolume, 0);
  for (int i = 0; i < 21 * 21; i++) ASSERT_EQ(gHeights[i], 30.0f);
}

TEST_F(CutStep, AnAxisStepJustOffTheLowEdgeKeepsTheNodesBehindItsStart) {
  // Flat D6 (R 3), tip 1 below the top, pitch 1: one step cuts what lies
  // within R of the path and not behind the previous position (the step
  // before cut that), also within a pitch of column or row 0.
  struct Case {
    const char *name;
    double px, py, x, y;
  } cases[] = {
      {"-X from -0.5 to -4", -0.5, 10, -4, 10},
      {"-X from -0.9 to -2", -0.9, 10, -2, 10},
      {"-Y from -0.5 to -4", 10, -0.5, 10, -4},
      {"+X from -4 to -0.5", -4, 10, -0.5, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Block(21, 21, 1.0, 0);
    DefineTool(TOOL_KIND_FLAT, 6);
    Select();
    Step(c.x, c.y, -1, c.px, c.py, -1);
    for (int row = 0; row < 21; row++)
      for (int col = 0; col < 21; col++) {
        // Within R of the path and not behind the previous position.
        const bool alongX = c.py == c.y;
        const double a0 = alongX ? c.px : c.py, a1 = alongX ? c.x : c.y;
        const double u = alongX ? col : row, v = alongX ? row - c.y : col - c.x;
        const double nearest = std::max(std::min(a0, a1), std::min(u, std::max(a0, a1)));
        const bool ahead = a1 > a0 ? u >= a0 : u <= a0;
        bool cut = ahead && (u - nearest) * (u - nearest) + v * v <= 9;
        ASSERT_EQ(H(col, row), cut ? -1.0f : 0.0f) << col << "," << row;
      }
  }
}

TEST_F(CutStep, BadCoordinatesCutNothing) {
  Block(21, 21, 1.0, 30);
  DefineTool(TOOL_KIND_BALL, 10, 5);
  Select();
  const double inf = std::numeric_limits<double>::infinity();
  const double points[][3] = {{kNaN, 10, 25}, {10, kNaN, 25}, {10, 10, kNaN}, {1e308, 10, 25},
                              {-1e308, -1e308, 25}, {inf, 10, 25}, {10, 10, -inf}, {-500, 10, 25}};
  for (const auto &p : points) {
    Step(p[0], p[1], p[2], p[0], p[1], p[2]);
    EXPECT_EQ(gMoveCutSomething, 0);
  }
  for (int i = 0; i < 21 * 21; i++) ASSERT_EQ(gHeights[i], 30.0f);
  EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
}

TEST_F(CutStep, MoveModeWidensOneDirtyRectangle) {
  Block(41, 11, 1.0, 30);
  DefineTool(TOOL_KIND_FLAT, 2);
  Select();
  ProjectAllNodes();
  Step(5, 5, 29, 5, 5, 29, CUT_DRAW_MOVE, 1);
  int firstMaxX = gDirtyMaxX;
  ASSERT_GT(gDirtyMaxX, -999999);
  Step(30, 5, 29, 5, 5, 29, CUT_DRAW_MOVE, 2);
  EXPECT_GT(gDirtyMaxX, firstMaxX);
  int minX = gDirtyMinX;
  // Run mode 1 starts over at every step.
  Step(30, 5, 28, 30, 5, 29, CUT_DRAW_STEP, 3);
  EXPECT_GT(gDirtyMinX, minX);
}

// A random surface and a few hundred random steps, cut with 1, 2, 4 and 8
// threads: every layer and every merged result must be the same.
typedef std::vector<double> StepRecord;

struct RunResult {
  std::vector<float> heights;
  std::vector<uint8_t> attrs;
  std::vector<int32_t> lines;
  std::vector<StepRecord> steps;
};

class ThreadEquivalence : public CutTest {
 protected:
  void Surface() {
    Block(161, 121, 0.25, 30);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> z(26.0f, 30.0f);
    for (int i = 0; i < gGridCellCount; i++) {
      gHeights[i] = z(rng);
      gCellAttrs[i] = (uint8_t)(rng() & 0xFF);
    }
    ProjectAllNodes();
  }

  RunResult Run(int threads) {
    Surface();
    // What one run measures must not leak into the next.
    ResetToolUsageValues();
    ResetDirtyRedrawState();
    gCellMarkState = 0;
    gContactExtent = ContactExtent{-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};
    gNcThreadCount = threads;
    gNcWorkerCount = threads - 1;
    gCutMinThreadWorkNs = 0;
    EXPECT_EQ(AllocCutBands(), 1);
    StartCutWorkers();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    RunResult out;
    double x = 20, y = 15, z = 28;
    for (int i = 0; i < 300; i++) {
      double px = x, py = y, pz = z;
      switch (i % 4) {
        case 0: x = u(rng) * 45 - 2.5; break;  // +-X lines, also leaving the grid
        case 1: y = u(rng) * 35 - 2.5; break;
        case 2: x += u(rng) * 4 - 2, y += u(rng) * 4 - 2; break;
        default: z = 25 + u(rng) * 6; break;  // plunges and lifts
      }
      gCurrentMove.lineNo = i + 1;
      gCurrentMove.motion = i % 17 == 0 ? 0 : 1;
      gAlarmRaised = i % 13 == 0;
      Step(x, y, z, px, py, pz, 1 + i % 3, 1 + i % 2);
      StepRecord r = {gMoveRemovedVolume, gMoveRemovedTorque, (double)gMoveCutSomething, (double)gMoveCutSide,
                      (double)gClearanceResult, (double)gOverChipHit, (double)gOverLengthHit, (double)gTaperHit,
                      (double)gArborHit, (double)gAttachmentHit, (double)gCellMarkState,
                      gContactExtent.minRadius, gContactExtent.depthAtMin, gContactExtent.maxRadius,
                      gContactExtent.depthAtMax, (double)gDirtyMinX, (double)gDirtyMaxX, (double)gDirtyMinY,
                      (double)gDirtyMaxY, gNeededExtraLength, gNeededUnderHeadLength, gNeededTaperSlope,
                      gArborLengthLimit, gMaxCutHeight, gMaxChipWidth};
      out.steps.push_back(r);
    }
    StopCutWorkers();
    FreeCutBands();
    out.heights.assign(gHeights, gHeights + gGridCellCount);
    out.attrs.assign(gCellAttrs, gCellAttrs + gGridCellCount);
    out.lines.assign(gCellLineNumbers, gCellLineNumbers + gGridCellCount);
    return out;
  }

  void Compare(const char *what) {
    SCOPED_TRACE(what);
    RunResult one = Run(1);
    EXPECT_TRUE(std::any_of(one.steps.begin(), one.steps.end(), [](const StepRecord &s) { return s[2] != 0; }));
    for (int threads : {2, 4, 8}) {
      SCOPED_TRACE(threads);
      RunResult many = Run(threads);
      EXPECT_TRUE(many.heights == one.heights);
      EXPECT_TRUE(many.attrs == one.attrs);
      EXPECT_TRUE(many.lines == one.lines);
      ASSERT_EQ(many.steps.size(), one.steps.size());
      for (size_t i = 0; i < one.steps.size(); i++)
        for (size_t f = 0; f < one.steps[i].size(); f++)
          ASSERT_EQ(many.steps[i][f], one.steps[i][f]) << "step " << i << " field " << f;
    }
  }
};

TEST_F(ThreadEquivalence, BullNoseWithVolumeMarksAndOptimising) {
  DefineTool(TOOL_KIND_BULL, 6, 1.5);
  gToolLimits[1].kind = LIMIT_KIND_LIMIT;
  gVValueTorque = 1;
  gOffsetAlarmPenki = 1;
  gHeightCheck = 2;
  gToolRecords[1].cuttingLength = 2;
  gOptimizeOutput = 1;
  Select();
  Compare("bull");
}

TEST_F(ThreadEquivalence, NeckAndTaperInTheOutputMode) {
  DefineTool(TOOL_KIND_BALL, 4, 2);
  gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_NECK, 60, 3, 1.0f, 0, 0, 8};
  gArborCheck = 1;
  gChipWidthCheck = 1;
  gHeightCheck = 1;
  gRapidCutCheck = 1;
  Select();
  Compare("neck output");
}

}  // namespace
