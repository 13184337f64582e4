// Dropped files; see drop_files.h.
#include "mainwnd/drop_files.h"

#include <cstdio>
#include <cstring>

#include "../../resources/resource.h"
#include "app/batch_job.h"  // ShowMessageOrLog, JOB_WM_COMMAND
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "app/sounds.h"
#include "defs/colors.h"
#include "defs/controller.h"
#include "defs/define_settings.h"  // gSoundOn
#include "defs/machine.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/run_driver.h"  // IsRunInProgress
#include "nc/nc_source.h"
#include "port/port.h"
#include "view/view_state.h"
#include "work/work_grid.h"

DropHooks gDropHooks;
int32_t gDroppedWorkLoaded = 0;

namespace {

const char *const kKindSuffixes[] = {".MTL", ".CTL", ".TTL", ".CTC"};

void Copy(char *path, const char *name) { snprintf(path, DROP_NAME_CAPACITY, "%s", name); }

// Hands the name to a command that takes it from its global without a
// dialog. A handler that is not there yet says so and reports nothing; the
// global then goes back to the file in use, so nothing later takes the
// dropped one for it. The busy flag is the handler's to clear; a stand-in
// does not, and a flag left set would skip the next menu command's dialog.
void SendFileCommand(int id, char *path, const char *name) {
  char kept[DROP_NAME_CAPACITY];
  Copy(kept, path);
  Copy(path, name);
  CommandReport outer = gCommandReport;  // a drop is no step of a job
  gCommandReport.outcome = COMMAND_NOT_REPORTED;
  gFileCommandBusy = 1;
  SendToMainWindow(JOB_WM_COMMAND, (uintptr_t)id, 0);
  gFileCommandBusy = 0;
  if (gCommandReport.outcome == COMMAND_NOT_REPORTED) Copy(path, kept);
  gCommandReport = outer;
}

void TakeColorFile(const char *name) {
  if (ReadColorFile(name) && gDropHooks.applyColors) gDropHooks.applyColors();
  // The view is drawn again even when the file could not be read.
  gSkipPanelPaint = 1;
  gRerender = 1;
  if (gDropHooks.rerenderView) gDropHooks.rerenderView();
  if (gSoundOn) PlaySoundBlock(gSoundWorkset, SOUND_ASYNC);
}

void TakeWorkFile(const char *name) {
  int ctrl = gDropHooks.ctrlDown && gDropHooks.ctrlDown();
  int plain = HasSuffixNoCase(name, ".DMF") || HasSuffixNoCase(name, ".DMFZ") || HasSuffixNoCase(name, ".STL");
  if (plain && ctrl) {
    // A basic model needs a work to compare with; without one the file is
    // not used at all.
    if (gWorkState != 0) SendFileCommand(IDM_WORK_BASIC_MODEL, gBasicModelPath, name);
    return;
  }
  SendFileCommand(IDM_WORK_LOAD, gWorkFilePath, name);
  gDroppedWorkLoaded = 1;
}

}  // namespace

int ClassifyDroppedFile(const char *name, const CommandLineEnvironment *env) {
  for (int k = 0; k < (int)(sizeof kKindSuffixes / sizeof kKindSuffixes[0]); k++)
    if (HasSuffixNoCase(name, kKindSuffixes[k])) return k;
  return IsWorkModelFileName(name, env) ? DROP_WORK : DROP_NC;
}

void TakeDroppedFiles(const char *const *names, int count, const CommandLineEnvironment *env) {
  int first[DROP_KIND_COUNT];
  for (int k = 0; k < DROP_KIND_COUNT; k++) first[k] = -1;
  int tooLong = -1, folder = -1;
  for (int i = 0; i < count; i++) {
    if (!names[i] || !names[i][0]) continue;
    if (strlen(names[i]) >= DROP_NAME_CAPACITY) {
      // Cut short it would name another file, or none.
      if (tooLong < 0) tooLong = i;
      continue;
    }
    if (IsFolder(names[i])) {
      // Taken as an NC program it would replace the one in use and run as
      // an empty one.
      if (folder < 0) folder = i;
      continue;
    }
    int kind = ClassifyDroppedFile(names[i], env);
    if (first[kind] < 0) first[kind] = i;
  }
  if (tooLong >= 0) {
    char text[DROP_NAME_CAPACITY + 128];
    // The name's first 200 bytes, cut before a character that does not fit.
    int shown = (int)WholeCharsLength(names[tooLong], strlen(names[tooLong]), 200);
    snprintf(
        text, sizeof text, "%s\n%.*s...",
        gEnglishUi ? "A dropped file name is too long; the file is not used:" : "ファイル名が長すぎるため使いません:",
        shown, names[tooLong]);
    ShowMessageOrLog("PAXLOM2000", text, MSGBOX_OK | MSGBOX_TOPMOST);
  }
  if (folder >= 0) {
    char text[DROP_NAME_CAPACITY + 128];
    snprintf(text, sizeof text, "%s\n%s",
             gEnglishUi ? "A dropped folder is not a file; it is not used:" : "フォルダはファイルとして使えません:",
             names[folder]);
    ShowMessageOrLog("PAXLOM2000", text, MSGBOX_OK | MSGBOX_TOPMOST);
  }
  // A running or paused run keeps its tables, work and program, as the
  // greyed menus do; the colours only change the picture.
  if (IsRunInProgress()) {
    if (first[DROP_COLORS] >= 0) TakeColorFile(names[first[DROP_COLORS]]);
    gDroppedWorkLoaded = 0;
    return;
  }
  if (first[DROP_MACHINE] >= 0) SendFileCommand(IDM_SELECT_MTL, gMachineFilePath, names[first[DROP_MACHINE]]);
  if (first[DROP_CONTROLLER] >= 0)
    SendFileCommand(IDM_SELECT_CTL, gControllerFilePath, names[first[DROP_CONTROLLER]]);
  if (first[DROP_TOOL_TABLE] >= 0) SendFileCommand(IDM_SELECT_TTL, gToolTablePath, names[first[DROP_TOOL_TABLE]]);
  if (first[DROP_COLORS] >= 0) TakeColorFile(names[first[DROP_COLORS]]);
  if (first[DROP_WORK] >= 0) TakeWorkFile(names[first[DROP_WORK]]);
  if (first[DROP_NC] >= 0) SendFileCommand(IDM_NC_SELECT, gNcFilePath, names[first[DROP_NC]]);
  gDroppedWorkLoaded = 0;
}
