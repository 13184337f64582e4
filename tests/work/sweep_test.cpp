// The single-pass sweep of the fast runs: lines and arcs worked out by hand
// (which cells are cut, the start cap left alone, the end cap, the checks
// beyond the cutting edge, the run modes), vertical-plane arcs refused, and
// random moves against a slow reference: the tool placed at thousands of
// points along the path, every node lowered to the lowest surface over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "app/command_line.h"
#include "cut_test_support.h"
#include "nc/interpreter.h"
#include "work/sweep.h"
#include "work/tool_profile.h"

namespace {

const double kPi = 3.14159265358979323846;

class SweepTest : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    gPlaneAxis1 = 0, gPlaneAxis2 = 1, gPlaneNormalAxis = 2;
  }
  // A current tool selected as the run selects it, without widening the
  // holder for the grid.
  void SelectPlain() {
    ASSERT_EQ(SelectTool(1, 0, 0), 1);
    gCurrentToolNo = 1;
  }
  void Line(double x0, double y0, double z0, double x1, double y1, double z1, int motion = MOTION_LINE) {
    CurrentMove &m = gCurrentMove;
    m.motion = motion;
    m.feed = 500;
    double s[3] = {x0, y0, z0}, e[3] = {x1, y1, z1};
    memcpy(m.machineStart, s, sizeof s);
    memcpy(m.machineEnd, e, sizeof e);
  }
  // An arc about c in the plane (axes a1, a2) from angle a0 by sweep.
  void Arc(int motion, const double c[3], double r, double a0, double sweep, int a1 = 0, int a2 = 1) {
    CurrentMove &m = gCurrentMove;
    m.motion = motion;
    m.feed = 500;
    double sign = motion == MOTION_CW ? -1 : 1;
    for (int i = 0; i < 3; i++) m.machineCentre[i] = m.machineStart[i] = m.machineEnd[i] = c[i];
    for (int i = 0; i < 3; i++) m.startDir[i] = m.endDir[i] = 0;
    m.startDir[a1] = std::cos(a0), m.startDir[a2] = std::sin(a0);
    m.endDir[a1] = std::cos(a0 + sign * sweep), m.endDir[a2] = std::sin(a0 + sign * sweep);
    for (int i = 0; i < 3; i++) {
      m.machineStart[i] += r * m.startDir[i];
      m.machineEnd[i] += r * m.endDir[i];
    }
    m.startRadius = m.endRadius = r;
    m.sweep = sweep;
    m.length = r * sweep;
  }
  int Sweep(int runMode = 3) {
    return CutMoveSingleThread(gHeights, gCellAttrs, gCellLineNumbers, gGridCountX, gGridCountY, gGridLastX,
                               gGridLastY, gWorkPitch, runMode);
  }
  std::vector<float> Heights() const { return std::vector<float>(gHeights, gHeights + gGridCellCount); }
};

