// The batch job's command sequence against a recording sink that plays the
// main window's part (a load that fails, an NC error, a failed save, an
// aborted run), the exit code and the run log it leaves.
#include "app/batch_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/sysinfo.h"
#include "command_line_support.h"
#include "defs/settings.h"
#include "mainwnd/run_driver.h"
#include "nc/alarms.h"
#include "defs/tool_table.h"  // gCurrentToolNo
#include "nc/interpreter.h"  // gControlPoint
#include "nc/nc_source.h"  // gBlockHeld
#include "test_support.h"

namespace {

struct Sent {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Sent &o) const { return message == o.message && wParam == o.wParam && lParam == o.lParam; }
};
std::ostream &operator<<(std::ostream &os, const Sent &s) {
  return os << "(" << s.message << "," << s.wParam << "," << s.lParam << ")";
}

// The log is a text stream: on Windows its line ends are CR LF.
std::string ReadLog() {
  std::string log = ReadWholeFile("paxlom.log"), out;
  for (char c : log)
    if (c != '\r') out += c;
  return out;
}

const Sent DESTROY = {JOB_WM_DESTROY, 0, 0};
const Sent PAINT = {JOB_WM_PAINT, 0, 0};
Sent Cmd(uintptr_t id, intptr_t lParam = 0) { return {JOB_WM_COMMAND, id, lParam}; }

// What the main window does with a command in these tests: by default
// every command does its work and says so through the command report.
enum Effect {
  EFFECT_NONE,
  EFFECT_LOAD_FAILS,
  EFFECT_NC_ERROR_AT_SELECT,
  EFFECT_NC_ERROR_IN_RUN,
  EFFECT_SAVE_FAILS,
  EFFECT_RUN_ABORTED,
  EFFECT_ALARM_IN_RUN,
  EFFECT_TOOL_REFUSED_IN_RUN,
  EFFECT_NOT_SERVED,  // the command of JobCase::on has no handler yet: it reports nothing
  EFFECT_WINDOW_CLOSED_IN_RUN,
  EFFECT_REPORT_LOST_IN_RUN,  // a report of the run could not be written
  EFFECT_RUN_PAUSES,          // the run stopped before a block and waits for G
};

struct Recorder {
  std::vector<Sent> sent;
  Effect effect = EFFECT_NONE;
  uintptr_t notServed = 0;
};

bool IsRun(uintptr_t id) {
  return id == IDM_RUN_REAL || id == IDM_RUN_SKIP || id == IDM_RUN_RESULT || id == IDM_FAST_RUN_SKIP ||
         id == IDM_FAST_RUN_RESULT || id == IDM_RUN_OPTIMIZE || (id >= IDM_SIM_PLUGIN_1 && id <= IDM_SIM_PLUGIN_3);
}

