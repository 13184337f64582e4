// A cutting run fed by the test read plug-in: its path records are cut like
// an NC program's moves, its tool and start point are taken, and the run and
// the data check open and close it. Heights worked out by hand from the
// tools: a 21 x 21 block 1 mm apart, top Z0; the path plunges at (4, 5) to
// Z-3 and runs along X to (16, 5).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../resources/resource.h"
#include "app/plugin_loader.h"
#include "nc/data_check.h"
#include "nc/interpreter.h"
#include "nc/comment_tools.h"  // gTempTool
#include "nc/nc_source.h"      // gPluginPathRecord
#include "plugin_test_support.h"
#include "run_test_support.h"

namespace {

const char kRecords[] =
    "2 0 4 5 15 0\n"
    "3 1 4 5 -3 300\n"
    "4 1 16 5 -3 300\n"
    "5 0 16 5 15 0\n";

class ReadPluginRunTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    ResetPluginLoaderState();
    ASSERT_TRUE(CopyTestPlugin("pxtest_read", folder_, "pxread"));
    LoadPluginLibrariesFrom(folder_.c_str());
    InitPluginsAndMenus(nullptr, nullptr, 1);
    ASSERT_NE(gReadPlugins[0].module, nullptr);
    PrepareBlockRun(21, 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 6.0f, 0.0f);
    gCurrentToolNo = 1;
    SelectTool(1, 0, 1.0);
    gReadPluginIndex = 0;
    snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("p.pth").c_str());
  }
  void TearDown() override {
    UnloadPluginLibraries();
    ResetPluginLoaderState();
    RunFixture::TearDown();
  }
  float At(int x, int y) const { return gHeights[y * 21 + x]; }
};

TEST_F(ReadPluginRunTest, PathRecordsAreCutWithTheCurrentTool) {
  // The first record changes to tool 1 (motion 1000 + T).
  ASSERT_TRUE(WriteWholeFile("p.pth", std::string("1 1001 0 0 0 0\n") + kRecords));
  HandleRunCommand(IDM_RUN_RESULT);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(gCurrentToolNo, 1);
  struct Node {
    int x, y;
    float z;
    const char *why;
  } nodes[] = {
      {10, 5, -3.0f, "on the path"},
      {10, 3, -3.0f, "2 mm beside it, inside the D6 flat"},
      {10, 1, 0.0f, "4 mm beside it"},
      {2, 5, -3.0f, "2 mm behind the plunge"},
      {0, 5, 0.0f, "4 mm behind the plunge"},
      {20, 5, 0.0f, "4 mm beyond the end"},
  };
  for (const Node &n : nodes) EXPECT_FLOAT_EQ(At(n.x, n.y), n.z) << n.why;
  EXPECT_DOUBLE_EQ(gControlPoint[0], 16.0);
  EXPECT_DOUBLE_EQ(gControlPoint[2], 15.0);
  EXPECT_EQ(gNcLineCounter, 5);  // the records' own line numbers
  // The progress window counts the records first; the last PATH finds none.
  EXPECT_EQ(PluginLog(gReadPlugins[0].module),
            "SUFFIX PATHCOLOR INIT KIND TOTALBLOCK OPEN TOOL STARTPOINT PATH PATH PATH PATH PATH PATH CLOSE");
}

// A ball D6 (corner 3) from the file's head and a start point high above.
TEST_F(ReadPluginRunTest, ThePluginsToolAndStartPointAreTaken) {
  ASSERT_TRUE(WriteWholeFile("p.pth", std::string("TOOL 1 6 3 30\nSTART 0 0 40\n") + kRecords));
  HandleRunCommand(IDM_RUN_RESULT);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(gTempTool, 1);
  EXPECT_EQ(gCurrentToolNo, 0);
  EXPECT_EQ(gToolRecords[0].kind, TOOL_KIND_BALL);
  EXPECT_FLOAT_EQ(gToolRecords[0].cornerCentreHeight, 3.0f);
  EXPECT_STREQ(gToolRecords[0].name, "Plug-in tool");
  EXPECT_EQ(gToolPens[0], 3);
  EXPECT_DOUBLE_EQ(gRunStartPoint[2], 40.0);
  // 2 mm beside the path the ball's centre (Z0) is sqrt(9 - 4) above its surface.
  EXPECT_FLOAT_EQ(At(10, 5), -3.0f);
  EXPECT_NEAR(At(10, 3), -std::sqrt(5.0), 1e-4);
  EXPECT_FLOAT_EQ(At(10, 2), 0.0f);
}

// A record whose position no machine reaches, or whose feed is no number,
// ends the run and the data check with the NC error at its line: taken, it
// cut nothing from there on and the run ended as if all was right. So does
// a motion code that is no move (0-3) and no tool change (1000 on): the run
// cut it as a line that the report's extents left out, and a NURBS code
// comes without its curve.
TEST_F(ReadPluginRunTest, RecordsThatAreNoSoundNumbersEndTheRunWithAnNcError) {
  const char *bad[] = {"3 1 1e300 5 -3 300\n", "3 1 16 5 -3 1e400\n", "3 2 16 5 -3 300 1e300 5 -3\n",
                       "3 4 16 5 -3 300\n",    "3 -1 16 5 -3 300\n",  "3 999 16 5 -3 300\n",
                       "3 132 16 5 -3 300\n"};
  for (const char *record : bad) {
    for (int i = 0; i < 21 * 21; i++) gHeights[i] = 0.0f;
    ResetHeightMap();
    gControlPoint[0] = gControlPoint[1] = 0.0;
    gControlPoint[2] = 50.0;
    gNcErrorCode = 0;
    gPluginPathRecord = PluginPathRecord{};  // the plug-in leaves a centre it does not read as it was
    ASSERT_TRUE(WriteWholeFile("p.pth", std::string("2 1 4 5 -3 300\n") + record + "4 1 16 5 -3 300\n"));
    HandleRunCommand(IDM_RUN_RESULT);
    EXPECT_EQ(gNcErrorCode, NC_ERROR_PATH_RECORD) << record;
    EXPECT_EQ(gNcLineCounter, 3) << record;
    EXPECT_FLOAT_EQ(At(4, 5), -3.0f) << record;  // the plunge before it is cut
    EXPECT_FLOAT_EQ(At(12, 5), 0.0f) << record;  // nothing after it
    gNcErrorCode = 0;
    RunDataCheckScan(nullptr);
    EXPECT_EQ(gNcErrorCode, NC_ERROR_PATH_RECORD) << record;
  }
  gNcErrorCode = 0;
}

TEST_F(ReadPluginRunTest, DataCheckOpensAndClosesThePlugin) {
  ASSERT_TRUE(WriteWholeFile("p.pth", kRecords));
  RunDataCheckScan(nullptr);
  EXPECT_EQ(gNcErrorCode, 0);
  std::string log = PluginLog(gReadPlugins[0].module);
  EXPECT_NE(log.find("OPEN"), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 5), "CLOSE") << log;
  EXPECT_DOUBLE_EQ(gRunStatistics.length2, 18.0 + 12.0) << "a plunge of 18 and a cut of 12";
}

}  // namespace