TEST_F(SweepTest, AxisLinesCutBodyAndEndCapButNotTheStartCap) {
  // Flat D6 (R 3), tip 1 below the top, pitch 1.
  struct Case {
    const char *name;
    double x0, y0, x1, y1;
  } cases[] = {
      {"+X from 10 to 20", 10, 10, 20, 10},
      {"-X from 20 to 10", 20, 10, 10, 10},
      {"+Y from 10 to 18", 15, 10, 15, 18},
      {"-Y from 18 to 10", 15, 18, 15, 10},
      // The start less than a pitch beyond column or row 0: node 0 lies
      // behind it (start cap) or in the end cap only.
      {"-X from -0.5 to -4", -0.5, 10, -4, 10},
      {"-X from -0.9 to -2", -0.9, 10, -2, 10},
      {"-Y from -0.5 to -4", 15, -0.5, 15, -4},
      {"+X from -4 to -0.5", -4, 10, -0.5, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Block(40, 30, 1.0, 0);
    DefineTool(TOOL_KIND_FLAT, 6);
    gToolPens[1] = 2;
    SelectPlain();
    gCellAttrs[10 * 40 + 15] = 0xFF;
    gCurrentMove.lineNo = 42;
    Line(c.x0, c.y0, -1, c.x1, c.y1, -1);
    EXPECT_EQ(Sweep(), 0);
    const double dx = c.x1 - c.x0, dy = c.y1 - c.y0, len = std::hypot(dx, dy);
    int anyCut = 0;
    for (int row = 0; row < 30; row++)
      for (int col = 0; col < 40; col++) {
        // Along and across the move from its start.
        double u = ((col - c.x0) * dx + (row - c.y0) * dy) / len;
        double v = ((col - c.x0) * -dy + (row - c.y0) * dx) / len;
        bool cut = u >= 0 && (u <= len ? std::fabs(v) <= 3 : (u - len) * (u - len) + v * v <= 9);
        ASSERT_EQ(H(col, row), cut ? -1.0f : 0.0f) << col << "," << row;
        if (cut) {
          anyCut = 1;
          EXPECT_EQ(A(col, row), 4) << "the pen code alone";
          EXPECT_EQ(gCellLineNumbers[row * 40 + col], 42);
        }
      }
    EXPECT_EQ(gMoveCutSomething, anyCut);
    if (anyCut) {
      EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
    }
  }
  // The check of the issue: +X from 10 to 20 leaves columns 7 to 9 alone
  // and cuts up to column 23.
  Block(40, 30, 1.0, 0);
  SelectPlain();
  Line(10, 10, -1, 20, 10, -1);
  Sweep();
  for (int col = 7; col <= 9; col++) EXPECT_EQ(H(col, 10), 0.0f) << col;
  for (int col = 10; col <= 23; col++) EXPECT_EQ(H(col, 10), -1.0f) << col;
  EXPECT_EQ(H(24, 10), 0.0f);
}

TEST_F(SweepTest, ACellAtTheProfileHeightKeepsItsAttribute) {
  Block(30, 21, 1.0, 0);
  DefineTool(TOOL_KIND_FLAT, 6);
  SelectPlain();
  gHeights[10 * 30 + 15] = -1;
  gCellAttrs[10 * 30 + 15] = 0x41;
  Line(10, 10, -1, 20, 10, -1);
  Sweep();
  EXPECT_EQ(A(15, 10), 0x41);
  EXPECT_EQ(A(16, 10), gCurPenCode);
}

TEST_F(SweepTest, MovesAboveTheTopOrTooShortCutNothing) {
  Block(30, 30, 1.0, 0);
  DefineTool(TOOL_KIND_BALL, 6, 3);
  SelectPlain();
  std::vector<float> before = Heights();
  const int32_t state = gWorkState;
  Line(5, 5, 0.5, 20, 15, 1.0);  // both ends above the top
  EXPECT_EQ(Sweep(), 0);
  Line(10, 10, -1, 10.00005, 10.00005, -1);  // 0.00007 long
  EXPECT_EQ(Sweep(), 0);
  EXPECT_EQ(Heights(), before);
  EXPECT_EQ(gMoveCutSomething, 0);
  EXPECT_EQ(gWorkState, state);

  // Rising out of the work part-way: the part in the work is cut.
  Line(5, 15, -2, 25, 15, 2);
  EXPECT_EQ(Sweep(), 0);
  EXPECT_LT(H(7, 15), -1.5f);
  EXPECT_EQ(H(24, 15), 0.0f);
}

TEST_F(SweepTest, HolderContactsBeyondTheCuttingEdge) {
  // Flat D10 on a neck of 2 and a taper rising 1 per mm from radius 5 to
  // the shank's 8; tip 5 below the top. At 6 and 7 mm across the +X line
  // the taper stands at -2 and -1, at 8 mm at the top.
  struct Case {
    int arborCheck;
    int patched, hit;
  } cases[] = {{2, 0, 0}, {3, 1, 1}, {4, 1, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arborCheck);
    Block(41, 41, 1.0, 0);
    DefineTool(TOOL_KIND_FLAT, 10);
    gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_NECK, 80, 2, 3, 0, 0, 16};
    gArborCheck = c.arborCheck;
    SelectPlain();
    Line(10, 20, -5, 20, 20, -5);
    Sweep();
    EXPECT_EQ(H(15, 25), -5.0f);
    EXPECT_EQ(H(15, 26), -2.0f);
    EXPECT_EQ(H(15, 27), -1.0f);
    EXPECT_EQ(H(15, 28), 0.0f);
    EXPECT_EQ(A(15, 24) & CELL_ATTR_PENKI, 0) << "inside the cutting edge";
    EXPECT_EQ(A(15, 25) & CELL_ATTR_PENKI, c.patched) << "the patch of the node beyond the edge";
    EXPECT_EQ(A(15, 26) & CELL_ATTR_PENKI, 1);
    EXPECT_EQ(A(15, 28) & CELL_ATTR_PENKI, c.patched) << "the patch reaches the uncut neighbour";
    EXPECT_EQ(gTaperHit, c.hit);
    EXPECT_EQ(gArborHit, 0);
    EXPECT_EQ(gCellMarkState, c.hit ? 2 : 0);
    if (c.hit) {
      // The nearest contact is in the end cap at (21, 25), sqrt(26) from
      // the end; the farthest sqrt(61) from it, the last node under the
      // taper's top at 8. The taper stands d - 3 above the tip.
      EXPECT_EQ(gContactExtent.toolNumber, 1);
      EXPECT_DOUBLE_EQ(gContactExtent.minRadius, std::sqrt(26.0));
      EXPECT_NEAR(gContactExtent.depthAtMin, std::sqrt(26.0) - 3, 1e-6);
      EXPECT_DOUBLE_EQ(gContactExtent.maxRadius, std::sqrt(61.0));
      EXPECT_NEAR(gContactExtent.depthAtMax, std::sqrt(61.0) - 3, 1e-6);
    }
  }

  // A holder step of radius 12 whose lower end (tip + 4) is in the work:
  // the scan reaches 12 and the holder is hit.
  Block(41, 41, 1.0, 0);
  DefineTool(TOOL_KIND_FLAT, 10);
  gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_NECK, 4, 2, 3, 0, 0, 16};
  gToolArbors[1] = ArborRecord{};
  gToolArbors[1].present = 1;
  gToolArbors[1].kind = ARBOR_KIND_ARBOR;
  gToolArbors[1].stepCount = 1;
  gToolArbors[1].diameters[0] = 24;
  gToolArbors[1].lengths[0] = 5;
  gArborCheck = 3;
  SelectPlain();
  Line(10, 20, -5, 20, 20, -5);
  Sweep();
  EXPECT_EQ(H(15, 32), -1.0f);
  EXPECT_EQ(H(15, 33), 0.0f);
  EXPECT_EQ(gArborHit, 1);
}

