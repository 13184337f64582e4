// The origin popup: where the origin of the control coordinates (the work
// offset in force) lies in machine coordinates. Its texts are made here
// (tested natively); the popup is origin_popup_win.cpp, opened by a right
// click near the work-origin axes and closed by the next click.
#ifndef PAXLOM_APP_ORIGIN_POPUP_H
#define PAXLOM_APP_ORIGIN_POPUP_H

#include <cstddef>

#include "view/view_state.h"  // WindowHandle

struct OriginPopupTexts {
  const char *heading;  // above the state line
  const char *state;    // same as the machine origin, or not
  const char *labels[3];
  char values[3][32];   // "%9.3f"
  const char *footer;
};

// The texts for a work offset, in English or Japanese.
void MakeOriginPopupTexts(const double offset[3], int english, OriginPopupTexts *out);

// Creates the popup at a screen point and shows it; its window, or null.
WindowHandle OpenBasisPointPopup(WindowHandle owner, int screenX, int screenY);

#endif
