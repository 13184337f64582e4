// Whole-work edits: the Z cut and the crop, rotation and mirror, the move,
// the turn-over and the merge.
#include "work/work_edits.h"

#include <cmath>
#include <vector>

#include "app/command_line.h"
#include "grid_test_support.h"
#include "work/model_load.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

namespace {

class WorkEdit : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetWorkEditState();
    gTurnOverKeepMark = gTurnOverKeepPen = gTurnOverKeepDirection = 0;
  }
  void TearDown() override {
    ResetWorkEditState();
    gTurnOverKeepMark = gTurnOverKeepPen = gTurnOverKeepDirection = 0;
    free(gMergeHeights);
    gMergeHeights = nullptr;
    GridTest::TearDown();
  }

  // nx x ny nodes at pitch 1 from (ox, oy); height = col + 10 x row,
  // attribute = 1 + col + 16 x row, line number = 100 + the index.
  void Numbered(int nx, int ny, double ox, double oy) {
    gWorkOriginX = ox;
    gWorkOriginY = oy;
    ASSERT_EQ(BuildGrid(nx, ny, 1.0), 1);
    gWorkBoxMin[0] = ox;
    gWorkBoxMin[1] = oy;
    for (int row = 0; row < ny; row++)
      for (int col = 0; col < nx; col++) {
        int i = row * nx + col;
        gHeights[i] = (float)(col + 10 * row);
        gCellAttrs[i] = (uint8_t)(1 + col + 16 * row);
        gCellLineNumbers[i] = 100 + i;
      }
    gWorkState = WORK_STATE_MODIFIED;
    gWorkTopZ = (nx - 1) + 10.0 * (ny - 1);
    gWorkBaseZ = gWorkBottomZ = gWorkBoxMin[2] = -1.0;
  }
  void Flat(int nx, int ny, float h) {
    ASSERT_EQ(BuildGrid(nx, ny, 1.0), 1);
    for (int i = 0; i < nx * ny; i++) gHeights[i] = h, gCellAttrs[i] = 0, gCellLineNumbers[i] = 0;
    gWorkState = WORK_STATE_UNIFORM;
    gWorkTopZ = h;
  }
};

float H(int col, int row) { return gHeights[row * gGridCountX + col]; }
uint8_t A(int col, int row) { return gCellAttrs[row * gGridCountX + col]; }

}  // namespace

TEST_F(WorkEdit, ZRuleOfTheXyzCut) {
  struct Case {
    float h, top, bottom;
    int lowerToMin, followBottom;
    double base;
    float want;
  } cases[] = {
      {12, 10, 2, 0, 0, 0, 10},   {10, 10, 2, 0, 0, 0, 10},  {5, 10, 2, 0, 0, 0, 5},
      {1, 10, 2, 0, 0, 0, 2},     {2, 10, 2, 0, 0, 0, 2},    {0, 10, 2, 0, 0, 0, 2},
      // lower to min: at or above the cut level to the old base
      {10, 10, 2, 1, 0, 0, 0},    {11, 10, 2, 1, 0, 0, 0},   {9, 10, 2, 1, 0, 0, 9},
      {1, 10, 2, 1, 0, 0, 2},
      // the bottom follows: cells at the old base go to the new bottom
      {-1, 10, -3, 0, 1, -1, -3}, {-1, 10, -3, 0, 0, -1, -1}, {0, 10, -3, 0, 1, -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " in " << c.bottom << ".." << c.top << " min " << c.lowerToMin
                                    << " follow " << c.followBottom);
    ResetGridTestState();
    Flat(2, 2, c.h);
    gCellAttrs[0] = 0x13;
    gCellLineNumbers[0] = 7;
    gWorkBaseZ = gWorkBottomZ = c.base;
    gXyzCutTopZ = c.top;
    gXyzCutBottomZ = c.bottom;
    gXyzCutLowerToMin = c.lowerToMin;
    gXyzCutFollowBottom = c.followBottom;
    gCellMarkState = 1;
    CutAtZValue();
    EXPECT_EQ(gHeights[0], c.want);
    bool changed = c.want != c.h;
    EXPECT_EQ(gCellAttrs[0], changed ? 0 : 0x13);
    EXPECT_EQ(gCellLineNumbers[0], changed ? 0 : 7);
    // Every cell changed alike: 0; none changed: the state stays.
    EXPECT_EQ(gCellMarkState, changed ? 0 : 1);
    EXPECT_DOUBLE_EQ(gWorkTopZ, c.top);
    EXPECT_DOUBLE_EQ(gWorkBaseZ, c.bottom);
    EXPECT_DOUBLE_EQ(gWorkBottomZ, c.bottom);
  }
}

