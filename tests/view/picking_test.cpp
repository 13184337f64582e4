// The arithmetic of picking and measuring, worked out by hand: the circle
// through three points, the local radii of curvature, the point in the view
// plane and the node under a screen point.
#include "view/picking.h"

#include "../view/render_test_support.h"
#include "work/projection.h"

namespace {

TEST(CircleThrough3Points, RadiusInEachPlaneAndForALine) {
  struct Case {
    float p1[3], p2[3];
    double p3[3];
    double radius;
  } cases[] = {
      {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1},            // solved in XY
      {{0, 0, 0}, {0, 1, 1}, {0, 2, 0}, 1},            // only YZ is solvable
      {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, 1},            // only ZX is solvable
      {{5, 0, 7}, {0, 5, 7}, {-5, 0, 7}, 5},
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 100000},       // on a line
      {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}, 100000},       // two points the same
  };
  for (const Case &c : cases)
    EXPECT_NEAR(CircleRadiusThrough3Points(c.p1, c.p2, c.p3), c.radius, 1e-9)
        << c.p2[0] << "," << c.p2[1] << "," << c.p2[2];
}

class Picking : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetPickingState();
  }
  // nx x ny nodes at the pitch, every height 0.
  void Grid(int nx, int ny, double pitch) {
    ASSERT_EQ(BuildGrid(nx, ny, pitch), 1);
    for (int i = 0; i < gGridCellCount; i++) gHeights[i] = 0;
  }
  void SetRow(int row, std::initializer_list<float> heights) {
    int c = 0;
    for (float h : heights) gHeights[row * gGridCountX + c++] = h;
  }
  void SetColumn(int col, std::initializer_list<float> heights) {
    int r = 0;
    for (float h : heights) gHeights[r++ * gGridCountX + col] = h;
  }
};

TEST_F(Picking, SlopeRadiusFromTheNodeAndItsNeighbours) {
  struct Case {
    double pitch;
    float h0, h1, h2;  // left neighbour, node, right neighbour
    double radius;
  } cases[] = {
      {1, 1, 0, 1, 1.0},       // a hollow: centre straight above
      {1, -1, 0, -1, -1.0},    // a crest
      {2, 1, 0, 1, 2.5},       // cz = (1 + 1 + 8) / 4
      {1, 0.5f, 0, 2, 1.3},    // cz 1.25, cx 0: 12.5 + 0.5 truncated to 13 tenths
      {1, 0, 1, 2, 10000},     // constant slope
      {1, 3, 3, 3, 10000},     // flat
  };
  for (const Case &c : cases) {
    Grid(3, 3, c.pitch);
    SetRow(1, {c.h0, c.h1, c.h2});
    EXPECT_NEAR(SlopeRadiusAtNode(1, 1, 0), c.radius, 1e-9) << c.h0 << "," << c.h1 << "," << c.h2;
    // A border node measures at the next inner one.
    EXPECT_NEAR(SlopeRadiusAtNode(0, 1, 0), c.radius, 1e-9);
    EXPECT_NEAR(SlopeRadiusAtNode(2, 1, 0), c.radius, 1e-9);
    // The same along the rows of a column.
    Grid(3, 3, c.pitch);
    SetColumn(2, {c.h0, c.h1, c.h2});
    EXPECT_NEAR(SlopeRadiusAtNode(2, 1, 1), c.radius, 1e-9);
    EXPECT_NEAR(SlopeRadiusAtNode(2, 2, 1), c.radius, 1e-9);
  }
}

// An axis of two nodes has no node with two neighbours: the radius reads
// nothing outside the row and counts as flat.
TEST_F(Picking, SlopeRadiusOnATwoNodeAxis) {
  Grid(2, 3, 1.0);
  SetColumn(0, {1, 0, 1});
  SetColumn(1, {1, 0, 1});
  for (int col = 0; col < 2; col++) {
    EXPECT_EQ(SlopeRadiusAtNode(col, 1, 0), 10000) << col;
    EXPECT_NEAR(SlopeRadiusAtNode(col, 1, 1), 1.0, 1e-9) << col;
  }
  Grid(3, 2, 1.0);
  for (int row = 0; row < 2; row++) EXPECT_EQ(SlopeRadiusAtNode(1, row, 1), 10000) << row;
}

