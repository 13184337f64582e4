// The tool browser's layout and stepping; see tool_browser.h.
#include "app/tool_browser.h"

#include "defs/current_tool.h"  // SelectTool
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"  // IsRunInProgress
#include "nc/comment_tools.h"    // gTempTool
#include "port/port.h"
#include "view/tool_panel.h"
#include "work/work_grid.h"  // gWorkPitch

ToolBrowserLayout gToolBrowserLayout = {};
int32_t gToolBrowserRepeat = 0, gToolBrowserTicks = 0;
int32_t gToolBrowserPaintMode = 0;

namespace {

bool Inside(const ScreenRect &r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

void LayOutToolBrowser(const ScreenRect &client) {
  ToolBrowserLayout &l = gToolBrowserLayout;
  l = ToolBrowserLayout{};
  const int width = client.right - client.left, height = client.bottom - client.top;
  l.picture = ScreenRect{client.left + 5, client.top + 5, client.left + 2 * height / 3 - 5, client.bottom - 5};
  const int column = width / TOOL_BROWSER_COLUMNS + 1;
  const int upperBottom = client.top + height / 2 - height / 12;
  const int lowerTop = client.top + height / 2 + height / 12;
  for (int c = 1; c <= TOOL_BROWSER_COLUMNS; c++) {
    int right = client.right - (c - 1) * column, left = right - column;
    l.upper[c] = ScreenRect{left, client.top + 5, right, upperBottom};
    l.lower[c] = ScreenRect{left, lowerTop, right, client.top + height - 5};
  }
  // The pot box spans the middle column between the rows; the buttons are
  // the columns either side of it.
  const int middle = (TOOL_BROWSER_STRIP_COLUMNS + 1) / 2;
  auto band = [&](int c) { return ScreenRect{l.upper[c].left, upperBottom + 2, l.upper[c].right, lowerTop - 2}; };
  l.potBox = band(middle);
  l.backButton = band(middle + 1);
  l.forwardButton = band(middle - 1);

  gToolPanelViewRect = l.picture;
  for (int c = 1; c <= TOOL_BROWSER_STRIP_COLUMNS; c++) {
    gToolPanelSlotRects[TOOL_PANEL_MIDDLE_SLOT - c] = l.upper[c];
    gToolPanelSlotRects[TOOL_PANEL_MIDDLE_SLOT + c] = l.lower[c];
  }
  gToolPanelSlotRects[TOOL_PANEL_MIDDLE_SLOT] = l.potBox;
}

int NeighbourPot(int pot, int direction) {
  const int last = gMaxToolUsed > 0 ? gMaxToolUsed : 1;
  if (direction > 0) return pot >= last ? 1 : pot + 1;
  return pot <= 1 ? last : pot - 1;
}

void StepToolBrowser(int direction) {
  gInitialToolNo = NeighbourPot(gInitialToolNo, direction);
  PaintToolPanel(2);
}

void StepToolBrowserTimes(int count, int direction, uint32_t delayMs) {
  for (int i = 0; i < count; i++) {
    if (i > 0) SleepMilliseconds(delayMs);
    StepToolBrowser(direction);
  }
}

int FirstPotDirection(int pot, int maxTool) {
  if (pot <= 1) return 0;
  return maxTool - pot < pot ? 1 : -1;
}

void StepToFirstPot(uint32_t delayMs) {
  const int direction = FirstPotDirection(gInitialToolNo, gMaxToolUsed);
  if (direction == 0) return;
  // Bounded by the magazine, whatever gInitialToolNo held.
  for (int i = 0; i < gMaxToolUsed + 1 && gInitialToolNo != 1; i++) {
    if (i > 0) SleepMilliseconds(delayMs);
    StepToolBrowser(direction);
  }
}

ToolBrowserHit HitToolBrowser(int x, int y) {
  const ToolBrowserLayout &l = gToolBrowserLayout;
  if (Inside(l.picture, x, y)) return {BROWSER_HIT_PICTURE, 0};
  if (Inside(l.potBox, x, y)) return {BROWSER_HIT_POT, 0};
  if (Inside(l.backButton, x, y)) return {BROWSER_HIT_BACK, 0};
  if (Inside(l.forwardButton, x, y)) return {BROWSER_HIT_FORWARD, 0};
  for (int c = 1; c <= TOOL_BROWSER_COLUMNS; c++) {
    if (Inside(l.upper[c], x, y)) return {c <= TOOL_BROWSER_STRIP_COLUMNS ? BROWSER_HIT_UPPER : BROWSER_HIT_NONE, c};
    if (Inside(l.lower[c], x, y)) return {c <= TOOL_BROWSER_STRIP_COLUMNS ? BROWSER_HIT_LOWER : BROWSER_HIT_NONE, c};
  }
  return {BROWSER_HIT_NONE, 0};
}

void CycleSilhouetteMode() { gSilhouetteMode = (gSilhouetteMode + 1) % 3; }

int WheelSteps(int delta) {
  int steps = delta / 120;
  if (steps == 0 && delta != 0) steps = delta > 0 ? 1 : -1;
  return steps;
}

ToolBrowserTimerAction ToolBrowserTimerTick() {
  gToolBrowserTicks++;
  ToolBrowserTimerAction action = BROWSER_TIMER_WAIT;
  if (gToolBrowserTicks == 5) action = BROWSER_TIMER_REARM;
  if (gToolBrowserTicks >= 6) action = BROWSER_TIMER_STEP;
  if (gToolBrowserTicks > 1000) gToolBrowserTicks = 200;
  return action;
}

int ToolBrowserMayChangeTool() { return !IsRunInProgress(); }

int TakeShownTool() {
  const int n = gInitialToolNo;
  if (!ToolBrowserMayChangeTool() || !gToolRecords || n == gCurrentToolNo || n < 0 || n > gMaxMagazine) return 0;
  if (!gToolRecords[n].defined) return 0;
  gCurrentToolNo = n;
  SelectTool(n, 1, 0);
  SelectTool(n, 0, gWorkPitch);
  return 1;
}

void RepaintToolBrowser() { PaintToolPanel(3); }

void ResetToolBrowserState() {
  gToolBrowserLayout = ToolBrowserLayout{};
  gToolBrowserRepeat = gToolBrowserTicks = 0;
  gToolBrowserPaintMode = 0;
}