TEST_F(WorkEdit, ZCutOfSomeCellsMarksTheModelAsChanged) {
  Numbered(3, 2, 0, 0);  // heights 0 1 2 / 10 11 12
  gCellMarkState = 1;
  gXyzCutTopZ = 11;
  gXyzCutBottomZ = -1;
  CutAtZValue();
  EXPECT_EQ(H(2, 1), 11.0f);
  EXPECT_EQ(A(2, 1), 0);
  EXPECT_EQ(H(1, 1), 11.0f);
  EXPECT_EQ(A(1, 1), 1 + 1 + 16);
  EXPECT_EQ(gCellMarkState, 2);
}

TEST_F(WorkEdit, CropKeepsTheRectangleOnTheNodes) {
  for (int reference : {1, 0}) {
    SCOPED_TRACE(reference);
    ResetGridTestState();
    gKeepReferenceLayer = reference;
    Numbered(6, 5, 10, 20);
    gRotCentre[0] = 3.0;
    gRotCentre[1] = 2.0;
    gXyzCutTopZ = 1000;
    gXyzCutBottomZ = -1;
    SaveWorkSnapshot();
    ASSERT_EQ(CropWork(12, 21, 14, 23), WORK_EDIT_DONE);
    EXPECT_EQ(gGridCountX, 3);
    EXPECT_EQ(gGridCountY, 3);
    EXPECT_EQ(gGridCellCount, 9);
    EXPECT_EQ(gGridLastX, 2);
    EXPECT_DOUBLE_EQ(gWorkOriginX, 12);
    EXPECT_DOUBLE_EQ(gWorkOriginY, 21);
    EXPECT_DOUBLE_EQ(gWorkBoxMin[0], 12);
    EXPECT_DOUBLE_EQ(gWorkMaxX, 14);
    EXPECT_DOUBLE_EQ(gWorkMaxY, 23);
    EXPECT_DOUBLE_EQ(gRotCentre[0], 1.0);
    EXPECT_DOUBLE_EQ(gRotCentre[1], 1.0);
    // New node (col, row) is old (col + 2, row + 1).
    EXPECT_EQ(H(0, 0), 12.0f);
    EXPECT_EQ(H(2, 0), 14.0f);
    EXPECT_EQ(H(1, 2), 33.0f);
    EXPECT_EQ(A(2, 2), 1 + 4 + 16 * 3);
    EXPECT_EQ(gCellLineNumbers[2 * 3 + 2], 100 + 3 * 6 + 4);
    EXPECT_DOUBLE_EQ(gWorkTopZ, 34.0);
    if (reference) {
      SwapWorkSnapshot();  // undo gives the whole grid back
      EXPECT_EQ(gGridCountX, 6);
      EXPECT_EQ(H(5, 4), 45.0f);
    }
  }
}

