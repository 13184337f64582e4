// The main window's settings commands: new tool table, controller and
// machine files; the option, colour, offset and control-point dialogs; the
// toggles of windows, paths, sounds and display modes; the interference
// checks, the stop option and the work file levels. Each sets its globals,
// redraws what shows them, refreshes the menu and reports its outcome
// (app/command_report.h). Every handler returns 0.
//
// What needs the window goes through gSettingsCommandHooks (filled by
// settings_commands_win.cpp, empty natively) besides the shared command
// hooks; the dialogs through gSettingsDialogs, which tests answer.
#ifndef PAXLOM_MAINWND_SETTINGS_COMMANDS_H
#define PAXLOM_MAINWND_SETTINGS_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// IDM_SELECT_TTL, IDM_SELECT_CTL, IDM_SELECT_MTL: with gFileCommandBusy the
// path in place is taken without a dialog.
int HandleSelectDefinitionFile(WindowHandle window, int id, intptr_t lParam);
// IDM_DISABLE_NCCOM
int HandleDisableNcCom(WindowHandle window, int id, intptr_t lParam);

// IDM_PITCH
int HandlePitch(WindowHandle window, int id, intptr_t lParam);
// IDM_CONTROL_POINT
int HandleControlPoint(WindowHandle window, int id, intptr_t lParam);
// IDM_AUTO_RESIZE, IDM_STARTUP_STATE, IDM_EXPAND_RATE, IDM_BLOCK_SKIP: the
// dialog stores what OK confirms.
int HandleAutoResize(WindowHandle window, int id, intptr_t lParam);
int HandleStartupState(WindowHandle window, int id, intptr_t lParam);
int HandleExpandRate(WindowHandle window, int id, intptr_t lParam);
int HandleBlockSkip(WindowHandle window, int id, intptr_t lParam);
// IDM_D_OFFSETS, IDM_H_OFFSETS
int HandleOffsetTable(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_COORDINATES
int HandleWorkCoordinates(WindowHandle window, int id, intptr_t lParam);
// IDM_COLOR_SETTINGS
int HandleColorSettings(WindowHandle window, int id, intptr_t lParam);
// IDM_DISCOLORATION
int HandleDiscoloration(WindowHandle window, int id, intptr_t lParam);

// IDM_SHOW_COMMAND_MENU
int HandleShowCommandMenu(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_TOOL_DIALOG
int HandleShowToolDialog(WindowHandle window, int id, intptr_t lParam);
// IDM_SOUND
int HandleSound(WindowHandle window, int id, intptr_t lParam);
// IDM_PATH_WHILE_CUTTING, IDM_PATH_WITH_RESULT, IDM_PATH_POINTS
int HandlePathToggle(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_AXES
int HandleShowAxes(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_PROGRESS
int HandleShowProgress(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_BOUNDARY_BOX
int HandleShowBoundaryBox(WindowHandle window, int id, intptr_t lParam);
// IDM_MESH
int HandleMesh(WindowHandle window, int id, intptr_t lParam);
// IDM_OPTIMIZE_DRAWING
int HandleOptimizeDrawing(WindowHandle window, int id, intptr_t lParam);
// IDM_COLOR_BY_PEN, IDM_COLOR_BY_DIRECTION: nothing when already so.
int HandleColorMode(WindowHandle window, int id, intptr_t lParam);
// IDM_DIFFERENCE_TEMPORARY, IDM_DIFFERENCE_ALWAYS
int HandleDifferenceMode(WindowHandle window, int id, intptr_t lParam);

// IDM_RAPID_CHECK_OFF, _ABORT, _PAUSE
int HandleRapidCheck(WindowHandle window, int id, intptr_t lParam);
// IDM_ARBOR_CHECK_OFF, _COMPUTE, _FORCE, _ABORT, _PAUSE
int HandleArborCheck(WindowHandle window, int id, intptr_t lParam);
// IDM_FLUTE_CHECK_OFF, _COMPUTE, _ABORT, _PAUSE
int HandleFluteCheck(WindowHandle window, int id, intptr_t lParam);
// IDM_CHIP_CHECK_OFF, _COMPUTE, _ABORT, _PAUSE
int HandleChipCheck(WindowHandle window, int id, intptr_t lParam);
// IDM_STOP_NONE ... IDM_STOP_DEFINED
int HandleStopOption(WindowHandle window, int id, intptr_t lParam);
// IDM_SAVE_LEVEL_1 to _3
int HandleSaveLevel(WindowHandle window, int id, intptr_t lParam);
// IDM_DATA_LEVEL_1 to _4: the layers the next work model gets.
int HandleDataLevel(WindowHandle window, int id, intptr_t lParam);

// The dialogs the handlers open; they default to the dialogs themselves.
// Each returns 1 when OK stored its values.
struct SettingsDialogs {
  int (*option)(WindowHandle owner, int32_t dialogId);  // RunOptionDialog
  int (*color)(WindowHandle owner, int32_t dialogId);   // RunColorDialog
  int (*offset)(WindowHandle owner, int32_t dialogId);  // RunOffsetDialog
};
extern SettingsDialogs gSettingsDialogs;
void ResetSettingsDialogs();

// The window side; every entry may be null (nothing happens).
struct SettingsCommandHooks {
  // Runs draw on a view DC (gPaint); skipped unattended.
  void (*onViewDc)(void (*draw)(void *context), void *context);
  void (*repaintClient)();        // the whole client invalidated and updated
  void (*restoreViewPicture)();   // the view copied back from the off-screen picture
  void (*drawAxes)();             // axes and control point, clipped to the view
  void (*drawTriad)();            // the orientation triad
  void (*rebuildPenBrushes)();    // the shade brushes of ramps 100 to 249
  void (*showCommandMenu)(int show);  // placed at the lower right, hidden or shown
  void (*showToolBrowser)(int show);  // created and shown, or destroyed
  int (*isCommandMenuShown)();        // the palette is on the screen
  int (*isToolBrowserShown)();        // the tool browser is open
};
extern SettingsCommandHooks gSettingsCommandHooks;
void InstallSettingsCommandHooks();  // settings_commands_win.cpp

#endif
