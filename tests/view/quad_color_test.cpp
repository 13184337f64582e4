// Lighting of faces, triangle codes and normals of display quads, the grid
// projection with its visible range, and the drawing range.
#include "view/quad_color.h"

#include "render_test_support.h"

class QuadColour : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
  }
  void SetAngles(float turn, float tilt) {
    gViewAngleA = turn;
    gViewAngleB = tilt;
    UpdateViewRotation();
  }
};

TEST_F(QuadColour, ShadeOfFaces) {
  struct Case {
    const char *name;
    float turn, tilt;
    float n[3];
    int shade;
  } cases[] = {
      // base 24; r = (0, 0, 1), t = cos 45, q^8 = 1/16: 24 + 25/16
      {"top at tilt 45", 315, 45, {0, 0, 1}, 25},
      {"top looked at from above", 315, 0, {0, 0, 1}, 49},
      // r = (0, -2, -1), t = 1 - 0.7071, q = 0.131: no highlight
      {"front wall", 315, 45, {0, -1, 0}, 0},
      {"side wall", 315, 45, {1, 0, 0}, 0},
      // base 19; r = (0, 1.2, 0.6), q^2 = 0.2, q^8 = 0.0016
      {"slope from above", 0, 0, {0, 0.6f, 0.8f}, 19},
      // the reflection leaves the viewer: the diffuse part alone
      {"facing away from the highlight", 315, 45, {0, 1, 0}, 0},
  };
  for (const Case &c : cases) {
    SetAngles(c.turn, c.tilt);
    int shade = -1;
    ComputeShade(c.n, &shade);
    EXPECT_EQ(shade, c.shade) << c.name;
  }
}

// A flat 2 x 2 quad at cells (0, 0)-(1, 1); only the attributes differ.
TEST_F(QuadColour, TriangleCodesAndMarks) {
  ASSERT_EQ(BuildGrid(2, 2, 1.0), 1);
  for (int i = 0; i < 4; i++) gHeights[i] = 5;
  gFlatShade = 25;
  struct Case {
    const char *name;
    int colorMode;
    uint8_t a00, a10, a01, a11;
    int cutState;
    int brush;
  } cases[] = {
      {"two corners of pen 1", COLOR_MODE_TOOL_PEN, 1 << 1, 1 << 1, 0, 7 << 1, 0, 125},
      {"three different pens", COLOR_MODE_TOOL_PEN, 1 << 1, 2 << 1, 3 << 1, 0, 0, 25},
      {"one corner of pen 5", COLOR_MODE_TOOL_PEN, 0, 0, 5 << 1, 0, 0, 325},
      {"no code", COLOR_MODE_TOOL_PEN, 0, 0, 0, 3 << 1, 0, 25},
      {"all three marked", COLOR_MODE_TOOL_PEN, 1, 1, 1, 0, 0, 475},
      {"mark beats the pen", COLOR_MODE_TOOL_PEN, 1 | 2 << 1, 1 | 2 << 1, 1, 0, 0, 475},
      {"two marked corners only", COLOR_MODE_TOOL_PEN, 1, 1, 0, 1, 0, 25},
      {"a check fired", COLOR_MODE_TOOL_PEN, 1, 1, 1, 0, 4, 525},
      {"up-cut", COLOR_MODE_CUT_SIDE, 0x10, 0x10, 0, 0, 0, 125},
      {"vertical cut", COLOR_MODE_CUT_SIDE, 0x30, 0, 0x30, 0, 0, 225},
      {"pen bits ignored by cut side", COLOR_MODE_CUT_SIDE, 2 << 1, 2 << 1, 2 << 1, 0, 0, 25},
      {"bit 7 stays inside the ramps", COLOR_MODE_CUT_SIDE, 0x90, 0x90, 0, 0, 0, 125},
  };
  for (const Case &c : cases) {
    gColorMode = c.colorMode;
    gCutSoundState = c.cutState;
    gCellAttrs[0] = c.a00;
    gCellAttrs[1] = c.a10;
    gCellAttrs[2] = c.a01;
    gCellAttrs[3] = c.a11;
    int brush[2] = {-1, -1};
    float f1 = 0, f2 = 0;
    ComputeCellColour(0, 1, 1, 0, 1, 1, brush, &f1, &f2);
    EXPECT_EQ(brush[0], c.brush) << c.name;
    EXPECT_EQ(brush[1], c.brush) << c.name;
    EXPECT_FLOAT_EQ(f1, (float)gCosTilt) << c.name;
  }
}

