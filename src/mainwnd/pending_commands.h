// Stand-ins for the command handlers whose owners have not landed yet. The
// command table routes each id to its own handler here; each tells the user
// that the command is not available in this version (a message box from the
// menu) and reports nothing, so a batch job takes the step as not served
// and fails it (app/command_report.h). None of them changes anything.
#ifndef PAXLOM_MAINWND_PENDING_COMMANDS_H
#define PAXLOM_MAINWND_PENDING_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle


// Settings and definition files.
// IDM_AUTO_RESIZE
int HandleAutoResize(WindowHandle window, int id, intptr_t lParam);
// IDM_PITCH
int HandlePitch(WindowHandle window, int id, intptr_t lParam);
// IDM_CONTROL_POINT
int HandleControlPoint(WindowHandle window, int id, intptr_t lParam);
// IDM_STARTUP_STATE
int HandleStartupState(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_COMMAND_MENU
int HandleShowCommandMenu(WindowHandle window, int id, intptr_t lParam);
// IDM_COLOR_SETTINGS
int HandleColorSettings(WindowHandle window, int id, intptr_t lParam);
// IDM_SELECT_TTL, IDM_SELECT_CTL, IDM_SELECT_MTL
int HandleSelectDefinitionFile(WindowHandle window, int id, intptr_t lParam);
// IDM_SOUND
int HandleSound(WindowHandle window, int id, intptr_t lParam);
// IDM_PATH_WHILE_CUTTING, IDM_PATH_WITH_RESULT, IDM_PATH_POINTS
int HandlePathToggle(WindowHandle window, int id, intptr_t lParam);
// IDM_EXPAND_RATE
int HandleExpandRate(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_TOOL_DIALOG
int HandleShowToolDialog(WindowHandle window, int id, intptr_t lParam);
// IDM_DISCOLORATION
int HandleDiscoloration(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_AXES
int HandleShowAxes(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_PROGRESS
int HandleShowProgress(WindowHandle window, int id, intptr_t lParam);
// IDM_SHOW_BOUNDARY_BOX
int HandleShowBoundaryBox(WindowHandle window, int id, intptr_t lParam);
// IDM_RAPID_CHECK_OFF, _ABORT, _PAUSE
int HandleRapidCheck(WindowHandle window, int id, intptr_t lParam);
// IDM_ARBOR_CHECK_OFF, _FORCE, _COMPUTE, _ABORT, _PAUSE
int HandleArborCheck(WindowHandle window, int id, intptr_t lParam);
// IDM_FLUTE_CHECK_OFF, _COMPUTE, _ABORT, _PAUSE
int HandleFluteCheck(WindowHandle window, int id, intptr_t lParam);
// IDM_CHIP_CHECK_OFF, _COMPUTE, _ABORT, _PAUSE
int HandleChipCheck(WindowHandle window, int id, intptr_t lParam);
// IDM_D_OFFSETS, IDM_H_OFFSETS
int HandleOffsetTable(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_COORDINATES
int HandleWorkCoordinates(WindowHandle window, int id, intptr_t lParam);
// IDM_COLOR_BY_PEN, IDM_COLOR_BY_DIRECTION
int HandleColorMode(WindowHandle window, int id, intptr_t lParam);
// IDM_MESH
int HandleMesh(WindowHandle window, int id, intptr_t lParam);
// IDM_OPTIMIZE_DRAWING
int HandleOptimizeDrawing(WindowHandle window, int id, intptr_t lParam);
// IDM_DIFFERENCE_TEMPORARY, IDM_DIFFERENCE_ALWAYS
int HandleDifferenceMode(WindowHandle window, int id, intptr_t lParam);
// IDM_BLOCK_SKIP
int HandleBlockSkip(WindowHandle window, int id, intptr_t lParam);
// IDM_STOP_NONE ... IDM_STOP_DEFINED
int HandleStopOption(WindowHandle window, int id, intptr_t lParam);
// IDM_SAVE_LEVEL_1 to _3
int HandleSaveLevel(WindowHandle window, int id, intptr_t lParam);
// IDM_DATA_LEVEL_1 to _4
int HandleDataLevel(WindowHandle window, int id, intptr_t lParam);
// IDM_DISABLE_NCCOM
int HandleDisableNcCom(WindowHandle window, int id, intptr_t lParam);

#endif
