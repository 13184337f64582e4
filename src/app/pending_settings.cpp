// Stand-ins until the application shell's own files exist; see the header.
#include "app/command_line.h"
#include "app/menus.h"
#include "app/pending_settings.h"
#include "app/sysinfo.h"

#include "defs/colors.h"


void CopyColorsToEdit() {
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) *kColorSlots[i].edit = *kColorSlots[i].active;
}

void RestoreColorsFromEdit() {
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) *kColorSlots[i].active = *kColorSlots[i].edit;
}
