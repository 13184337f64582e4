// The view counts the display nodes of a side in 16 bits: a work with more
// than 32767 nodes on a side is refused where it would be defined or loaded,
// with the limit in the message, and the work that was there stays as it
// was. A side of exactly 32767 nodes is taken and drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "../work/grid_test_support.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/settings.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/work_commands.h"
#include "test_support.h"
#include "view/view_state.h"
#include "work/dmf.h"
#include "work/work_grid.h"
#include "work_command_support.h"

namespace {

void Discard(void *, uint32_t, uintptr_t, intptr_t) {}
const CommandSink kDiscard = {Discard, nullptr};

class GridSideLimitTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetWorkCommandTestState();
    gDmfDir[0] = 0;
    gWindowSink = &kDiscard;
  }
  void TearDown() override {
    gWindowSink = nullptr;
    gLoadTilt = 0;
    ResetWorkGridState();
    ScratchFolderTest::TearDown();
  }
  static void Load() {
    intptr_t result = 0;
    EXPECT_TRUE(DispatchMainCommand(nullptr, IDM_WORK_LOAD, 0, &result));
  }
  static void GiveBox(double x, double y, double pitch) {
    gWorkPitchSetting = pitch;
    gWorkBoxMin[0] = gWorkBoxMin[1] = 0;
    gWorkBoxMin[2] = -5;
    gWorkBoxMax[0] = x;
    gWorkBoxMax[1] = y;
    gWorkBoxMax[2] = 0;
    gWorkFilePath[0] = 0;
    gWorkFileGiven = 1;
  }
  static void GiveFile(const std::string &path, int tilted) {
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", path.c_str());
    gWorkFileGiven = 1;
    gLoadTilt = tilted;
    gLoadTiltAxis = 2;  // about Z by 0 degrees: the same grid
    gLoadTiltCentre[0] = gLoadTiltCentre[1] = gLoadTiltCentre[2] = 0;
    gLoadTiltAngle = 0;
    gLoadTiltSin = 0;
    gLoadTiltCos = 1;
  }
};

TEST_F(GridSideLimitTest, AWiderWorkIsRefusedWithTheLimitAndTheWorkStays) {
  // 40,001 x 3 nodes at pitch 0.01, as a file.
  ASSERT_EQ(BuildGrid(40001, 3, 0.01), 1);
  gWorkTopZ = 1.0;
  ResetHeightMap();
  ASSERT_EQ(SaveDmfFile(Path("wide.dmf").c_str()), 1);
  ResetWorkGridState();

  struct Case {
    const char *name;
    int file, tilted;
  } cases[] = {
      {"box 400 x 0.02 at pitch 0.01", 0, 0},
      {"DMF of 40,001 x 3", 1, 0},
      {"the same DMF turned on loading", 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorkGridState();
    // The current work: 4 x 3 nodes at pitch 1 with one node cut.
    GiveBox(3, 2, 1.0);
    Load();
    ASSERT_EQ(gGridCountX, 4);
    gHeights[5] = -2.0f;
    gWorkState = WORK_STATE_MODIFIED;
    ClearRecordedMessageBoxes();

    if (c.file) {
      GiveFile(Path("wide.dmf"), c.tilted);
    } else {
      GiveBox(400, 0.02, 0.01);
    }
    Load();
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Work Size");
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Too many nodes on one side of the work (at most 32767).");
    EXPECT_EQ(gGridCountX, 4);
    EXPECT_EQ(gGridCountY, 3);
    EXPECT_DOUBLE_EQ(gWorkPitch, 1.0);
    EXPECT_DOUBLE_EQ(gWorkOriginX, 0.0);
    EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
    EXPECT_FLOAT_EQ(gHeights[5], -2.0f);
  }
}

TEST_F(GridSideLimitTest, ASideOfExactly32767NodesIsTakenAndItsWallsCounted) {
  // 327.66 / 0.01 + 1.5 = 32767.5: 32767 nodes.
  GiveBox(327.66, 0.02, 0.01);
  Load();
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  ASSERT_EQ(gGridCountX, 32767);
  EXPECT_EQ(gGridCountY, 3);
  ComputeDrawStep(0);
  EXPECT_EQ(gDisplayCols, 32767);
  EXPECT_EQ(gFrontWallPointCount, 32769);  // the top edge and two bottom corners
  EXPECT_EQ(gSideWallPointCount, 5);
}

}  // namespace
