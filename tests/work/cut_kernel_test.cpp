// The row-band kernel: profiles, attributes, volume, the machining checks and
// the requirement values, worked out by hand; and random steps checked
// against a brute-force cut of every node by the tool's profile.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "cut_test_support.h"

namespace {

class CutKernel : public CutTest {};

TEST_F(CutKernel, FlatDropsEveryNodeWithinItsRadius) {
  Block(21, 21, 1.0, 30);
  DefineTool(TOOL_KIND_FLAT, 10);
  Select();
  Plunge(10, 10, 25);
  int lowered = 0;
  for (int row = 0; row < 21; row++)
    for (int col = 0; col < 21; col++) {
      int d2 = (col - 10) * (col - 10) + (row - 10) * (row - 10);
      EXPECT_EQ(H(col, row), d2 <= 25 ? 25.0f : 30.0f) << col << "," << row;
      lowered += H(col, row) == 25.0f;
    }
  EXPECT_EQ(lowered, 81);
  EXPECT_EQ(gMoveCutSomething, 1);
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
}

TEST_F(CutKernel, BallProfileByDistance) {
  Block(21, 21, 1.0, 30);
  DefineTool(TOOL_KIND_BALL, 10, 5);
  Select();
  Plunge(10, 10, 25);
  // Centre 30: 30 - sqrt(25 - d^2).
  EXPECT_EQ(H(10, 10), 25.0f);
  EXPECT_EQ(H(13, 10), 26.0f);
  EXPECT_EQ(H(10, 14), 27.0f);
  EXPECT_EQ(H(15, 10), 30.0f);
  EXPECT_EQ(A(15, 10), 0);  // at distance 5 the ball only touches: not cut
}

TEST_F(CutKernel, BullNoseCornerAndFlatBottom) {
  Block(21, 21, 1.0, 30);
  DefineTool(TOOL_KIND_BULL, 10, 2);
  Select();
  Plunge(10, 10, 25);
  // Flat within 3, then the r2 corner centred at radius 3, height 27.
  EXPECT_EQ(H(13, 10), 25.0f);
  EXPECT_FLOAT_EQ(H(14, 10), (float)(27 - std::sqrt(3.0)));
  EXPECT_EQ(H(15, 10), 27.0f);  // the rim: the top of the corner
  EXPECT_EQ(H(16, 10), 30.0f);
}

TEST_F(CutKernel, CutDirectionAndPenBits) {
  Block(21, 21, 1.0, 30);
  DefineTool(TOOL_KIND_FLAT, 4);
  gToolPens[1] = 2;  // pen code 4
  Select();
  ASSERT_EQ(gCurPenCode, 4);
  gCellAttrs[12 * 21 + 10] = 0xFF;
  Step(10, 10, 28, 9, 10, 28);  // +X
  EXPECT_EQ(A(10, 12), 0x94);   // left: up-cut, bits 4 and 7 kept, PENKI and bit 6 gone
  EXPECT_EQ(A(10, 8), 0x24);    // right: down-cut
  EXPECT_EQ(A(12, 10), 0x04);   // on the motion line: no direction
  EXPECT_EQ(gMoveCutSide, CUT_SIDE_MIXED);

  Plunge(3, 3, 27);
  EXPECT_EQ(A(3, 3), 0x34);
  EXPECT_EQ(gMoveCutSide, CUT_SIDE_VERTICAL);

  // Only nodes on the left of a +X step are above the tip: up-cut all through.
  Block(21, 21, 1.0, 30);
  for (int i = 0; i < 21 * 21; i++)
    if (i / 21 <= 10) gHeights[i] = 20;
  Step(10, 9.5, 26, 9, 9.5, 26);
  EXPECT_EQ(gMoveCutSide, CUT_SIDE_UP);
}

TEST_F(CutKernel, LineNumbersFromTheMoveOrTheSubProgram) {
  Block(11, 11, 1.0, 30);
  DefineTool(TOOL_KIND_FLAT, 1);
  Select();
  gCurrentMove.lineNo = 12;
  Plunge(2, 2, 29);
  EXPECT_EQ(gCellLineNumbers[2 * 11 + 2], 12);
  gSubLevel = 1;
  gNcLineCounter = 7;
  gMoveFromLookAhead = 1;
  Plunge(5, 5, 29);
  EXPECT_EQ(gCellLineNumbers[5 * 11 + 5], -7);
}

TEST_F(CutKernel, VolumeWeightsOfEdgeNodes) {
  Block(11, 11, 1.0, 30);
  DefineTool(TOOL_KIND_FLAT, 1);  // one node under the tool
  gToolLimits[1].kind = LIMIT_KIND_LIMIT;
  Select();
  struct {
    double x, y, volume;
  } cases[] = {{0, 0, 1.25}, {0, 5, 2.5}, {10, 5, 2.5}, {5, 10, 2.5}, {5, 5, 5.0}};
  for (auto &c : cases) {
    Plunge(c.x, c.y, 25);
    EXPECT_DOUBLE_EQ(gMoveRemovedVolume, c.volume) << c.x << "," << c.y;
  }
  gToolLimits[1].kind = LIMIT_KIND_NONE;
  Plunge(3, 3, 25);
  EXPECT_EQ(gMoveRemovedVolume, 0);  // no LIMIT, no optimising run: not measured
}

TEST_F(CutKernel, HeightCheckMarksOrMeasures) {
  Block(11, 11, 1.0, 30);
  DefineTool(TOOL_KIND_FLAT, 1).cuttingLength = 3;
  gHeightCheck = 2;  // ON
  Select();
  Plunge(5, 5, 25);
  EXPECT_EQ(gOverLengthHit, 1);
  EXPECT_EQ(gCellMarkState, 2);
  for (int row = 0; row < 11; row++)
    for (int col = 0; col < 11; col++) {
      bool patch = std::abs(col - 5) <= 1 && std::abs(row - 5) <= 1;
      EXPECT_EQ(A(col, row) & CELL_ATTR_PENKI, patch ? 1 : 0) << col << "," << row;
    }

  gHeightCheck = 1;  // OUTPUT
  Plunge(2, 2, 25);
  EXPECT_EQ(gOverLengthHit, 0);
  EXPECT_DOUBLE_EQ(gMaxCutHeight, 5.0);
  EXPECT_EQ(A(2, 2) & CELL_ATTR_PENKI, 0);
}

TEST_F(CutKernel, ArborOutputMeasuresTheTaperWithoutCutting) {
  // d10 with a neck of 20 and a taper of 10 up to a shank of 20: the taper
  // rises 2 per mm of radius from radius 5.
  Block(31, 31, 1.0, 30);
  for (int i = 0; i < 31 * 31; i++) gHeights[i] = 0;
  gHeights[15 * 31 + 22] = 30;  // a pin 7 from the axis
  DefineTool(TOOL_KIND_FLAT, 10);
  gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_NECK, 80, 20, 10, 0, 0, 20};
  gArborCheck = 1;
  Select();
  ASSERT_DOUBLE_EQ(gCutTaperSlope, 2.0);
  Plunge(15, 15, 0);
  EXPECT_EQ(H(22, 15), 30.0f);
  EXPECT_EQ(gMoveCutSomething, 0);
  // Under-head length: the taper's rise at u = 2 past the grid allowance.
  double allowance = std::sqrt(36.25) - 5;
  EXPECT_NEAR(gNeededUnderHeadLength, 30 - (2 - allowance) * 2, 1e-9);
  // The body on its neck of 20 needs a slope of (30 - 20) / 2 = 5 there, so
  // the taper up to the shank (5 further out) would be 25 high.
  EXPECT_DOUBLE_EQ(gNeededTaperSlope, 5.0);
  EXPECT_DOUBLE_EQ(gArborLengthLimit, 25.0);