void Record(void *context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  Recorder *r = static_cast<Recorder *>(context);
  r->sent.push_back({message, wParam, lParam});
  if (message != JOB_WM_COMMAND) return;
  if (r->effect == EFFECT_NOT_SERVED && wParam == r->notServed) return;
  if (wParam == IDM_WORK_LOAD) gWorkState = r->effect == EFFECT_LOAD_FAILS ? 0 : 1;
  if (wParam == IDM_WORK_LOAD && r->effect == EFFECT_LOAD_FAILS) ReportCommandFailed("no such file: %s", gWorkFilePath);
  if (wParam == IDM_NC_SELECT && r->effect == EFFECT_NC_ERROR_AT_SELECT) gNcErrorCode = 5;
  if (wParam == IDM_WORK_SAVE && r->effect == EFFECT_SAVE_FAILS) {
    ReportCommandFailed("Disk Over?: Write Error: %s", gWorkOutputPath);
  }
  if (IsRun(wParam) && gCommandLineRunMode > 4) {
    // The run driver's part: the log's first line names the NC file.
    OpenLogFile();
    AppendLogLine(gNcFilePath);
    EndLogLine(gLogFile);
    gCommandLineRunMode = -1;
    if (r->effect == EFFECT_NC_ERROR_IN_RUN) {
      gNcErrorCode = 3;
      ReportCommandFailed("stopped by ALARM 103");
    }
    if (r->effect == EFFECT_RUN_ABORTED) {
      gExitCode = -1;
      ReportCommandFailed("aborted by the escape key");
    }
    if (r->effect == EFFECT_TOOL_REFUSED_IN_RUN) {
      // A comment tool the run could not take; the run itself went on.
      KeepReaderMessageForJob("The shape of tool 0 cannot be computed. The tool is not used.");
    }
    if (r->effect == EFFECT_REPORT_LOST_IN_RUN) {
      // The run went to its end; the tool-length list is still the old one.
      gAutoStartedRun = 1;
      ReportOutputFileProblem("length.txt", "The output file could not be written completely.", "");
      gAutoStartedRun = 0;
    }
    if (r->effect == EFFECT_ALARM_IN_RUN) {
      gAlarmCode = 8;  // the attachment check ended the run
      ReportCommandFailed("stopped by ALARM 8");
    }
  }
  if (IsRun(wParam) && r->effect == EFFECT_RUN_PAUSES) gBlockHeld = 1;
  if (IsRun(wParam) && r->effect == EFFECT_WINDOW_CLOSED_IN_RUN) {
    // The close waits for the message loop; the run ended as by the escape key.
    gCloseRequested = 1;
    if (gExitAfterRun) gExitCode = -1;
    ReportCommandFailed("aborted: the window was closed");
  }
  ReportCommandDone();
}

struct JobCase {
  const char *line;
  Effect effect;
  uintptr_t on;  // the command that is not served
  std::vector<Sent> expected;
  int ended;
  int exitCode;
  const char *logHas;  // null: nothing is logged
  const char *messageHas = nullptr;  // null: no message box
};