TEST_F(SweepTest, RapidsThroughMaterialOnlyMarkTheCells) {
  Block(30, 21, 1.0, 0);
  DefineTool(TOOL_KIND_FLAT, 4);
  gRapidCutCheck = 1;
  SelectPlain();
  Line(10, 10, -1, 20, 10, -1, MOTION_RAPID);
  Sweep();
  EXPECT_EQ(H(15, 12), -1.0f);
  EXPECT_EQ(A(15, 13) & CELL_ATTR_PENKI, 1) << "the patch of its uncut neighbour";
  EXPECT_EQ(A(15, 14) & CELL_ATTR_PENKI, 0);
  EXPECT_EQ(gTaperHit + gArborHit + gOverChipHit + gOverLengthHit + gAttachmentHit, 0);
}

TEST_F(SweepTest, ScreenPointsAndTheDirtyRectangleByRunMode) {
  struct Case {
    int runMode, batch;
    int drawn;
  } cases[] = {{2, 0, 1}, {3, 0, 0}, {2, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.runMode * 10 + c.batch);
    Block(30, 21, 1.0, 0);
    DefineTool(TOOL_KIND_FLAT, 4);
    SelectPlain();
    // From the side: (x, z) at (500 + 10 x, 500 - 10 z); every node is
    // drawn.
    ProjectAllNodes();
    gViewTilt = 90;
    gDrawBlockCells = 1;
    for (int i = 0; i < gGridCellCount; i++)
      ProjectPointShort(gCellCoord[i % 30], gCellCoord[i / 30], gHeights[i], &gScreenXY[i],
                        &gScreenXY[gGridCellCount + i]);
    gBatchMode = c.batch;
    gDirtyMinX = gDirtyMinY = 7, gDirtyMaxX = gDirtyMaxY = 8;
    gWatchedCellIndex = 10 * 30 + 15;
    gWatchedCellCut = 0;
    std::vector<int16_t> before(gScreenXY, gScreenXY + 2 * gGridCellCount);
    Line(10, 10, -1, 20, 10, -1);
    Sweep(c.runMode);
    std::vector<int16_t> after(gScreenXY, gScreenXY + 2 * gGridCellCount);
    EXPECT_EQ(before != after, c.drawn == 1);
    if (c.runMode == 3) {
      EXPECT_TRUE(gDirtyMinX == 7 && gDirtyMaxX == 8) << "untouched";
    }
    if (c.drawn) {
      // Columns 10 to 22 lowered to -1, their old points at 0.
      EXPECT_EQ(gScreenXY[gGridCellCount + 10 * 30 + 15], 510);
      EXPECT_EQ(gDirtyMinX, 600);
      EXPECT_EQ(gDirtyMaxX, 720);
      EXPECT_EQ(gDirtyMinY, 500);
      EXPECT_EQ(gDirtyMaxY, 510);
    }
    EXPECT_EQ(gWatchedCellCut, c.batch ? 0 : 1);
    gBatchMode = 0;
  }
}

