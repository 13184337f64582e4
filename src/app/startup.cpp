// Portable half of start-up and shutdown; see startup.h.
#include "app/startup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sync.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "port/port.h"
#include "view/picking.h"
#include "work/cut_step.h"
#include "work/offset.h"

char gClassName[CLASS_NAME_SIZE] = "";
void *gInstance = nullptr;
WindowHandle gMainWindow = nullptr;
int32_t gWheelMode = WHEEL_NONE;
uint32_t gWheelMessage = 0;
int32_t gWheelScrollLines = 0;
int32_t gVistaOrLater = 0;
int32_t gDwmComposition = 0;
int32_t gThemeLibraryState = -1;

namespace {
SharedMemory *gSyncMemory = nullptr;
}  // namespace

int AllocThreadBuffers() {
  FreeThreadBuffers();
  // The cutting step lays out its own bands and the shared handle array.
  if (!AllocCutBands()) return 0;
  if (!AllocOffsetBands()) {
    FreeThreadBuffers();
    return 0;
  }
  return 1;
}

void FreeThreadBuffers() {
  FreeCutBands();
  FreeOffsetBands();
}

int AllocPointList() {
  FreePointList();
  gPointPenDown = (uint8_t *)calloc(POINT_LIST_CAPACITY, 1);
  gPointXyz = (float (*)[3])calloc(POINT_LIST_CAPACITY, sizeof *gPointXyz);
  if (!gPointPenDown || !gPointXyz) {
    FreePointList();
    return 0;
  }
  gPointPenDown[0] = 1;
  return 1;
}

void FreePointList() {
  free(gPointXyz);
  gPointXyz = nullptr;
  free(gPointPenDown);
  gPointPenDown = nullptr;
}

int OpenSyncMemory() {
  CloseSyncMemory();
  if (gSyncMode != 1 && gSyncMode != 2) return 1;
  size_t need = gSyncMode == 1 ? SYNC_BARRIER_SIZE : SYNC_POSITION_SIZE;
  size_t size = need;
  int created = 0;
  gSyncMemory = OpenSharedMemory(gSyncShareName, &size, &created);
  uint8_t *data = (uint8_t *)GetSharedMemoryData(gSyncMemory);
  // Another program may have made the block under this name smaller than
  // the layout; reading past its end would fault.
  if (!data || size < need) {
    CloseSyncMemory();
    return 0;
  }
  if (gSyncMode == 1) {
    // Every instance that starts resets the slots, whoever made the block.
    gSyncBarrier = data;
    ClearSyncBarrier();
  } else {
    gSyncPositionArea = data;
  }
  return 1;
}

void CloseSyncMemory() {
  CloseSharedMemory(gSyncMemory);
  gSyncMemory = nullptr;
  gSyncBarrier = nullptr;
  gSyncPositionArea = nullptr;
}

int IsCompositionVersion(int32_t code) {
  int base = code % 100;
  return code >= 0 && code < 300 && base >= 40;
}

int ShouldSetIdealProcessor(int32_t ideal, int32_t processorCount) {
  return ideal >= 0 && processorCount > 1 && ideal < processorCount;
}

void ChooseMainWindowPlacement(int32_t showCommand, MainWindowPlacement *p) {
  memset(p, 0, sizeof *p);
  p->show = showCommand;
  if (gSaveDisplay == 1 || gWindowPlacementGiven) {
    p->useStored = 1;
    p->x = gWindowX;
    p->y = gWindowY;
    p->width = gWindowWidth;
    p->height = gWindowHeight;
    p->show = gWindowShow;
  }
  if (gBatchMode) p->show = SHOW_MINIMIZE;
}

void KeepStoredPlacementOnScreen(MainWindowPlacement *p, int onAMonitor, const ScreenRect *area) {
  if (!p->useStored || gWindowPlacementGiven) return;
  if (p->width <= 0 || p->height <= 0) {
    p->useStored = 0;
    return;
  }
  if (onAMonitor) return;
  p->width = std::min(p->width, area->right - area->left);
  p->height = std::min(p->height, area->bottom - area->top);
  MoveIntoArea(&p->x, &p->y, p->width, p->height, area);
}

