// The command table of the main window; see commands.h.
#include "mainwnd/commands.h"

#include <cstring>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "defs/text_fields.h"
#include "mainwnd/data_check_commands.h"
#include "mainwnd/edit_commands.h"
#include "mainwnd/hand_tool_commands.h"
#include "mainwnd/mouse_modes.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/output_commands.h"
#include "mainwnd/plugin_commands.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/settings_commands.h"
#include "mainwnd/sim_plugin_run.h"
#include "mainwnd/view_keys.h"
#include "mainwnd/work_commands.h"
#include "mainwnd/work_define.h"
#include "port/port.h"

CommandHooks gCommandHooks = {};
const CommandSink *gWindowSink = nullptr;

void SendToMainWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const CommandSink *sink = gWindowSink ? gWindowSink : GetMainWindowSink();
  sink->send(sink->context, message, wParam, lParam);
}

static int CanReadFile(const char *path) {
  FILE *f = path[0] ? OpenStream(path, "rb") : nullptr;
  if (!f) return 0;
  fclose(f);
  return 1;
}

// A name with a folder, which "/" gives as well as a backslash ("/" is never
// a Shift-JIS trail byte): made whole, so that the outputs named after the
// file, which find its folder by the last backslash, go beside it.
static int NamesAFolder(const char *name) { return HasFolderPart(name) || strchr(name, '/'); }

int FindGivenDataFile(const char *folder, const char *name, char *path, size_t capacity) {
  if (NamesAFolder(name)) return MakeFullPath(name, path, capacity) && CanReadFile(path);
  if (JoinPath(folder, name, path, capacity) && CanReadFile(path)) return 1;
  if (MakeFullPath(name, path, capacity) && CanReadFile(path)) return 1;
  path[0] = 0;
  return 0;
}

int IsGivenDataFileThere(const char *folder, const char *name) {
  char path[260];
  if (NamesAFolder(name)) return MakeFullPath(name, path, sizeof path) && FileExists(path);
  if (JoinPath(folder, name, path, sizeof path) && FileExists(path)) return 1;
  return MakeFullPath(name, path, sizeof path) && FileExists(path);
}

int AcceptProgramFolderCopy(const char *path) {
  const char *english = "found only in the program folder, not taken unattended";
  const char *japanese = "プログラム側ディレクトリにしかないので使いません";
  if (!gBatchMode) {
    int answer = ShowMessageBox(path,
                                gEnglishUi ? "Is the one of the program side folder acceptable?"
                                           : "プログラム側ディレクトリのものでもよいですか？",
                                MSGBOX_YESNO | MSGBOX_ICON_QUESTION | MSGBOX_TOPMOST);
    if (answer == MSGBOX_ANSWER_YES) return 1;
    english = "the program folder's copy was refused";
    japanese = "プログラム側のファイルを使いません";
  }
  ReportCommandFailed("%s: %s", gEnglishUi ? english : japanese, path);
  return 0;
}

int HandleCuttingRun(WindowHandle, int id, intptr_t) { return HandleRunCommand(id); }

