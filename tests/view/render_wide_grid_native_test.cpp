// A work of 32767 x 3 nodes, the widest the view counts, drawn in full
// detail: every display column is projected and the front wall's outline
// (the top edge at every column and the two bottom corners) is drawn whole.
#include <gtest/gtest.h>

#include "render_test_support.h"
#include "view/render_record.h"
#include "view/view_state.h"

namespace {

class RenderWideGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
  }
};

TEST_F(RenderWideGridTest, TheWidestGridIsProjectedAndItsWallsDrawnWhole) {
  ASSERT_EQ(BuildBlockScene({GRID_SIDE_MAX, 3, 0.01, 0.0, -5.0, 315, 45, {140, 15, 940, 615}}), 1);
  ComputeDrawStep(0);
  ProjectGridToScreen();
  EXPECT_EQ(gDrawBlockCells, 1);
  EXPECT_EQ(gVisibleMaxCol, GRID_SIDE_MAX - 1) << "the whole side is in view";
  ClearRecordedDraws();
  RenderHeightMapShaded(gGridCountX, gGridCountY, gGridCellCount, gGridLastX, gGridLastY);
  int frontWalls = 0;
  for (const RecordedDraw &d : GetRecordedDraws()) {
    if (d.kind != RECORDED_POLYGON) continue;
    EXPECT_TRUE(d.points.size() == (size_t)GRID_SIDE_MAX + 2 || d.points.size() == 5u) << d.points.size();
    frontWalls += d.points.size() == (size_t)GRID_SIDE_MAX + 2;
  }
  EXPECT_EQ(frontWalls, 1);
}

}  // namespace
