// The report command and the fitted work of the NC selection; see
// data_check_commands.h. Both leave the control point where the program
// starts and the offset tables as the scan found them, so that a following
// run starts from the same place and offsets as without the scan.
#include "mainwnd/data_check_commands.h"

#include <cstdio>
#include <cstring>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "app/sounds.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/view_keys.h"  // gStartControlPoint
#include "mainwnd/work_commands.h"
#include "nc/alarms.h"
#include "nc/data_check.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "nc/verify_report.h"
#include "port/port.h"
#include "view/view_state.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

namespace {

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

// The tables a program's G10 blocks write. The scan runs those blocks as the
// cut does, and a second scan, or the run after it, would start from what
// the first one wrote (a G91 G10 adding its amount once more each time).
struct OffsetTables {
  double work[WORK_OFFSET_COUNT][3];
  float dGeom[OFFSET_TABLE_SIZE], dWear[OFFSET_TABLE_SIZE], hGeom[OFFSET_TABLE_SIZE], hWear[OFFSET_TABLE_SIZE];
};
OffsetTables sTablesBeforeScan;
// The tables the last cutting run started from: a report that follows the
// run tells that run, whose G10 blocks have written the tables since.
OffsetTables sTablesAtRunStart;
int sRunStartTablesKept = 0;

void CopyOffsetTables(OffsetTables &t, int save) {
  struct {
    void *kept, *live;
    size_t size;
  } parts[] = {{t.work, gWorkOffsets, sizeof t.work},
               {t.dGeom, gDOffsetGeom, sizeof t.dGeom},
               {t.dWear, gDOffsetWear, sizeof t.dWear},
               {t.hGeom, gHOffsetGeom, sizeof t.hGeom},
               {t.hWear, gHOffsetWear, sizeof t.hWear}};
  for (const auto &p : parts) memcpy(save ? p.kept : p.live, save ? p.live : p.kept, p.size);
}

void SetWait(int on) {
  if (gCommandHooks.setWaitCursor) gCommandHooks.setWaitCursor(on);
}

// The scan's NC error as its alarm: a message box, or the run log with the
// NC path when nobody is there to read one; and the command's outcome.
void ReportScanAlarm(WindowHandle window, int toLog) {
  int32_t code = ALARM_NC_ERROR + gNcErrorCode;
  char text[512];
  if (!ReportAlarmText(code, 1, text, sizeof text)) text[0] = 0;
  ReportCommandFailed("ALARM %d (%d) - %s: %s", (int)code, (int)gNcLineCounter, text, gNcFilePath);
  if (!toLog) {
    ShowAlarm(window, 0, gNcFilePath, code);
    return;
  }
  OpenLogFile();
  AppendLogLine(gNcFilePath);
  ShowAlarm(window, 1, gNcFilePath, code);
  EndLogLine(gLogFile);
  CloseLogFile();
}

// The scan's run of the program leaves the control point where it ended.
void ReturnToRunStart() {
  for (int a = 0; a < 3; a++) {
    gControlPoint[a] = gRunStartPoint[a];
    gActiveWorkOffset[a] = gRunStartWorkOffset[a];
  }
}

}  // namespace

void KeepOffsetTablesAtRunStart() {
  CopyOffsetTables(sTablesAtRunStart, 1);
  sRunStartTablesKept = 1;
}