TEST_F(WorkEdit, CropClampsARectangleReachingPastTheWork) {
  Numbered(6, 5, 10, 20);
  gRotCentre[0] = 3.0;
  gXyzCutTopZ = 1000;
  gXyzCutBottomZ = -1;
  SaveWorkSnapshot();
  // Reaches left of and below the work: only its nodes 0..2 x 0..2 stay.
  ASSERT_EQ(CropWork(5, 18, 12, 21.95), WORK_EDIT_DONE);
  EXPECT_EQ(gGridCountX, 3);
  EXPECT_EQ(gGridCountY, 3);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 10);
  EXPECT_DOUBLE_EQ(gWorkOriginY, 20);
  EXPECT_DOUBLE_EQ(gRotCentre[0], 3.0);
  for (int row = 0; row < 3; row++)
    for (int col = 0; col < 3; col++) EXPECT_EQ(H(col, row), col + 10.0f * row) << col << "," << row;

  // Past the far side too; a rectangle outside the work changes nothing.
  ResetGridTestState();
  Numbered(6, 5, 10, 20);
  SaveWorkSnapshot();
  ASSERT_EQ(CropWork(13, 22, 99, 99), WORK_EDIT_DONE);
  EXPECT_EQ(gGridCountX, 3);
  EXPECT_EQ(gGridCountY, 3);
  EXPECT_EQ(H(2, 2), 45.0f);
  EXPECT_EQ(CropWork(50, 50, 60, 60), WORK_EDIT_NOTHING);
  EXPECT_EQ(CropWork(14, 22, 14.05, 24), WORK_EDIT_NOTHING);  // one column
  EXPECT_EQ(gGridCountX, 3);
}

TEST_F(WorkEdit, CropThenCutsInZUnlessTheRangeHoldsTheNewTop) {
  Numbered(6, 5, 0, 0);
  gXyzCutTopZ = 20;
  gXyzCutBottomZ = -1;  // the bottom
  SaveWorkSnapshot();
  ASSERT_EQ(CropWork(1, 1, 4, 3), WORK_EDIT_DONE);
  EXPECT_EQ(H(0, 0), 11.0f);
  EXPECT_EQ(H(3, 1), 20.0f);  // was 24
  EXPECT_EQ(A(3, 1), 0);
  EXPECT_EQ(H(3, 2), 20.0f);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 20.0);
}

// A basic model and a stop point are held node for node on the grid: an
// edit or an undo that moves the nodes lets them go, so that the model is
// read again onto the new nodes instead of giving another node's height and
// no run stops at a cell the user never picked; one that keeps the nodes
// keeps them.
TEST_F(WorkEdit, WhatIsHeldOnTheNodesIsLetGoWhenTheNodesMove) {
  struct Case {
    const char *name;
    void (*edit)();
    bool kept;
  };
  static const Case kCases[] = {
      {"crop", [] { CropWork(1, 1, 4, 3); }, false},
      {"thinning", [] { CoarsenWorkGrid(); }, false},
      {"mirror in X",
       [] {
         gRotateMirrorKind = 4;
         RotateMirrorWork();
       },
       false},
      {"undo of a crop, the model read again after it",
       [] {
         CropWork(1, 1, 4, 3);
         ASSERT_EQ(EnsureBasicModelGrid(), 1);
         SwapWorkSnapshot();
       },
       false},
      {"undo of a move",
       [] {
         gMoveWorkKind = 1;
         gMoveWorkAmount[0] = 5;
         MoveWork();
         ASSERT_EQ(EnsureBasicModelGrid(), 1);
         SwapWorkSnapshot();
       },
       false},
      {"Z cut over the whole work", [] { CutAtZValue(); }, true},
      {"undo of a Z cut",
       [] {
         CutAtZValue();
         SwapWorkSnapshot();
       },
       true},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    ResetGridTestState();
    gKeepReferenceLayer = 1;
    Numbered(6, 5, 0, 0);
    gXyzCutTopZ = 20;
    gXyzCutBottomZ = -1;
    gThinCount = 2;
    ASSERT_EQ(EnsureBasicModelGrid(), 1);
    gWatchedCellIndex = 7;  // node (1, 1)
    SaveWorkSnapshot();
    c.edit();
    EXPECT_EQ(gBasicHeights != nullptr, c.kept);
    EXPECT_EQ(gWatchedCellIndex, c.kept ? 7 : gGridCellCount + 1);
    FreeBasicModelGrid();
  }
}

