// The command table of the main window; see commands.h. Ids whose
// handlers have not been built yet are routed to a stand-in that says so
// (result 0) rather than passed to the default procedure. It reports
// nothing, so a batch job takes the step as not served.
#include "mainwnd/commands.h"

#include <cstring>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/pending_settings.h"  // gEnglishUi
#include "defs/text_fields.h"
#include "mainwnd/data_check_commands.h"
#include "port/port.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/work_commands.h"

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

int FindGivenDataFile(const char *folder, const char *name, char *path, size_t capacity) {
  if (strchr(name, '\\')) return MakeFullPath(name, path, capacity) && CanReadFile(path);
  if (JoinPath(folder, name, path, capacity) && CanReadFile(path)) return 1;
  if (MakeFullPath(name, path, capacity) && CanReadFile(path)) return 1;
  path[0] = 0;
  return 0;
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

namespace {
// A user who picks it sees that nothing was done; a batch job tells it in
// its log.
int NotYetServed(WindowHandle, int, intptr_t) {
  if (!gBatchMode && !gCommandReport.inJob)
    ShowMessageBox("PAXLOM2000",
                   gEnglishUi ? "This command is not available in this version."
                              : "このコマンドはこの版では使えません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
  return 0;
}

int ExitProgram(WindowHandle, int, intptr_t) {
  if (gCommandHooks.destroyWindow) gCommandHooks.destroyWindow();
  ReportCommandDone();
  return 0;
}

int RunCommand(WindowHandle, int id, intptr_t) { return HandleRunCommand(id); }

const MainCommand kCommands[] = {
    {IDM_VERSION_INFO, IDM_VERSION_INFO, NotYetServed},
    {IDM_EXIT, IDM_EXIT, ExitProgram},
    {IDM_AUTO_RESIZE, IDM_AUTO_RESIZE, NotYetServed},
    {IDM_HAND_TOOL_PARAMS, IDM_HAND_TOOL_PARAMS, NotYetServed},
    {IDM_PITCH, IDM_PITCH, NotYetServed},
    {IDM_CONTROL_POINT, IDM_CONTROL_POINT, NotYetServed},
    {IDM_STARTUP_STATE, IDM_STARTUP_STATE, NotYetServed},
    {IDM_SHOW_COMMAND_MENU, IDM_SHOW_COMMAND_MENU, NotYetServed},
    {IDM_POPUP_WATCH_SURFACE, IDM_POPUP_WATCH_SURFACE, NotYetServed},
    {IDM_POPUP_WATCH_CELL, IDM_POPUP_WATCH_CELL, NotYetServed},
    {IDM_POPUP_MEASURE, IDM_POPUP_MEASURE, NotYetServed},
    {IDM_POPUP_WELDING, IDM_POPUP_WELDING, NotYetServed},
    {IDM_POPUP_GRINDER, IDM_POPUP_GRINDER, NotYetServed},
    {IDM_POPUP_PAPER, IDM_POPUP_PAPER, NotYetServed},
    {IDM_POPUP_INSPECT, IDM_POPUP_INSPECT, NotYetServed},
    {IDM_POPUP_BRUSH, IDM_POPUP_BRUSH, NotYetServed},
    {IDM_POPUP_HERA, IDM_POPUP_HERA, NotYetServed},
    {IDM_POPUP_ROTATE, IDM_POPUP_ROTATE, NotYetServed},
    {IDM_POPUP_LIGHT, IDM_POPUP_LIGHT, NotYetServed},
    {IDM_HELP, IDM_HELP, NotYetServed},
    {IDM_NC_SELECT, IDM_NC_SELECT, HandleNcSelect},
    {IDM_NC_SELECT_FIT_WORK, IDM_NC_SELECT_FIT_WORK, HandleNcSelect},
    {IDM_NC_REPORT, IDM_NC_REPORT, HandleNcReport},
    {IDM_RUN_REAL, IDM_RUN_REAL, RunCommand},
    {IDM_RUN_SKIP, IDM_RUN_SKIP, RunCommand},
    {IDM_RUN_RESULT, IDM_RUN_RESULT, RunCommand},
    {IDM_RUN_TIP_PATH, IDM_RUN_TIP_PATH, RunCommand},
    {IDM_RUN_COMMAND_PATH, IDM_RUN_COMMAND_PATH, RunCommand},
    {IDM_COLOR_SETTINGS, IDM_COLOR_SETTINGS, NotYetServed},
    {IDM_SELECT_TTL, IDM_SELECT_TTL, NotYetServed},
    {IDM_SELECT_CTL, IDM_SELECT_CTL, NotYetServed},
    {IDM_SELECT_MTL, IDM_SELECT_MTL, NotYetServed},
    {IDM_WORK_LOAD, IDM_WORK_LOAD, HandleWorkLoad},
    {IDM_WORK_LOAD_REVERSE, IDM_WORK_LOAD_REVERSE, HandleWorkLoad},
    {IDM_WORK_SAVE, IDM_WORK_SAVE, HandleWorkSave},
    {IDM_WORK_DEFINE_TWO_POINTS, IDM_WORK_DEFINE_TWO_POINTS, NotYetServed},
    {IDM_WORK_OFFSET, IDM_WORK_OFFSET, NotYetServed},
    {IDM_WORK_PAINT_ALL, IDM_WORK_PAINT_ALL, NotYetServed},
    {IDM_WORK_STRIP_PAINT, IDM_WORK_STRIP_PAINT, NotYetServed},
    {IDM_OUTPUT_NC, IDM_OUTPUT_NC, NotYetServed},
    {IDM_SOUND, IDM_SOUND, NotYetServed},
    {IDM_PATH_WHILE_CUTTING, IDM_PATH_WHILE_CUTTING, NotYetServed},
    {IDM_PATH_WITH_RESULT, IDM_PATH_WITH_RESULT, NotYetServed},
    {IDM_PATH_POINTS, IDM_PATH_POINTS, NotYetServed},
    {IDM_EXPAND_RATE, IDM_EXPAND_RATE, NotYetServed},
    {IDM_NC_EDIT, IDM_NC_EDIT, NotYetServed},
    {IDM_PRINT, IDM_PRINT, NotYetServed},
    {IDM_SHOW_TOOL_DIALOG, IDM_SHOW_TOOL_DIALOG, NotYetServed},
    {IDM_WORK_XYZ_CUT, IDM_WORK_XYZ_CUT, NotYetServed},
    {IDM_DISCOLORATION, IDM_DISCOLORATION, NotYetServed},
    {IDM_WORK_STRIP_PEN, IDM_WORK_STRIP_PEN, NotYetServed},
    {IDM_HOME_PAGE, IDM_HOME_PAGE, NotYetServed},
    {IDM_REMOVED_VOLUME, IDM_REMOVED_VOLUME, NotYetServed},
    {IDM_WORK_ROTATE_MIRROR, IDM_WORK_ROTATE_MIRROR, NotYetServed},
    {IDM_WORK_MOVE, IDM_WORK_MOVE, NotYetServed},
    {IDM_SHOW_AXES, IDM_SHOW_AXES, NotYetServed},
    {IDM_SHOW_PROGRESS, IDM_SHOW_PROGRESS, NotYetServed},
    {IDM_RUN_OPTIMIZE, IDM_RUN_OPTIMIZE, RunCommand},
    {IDM_RAPID_CHECK_ABORT, IDM_RAPID_CHECK_ABORT, NotYetServed},
    {IDM_RAPID_CHECK_OFF, IDM_RAPID_CHECK_OFF, NotYetServed},
    {IDM_ARBOR_CHECK_OFF, IDM_ARBOR_CHECK_OFF, NotYetServed},
    {IDM_ARBOR_CHECK_ABORT, IDM_ARBOR_CHECK_ABORT, NotYetServed},
    {IDM_SHOW_BOUNDARY_BOX, IDM_SHOW_BOUNDARY_BOX, NotYetServed},
    {IDM_D_OFFSETS, IDM_D_OFFSETS, NotYetServed},
    {IDM_H_OFFSETS, IDM_H_OFFSETS, NotYetServed},
    {IDM_COLOR_BY_PEN, IDM_COLOR_BY_PEN, NotYetServed},
    {IDM_COLOR_BY_DIRECTION, IDM_COLOR_BY_DIRECTION, NotYetServed},
    {IDM_FLUTE_CHECK_OFF, IDM_FLUTE_CHECK_OFF, NotYetServed},
    {IDM_FLUTE_CHECK_ABORT, IDM_FLUTE_CHECK_ABORT, NotYetServed},
    {IDM_FLUTE_CHECK_COMPUTE, IDM_FLUTE_CHECK_COMPUTE, NotYetServed},
    {IDM_WORK_LOAD_TILT, IDM_WORK_LOAD_TILT, HandleWorkLoad},
    {IDM_WORK_BASIC_MODEL, IDM_WORK_BASIC_MODEL, NotYetServed},
    {IDM_BLOCK_SKIP, IDM_BLOCK_SKIP, NotYetServed},
    {IDM_STOP_NONE, IDM_STOP_NONE, NotYetServed},
    {IDM_STOP_M00, IDM_STOP_M00, NotYetServed},
    {IDM_STOP_M01, IDM_STOP_M01, NotYetServed},
    {IDM_STOP_SINGLE, IDM_STOP_SINGLE, NotYetServed},
    {IDM_STOP_DEFINED, IDM_STOP_DEFINED, NotYetServed},
    {IDM_SAVE_LEVEL_1, IDM_SAVE_LEVEL_1, NotYetServed},
    {IDM_SAVE_LEVEL_2, IDM_SAVE_LEVEL_2, NotYetServed},
    {IDM_SAVE_LEVEL_3, IDM_SAVE_LEVEL_3, NotYetServed},
    {IDM_DATA_LEVEL_1, IDM_DATA_LEVEL_1, NotYetServed},
    {IDM_DATA_LEVEL_2, IDM_DATA_LEVEL_2, NotYetServed},
    {IDM_DATA_LEVEL_3, IDM_DATA_LEVEL_3, NotYetServed},
    {IDM_DATA_LEVEL_4, IDM_DATA_LEVEL_4, NotYetServed},
    {IDM_MESH, IDM_MESH, NotYetServed},
    {IDM_ARBOR_CHECK_COMPUTE, IDM_ARBOR_CHECK_COMPUTE, NotYetServed},
    {IDM_CHIP_CHECK_OFF, IDM_CHIP_CHECK_OFF, NotYetServed},
    {IDM_CHIP_CHECK_COMPUTE, IDM_CHIP_CHECK_COMPUTE, NotYetServed},
    {IDM_CHIP_CHECK_ABORT, IDM_CHIP_CHECK_ABORT, NotYetServed},
    {IDM_OPTIMIZE_DRAWING, IDM_OPTIMIZE_DRAWING, NotYetServed},
    {IDM_ARBOR_CHECK_FORCE, IDM_ARBOR_CHECK_FORCE, NotYetServed},
    {IDM_FAST_RUN_SKIP, IDM_FAST_RUN_SKIP, RunCommand},
    {IDM_FAST_RUN_RESULT, IDM_FAST_RUN_RESULT, RunCommand},
    {IDM_TOOL_DISPLAY, IDM_TOOL_DISPLAY, NotYetServed},
    {IDM_WORK_COORDINATES, IDM_WORK_COORDINATES, NotYetServed},
    {IDM_SAVE_IMAGE, IDM_SAVE_IMAGE, NotYetServed},
    {IDM_DIFFERENCE_TEMPORARY, IDM_DIFFERENCE_TEMPORARY, NotYetServed},
    {IDM_DIFFERENCE_ALWAYS, IDM_DIFFERENCE_ALWAYS, NotYetServed},
    {IDM_WORK_DIFFERENCE_PAINT, IDM_WORK_DIFFERENCE_PAINT, NotYetServed},
    {IDM_WORK_EMPHASIS, IDM_WORK_EMPHASIS, NotYetServed},
    {IDM_WORK_MERGE, IDM_WORK_MERGE, NotYetServed},
    {IDM_WORK_THIN, IDM_WORK_THIN, NotYetServed},
    {IDM_RAPID_CHECK_PAUSE, IDM_RAPID_CHECK_PAUSE, NotYetServed},
    {IDM_ARBOR_CHECK_PAUSE, IDM_ARBOR_CHECK_PAUSE, NotYetServed},
    {IDM_FLUTE_CHECK_PAUSE, IDM_FLUTE_CHECK_PAUSE, NotYetServed},
    {IDM_CHIP_CHECK_PAUSE, IDM_CHIP_CHECK_PAUSE, NotYetServed},
    {IDM_WORK_DEFINE_BY_ORIGIN, IDM_WORK_DEFINE_BY_ORIGIN, NotYetServed},
    {IDM_MOD_PLUGIN_1, IDM_MOD_PLUGIN_3, NotYetServed},
    {IDM_DISABLE_NCCOM, IDM_DISABLE_NCCOM, NotYetServed},
    {IDM_SIM_PLUGIN_1, IDM_SIM_PLUGIN_3, NotYetServed},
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
