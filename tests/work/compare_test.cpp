// The comparison with the basic model (along Z and along the normal, the
// margin, KEEP SAME COLOR, no-data cells) and the colour growing.
#include "work/compare.h"

#include <vector>

#include "defs/define_settings.h"
#include "grid_test_support.h"
#include "work/model_load.h"
#include "work/offset.h"
#include "work/work_shell.h"

namespace {

class Compare : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetOffsetState();
    gOffsetThreadCount = 0;
    gWorkShellHooks = WorkShellHooks{};
    gDifferenceArea = 1;
    gDifferenceMargin = 0.5;
    gDifferenceDirection = 0;
    gDifferencePenColor = 0;
    gDifferencePen = 1;
    gDifferenceRecolor = 1;
  }
  void TearDown() override {
    FreeBasicModelGrid();
    FreeOffsetBands();
    ResetOffsetState();
    GridTest::TearDown();
  }

  // A grid of nx x 1 nodes at pitch 1 with these work heights over a flat
  // basic model.
  void Row(std::vector<float> work, float basic) {
    ASSERT_EQ(BuildGrid((int)work.size(), 1, 1.0), 1);
    ASSERT_EQ(EnsureBasicModelGrid(), 1);
    for (size_t i = 0; i < work.size(); i++) {
      gHeights[i] = work[i];
      gCellAttrs[i] = 0;
      gBasicHeights[i] = basic;
    }
    gWorkState = WORK_STATE_MODIFIED;
    gCellMarkState = 0;
    mask_.assign(work.size(), 7);
  }
  void Check() { EXPECT_EQ(CompareWithBasicModel(nullptr, mask_.data()), 0); }

  std::vector<int32_t> mask_;
};

}  // namespace

TEST_F(Compare, MarkAndClearOneCell) {
  struct Case {
    int penColor, pen;
    uint8_t before, marked, cleared;
  } cases[] = {
      // pen 3 (code 6): marking keeps bits 0, 4, 5 and 7 and clears bit 6
      {1, 3, 0xFF, 0xB7, 0xFF},  // bit 6 set: the clear leaves it
      {1, 3, 0x40, 0x06, 0x40},
      {1, 3, 0x35, 0x37, 0x35},  // pen 2: left alone by the clear
      {1, 3, 0x37, 0x37, 0x31},
      {0, 3, 0x36, 0x37, 0x36},  // the paint mark alone
      {0, 3, 0x0B, 0x0B, 0x0A},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "pen colour " << c.penColor << " attribute " << (int)c.before);
    gDifferencePenColor = c.penColor;
    gDifferencePen = c.pen;
    gCellMarkState = 0;
    gWorkState = WORK_STATE_UNIFORM;
    uint8_t a = c.before;
    ClearCellCompare(&a);
    EXPECT_EQ(a, c.cleared);
    EXPECT_EQ(gCellMarkState, 0);
    a = c.before;
    MarkCellCompare(&a);
    EXPECT_EQ(a, c.marked);
    EXPECT_EQ(gCellMarkState, 2);
    EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  }
}

TEST_F(Compare, AlongZADifferenceEqualToTheMarginIsNotMarked) {
  struct Case {
    int area;
    std::vector<float> work;
    std::vector<int32_t> marked;
  } cases[] = {
      // basic 1.0, margin 0.5
      {1, {1.5f, 1.75f, 0.5f, 0.25f, 1.0f}, {0, 1, 0, 0, 0}},
      {-1, {1.5f, 1.75f, 0.5f, 0.25f, 1.0f}, {0, 0, 0, 1, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.area);
    Row(c.work, 1.0f);
    gDifferenceArea = c.area;
    for (size_t i = 0; i < c.work.size(); i++) gCellAttrs[i] = 0x31;  // marked before
    Check();
    for (size_t i = 0; i < c.work.size(); i++) {
      EXPECT_EQ(mask_[i], c.marked[i]) << i;
      EXPECT_EQ(gCellAttrs[i], c.marked[i] ? 0x31 : 0x30) << i;
    }
  }
}

TEST_F(Compare, BasicCellsWithoutDataAreNeverMarkedNorCleared) {
  for (int direction : {0, 1}) {
    SCOPED_TRACE(direction);
    Row({9.0f, 9.0f, 9.0f}, 1.0f);
    gDifferenceDirection = direction;
    gBasicHeights[1] = MODEL_NO_DATA;
    gCellAttrs[1] = 0x01;
    Check();
    EXPECT_EQ(mask_[0], 1);
    EXPECT_EQ(mask_[1], 0);
    EXPECT_EQ(gCellAttrs[1], 0x01);
  }
}

TEST_F(Compare, KeepSameColorKeepsTheFirstRunsMarks) {
  for (int recolor : {0, 1}) {
    SCOPED_TRACE(recolor);
    Row({3.0f, 3.0f}, 1.0f);
    gDifferenceRecolor = recolor;
    Check();
    ASSERT_EQ(gCellAttrs[0], 0x01);
    gHeights[0] = 1.25f;  // within the margin now
    Check();
    EXPECT_EQ(mask_[0], 0);
    EXPECT_EQ(gCellAttrs[0], recolor ? 0x00 : 0x01);
    EXPECT_EQ(gCellAttrs[1], 0x01);
  }
}

TEST_F(Compare, AlongTheNormalTheBasicModelIsOffsetByTheMargin) {
  // The last offset edit was horizontal; the check still offsets along the
  // normal: a flat basic model 0 offset by +1 (PLUS) lies at 1, by -1
  // (MINUS) at -1.
  struct Case {
    int area;
    std::vector<float> work;
    std::vector<int32_t> marked;
  } cases[] = {
      {1, {0.75f, 1.25f, 1.0f, -2.0f}, {0, 1, 0, 0}},
      {-1, {-0.75f, -1.25f, -1.0f, 2.0f}, {0, 1, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.area);
    Row(c.work, 0.0f);
    gOffsetDirection = OFFSET_HORIZONTAL;
    gDifferenceDirection = 1;
    gDifferenceArea = c.area;
    gDifferenceMargin = 1.0;
    Check();
    for (size_t i = 0; i < c.work.size(); i++) EXPECT_EQ(mask_[i], c.marked[i]) << i;
    EXPECT_EQ(gOffsetDirection, OFFSET_HORIZONTAL);
  }
}

TEST_F(Compare, NormalCheckEndedByTheEscapeKeyMarksNothing) {
  Row({5.0f, 5.0f, 5.0f, 5.0f}, 0.0f);
  ASSERT_EQ(BuildGrid(2, 2, 1.0), 1);  // two rows, so that the escape ends the offset
  // A new grid lets the basic heights of the old one go.
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  for (int i = 0; i < 4; i++) gBasicHeights[i] = 0.0f;
  gDifferenceDirection = 1;
  gWorkShellHooks.isEscapeDown = [] { return 1; };
  Check();
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(mask_[i], 0) << i;
    EXPECT_EQ(gCellAttrs[i], 0) << i;
  }
}

namespace {

class Grow : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ASSERT_EQ(BuildGrid(9, 9, 1.0), 1);
    for (int i = 0; i < 81; i++) gHeights[i] = 0.0f, gCellAttrs[i] = 0;
    gWorkState = WORK_STATE_MODIFIED;
  }
};

