// Stand-ins until the application shell's own files exist; see the header.
#include "app/pending_settings.h"

#include "defs/colors.h"

int32_t gSyncMachineAccepted = 0;

void CopyColorsToEdit() {
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) *kColorSlots[i].edit = *kColorSlots[i].active;
}

void RestoreColorsFromEdit() {
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) *kColorSlots[i].active = *kColorSlots[i].edit;
}
