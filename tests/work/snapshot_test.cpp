// Snapshot and undo, thinning, the automatic pitch and the volume difference.
#include "work/snapshot.h"

#include "grid_test_support.h"
#include "work/work_edits.h"

class Snapshot : public GridTest {};

static void FillByIndex(int nx, int ny) {
  // height = col + 1000 x row, attribute and line number = the low byte of col
  for (int row = 0; row < ny; row++)
    for (int col = 0; col < nx; col++) {
      int i = row * nx + col;
      gHeights[i] = (float)(col + 1000 * row);
      gCellAttrs[i] = (uint8_t)col;
      if (gCellLineNumbers) gCellLineNumbers[i] = col + 1000 * row;
    }
}

TEST_F(Snapshot, TwoSwapsRestoreTheState) {
  ASSERT_EQ(BuildGrid(3, 2, 1.0), 1);
  gWorkState = WORK_STATE_UNIFORM;
  gWorkTopZ = 10.0;
  for (int i = 0; i < 6; i++) gHeights[i] = 10.0f, gCellAttrs[i] = 0;
  gCellMarkState = 0;
  gControlPoint[0] = 1.0, gControlPoint[1] = 2.0, gControlPoint[2] = 50.0;
  gActiveWorkOffset[2] = -3.0;
  SaveWorkSnapshot();

  // A run cuts the current buffer and moves on.
  gHeights[4] = 7.5f;
  gCellAttrs[4] = 0x13;
  gCellLineNumbers[4] = 120;
  gCellMarkState = 2;
  gWorkState = WORK_STATE_MODIFIED;
  gControlPoint[0] = 40.0;
  gActiveWorkOffset[2] = 5.0;
  float *cutBuffer = gHeights;

  SwapWorkSnapshot();
  EXPECT_NE(gHeights, cutBuffer);
  EXPECT_EQ(gHeights[4], 10.0f);
  EXPECT_EQ(gCellAttrs[4], 0);
  EXPECT_EQ(gCellLineNumbers[4], 0);  // cleared, not kept per buffer set
  EXPECT_EQ(gCellMarkState, 0);
  EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
  EXPECT_EQ(gControlPoint[0], 1.0);
  EXPECT_EQ(gActiveWorkOffset[2], -3.0);

  SwapWorkSnapshot();
  EXPECT_EQ(gHeights, cutBuffer);
  EXPECT_EQ(gHeights[4], 7.5f);
  EXPECT_EQ(gCellAttrs[4], 0x13);
  EXPECT_EQ(gCellMarkState, 2);
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  EXPECT_EQ(gControlPoint[0], 40.0);
  EXPECT_EQ(gActiveWorkOffset[2], 5.0);
}

TEST_F(Snapshot, ThinningCounts) {
  struct Case {
    int thin, xEdge, yEdge, nx, ny;
  } cases[] = {
      {5, 0, 0, 21, 21}, {5, 1, 1, 21, 21},  // 5 x 20 = 100 reaches the last index
      {3, 0, 0, 34, 34}, {3, 1, 1, 35, 35},  // 3 x 33 = 99 is below it
      {3, 1, 0, 35, 34}, {1, 1, 1, 101, 101},
  };
  for (const Case &c : cases) {
    ResetGridTestState();
    ASSERT_EQ(BuildGrid(101, 101, 1.0), 1);
    FillByIndex(101, 101);
    gThinCount = c.thin;
    gThinXEdge = c.xEdge;
    gThinYEdge = c.yEdge;
    CoarsenWorkGrid();
    EXPECT_EQ(gGridCountX, c.nx) << c.thin << c.xEdge;
    EXPECT_EQ(gGridCountY, c.ny) << c.thin << c.yEdge;
    EXPECT_DOUBLE_EQ(gWorkPitch, c.thin);
    EXPECT_DOUBLE_EQ(gWorkMaxX, (c.nx - 1) * c.thin);
    // New node (j, i) is old (min(k j, 100), min(k i, 100)).
    int j = c.nx - 1, i = 1;
    int expect = std::min(c.thin * j, 100) + 1000 * std::min(c.thin * i, 100);
    EXPECT_EQ(gHeights[i * c.nx + j], (float)expect);
    EXPECT_EQ(gCellLineNumbers[i * c.nx + j], expect);
    EXPECT_EQ(gCellAttrs[i * c.nx + j], (uint8_t)std::min(c.thin * j, 100));
  }
}

