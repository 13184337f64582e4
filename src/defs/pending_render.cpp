// Definitions of pending_render.h with the readers' defaults.
#include "defs/pending_render.h"

// Packs red, green and blue into one 32-bit word with red in the low byte, and fills the colour
// globals with the results at compile time, so they are ready before other start-up code runs.
// Rgb(255, 127, 0) gives 255 | 127 << 8, which is 0x00007FFF. Nothing masks the parts, so each
// must stay within 0 to 255 or it spills into its neighbour.
static constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

uint32_t gPenColors[8] = {Rgb(127, 127, 255), Rgb(0, 255, 0),   Rgb(255, 255, 0), Rgb(192, 192, 192),
                          Rgb(191, 191, 0),   Rgb(191, 0, 191), Rgb(0, 191, 191), Rgb(255, 0, 127)};
uint32_t gUpCutColor = Rgb(106, 181, 181);
uint32_t gDownCutColor = Rgb(0, 127, 255);
uint32_t gVerticalCutColor = Rgb(127, 0, 255);
uint32_t gPenkiColor = Rgb(255, 127, 0);
uint32_t gWorkColor2 = Rgb(255, 128, 255);
uint32_t gToolTopColor = Rgb(255, 0, 128);
uint32_t gToolSideColor = Rgb(128, 128, 192);
uint32_t gArborColor = Rgb(0, 128, 0);
uint32_t gAttachmentColor = Rgb(0, 128, 128);
uint32_t gTopPathColor = Rgb(255, 0, 0);
uint32_t gControlPathColor = Rgb(255, 128, 0);
uint32_t gCutPathColor = Rgb(255, 0, 255);
uint32_t gConstructionColor = Rgb(255, 255, 0);
uint32_t gPlusColor = Rgb(255, 255, 0);
uint32_t gMinusColor = Rgb(255, 0, 0);
uint32_t gBackgroundColor = Rgb(255, 255, 255);

int32_t gColorMode = COLOR_MODE_TOOL_PEN;
int32_t gToolTopColorMode = 1;
int32_t gMeshMode = 0;
int32_t gToolDisplay = 1;
int32_t gSoundOn = 0;
int32_t gDifferenceMode = 0;
