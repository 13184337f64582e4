// The main window's window-independent rules: view rectangle, size changes,
// the resize settle, auto start, tool window places, the change-watch gate
// and the re-posted wheel message.
#include <vector>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "mainwnd/main_window.h"
#include "test_support.h"
#include "view/picking.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetMainWindowState();
    ResetViewState();
    ResetWorkGridState();
    ResetCommandLineState();
    gBatchMode = 0;
    gFitOnResize = 0;
  }
  // An 800 x 600 client area beside the default panel.
  static void SizeClient(int width, int height) {
    gClientRect = ScreenRect{0, 0, width, height};
    ComputeViewRect();
  }
};

TEST_F(MainWindowTest, ViewLiesRightOfThePanelAndBelowItsNcLine) {
  SizeClient(800, 600);
  EXPECT_EQ(gViewRect.left, 140);
  EXPECT_EQ(gViewRect.top, 15);
  EXPECT_EQ(gViewRect.right, 800);
  EXPECT_EQ(gViewRect.bottom, 600);
}

TEST_F(MainWindowTest, ResizeWithoutWorkRecentresButArmsNoTimer) {
  SizeClient(800, 600);
  EXPECT_EQ(ApplyViewSize(0, 1000), 0);
  EXPECT_EQ(gViewWidth, 660);
  EXPECT_EQ(gViewHeight, 585);
  EXPECT_EQ(gViewCentreX, 470);  // (140 + 800) / 2
  EXPECT_EQ(gViewCentreY, 307);  // (15 + 600) / 2, truncated
  EXPECT_DOUBLE_EQ(gScreenCentre[0], 470.5);
  EXPECT_DOUBLE_EQ(gScreenCentre[1], 307.5);
  EXPECT_EQ(gResizePending, 0);
}

TEST_F(MainWindowTest, ResizeWithWorkArmsTheSettleTimerOnce) {
  gWorkState = 1;
  SizeClient(800, 600);
  EXPECT_EQ(ApplyViewSize(0, 1000), VIEW_SIZE_ARM_SETTLE);
  EXPECT_EQ(gResizePending, 1);
  EXPECT_EQ(gLastResizeTick, 1000u);
  SizeClient(810, 600);
  EXPECT_EQ(ApplyViewSize(0, 1030), 0);  // already armed
  EXPECT_EQ(gLastResizeTick, 1030u);
}

TEST_F(MainWindowTest, MinimiseAndRestoreToTheSameSizeOnlyRepaintsThePanel) {
  gWorkState = 1;
  SizeClient(800, 600);
  ApplyViewSize(0, 1000);
  TakeSettledResize(2000);
  gForcePanelPaint = 0;
  // Minimised: the client shrinks, the old view size is remembered.
  SizeClient(0, 0);
  EXPECT_EQ(ApplyViewSize(1, 3000), VIEW_SIZE_ICONIC);
  EXPECT_EQ(gIconicViewSize[0], 660);
  EXPECT_EQ(gIconicViewSize[1], 585);
  gViewCentreX = -7;  // shows whether the centre is recomputed
  SizeClient(800, 600);
  EXPECT_EQ(ApplyViewSize(0, 3100), 0);
  EXPECT_EQ(gForcePanelPaint, 1);
  EXPECT_EQ(gViewCentreX, -7);
  EXPECT_EQ(gResizePending, 0);
  EXPECT_EQ(gIconicViewSize[0], 0);
  EXPECT_EQ(gIconicViewSize[1], 0);
}

TEST_F(MainWindowTest, BurstOfResizesSettlesOnceBetween350And400MsAfterTheLast) {
  gWorkState = 1;
  // Size changes at 1000, 1120 and 1230 ms; the 50 ms timer is armed by the
  // first and ticks at 1050, 1100, ...
  const uint32_t changes[] = {1000, 1120, 1230};
  size_t next = 0;
  int settles = 0;
  uint32_t settledAt = 0;
  bool armed = false;
  for (uint32_t t = 1000; t <= 3000; t += 10) {
    if (next < 3 && t == changes[next]) {
      SizeClient(700 + (int)next * 10, 500);
      if (ApplyViewSize(0, t) & VIEW_SIZE_ARM_SETTLE) armed = true;
      next++;
    }
    if (armed && t > 1000 && (t - 1000) % 50 == 0 && TakeSettledResize(t)) {
      settles++;
      settledAt = t;
      armed = false;  // the handler kills the timer
    }
  }
  EXPECT_EQ(settles, 1);
  EXPECT_EQ(settledAt, 1600u);  // first tick more than 350 ms after 1230
  EXPECT_EQ(gResizePending, 0);
  EXPECT_EQ(gRerender, 1);
  EXPECT_EQ(gForcePanelPaint, 1);
}

