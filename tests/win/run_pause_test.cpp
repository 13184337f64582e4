// A paused run in the real main window procedure: a small program run with
// a stop option, the run-wait timer blinking, and the G and escape keys
// posted to the window.
#include <windows.h>

#include <cstring>

#include "../../resources/resource.h"
#include "../work/grid_test_support.h"
#include "app/command_line.h"
#include "app/progress.h"
#include "app/startup.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "main_class_support.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_pause.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "pump_test_support.h"
#include "test_support.h"
#include "view/input_state.h"
#include "view/shade_gdi.h"  // gViewDcHdc
#include "view/view_state.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

namespace {

class RunPauseWinTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetTestMainWindow("PXPAUSETEST");
    ResetSettingsState();
    ResetControllerState();
    ResetNcSourceState();
    ResetRunState();
    ResetRunPauseState();
    gProgressBar = 0;
    gSoundOn = 0;
    window_ = CreateWindowExA(0, "PXPAUSETEST", "", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480, nullptr, nullptr,
                              (HINSTANCE)gInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    gMainWindow = window_;
    ASSERT_EQ(BuildGrid(11, 11, 1.0), 1);
    gWorkTopZ = 0.0;
    ResetHeightMap();
    gWorkState = WORK_STATE_UNIFORM;
    gStopOption = 3;  // SINGLE
  }
  void TearDown() override {
    if (gBlockHeld) EndPausedRun(0);
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    ResetRunState();
    ResetRunPauseState();
    ResetCommandLineState();
    ScratchFolderTest::TearDown();
  }
  void StartRun(const char *program) {
    WriteWholeFile("p.nc", program);
    strcpy(gNcFilePath, "p.nc");
    PostMessageA(window_, WM_COMMAND, IDM_RUN_REAL, 0);
    PumpFor(50);
  }
  void PostKey(WPARAM key) {
    PostMessageA(window_, WM_KEYDOWN, key, 0);
    PumpFor(50);
  }
  HWND window_ = nullptr;
};

TEST_F(RunPauseWinTest, SingleBlockPausesBlinksAndGoContinues) {
  StartRun("G01X1.\nG01X2.\n");
  ASSERT_EQ(gBlockHeld, 1);
  EXPECT_EQ(gRunMode, RUN_MODE_REAL);
  EXPECT_EQ(gRunWaitTimerId, (uintptr_t)TIMER_RUN_WAIT);
  EXPECT_EQ(gRunPaused, 0);
  // A waiting run holds no window DC: each pause would keep one more.
  EXPECT_EQ(gViewDcHdc, nullptr);
  // The first 500 ms tick lights it; a busy machine may deliver it late.
  for (int waited = 0; waited < 5000 && !gRunPaused; waited += 50) PumpFor(50);
  EXPECT_EQ(gRunPaused, 1);

  PostKey('G');  // cuts X1. and pauses before X2.
  EXPECT_EQ(gBlockHeld, 1);
  EXPECT_EQ(gControlPoint[0], 1.0);
  EXPECT_EQ(gRunPaused, 0);  // a new pause starts unlit
}

TEST_F(RunPauseWinTest, SingleBlockPausesBeforeEveryBlock) {
  StartRun("G01X1.\nG01X2.\nG01X3.\n");
  int pauses = 0;
  while (gBlockHeld && pauses < 10) {
    ++pauses;
    PostKey('G');
  }
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
}

TEST_F(RunPauseWinTest, WaitFileHoldsTheRunUntilItIsDeleted) {
  gStopOption = 0;
  gWaitMCodeCount = 1;
  gWaitMCodes[0] = 100;
  strcpy(gWaitFileNames[0], "waitfile");
  StartRun("G01X1.\nM100\nG01X2.\nG01X3.\n");
  ASSERT_EQ(gBlockHeld, 1);
  EXPECT_EQ(gWaitFilePending, 1);
  EXPECT_TRUE(FileExists("waitfile"));
  PostKey('G');  // ignored while the file is awaited
  PostKey(VK_ESCAPE);
  EXPECT_EQ(gBlockHeld, 1);
  ASSERT_EQ(RemoveFile("waitfile"), 1);
  PumpFor(300);
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
}

// A paused run goes on with its work: the undo key (the snapshot swapped in
// under it) and the backup key (the snapshot the run took replaced by the
// half-run work) wait until the run has ended, as they do while it runs.
TEST_F(RunPauseWinTest, UndoAndBackupKeysLeaveAPausedRunItsWork) {
  ResetWorkGridState();
  gKeepReferenceLayer = 1;
  ASSERT_EQ(BuildGrid(11, 11, 1.0), 1);
  gWorkTopZ = 0.0;
  ResetHeightMap();
  gWorkState = WORK_STATE_UNIFORM;
  gControlPoint[0] = gControlPoint[1] = gControlPoint[2] = 0.0;
  SaveWorkSnapshot();
  StartRun("G01X1.\nG01X2.\n");
  PostKey('G');  // X1. done, paused before X2.
  ASSERT_EQ(gBlockHeld, 1);
  ASSERT_EQ(gControlPoint[0], 1.0);
  PostKey('C');
  EXPECT_EQ(gControlPoint[0], 1.0);
  PostKey('B');
  PostKey('G');
  ASSERT_EQ(gBlockHeld, 0);
  EXPECT_EQ(gControlPoint[0], 2.0);
  // The undo after the run goes back to where the run started.
  PostKey('C');
  EXPECT_EQ(gControlPoint[0], 0.0);
}

TEST_F(RunPauseWinTest, EscapeEndsThePausedRunOfAnExitingJob) {
  gExitAfterRun = 1;
  StartRun("G01X1.\nG01X2.\n");
  ASSERT_EQ(gBlockHeld, 1);
  PostKey(VK_ESCAPE);
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gRunWaitTimerId, 0u);
  EXPECT_EQ(gExitCode, -1);
  EXPECT_EQ(gViewDcHdc, nullptr);
  PumpFor(700);  // the timer is gone: no blinking
  EXPECT_EQ(gRunPaused, 0);
}

}  // namespace