const JobCase kJobs[] = {
    {"-D w.dmf -XPC -O w2.dmf", EFFECT_NONE, 0,
     {Cmd(IDM_WORK_LOAD), PAINT, Cmd(IDM_WORK_STRIP_PAINT), Cmd(IDM_WORK_SAVE, 1), DESTROY}, 1, 0, nullptr},
    {"-D w.dmf -XR2 -O rot.stl", EFFECT_SAVE_FAILS, 0,
     {Cmd(IDM_WORK_LOAD), PAINT, Cmd(IDM_WORK_ROTATE_MIRROR, 2), Cmd(IDM_WORK_SAVE, 2), DESTROY}, 1, 1,
     "Work save: Disk Over?: Write Error: rot.stl"},
    {"-D w.dmf -XPC -O w2.dmf", EFFECT_LOAD_FAILS, 0, {Cmd(IDM_WORK_LOAD), DESTROY}, 1, 1,
     "Work load: no such file: w.dmf"},
    {"-Xpxmod1 -D w.dmf -O w2.dmf", EFFECT_NONE, 0,
     {Cmd(IDM_WORK_LOAD), PAINT, Cmd(IDM_MOD_PLUGIN_2), Cmd(IDM_WORK_SAVE, 1), DESTROY}, 1, 0, nullptr},
    {"-X6 p.nc -VA", EFFECT_NONE, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), Cmd(IDM_NC_REPORT, 1), DESTROY}, 1, 0,
     "p.nc\n"},
    {"-X2 p.nc", EFFECT_NONE, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_REAL)}, 0, 0, nullptr},
    {"-X3f p.nc", EFFECT_NONE, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_FAST_RUN_SKIP)}, 0, 0, nullptr},
    {"-X4s2 p.nc", EFFECT_NONE, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_SIM_PLUGIN_2)}, 0, 0, nullptr},
    {"-X4n p.nc -VA", EFFECT_NONE, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), Cmd(IDM_NC_REPORT, 1)}, 0, 0,
     nullptr},
    {"-V p.nc", EFFECT_NONE, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_NC_REPORT, 0)}, 0, 0, nullptr},
    {"-V5 p.nc", EFFECT_NONE, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_NC_REPORT, 1), DESTROY}, 1, 0, nullptr},
    // The output of a run is saved after it.
    {"-D w.dmf -X7 p.nc -O out.dmf", EFFECT_NONE, 0,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_OPTIMIZE), Cmd(IDM_WORK_SAVE, 1), DESTROY}, 1, 0,
     "p.nc\n"},
    {"-D w.dmf -O w.stl", EFFECT_NONE, 0, {Cmd(IDM_WORK_LOAD), Cmd(IDM_WORK_SAVE, 2), DESTROY}, 1, 0, nullptr},
    // Failures end unattended jobs with a reason and a non-zero code.
    {"-X6 p.nc -D w.dmf", EFFECT_LOAD_FAILS, 0, {Cmd(IDM_WORK_LOAD), DESTROY}, 1, 1,
     "Work load: no such file: w.dmf"},
    {"-X2 p.nc -D w.dmf", EFFECT_LOAD_FAILS, 0, {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_REAL)}, 0, 0,
     nullptr},
    {"-X6 p.nc", EFFECT_NC_ERROR_AT_SELECT, 0, {Cmd(IDM_NC_SELECT), DESTROY}, 1, 1, "NC error: 5 p.nc"},
    {"-V6 p.nc", EFFECT_NC_ERROR_AT_SELECT, 0, {Cmd(IDM_NC_SELECT), DESTROY}, 1, 1, "NC error"},
    {"-X6 p.nc -VA", EFFECT_NC_ERROR_IN_RUN, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), DESTROY}, 1, 1,
     "Cutting with the result shown: stopped by ALARM 103"},
    {"-X5 p.nc -D (9,9,9,0,0,0) -O o.dmf", EFFECT_SAVE_FAILS, 0,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), Cmd(IDM_WORK_SAVE, 1), DESTROY}, 1, 1,
     "Work save: Disk Over?: Write Error: o.dmf"},
    // An aborted run says why and its half-cut work is not saved.
    {"-X5 p.nc -D (9,9,9,0,0,0) -O o.dmf", EFFECT_RUN_ABORTED, 0,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), DESTROY}, 1, -1,
     "Cutting with the result shown: aborted by the escape key"},
    // A machining alarm that ended the run fails the job; the work is not saved.
    {"-X6 p.nc -D (9,9,9,0,0,0) -O o.dmf", EFFECT_ALARM_IN_RUN, 0,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), DESTROY}, 1, 1,
     "Cutting with the result shown: stopped by ALARM 8"},
    // So does a tool the run had to do without: its moves were not cut.
    {"-X6 p.nc -VA -D (9,9,9,0,0,0) -O o.dmf", EFFECT_TOOL_REFUSED_IN_RUN, 0,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), DESTROY}, 1, 1,
     "Cutting run: The shape of tool 0 cannot be computed. The tool is not used.\n"},
    // A report of the run that is missing or old fails the job as well.
    {"-X6 p.nc -VA -D (9,9,9,0,0,0) -O o.dmf", EFFECT_REPORT_LOST_IN_RUN, 0,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), DESTROY}, 1, 1,
     "length.txt - The output file could not be written completely.\n"},
    {"-X5n p.nc -D (9,9,9,0,0,0) -O o.dmf", EFFECT_REPORT_LOST_IN_RUN, 0,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), DESTROY}, 1, 1,
     "length.txt - The output file could not be written completely.\n"},
    // A command that is not served yet is a failed step, never a success.
    {"-D w.dmf -XR2 -O rot.dmf", EFFECT_NOT_SERVED, IDM_WORK_ROTATE_MIRROR,
     {Cmd(IDM_WORK_LOAD), PAINT, Cmd(IDM_WORK_ROTATE_MIRROR, 2), DESTROY}, 1, 1,
     "Work rotation or mirror: not available in this version\n"},
    {"-X6f p.nc -D (9,9,9,0,0,0) -O o.dmf", EFFECT_NOT_SERVED, IDM_SIM_PLUGIN_1,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_FAST_RUN_RESULT), Cmd(IDM_WORK_SAVE, 1), DESTROY}, 1, 0,
     "p.nc\n"},
    {"-X6s p.nc -D (9,9,9,0,0,0) -O o.dmf", EFFECT_NOT_SERVED, IDM_SIM_PLUGIN_1,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_SIM_PLUGIN_1), DESTROY}, 1, 1,
     "Sim plug-in run: not available"},
    {"-V5 p.nc", EFFECT_NOT_SERVED, IDM_NC_REPORT, {Cmd(IDM_NC_SELECT), Cmd(IDM_NC_REPORT, 1), DESTROY}, 1, 1,
     "NC report output: not available"},
    {"-X6 p.nc -VA -D (9,9,9,0,0,0) -O o.dmf", EFFECT_NOT_SERVED, IDM_NC_REPORT,
     {Cmd(IDM_WORK_LOAD), Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT), Cmd(IDM_NC_REPORT, 1), DESTROY}, 1, 1,
     "NC report output: not available"},
    {"-D w.dmf -O w2.dmf", EFFECT_NOT_SERVED, IDM_WORK_SAVE, {Cmd(IDM_WORK_LOAD), Cmd(IDM_WORK_SAVE, 1), DESTROY}, 1,
     1, "Work save: not available"},
    // Interactive: the program stays open and a message box says what is missing.
    {"-X4s p.nc", EFFECT_NOT_SERVED, IDM_SIM_PLUGIN_1, {Cmd(IDM_NC_SELECT), Cmd(IDM_SIM_PLUGIN_1)}, 0, 0, nullptr,
     "Sim plug-in run: not available in this version"},
    {"-V p.nc", EFFECT_NOT_SERVED, IDM_NC_REPORT, {Cmd(IDM_NC_SELECT), Cmd(IDM_NC_REPORT, 0)}, 0, 0, nullptr,
     "NC report output: not available"},
    // The window closed during the run: nothing more of the job (no report,
    // no save), the close ends the program.
    {"-X5 p.nc -VA -O o.dmf", EFFECT_WINDOW_CLOSED_IN_RUN, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT)}, 1, -1,
     "Cutting with the result shown: aborted: the window was closed"},
    {"-X4 p.nc -VA -O o.dmf", EFFECT_WINDOW_CLOSED_IN_RUN, 0, {Cmd(IDM_NC_SELECT), Cmd(IDM_RUN_RESULT)}, 1, 0,
     nullptr},
    // A job the command line could not describe does nothing and says why.
    {"-D w.dmf -XR2", EFFECT_NONE, 0, {DESTROY}, 1, 1, "Command line: a work edit needs"},
    {"-D w.dmf -O w.dmf -XR7", EFFECT_NONE, 0, {DESTROY}, 1, 1, "rotate kind must be 1-5"},
};