TEST_F(QuadColour, DiscolorationBand) {
  ASSERT_EQ(BuildGrid(2, 2, 1.0), 1);
  ClearAttributeLayers();
  gFlatShade = 25;
  gDiscolorationLower = 4;
  gDiscolorationUpper = 6;
  int brush[2];
  float f1, f2;
  for (int i = 0; i < 4; i++) gHeights[i] = 5;
  gDiscolorationMode = 0;
  ComputeCellColour(0, 1, 1, 0, 1, 1, brush, &f1, &f2);
  EXPECT_EQ(brush[0], 25);
  gDiscolorationMode = 1;
  ComputeCellColour(0, 1, 1, 0, 1, 1, brush, &f1, &f2);
  EXPECT_EQ(brush[0], 75);
  // A sloped quad: triangle 1 (5, 5, 5) lies in the band, triangle 2 reaches 7.
  gHeights[3] = 7;
  gViewAngleB = 0;
  UpdateViewRotation();
  ComputeCellColour(0, 1, 1, 0, 1, 1, brush, &f1, &f2);
  EXPECT_GE(brush[0], 50);
  EXPECT_LT(brush[0], 100);
  EXPECT_LT(brush[1], 50);
}

// The same plane z = 0.5 y (or 0.5 x) seen from above must shade alike in a
// square quad and in the narrower quads of the last level-of-detail column
// and row: normal (0, -0.447, 0.894), base 21, q^8 = 0.0366, 21 + 28 x 0.0366.
TEST_F(QuadColour, NonSquareQuadsShadeLikeTheirNeighbours) {
  ASSERT_EQ(BuildGrid(3, 3, 1.0), 1);
  ClearAttributeLayers();
  SetAngles(0, 0);
  struct Case {
    const char *name;
    int w, h;
    double sx, sy;  // slopes of the plane
  } cases[] = {
      {"square", 1, 1, 0, 0.5},      {"narrow column", 1, 2, 0, 0.5}, {"narrow row", 2, 1, 0, 0.5},
      {"x slope, square", 1, 1, 0.5, 0}, {"x slope, narrow column", 1, 2, 0.5, 0},
      {"x slope, narrow row", 2, 1, 0.5, 0},
  };
  for (const Case &c : cases) {
    for (int r = 0; r < 3; r++)
      for (int q = 0; q < 3; q++) gHeights[r * 3 + q] = (float)(c.sx * q + c.sy * r);
    int brush[2] = {-1, -1};
    float f1 = 0, f2 = 0;
    ComputeCellColour(0, c.w, c.w, 0, c.h, c.h, brush, &f1, &f2);
    EXPECT_EQ(brush[0], 22) << c.name;
    EXPECT_EQ(brush[1], 22) << c.name;
  }
}

TEST_F(QuadColour, TrianglesFacingAwayKeepTheirBrush) {
  ASSERT_EQ(BuildGrid(2, 2, 1.0), 1);
  ClearAttributeLayers();
  SetAngles(0, 80);  // looking along +y
  // A steep face falling towards +y faces away from the viewer.
  gHeights[0] = gHeights[1] = 10;
  gHeights[2] = gHeights[3] = 0;
  int brush[2] = {-7, -7};
  float f1 = 1, f2 = 1;
  ComputeCellColour(0, 1, 1, 0, 1, 1, brush, &f1, &f2);
  EXPECT_LE(f1, 0);
  EXPECT_LE(f2, 0);
  EXPECT_EQ(brush[0], -7);
  EXPECT_EQ(brush[1], -7);
}

class GridProjection : public QuadColour {
 protected:
  // 3 x 3 nodes, pitch 10, height 5, full detail; rotation centre (10, 10, 5),
  // screen centre (100.5, 100.5), view (0, 0)-(200, 200).
  void Build(float turn, float tilt, double scale) {
    ASSERT_EQ(BuildGrid(3, 3, 10.0), 1);
    for (int i = 0; i < 9; i++) gHeights[i] = 5;
    gWorkTopZ = 5;
    gWorkBottomZ = 0;
    gWorkState = WORK_STATE_MODIFIED;
    gViewRect = ScreenRect{0, 0, 200, 200};
    gScreenCentre[0] = gScreenCentre[1] = 100.5;
    gRotCentre[0] = gRotCentre[1] = 10;
    gRotCentre[2] = 5;
    gViewScale = scale;
    gPerspective = 0;
    SetAngles(turn, tilt);
    ComputeDrawStep(0);
    ProjectGridToScreen();
  }
  int16_t X(int col, int row) { return gScreenXY[row * 3 + col]; }
  int16_t Y(int col, int row) { return gScreenXY[9 + row * 3 + col]; }
};

