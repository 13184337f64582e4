// Height queries along a move: boxes, seats and the height along a move,
// worked out by hand for a ball of radius 5 over small blocks.
#include <cmath>

#include "cut_test_support.h"
#include "work/height_query.h"

namespace {

class HeightQuery : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    gRunMode = 0;
  }
  // Nodes 0..20 at pitch 1, every height top, with a ball of radius 5.
  void BallOver(float top) {
    Block(21, 21, 1.0, top);
    gWorkState = WORK_STATE_MODIFIED;
    DefineTool(TOOL_KIND_BALL, 10, 5);
    Select();
  }
  void Set(int col, int row, float h) { gHeights[row * gGridCountX + col] = h; }
};

TEST_F(HeightQuery, FindCellAboveInBoxReportsTheFirstNodeInMachineXY) {
  gWorkOriginX = 100, gWorkOriginY = 200;
  BallOver(10);
  gActiveWorkOffset[0] = 10, gActiveWorkOffset[1] = 20;
  // Machine (90, 180)..(99, 190) is grid-local (0, 0)..(9, 10).
  const double p0[3] = {90, 180, 0}, p1[3] = {99, 190, 0};
  double out[2] = {-1, -1};
  EXPECT_EQ(FindCellAboveInBox(p0, p1, 20, out), 0);  // the block lies below the tip

  Set(3, 5, 25);
  Set(8, 2, 25);  // a lower row: found first
  Set(12, 1, 25);  // outside the box
  ASSERT_EQ(FindCellAboveInBox(p1, p0, 20, out), 1);
  EXPECT_DOUBLE_EQ(out[0], 100 + 8 - 10);
  EXPECT_DOUBLE_EQ(out[1], 200 + 2 - 20);

  gCurToolShift = 6;  // the tip sits 6 lower: 14 is the threshold
  Set(8, 2, 15);
  ASSERT_EQ(FindCellAboveInBox(p0, p1, 20, out), 1);
  EXPECT_DOUBLE_EQ(out[0], 98);
  gCurToolShift = 0;

  const double far0[3] = {0, 0, 0}, far1[3] = {50, 50, 0};
  EXPECT_EQ(FindCellAboveInBox(far0, far1, 20, out), 0);  // the box misses the grid
  gRunMode = 4;  // a path display
  EXPECT_EQ(FindCellAboveInBox(p0, p1, 20, out), 0);
  gRunMode = 0;
  gWorkState = WORK_STATE_EMPTY;
  EXPECT_EQ(FindCellAboveInBox(p0, p1, 20, out), 0);
}

TEST_F(HeightQuery, SeatOfTheBall) {
  BallOver(10);
  const double onBlock[3] = {10, 10, 0};
  EXPECT_DOUBLE_EQ(GetToolSeatHeight(onBlock), 10.0);
  const double high[3] = {10, 10, 12};
  EXPECT_DOUBLE_EQ(GetToolSeatHeight(high), 12.0);  // never below the start
  const double offGrid[3] = {60, 60, 3};
  EXPECT_DOUBLE_EQ(GetToolSeatHeight(offGrid), 3.0);

  // One node 10 high at distance 3 on a block at 0: the ball's surface there
  // lies 5 - sqrt(25 - 9) = 1 above the tip. With a clearance of 1 the node
  // counts at distance 2: 5 - sqrt(21) above the tip.
  struct Case {
    double clearance;
    double seat;
  };
  const Case cases[] = {{0, 9.0}, {1, 5 + std::sqrt(21.0)}};
  for (const Case &c : cases) {
    BallOver(0);
    Set(13, 10, 10);
    gToolClearance = c.clearance;
    gCutClearRadius = gCutRadius + c.clearance;
    const double pos[3] = {10, 10, 0};
    EXPECT_NEAR(GetToolSeatHeight(pos), c.seat, 1e-12) << "clearance " << c.clearance;
  }
}

TEST_F(HeightQuery, MaxSeatHeightAlongMove) {
  BallOver(10);
  gMovePitch = 1.0;
  const double a[3] = {2, 10, 0}, b[3] = {18, 10, 0};
  EXPECT_NEAR(GetMaxSeatHeightAlongMove(a, b), 10.0, 1e-6);

  const double off0[3] = {40, 40, 0}, off1[3] = {40, 60, 0};
  EXPECT_EQ(GetMaxSeatHeightAlongMove(off0, off1), -9999999.0);

  // Along y = 10 the nearest sample to the node (13, 12) is x = 13, at
  // distance 2: seat 10 - (5 - sqrt(21)).
  BallOver(0);
  Set(13, 12, 10);
  const double c[3] = {0, 10, 30}, d[3] = {20, 10, 30};
  EXPECT_NEAR(GetMaxSeatHeightAlongMove(c, d), 5 + std::sqrt(21.0), 1e-6);

  // Samples off the grid leave the seat alone, so only those over it are
  // taken: the same seat from 2 x 10^9 mm (the most samples a move takes)
  // as from 20 mm, without the 2 x 10^9 samples.
  const double farFrom[3] = {-1e9, 10, 30}, farTo[3] = {1e9, 10, 30};
  EXPECT_NEAR(GetMaxSeatHeightAlongMove(farFrom, farTo), 5 + std::sqrt(21.0), 1e-6);
  const double downFrom[3] = {13, 1e12, 30}, downTo[3] = {13, -1e12, 30};
  EXPECT_NEAR(GetMaxSeatHeightAlongMove(downFrom, downTo), 10.0, 1e-6);
  const double beside0[3] = {-1e9, 40, 30}, beside1[3] = {1e9, 40, 30};
  EXPECT_EQ(GetMaxSeatHeightAlongMove(beside0, beside1), -9999999.0);

  // An oblique move takes the highest node of its rectangle grown by the
  // search radius (5), not a seat: (15, 2) lies in it, (16, 5) and (5, 17)
  // do not.
  BallOver(0);
  Set(15, 2, 7);
  Set(16, 5, 9);
  Set(5, 17, 9);
  const double e[3] = {0, 0, 30}, f[3] = {10, 10, 30};
  EXPECT_EQ(GetMaxSeatHeightAlongMove(e, f), 7.0);
  // Wholly off the grid: the higher end.
  const double g[3] = {-50, -50, 3}, h[3] = {-40, -45, 7};
  EXPECT_EQ(GetMaxSeatHeightAlongMove(g, h), 7.0);
}

}  // namespace