  gArborCheck = 3;  // YES: the taper cuts and reports the hit
  Plunge(15, 15, 0);
  EXPECT_EQ(H(22, 15), 24.0f);
  EXPECT_EQ(gTaperHit, 1);
}

TEST_F(CutKernel, EqualNeckAndTaperSlopesGiveNoLimit) {
  Block(31, 31, 1.0, 30);
  for (int i = 0; i < 31 * 31; i++) gHeights[i] = 0;
  gHeights[15 * 31 + 23] = 30;
  DefineTool(TOOL_KIND_FLAT, 10);
  gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_NECK_TAPER, 80, 20, 2, 45, 45, 24};
  gArborCheck = 1;
  Select();
  ASSERT_EQ(gCutNeckSlope, gCutTaperSlope);
  Plunge(15, 15, 0);
  EXPECT_EQ(gArborLengthLimit, -1.0);
  EXPECT_TRUE(std::isfinite(gNeededUnderHeadLength));
}

TEST_F(CutKernel, ClearanceOfTheOptimisingRun) {
  Block(21, 21, 1.0, 30);
  DefineTool(TOOL_KIND_FLAT, 4);
  gOptimizeOutput = 1;
  Select();
  for (int i = 0; i < 21 * 21; i++) gHeights[i] = 29.95f;
  Plunge(10, 10, 30);  // 0.05 above every node
  EXPECT_EQ(gMoveCutSomething, 0);
  EXPECT_EQ(gClearanceResult, 2);
  for (int i = 0; i < 21 * 21; i++) gHeights[i] = 29.85f;
  Plunge(10, 10, 30);
  EXPECT_EQ(gClearanceResult, 0);
  // A node 3 from the axis is outside the cutter but inside the profile
  // widened by the clearance (1.04 for this pitch), and above the tip.
  for (int i = 0; i < 21 * 21; i++) gHeights[i] = 29.0f;
  gHeights[10 * 21 + 13] = 29.8f;
  Plunge(10, 10, 29.5);
  EXPECT_EQ(gClearanceResult, 1);
  EXPECT_EQ(gMoveCutSomething, 0);
  EXPECT_EQ(H(13, 10), 29.8f);
}

