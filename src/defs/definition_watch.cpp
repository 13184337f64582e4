// The definition-file change watch's decisions, messages and reads (see
// definition_watch.h).
#include "defs/definition_watch.h"

#include "app/command_line.h"      // IsUnattendedJob
#include "app/menus.h"
#include "defs/controller.h"
#include "defs/machine.h"
#include "defs/settings.h"  // IsStartFolderCurrent
#include "defs/tool_reader.h"
#include "defs/tool_table.h"
#include "port/port.h"

DefinitionWatchHooks gDefinitionWatchHooks;

namespace {

struct WatchedFile {
  int file;
  const char *path;
  int64_t *time;
  int32_t *status;
  void (*read)();
  const char *changedEnglish, *changedJapanese;
  // Null: a missing file is not reported.
  const char *missingEnglish, *missingJapanese;
  // A file that is there but was not read (held by another program, or
  // saved as UTF-16) is not called missing.
  const char *unreadEnglish, *unreadJapanese;
};

void ShowWatchMessage(const char *english, const char *japanese) {
  if (IsUnattendedJob()) return;
  ShowMessageBox("PAXLOM2000", gEnglishUi ? english : japanese, MSGBOX_OK | MSGBOX_TOPMOST);
}

void Examine(const WatchedFile &w) {
  if (*w.status == 1 && HasDefinitionFileChanged(w.path, *w.time)) {
    ShowWatchMessage(w.changedEnglish, w.changedJapanese);
    w.read();
    if (gDefinitionWatchHooks.afterReload) gDefinitionWatchHooks.afterReload(w.file);
  } else if (*w.status == -1 && w.missingEnglish) {
    if (FileExists(w.path))
      ShowWatchMessage(w.unreadEnglish, w.unreadJapanese);
    else
      ShowWatchMessage(w.missingEnglish, w.missingJapanese);
    *w.status = 0;
  }
}

}  // namespace

int HasDefinitionFileChanged(const char *path, int64_t storedTime) {
  int64_t now = 0;
  if (!GetFileWriteTime(path, &now)) now = 0;
  return now != storedTime;
}

int CheckDefinitionFiles() {
  if (!IsStartFolderCurrent()) return 0;
  // In this order: a new tool table reads its arbor file too, so that file
  // is not read a second time.
  const WatchedFile files[] = {
      {DEFINITION_TOOL_TABLE, gToolTablePath, &gToolTableTime, &gToolTableStatus, ReadToolTable,
       "Because the TTL-file has been update, it reads.", "工具設定ファイルが更新されているので読み込みます。",
       "The TTL-file is not found.", "工具設定ファイルが見つかりません。", "The TTL-file cannot be read.",
       "工具設定ファイルを読み込めません。"},
      {DEFINITION_ARBOR_FILE, gArborFileName, &gArborFileTime, &gArborFileStatus, ReadToolTable,
       "Because the ATL-file has been update, it reads.", "アーバー定義ファイルが更新されているので読み込みます。",
       nullptr, nullptr, nullptr, nullptr},
      {DEFINITION_CONTROLLER, gControllerFilePath, &gControllerFileTime, &gControllerFileStatus, ReadControllerFile,
       "Because the CTL-file has been update, it reads.",
       "コントローラー定義ファイルが更新されているので読み込みます。", "The CTL-file is not found.",
       "コントローラー定義ファイルが見つかりません。", "The CTL-file cannot be read.",
       "コントローラー定義ファイルを読み込めません。"},
      {DEFINITION_MACHINE, gMachineFilePath, &gMachineFileTime, &gMachineFileStatus, ReadMachineFile,
       "Because the MTL-file has been update, it reads.", "機械定義ファイルが更新されているので読み込みます。",
       "The MTL-file is not found.", "機械定義ファイルが見つかりません。", "The MTL-file cannot be read.",
       "機械定義ファイルを読み込めません。"},
  };
  for (const WatchedFile &w : files) Examine(w);
  return 1;
}