// Where a machine point lands: (x, y) turned or mirrored by kind.
static void Turn(int kind, double x, double y, double *tx, double *ty) {
  switch (kind) {
    case 1: *tx = -y, *ty = x; break;
    case 2: *tx = -x, *ty = -y; break;
    case 3: *tx = y, *ty = -x; break;
    case 4: *tx = -x, *ty = y; break;
    default: *tx = x, *ty = -y; break;
  }
}

TEST_F(WorkEdit, RotationAndMirrorMoveEveryNodeWithItsMaterial) {
  struct Case {
    int kind, nx, ny;
    double originX, originY, maxX, maxY;
  } cases[] = {
      {1, 3, 5, -22, 10, -20, 14}, {2, 5, 3, -14, -22, -10, -20}, {3, 3, 5, 20, -14, 22, -10},
      {4, 5, 3, -14, 20, -10, 22}, {5, 5, 3, 10, -22, 14, -20},
  };
  for (int reference : {1, 0}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " reference " << reference);
      ResetGridTestState();
      gKeepReferenceLayer = reference;
      Numbered(5, 3, 10, 20);  // X 10..14, Y 20..22
      std::vector<float> before(gHeights, gHeights + 15);
      std::vector<uint8_t> attrs(gCellAttrs, gCellAttrs + 15);
      SaveWorkSnapshot();
      gRotateMirrorKind = c.kind;
      ASSERT_EQ(RotateMirrorWork(), WORK_EDIT_DONE);
      EXPECT_EQ(gGridCountX, c.nx);
      EXPECT_EQ(gGridCountY, c.ny);
      EXPECT_EQ(gGridLastX, c.nx - 1);
      EXPECT_DOUBLE_EQ(gWorkOriginX, c.originX);
      EXPECT_DOUBLE_EQ(gWorkOriginY, c.originY);
      EXPECT_DOUBLE_EQ(gWorkBoxMin[0], c.originX);
      EXPECT_DOUBLE_EQ(gWorkMaxX, c.maxX);
      EXPECT_DOUBLE_EQ(gWorkMaxY, c.maxY);
      EXPECT_DOUBLE_EQ(gWorkBoxMax[1], c.maxY);
      for (int row = 0; row < 3; row++)
        for (int col = 0; col < 5; col++) {
          double x, y;
          Turn(c.kind, 10 + col, 20 + row, &x, &y);
          int tc = (int)std::lround(x - gWorkOriginX), tr = (int)std::lround(y - gWorkOriginY);
          ASSERT_EQ(H(tc, tr), before[row * 5 + col]) << col << "," << row;
          ASSERT_EQ(A(tc, tr), attrs[row * 5 + col]) << col << "," << row;
        }
      for (int i = 0; i < 15; i++) ASSERT_EQ(gCellLineNumbers[i], 0);
    }
  }
}

