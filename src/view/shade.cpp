// Shade ramp colours from the colour settings. Pure arithmetic; the brushes
// are made from these by shade_gdi.cpp, and the tests check the ramps here.
#include "view/shade.h"

#include "defs/colors.h"
#include "defs/define_settings.h"

int ComputeShadeChannel(int c, int s) {
  if (s < 25) return (int)(c * 0.4 + c * (0.024 * s));
  return (int)(c + (s - 25) * 0.041666666666666664 * (255 - c));
}

uint32_t ComputeShadeColour(uint32_t colour, int s) {
  uint32_t r = ComputeShadeChannel(colour & 0xFF, s);
  uint32_t g = ComputeShadeChannel(colour >> 8 & 0xFF, s);
  uint32_t b = ComputeShadeChannel(colour >> 16 & 0xFF, s);
  return r | g << 8 | b << 16;
}

uint32_t GetRampColour(int base) {
  switch (base) {
    case SHADE_RAMP_WORK:
      return gPenColors[0];
    case SHADE_RAMP_DISCOLORATION:
      return gWorkColor2;
    case SHADE_RAMP_PENKI:
      return gPenkiColor;
    case SHADE_RAMP_RED:
      return 0x0000FF;
    default:
      break;
  }
  int pen = base / SHADE_RAMP_SIZE - 1;  // 1..7
  if (pen < 1 || pen > 7) return gPenColors[0];
  if (gColorMode == COLOR_MODE_CUT_SIDE) {
    if (pen == 1) return gUpCutColor;
    if (pen == 2) return gDownCutColor;
    if (pen == 3) return gVerticalCutColor;
  }
  return gPenColors[pen];
}
