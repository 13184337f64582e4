// The report files of a run: "interference.txt" (one entry per block at which
// a pausing check fired), the detailed "interference2.txt" (used only when the
// user has created that file), the close of the compensation's "alarm.txt"
// and the limit logs. Files live in the working folder and are replaced at
// each run, each written under a temporary name and put in place when the
// run closes it, so the last complete report survives a failed write. A file
// that cannot be created or completed is reported once per run (a box, or
// the run log when nobody is watching); the run goes on without it.
#include <cstring>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "app/tool_browser.h"  // RepaintToolBrowser
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/alarms.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_source.h"
#include "port/port.h"
#include "work/cut_step.h"

uint8_t gInterferenceKinds[INTERFERENCE_KIND_COUNT];
int32_t gInterferenceState = 0;
FILE *gInterferenceFile = nullptr;
int32_t gInterference2Active = 0;
int32_t gLastReportedLine = 0;
FILE *gAlarmFile = nullptr;
int32_t gAlarmRaised = 0;
FILE *gLimitLogFile = nullptr;
int32_t gLimitLogMode = 0;
int32_t gLimitLogLines = 0;

void ReportCreateFailure(const char *name) {
  ReportOutputFileProblem(name, "Cannot create the report file.", "レポートファイルを作成できません");
}

int32_t gRunOutputLost = 0;

void ReportOutputFileProblem(const char *path, const char *english, const char *japanese) {
  gRunOutputLost = 1;
  const char *text = gEnglishUi ? english : japanese;
  if (gBatchMode || gAutoStartedRun) {
    AppendLogProblem(path, text);
    return;
  }
  ShowFileMessageBox(text, path, MSGBOX_TOPMOST);
}

namespace {

const char kInterferenceName[] = "interference.txt";
const char kInterference2Name[] = "interference2.txt";

const char *const kKindWords[INTERFERENCE_KIND_COUNT] = {
    "RAPID(G00)", "ARBOR", "OVER LENGTH", "OVER CHIP", "TAPER", "TOO FAST", "ATTATCHMENT", "SPINDLE",
    "LOW SPINDLE", "OVER SPINDLE"};

// A failed open is told once per run, not at every step.
int gInterferenceOpenTried = 0;

FILE *CreateReport(const char *name, const char *header) {
  FILE *f = OpenSaveStream(name, "w");
  if (!f) {
    ReportCreateFailure(name);
    return nullptr;
  }
  if (header) fputs(header, f);
  return f;
}

// The block of the current move as "line:text", or "name:line:text" inside
// a sub-program.
void WriteBlockHeading(FILE *f, const char *lead, int32_t line) {
  if (gSubLevel > 0)
    fprintf(f, "%s%s:%d:%s", lead, gLevelName[gSubLevel], line, RecentBlockText(line));
  else
    fprintf(f, "%s%d:%s", lead, line, RecentBlockText(line));
}

void ClearKinds() { memset(gInterferenceKinds, 0, sizeof gInterferenceKinds); }

int AnyKindRecorded() {
  for (int k = 0; k < INTERFERENCE_KIND_COUNT; k++)
    if (gInterferenceKinds[k]) return 1;
  return 0;
}

}  // namespace

void WriteInterferenceEntry() {
  // The state stays until the next block; the block's later moves (a canned
  // cycle's points) record nothing new and get no entry of their own.
  if (!AnyKindRecorded()) {
    gCutSoundState = 0;
    gInterferenceState = 2;
    return;
  }
  if (!gInterference2Active) {
    if (!gInterferenceFile && !gInterferenceOpenTried) {
      gInterferenceOpenTried = 1;
      gInterferenceFile = CreateReport(kInterferenceName, "<<< INTERFERENCE INFORMATION >>>\n--------------");
    }
    if (gInterferenceFile) {
      fputs("\n", gInterferenceFile);
      const char *join = "";
      for (int k = 0; k < INTERFERENCE_KIND_COUNT; k++) {
        if (!gInterferenceKinds[k]) continue;
        fprintf(gInterferenceFile, "%s%s", join, kKindWords[k]);
        join = " + ";
      }
      WriteBlockHeading(gInterferenceFile, "\n", gCurrentMove.lineNo);
    }
  }
  ClearKinds();
  gCutSoundState = 0;
  if (!gBatchMode) RepaintToolBrowser();
  PlayAlarmSound();
  gInterferenceState = 2;
}

