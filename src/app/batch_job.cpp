// Carries out the command line's job by replaying menu commands into a
// command sink, and writes the run log. A job that ends the program says in
// the log why it failed and leaves a non-zero exit code; in batch mode the
// program never stays open, since nobody could see or close its window.
// The main window's auto-start timer calls RunCommandLineJob; the run driver
// and the alarm reporter write to the log through the functions here.
#include "app/batch_job.h"

#include <cstring>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/pending_cmdline.h"
#include "app/title_paths.h"
#include "app/pending_settings.h"
#include "app/progress.h"  // gCloseRequested
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"
#include "nc/pending_ncread.h"
#include "work/work_grid.h"

FILE *gLogFile = nullptr;

void OpenLogFile() {
  if (gLogFile) return;
  char path[260];
  if (!JoinPath(gLogDir, "paxlom.log", path, sizeof path)) return;
  gLogFile = OpenFileForWriteOrAppend(1, path, gLogDir, 0);
}

void WriteLogLine(FILE *file, const LocalClock &clock, const char *text) {
  if (!file) return;
  fprintf(file, "%04d/%02d/%02d %02d:%02d:%02d：%s", clock.year, clock.month, clock.day, clock.hour, clock.minute,
          clock.second, text ? text : "");
}

void AppendLogLine(const char *text) {
  if (!gLogFile) return;
  LocalClock clock;
  GetLocalClock(&clock);
  WriteLogLine(gLogFile, clock, text);
}

void CloseLogFile() {
  if (!gLogFile) return;
  fclose(gLogFile);
  gLogFile = nullptr;
}

namespace {

// One whole line "what: detail" in the log.
void LogJobLine(const char *english, const char *japanese, const char *detail) {
  OpenLogFile();
  if (!gLogFile) return;
  char line[1024];
  snprintf(line, sizeof line, "%s: %s", gEnglishUi ? english : japanese, detail);
  AppendLogLine(line);
  fputs("\n", gLogFile);
}

void MarkJobFailed() {
  if (gExitCode != -1) gExitCode = JOB_EXIT_FAILED;
}

class JobDriver {
 public:
  explicit JobDriver(const CommandSink *sink) : sink_(sink) {}
  int Run();

 private:
  void Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    sink_->send(sink_->context, message, wParam, lParam);
  }
  void Command(uint32_t id, intptr_t lParam = 0) { Send(JOB_WM_COMMAND, id, lParam); }
  int EndProgram() {
    CloseLogFile();
    Send(JOB_WM_DESTROY);
    return 1;
  }
  int Fail(const char *english, const char *japanese, const char *detail) {
    LogJobLine(english, japanese, detail);
    MarkJobFailed();
    return EndProgram();
  }
  int FailLoad() { return Fail("Work model could not be loaded", "被切削材を読み込めません", gWorkFilePath); }
  int FailNc() {
    LogNcError();
    MarkJobFailed();
    return EndProgram();
  }
  void LogNcError() {
    char detail[300];
    snprintf(detail, sizeof detail, "%d %s", (int)gNcErrorCode, gNcFilePath);
    LogJobLine("NC error", "NCエラー", detail);
  }
  int StayOpen() {
    if (gBatchMode) return Fail("Nothing to run", "実行する処理がありません", "the job was dropped");
    gNoOpenResults = 0;
    return 0;
  }
  bool LoadFailed() const { return gWorkFilePath[0] && gWorkState == 0; }
  // The window was closed during the run, which ended as by the escape key:
  // the rest of the job (report, save) is dropped and the close ends the
  // program.
  bool ClosedDuringRun() {
    if (!gCloseRequested) return false;
    CloseLogFile();
    return true;
  }
  // Sends the save when an output is given; false when it was not written.
  bool Save() {
    if (gWorkOutputKind <= 0) return true;
    int kind = gWorkOutputKind;
    gWorkOutputKind = 0;
    gSaveResult = 1;
    Command(IDM_WORK_SAVE, kind);
    return gSaveResult == 1;
  }
  void SendBatchEdit();
  int RunJob();
  void SendRun(int mode);

  const CommandSink *sink_;
};

void WriteCommandLineProblems() {
  if (!gCommandLineProblems[0]) return;
  const char *p = gCommandLineProblems;
  while (*p) {
    const char *end = strchr(p, '\n');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    char line[512];
    snprintf(line, sizeof line, "%.*s", (int)n, p);
    LogJobLine("Command line", "コマンドライン", line);
    p += end ? n + 1 : n;
  }
  CloseLogFile();
}

// The first edit that is set, in a fixed order. Each command reads its
// variable while it runs, so the variable is cleared after the send.
void JobDriver::SendBatchEdit() {
  if (gBatchOffsetKind) {
    Command(IDM_WORK_OFFSET, gBatchOffsetKind);
    gBatchOffsetKind = 0;
  } else if (gBatchMergeSide) {
    Command(IDM_WORK_MERGE, gBatchMergeSide);
    gBatchMergeSide = 0;
  } else if (gBatchMoveKind) {
    Command(IDM_WORK_MOVE, gBatchMoveKind);
    gBatchMoveKind = 0;
  } else if (gBatchRotateKind) {
    Command(IDM_WORK_ROTATE_MIRROR, gBatchRotateKind);
    gBatchRotateKind = 0;
  } else if (gBatchPaintKind) {
    Command(gBatchPaintKind == 1 ? IDM_WORK_PAINT_ALL : IDM_WORK_STRIP_PAINT);
    gBatchPaintKind = 0;
  } else if (gBatchPeelPen) {
    Command(IDM_WORK_STRIP_PEN, gBatchPeelPen);
    gBatchPeelPen = 0;
  } else if (gBatchPluginCommand) {
    Command(IDM_MOD_PLUGIN_1 - 1 + gBatchPluginCommand);
    gBatchPluginCommand = 0;
  } else if (gBatchDiffPaint) {
    Command(IDM_WORK_DIFFERENCE_PAINT);
    gBatchDiffPaint = 0;
  }
}