TEST_F(MainWindowTest, SettleRuleHoldsAcrossTheTickCounterWrap) {
  gLastResizeTick = 0xFFFFFF00u;
  gResizePending = 1;
  EXPECT_EQ(TakeSettledResize(0x10u), 0);  // 272 ms later
  EXPECT_EQ(gResizePending, 1);
  EXPECT_EQ(TakeSettledResize(0x100u), 1);  // 512 ms later
  EXPECT_EQ(gResizePending, 0);
}

TEST_F(MainWindowTest, AutoStartIsArmedOnceByTheRightMessage) {
  struct Case {
    int pending, batch, fromPaint;
    int delay, pendingAfter;
  } cases[] = {
      {1, 0, 1, 10, 0},  // first interactive paint
      {1, 0, 0, 0, 1},   // an interactive size change waits for the paint
      {1, 1, 0, 100, 0}, // first batch size change
      {1, 1, 1, 0, 1},   // a batch paint does not start the job
      {0, 0, 1, 0, 0},   {0, 1, 0, 0, 0},
  };
  for (const Case &c : cases) {
    gAutoStartPending = c.pending;
    gBatchMode = c.batch;
    SCOPED_TRACE(testing::Message() << "pending " << c.pending << " batch " << c.batch << " paint " << c.fromPaint);
    EXPECT_EQ(TakeAutoStartDelay(c.fromPaint), c.delay);
    EXPECT_EQ(gAutoStartPending, c.pendingAfter);
  }
  gAutoStartPending = 1;
  gBatchMode = 1;
  EXPECT_EQ(TakeAutoStartDelay(0), 100);
  EXPECT_EQ(TakeAutoStartDelay(0), 0);
}

TEST_F(MainWindowTest, ToolWindowsSitAtTheLowerRightCorner) {
  ScreenRect w = {100, 50, 900, 650};
  gFrameBorder = 4;
  gFrameAdjust[0] = 2;
  gFrameAdjust[1] = 7;
  gCommandMenuSize = WindowSize{200, 100};
  gToolBrowserSize = WindowSize{150, 300};
  int32_t pl, pt, bl, bt;
  PlaceToolWindows(&w, &pl, &pt, &bl, &bt);
  EXPECT_EQ(pl, 698);  // 900 - 4 - 200 + 2
  EXPECT_EQ(pt, 548);  // 650 - 4 - 100 + 2
  EXPECT_EQ(bl, 553);  // 900 - 4 - 200 - 150 + 7
  EXPECT_EQ(bt, 348);  // 650 - 4 - 300 + 2
}

TEST_F(MainWindowTest, ChangeWatchRunsOnActivationOnlyWhenCreatedAndIdle) {
  struct Case {
    int created, busy, state, want;
  } cases[] = {
      {1, 0, 1, 1}, {1, 0, 2, 1},  // WA_ACTIVE, WA_CLICKACTIVE
      {1, 0, 0, 0},                // WA_INACTIVE
      {1, 1, 1, 0},                // a file command is taking over a file
      {0, 0, 1, 0},                // still inside WM_CREATE
  };
  for (const Case &c : cases) {
    gWindowCreated = c.created;
    gFileCommandBusy = c.busy;
    EXPECT_EQ(ShouldWatchDefinitions(c.state), c.want) << c.created << c.busy << c.state;
  }
}

TEST_F(MainWindowTest, WheelDriverMessageBecomesAWheelParam) {
  EXPECT_EQ(MakeWheelParam(0xFF88u, 1, 1), 0xFF88000Cu);  // -120 with Ctrl and Shift
  EXPECT_EQ(MakeWheelParam(0x12340078u, 0, 0), 0x00780000u);
  EXPECT_EQ(MakeWheelParam(0x0078u, 1, 0), 0x00780008u);
  EXPECT_EQ(MakeWheelParam(0x0078u, 0, 1), 0x00780004u);
}
}  // namespace