TEST_F(WorkEdit, TurningThereAndBackRestoresTheWork) {
  Numbered(101, 51, -3, 7);
  std::vector<float> before(gHeights, gHeights + gGridCellCount);
  std::vector<uint8_t> attrs(gCellAttrs, gCellAttrs + gGridCellCount);
  SaveWorkSnapshot();
  gRotateMirrorKind = 1;
  ASSERT_EQ(RotateMirrorWork(), WORK_EDIT_DONE);
  EXPECT_EQ(gGridCountX, 51);
  EXPECT_EQ(gGridCountY, 101);
  EXPECT_EQ(gGridCellCount, 51 * 101);
  // The row and wall buffers follow the exchanged sides.
  EXPECT_EQ(gGridAllocX, 51);
  EXPECT_EQ(gGridAllocY, 101);
  // Old (col, row) is new column lastY - row, new row col.
  EXPECT_EQ(H(50 - 3, 20), before[3 * 101 + 20]);
  SaveWorkSnapshot();
  gRotateMirrorKind = 3;
  ASSERT_EQ(RotateMirrorWork(), WORK_EDIT_DONE);
  EXPECT_EQ(gGridCountX, 101);
  EXPECT_DOUBLE_EQ(gWorkOriginX, -3);
  EXPECT_DOUBLE_EQ(gWorkOriginY, 7);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 97);
  for (int i = 0; i < gGridCellCount; i++) {
    ASSERT_EQ(gHeights[i], before[i]) << i;
    ASSERT_EQ(gCellAttrs[i], attrs[i]) << i;
    ASSERT_EQ(gCellLineNumbers[i], 0) << i;
  }
  gRotateMirrorKind = 6;
  EXPECT_EQ(RotateMirrorWork(), WORK_EDIT_NOTHING);
  EXPECT_EQ(gHeights[5], before[5]);
}

TEST_F(WorkEdit, MoveByAnAmountOrToAMinimum) {
  Numbered(3, 2, 10, 20);  // heights 0..12, base and bottom -1, top 12
  gWorkBoxMax[2] = 12;
  SaveWorkSnapshot();
  gMoveWorkKind = 1;
  gMoveWorkAmount[0] = 1, gMoveWorkAmount[1] = 2, gMoveWorkAmount[2] = 3;
  MoveWork();
  EXPECT_DOUBLE_EQ(gWorkOriginX, 11);
  EXPECT_DOUBLE_EQ(gWorkOriginY, 22);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 13);
  EXPECT_DOUBLE_EQ(gWorkBoxMax[1], 23);
  EXPECT_DOUBLE_EQ(gWorkBaseZ, 2);
  EXPECT_DOUBLE_EQ(gWorkBottomZ, 2);
  EXPECT_DOUBLE_EQ(gWorkBoxMin[2], 2);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 15);
  EXPECT_DOUBLE_EQ(gWorkBoxMax[2], 15);
  EXPECT_EQ(H(2, 1), 15.0f);
  EXPECT_EQ(A(2, 1), 1 + 2 + 16);
  EXPECT_EQ(gCellLineNumbers[5], 105);

  SaveWorkSnapshot();
  gMoveWorkKind = 2;
  gMoveWorkMinimum[0] = -5, gMoveWorkMinimum[1] = -6, gMoveWorkMinimum[2] = 1;
  MoveWork();
  EXPECT_DOUBLE_EQ(gWorkOriginX, -5);
  EXPECT_DOUBLE_EQ(gWorkMaxY, -5);
  EXPECT_DOUBLE_EQ(gWorkBaseZ, 1);
  EXPECT_DOUBLE_EQ(gWorkBottomZ, 1);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 14);  // 1 - 2 + 15
  EXPECT_EQ(H(0, 0), 2.0f);         // 3 - 1
  EXPECT_EQ(H(2, 1), 14.0f);

  // A minimum at the bottom only moves the origin.
  SaveWorkSnapshot();
  gMoveWorkMinimum[0] = 0, gMoveWorkMinimum[1] = 0, gMoveWorkMinimum[2] = 1;
  MoveWork();
  EXPECT_DOUBLE_EQ(gWorkOriginX, 0);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 14);
  EXPECT_EQ(H(2, 1), 14.0f);
}

