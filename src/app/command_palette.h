// The command palette: a modeless strip of twenty buttons that send the
// view keys to the main window. Which key a button sends and whether the
// next pick must skip the cell under the cursor is decided here (tested
// natively); the dialog is command_palette_win.cpp, created by the main
// window at start.
#ifndef PAXLOM_APP_COMMAND_PALETTE_H
#define PAXLOM_APP_COMMAND_PALETTE_H

enum { PALETTE_BUTTON_COUNT = 20 };

struct PaletteButton {
  int control;  // dialog control id
  char key;     // virtual key sent to the main window
};
// In the order of the label table (gCommandMenuLabels[1..20]).
extern const PaletteButton kPaletteButtons[PALETTE_BUTTON_COUNT];

// The key the button sends, or 0 when the control is none of them. Sets
// gPickFromPalette for every key but B and C: the view keys then pick no
// cell under the cursor, which lies outside the view on the palette.
int PressPaletteButton(int control);

#endif
