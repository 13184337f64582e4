// Colour and display settings that the view reads before the settings and
// colour readers have landed. Values are the readers' defaults.
#ifndef PAXLOM_DEFS_PENDING_RENDER_H
#define PAXLOM_DEFS_PENDING_RENDER_H

#include <cstdint>

// Colours are 0x00BBGGRR.
extern uint32_t gPenColors[8];  // "WORK COLOR", "PEN1 COLOR" .. "PEN7 COLOR"
extern uint32_t gUpCutColor, gDownCutColor, gVerticalCutColor;
extern uint32_t gPenkiColor, gWorkColor2;
extern uint32_t gToolTopColor, gToolSideColor, gArborColor, gAttachmentColor;
extern uint32_t gTopPathColor, gControlPathColor, gCutPathColor, gConstructionColor;
extern uint32_t gPlusColor, gMinusColor;
extern uint32_t gBackgroundColor;  // "BACKGROUND"

enum COLOR_MODE : int32_t { COLOR_MODE_TOOL_PEN = 0, COLOR_MODE_CUT_SIDE = 1 };
extern int32_t gColorMode;         // "COLOR MODE"
extern int32_t gToolTopColorMode;  // "TOOL-TOP COLOR MODE": 0 PEN, 1 SPECIFIED
extern int32_t gMeshMode;          // "MESH MODE"
extern int32_t gToolDisplay;       // "TOOL DISPLAY"
extern int32_t gSoundOn;           // "SOUND"
extern int32_t gDifferenceMode;    // "DIFFERENCE MODE": 1 ALWAYS, 0 TMP

#endif