void MoveIntoArea(int32_t *left, int32_t *top, int32_t width, int32_t height, const ScreenRect *area) {
  *left = std::max(std::min(*left, area->right - width), area->left);
  *top = std::max(std::min(*top, area->bottom - height), area->top);
}

void ReportUnreadGivenFiles() {
  struct Given {
    int32_t given;
    int unread;
    const char *english, *japanese;
    const char *path;
    // The change watch's word for a definition file found nowhere.
    const char *missingEnglish, *missingJapanese;
    // There but not read: held by another program, or saved as UTF-16.
    int there;
  };
  FILE *settings = gSettingsFileGiven ? OpenStream(gSettingsFilePath, "r") : nullptr;
  if (settings) fclose(settings);
  const Given files[] = {
      {gSettingsFileGiven, !settings, "settings file", "設定ファイル", gSettingsFilePath, nullptr, nullptr, 0},
      {gToolTableGiven, gToolTableStatus == -1, "tool table", "工具ファイル",
       ChooseUnreadFileName(gToolTableName, gToolTablePath), "TTL", "工具設定ファイル", FileExists(gToolTablePath)},
      {gControllerFileGiven, gControllerFileStatus == -1, "controller definition", "コントローラ定義ファイル",
       ChooseUnreadFileName(gControllerFileName, gControllerFilePath), "CTL", "コントローラー定義ファイル",
       FileExists(gControllerFilePath)},
      {gMachineFileGiven, gMachineFileStatus == -1, "machine definition", "機械定義ファイル",
       ChooseUnreadFileName(gMachineFileName, gMachineFilePath), "MTL", "機械定義ファイル",
       FileExists(gMachineFilePath)},
  };
  // The change watch tells a definition file that is found nowhere, but it
  // is silent in an unattended job: without the tools or the controller's
  // work offsets the run cuts nothing and would pass for a clean result,
  // and a batch report would give the defaults' lengths and times.
  const int tellMissing = IsUnattendedJob() && (gCommandLineRunMode >= CMDLINE_RUN_RESULT_EXIT || gReportRequest > 4);
  // The files named on the command line first, then those found nowhere.
  for (int missing = 0; missing < 2; missing++)
    for (const Given &f : files) {
      if (!f.unread || (f.given != 0) == (missing != 0)) continue;
      char english[400], japanese[400];
      if (f.given) {
        snprintf(english, sizeof english, "The %s named on the command line cannot be read; the defaults are used: %s",
                 f.english, f.path);
        snprintf(japanese, sizeof japanese, "コマンドラインの%sが読めないので既定値を使います: %s", f.japanese, f.path);
      } else if (tellMissing && f.missingEnglish && f.there) {
        snprintf(english, sizeof english, "The %s-file cannot be read.: %s", f.missingEnglish, f.path);
        snprintf(japanese, sizeof japanese, "%sを読み込めません。: %s", f.missingJapanese, f.path);
      } else if (tellMissing && f.missingEnglish) {
        snprintf(english, sizeof english, "The %s-file is not found.: %s", f.missingEnglish, f.path);
        snprintf(japanese, sizeof japanese, "%sが見つかりません。: %s", f.missingJapanese, f.path);
      } else {
        continue;
      }
      ShowReaderMessage(english, japanese);
    }
}

// A job that failed must not end with the code of a clean close: its own
// code (JOB_EXIT_FAILED, or -1 for an aborted run) wins over the quit code.
int ChooseExitCode(int32_t exitCode, int quitCode) { return exitCode != 0 ? exitCode : quitCode; }

void ResetStartupState() {
  CloseSyncMemory();
  FreeThreadBuffers();
  FreePointList();
  gClassName[0] = '\0';
  gInstance = nullptr;
  gMainWindow = nullptr;
  SetMessageBoxOwner(nullptr);
  gWheelMode = WHEEL_NONE;
  gWheelMessage = 0;
  gWheelScrollLines = 0;
  gVistaOrLater = 0;
  gDwmComposition = 0;
  gThemeLibraryState = -1;
}
