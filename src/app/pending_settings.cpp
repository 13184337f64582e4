// Stand-ins until the application shell's own files exist; see the header.
#include "app/pending_settings.h"

#include "defs/colors.h"

char gSettingsFileName[260] = "paxlom.ini";
int32_t gSettingsFileGiven = 0;
char gColorFilePath[260] = "";
int32_t gColorFileGiven = 0;
int32_t gToolTableGiven = 0;
int32_t gControllerFileGiven = 0;
int32_t gMachineFileGiven = 0;
char gBasicModelPath[260] = "";
int32_t gWorkBoxGiven = 0;
int32_t gControlPointGiven = 0;
int32_t gPitchGiven = 0;
int32_t gWindowPlacementGiven = 0;
int32_t gBatchOffsetKind = 0;
int32_t gBatchDiffPaint = 0;
int32_t gBatchMode = 0;

int32_t gEnglishUi = 0;
int32_t gEditorKind = 0;
int32_t gSyncMachineAccepted = 0;

int CallSyncPluginGetName(const char *) { return 0; }
int CallEditorPluginProgram(const char *) { return 0; }
int CallEditorPluginOption(const char *) { return 0; }

void CopyColorsToEdit() {
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) *kColorSlots[i].edit = *kColorSlots[i].active;
}

void RestoreColorsFromEdit() {
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) *kColorSlots[i].active = *kColorSlots[i].edit;
}
