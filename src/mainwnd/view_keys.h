// The window-free rules of the main window's keys: the view angles that the
// number keys and U and D give, the difference display switch of the L, +
// and - keys, the zoom margins of the W key, the numbered fallback names of
// the view snapshot, and the tool-display command that posts the T key. The
// keys themselves are handled in main_window_keys_win.cpp.
#ifndef PAXLOM_MAINWND_VIEW_KEYS_H
#define PAXLOM_MAINWND_VIEW_KEYS_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// The control point when the work model was last defined or loaded; the I
// key exchanges it with the control point.
extern double gStartControlPoint[3];

// What an angle key did to the view.
enum VIEW_KEY : int32_t {
  VIEW_KEY_NONE = 0,    // nothing changed: no redraw
  VIEW_KEY_APPLY = 1,   // new angles: the view change applies them
  VIEW_KEY_REDRAW = 2,  // the same view, drawn again
};
// The keys 1 to 9 and 0 (as the digit character), U and D on gViewAngleA
// and gViewAngleB, with Ctrl re-applying an unchanged view (gCtrlHeld). A
// key that is none of them gives VIEW_KEY_NONE.
int ApplyAngleKey(int key);

// The difference display shown after the L (both sides), + (plus side) or
// - (minus side) key in "ALWAYS" mode: the side already shown turns it off.
int NextDifferenceShown(int shown, int key);
// The side DrawDifferenceLines draws for those keys: 0, 1, -1.
int DifferenceKeySide(int key);

// The W key zooms only the visible range again when the cursor lies well
// inside the view: strictly inside the view shrunk by half the view over
// the zoom rate on each side.
int IsInsideZoomMargins(int x, int y);

// Saves the view snapshot as "tmp.png", else as "tmp1.png" .. "tmp9.png",
// each tried in turn through save (1 written). 1 with the name written in
// name; 0 when none could be written.
int SaveWithNumberedFallback(int (*save)(const char *name, void *context), void *context, char *name,
                             size_t capacity);

// IDM_TOOL_DISPLAY: the tool display switches as with the T key, which it
// posts.
int HandleToolDisplay(WindowHandle window, int id, intptr_t lParam);

void ResetViewKeyState();

#endif
