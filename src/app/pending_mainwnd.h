// Stand-ins for the application shell's pieces that start-up, shutdown and
// the main window call before their owners land: the message file and menus,
// the plug-in loader, the command line and batch job, sounds, progress, the
// title helpers, the editor link and the two tool windows' sizes. Values are
// the owners' documented initial values; functions do the least harmful
// thing (nothing).
#ifndef PAXLOM_APP_PENDING_MAINWND_H
#define PAXLOM_APP_PENDING_MAINWND_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Command line.
extern int32_t gIdealProcessor;    // -G n; -1 when not given
extern int32_t gAutoStartPending;  // a command-line job waits for the window
extern int32_t gPanelFontHeight;   // 0: chosen at window creation
extern char gWorkFilePath[260];    // work model file, "" when none
void ParseCommandLine(const char *commandLine);
void RunCommandLineJob();

// Message file and menus; menu handles are HMENUs on the Win32 side.
void OpenMessageFile();
void TranslateMenus(void *menu);
void UpdateMenuChecks(void *menu);

// Plug-in libraries.
void LoadPluginLibraries();
void InitPluginsAndMenus(WindowHandle window, void *menu, int32_t english);
void CallPluginFreeEntries();
void UnloadPluginLibraries();

// Instance synchronisation areas, mapped at start by "SYNC MODE".
extern uint8_t *gSyncBarrier;       // 9 bytes with SYNC
extern uint8_t *gSyncPositionArea;  // 120 bytes with MAPFILE

// Sounds, progress window, title helpers, editor link.
void LoadSounds();
void FreeSounds();
void ShowProgressWindow(WindowHandle owner);
void UpdateMainTitle(WindowHandle window);
void GetFrameAdjust(int32_t versionCode, int32_t border, int32_t *x, int32_t *y);
void StopViewSpin(WindowHandle window, uintptr_t timerId);
void CloseEditorWindow(int32_t kind);

void ResetPendingAppForMainWindow();

#endif