class BatchJobTable : public ScratchFolderTest, public testing::WithParamInterface<JobCase> {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetCommandLineWorld();
    gEnglishUi = 1;
    SetMessageBoxRecording(1);
  }
  void TearDown() override {
    CloseLogFile();
    ResetCommandLineWorld();
    gCloseRequested = 0;
    gBlockHeld = 0;
    gEnglishUi = 0;
    ScratchFolderTest::TearDown();
  }
};

TEST_P(BatchJobTable, SendsTheStepsInOrderAndEndsAsTheJobSays) {
  const JobCase &c = GetParam();
  SCOPED_TRACE(c.line);
  ParseFake(c.line);
  ASSERT_EQ(gAutoStartPending, 1);
  Recorder recorder;
  recorder.effect = c.effect;
  recorder.notServed = c.on;
  CommandSink sink = {Record, &recorder};
  EXPECT_EQ(RunCommandLineJob(&sink), c.ended);
  EXPECT_EQ(recorder.sent, c.expected);
  EXPECT_EQ(gExitCode, c.exitCode);
  EXPECT_EQ(gLogFile, nullptr) << "the log is closed when the job ends";
  EXPECT_EQ(gCommandReport.inJob, 0);
  std::string log = ReadLog();
  if (c.logHas) {
    EXPECT_NE(log.find(c.logHas), std::string::npos) << log;
  } else {
    EXPECT_EQ(log, "");
  }
  if (c.messageHas) {
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_NE(std::string(GetRecordedMessageBox(0)->text).find(c.messageHas), std::string::npos)
        << GetRecordedMessageBox(0)->text;
  } else {
    EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchJobTable, testing::ValuesIn(kJobs));

// A run of an interactive job that pauses at a stop (M00, M01, single
// block, the stop key) returns to the job before it has cut the work: the
// report and the -O output wait for the end of the run, however it ends,
// and the results stay unopened (n) until then.
TEST_F(BatchJobTable, StepsAfterARunThatPausedWaitForItsEnd) {
  const struct {
    const char *line;
    uintptr_t run;
    std::vector<Sent> afterEnd;
  } cases[] = {
      {"-X2 p.nc -D (9,9,9,0,0,0) -O o.dmf", IDM_RUN_REAL, {Cmd(IDM_WORK_SAVE, 1)}},
      {"-X3n p.nc -VA -O o.stl", IDM_RUN_SKIP, {Cmd(IDM_NC_REPORT, 1), Cmd(IDM_WORK_SAVE, 2)}},
      {"-X4 p.nc -VA", IDM_RUN_RESULT, {Cmd(IDM_NC_REPORT, 0)}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    ResetCommandLineWorld();
    ParseFake(c.line);
    int noOpen = gNoOpenResults;
    Recorder recorder;
    recorder.effect = EFFECT_RUN_PAUSES;
    CommandSink sink = {Record, &recorder};
    EXPECT_EQ(RunCommandLineJob(&sink), 0);
    ASSERT_FALSE(recorder.sent.empty());
    EXPECT_EQ(recorder.sent.back(), Cmd(c.run));
    EXPECT_EQ(gNoOpenResults, noOpen) << "the paused run's end still opens no results";

    recorder.sent.clear();
    FinishJobAfterRun(&sink);  // a resume that paused again
    EXPECT_TRUE(recorder.sent.empty());
    gBlockHeld = 0;
    FinishJobAfterRun(&sink);
    EXPECT_EQ(recorder.sent, c.afterEnd);
    EXPECT_EQ(gNoOpenResults, 0);
    recorder.sent.clear();
    FinishJobAfterRun(&sink);  // the next run is not the job's
    EXPECT_TRUE(recorder.sent.empty());
  }
  // A close during the paused run drops the rest of the job.
  ResetCommandLineWorld();
  ParseFake("-X2 p.nc -O o.dmf");
  Recorder recorder;
  recorder.effect = EFFECT_RUN_PAUSES;
  CommandSink sink = {Record, &recorder};
  RunCommandLineJob(&sink);
  recorder.sent.clear();
  gBlockHeld = 0;
  gCloseRequested = 1;
  FinishJobAfterRun(&sink);
  EXPECT_TRUE(recorder.sent.empty());
}

// A report that follows the run scans the program from where the run
// started: the run ends elsewhere (its last block), and a scan from there
// measures the program's first rapid from the wrong place.
struct PositionsSeen {
  double atReport[3], atReportOffset[3];
  int32_t toolAtReport, waitingAtReport;
};
void RunEndsElsewhere(void *context, uint32_t message, uintptr_t wParam, intptr_t) {
  PositionsSeen *seen = static_cast<PositionsSeen *>(context);
  if (message != JOB_WM_COMMAND) return;
  if (IsRun(wParam)) {
    const double end[3] = {-1, 80, -200.75}, offset[3] = {100, 0, -200};
    memcpy(gControlPoint, end, sizeof gControlPoint);
    memcpy(gActiveWorkOffset, offset, sizeof gActiveWorkOffset);
    // The program changed to T02 and left T04 waiting in the changer.
    gCurrentToolNo = 2;
    gInitialToolNo = 4;
    gCommandLineRunMode = -1;
  }
  if (wParam == IDM_NC_REPORT) {
    memcpy(seen->atReport, gControlPoint, sizeof seen->atReport);
    memcpy(seen->atReportOffset, gActiveWorkOffset, sizeof seen->atReportOffset);
    seen->toolAtReport = gCurrentToolNo;
    seen->waitingAtReport = gInitialToolNo;
  }
  ReportCommandDone();
}

TEST_F(BatchJobTable, ReportAfterTheRunScansFromTheRunsStart) {
  for (const char *line : {"-X6 p.nc -VA", "-X4n p.nc -VA"}) {
    SCOPED_TRACE(line);
    ResetCommandLineWorld();
    ParseFake(line);
    const double start[3] = {0, 0, -200}, startOffset[3] = {0, 0, -200};
    memcpy(gControlPoint, start, sizeof gControlPoint);
    memcpy(gActiveWorkOffset, startOffset, sizeof gActiveWorkOffset);
    // T01 in the spindle, nothing waiting: the report's first tool entry
    // is T01's, whose cut comes before the program's first change.
    gCurrentToolNo = 1;
    gInitialToolNo = 0;
    PositionsSeen seen = {};
    CommandSink sink = {RunEndsElsewhere, &seen};
    RunCommandLineJob(&sink);
    for (int a = 0; a < 3; a++) {
      EXPECT_EQ(seen.atReport[a], start[a]) << a;
      EXPECT_EQ(seen.atReportOffset[a], startOffset[a]) << a;
    }
    EXPECT_EQ(seen.toolAtReport, 1);
    EXPECT_EQ(seen.waitingAtReport, 0);
    // Afterwards the tool is where the run left it.
    EXPECT_EQ(gControlPoint[1], 80.0);
    EXPECT_EQ(gActiveWorkOffset[0], 100.0);
    EXPECT_EQ(gCurrentToolNo, 2);
    EXPECT_EQ(gInitialToolNo, 4);
  }
}

// What a reader could not ask at start (a refused setting, a definition
// file named on the command line that is missing) fails the job before any
// step, with each text in the log.
TEST_F(BatchJobTable, ReaderMessagesOfTheStartFailTheJob) {
  ParseFake("-X6 p.nc -D (9,9,9,0,0,0) -O o.dmf");
  snprintf(gUnshownReaderMessages, sizeof gUnshownReaderMessages, "%s",
           "The value \"0\" of \"PITCH(WORK)\" in the settings file is not valid; the default is used.\n"
           "The tool table named on the command line cannot be read; the defaults are used: nosuch.TTL\n");
  Recorder recorder;
  CommandSink sink = {Record, &recorder};
  EXPECT_EQ(RunCommandLineJob(&sink), 1);
  EXPECT_EQ(recorder.sent, std::vector<Sent>{DESTROY});
  EXPECT_EQ(gExitCode, JOB_EXIT_FAILED);
  std::string log = ReadLog();
  EXPECT_NE(log.find("Start-up: The value \"0\" of \"PITCH(WORK)\" in the settings file is not valid; the default "
                     "is used.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Start-up: The tool table named on the command line cannot be read; the defaults are used: "
                     "nosuch.TTL\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("The job was not run: settings\n"), std::string::npos) << log;
  gUnshownReaderMessages[0] = 0;
}

// The report a handler leaves: the first failure is the one the job reads.
TEST(CommandReport, AFailureStaysAndKeepsItsFirstReason) {
  BeginCommandReport();
  EXPECT_EQ(gCommandReport.outcome, COMMAND_NOT_REPORTED);
  EXPECT_EQ(gCommandReport.inJob, 1);
  ReportCommandDone();
  EXPECT_EQ(gCommandReport.outcome, COMMAND_DONE);
  ReportCommandFailed("cannot write %s", "a.dmf");
  ReportCommandFailed("later");
  ReportCommandDone();
  EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
  EXPECT_STREQ(gCommandReport.reason, "cannot write a.dmf");
  EndCommandReport();
  EXPECT_EQ(gCommandReport.inJob, 0);
  BeginCommandReport();
  EXPECT_EQ(gCommandReport.outcome, COMMAND_NOT_REPORTED);
  EXPECT_STREQ(gCommandReport.reason, "");
  EndCommandReport();
}

class RunLog : public ScratchFolderTest {
 protected:
  void TearDown() override {
    CloseLogFile();
    gBatchMode = 0;
    gLogDir[0] = 0;
    ScratchFolderTest::TearDown();
  }
};

TEST_F(RunLog, LineIsTheTimeAFullWidthColonAndTheText) {
  FILE *f = OpenStream("line.txt", "wb");
  ASSERT_NE(f, nullptr);
  LocalClock clock = {2024, 3, 5, 7, 8, 9, 0};
  WriteLogLine(f, clock, "C:\\nc\\a.nc");
  fclose(f);
  EXPECT_EQ(ReadWholeFile("line.txt"), "2024/03/05 07:08:09\x81\x46" "C:\\nc\\a.nc");
}

TEST_F(RunLog, AppendsInTheLogFolderAndKeepsEarlierEntries) {
  WriteWholeFile("paxlom.log", "old\n");
  OpenLogFile();
  FILE *first = gLogFile;
  OpenLogFile();  // a second open keeps the same stream
  EXPECT_EQ(gLogFile, first);
  AppendLogLine("new");
  CloseLogFile();
  std::string log = ReadLog();
  EXPECT_EQ(log.substr(0, 4), "old\n");
  EXPECT_EQ(log.size(), 4 + 19 + 2 + 3u);
  EXPECT_EQ(log.substr(log.size() - 3), "new");
}

// A job killed half-way (a time-out) still leaves every line it wrote.
TEST_F(RunLog, EachLineIsInTheFileAsSoonAsItIsWritten) {
  OpenLogFile();
  ASSERT_NE(gLogFile, nullptr);
  AppendLogLine("C:\\nc\\a.nc");
  EndLogLine(gLogFile);
  std::string whileOpen = ReadLog();
  EXPECT_EQ(whileOpen.size(), 19 + 2 + 10 + 1u) << whileOpen;  // time, colon, path, line end
  CloseLogFile();
}

// Jobs started together in one folder share its log: every line of each
// is there once and whole, however their writes fall. An alarm line is
// written in pieces, as the run writes it.
TEST_F(RunLog, LinesOfJobsWritingAtOnceStayWhole) {
  const int kJobs = 4, kLines = 300;
  std::vector<std::thread> jobs;
  for (int j = 0; j < kJobs; j++)
    jobs.emplace_back([j] {
      FILE *f = OpenLogStream("paxlom.log", "");
      if (!f) return;
      const LocalClock clock = {2024, 3, 5, 7, 8, 9, 0};
      char path[40];
      snprintf(path, sizeof path, "C:\\nc\\job%d.nc", j);
      for (int i = 0; i < kLines; i++) {
        WriteLogLine(f, clock, path);
        AppendLogText(f, ("(" + std::to_string(i + 1) + ") - ").c_str());
        AppendLogText(f, "Rapid traverse into the work!");
        EndLogLine(f);
      }
      CloseLogStream(f);
    });
  for (std::thread &t : jobs) t.join();

  std::map<std::string, int> seen;
  std::string log = ReadLog();
  for (size_t start = 0; start < log.size();) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    seen[log.substr(start, end - start)]++;
    start = end + 1;
  }
  int whole = 0;
  for (int j = 0; j < kJobs; j++)
    for (int i = 0; i < kLines; i++) {
      std::string line = "2024/03/05 07:08:09\x81\x46" "C:\\nc\\job" + std::to_string(j) + ".nc(" +
                         std::to_string(i + 1) + ") - Rapid traverse into the work!";
      whole += seen[line] == 1;
    }
  EXPECT_EQ(whole, kJobs * kLines) << "lines in the log: " << std::count(log.begin(), log.end(), '\n');
}

TEST_F(RunLog, WritersDoNothingWithoutALog) {
  SetOpenStreamFault(0, 1);
  OpenLogFile();
  EXPECT_EQ(gLogFile, nullptr);
  AppendLogLine("lost");
  CloseLogFile();
  SetOpenStreamFault(-1, 0);
  EXPECT_FALSE(FileExists("paxlom.log"));
}

TEST_F(RunLog, BatchModeLogsWhatAMessageBoxWouldSay) {
  gBatchMode = 1;
  EXPECT_EQ(ShowMessageOrLog("Work Size", "Memory over!", MSGBOX_YESNO | MSGBOX_TOPMOST), MSGBOX_ANSWER_NO);
  CloseLogFile();
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  std::string log = ReadLog();
  EXPECT_EQ(log.substr(21), "Work Size: Memory over!\n");
  gBatchMode = 0;
  ShowMessageOrLog("Work Size", "Memory over!", MSGBOX_OK);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Memory over!");
}

}  // namespace