TEST_F(WorkEdit, TurnOverMirrorsAndPutsTheTopTenAboveTheBase) {
  // A flat block of height 30 on base -5 turns into 5 everywhere.
  Flat(4, 3, 30.0f);
  gWorkBaseZ = gWorkBottomZ = -5.0;
  ASSERT_EQ(TurnWorkOver(1), WORK_EDIT_DONE);
  for (int i = 0; i < 12; i++) ASSERT_EQ(gHeights[i], 5.0f) << i;
  EXPECT_DOUBLE_EQ(gWorkTopZ, 30.0);  // not lowered

  struct Case {
    int kind, mark, pen, direction;
    uint8_t attr;  // of every cell, from 0xFF
  } cases[] = {{1, 0, 0, 0, 0x00}, {2, 1, 0, 0, 0x01}, {1, 0, 1, 0, 0x0E}, {2, 0, 0, 1, 0xF0}, {1, 1, 1, 1, 0xFF}};
  for (int reference : {1, 0}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " reference " << reference);
      ResetGridTestState();
      gKeepReferenceLayer = reference;
      Numbered(3, 2, 0, 0);  // heights 0 1 2 / 10 11 12, base -1
      for (int i = 0; i < 6; i++) gCellAttrs[i] = 0xFF;
      gTurnOverKeepMark = c.mark;
      gTurnOverKeepPen = c.pen;
      gTurnOverKeepDirection = c.direction;
      ASSERT_EQ(TurnWorkOver(c.kind), WORK_EDIT_DONE);
      // t = (12 - 1 + 10) - h = 21 - h at the mirrored node.
      for (int row = 0; row < 2; row++)
        for (int col = 0; col < 3; col++) {
          int tc = c.kind == 1 ? 2 - col : col, tr = c.kind == 2 ? 1 - row : row;
          EXPECT_EQ(H(tc, tr), 21.0f - (col + 10.0f * row)) << col << "," << row;
          EXPECT_EQ(A(tc, tr), c.attr);
          EXPECT_EQ(gCellLineNumbers[tr * 3 + tc], 0);
        }
      EXPECT_DOUBLE_EQ(gWorkTopZ, 21.0);
    }
  }
  EXPECT_EQ(TurnWorkOver(0), WORK_EDIT_NOTHING);
}

TEST_F(WorkEdit, MergeHigherNeverLowersAndLowerNeverRaises) {
  struct Case {
    int priority;
    float merge[4];
    float want[4];
    int changed;
    double top;
  } cases[] = {
      {1, {7, 3, MODEL_NO_DATA, 5}, {7, 5, 5, 5}, 1, 7},
      {1, {4, 3, 2, MODEL_NO_DATA}, {5, 5, 5, 5}, 0, 5},
      // Lower wins, but merge heights below the base (-1) never count.
      {-1, {7, 3, -2, MODEL_NO_DATA}, {5, 3, 5, 5}, 1, 5},
      {-1, {1, 2, 3, 4}, {1, 2, 3, 4}, 1, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "priority " << c.priority << " merge " << c.merge[0]);
    ResetGridTestState();
    free(gMergeHeights);
    Flat(2, 2, 5.0f);
    for (int i = 0; i < 4; i++) gCellAttrs[i] = 0x21, gCellLineNumbers[i] = 8;
    gWorkBaseZ = gWorkBottomZ = -1.0;
    gMergeHeights = (float *)malloc(4 * sizeof(float));
    for (int i = 0; i < 4; i++) gMergeHeights[i] = c.merge[i];
    ASSERT_EQ(MergeHeightGrid(c.priority), WORK_EDIT_DONE);
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(gHeights[i], c.want[i]) << i;
      bool took = c.want[i] != 5.0f;
      EXPECT_EQ(gCellAttrs[i], took ? 0 : 0x21) << i;
      EXPECT_EQ(gCellLineNumbers[i], took ? 0 : 8) << i;
    }
    EXPECT_EQ(gWorkState, c.changed ? WORK_STATE_MODIFIED : WORK_STATE_UNIFORM);
    EXPECT_DOUBLE_EQ(gWorkTopZ, c.top);
    EXPECT_DOUBLE_EQ(gWorkBoxMax[2], c.top);
  }
  free(gMergeHeights);
  gMergeHeights = nullptr;
  EXPECT_EQ(MergeHeightGrid(1), WORK_EDIT_NOTHING);
}
