// Closing the main window while a run is going on or paused: the run ends as
// the escape key ends it, no report is opened for the user, and the window is
// destroyed only once no command is running any more.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/progress.h"
#include "defs/define_settings.h"
#include "run_test_support.h"

namespace {

std::vector<std::string> gOpened;  // paths handed to the shell
int gEscapeQueries = 0;
int gCloseAtQuery = 0;  // the query at which the close comes; 0 never

// Three cuts along X at Z-1 with a D2 flat on an 11 x 11 block.
const char kProgram[] = "G00X0Y5.Z5.\nG01Z-1.F100.\nG01X3.\nG01X6.\nG01X9.\nG00Z5.\nM30\n";

class RunCloseTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    ResetCommandLineState();
    gOpened.clear();
    gEscapeQueries = 0;
    gCloseAtQuery = 0;
    gCloseRequested = 0;
    gPumpDepth = 0;
  }
  static void InstallHooks() {
    gRunHooks.openWithShell = [](const char *path) { gOpened.push_back(path); };
    // The pump takes the close during the run: the run sees it at its next
    // look at the escape key.
    gRunHooks.isKeyDown = [](int key) -> int {
      if (key == RUN_KEY_ESCAPE && ++gEscapeQueries == gCloseAtQuery) gCloseRequested = 1;
      return 0;
    };
  }
  void TearDown() override {
    gCloseRequested = 0;
    gPumpDepth = 0;
    ResetCommandLineState();
    RunFixture::TearDown();
  }
  void PrepareRun() {
    PrepareBlockRun(11, 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 2.0f, 0.0f);
    gCurrentToolNo = 1;
    SelectTool(1, 0, 1.0);
    gHeightCheck = 1;  // OUTPUT: the result file that a run opens for the user at its end
    strcpy(gLengthReportDir, ".");
    WriteWholeFile("p.nc", kProgram);
    strcpy(gNcFilePath, "p.nc");
    InstallHooks();
  }
  static float At(int x, int y) { return gHeights[y * 11 + x]; }
};

TEST_F(RunCloseTest, CloseDuringARunEndsItAsTheEscapeKeyWithoutOpeningTheResults) {
  struct Case {
    const char *name;
    int command, closeAt, exitAfterRun;
    int closed;
  } cases[] = {
      {"no close: the result file opens", IDM_RUN_REAL, 0, 0, 0},
      {"real run, seen after a cutting step", IDM_RUN_REAL, 3, 0, 1},
      {"result run, seen at the next block", IDM_RUN_RESULT, 4, 0, 1},
      {"a job that ends the program: exit code -1", IDM_RUN_RESULT, 4, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PrepareRun();
    gOpened.clear();
    gEscapeQueries = 0;
    gCloseAtQuery = c.closeAt;
    gExitAfterRun = c.exitAfterRun;
    gExitCode = 0;
    EXPECT_EQ(HandleRunCommand(c.command), 0);
    EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
    EXPECT_EQ(gBlockHeld, 0);
    if (!c.closed) {
      EXPECT_EQ(gOpened.size(), 1u);
      EXPECT_FLOAT_EQ(At(9, 5), -1.0f);
      continue;
    }
    EXPECT_TRUE(gOpened.empty());
    EXPECT_EQ(gCloseRequested, 1) << "the close still waits for the message loop";
    EXPECT_FLOAT_EQ(At(9, 5), 0.0f) << "the last cut was never made";
    EXPECT_EQ(gControlPoint[2], 50.0) << "an aborted run puts the tool back at its start";
    EXPECT_EQ(gExitCode, c.exitAfterRun ? -1 : 0);
    gCloseRequested = 0;
  }
}

TEST_F(RunCloseTest, TheWindowIsDestroyedOnlyWhenNoCommandRuns) {
  struct Case {
    const char *name;
    int busy, pumping, paused, waitPending, exitAfterRun;
    int destroyNow, exitCode;
  } cases[] = {
      {"idle", 0, 0, 0, 0, 0, 1, 0},
      {"inside a running run", 1, 0, 0, 0, 0, 0, 0},
      {"inside the pump of another command", 0, 1, 0, 0, 0, 0, 0},
      {"paused", 0, 0, 1, 0, 0, 1, 0},
      {"paused on a wait-file", 0, 0, 1, 1, 0, 1, 0},
      {"paused in a job that ends the program", 0, 0, 1, 0, 1, 1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetRunTestState();
    InstallHooks();
    gOpened.clear();
    gCloseRequested = 0;
    if (c.paused) {
      PrepareRun();
      gStopOption = 3;  // SINGLE: paused before the first block
      ASSERT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
      ASSERT_EQ(gBlockHeld, 1);
      gWaitFilePending = c.waitPending;
    }
    gExitAfterRun = c.exitAfterRun;
    gExitCode = 0;
    gRunBusy = c.busy;
    gPumpDepth = c.pumping;
    EXPECT_EQ(PrepareMainWindowClose(), c.destroyNow);
    EXPECT_EQ(gCloseRequested, c.destroyNow ? 0 : 1);
    EXPECT_EQ(gBlockHeld, 0) << "a paused run is ended first";
    EXPECT_TRUE(gOpened.empty());
    EXPECT_EQ(gExitCode, c.exitCode);
    gRunBusy = 0;
    gPumpDepth = 0;
  }
}

}  // namespace
