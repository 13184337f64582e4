// The tool browser (dialog 214): one pot of the magazine in the large view
// with the pots around it in two rows, stepped with the mouse, the wheel and
// the "<<" / ">>" buttons. The layout, the stepping and what a click hits
// are here and tested natively; tool_browser_win.cpp is the dialog.
#ifndef PAXLOM_APP_TOOL_BROWSER_H
#define PAXLOM_APP_TOOL_BROWSER_H

#include <cstdint>

#include "view/view_state.h"  // ScreenRect

enum : int32_t {
  TOOL_BROWSER_COLUMNS = 11,
  TOOL_BROWSER_STRIP_COLUMNS = 5,  // pots either side of the shown one
  TOOL_BROWSER_TIMER = 5,
};

// Client-rectangle layout, from the right edge: column c (1 = rightmost)
// has an upper cell (the pot c before the shown one) and a lower cell (c
// after); the pot box between the rows in the middle column, the buttons
// beside it.
struct ToolBrowserLayout {
  ScreenRect picture;
  ScreenRect upper[TOOL_BROWSER_COLUMNS + 1], lower[TOOL_BROWSER_COLUMNS + 1];  // 1-based
  ScreenRect potBox, backButton, forwardButton;
};
extern ToolBrowserLayout gToolBrowserLayout;

// Auto-repeat of a held "<<" (-1) or ">>" (+1), 0 when none; its ticks.
extern int32_t gToolBrowserRepeat, gToolBrowserTicks;
// What the next WM_PAINT draws: 0 everything, 1 or 2 that part of the panel.
extern int32_t gToolBrowserPaintMode;

// Computes the layout and puts the panel's rectangles in place.
void LayOutToolBrowser(const ScreenRect &client);

// The pot after (+1) or before (-1) pot, round the magazine of gMaxToolUsed.
int NeighbourPot(int pot, int direction);
// One step of gInitialToolNo and the pot strip repainted.
void StepToolBrowser(int direction);
// count steps, delayMs apart (the strip is repainted after each).
void StepToolBrowserTimes(int count, int direction, uint32_t delayMs);
// "1-st": the direction that reaches pot 1 sooner, 0 when it is shown.
int FirstPotDirection(int pot, int maxTool);
// Steps until pot 1 is shown, delayMs apart.
void StepToFirstPot(uint32_t delayMs);

enum ToolBrowserHitKind : int32_t {
  BROWSER_HIT_NONE,
  BROWSER_HIT_PICTURE,
  BROWSER_HIT_UPPER,  // column: steps backwards
  BROWSER_HIT_LOWER,  // column: steps forwards
  BROWSER_HIT_POT,
  BROWSER_HIT_BACK,
  BROWSER_HIT_FORWARD,
};
struct ToolBrowserHit {
  ToolBrowserHitKind kind;
  int column;
};
ToolBrowserHit HitToolBrowser(int x, int y);

// A click into the picture: the large view's next zoom step.
void CycleSilhouetteMode();
// Steps of a wheel turn: delta / 120, one notch for a smaller turn.
int WheelSteps(int delta);

enum ToolBrowserTimerAction : int32_t { BROWSER_TIMER_WAIT, BROWSER_TIMER_REARM, BROWSER_TIMER_STEP };
// One tick of timer 5: at tick 5 re-armed at 50 ms, from tick 6 a step.
ToolBrowserTimerAction ToolBrowserTimerTick();

// The pot box: the shown pot's tool becomes current when it differs from
// it, is defined and no run is cutting or paused. 1 when it did.
int TakeShownTool();

// 0 while a run is cutting or paused: the run's own message pump hands the
// browser's clicks over, and the run must keep its tool and its table.
int ToolBrowserMayChangeTool();

// Repaints the whole panel when the browser is open.
void RepaintToolBrowser();

void ResetToolBrowserState();

#endif
