// Stand-ins for the hand tools and the mark strokes (welding, grinder,
// sander, brush, spatula) that the mouse modes call, until they land.
#ifndef PAXLOM_MAINWND_PENDING_STROKES_H
#define PAXLOM_MAINWND_PENDING_STROKES_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

extern int32_t gBrushPaints;  // 1 while the brush drags
extern int32_t gDragHera;     // 1 once a spatula drag has started
extern float gGrinderLevel;   // 999999: not captured yet

// The popup offers a hand-tool mode: 1 when it may be chosen. Stand-in: the
// user is told that the hand tools are not there yet, and 0.
int OfferHandToolMode(int mode);

// Never reached while no hand-tool mode can be chosen.
void ApplyHandToolStroke(WindowHandle hwnd, int kind, float depth, float width);
void ApplyMarkStroke(WindowHandle hwnd, float width);

#endif