TEST_F(SweepTest, XyQuarterArcLeavesTheStartSideAndCutsTheEndCapWithinReach) {
  // Flat D6 on a quarter circle of radius 8 about (20, 20), counter-clockwise
  // from (28, 20) to (20, 28).
  Block(41, 41, 1.0, 0);
  DefineTool(TOOL_KIND_FLAT, 6);
  SelectPlain();
  const double c[3] = {20, 20, -1};
  Arc(MOTION_CCW, c, 8, 0, kPi / 2);
  EXPECT_EQ(Sweep(), 0);
  EXPECT_EQ(H(26, 26), -1.0f) << "on the path";
  EXPECT_EQ(H(28, 19), 0.0f) << "behind the start";
  EXPECT_EQ(H(26, 18), 0.0f) << "behind the start";
  EXPECT_EQ(H(28, 20), -1.0f) << "the start point";
  EXPECT_EQ(H(19, 28), -1.0f) << "beyond the end, 1 from it";
  EXPECT_EQ(H(17, 28), -1.0f) << "beyond the end, 3 from it";
  EXPECT_EQ(H(16, 28), 0.0f) << "beyond the end, 4 from it, though 0.94 from the circle";

  // The full circle is body all round.
  Block(41, 41, 1.0, 0);
  Arc(MOTION_CW, c, 8, 0, 2 * kPi);
  EXPECT_EQ(Sweep(), 0);
  for (int row = 0; row < 41; row++)
    for (int col = 0; col < 41; col++) {
      double rho = std::hypot(col - 20.0, row - 20.0);
      ASSERT_EQ(H(col, row), std::fabs(rho - 8) <= 3 ? -1.0f : 0.0f) << col << "," << row;
    }
}

TEST_F(SweepTest, XyArcCutsTheNodeAtItsCentre) {
  // A D10 flat reaches the centre of an arc of radius 2 from every point.
  Block(41, 41, 1.0, 0);
  DefineTool(TOOL_KIND_FLAT, 10);
  SelectPlain();
  const double c[3] = {20, 20, -1};
  Arc(MOTION_CCW, c, 2, 0, kPi / 2);
  EXPECT_EQ(Sweep(), 0);
  EXPECT_EQ(H(20, 20), -1.0f);
  EXPECT_EQ(A(20, 20), gCurPenCode);
}

TEST_F(SweepTest, XyArcOfAToolWiderThanItsRadiusCutsTheWholeEndCap) {
  // Flat D10 on a quarter circle of radius 2 about (20, 20), clockwise from
  // (18, 20) to (20, 22). The end cap reaches 3 below the start's row.
  Block(41, 41, 1.0, 0);
  DefineTool(TOOL_KIND_FLAT, 10);
  SelectPlain();
  const double c[3] = {20, 20, -1};
  Arc(MOTION_CW, c, 2, kPi, kPi / 2);
  EXPECT_EQ(Sweep(), 0);
  EXPECT_EQ(H(23, 19), -1.0f) << "4.24 from the end, 5.10 from the start";
  EXPECT_EQ(H(22, 19), -1.0f) << "4.24 from the end, on the end's side";
  EXPECT_EQ(H(24, 19), -1.0f) << "5 from the end";
  EXPECT_EQ(H(25, 19), 0.0f) << "5.83 from the end";
  EXPECT_EQ(H(21, 18), 0.0f) << "on the start's side: the start cap";
}

