// View rotation, octants, level of detail, drawing order, fitting, light and
// the rotation centre.
#include "view/view_state.h"

#include <cmath>
#include <limits>

#include "../work/grid_test_support.h"
#include "view/picking.h"

class ViewState : public GridTest {};

TEST_F(ViewState, StartValues) {
  EXPECT_EQ(gViewAngleA, 315.0f);
  EXPECT_EQ(gViewAngleB, 45.0f);
  EXPECT_EQ(gViewScale, 1.0);
  EXPECT_EQ(gRotCentre[0], 100.0);
  EXPECT_EQ(gRotCentre[2], 100.0);
  EXPECT_EQ(gPerspective, 1);
  EXPECT_EQ(gDrawBlockCells, 1);
  EXPECT_EQ(gLightDir[2], 1.0);
  EXPECT_EQ(gViewRect.left, 140);
  EXPECT_EQ(gViewRect.top, 15);
}

TEST_F(ViewState, RotationAndDirection) {
  ASSERT_EQ(BuildGrid(11, 21, 1.0), 1);
  gWorkState = WORK_STATE_UNIFORM;
  gViewAngleA = 315;
  gViewAngleB = 45;
  UpdateViewRotation();
  EXPECT_NEAR(gViewDirection[0], 0.5, 1e-12);
  EXPECT_NEAR(gViewDirection[1], -0.5, 1e-12);
  EXPECT_NEAR(gViewDirection[2], 0.70710678, 1e-8);
  EXPECT_NEAR(gCosTilt, 0.70710678, 1e-8);
  EXPECT_NEAR(gSinNegTilt, -0.70710678, 1e-8);
  EXPECT_EQ(gViewOctant, 11);
}

TEST_F(ViewState, Octants) {
  ASSERT_EQ(BuildGrid(3, 3, 1.0), 1);
  gWorkState = WORK_STATE_MODIFIED;
  struct Case {
    float turn;
    int octant;
  } cases[] = {{0, 0},   {10, 1},  {45, 2},  {89.9f, 2}, {90, 3},  {100, 4},  {135, 5},  {180, 6},
               {200, 7}, {225, 8}, {270, 9}, {300, 10},  {315, 11}, {359.5f, 11}};
  for (const Case &c : cases) {
    gViewAngleA = c.turn;
    UpdateViewRotation();
    EXPECT_EQ(gViewOctant, c.octant) << c.turn;
  }
  // Without a model only the angles are taken.
  gWorkState = WORK_STATE_EMPTY;
  gViewAngleA = 45;
  UpdateViewRotation();
  EXPECT_EQ(gViewOctant, 11);
  EXPECT_NEAR(gSinTurn, 0.70710678, 1e-8);
}

TEST_F(ViewState, DrawStep) {
  struct Case {
    int nx, ny;
    double scale;
    int optimize, detail;
    int step, cols, rows, lastColCells, lastRowCells;
  } cases[] = {
      // trunc(3 / (1 x 1 x 1.111) + 0.5) = 3: columns 0 3 6 9 10, rows 0 3 ... 18 20.
      {11, 21, 1, 1, 1, 3, 5, 8, 1, 2},
      // Option off: dots 1, trunc(0.9 + 0.5) = 1.
      {11, 21, 1, 0, 1, 1, 11, 21, 1, 1},
      // Zoomed far out the step stops at nx - 1.
      {11, 21, 0.01, 1, 1, 10, 2, 3, 10, 10},
      {11, 21, 1e-300, 1, 1, 10, 2, 3, 10, 10},
      {11, 21, 0, 1, 1, 10, 2, 3, 10, 10},
      {11, 21, std::numeric_limits<double>::quiet_NaN(), 1, 1, 1, 11, 21, 1, 1},
      // Full grid on request.
      {11, 21, 0.01, 1, 0, 1, 11, 21, 1, 1},
  };
  for (const Case &c : cases) {
    ResetGridTestState();
    ASSERT_EQ(BuildGrid(c.nx, c.ny, 1.0), 1);
    gViewScale = c.scale;
    gOptimizeDrawing = c.optimize;
    ComputeDrawStep(c.detail);
    EXPECT_EQ(gDrawBlockCells, c.step) << c.scale;
    EXPECT_EQ(gDisplayCols, c.cols) << c.scale;
    EXPECT_EQ(gDisplayRows, c.rows) << c.scale;
    EXPECT_EQ(gLastColCells, c.lastColCells) << c.scale;
    EXPECT_EQ(gLastRowCells, c.lastRowCells) << c.scale;
    EXPECT_EQ(gLastDisplayCol, c.cols - 1);
    EXPECT_EQ(gLastQuadCol, c.cols - 2);
    EXPECT_EQ(gLastQuadRow, c.rows - 2);
    EXPECT_EQ(gFrontWallPointCount, c.cols + 2);
    EXPECT_EQ(gSideWallPointCount, c.rows + 2);
  }
}