int HandleNcReport(WindowHandle window, int, intptr_t lParam) {
  if (IsRunInProgress()) {
    ReportCommandFailed("%s", Text("another run is in progress or paused", "他の加工が実行中または一時停止中です"));
    return 0;
  }
  SetWait(1);
  gDataCheckMode = 1;
  CopyOffsetTables(sTablesBeforeScan, 1);
  if (gReportAfterRun && sRunStartTablesKept) CopyOffsetTables(sTablesAtRunStart, 0);
  RunDataCheckScan(window);
  if (gNcErrorCode > 0) {
    int box = gCommandLineRunMode < 4 && (gCommandLineRunMode > 0 || gReportRequest < 5) && !gBatchMode;
    ReportScanAlarm(window, !box);
  } else {
    ReturnToRunStart();
    if (WriteVerificationReport(window, lParam != 0 ? 1 : 0)) {
      ReportCommandDone();
    } else {
      char path[260];
      if (!BuildVerifyReportPath(path, sizeof path)) snprintf(path, sizeof path, "%s", gNcFilePath);
      ReportCommandFailed("%s: %s", Text("not written", "書き込めません"), path);
    }
  }
  // After the report: its offset keys show what the program wrote.
  CopyOffsetTables(sTablesBeforeScan, 0);
  gDataCheckMode = 0;
  SetWait(0);
  return 0;
}

int RunDataCheckForSelection(WindowHandle window, int) {
  if (gCommandLineRunMode == 1) gCommandLineRunMode = -1;
  SetWait(1);
  EnableWorkEditMenus(gMainMenu);
  gDataCheckMode = 1;
  CopyOffsetTables(sTablesBeforeScan, 1);
  RunDataCheckScan(window);
  CopyOffsetTables(sTablesBeforeScan, 0);
  const RunStatistics &r = gRunStatistics;
  for (int a = 0; a < 3; a++) gControlPoint[a] = gStartControlPoint[a] = gRunStartPoint[a];
  gDataCheckMode = 0;
  ResetWorkOffset();
  // Before the box is touched: an NC error leaves the work model as it was.
  if (gNcErrorCode > 0) {
    ReportScanAlarm(window, gCommandLineRunMode > 0 || gBatchMode);
    SetWait(0);
    return 0;
  }

  // Not a single move: the extents hold their start values, and a block
  // fitted to them lies ten million millimetres away.
  if (r.extentMin[0] > r.extentMax[0]) {
    const char *text = Text("The NC program has no move: no work fits it.",
                            "NCデータに移動がないため、最適な被切削材を決められません");
    ShowMessageOrLog("Work Size", text, MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("%s", text);
    SetWait(0);
    return 0;
  }

  double lo[3], hi[3];
  for (int a = 0; a < 3; a++) {
    lo[a] = r.cutExtentMin[a];
    hi[a] = r.cutExtentMax[a];
  }
  if (lo[0] > hi[0] || lo[1] > hi[1]) {
    // Nothing cut: a block under the lowest point the program reaches.
    for (int a = 0; a < 2; a++) {
      lo[a] = r.extentMin[a];
      hi[a] = r.extentMax[a];
    }
    hi[2] = r.extentMin[2] - 5;
    lo[2] = r.extentMin[2] - 15;
  }
  for (int a = 0; a < 2; a++) {
    lo[a] -= gWorkMargin[a];
    hi[a] += gWorkMargin[a];
  }
  lo[2] -= 10;
  hi[2] += gWorkMargin[2];
  double keptMin[3], keptMax[3];
  for (int a = 0; a < 3; a++) {
    keptMin[a] = gWorkBoxMin[a];
    keptMax[a] = gWorkBoxMax[a];
    gWorkBoxMin[a] = lo[a];
    gWorkBoxMax[a] = hi[a];
  }
  // The block set-up of a work definition: pitch, grid and uniform heights.
  // A refused block leaves the work as it was, its box too: the work
  // dialogs and the settings writer read it.
  if (!DefineBoxWork()) {
    for (int a = 0; a < 3; a++) {
      gWorkBoxMin[a] = keptMin[a];
      gWorkBoxMax[a] = keptMax[a];
    }
    SetWait(0);
    return 0;
  }
  SaveWorkSnapshot();
  UpdateViewRotation();
  FitViewToWindow();
  if (gCommandHooks.redrawWork) gCommandHooks.redrawWork();
  if (gSoundOn) {
    PlaySoundBlock(gSoundWorkset, SOUND_ASYNC);
    SleepMilliseconds(0);
  }
  UpdateMenuChecks(gMainMenu);
  SetWait(0);
  return 1;
}
