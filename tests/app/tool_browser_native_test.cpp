// The tool browser's layout, hit areas and stepping round the magazine,
// worked out by hand for a 560 x 180 client: columns 560 / 11 + 1 = 51
// wide from the right, rows 5..75 and 105..175 (180 / 12 = 15 either side of
// 90), the picture 5..115 (2 x 180 / 3 - 5).
#include "app/tool_browser.h"

#include <gtest/gtest.h>

#include "app/command_line.h"  // gBatchMode
#include "defs/current_tool.h"
#include "defs/tool_test_support.h"
#include "mainwnd/run_driver.h"  // gRunBusy
#include "nc/comment_tools.h"
#include "nc/nc_source.h"
#include "view/tool_panel.h"
#include "view/tool_panel_record.h"

namespace {

bool Same(const ScreenRect &a, const ScreenRect &b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ToolBrowser : public testing::Test {
 protected:
  void SetUp() override {
    ResetToolGlobals();
    ResetToolBrowserState();
    ResetToolPanelState();
    gBatchMode = 0;
    gTempTool = 0;
    gBlockHeld = 0;
    gMaxMagazine = 20;
    ASSERT_EQ(AllocateToolTables(), 1);
    gMaxToolUsed = 20;
    ClearRecordedToolOps();
    SetToolPanelWindowForTests(1);
    LayOutToolBrowser(ScreenRect{0, 0, 560, 180});
  }
  void TearDown() override {
    SetToolPanelWindowForTests(0);
    ClearRecordedToolOps();
    ResetToolBrowserState();
    ResetToolPanelState();
    ResetToolGlobals();
    gBlockHeld = 0;
  }
  // Every repaint of the strip draws the four arcs of the pot marker.
  static int StripRepaints() {
    int arcs = 0;
    for (const RecordedToolOp &op : GetRecordedToolOps()) arcs += op.op == TOOL_OP_ARC;
    return arcs / 4;
  }
  void Define(int n) {
    ToolRecord &t = gToolRecords[n];
    t.defined = 1;
    t.kind = TOOL_KIND_FLAT;
    t.diameter = 10;
  }
};

TEST_F(ToolBrowser, LayoutPutsThePotsRoundTheShownOne) {
  const ToolBrowserLayout &l = gToolBrowserLayout;
  EXPECT_TRUE(Same(l.picture, ScreenRect{5, 5, 115, 175}));
  EXPECT_TRUE(Same(gToolPanelViewRect, l.picture));
  EXPECT_TRUE(Same(l.potBox, ScreenRect{407, 77, 458, 103}));
  EXPECT_TRUE(Same(l.backButton, ScreenRect{356, 77, 407, 103}));
  EXPECT_TRUE(Same(l.forwardButton, ScreenRect{458, 77, 509, 103}));
  struct Slot {
    int slot;
    ScreenRect rect;
  } slots[] = {
      {4, {509, 5, 560, 75}},     // one before: upper cell of column 1
      {0, {305, 5, 356, 75}},     // five before: column 5
      {5, {407, 77, 458, 103}},   // the shown pot: the pot box
      {6, {509, 105, 560, 175}},  // one after: lower cell of column 1
      {10, {305, 105, 356, 175}},
  };
  for (const Slot &s : slots) EXPECT_TRUE(Same(gToolPanelSlotRects[s.slot], s.rect)) << s.slot;
}

TEST_F(ToolBrowser, ClicksHitTheirArea) {
  struct Case {
    int x, y;
    ToolBrowserHitKind kind;
    int column;
  } cases[] = {
      {10, 10, BROWSER_HIT_PICTURE, 0},  {114, 174, BROWSER_HIT_PICTURE, 0}, {115, 100, BROWSER_HIT_NONE, 0},
      {530, 20, BROWSER_HIT_UPPER, 1},   {559, 74, BROWSER_HIT_UPPER, 1},    {320, 150, BROWSER_HIT_LOWER, 5},
      {356, 110, BROWSER_HIT_LOWER, 4},  {355, 110, BROWSER_HIT_LOWER, 5},   {420, 90, BROWSER_HIT_POT, 0},
      {370, 90, BROWSER_HIT_BACK, 0},    {470, 90, BROWSER_HIT_FORWARD, 0},  {530, 90, BROWSER_HIT_NONE, 0},
      {200, 20, BROWSER_HIT_NONE, 8},    // columns past five do nothing
      {530, 176, BROWSER_HIT_NONE, 0},
  };
  for (const Case &c : cases) {
    ToolBrowserHit hit = HitToolBrowser(c.x, c.y);
    EXPECT_EQ(hit.kind, c.kind) << c.x << "," << c.y;
    if (c.kind != BROWSER_HIT_NONE || c.column) {
      EXPECT_EQ(hit.column, c.column) << c.x << "," << c.y;
    }
  }
}

TEST_F(ToolBrowser, StepsWrapRoundTheMagazine) {
  struct Case {
    int pot, direction, next;
  } cases[] = {{1, -1, 20}, {20, 1, 1}, {5, 1, 6}, {5, -1, 4}, {2, -1, 1}, {19, 1, 20}};
  for (const Case &c : cases) EXPECT_EQ(NeighbourPot(c.pot, c.direction), c.next) << c.pot << " " << c.direction;

  gInitialToolNo = 1;
  StepToolBrowser(-1);  // "<<" from pot 1
  EXPECT_EQ(gInitialToolNo, 20);
  EXPECT_EQ(StripRepaints(), 1);
  ClearRecordedToolOps();
  StepToolBrowserTimes(3, 1, 0);  // a lower cell of column 3
  EXPECT_EQ(gInitialToolNo, 3);
  EXPECT_EQ(StripRepaints(), 3);
}

TEST_F(ToolBrowser, FirstGoesTheShorterWayToPotOne) {
  struct Case {
    int pot, direction, steps;
  } cases[] = {
      {15, 1, 6},   // 16 17 18 19 20 1
      {5, -1, 4},   // 4 3 2 1
      {10, -1, 9},  // 20 - 10 is not below 10
      {11, 1, 10},
      {1, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FirstPotDirection(c.pot, 20), c.direction) << c.pot;
    gInitialToolNo = c.pot;
    ClearRecordedToolOps();
    StepToFirstPot(0);
    EXPECT_EQ(gInitialToolNo, 1) << c.pot;
    EXPECT_EQ(StripRepaints(), c.steps) << c.pot;
  }
}

TEST_F(ToolBrowser, WheelTimerAndZoomSteps) {
  struct Case {
    int delta, steps;
  } cases[] = {{120, 1}, {240, 2}, {-360, -3}, {60, 1}, {-30, -1}, {0, 0}, {250, 2}};
  for (const Case &c : cases) EXPECT_EQ(WheelSteps(c.delta), c.steps) << c.delta;

  ToolBrowserTimerAction expected[] = {BROWSER_TIMER_WAIT, BROWSER_TIMER_WAIT,  BROWSER_TIMER_WAIT, BROWSER_TIMER_WAIT,
                                       BROWSER_TIMER_REARM, BROWSER_TIMER_STEP, BROWSER_TIMER_STEP};
  for (int i = 0; i < 7; i++) EXPECT_EQ(ToolBrowserTimerTick(), expected[i]) << "tick " << i + 1;
  gToolBrowserTicks = 1000;
  EXPECT_EQ(ToolBrowserTimerTick(), BROWSER_TIMER_STEP);
  EXPECT_EQ(gToolBrowserTicks, 200);

  int modes[3];
  for (int &m : modes) {
    CycleSilhouetteMode();
    m = gSilhouetteMode;
  }
  EXPECT_EQ(modes[0], 1);
  EXPECT_EQ(modes[1], 2);
  EXPECT_EQ(modes[2], 0);
}

TEST_F(ToolBrowser, PotBoxTakesOnlyADefinedOtherTool) {
  Define(3);
  Define(7);
  ASSERT_EQ(SelectTool(3, 0, 0), 1);
  gCurrentToolNo = 3;

  gInitialToolNo = 9;  // not defined
  EXPECT_EQ(TakeShownTool(), 0);
  EXPECT_EQ(gCurrentToolNo, 3);

  gInitialToolNo = 3;  // already current
  EXPECT_EQ(TakeShownTool(), 0);

  // A paused run, and a cutting one whose pump hands the click over, keep
  // their tool; so does the table the browser's "Change" would read.
  gInitialToolNo = 7;
  struct Run {
    int32_t busy, held;
  } runs[] = {{0, 1}, {1, 0}, {1, 1}};
  for (const Run &r : runs) {
    gRunBusy = r.busy;
    gBlockHeld = r.held;
    EXPECT_EQ(ToolBrowserMayChangeTool(), 0) << r.busy << r.held;
    EXPECT_EQ(TakeShownTool(), 0) << r.busy << r.held;
    EXPECT_EQ(gCurrentToolNo, 3);
  }
  gRunBusy = gBlockHeld = 0;
  EXPECT_EQ(ToolBrowserMayChangeTool(), 1);
  EXPECT_EQ(TakeShownTool(), 1);
  EXPECT_EQ(gCurrentToolNo, 7);
}

}  // namespace