namespace {
// In the order of the ids. A range shares one handler, which tells its ids
// apart.
const MainCommand kCommands[] = {
    {IDM_VERSION_INFO, IDM_VERSION_INFO, HandleVersionInfo},
    {IDM_EXIT, IDM_EXIT, HandleExit},
    {IDM_AUTO_RESIZE, IDM_AUTO_RESIZE, HandleAutoResize},
    {IDM_HAND_TOOL_PARAMS, IDM_HAND_TOOL_PARAMS, HandleHandToolParams},
    {IDM_PITCH, IDM_PITCH, HandlePitch},
    {IDM_CONTROL_POINT, IDM_CONTROL_POINT, HandleControlPoint},
    {IDM_STARTUP_STATE, IDM_STARTUP_STATE, HandleStartupState},
    {IDM_SHOW_COMMAND_MENU, IDM_SHOW_COMMAND_MENU, HandleShowCommandMenu},
    {IDM_POPUP_WATCH_SURFACE, IDM_POPUP_ROTATE, HandlePopupMouseMode},
    {IDM_POPUP_LIGHT, IDM_POPUP_LIGHT, HandlePopupMouseMode},
    {IDM_HELP, IDM_HELP, HandleHelp},
    {IDM_NC_SELECT, IDM_NC_SELECT_FIT_WORK, HandleNcSelect},
    {IDM_NC_REPORT, IDM_NC_REPORT, HandleNcReport},
    {IDM_RUN_REAL, IDM_RUN_COMMAND_PATH, HandleCuttingRun},
    {IDM_COLOR_SETTINGS, IDM_COLOR_SETTINGS, HandleColorSettings},
    {IDM_SELECT_TTL, IDM_SELECT_MTL, HandleSelectDefinitionFile},
    {IDM_WORK_LOAD, IDM_WORK_LOAD_REVERSE, HandleWorkLoad},
    {IDM_WORK_SAVE, IDM_WORK_SAVE, HandleWorkSave},
    {IDM_WORK_DEFINE_TWO_POINTS, IDM_WORK_DEFINE_TWO_POINTS, HandleWorkDefineTwoPoints},
    {IDM_WORK_OFFSET, IDM_WORK_OFFSET, HandleWorkOffset},
    {IDM_WORK_PAINT_ALL, IDM_WORK_PAINT_ALL, HandleWorkPaintAll},
    {IDM_WORK_STRIP_PAINT, IDM_WORK_STRIP_PAINT, HandleWorkStripPaint},
    {IDM_OUTPUT_NC, IDM_OUTPUT_NC, HandleOutputNc},
    {IDM_SOUND, IDM_SOUND, HandleSound},
    {IDM_PATH_WHILE_CUTTING, IDM_PATH_WHILE_CUTTING, HandlePathToggle},
    {IDM_PATH_WITH_RESULT, IDM_PATH_WITH_RESULT, HandlePathToggle},
    {IDM_PATH_POINTS, IDM_PATH_POINTS, HandlePathToggle},
    {IDM_EXPAND_RATE, IDM_EXPAND_RATE, HandleExpandRate},
    {IDM_NC_EDIT, IDM_NC_EDIT, HandleNcEdit},
    {IDM_PRINT, IDM_PRINT, HandlePrint},
    {IDM_SHOW_TOOL_DIALOG, IDM_SHOW_TOOL_DIALOG, HandleShowToolDialog},
    {IDM_WORK_XYZ_CUT, IDM_WORK_XYZ_CUT, HandleWorkXyzCut},
    {IDM_DISCOLORATION, IDM_DISCOLORATION, HandleDiscoloration},
    {IDM_WORK_STRIP_PEN, IDM_WORK_STRIP_PEN, HandleWorkStripPen},
    {IDM_HOME_PAGE, IDM_HOME_PAGE, HandleHomePage},
    {IDM_REMOVED_VOLUME, IDM_REMOVED_VOLUME, HandleRemovedVolume},
    {IDM_WORK_ROTATE_MIRROR, IDM_WORK_ROTATE_MIRROR, HandleWorkRotateMirror},
    {IDM_WORK_MOVE, IDM_WORK_MOVE, HandleWorkMove},
    {IDM_SHOW_AXES, IDM_SHOW_AXES, HandleShowAxes},
    {IDM_SHOW_PROGRESS, IDM_SHOW_PROGRESS, HandleShowProgress},
    {IDM_RUN_OPTIMIZE, IDM_RUN_OPTIMIZE, HandleCuttingRun},
    {IDM_RAPID_CHECK_ABORT, IDM_RAPID_CHECK_ABORT, HandleRapidCheck},
    {IDM_RAPID_CHECK_OFF, IDM_RAPID_CHECK_OFF, HandleRapidCheck},
    {IDM_ARBOR_CHECK_OFF, IDM_ARBOR_CHECK_ABORT, HandleArborCheck},
    {IDM_SHOW_BOUNDARY_BOX, IDM_SHOW_BOUNDARY_BOX, HandleShowBoundaryBox},
    {IDM_D_OFFSETS, IDM_H_OFFSETS, HandleOffsetTable},
    {IDM_COLOR_BY_PEN, IDM_COLOR_BY_DIRECTION, HandleColorMode},
    {IDM_FLUTE_CHECK_OFF, IDM_FLUTE_CHECK_COMPUTE, HandleFluteCheck},
    {IDM_WORK_LOAD_TILT, IDM_WORK_LOAD_TILT, HandleWorkLoad},
    {IDM_WORK_BASIC_MODEL, IDM_WORK_BASIC_MODEL, HandleWorkBasicModel},
    {IDM_BLOCK_SKIP, IDM_BLOCK_SKIP, HandleBlockSkip},
    {IDM_STOP_NONE, IDM_STOP_DEFINED, HandleStopOption},
    {IDM_SAVE_LEVEL_1, IDM_SAVE_LEVEL_3, HandleSaveLevel},
    {IDM_DATA_LEVEL_1, IDM_DATA_LEVEL_4, HandleDataLevel},
    {IDM_MESH, IDM_MESH, HandleMesh},
    {IDM_ARBOR_CHECK_COMPUTE, IDM_ARBOR_CHECK_COMPUTE, HandleArborCheck},
    {IDM_CHIP_CHECK_OFF, IDM_CHIP_CHECK_ABORT, HandleChipCheck},
    {IDM_OPTIMIZE_DRAWING, IDM_OPTIMIZE_DRAWING, HandleOptimizeDrawing},
    {IDM_ARBOR_CHECK_FORCE, IDM_ARBOR_CHECK_FORCE, HandleArborCheck},
    {IDM_FAST_RUN_SKIP, IDM_FAST_RUN_RESULT, HandleCuttingRun},
    {IDM_TOOL_DISPLAY, IDM_TOOL_DISPLAY, HandleToolDisplay},
    {IDM_WORK_COORDINATES, IDM_WORK_COORDINATES, HandleWorkCoordinates},
    {IDM_SAVE_IMAGE, IDM_SAVE_IMAGE, HandleSaveImage},
    {IDM_DIFFERENCE_TEMPORARY, IDM_DIFFERENCE_ALWAYS, HandleDifferenceMode},
    {IDM_WORK_DIFFERENCE_PAINT, IDM_WORK_DIFFERENCE_PAINT, HandleWorkDifferencePaint},
    {IDM_WORK_EMPHASIS, IDM_WORK_EMPHASIS, HandleWorkEmphasis},
    {IDM_WORK_MERGE, IDM_WORK_MERGE, HandleWorkMerge},
    {IDM_WORK_THIN, IDM_WORK_THIN, HandleWorkThin},
    {IDM_RAPID_CHECK_PAUSE, IDM_RAPID_CHECK_PAUSE, HandleRapidCheck},
    {IDM_ARBOR_CHECK_PAUSE, IDM_ARBOR_CHECK_PAUSE, HandleArborCheck},
    {IDM_FLUTE_CHECK_PAUSE, IDM_FLUTE_CHECK_PAUSE, HandleFluteCheck},
    {IDM_CHIP_CHECK_PAUSE, IDM_CHIP_CHECK_PAUSE, HandleChipCheck},
    {IDM_WORK_DEFINE_BY_ORIGIN, IDM_WORK_DEFINE_BY_ORIGIN, HandleWorkDefineByOrigin},
    {IDM_MOD_PLUGIN_1, IDM_MOD_PLUGIN_3, HandleModPlugin},
    {IDM_DISABLE_NCCOM, IDM_DISABLE_NCCOM, HandleDisableNcCom},
    {IDM_SIM_PLUGIN_1, IDM_SIM_PLUGIN_3, HandleSimPluginRun},
};
}  // namespace

const MainCommand *FindMainCommand(int id) {
  for (const MainCommand &c : kCommands)
    if (id >= c.firstId && id <= c.lastId) return &c;
  return nullptr;
}

int DispatchMainCommand(WindowHandle window, uintptr_t wParam, intptr_t lParam, intptr_t *result) {
  int id = (int)(wParam & 0xFFFF);
  const MainCommand *command = FindMainCommand(id);
  if (!command) return 0;
  *result = command->handler(window, id, lParam);
  return 1;
}
