// Builds the main window's title from the current files and states.
#include "app/title.h"

#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"           // SetWindowCaption
#include "app/title_paths.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "nc/alarms.h"              // gInterferenceState
#include "nc/nc_source.h"
#include "view/input_state.h"
#include "work/work_grid.h"

char gMainTitle[MAIN_TITLE_SIZE];

namespace {
// Appends as much as fits; the text always stays terminated.
struct TitleText {
  char *out;
  size_t capacity;
  size_t length;
  void Add(const char *text) {
    size_t n = strlen(text);
    if (length + n >= capacity) n = capacity - 1 - length;
    memcpy(out + length, text, n);
    length += n;
    out[length] = 0;
  }
  void AddName(const char *path, int withExtension) {
    char name[260];
    GetFileNameOfPath(path, withExtension, name, sizeof name);
    Add(name);
  }
};

const char *Pick(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

char CheckLetter(int value, const char *letters) {
  int count = (int)strlen(letters);
  return value >= 0 && value < count ? letters[value] : 'S';
}
}  // namespace

int BuildMainTitle(char *out, size_t capacity) {
  if (!capacity) return 0;
  if (gWaitFilePending && gSyncMode != 0) return 0;
  TitleText t = {out, capacity, 0};
  out[0] = 0;
  t.Add(gMachineName);
  int heldForWaitFile = gBlockHeld && gWaitFilePending;
  if (!heldForWaitFile) {
    t.Add(" - ");
    if (gNcSelected > 0)
      t.AddName(gNcFilePath, 1);
    else
      t.Add(Pick("Not Selected", "NCデータ未選択"));
    if (gWorkFilePath[0]) {
      t.Add("/");
      t.AddName(gWorkFilePath, 1);
    }
    t.Add("(");
    t.AddName(gToolTablePath, 0);
    t.Add(",");
    t.AddName(gControllerFilePath, 0);
    t.Add(",");
    t.AddName(gMachineFilePath, 0);
    t.Add(")");
    if (gWorkState != 0) {
      t.Add(gColorMode == 0 ? Pick(" Pen Color", " ペン色") : Pick(" Cut Color", " 方向色"));
      if (gDrawBlockCells > 1) {
        char skip[32];
        snprintf(skip, sizeof skip, "%s%d", Pick("/Skip:", "/粗さ:"), gDrawBlockCells - 1);
        t.Add(skip);
      }
    }
    if (gBlockHeld && gRunPaused) {
      t.Add(" --- ");
      if (gAlarmRaised)
        t.Add("OFFSET ALARM");
      else if (gInterferenceState)
        t.Add(Pick("INTERFERENCE", "干渉"));
      else
        t.Add(Pick("STOP", "停止中"));
      t.Add("! (G or ESC)");
    }
  } else if (gRunPaused) {
    char code[32];
    int index = gWaitFileIndex >= 0 && gWaitFileIndex < WAIT_CODE_MAX ? gWaitFileIndex : 0;
    snprintf(code, sizeof code, " - M%d", (int)gWaitMCodes[index]);
    t.Add(code);
  }
  char letters[6] = {CheckLetter(gRapidCutCheck, "NY"), CheckLetter(gArborCheck, "NOCY"),
                     CheckLetter(gHeightCheck, "NOY"), CheckLetter(gChipWidthCheck, "NOY"), 0};
  t.Add(Pick("Check-", " 干渉チェック-"));
  t.Add(letters);
  return 1;
}

void UpdateMainTitle(WindowHandle window) {
  if (!BuildMainTitle(gMainTitle, sizeof gMainTitle)) return;
  SetWindowCaption(window, gMainTitle);
}