TEST_F(GridProjection, TopViewNodesAndRange) {
  Build(0, 0, 2);
  EXPECT_EQ(X(0, 0), 80);
  EXPECT_EQ(Y(0, 0), 120);
  EXPECT_EQ(X(2, 2), 120);
  EXPECT_EQ(Y(2, 2), 80);
  EXPECT_EQ(X(1, 2), 100);
  EXPECT_EQ(gVisibleMinCol, 0);
  EXPECT_EQ(gVisibleMaxCol, 2);
  EXPECT_EQ(gVisibleMaxRow, 2);
  EXPECT_EQ(gDrawColFirst, 1);  // turn 0: columns from the hidden side (descending)
  EXPECT_EQ(gDrawColLast, 0);
  EXPECT_EQ(gDrawRowFirst, 1);
  EXPECT_EQ(gDrawRowLast, 0);
}

// Side view: y from Z alone; the walls and the bottom corners at Z 0 lie
// 10 pixels below the top edge.
TEST_F(GridProjection, SideViewWallsAndBottomCorners) {
  Build(0, 90, 2);
  EXPECT_EQ(Y(0, 0), 100);
  const ScreenPoint front[5] = {{80, 100}, {100, 100}, {120, 100}, {120, 110}, {80, 110}};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(gFrontWallPoints[i].x, front[i].x) << i;
    EXPECT_EQ(gFrontWallPoints[i].y, front[i].y) << i;
  }
  EXPECT_EQ(gBoxBottomX[0], 80);
  EXPECT_EQ(gBoxBottomX[2], 120);
  EXPECT_EQ(gBoxBottomY[3], 110);
}

// At scale 5000 only the centre node is on screen; the others are clamped to
// the 16-bit limits on their own side instead of wrapping round.
TEST_F(GridProjection, FarNodesAreClampedNotWrapped) {
  Build(0, 0, 5000);
  EXPECT_EQ(X(1, 1), 100);
  EXPECT_EQ(X(2, 1), 32767);
  EXPECT_EQ(X(0, 1), -32768);
  EXPECT_EQ(Y(1, 2), -32768);
  EXPECT_EQ(Y(1, 0), 32767);
  EXPECT_EQ(gVisibleMinCol, 1);
  EXPECT_EQ(gVisibleMaxCol, 1);
  EXPECT_EQ(gVisibleMinRow, 1);
  EXPECT_EQ(gVisibleMaxRow, 1);
}

TEST_F(GridProjection, NothingInViewLeavesTheRangeAtZero) {
  Build(0, 0, 2);
  gRotCentre[0] = 1000;  // the grid lies far left of the view
  ProjectGridToScreen();
  EXPECT_EQ(gVisibleMinCol, 0);
  EXPECT_EQ(gVisibleMaxCol, 0);
  EXPECT_EQ(gVisibleMinRow, 0);
  EXPECT_EQ(gVisibleMaxRow, 0);
  EXPECT_EQ(gDrawColFirst, 0);
  EXPECT_EQ(gDrawColLast, 0);
}

// After a zoom-in step only the old visible range is projected again.
TEST_F(GridProjection, ZoomInReprojectsTheOldRangeOnly) {
  Build(0, 0, 2);
  gVisibleMinCol = gVisibleMaxCol = 1;
  gVisibleMinRow = gVisibleMaxRow = 1;
  gViewScale = 4;
  gZoomedIn = 1;
  ProjectGridToScreen();
  EXPECT_EQ(X(1, 1), 100);
  EXPECT_EQ(X(2, 2), 120);  // outside the old range: not moved
  EXPECT_EQ(X(2, 1), 120);
  EXPECT_EQ(gZoomedIn, 0);
}

// Step 2 over 6 nodes: display nodes at cells 0, 2, 4, 5; quads 0..2.
TEST_F(GridProjection, DrawingRangeFromTheVisibleCells) {
  ASSERT_EQ(BuildGrid(6, 6, 1.0), 1);
  gDrawBlockCells = 2;
  gLastQuadCol = gLastQuadRow = 2;
  struct Case {
    int minCell, maxCell, farDisplay;
    int first, last;
  } cases[] = {
      {0, 5, 0, 0, 2}, {4, 4, 0, 1, 2}, {2, 2, 0, 0, 1}, {4, 5, 2, 2, 1}, {0, 2, 2, 1, 0},
  };
  for (const Case &c : cases) {
    gVisibleMinCol = gVisibleMinRow = c.minCell;
    gVisibleMaxCol = gVisibleMaxRow = c.maxCell;
    gFarDisplayCol = gBackDisplayRow = c.farDisplay;
    ComputeVisibleSubgrid();
    EXPECT_EQ(gDrawColFirst, c.first) << c.minCell << ".." << c.maxCell;
    EXPECT_EQ(gDrawColLast, c.last) << c.minCell << ".." << c.maxCell;
    EXPECT_EQ(gDrawRowFirst, c.first);
    EXPECT_EQ(gDrawRowLast, c.last);
  }
}
