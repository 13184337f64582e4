// The palette's buttons; see command_palette.h.
#include "app/command_palette.h"

#include "../../resources/palette_ids.h"
#include "view/picking.h"  // gPickFromPalette

const PaletteButton kPaletteButtons[PALETTE_BUTTON_COUNT] = {
    {IDC_PALETTE_RESET, 'R'},    {IDC_PALETTE_FIT, 'F'},      {IDC_PALETTE_ZOOM_BOX, 'Z'},
    {IDC_PALETTE_ZOOM_IN, 'W'},  {IDC_PALETTE_ZOOM_OUT, 'S'}, {IDC_PALETTE_TURN_1, '1'},
    {IDC_PALETTE_TURN_2, '2'},   {IDC_PALETTE_TURN_3, '3'},   {IDC_PALETTE_TURN_4, '4'},
    {IDC_PALETTE_MINUS_15, '5'}, {IDC_PALETTE_PLUS_15, '6'},  {IDC_PALETTE_BACK, '7'},
    {IDC_PALETTE_XZ, '8'},       {IDC_PALETTE_YZ, '9'},       {IDC_PALETTE_XY, '0'},
    {IDC_PALETTE_UP, 'U'},       {IDC_PALETTE_DOWN, 'D'},     {IDC_PALETTE_DETAIL, 'P'},
    {IDC_PALETTE_UNDO, 'C'},     {IDC_PALETTE_BACKUP, 'B'},
};

int PressPaletteButton(int control) {
  for (const PaletteButton &button : kPaletteButtons) {
    if (button.control != control) continue;
    // Backup and undo pick nothing, so they leave the flag alone.
    if (button.key != 'B' && button.key != 'C') gPickFromPalette = 1;
    return button.key;
  }
  return 0;
}
