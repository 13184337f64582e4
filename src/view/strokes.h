// Finishing the work by hand with the mouse. The brush paints the mark bit
// and the spatula strips it (mark strokes); the welding torch adds material,
// the grinder grinds down to the level of its first contact and the sander
// takes off a thin layer (hand tools). A stroke step changes the cells under
// the cursor (the brush, the spatula and the grinder also those between the
// last step and this one), redraws the changed region, appends the point to
// the point list and plays the tool's sound. The sizes are HandToolParams
// (defs/define_settings.h).
//
// The cell arithmetic is here and portable; what needs the window (the
// paint-all menu item, the grinder's cursor) goes through gStrokeHooks,
// which the main window fills.
#ifndef PAXLOM_VIEW_STROKES_H
#define PAXLOM_VIEW_STROKES_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

extern int32_t gStrokeLastCol, gStrokeLastRow;  // cell where the last step ended, -1 none
extern int32_t gBrushPaints;                    // 1 while the brush drags
extern int32_t gDragHera;                       // 1 once a spatula drag has started
extern float gGrinderLevel;                     // GRINDER_LEVEL_UNSET until the first contact
const float GRINDER_LEVEL_UNSET = 999999.0f;

enum HAND_TOOL : int32_t {
  HAND_TOOL_WELDING = 1,
  HAND_TOOL_GRINDER = 2,
  HAND_TOOL_PAPER = 3,
};

// Footprint half width in cells: trunc(width / 2 / pitch), held within
// 0..limit (a width too large for the grid covers the grid).
int32_t StrokeHalfWidth(double width, double pitch, int32_t limit);
// Steps from (c0, r0) to (c, r): max(1, rounded distance).
int32_t StrokeStepCount(int32_t c0, int32_t r0, int32_t c, int32_t r);
// Cell of step i (1..n) of n; step n is (c, r) itself.
void StrokeStepCell(int32_t c0, int32_t r0, int32_t c, int32_t r, int32_t i, int32_t n, int32_t *col, int32_t *row);

// Brush (gBrushWidth) or spatula (gHeraWidth, in MOUSE_MODE_HERA).
void ApplyMarkStroke(WindowHandle hwnd, float width);
// kind HAND_TOOL_*; depth is +gWeldingHeight, -gGrinderDepth or -gPaperDepth.
void ApplyHandToolStroke(WindowHandle hwnd, int kind, float depth, float width);

// Every entry may be null.
struct StrokeHooks {
  void (*enablePaintAll)();     // the menu item IDM_WORK_PAINT_ALL
  void (*showGrinderCursor)();  // the grinder at work
};
extern StrokeHooks gStrokeHooks;

// Dialog 137: the hand tools' heights, depths and widths. Fields in the
// order of HAND_TOOL_FIELD; the pens are not edited there.
enum HAND_TOOL_FIELD : int32_t {
  HAND_FIELD_WELDING_HEIGHT,
  HAND_FIELD_WELDING_WIDTH,
  HAND_FIELD_GRINDER_DEPTH,
  HAND_FIELD_GRINDER_WIDTH,
  HAND_FIELD_PAPER_DEPTH,
  HAND_FIELD_PAPER_WIDTH,
  HAND_FIELD_BRUSH_WIDTH,
  HAND_FIELD_HERA_WIDTH,
  HAND_FIELD_COUNT,
};
void GetHandToolFields(float values[HAND_FIELD_COUNT]);
// The first width that is not above 0 (a tool of no width would do
// nothing, a negative one nothing sensible), or -1 when all are good.
int FindBadHandToolWidth(const float values[HAND_FIELD_COUNT]);
void SetHandToolFields(const float values[HAND_FIELD_COUNT]);
// What the dialog says about a bad width, in the user's language.
const char *HandToolWidthMessage();
// Opens dialog 137 over the owner; 1 after OK (the values stored), 0 after
// Cancel. Natively: 0.
int ShowHandToolParametersDialog(WindowHandle owner);

void ResetStrokeState();

#endif