TEST_F(Picking, ScreenToWorldInThePlaneThroughTheCentre) {
  // The view (140, 15)-(940, 615): its middle (540, 315) is the centre.
  gViewRect = ScreenRect{140, 15, 940, 615};
  gViewWidth = 800;
  gViewHeight = 600;
  gViewScale = 2;
  gRotCentre[0] = 10;
  gRotCentre[1] = 20;
  gRotCentre[2] = 30;
  struct Case {
    float turn, tilt;
    int x, y;
    double want[3];
  } cases[] = {
      {0, 0, 540, 315, {10, 20, 30}},
      {0, 0, 550, 315, {15, 20, 30}},   // right: +X
      {0, 0, 540, 305, {10, 25, 30}},   // up: +Y
      {0, 90, 540, 305, {10, 20, 35}},  // side view, up: +Z
      {90, 0, 550, 315, {10, 15, 30}},  // turned 90: right is -Y
      {0, 60, 540, 305, {10, 22.5, 30 + 5 * 0.8660254037844386}},
  };
  for (const Case &c : cases) {
    gViewAngleA = c.turn;
    gViewAngleB = c.tilt;
    UpdateViewRotation();
    double out[3];
    ScreenToWorld(c.x, c.y, out);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(out[i], c.want[i], 1e-9) << "axis " << i << " at " << c.turn << "/" << c.tilt << " " << c.x << ","
                                           << c.y;
  }
}

TEST_F(Picking, NodeOfTheQuadUnderTheCursor) {
  // Top view of an 11 x 11 block at pitch 10, fitted into the view.
  ASSERT_EQ(BuildBlockScene({11, 11, 10.0, 10.0, 0.0, 0, 0, {140, 15, 540, 415}}), 1);
  auto screen = [](double x, double y) {
    int32_t sx, sy;
    ProjectPointInt(x, y, 10.0, &sx, &sy);
    return ScreenPoint{sx, sy};
  };
  struct Case {
    double x, y;  // where the cursor is, grid-local
    int col, row;
  } cases[] = {
      {30, 40, 3, 4},   // on a node
      {32, 43, 3, 4},   // nearest corner
      {38, 47, 4, 5},
      {100, 0, 10, 0},  // the far corner of the grid
  };
  for (const Case &c : cases) {
    ScreenPoint p = screen(c.x, c.y);
    int col = -2, row = -2;
    PickGridCell(p.x, p.y, &col, &row);
    EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
  }
  // Outside the view, and in the view beside the block.
  struct Miss {
    int x, y;
  } misses[] = {{100, 200}, {140, 200}, {300, 15}, {540, 200}, {150, 20}};
  for (const Miss &m : misses) {
    int col = 5, row = 5;
    PickGridCell(m.x, m.y, &col, &row);
    EXPECT_EQ(col, -1) << m.x << "," << m.y;
    EXPECT_EQ(row, 0) << m.x << "," << m.y;
  }
}

// A quad reaching over the view's right edge is picked like one reaching
// over its left edge.
TEST_F(Picking, QuadsOverTheViewEdgesArePicked) {
  ASSERT_EQ(BuildBlockScene({11, 11, 10.0, 10.0, 0.0, 0, 0, {140, 15, 400, 300}}), 1);
  // Centre (55, 55) at (270.5, 157.5), 4 pixels a mm: column 8 at x 370,
  // column 9 at 410 beyond the right edge, column 2 at 130 before the left
  // one, column 3 at 170; row 5 at y 177, row 6 at 137.
  gViewScale = 4;
  ComputeDrawStep(1);
  ProjectGridToScreen();
  int col = -1, row = -1;
  PickGridCell(380, 170, &col, &row);
  EXPECT_EQ(col, 8);
  EXPECT_EQ(row, 5);
  PickGridCell(145, 170, &col, &row);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 5);
}

}  // namespace