TEST_F(ViewState, DrawOrderByTurn) {
  ASSERT_EQ(BuildGrid(11, 21, 1.0), 1);
  ComputeDrawStep(1);  // step 3, last quads 3 and 6
  struct Case {
    double turn;
    int sideCell, sideDisplay, farCell, farDisplay, colDir;
    int frontCell, frontDisplay, backCell, backDisplay, rowDir;
  } cases[] = {
      {45, 0, 0, 10, 3, -1, 0, 0, 20, 6, -1},
      {135, 0, 0, 10, 3, -1, 20, 6, 0, 0, 1},
      {180, 0, 0, 10, 3, -1, 20, 6, 0, 0, 1},
      {225, 10, 3, 0, 0, 1, 20, 6, 0, 0, 1},
      {270, 10, 3, 0, 0, 1, 20, 6, 0, 0, 1},
      {315, 10, 3, 0, 0, 1, 0, 0, 20, 6, -1},
  };
  for (const Case &c : cases) {
    gViewTurn = c.turn;
    UpdateDrawOrder();
    EXPECT_EQ(gSideWallCellCol, c.sideCell) << c.turn;
    EXPECT_EQ(gSideWallDisplayCol, c.sideDisplay) << c.turn;
    EXPECT_EQ(gFarSideCellCol, c.farCell) << c.turn;
    EXPECT_EQ(gFarDisplayCol, c.farDisplay) << c.turn;
    EXPECT_EQ(gDrawColDir, c.colDir) << c.turn;
    EXPECT_EQ(gDrawColCellStep, 3 * c.colDir) << c.turn;
    EXPECT_EQ(gFrontWallCellRow, c.frontCell) << c.turn;
    EXPECT_EQ(gFrontWallDisplayRow, c.frontDisplay) << c.turn;
    EXPECT_EQ(gBackCellRow, c.backCell) << c.turn;
    EXPECT_EQ(gBackDisplayRow, c.backDisplay) << c.turn;
    EXPECT_EQ(gDrawRowDir, c.rowDir) << c.turn;
    EXPECT_EQ(gDrawRowCellStep, 3 * c.rowDir) << c.turn;
  }
}

class FitView : public GridTest {
 protected:
  // Top view of a 100 x 50 mm work in an 800 x 600 view, centred on it.
  void SetUp() override {
    GridTest::SetUp();
    ASSERT_EQ(BuildGrid(101, 51, 1.0), 1);
    gWorkState = WORK_STATE_UNIFORM;
    gWorkTopZ = 30;
    gViewAngleA = 0;
    gViewAngleB = 0;
    UpdateViewRotation();
    gViewWidth = 800;
    gViewHeight = 600;
    gScreenCentre[0] = 400.5;
    gScreenCentre[1] = 300.5;
    gRotCentre[0] = 50;
    gRotCentre[1] = 25;
    gRotCentre[2] = 15;
  }
};

