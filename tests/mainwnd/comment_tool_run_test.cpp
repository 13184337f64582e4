// Runs with the test pxnccom library that finds tools: a comment in the
// program makes its tool current for the rest of the run, a status of 2 asks
// the comment entry no more, and a tool from the file's first line is kept
// into the run. A 21 x 21 block 1 mm apart with its top at Z0, the table's
// tool a D12 flat; heights worked out by hand from the tools' shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/plugin_loader.h"
#include "defs/define_settings.h"  // gToolDisplay
#include "mainwnd/commands.h"
#include "mainwnd/nc_commands.h"
#include "nc/comment_tools.h"
#include "nc/interpreter.h"
#include "plugin_test_support.h"
#include "run_test_support.h"

namespace {

class CommentToolRunTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    ResetPluginLoaderState();
    ResetCommentToolState();
    ASSERT_TRUE(CopyTestPlugin("pxtest_nccom_tools", folder_, "pxnccom"));
    LoadPluginLibrariesFrom(folder_.c_str());
    InitPluginsAndMenus(nullptr, nullptr, 1);
    ASSERT_NE(gNcComPlugin.module, nullptr);
    PrepareBlockRun(21, 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 12.0f, 0.0f);
    gCurrentToolNo = gInitialToolNo = 1;
    SelectTool(1, 0, 1.0);
  }
  void TearDown() override {
    UnloadPluginLibraries();
    ResetPluginLoaderState();
    ResetCommentToolState();
    RunFixture::TearDown();
  }
  void Run(const char *program) {
    ASSERT_TRUE(WriteWholeFile("p.nc", program));
    snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("p.nc").c_str());
    HandleRunCommand(IDM_RUN_RESULT);
    EXPECT_EQ(gNcErrorCode, 0);
  }
  float At(int x, int y) const { return gHeights[y * 21 + x]; }
};

// The flat D12 runs from X4 to X8 at Z-1, then the comment's ball D6 (a
// T-THROW of corner 3) to X16. At (14, 12) the ball, 2 mm off its path, is
// sqrt(9 - 4) above its tip; the flat's last circle about (8, 10) ends 6 mm
// out, short of it.
TEST_F(CommentToolRunTest, CommentToolCutsTheRestOfTheProgram) {
  Run("G00X4.Y10.Z5.\nG01Z-1.F100.\nX8.\n(TOOL D6 R3 L40)\nX16.\nG00Z5.\nM30\n");
  EXPECT_EQ(gTempTool, 1);
  EXPECT_EQ(gCurrentToolNo, 0);
  const ToolRecord &t = gToolRecords[0];
  EXPECT_EQ(t.kind, TOOL_KIND_BALL);
  EXPECT_FLOAT_EQ(t.cornerCentreHeight, 3.0f);
  EXPECT_STREQ(t.name, "Comment tool");
  EXPECT_EQ(gToolPens[0], 2);
  EXPECT_FLOAT_EQ(gToolLengths[0].length, 40.0f);
  EXPECT_FLOAT_EQ(At(6, 15), -1.0f);  // 5 mm off the flat's path
  EXPECT_FLOAT_EQ(At(14, 10), -1.0f);
  EXPECT_NEAR(At(14, 12), 2.0 - std::sqrt(5.0), 1e-4);
  EXPECT_FLOAT_EQ(At(14, 14), 0.0f);
  EXPECT_EQ(PluginLog(gNcComPlugin.module), "INIT TOOL TOOLLEN");
}

// "ONCE" gives the status 2: the second comment is not asked for a tool.
TEST_F(CommentToolRunTest, StatusTwoKeepsTheFirstCommentTool) {
  Run("(TOOL D6 R3 ONCE)\nG00X4.Y10.Z5.\nG01Z-1.F100.\n(TOOL D12 R0)\nX16.\nG00Z5.\nM30\n");
  EXPECT_EQ(gToolRecords[0].kind, TOOL_KIND_BALL);
  EXPECT_FLOAT_EQ(gCurTool.diameter, 6.0f);
  EXPECT_NEAR(At(10, 12), 2.0 - std::sqrt(5.0), 1e-4);
  EXPECT_EQ(PluginLog(gNcComPlugin.module), "INIT TOOL TOOLLEN TOOLLEN");
}

// The file's tool, a D8 flat, is taken when the file is (as NC selection
// does) and cuts the run: 5 mm off the path is beyond its 4 mm radius, not
// the table tool's 6.
TEST_F(CommentToolRunTest, FileToolIsKeptIntoTheRun) {
  const char program[] = "(TOOL D8 R0)\nG00X4.Y10.Z5.\nG01Z-1.F100.\nX16.\nG00Z5.\nM30\n";
  ASSERT_TRUE(WriteWholeFile("p.nc", program));
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("p.nc").c_str());
  DefineToolFromPluginFile();
  EXPECT_EQ(gTempToolKept, 1);
  EXPECT_EQ(gTempToolIsFileTool, 1);
  EXPECT_EQ(gToolRecords[0].kind, TOOL_KIND_FLAT);
  gNcComEnabled = 0;  // the run's own comment asks nothing now
  Run(program);
  EXPECT_EQ(gCurrentToolNo, 0);
  EXPECT_FLOAT_EQ(gCurTool.diameter, 8.0f);
  EXPECT_FLOAT_EQ(At(10, 13), -1.0f);
  EXPECT_FLOAT_EQ(At(10, 15), 0.0f);
  EXPECT_EQ(PluginLog(gNcComPlugin.module), "INIT TOOLF");
}

// NC selection takes the file's tool and, with a work model and the tool
// shown, draws it at the control point; a second selection first drops the
// temporary tool of the first.
TEST_F(CommentToolRunTest, SelectionTakesTheFileToolAndRedrawsIt) {
  static int redrawn;
  redrawn = 0;
  gCommandHooks = CommandHooks{};
  gCommandHooks.redrawToolAtControlPoint = [] { redrawn++; };
  ASSERT_TRUE(WriteWholeFile("p.nc", "(TOOL D8 R0)\nG00X4.Y10.Z5.\nM30\n"));
  ASSERT_TRUE(WriteWholeFile("q.nc", "G00X4.Y10.Z5.\nM30\n"));
  gNcFileGiven = 1;
  gWorkFileGiven = 1;
  for (int display : {1, 0}) {
    gToolDisplay = display;
    snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("p.nc").c_str());
    intptr_t result = -1;
    ASSERT_TRUE(DispatchMainCommand(nullptr, IDM_NC_SELECT, 0, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(gTempToolIsFileTool, 1);
    EXPECT_FLOAT_EQ(gToolRecords[0].diameter, 8.0f);
  }
  EXPECT_EQ(redrawn, 1);
  // A file without a tool: the first file's tool is gone.
  gToolDisplay = 1;
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("q.nc").c_str());
  intptr_t result = -1;
  ASSERT_TRUE(DispatchMainCommand(nullptr, IDM_NC_SELECT, 0, &result));
  EXPECT_EQ(gTempToolIsFileTool, 0);
  EXPECT_EQ(gTempToolKept, 0);
  EXPECT_EQ(redrawn, 2);  // drawn again: the table's tool
  gCommandHooks = CommandHooks{};
  gNcFileGiven = gWorkFileGiven = 0;
}

}  // namespace
