// Stand-in definitions; see pending_mainwnd.h.
#include "app/pending_mainwnd.h"

#include <cstring>

int32_t gIdealProcessor = -1;
int32_t gAutoStartPending = 0;
int32_t gPanelFontHeight = 0;
char gWorkFilePath[260] = "";
uint8_t *gSyncBarrier = nullptr;
uint8_t *gSyncPositionArea = nullptr;

void ParseCommandLine(const char *) {}
void RunCommandLineJob() {}
void OpenMessageFile() {}
void TranslateMenus(void *) {}
void UpdateMenuChecks(void *) {}
void LoadPluginLibraries() {}
void InitPluginsAndMenus(WindowHandle, void *, int32_t) {}
void CallPluginFreeEntries() {}
void UnloadPluginLibraries() {}
void LoadSounds() {}
void FreeSounds() {}
void ShowProgressWindow(WindowHandle) {}
void GetFrameAdjust(int32_t, int32_t, int32_t *x, int32_t *y) {
  *x = 0;
  *y = 0;
}
void CloseEditorWindow(int32_t) {}

void ResetPendingAppForMainWindow() {
  gIdealProcessor = -1;
  gAutoStartPending = 0;
  gPanelFontHeight = 0;
  gWorkFilePath[0] = '\0';
}
