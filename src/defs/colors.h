// The colour set: every colour the program draws with, as the settings file
// gives it, in two copies (the active colours and the editing copy that the
// colour dialog and colour files fill). Colours are 0x00BBGGRR.
//
// This file reads the colour keys of the settings file and ".CTC" colour
// files; it does not draw, and making edited colours active is the caller's
// choice (the start-up after a command-line colour file, a dropped file).
#ifndef PAXLOM_DEFS_COLORS_H
#define PAXLOM_DEFS_COLORS_H

#include <cstdint>

extern uint32_t gPenColors[8];  // the work colour and pens 1-7
extern uint32_t gUpCutColor, gDownCutColor, gVerticalCutColor, gPenkiColor, gWorkColor2;
extern uint32_t gToolTopColor, gToolSideColor, gArborColor, gAttachmentColor;
extern uint32_t gTopPathColor, gControlPathColor, gCutPathColor, gConstructionColor;
extern uint32_t gPlusColor, gMinusColor, gBackgroundColor;

extern uint32_t gEditPenColors[8];
extern uint32_t gEditUpCutColor, gEditDownCutColor, gEditVerticalCutColor, gEditPenkiColor, gEditWorkColor2;
extern uint32_t gEditToolTopColor, gEditToolSideColor, gEditArborColor, gEditAttachmentColor;
extern uint32_t gEditTopPathColor, gEditControlPathColor, gEditCutPathColor, gEditConstructionColor;
extern uint32_t gEditPlusColor, gEditMinusColor, gEditBackgroundColor;

enum { COLOR_SLOT_COUNT = 24 };

// One colour of the set: its settings key and default, its colour-file key,
// and where its active and editing values live. In settings-file order.
struct ColorSlot {
  const char *settingsKey;
  const char *defaultText;
  const char *fileKey;
  uint32_t *active;
  uint32_t *edit;
};
extern const ColorSlot kColorSlots[COLOR_SLOT_COUNT];

// "BLACK" or "WHITE" (the whole value, any case), else three numbers (field
// rules), each truncated and clamped to 0-255; missing numbers read 0.
void ParseColorValue(const char *text, uint32_t *color);
// One [Define] colour of the settings file (256 characters).
void ReadColorSetting(const char *key, const char *fallback, uint32_t *color);
// The 24 colour keys into the active colours, in the table's order.
void ReadColorSettings();
// Copies the active colours into the editing copy, then sets the editing
// colour of every key line of the file. 1 read, 0 when it cannot be opened
// (nothing changed then).
int ReadColorFile(const char *path);

// The colours before any settings are read (the settings' defaults).
void ResetColorState();

#endif