TEST_F(Snapshot, ThinningRefusesACountBelowOne) {
  for (int count : {0, -3}) {
    ResetGridTestState();
    ASSERT_EQ(BuildGrid(11, 11, 1.0), 1);
    FillByIndex(11, 11);
    gThinCount = count;
    CoarsenWorkGrid();
    EXPECT_EQ(gGridCountX, 11);
    EXPECT_EQ(gGridCountY, 11);
    EXPECT_EQ(gWorkPitch, 1.0);
    EXPECT_EQ(gHeights[12], 1001.0f);
  }
}

TEST_F(Snapshot, UndoOfThinningRestoresTheFinerGrid) {
  gWorkOriginX = 10.0;
  gWorkOriginY = 20.0;
  ASSERT_EQ(BuildGrid(101, 101, 1.0), 1);
  FillByIndex(101, 101);
  gWorkState = WORK_STATE_MODIFIED;
  SaveWorkSnapshot();
  gThinCount = 3;
  gThinXEdge = gThinYEdge = 0;
  CoarsenWorkGrid();
  ASSERT_EQ(gGridCountX, 34);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 10.0 + 33 * 3);

  SwapWorkSnapshot();
  EXPECT_EQ(gGridCountX, 101);
  EXPECT_EQ(gGridCountY, 101);
  EXPECT_EQ(gGridLastX, 100);
  EXPECT_EQ(gGridCellCount, 10201);
  EXPECT_DOUBLE_EQ(gWorkPitch, 1.0);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 110.0);
  EXPECT_DOUBLE_EQ(gWorkMaxY, 120.0);
  EXPECT_EQ(gHeights[10200], 100100.0f);
  EXPECT_EQ(gHeights[102], 1001.0f);

  SwapWorkSnapshot();
  EXPECT_EQ(gGridCountX, 34);
  EXPECT_DOUBLE_EQ(gWorkPitch, 3.0);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 109.0);
  EXPECT_EQ(gHeights[35], 3003.0f);  // new (1, 1) = old (3, 3)
}

// An edit that changes the size and the origin: the undo moves the rotation
// centre with the origin so that the view stays on the same spot.
TEST_F(Snapshot, UndoOfAResizeMovesTheRotationCentre) {
  ASSERT_EQ(BuildGrid(5, 5, 1.0), 1);
  gWorkState = WORK_STATE_MODIFIED;
  SaveWorkSnapshot();
  gGridCountX = gGridCountY = 3;  // a crop to the inner 3 x 3 nodes
  gWorkOriginX = gWorkOriginY = 1.0;
  gRotCentre[0] = 1.5;
  gRotCentre[1] = 1.0;
  SwapWorkSnapshot();
  EXPECT_EQ(gGridCountX, 5);
  EXPECT_EQ(gWorkOriginX, 0.0);
  EXPECT_DOUBLE_EQ(gRotCentre[0], 2.5);
  EXPECT_DOUBLE_EQ(gRotCentre[1], 2.0);
  // Display step redone for 5 x 5: trunc(3 / 1.111 + 0.5) = 3, nodes 0, 3, 4.
  EXPECT_EQ(gDrawBlockCells, 3);
  EXPECT_EQ(gDisplayCols, 3);
}

TEST_F(Snapshot, AutoPitch) {
  struct Case {
    double sizeX, sizeY;
    int budget;
    double minPitch;
    int moveAuto;
    double pitch, movePitch;
  } cases[] = {
      // 200 x 100 mm: pitch 1 gives 201 x 101 = 20301 nodes, pitch 1.5 gives 134 x 68.
      {200, 100, 20000, 0.001, 0, 1.5, 1.0},
      {200, 100, 20000, 0.001, 1, 1.5, 0.75},
      {200, 100, 30000, 0.0, 0, 1.0, 1.0},
      // 1 x 1 mm: 0.005 gives 201 x 201, 0.01 gives 101 x 101.
      {1, 1, 20000, 0.001, 0, 0.01, 1.0},
      {1, 1, 20000, 0.02, 0, 0.02, 1.0},
      // Nothing fits: the configured pitch stays.
      {1e6, 1e6, 20000, 0.001, 0, 1.0, 1.0},
      // A flat box still counts two nodes per side.
      {0, 0, 4, 0.0, 0, 0.001, 1.0},
  };
  for (const Case &c : cases) {
    ResetGridTestState();
    gWorkPitchAuto = 1;
    gWorkBoxMin[0] = -50.0;
    gWorkBoxMin[1] = 10.0;
    gWorkBoxMax[0] = -50.0 + c.sizeX;
    gWorkBoxMax[1] = 10.0 + c.sizeY;
    gAutoPitchCells = c.budget;
    gMinWorkPitch = c.minPitch;
    gMovePitchAuto = c.moveAuto;
    gMovePitchFactor = 0.5;
    ChooseAutoPitch();
    EXPECT_DOUBLE_EQ(gWorkPitchSetting, c.pitch) << c.sizeX << " " << c.budget;
    EXPECT_DOUBLE_EQ(gWorkPitch, c.pitch);
    EXPECT_DOUBLE_EQ(gMovePitch, c.movePitch);
  }
}