// Brute force: every node of the grid against the profile of a ball,
// bull-nose or flat cutter with a taper up to the shank.
struct RefTool {
  double R, rho, N, slope, shank;
};

double RefProfile(const RefTool &t, double r, double T) {
  if (r <= t.R) {
    double flat = t.R - t.rho;
    if (r <= flat) return T;
    double s = r - flat;
    return T + t.rho - std::sqrt(std::max(0.0, t.rho * t.rho - s * s));
  }
  if (r <= t.shank) return T + t.N + t.slope * (r - t.R);
  return 1e30;
}

class CutReference : public CutTest {
 protected:
  void Check(const RefTool &t, int seed) {
    Block(121, 101, 0.2, 30);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < gGridCellCount; i++) gHeights[i] = (float)(24 + 6 * u(rng));
    std::vector<float> ref(gHeights, gHeights + gGridCellCount);
    double x = 12, y = 10, z = 27;
    for (int i = 0; i < 120; i++) {
      double px = x, py = y, pz = z;
      int kind = i % 4;
      if (kind == 0) x = std::round((u(rng) * 28 - 2) / 0.2) * 0.2 + u(rng) * 0.2;
      if (kind == 1) y = u(rng) * 24 - 2;
      if (kind == 2) x += u(rng) * 3 - 1.5, y += u(rng) * 3 - 1.5;
      if (kind == 3) z = 23 + u(rng) * 6;
      Step(x, y, z, px, py, pz);
      // Swept steps take the distance to the path between the positions.
      int sweepX = kind == 0 && x != px, sweepY = kind == 1 && y != py;
      for (int row = 0; row < gGridCountY; row++)
        for (int col = 0; col < gGridCountX; col++) {
          double nx = col * 0.2, ny = row * 0.2, dx = x - nx, dy = y - ny;
          double d2 = dx * dx + dy * dy;
          if (sweepX) {
            double lo = std::min(px, x), hi = std::max(px, x);
            if (nx < lo - 1e-9 && x > px) continue;  // behind the start: the previous step's cap
            if (nx > hi + 1e-9 && x < px) continue;
            if (nx >= lo && nx <= hi) d2 = dy * dy;
          }
          if (sweepY) {
            double lo = std::min(py, y), hi = std::max(py, y);
            if (ny < lo - 1e-9 && y > py) continue;
            if (ny > hi + 1e-9 && y < py) continue;
            if (ny >= lo && ny <= hi) d2 = dx * dx;
          }
          float p = (float)RefProfile(t, std::sqrt(d2), z);
          float &h = ref[row * gGridCountX + col];
          if (p < h) h = p;
        }
      for (int n = 0; n < gGridCellCount; n++)
        ASSERT_NEAR(gHeights[n], ref[n], 2e-4) << "step " << i << " node " << n % gGridCountX << ","
                                               << n / gGridCountX;
    }
  }
};