void OpenInterference2Report() {
  if (!AnyPausingCheckFires()) return;
  if (!FileExists(kInterference2Name)) {
    gInterference2Active = 0;
    return;
  }
  gInterference2Active = 1;
  gLastReportedLine = 0;
  if (gInterferenceFile || gInterferenceOpenTried) return;
  gInterferenceOpenTried = 1;
  gInterferenceFile = CreateReport(kInterference2Name, "<<< INTERFERENCE2 INFORMATION >>>\n--------------");
}

void WriteInterference2Entry() {
  if (!gInterference2Active || !gInterferenceFile) return;
  FILE *f = gInterferenceFile;
  int32_t line = gCurrentMove.lineNo;
  if (line != gLastReportedLine) {
    WriteBlockHeading(f, "\n", line);
    gLastReportedLine = line;
  }
  const char *words[6];
  int n = 0;
  if (gRapidCutCheck == RAPID_CHECK_STOP) {
    if (gCurrentMove.motion == 0)
      words[n++] = "RAPID(G00)";
    else if (gCurrentMove.feed >= gRapidFeedThreshold)
      words[n++] = "TOO FAST";
  }
  if (gHeightCheck == CHECK_STOP && gOverLengthHit) words[n++] = "LENGTH";
  if (gChipWidthCheck == CHECK_STOP && gOverChipHit) words[n++] = "CHIP";
  if (gArborCheck == ARBOR_CHECK_STOP) {
    if (gTaperHit)
      words[n++] = "TAPER";
    else if (gArborHit)
      words[n++] = "ARBOR";
  }
  if (gSpindleCheck == SPINDLE_CHECK_STOP && gMoveCutSomething) {
    if (gNcModalState.spindleDir == 0)
      words[n++] = "SPINDLE";
    else if (gSpindleCheckLimits && gNcModalState.spindleDir == 1) {
      if (gSpindleSpeed < gSpindleLowerLimit)
        words[n++] = "LOW SPINDLE";
      else if (gSpindleSpeed > gSpindleUpperLimit)
        words[n++] = "OVER SPINDLE";
    }
  }
  for (int i = 0; i < n; i++) fprintf(f, "%s%s", i ? "+" : "", words[i]);
  fputs(":", f);
}

void CloseInterferenceFile() {
  ClearKinds();
  gInterferenceOpenTried = 0;
  if (!gInterferenceFile) {
    gInterference2Active = 0;
    return;
  }
  const char *name = gInterference2Active ? kInterference2Name : kInterferenceName;
  int saved = CloseSaveStream(gInterferenceFile);
  gInterferenceFile = nullptr;
  // Only a report written by this run is shown; an older file is not news.
  if (!saved)
    ReportCreateFailure(name);
  else if (!gBatchMode && !gNoOpenReports)
    OpenWithShell(name);
  gInterference2Active = 0;
}

void CloseAlarmFile() {
  gAlarmRaised = 0;
  if (!gAlarmFile) return;
  int saved = CloseSaveStream(gAlarmFile);
  gAlarmFile = nullptr;
  if (!saved)
    ReportCreateFailure("alarm.txt");
  else if (!gBatchMode && gAlarmListMode == 2)
    OpenWithShell("alarm.txt");
}

void OpenLimitLog(int32_t toolNumber) {
  if (!IsToolNumberInTable(toolNumber) || !gToolLimits) return;
  int32_t kind = gToolLimits[toolNumber].kind;
  const char *name;
  if (kind == LIMIT_KIND_LIMITP)
    name = "limitp.txt";
  else if (kind == LIMIT_KIND_LIMITSP)
    name = "limitsp.txt";
  else
    return;
  CloseLimitLog();
  gLimitLogFile = CreateReport(name, nullptr);
  gLimitLogLines = 0;
  gLimitLogMode = kind == LIMIT_KIND_LIMITP ? 1 : 2;
}

int CloseLimitLog() {
  if (!gLimitLogFile) return 0;
  int saved = CloseSaveStream(gLimitLogFile);
  gLimitLogFile = nullptr;
  if (!saved) ReportCreateFailure(gLimitLogMode == 1 ? "limitp.txt" : "limitsp.txt");
  return saved;
}

void ResetAlarmsState() {
  DiscardSaveStream(gInterferenceFile);
  DiscardSaveStream(gAlarmFile);
  DiscardSaveStream(gLimitLogFile);
  gInterferenceFile = gAlarmFile = gLimitLogFile = nullptr;
  ClearKinds();
  gInterferenceState = 0;
  gInterference2Active = 0;
  gLastReportedLine = 0;
  gInterferenceOpenTried = 0;
  gLimitLogMode = 0;
  gLimitLogLines = 0;
  gAlarmRaised = 0;
}