TEST_F(Snapshot, FixedPitchOnlyTakesTheMinimum) {
  gWorkPitchSetting = 0.5;
  gMinWorkPitch = 0.8;
  ChooseAutoPitch();
  EXPECT_EQ(gWorkPitchSetting, 0.8);
  EXPECT_EQ(gWorkPitch, 0.8);
  gWorkPitchSetting = 2.0;
  ChooseAutoPitch();
  EXPECT_EQ(gWorkPitch, 2.0);
}

TEST_F(Snapshot, VolumeDifferenceWeightsEdgesAndCorners) {
  struct Case {
    int node;
    double volume;
  } cases[] = {{4, -1.0}, {1, -0.5}, {3, -0.5}, {0, -0.25}, {8, -0.25}};
  for (const Case &c : cases) {
    ResetGridTestState();
    ASSERT_EQ(BuildGrid(3, 3, 1.0), 1);
    for (int i = 0; i < 9; i++) gHeights[i] = 5.0f;
    SaveWorkSnapshot();
    gHeights[c.node] -= 1.0f;
    ComputeGridVolumeDifference();
    EXPECT_DOUBLE_EQ(gVolumeDifference, c.volume) << c.node;
  }
  // Material added counts positive, scaled by the cell area.
  ResetGridTestState();
  ASSERT_EQ(BuildGrid(3, 3, 2.0), 1);
  for (int i = 0; i < 9; i++) gHeights[i] = 0.0f;
  SaveWorkSnapshot();
  for (int i = 0; i < 9; i++) gHeights[i] = 1.0f;
  ComputeGridVolumeDifference();
  EXPECT_DOUBLE_EQ(gVolumeDifference, 16.0);  // 4 x 4 mm raised by 1
}

// After an edit that puts the model on other nodes (thinning, a crop, a
// quarter turn) the volume is that of the material above each model's
// bottom, not a node-by-node difference of two unrelated grids.
TEST_F(Snapshot, VolumeDifferenceAfterTheGridChanged) {
  struct Case {
    const char *edit;
    void (*run)();
    double volume;
  } cases[] = {
      // 5 x 3 nodes at pitch 1 over a bottom at 0, rows at 10, 11 and 12,
      // the last column 2 higher: 4 x 2 mm at a mean of 11 hold 88 mm3, the
      // raised column (a strip 0.5 mm wide, 2 mm long) 2 more: 90 mm3.
      {"thin by 2: nodes 0, 2, 4 of rows 0 and 2 at pitch 2, the raised column now 1 mm wide",
       [] {
         gThinCount = 2;
         CoarsenWorkGrid();
       },
       92.0 - 90.0},
      {"crop to X 1..3: 2 x 2 mm at a mean of 11", [] { CropWork(1, 0, 3, 2); }, 44.0 - 90.0},
      {"turn by 90 degrees: the same material on 3 x 5 nodes",
       [] {
         gRotateMirrorKind = 1;
         RotateMirrorWork();
       },
       0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.edit);
    ResetGridTestState();
    ASSERT_EQ(BuildGrid(5, 3, 1.0), 1);
    for (int row = 0; row < 3; row++)
      for (int col = 0; col < 5; col++) gHeights[row * 5 + col] = (float)(10 + row + (col == 4 ? 2 : 0));
    gWorkState = WORK_STATE_MODIFIED;
    gWorkTopZ = 14.0;
    gWorkBaseZ = gWorkBottomZ = 0.0;
    gXyzCutTopZ = 1000.0f;
    gXyzCutBottomZ = 0.0f;
    SaveWorkSnapshot();
    c.run();
    ComputeGridVolumeDifference();
    EXPECT_NEAR(gVolumeDifference, c.volume, 1e-9);
    // The undo gives the volume back with the other sign.
    SwapWorkSnapshot();
    ComputeGridVolumeDifference();
    EXPECT_NEAR(gVolumeDifference, -c.volume, 1e-9);
  }
  ResetWorkEditState();
}
