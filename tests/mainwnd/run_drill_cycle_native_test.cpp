// Canned cycles cut through the run driver: a 30 x 30 block, a D4 flat mill
// and holes by G81 (G99, a second hole in the same cycle), G83 pecks (G98)
// and a G91 K2 repeat. The hole depths come from the cycle levels worked out
// by hand; nodes 3 mm or more from every hole axis stay at the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../../resources/resource.h"
#include "defs/tool_reader.h"
#include "nc/interpreter.h"
#include "run_test_support.h"

namespace {

const char kProgram[] =
    "G90G17\n"
    "T1M06\n"
    "G00X0Y0Z50.\n"
    "G99G81X10.Y10.Z-5.R2.F100.\n"
    "X20.Z-3.\n"
    "G80\n"
    "G00Z50.\n"
    "G98G83X10.Y20.Z-8.R2.Q3.\n"
    "G80\n"
    "G91G81X5.Y0R-48.Z-4.K2\n"
    "G80\n"
    "M30\n";

class RunDrillCycleTest : public RunFixture {
 protected:
  std::vector<float> Cut(int command) {
    PrepareBlockRun(31, 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 4.0f, 0.0f);
    WriteWholeFile("holes.nc", kProgram);
    strcpy(gNcFilePath, "holes.nc");
    HandleRunCommand(command);
    return std::vector<float>(gHeights, gHeights + gGridCellCount);
  }
  static float At(const std::vector<float> &h, int x, int y) { return h[y * 31 + x]; }
};

TEST_F(RunDrillCycleTest, DrillsEveryHoleToItsBottom) {
  const int commands[] = {IDM_RUN_REAL, IDM_RUN_RESULT};  // pecked, and in one stroke
  for (int command : commands) {
    SCOPED_TRACE(command);
    std::vector<float> h = Cut(command);
    EXPECT_EQ(gNcErrorCode, 0);
    struct Node {
      int x, y;
      float z;
      const char *why;
    } nodes[] = {
        {10, 10, -5.0f, "G81 hole"},
        {11, 10, -5.0f, "1 mm off the G81 hole, inside the D4 flat"},
        {20, 10, -3.0f, "second hole of the cycle with its own bottom"},
        {10, 20, -8.0f, "G83 hole"},
        {10, 21, -8.0f, "1 mm off the G83 hole"},
        {15, 20, -2.0f, "first G91 hole: R 50 - 48, bottom R - 4"},
        {20, 21, -2.0f, "second G91 hole, one increment on"},
        {13, 10, 0.0f, "3 mm from the G81 hole"},
        {15, 10, 0.0f, "between the two G81 holes"},
        {25, 20, 0.0f, "5 mm past the last G91 hole"},
        {0, 0, 0.0f, "the corner below the start"},
    };
    for (const Node &n : nodes) EXPECT_FLOAT_EQ(At(h, n.x, n.y), n.z) << n.why;
    // K2 returns to the initial level at the second hole.
    EXPECT_DOUBLE_EQ(gControlPoint[0], 20.0);
    EXPECT_DOUBLE_EQ(gControlPoint[1], 20.0);
    EXPECT_DOUBLE_EQ(gControlPoint[2], 50.0);
  }
}

// The example shop's drill D8 (tool 4 of examples/atc.ttl, a bottom angle of
// 31 degrees for its 118-degree point) in one G81 hole 10 deep: the tip is the
// lowest point, and the cone rises tan 31° per mm to Z-10 + 4 tan 31° at the
// rim (d = 4); 5 mm from the axis the top stays.
TEST_F(RunDrillCycleTest, ExampleShopDrillLeavesItsTipLowest) {
  PrepareBlockRun(31, 1);
  snprintf(gToolTablePath, sizeof gToolTablePath, "%s", TestDataPath("../../examples/atc.ttl").c_str());
  ReadToolTable();
  ASSERT_EQ(gToolRecords[4].defined, 1);
  WriteWholeFile("hole.nc", "G90G17\nT4M06\nG00X15.Y15.Z50.\nG98G81X15.Y15.Z-10.R2.F120.\nG80\nM30\n");
  strcpy(gNcFilePath, "hole.nc");
  HandleRunCommand(IDM_RUN_RESULT);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(gCurrentToolNo, 4);
  std::vector<float> h(gHeights, gHeights + gGridCellCount);
  const double tan31 = 0.6008606190275604;
  struct Node {
    int d;
    double z;
  } nodes[] = {{0, -10.0}, {1, -10 + tan31}, {2, -10 + 2 * tan31}, {4, -10 + 4 * tan31}, {5, 0.0}};
  for (const Node &n : nodes) {
    EXPECT_NEAR(At(h, 15 + n.d, 15), n.z, 1e-4) << "d = " << n.d;
    EXPECT_NEAR(At(h, 15, 15 - n.d), n.z, 1e-4) << "d = " << n.d << " along Y";
  }
  EXPECT_EQ(*std::min_element(h.begin(), h.end()), -10.0f);
}

// Rapids of peck cycles with TOOL CLEARANCE YES on a 20 x 20 block at pitch
// 0.5 (clearance sqrt(4.5^2 + 0.0625) - 4 = 0.507 for the D8 drill, point
// 118 degrees: bottom angle 31). A peck's re-approach runs down the hole the
// drill has just come up; the nodes of the hole's wall ring (4 < r <= 4.507,
// still at the top) lie inside the clearance, so only a rapid that enters
// material, or one beside a wall that another tool left, may raise ALARM 1.
class RunPeckClearanceTest : public RunFixture {
 protected:
  void Run(const char *program, int clearanceMode, double reapproachGap) {
    PrepareBlockRun(41, 1);
    ASSERT_EQ(BuildGrid(41, 41, 0.5), 1);
    gWorkTopZ = 0.0;
    gWorkBottomZ = -20.0;
    ResetHeightMap();
    gWorkState = WORK_STATE_UNIFORM;
    gMovePitch = 0.5;
    DefineRunTool(1, TOOL_KIND_GENERAL, 8.0f, 0.0f);
    gToolRecords[1].bottomAngle = 31.0f;
    DefineRunTool(2, TOOL_KIND_FLAT, 8.6f, 0.0f);
    gToolClearanceMode = clearanceMode;
    gRapidCutCheck = 1;
    gCycleDepthG73 = 1.0;
    gCycleDepthG83 = reapproachGap;
    gCycleClearances[73] = gCycleClearances[83] = 1.0;
    WriteWholeFile("pecks.nc", program);
    strcpy(gNcFilePath, "pecks.nc");
    HandleRunCommand(IDM_RUN_REAL);
  }
};

TEST_F(RunPeckClearanceTest, OnlyARapidThatMeetsMaterialRaisesTheAlarm) {
  const char *g83 = "G90G17\nT1M06\nG00X10.Y10.Z20.\nG98G83X10.Y10.Z-15.5R2.Q4.F120.\nG80\nG00Z50.\nM30\n";
  const char *g73 = "G90G17\nT1M06\nG00X10.Y10.Z20.\nG98G73X10.Y10.Z-15.5R2.Q4.F120.\nG80\nG00Z50.\nM30\n";
  const char *g73InBlock = "G90G17\nT1M06\nG00X10.Y10.Z20.\nG98G73X10.Y10.Z-15.5R-3.Q4.F120.\nG80\nG00Z50.\nM30\n";
  // A D8.6 flat leaves the wall at r 4.3, the node at r 4.5 on top: inside
  // the drill's clearance, outside the drill.
  const char *widerHole =
      "G90G17\nT2M06\nG00X10.Y10.Z20.\nG99G81X10.Y10.Z-10.R2.F100.\nG80\n"
      "T1M06\nG00X10.Y10.Z20.\nG00Z-5.\nG00Z20.\nM30\n";
  struct Case {
    const char *name;
    const char *program;
    int clearance;
    double gap;
    int alarm;
  } cases[] = {
      {"G83: re-approaches 1 mm above -2, -6, -10, -14", g83, 1, 1.0, 0},
      {"G73: retracts 1 mm, never rapids down", g73, 1, 1.0, 0},
      {"G83 re-approaching 1 mm below the depth reached: cuts the hole's floor", g83, 1, -1.0, 1},
      {"G73 with its R level 3 mm inside the block: the rapid to R cuts", g73InBlock, 1, 1.0, 1},
      {"rapid down a hole another tool left 0.3 mm wider", widerHole, 1, 1.0, 1},
      {"the same without TOOL CLEARANCE", widerHole, 0, 1.0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.program, c.clearance, c.gap);
    EXPECT_EQ(gNcErrorCode, 0);
    EXPECT_EQ(gAlarmCode, c.alarm);
    // A run that ended cleanly drilled the hole; its axis node is at the tip.
    if (c.alarm == 0 && c.program != widerHole) {
      EXPECT_FLOAT_EQ(gHeights[20 * 41 + 20], -15.5f);
    }
  }
}

}  // namespace