void JobDriver::SendRun(int mode) {
  if (mode == CMDLINE_RUN_REAL) {
    Command(IDM_RUN_REAL);
  } else if (mode == CMDLINE_RUN_SKIP) {
    Command(gCommandLineFast ? IDM_FAST_RUN_SKIP : IDM_RUN_SKIP);
    gCommandLineFast = 0;
  } else if (mode == CMDLINE_RUN_OPTIMIZE) {
    Command(IDM_RUN_OPTIMIZE);
  } else if (gCommandLineFast) {
    Command(IDM_FAST_RUN_RESULT);
    gCommandLineFast = 0;
  } else if (gCommandLineSimPlugin > 0) {
    Command(IDM_SIM_PLUGIN_1 - 1 + gCommandLineSimPlugin);
    gCommandLineSimPlugin = 0;
  } else {
    Command(IDM_RUN_RESULT);
  }
}

int JobDriver::RunJob() {
  int mode = gCommandLineRunMode;
  // Jobs that end the program: nobody is there to read a message or close
  // the window, so their failures end them too.
  bool unattended = mode > 4 || gReportRequest > 4 || gBatchMode;
  if (gWorkFileGiven == 1) {
    Command(IDM_WORK_LOAD);
    if (LoadFailed() && unattended) return FailLoad();
  }
  if (gNcFileGiven) {
    Command(IDM_NC_SELECT);
    if (unattended && gNcErrorCode > 0) return FailNc();
  }
  gWorkFileGiven = gNcFileGiven = 0;
  if (gReportRequest > 0 && !gReportAfterRun) {
    if (gNcErrorCode == 0) Command(IDM_NC_REPORT, mode >= 5 || gReportRequest >= 5 || gNoOpenResults ? 1 : 0);
    if (mode < 1 && gReportRequest > 4) {
      gReportRequest = 0;
      return gNcErrorCode > 0 ? FailNc() : EndProgram();
    }
    if (mode > 4 && gNcErrorCode > 0) return FailNc();
    gReportRequest = 0;
  }
  if (mode >= CMDLINE_RUN_REAL && mode <= CMDLINE_RUN_RESULT) {
    SendRun(mode);
    if (ClosedDuringRun()) return 1;
    if (gReportAfterRun) RequestReport(sink_, mode);
    Save();  // interactive: the save command shows its own message
    return StayOpen();
  }
  if (mode >= CMDLINE_RUN_RESULT_EXIT) {
    SendRun(mode);
    if (ClosedDuringRun()) return 1;
    // A machining check that ended the run fails the job as an NC error does.
    int alarm = gAlarmCode > 0 && gAlarmCode < 100 ? gAlarmCode : 0;
    if (gReportAfterRun) RequestReport(sink_, 5);
    int ncError = gNcErrorCode;
    bool saved = Save();
    OpenLogFile();
    if (gLogFile) fputs("\n", gLogFile);
    if (ncError > 0) {
      LogNcError();
      MarkJobFailed();
    } else if (alarm) {
      char detail[300];
      snprintf(detail, sizeof detail, "ALARM %d %s", alarm, gNcFilePath);
      LogJobLine("The run was stopped by an alarm", "アラームで加工を中止しました", detail);
      MarkJobFailed();
    }
    if (!saved) {
      LogJobLine("Work model could not be saved", "被切削材を保存できません", gWorkOutputPath);
      MarkJobFailed();
    }
    return EndProgram();
  }
  if (gWorkOutputKind > 0) {
    if (!Save()) return Fail("Work model could not be saved", "被切削材を保存できません", gWorkOutputPath);
    return EndProgram();
  }
  return StayOpen();
}

int JobDriver::Run() {
  WriteCommandLineProblems();
  if (gCommandLineRejected) return Fail("The job was not run", "ジョブを実行しませんでした", "command line");
  if (!AnyBatchEdit()) return RunJob();
  Command(IDM_WORK_LOAD);
  if (LoadFailed()) return FailLoad();
  Send(JOB_WM_PAINT);
  gWorkFileGiven = 0;
  SendBatchEdit();
  if (!Save()) return Fail("Work model could not be saved", "被切削材を保存できません", gWorkOutputPath);
  return EndProgram();
}

}  // namespace

void RequestReport(const CommandSink *sink, int mode) {
  if (!sink) sink = GetMainWindowSink();
  if (gNcErrorCode == 0)
    sink->send(sink->context, JOB_WM_COMMAND, IDM_NC_REPORT, mode > 4 || gNoOpenResults ? 1 : 0);
  gReportAfterRun = 0;
  gReportRequest = 0;
}

int RunCommandLineJob(const CommandSink *sink) {
  JobDriver driver(sink ? sink : GetMainWindowSink());
  return driver.Run();
}

int ShowMessageOrLog(const char *caption, const char *text, unsigned flags) {
  if (!gBatchMode) return ShowMessageBox(caption, text, flags);
  OpenLogFile();
  if (gLogFile) {
    char line[1024];
    snprintf(line, sizeof line, "%s: %s", caption, text);
    AppendLogLine(line);
    fputs("\n", gLogFile);
  }
  return (flags & 0xF) == MSGBOX_YESNO ? MSGBOX_ANSWER_NO : MSGBOX_ANSWER_OK;
}
