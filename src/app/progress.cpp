// Progress counting, the per-mille texts, the batch caption throttle and the
// message pump's decisions. The dialog and the queue are touched only
// through the window-side functions of progress.h.
#include "app/progress.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "mainwnd/main_window.h"  // gMainMenu
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"
#include "port/port.h"
#include "view/input_state.h"

ProgressState gProgress;
uint32_t gLastPumpTick;
int32_t gCloseRequested = 0;
int32_t gPumpDepth = 0;
int32_t gPumpMessages = 0;

void ResetProgressState() {
  memset(&gProgress, 0, sizeof gProgress);
  gProgress.total = 1;
  gProgress.scale = 1000.0;
  gProgress.captionInterval = 1;
  gLastPumpTick = 0;
  gCloseRequested = 0;
  gPumpDepth = 0;
}

namespace {
struct ProgressInit {
  ProgressInit() { ResetProgressState(); }
} gProgressInit;

uint32_t AtLeastOne(int64_t total) { return total < 2 ? 1u : (uint32_t)total; }

// A stream's position is a 32-bit long on Windows: from 2 GB on ftell fails
// and the whole run would show as done at its first line.
int64_t FileSize(const char *path) {
  uint64_t size = 0;
  if (!path || !*path || !GetFileSize64(path, &size)) return 0;
  return size > UINT32_MAX ? (int64_t)UINT32_MAX : (int64_t)size;
}

const ReadPlugin *CurrentReadPlugin() {
  if (gReadPluginIndex < 0 || gReadPluginIndex >= 3) return nullptr;
  return gReadPlugins[gReadPluginIndex].module ? &gReadPlugins[gReadPluginIndex] : nullptr;
}

void CopyBounded(char *to, size_t capacity, const char *from) { snprintf(to, capacity, "%s", from ? from : ""); }

void ShowBatchCaption(int32_t perMille) {
  char value[16];
  FormatPerMille(perMille, value, sizeof value);
  snprintf(gProgress.text, sizeof gProgress.text, "%s:%s", gProgress.captionBase, value);
  SetWindowCaption(gProgress.window, gProgress.text);
}

// Lets the caption reach the screen before the work goes on.
void SettleCaption() {
  for (int i = 0; i < 10; ++i) SleepMilliseconds(1);
}

void UpdateBatchCaption() {
  int32_t p = ComputePerMille(gProgress.counter, gProgress.scale);
  gProgress.perMille = p;
  if (p == 0 && !gProgress.firstShown) {
    ShowBatchCaption(0);
    gProgress.firstShown = 1;
    return;
  }
  if (p <= gProgress.lastShown) return;
  gProgress.callsSinceChange++;
  if (gProgress.callsSinceChange >= gProgress.captionInterval || p - gProgress.lastShown > 200 || p >= 1000) {
    ShowBatchCaption(p);
    SettleCaption();
    gProgress.callsSinceChange = 0;
    uint32_t now = GetTickMilliseconds();
    gProgress.captionInterval = NextCaptionInterval(gProgress.captionInterval, now - gProgress.lastChangeMs);
    gProgress.lastChangeMs = now;
  }
  gProgress.lastShown = p;
}
}  // namespace

uint32_t FindProgressTotal(int32_t totalKind, uint32_t count, const char *ncPath) {
  switch (totalKind) {
    case PROGRESS_TOTAL_FILE_SIZE:
      return AtLeastOne(FileSize(ncPath));
    case PROGRESS_TOTAL_COUNT:
      return AtLeastOne(count);
    case PROGRESS_TOTAL_PLUGIN_BLOCKS: {
      int32_t total = 0;
      const ReadPlugin *plugin = CurrentReadPlugin();
      if (plugin && plugin->totalBlock) plugin->totalBlock(ncPath, &total);
      return AtLeastOne(total);
    }
    case PROGRESS_TOTAL_MAIN_PROGRAM:
      return AtLeastOne(gSubProgramTable.mainProgramBytes);
    default:
      return 1;
  }
}

int32_t ComputePerMille(uint32_t counter, double scale) { return (int32_t)(counter * scale + 0.5); }

void FormatPerMille(int32_t perMille, char *text, size_t capacity) {
  snprintf(text, capacity, "%5.1f%c", perMille * 0.1, '%');
}

int PrepareProgressRefresh(ProgressRefresh *refresh) {
  int32_t p = ComputePerMille(gProgress.counter, gProgress.scale);
  gProgress.perMille = p;
  if (p == 0 && !gProgress.firstShown) {
    refresh->firstBar = 10;
    gProgress.firstShown = 1;
  } else if (p > gProgress.lastShown) {
    refresh->firstBar = -1;
    gProgress.lastShown = p;
  } else {
    return 0;
  }
  refresh->bar = p;
  FormatPerMille(p, refresh->text, sizeof refresh->text);
  CopyBounded(gProgress.text, sizeof gProgress.text, refresh->text);
  return 1;
}

int32_t NextCaptionInterval(int32_t interval, uint32_t elapsedMs) {
  if (elapsedMs < 1) elapsedMs = 1;
  int64_t next = (int64_t)PROGRESS_CAPTION_PERIOD_MS * interval / elapsedMs;
  return next < 1 ? 1 : (int32_t)next;
}