TEST_F(SweepTest, VerticalArcsOfABall) {
  // Ball D4 (centre 2 above the tip) on a semicircle of radius 5 about
  // (20, 10, 0) from X15 to X25 over the top, top of the work at 3. In the
  // row through the arc the ball's section has radius 2: the end circles
  // about (15, 2) and (25, 2), between them the circle of radius 3 about
  // (20, 2), which they meet at X17 and X23.
  struct Case {
    const char *name;
    int normal, motion;  // the plane's normal axis; the arc from the lower end
  } cases[] = {
      {"XZ counter-clockwise", 1, MOTION_CCW},
      {"YZ clockwise", 0, MOTION_CW},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const int h = k.normal == 1 ? 0 : 1, across = 1 - h;
    Block(41, 41, 1.0, 3);
    DefineTool(TOOL_KIND_BALL, 4, 2);
    SelectPlain();
    gPlaneNormalAxis = k.normal;
    gPlaneAxis1 = k.normal == 1 ? 2 : 1;
    gPlaneAxis2 = k.normal == 1 ? 0 : 2;
    double c[3] = {0, 0, 0};
    c[h] = 20, c[across] = 10;
    // The lower end lies at angle 3 pi / 2 of the XZ plane (Z, X) and at
    // pi of the YZ plane (Y, Z).
    Arc(k.motion, c, 5, k.normal == 1 ? 1.5 * kPi : kPi, kPi, gPlaneAxis1, gPlaneAxis2);
    ASSERT_NEAR(gCurrentMove.machineStart[h], 15, 1e-12);
    gCurrentMove.machineStart[h] = 15, gCurrentMove.machineEnd[h] = 25;
    gCurrentMove.machineStart[2] = gCurrentMove.machineEnd[2] = 0;
    ASSERT_EQ(Sweep(), 0);
    auto at = [&](int u, int v) { return h == 0 ? H(u, v) : H(v, u); };
    const float side = (float)(2 - std::sqrt(3.0));
    EXPECT_EQ(at(12, 10), 3.0f);
    EXPECT_EQ(at(13, 10), 2.0f);
    EXPECT_FLOAT_EQ(at(14, 10), side);
    EXPECT_EQ(at(15, 10), 0.0f);
    EXPECT_FLOAT_EQ(at(16, 10), side);
    EXPECT_EQ(at(17, 10), 2.0f);
    EXPECT_EQ(at(18, 10), 3.0f) << "the ball's path rises out of the work";
    EXPECT_EQ(at(23, 10), 2.0f);
    EXPECT_EQ(at(25, 10), 0.0f);
    EXPECT_FLOAT_EQ(at(26, 10), side);
    EXPECT_EQ(at(27, 10), 3.0f);
    // One row over the section is sqrt(3) wide: 2 - sqrt(3 - 1) beside the end.
    EXPECT_FLOAT_EQ(at(14, 11), (float)(2 - std::sqrt(2.0)));
    EXPECT_EQ(at(17, 11), 3.0f);

    // Three quarters of the circle pass the X extreme: refused untouched.
    Block(41, 41, 1.0, 3);
    std::vector<float> before = Heights();
    Arc(k.motion, c, 5, k.normal == 1 ? 1.5 * kPi : kPi, 1.5 * kPi, gPlaneAxis1, gPlaneAxis2);
    EXPECT_EQ(Sweep(), -1);
    EXPECT_EQ(Heights(), before);
    // Over the top with a ball wider than the arc: refused too.
    Arc(k.motion, c, 1, k.normal == 1 ? 1.5 * kPi : kPi, kPi, gPlaneAxis1, gPlaneAxis2);
    gCurrentMove.machineStart[h] = 19, gCurrentMove.machineEnd[h] = 21;
    gCurrentMove.machineStart[2] = gCurrentMove.machineEnd[2] = 0;
    EXPECT_EQ(Sweep(), -1);
    EXPECT_EQ(Heights(), before);
    gPlaneAxis1 = 0, gPlaneAxis2 = 1, gPlaneNormalAxis = 2;
  }
}