TEST_F(CutReference, BallFlatAndBullNoseMatchBruteForce) {
  struct {
    const char *what;
    int kind;
    float d, r;
  } tools[] = {{"ball", TOOL_KIND_BALL, 6, 3}, {"flat", TOOL_KIND_FLAT, 5, 0}, {"bull", TOOL_KIND_BULL, 6, 1.5}};
  int seed = 1;
  for (auto &tl : tools) {
    SCOPED_TRACE(tl.what);
    DefineTool(tl.kind, tl.d, tl.r);
    gArborCheck = 0;
    Select();
    Check(RefTool{tl.d / 2.0, tl.r, 0, 0, tl.d / 2.0}, seed++);
  }
}

TEST_F(CutReference, TaperCutsWithArborCheckYes) {
  DefineTool(TOOL_KIND_BALL, 4, 2);
  gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_NECK, 60, 3, 1.0f, 0, 0, 8};
  gArborCheck = 3;
  Select();
  Check(RefTool{2, 2, 3, 0.5, 4}, 5);
}

}  // namespace

namespace {

// A batch run cuts the nodes of a step four at a time; every other run cuts
// them one by one. Both must leave the same grid and the same results.
class BlockCut : public CutTest {
 protected:
  struct Outcome {
    std::vector<float> heights;
    std::vector<uint8_t> attrs;
    std::vector<int32_t> lines;
    std::vector<double> results;
  };
  Outcome Run(int batch, int fastRun, int seed) {
    Block(97, 83, 0.125, 30);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < gGridCellCount; i++) {
      gHeights[i] = (float)(26 + 4 * u(rng));
      gCellAttrs[i] = (uint8_t)(rng() & 0xFF);
    }
    gBatchMode = batch;
    gFastRun = fastRun;
    gHeightCheck = 1;
    gMaxCutHeight = 0;
    Outcome out;
    double x = 6, y = 5, z = 28;
    for (int i = 0; i < 160; i++) {
      double px = x, py = y, pz = z;
      switch (i % 5) {
        case 0: x = u(rng) * 13 - 0.5; break;
        case 1: y = u(rng) * 11 - 0.5; break;
        case 2: x += u(rng) * 2 - 1, y += u(rng) * 2 - 1, z += u(rng) - 0.5; break;
        case 3: break;  // no XY motion: vertical marks
        default: z = 25 + u(rng) * 5; break;
      }
      gCurrentMove.lineNo = 100 + i;
      gCurrentMove.motion = 1;
      // Draw mode 3 projects nothing, so only the batch flag differs.
      Step(x, y, z, px, py, pz, 3, 0);
      out.results.insert(out.results.end(), {(double)gMoveCutSomething, (double)gMoveCutSide, gMaxCutHeight});
    }
    out.heights.assign(gHeights, gHeights + gGridCellCount);
    out.attrs.assign(gCellAttrs, gCellAttrs + gGridCellCount);
    out.lines.assign(gCellLineNumbers, gCellLineNumbers + gGridCellCount);
    gBatchMode = gFastRun = 0;
    return out;
  }
};

TEST_F(BlockCut, SameGridAndResultsAsNodeByNode) {
  struct {
    const char *what;
    int kind;
    float d, r, bottomAngle, sideAngle;
  } tools[] = {
      {"ball", TOOL_KIND_BALL, 6, 3, 0, 0},      {"flat", TOOL_KIND_FLAT, 5, 0, 0, 0},
      {"bull", TOOL_KIND_BULL, 6, 1.5, 0, 0},    {"cone tip", TOOL_KIND_GENERAL, 6, 0, 30, 0},
      {"sides", TOOL_KIND_GENERAL, 4, 1, 0, 10},
  };
  int seed = 3;
  for (auto &tl : tools) {
    for (int fast = 0; fast <= 1; fast++) {
      SCOPED_TRACE(testing::Message() << tl.what << (fast ? " fast run" : ""));
      ToolRecord &t = DefineTool(tl.kind, tl.d, tl.r);
      t.bottomAngle = tl.bottomAngle;
      t.sideAngle = tl.sideAngle;
      gArborCheck = 0;
      Select();
      Outcome one = Run(0, fast, seed), four = Run(1, fast, seed);
      seed++;
      EXPECT_TRUE(std::any_of(one.results.begin(), one.results.end(), [](double v) { return v == 1; }));
      EXPECT_TRUE(four.heights == one.heights);
      EXPECT_TRUE(four.attrs == one.attrs);
      EXPECT_TRUE(four.lines == one.lines);
      EXPECT_TRUE(four.results == one.results);
    }
  }
}

}  // namespace
