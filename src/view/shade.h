// Shade ramps: the 11 ramps of 50 shades the shaded picture is painted with,
// as colours. The colour of a ramp comes from the colour settings and the
// colour mode. The brushes, pens and cursors made from them are Win32 objects
// and live in shade_gdi.h.
#ifndef PAXLOM_VIEW_SHADE_H
#define PAXLOM_VIEW_SHADE_H

#include <cstdint>

enum : int32_t {
  SHADE_BRUSH_COUNT = 550,
  SHADE_RAMP_SIZE = 50,
};

// Ramp bases: a brush number is base + shade (0-49).
enum SHADE_RAMP : int32_t {
  SHADE_RAMP_WORK = 0,
  SHADE_RAMP_DISCOLORATION = 50,
  SHADE_RAMP_PENS = 100,  // pen code n (1-7) at 50 x (n + 1)
  SHADE_RAMP_PENKI = 450,
  SHADE_RAMP_RED = 500,
};

// Values of "COLOR MODE" (gColorMode).
enum COLOR_MODE : int32_t { COLOR_MODE_TOOL_PEN = 0, COLOR_MODE_CUT_SIDE = 1 };

// One channel (0-255) of shade s: 0-24 from 40 % of the colour up to 97.6 %,
// 25 the colour itself, 26-49 up to white.
int ComputeShadeChannel(int channel, int shade);
// The same for a 0x00BBGGRR colour.
uint32_t ComputeShadeColour(uint32_t colour, int shade);
// The colour of the ramp at base (0, 50, ..., 500) under the current colour
// settings and "COLOR MODE".
uint32_t GetRampColour(int base);

#endif
