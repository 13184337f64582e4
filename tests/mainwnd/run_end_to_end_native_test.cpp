// A small real program through the run driver: a 50 x 50 x 20 block, a D10
// flat mill and a D6 ball with a tool change, a pocket by lines, a circle by
// G02 and a ramp. The heights at chosen nodes were worked out by hand from
// the tool shapes; one thread and four give the same grid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/batch_job.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "run_test_support.h"
#include "work/cut_step.h"

namespace {

const char kProgram[] =
    "G90G17\n"
    "T1M06\n"
    "G00X10.Y10.Z5.\n"
    "G01Z-2.F500.\n"
    "G01X40.\n"
    "G01Y20.\n"
    "G01X10.\n"
    "G00Z5.\n"
    "T2M06\n"
    "G00X35.Y38.\n"
    "G01Z-1.F300.\n"
    "G02X35.Y38.I-10.J0.\n"
    "G00Z5.\n"
    "G00X5.Y45.\n"
    "G01Z0.\n"
    "G01X45.Z-9.\n"
    "G00Z5.\n"
    "M30\n";

class RunEndToEndTest : public RunFixture {
 protected:

  // Cuts the program with `threads` bands and returns the heights. With
  // workers, the system lets at most startLimit of them start.
  std::vector<float> RunWithThreads(int threads, bool workers = false, int startLimit = -1) {
    PrepareBlockRun(51, threads);
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    DefineRunTool(2, TOOL_KIND_BALL, 6.0f, 3.0f);
    WriteWholeFile("e2e.nc", kProgram);
    strcpy(gNcFilePath, "e2e.nc");
    if (workers) {
      EXPECT_EQ(AllocCutBands(), 1);
      // Every step shared; with fewer workers the run's own choice of which
      // steps to share (which must not change the cut either).
      if (startLimit < 0) gCutMinThreadWorkNs = 0;
      gCutWorkerStartLimit = startLimit;
    }
    HandleRunCommand(IDM_RUN_RESULT);
    FreeCutBands();
    gCutMinThreadWorkNs = 8000;
    gCutWorkerStartLimit = -1;
    return std::vector<float>(gHeights, gHeights + gGridCellCount);
  }
  static float At(const std::vector<float> &h, int x, int y) { return h[y * 51 + x]; }
};

TEST_F(RunEndToEndTest, CutsTheProgramAndLeavesTheToolAtItsLastPosition) {
  std::vector<float> one = RunWithThreads(1);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(gCurrentToolNo, 2);
  EXPECT_DOUBLE_EQ(gControlPoint[0], 45.0);
  EXPECT_DOUBLE_EQ(gControlPoint[1], 45.0);
  EXPECT_DOUBLE_EQ(gControlPoint[2], 5.0);
  struct Node {
    int x, y;
    float z;
    const char *why;
  } nodes[] = {
      {25, 10, -2.0f, "on the first pocket line"},
      {25, 14, -2.0f, "4 mm from the line, inside the D10 flat"},
      {5, 26, 0.0f, "6 mm above and 5 mm left of the pocket corner, 13 mm from the circle"},
      {44, 12, -2.0f, "4.5 mm from the pocket corner (40, 10), inside the D10 flat"},
      {46, 15, 0.0f, "6 mm right of the pocket's X40 side, outside the D10 flat"},
      {35, 38, -1.0f, "ball tip at the start and end of the circle"},
      {25, 38, 0.0f, "circle centre, 10 mm from the path"},
      {45, 45, -9.0f, "ball tip at the end of the ramp"},
      {0, 0, 0.0f, "far corner"},
  };
  for (const Node &n : nodes) EXPECT_FLOAT_EQ(At(one, n.x, n.y), n.z) << n.why;
  // On the flanks of the ball (R3) the height is centre Z - sqrt(9 - d^2) at
  // distance d from the nearest centre on the path; here d = 2 from a point
  // where the path is lowest: -6 - sqrt(5) and 2 - sqrt(5).
  const double sqrt5 = 2.2360679775;
  EXPECT_NEAR(At(one, 45, 43), -6.0 - sqrt5, 1e-4) << "2 mm beside the end of the ramp";
  EXPECT_NEAR(At(one, 47, 45), -6.0 - sqrt5, 1e-4) << "2 mm beyond the end of the ramp";
  EXPECT_NEAR(At(one, 37, 38), 2.0 - sqrt5, 1e-4) << "2 mm outside the circle at its start";
  std::vector<float> four = RunWithThreads(4);
  EXPECT_EQ(0, memcmp(one.data(), four.data(), one.size() * sizeof(float)));
}

TEST_F(RunEndToEndTest, ThreadsTheSystemRefusesLeaveFewerWorkersAndALogLine) {
  std::vector<float> one = RunWithThreads(1);
  EXPECT_FALSE(FileExists("paxlom.log"));
  std::vector<float> all = RunWithThreads(4, true);
  EXPECT_FALSE(FileExists("paxlom.log"));
  EXPECT_EQ(0, memcmp(one.data(), all.data(), one.size() * sizeof(float)));
  // Workers 0 and 1 start, the third is refused: the caller and two workers.
  std::vector<float> fewer = RunWithThreads(4, true, 2);
  EXPECT_EQ(0, memcmp(one.data(), fewer.data(), one.size() * sizeof(float)));
  std::string log = ReadWholeFile("paxlom.log");
  const std::string line = "Only 3 of 4 cutting threads could be started; the run goes on with 3.\n";
  ASSERT_GE(log.size(), line.size());
  EXPECT_EQ(log.substr(log.size() - line.size()), line);
  EXPECT_EQ(gLogFile, nullptr);
}

}  // namespace