uint8_t &Cell(int col, int row) { return gCellAttrs[row * 9 + col]; }

}  // namespace

TEST_F(Grow, OnAFlatSurfaceEveryCellWithinTheRadiusOfASeed) {
  struct Case {
    double radius;
    int within;  // largest squared distance coloured, in cells
  } cases[] = {{2.0, 4}, {1.5, 2}, {1.0, 1}, {0.5, 0}, {2.9, 8}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.radius);
    for (int i = 0; i < 81; i++) gCellAttrs[i] = 0;
    Cell(4, 4) = 0x06;   // pen 3
    Cell(5, 4) = 0x31;   // paint and cut direction, kept under the pen
    Cell(4, 6) = 0x0A;   // pen 5, replaced
    gCellMarkState = 0;
    DilateColourBySphere(3, c.radius);
    for (int row = 0; row < 9; row++)
      for (int col = 0; col < 9; col++) {
        int d2 = (col - 4) * (col - 4) + (row - 4) * (row - 4);
        int pen = (Cell(col, row) >> 1) & 7;
        EXPECT_EQ(pen, d2 <= c.within ? 3 : (col == 4 && row == 6 ? 5 : 0)) << col << "," << row;
      }
    if (c.within >= 1) {
      EXPECT_EQ(Cell(5, 4), 0x37);
    }
    EXPECT_EQ(gCellMarkState, 0);
  }
}

TEST_F(Grow, TheSphereLeavesOutCellsFarAboveOrBelow) {
  Cell(4, 4) = CELL_ATTR_PENKI;
  gHeights[4 * 9 + 5] = 3.0f;   // a wall next to the seed
  gHeights[4 * 9 + 3] = 1.0f;   // 1 up: inside a sphere of 2
  Cell(4, 3) = 0x0C;            // pen 6 stays a pen
  DilateColourBySphere(DILATE_PENKI, 2.0);
  EXPECT_EQ(Cell(5, 4), 0);
  EXPECT_EQ(Cell(3, 4), CELL_ATTR_PENKI);
  EXPECT_EQ(Cell(4, 3), 0x0D);
  EXPECT_EQ(Cell(4, 2), CELL_ATTR_PENKI);
  EXPECT_EQ(Cell(4, 1), 0);
}

TEST_F(Grow, FromAMaskOfSeeds) {
  std::vector<int32_t> mask(81, 0);
  mask[0] = 1;       // (0, 0)
  mask[8 * 9 + 8] = 1;  // (8, 8)
  Cell(1, 0) = 0x20;
  DilateColourByMask(2, 1.0, mask.data());
  EXPECT_EQ(Cell(0, 0), 0x04);
  EXPECT_EQ(Cell(1, 0), 0x24);
  EXPECT_EQ(Cell(0, 1), 0x04);
  EXPECT_EQ(Cell(1, 1), 0);
  EXPECT_EQ(Cell(8, 7), 0x04);
  EXPECT_EQ(Cell(4, 4), 0);
  DilateColourByMask(DILATE_PENKI, 1.0, mask.data());
  EXPECT_EQ(Cell(1, 0), 0x25);
  EXPECT_EQ(Cell(7, 8), 0x05);
}