TEST_F(FitView, TopViewOfTheWork) {
  FitViewToWindow();
  EXPECT_DOUBLE_EQ(gViewScale, 7.2);  // min(0.9 x 800 / 100, 0.9 x 600 / 50)
  EXPECT_EQ(gDrawBlockCells, 1);      // trunc(3 / 8 + 0.5) = 0, at least 1
  EXPECT_EQ(gRotCentre[0], 50.0);
}

TEST_F(FitView, TargetArea) {
  gTargetAreaOn = 1;
  double area[6] = {10, 20, 0, 20, 15, 5};  // 10 x 5 mm about (15, 17.5)
  for (int i = 0; i < 6; i++) gTargetArea[i] = area[i];
  gRotCentre[0] = 15;
  gRotCentre[1] = 17.5;
  FitViewToWindow();
  EXPECT_DOUBLE_EQ(gViewScale, 72.0);  // min(720 / 10, 540 / 5)
}

TEST_F(FitView, DegenerateSizesStayPositive) {
  struct Case {
    int width, height;
    double maxX, maxY;
    double scale;
  } cases[] = {
      {0, 0, 100, 50, 0.9 / 100},       // minimised: one pixel each way
      {-20, 600, 100, 50, 0.9 / 100},   // narrower than the panel
      {800, 600, 0, 0, 540.0},          // a box of no extent counts as one pixel
  };
  for (const Case &c : cases) {
    gViewWidth = c.width;
    gViewHeight = c.height;
    gWorkMaxX = c.maxX;
    gWorkMaxY = c.maxY;
    gRotCentre[0] = c.maxX / 2;
    gRotCentre[1] = c.maxY / 2;
    FitViewToWindow();
    EXPECT_DOUBLE_EQ(gViewScale, c.scale) << c.width << " " << c.maxX;
    EXPECT_GT(gDrawBlockCells, 0);
  }
}

TEST_F(ViewState, LightFromAngles) {
  gLightAzimuthDeg = 90;
  gLightPolarDeg = 30;
  UpdateLightDirection(1);
  EXPECT_NEAR(gLightDir[0], 0.0, 1e-12);
  EXPECT_NEAR(gLightDir[1], 0.5, 1e-12);
  EXPECT_NEAR(gLightDir[2], 0.8660254, 1e-7);
}

TEST_F(ViewState, LightFromVerticalDrag) {
  struct Case {
    double axis, elevation, along, radius;
    double x, y, z, azimuth, polar;
  } cases[] = {
      // (0.6, 0, 0.8): azimuth 0, polar asin(0.6)
      {0, 0, 0.6, 0.8, 0.6, 0, 0.8, 0, 36.869897645844},
      // Screen axis 90, raised 30: (-sin 30, 0, cos 30), azimuth 180.
      {90, 30, 0, 1, -0.5, 0, 0.8660254, 180, 30},
      // Unnormalised input comes out as a unit vector.
      {0, 0, 0, 2, 0, 0, 1, 0, 0},
  };
  for (const Case &c : cases) {
    gLightScreenAxisDeg = c.axis;
    gLightElevationDeg = c.elevation;
    gLightDragAlong = c.along;
    gLightDragRadius = c.radius;
    UpdateLightDirection(2);
    EXPECT_NEAR(gLightDir[0], c.x, 1e-7) << c.axis;
    EXPECT_NEAR(gLightDir[1], c.y, 1e-7) << c.axis;
    EXPECT_NEAR(gLightDir[2], c.z, 1e-7) << c.axis;
    EXPECT_NEAR(gLightAzimuthDeg, c.azimuth, 1e-7) << c.axis;
    EXPECT_NEAR(gLightPolarDeg, c.polar, 1e-7) << c.axis;
  }
}