void OpenProgressWindow(WindowHandle owner, int32_t totalKind, uint32_t count, const char *ncPath,
                        const char *japaneseCaption, const char *englishCaption) {
  gProgress.total = FindProgressTotal(totalKind, count, ncPath);
  gProgress.counter = 0;
  gProgress.lastShown = 0;
  gProgress.firstShown = 0;
  gProgress.perMille = 0;
  gProgress.scale = 1000.0 / gProgress.total;
  const char *caption = gEnglishUi ? englishCaption : japaneseCaption;
  if (gBatchMode) {
    gProgress.batch = 1;
    gProgress.window = owner;
    CopyBounded(gProgress.captionBase, sizeof gProgress.captionBase, gProgressName[0] ? gProgressName : caption);
    CopyBounded(gProgress.text, sizeof gProgress.text, gProgress.captionBase);
    SetWindowCaption(owner, gProgress.captionBase);
    SettleCaption();
    gProgress.callsSinceChange = 0;
    gProgress.captionInterval = 1;
    gProgress.lastChangeMs = GetTickMilliseconds();
    return;
  }
  gProgress.batch = 0;
  if (gProgress.window) DestroyProgressDialog(gProgress.window);  // one display at a time
  gProgress.window = CreateProgressDialog(owner, caption ? caption : "");
}

void ShowProgressWindow(WindowHandle owner) {
  if (!gProgress.batch && gProgress.window) PlaceProgressDialog(gProgress.window, owner);
}

void AddProgress(uint32_t n) { gProgress.counter += n; }
void StepProgress() { gProgress.counter++; }
uint32_t GetProgress() { return gProgress.counter; }

void UpdateProgress() {
  if (gProgress.batch)
    UpdateBatchCaption();
  else
    RefreshProgressDialog(gProgress.window);
}

void CloseProgressWindow() {
  if (gProgress.batch) return;
  if (gProgress.window) DestroyProgressDialog(gProgress.window);
  gProgress.window = nullptr;
}

void OpenProgressForRun(WindowHandle owner, const char *ncPath, const char *japaneseCaption,
                        const char *englishCaption) {
  const ReadPlugin *plugin = CurrentReadPlugin();
  if (!plugin) {
    gProgress.runReports = 1;
    int32_t kind = gSubProgramTable.count > 0 ? PROGRESS_TOTAL_MAIN_PROGRAM : PROGRESS_TOTAL_FILE_SIZE;
    OpenProgressWindow(owner, kind, 0, ncPath, japaneseCaption, englishCaption);
  } else if (plugin->totalBlock) {
    gProgress.runReports = 1;
    OpenProgressWindow(owner, PROGRESS_TOTAL_PLUGIN_BLOCKS, 0, ncPath, japaneseCaption, englishCaption);
  } else {
    gProgress.runReports = 0;
    if (gBatchMode) OpenProgressWindow(owner, PROGRESS_TOTAL_FILE_SIZE, 0, ncPath, japaneseCaption, englishCaption);
  }
}

void UpdateProgressForRun(int32_t) {
  if (gProgress.runReports) UpdateProgress();
}

void UpdateSubProgramProgress(int32_t) {}

void CloseProgressForRun() {
  if (gProgress.runReports) CloseProgressWindow();
}

int IsPumpDue(uint32_t now, uint32_t last) {
  int32_t since = (int32_t)(now - last);
  return since < 0 || since > PUMP_PERIOD_MS;
}

int IsRunResumeCommand(uint32_t commandId) {
  // 32773 + run mode for the normal runs, 32879 + run mode for the fast ones.
  return (commandId >= 32774 && commandId <= 32778) || commandId == 32881 || commandId == 32882;
}

int IsKeyRefusedDuringRun(uint32_t virtualKey, int ctrlDown) {
  enum { VK_F5 = 0x74, VK_F9 = 0x78 };
  if (virtualKey == 'B') return 1;                 // takes a new snapshot
  if (virtualKey == 'C' && !ctrlDown) return 1;    // swaps in the snapshot
  return virtualKey >= VK_F5 && virtualKey <= VK_F9;  // starts a run
}

int32_t ChoosePumpAction(const PumpedMessage *message, int ctrlDown) {
  switch (message->message) {
    case PUMP_WM_CLOSE:
    case PUMP_WM_QUIT:
    case PUMP_WM_DROPFILES:
      return PUMP_KEEP;
    case PUMP_WM_COMMAND: {
      const uint32_t id = (uint32_t)(message->wParam & 0xFFFF);
      if (IsRunResumeCommand(id)) return PUMP_KEEP;
      // Menus are live while a run cuts; what a pause greys waits for its end.
      if ((gRunMode != 0 || gBlockHeld) && IsCommandHeldDuringRun(gMainMenu, (int)id)) return PUMP_KEEP;
      break;
    }
    case PUMP_WM_KEYDOWN:
      if ((gRunMode != 0 || gBlockHeld) && IsKeyRefusedDuringRun((uint32_t)message->wParam, ctrlDown))
        return PUMP_DISCARD;
      break;
    case PUMP_WM_TIMER:
      return PUMP_DISCARD;
    default:
      break;
  }
  return gOsBuildNumber >= 19041 && gImeNew ? PUMP_DISPATCH : PUMP_DISCARD;
}

void PumpMessages() {
  uint32_t now = GetTickMilliseconds();
  if (!IsPumpDue(now, gLastPumpTick)) return;
  PumpOneMessage();
  gLastPumpTick = now;
}

int AskDetailDisplay(WindowHandle) {
  if (gDisplayGuidance == 2) return 1;
  if (gDisplayGuidance != 1) return 0;
  unsigned flags = MSGBOX_YESNO | MSGBOX_ICON_QUESTION | MSGBOX_TOPMOST;
  int answer = gEnglishUi ? ShowMessageBox("Skip Displaying", "Detail Display?", flags)
                          : ShowMessageBox("現在表示が間引かれています", "精度を上げても良いですか？", flags);
  return answer == MSGBOX_ANSWER_YES ? 1 : 0;
}