TEST_F(SweepTest, SpiralArcsAreLeftToTheSteppedCut) {
  // I/J that put the end off the start's circle give a spiral; the sweep
  // would cut the start's circle and the end cap about a point off it.
  // Radii apart by less than one NC increment (0.001), as rounded
  // coordinates give, still sweep. Flat D6 on a quarter of radius 8 about (20, 20) from (28, 20);
  // ball D4 on the upper half of radius 5 about (20, 10, 0) in XZ.
  struct Case {
    const char *name;
    int normal;
    double endRadiusChange;
    int result;
  } cases[] = {
      {"XY spiral", 2, -2.0, -1}, {"XY spiral by 0.0011", 2, 0.0011, -1}, {"XY arc, rounding", 2, 0.0009, 0},
      {"XZ spiral", 1, 0.5, -1},  {"XZ arc, rounding", 1, -0.0009, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Block(41, 41, 1.0, k.normal == 2 ? 0 : 3);
    const std::vector<float> before = Heights();
    if (k.normal == 2) {
      DefineTool(TOOL_KIND_FLAT, 6);
      SelectPlain();
      gPlaneAxis1 = 0, gPlaneAxis2 = 1, gPlaneNormalAxis = 2;
      const double c[3] = {20, 20, -1};
      Arc(MOTION_CCW, c, 8, 0, kPi / 2);
    } else {
      DefineTool(TOOL_KIND_BALL, 4, 2);
      SelectPlain();
      gPlaneAxis1 = 2, gPlaneAxis2 = 0, gPlaneNormalAxis = 1;
      const double c[3] = {20, 10, 0};
      Arc(MOTION_CCW, c, 5, 1.5 * kPi, kPi, gPlaneAxis1, gPlaneAxis2);
      gCurrentMove.machineStart[0] = 15, gCurrentMove.machineEnd[0] = 25;
      gCurrentMove.machineStart[2] = gCurrentMove.machineEnd[2] = 0;
    }
    gCurrentMove.endRadius += k.endRadiusChange;
    EXPECT_EQ(Sweep(), k.result);
    if (k.result < 0)
      EXPECT_EQ(Heights(), before) << "refused untouched";
    else
      EXPECT_NE(Heights(), before);
    gPlaneAxis1 = 0, gPlaneAxis2 = 1, gPlaneNormalAxis = 2;
  }
}

// ---- against the slow reference ---------------------------------------------

// The tool at `samples` + 1 points of the path; each node within reach of
// one of them gets the lowest surface over it. first: the index of the
// point that gave it (0 the start).
struct Reference {
  std::vector<double> z;
  std::vector<int> first;
};

template <class Path>
Reference PlaceToolAlong(Path path, int samples, double reach) {
  Reference ref;
  ref.z.assign(gGridCellCount, 1e300);
  ref.first.assign(gGridCellCount, -1);
  for (int k = 0; k <= samples; k++) {
    double p[3];
    path((double)k / samples, p);
    double tip[3];
    for (int a = 0; a < 3; a++) tip[a] = p[a];
    int c0 = std::max(0, (int)std::floor((tip[0] - reach) / gWorkPitch));
    int c1 = std::min(gGridLastX, (int)std::ceil((tip[0] + reach) / gWorkPitch));
    int r0 = std::max(0, (int)std::floor((tip[1] - reach) / gWorkPitch));
    int r1 = std::min(gGridLastY, (int)std::ceil((tip[1] + reach) / gWorkPitch));
    for (int row = r0; row <= r1; row++)
      for (int col = c0; col <= c1; col++) {
        double dx = gCellCoord[col] - tip[0], dy = gCellCoord[row] - tip[1], d2 = dx * dx + dy * dy;
        if (d2 > reach * reach) continue;
        double z = ToolProfileZFromSquare(tip[2], tip[2] + gCutCornerCentreHeight, d2);
        int i = row * gGridCountX + col;
        if (z < ref.z[i]) {
          ref.z[i] = z;
          ref.first[i] = k;
        }
      }
  }
  return ref;
}

// Every node as the reference has it, within tol; a node the start point
// gave may also be left as it was (the start cap).
void ExpectLikeReference(const Reference &ref, const std::vector<float> &before, double tol, bool startCapCut) {
  int cut = 0;
  for (int i = 0; i < gGridCellCount; i++) {
    double want = std::min((double)before[i], ref.z[i]);
    if (!startCapCut && ref.first[i] == 0 && gHeights[i] == before[i]) continue;
    ASSERT_NEAR(gHeights[i], want, tol) << "node " << i % gGridCountX << "," << i / gGridCountX;
    cut += gHeights[i] < before[i];
  }
  EXPECT_GT(cut, 0);
}

TEST_F(SweepTest, RandomMovesAgainstTheToolPlacedAlongThePath) {
  std::mt19937 rng(20250611);
  std::uniform_real_distribution<double> U(0, 1);
  struct Tool {
    int kind;
    float d, r;
  } tools[] = {{TOOL_KIND_BALL, 6, 3}, {TOOL_KIND_BULL, 8, 2}, {TOOL_KIND_BALL, 3, 1.5f}};
  for (int trial = 0; trial < 80; trial++) {
    SCOPED_TRACE(trial);
    const int kind = trial % 4;  // 0 flat line, 1 sloped line, 2 XY arc, 3 axis line
    const Tool &t = tools[trial % 3];
    if (kind == 1 && t.kind != TOOL_KIND_BALL) continue;
    Block(61, 61, 0.5, 0);
    DefineTool(t.kind, t.d, t.r);
    SelectPlain();
    // The equator stays above the top, so no node is cut at the edge of reach.
    double depth = 0.3 + 0.6 * U(rng) * (t.kind == TOOL_KIND_BALL ? t.d / 2 : t.r);
    double x0 = 8 + 14 * U(rng), y0 = 8 + 14 * U(rng);
    double x1 = 8 + 14 * U(rng), y1 = 8 + 14 * U(rng);
    // Axis lines, flat or (now and then) sloped.
    if (kind == 3 || (kind == 1 && trial & 8)) {
      if (trial & 4)
        x1 = x0;
      else
        y1 = y0;
    }
    double z0 = -depth, z1 = kind == 1 ? -(0.3 + 0.6 * U(rng) * t.d / 2) : -depth;
    std::vector<float> before = Heights();
    Reference ref;
    if (kind == 2) {
      double c[3] = {15 + 2 * U(rng), 15 + 2 * U(rng), -depth};
      double r = 1 + 7 * U(rng), a0 = 2 * kPi * U(rng), sweep = 0.2 + 2 * kPi * U(rng);
      int motion = trial & 1 ? MOTION_CW : MOTION_CCW;
      Arc(motion, c, r, a0, std::min(sweep, 2 * kPi));
      double s = motion == MOTION_CW ? -1 : 1, sw = gCurrentMove.sweep;
      ref = PlaceToolAlong(
          [&](double u, double p[3]) {
            double a = a0 + s * u * sw;
            p[0] = c[0] + r * std::cos(a), p[1] = c[1] + r * std::sin(a), p[2] = c[2];
          },
          8000, gCutRadius);
    } else {
      Line(x0, y0, z0, x1, y1, z1);
      ref = PlaceToolAlong(
          [&](double u, double p[3]) {
            p[0] = x0 + u * (x1 - x0), p[1] = y0 + u * (y1 - y0), p[2] = z0 + u * (z1 - z0);
          },
          8000, gCutRadius);
    }
    ASSERT_EQ(Sweep(), 0);
    ExpectLikeReference(ref, before, 2e-4, false);
    if (kind == 1) {
      // The run that draws walks each row from its lowest point; the one
      // that does not computes every node: the same heights.
      std::vector<float> undrawn = Heights();
      std::copy(before.begin(), before.end(), gHeights);
      ProjectAllNodes();
      ASSERT_EQ(Sweep(2), 0);
      EXPECT_EQ(Heights(), undrawn);
    }
  }
}

// A chain of short moves of a ball over one grid, as a finishing program
// cuts: each move finds the cells the moves before left, most of them just
// above its own surface. The run that draws and the one that does not
// leave the same heights, those of the ball placed along the whole chain
// after the plunge at its start.
TEST_F(SweepTest, ChainOfShortMovesAgainstTheBallPlacedAlongIt) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> U(0, 1);
  for (int chain = 0; chain < 4; chain++) {
    SCOPED_TRACE(chain);
    Block(61, 61, 0.5, 0);
    DefineTool(TOOL_KIND_BALL, 6, 3);
    SelectPlain();
    std::vector<double> points = {10, 10, -1.5};
    for (int k = 0; k < 40; k++) {
      const double *p = &points[points.size() - 3];
      double step = 0.2 + 0.6 * U(rng), dz = 0.3 * (U(rng) - 0.5);
      int way = chain % 2 ? (int)(3 * U(rng)) : 0;  // along X, along Y, oblique
      double dx = way == 1 ? 0 : step, dy = way == 0 ? 0 : way == 1 ? step : 0.4 * step;
      if (k % 10 >= 5) dx = -dx;
      points.insert(points.end(), {p[0] + dx, p[1] + dy, std::min(-0.3, std::max(-2.5, p[2] + dz))});
    }
    // The plunge before the chain has cut the ball's shape at its start.
    Reference all = PlaceToolAlong(
        [&](double, double p[3]) {
          for (int i = 0; i < 3; i++) p[i] = points[i];
        },
        0, gCutRadius);
    for (int i = 0; i < gGridCellCount; i++) gHeights[i] = std::min(gHeights[i], (float)all.z[i]);
    const std::vector<float> block = Heights();
    for (size_t k = 0; k + 3 < points.size(); k += 3) {
      const double *a = &points[k], *b = &points[k + 3];
      Reference ref = PlaceToolAlong(
          [&](double u, double p[3]) {
            for (int i = 0; i < 3; i++) p[i] = a[i] + u * (b[i] - a[i]);
          },
          1000, gCutRadius);
      for (int i = 0; i < gGridCellCount; i++) all.z[i] = std::min(all.z[i], ref.z[i]);
    }
    std::vector<float> drawn;
    for (int runMode : {3, 2}) {
      std::copy(block.begin(), block.end(), gHeights);
      ProjectAllNodes();
      for (size_t k = 0; k + 3 < points.size(); k += 3) {
        const double *a = &points[k], *b = &points[k + 3];
        Line(a[0], a[1], a[2], b[0], b[1], b[2]);
        ASSERT_EQ(Sweep(runMode), 0);
      }
      if (runMode == 3) {
        ExpectLikeReference(all, block, 2e-4, true);
        drawn = Heights();
      } else {
        EXPECT_EQ(Heights(), drawn);
      }
    }
  }
}