TEST_F(ViewState, RotationCentres) {
  gWorkOriginX = 5;
  gWorkOriginY = 5;
  ASSERT_EQ(BuildGrid(11, 21, 0.5), 1);
  for (int i = 0; i < 11 * 21; i++) gHeights[i] = (float)i;
  // Column 2 and row 30 (clamped to 20 for the height).
  SetRotationCentreAtCell(2, 30);
  EXPECT_DOUBLE_EQ(gRotCentre[0], 1.0);
  EXPECT_DOUBLE_EQ(gRotCentre[1], 15.0);
  EXPECT_DOUBLE_EQ(gRotCentre[2], 20 * 11 + 2);

  gWorkBottomZ = -5;
  gWorkTopZ = 5;
  SetRotationCentreToWork();
  EXPECT_DOUBLE_EQ(gRotCentre[0], 2.75);  // 11 x 0.5 / 2
  EXPECT_DOUBLE_EQ(gRotCentre[1], 5.25);
  EXPECT_DOUBLE_EQ(gRotCentre[2], 0.0);

  gTargetAreaOn = 1;
  double area[6] = {10, 20, 0, 30, 40, 10};
  for (int i = 0; i < 6; i++) gTargetArea[i] = area[i];
  SetRotationCentreToWork();
  EXPECT_DOUBLE_EQ(gRotCentre[0], 15.0);  // (10 + 30) / 2 - 5
  EXPECT_DOUBLE_EQ(gRotCentre[1], 25.0);
  EXPECT_DOUBLE_EQ(gRotCentre[2], 5.0);

  gPickedWorldPoint[0] = 1, gPickedWorldPoint[1] = 2, gPickedWorldPoint[2] = 3;
  SetRotationCentreToPickedPoint();
  EXPECT_EQ(gRotCentre[1], 2.0);
}

TEST_F(ViewState, ApplyViewChange) {
  // Without a model only the angles are taken.
  gViewAngleA = 90;
  ApplyViewChange(nullptr);
  EXPECT_NEAR(gSinTurn, 1.0, 1e-12);
  EXPECT_EQ(gSkipPanelPaint, 0);

  ASSERT_EQ(BuildGrid(101, 51, 1.0), 1);
  gWorkState = WORK_STATE_UNIFORM;
  gWorkTopZ = 30;
  gViewWidth = 800;
  gViewHeight = 600;
  gViewAngleA = 0;
  gViewAngleB = 0;
  // Nothing under the cursor: the centre stays.
  gRotCentre[0] = 7;
  ApplyViewChange(nullptr);
  EXPECT_EQ(gSkipPanelPaint, 1);
  EXPECT_EQ(gRotCentre[0], 7.0);
  EXPECT_EQ(gViewTilt, 0.0);
  // Ctrl re-centres on the work and refits, even without a change of angle.
  gCtrlHeld = 1;
  gViewScale = 99;
  ApplyViewChange(nullptr);
  EXPECT_DOUBLE_EQ(gRotCentre[0], 50.5);  // 101 x 1 / 2
  EXPECT_DOUBLE_EQ(gRotCentre[1], 25.5);
  // Screen centre (0.5, 0.5): x from -50 to 50, y from 26 to -24.
  EXPECT_DOUBLE_EQ(gViewScale, 7.2);
}

TEST_F(ViewState, NothingChangesInBatchMode) {
  ASSERT_EQ(BuildGrid(11, 11, 1.0), 1);
  gWorkState = WORK_STATE_UNIFORM;
  gBatchMode = 1;
  gViewAngleA = 90;
  gViewScale = 3;
  UpdateViewRotation();
  FitViewToWindow();
  ComputeDrawStep(0);
  SetRotationCentreToWork();
  UpdateLightDirection(1);
  EXPECT_EQ(gViewTurn, 315.0);
  EXPECT_EQ(gViewScale, 3.0);
  EXPECT_EQ(gRotCentre[0], 100.0);
  EXPECT_EQ(gDisplayCols, 0);
  EXPECT_EQ(gLightDir[2], 1.0);
}