TEST_F(SweepTest, RandomVerticalArcsAgainstTheBallPlacedAlongThem) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> U(0, 1);
  int swept = 0;
  for (int trial = 0; trial < 40; trial++) {
    SCOPED_TRACE(trial);
    Block(61, 61, 0.5, 0);
    DefineTool(TOOL_KIND_BALL, 4, 2);
    SelectPlain();
    const int normal = trial % 2;  // 0 YZ, 1 XZ
    gPlaneNormalAxis = normal;
    gPlaneAxis1 = normal == 1 ? 2 : 1;
    gPlaneAxis2 = normal == 1 ? 0 : 2;
    double c[3] = {15 + 2 * U(rng), 15 + 2 * U(rng), -1 - 3 * U(rng)};
    double r = 2.5 + 5 * U(rng), a0 = 2 * kPi * U(rng), sweep = 0.3 + 1.5 * kPi * U(rng);
    int motion = trial & 2 ? MOTION_CW : MOTION_CCW;
    Arc(motion, c, r, a0, sweep, gPlaneAxis1, gPlaneAxis2);
    std::vector<float> before = Heights();
    int result = Sweep();
    if (result == -1) {
      EXPECT_EQ(Heights(), before);
      continue;
    }
    swept++;
    double s = motion == MOTION_CW ? -1 : 1;
    Reference ref = PlaceToolAlong(
        [&](double u, double p[3]) {
          double a = a0 + s * u * sweep;
          for (int i = 0; i < 3; i++) p[i] = c[i];
          p[gPlaneAxis1] += r * std::cos(a);
          p[gPlaneAxis2] += r * std::sin(a);
        },
        20000, gCutRadius);
    if (*std::min_element(ref.z.begin(), ref.z.end()) >= 0) continue;  // all above the top
    ExpectLikeReference(ref, before, 2e-4, true);
  }
  EXPECT_GT(swept, 8);
}

}  // namespace
