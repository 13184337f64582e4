// Shared set-up of the alarm, time-estimate and data-check tests: every
// setting, the run state and the statistics back to their initial values in
// a scratch folder.
#ifndef PAXLOM_TESTS_NC_REPORTS_TEST_SUPPORT_H
#define PAXLOM_TESTS_NC_REPORTS_TEST_SUPPORT_H

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/alarms.h"
#include "nc/block_filter.h"
#include "nc/comp_lookahead.h"
#include "nc/data_check.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_source.h"
#include "nc/nurbs.h"
#include "nc/time_estimate.h"
#include "test_support.h"
#include "work/cut_step.h"

#include <string>

// A report written in text mode, with Windows line ends read back as "\n".
inline std::string ReadReportFile(const std::string &path) {
  std::string text = ReadWholeFile(path), out;
  // A '\r' is dropped only directly before a '\n': "a\r\nb\r" gives "a\nb\r". The check of i + 1
  // keeps a '\r' at the very end from being compared with a character past it.
  for (size_t i = 0; i < text.size(); i++)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// Base for tests that read global results: ResetAll runs before and after each test, so neither a
// setting nor a total carries over. A derived SetUp must call this one first and set its own
// values afterwards, or ResetAll overwrites them.
class ReportsTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetAll();
  }
  void TearDown() override {
    // The stream is null when nothing was logged, and fclose must not be given null. Closing it
    // here means the log is no longer open when the base class takes over.
    if (gLogFile) fclose(gLogFile);
    ResetAll();
    ScratchFolderTest::TearDown();
  }
  // Static and callable in the middle of a test, to start a further case from zero totals; the
  // inputs of that case must then be set again. The direct assignments follow the module resets so
  // that the values given here are the ones that stand.
  static void ResetAll() {
    ResetAlarmsState();
    ResetNcSourceState();
    ResetControllerState();
    ResetMachineState();
    ResetDefineSettingsState();
    ResetCurrentToolState();
    ResetToolTableState();
    ResetCommandLineState();
    gCutSoundState = 0;
    gAutoStartedRun = 0;
    gPureZMove = 0;
    ResetCutStepState();
    FreeNurbsBuffers();
    ResetDataCheckState();
    ResetNcState();
    ClearRecordedNotifications();
    ClearRecordedMessageBoxes();
    ResetCommandLineState();
    ResetNcState();
    ResetMoveGenState();
    gCurrentMove = CurrentMove{};
    gNcModalState = NcModalState{};
    // 80 is G80, no canned cycle. The M code is -1 because 0 would read as M00, a real code.
    gNcModalState.cycleCode = 80;
    gNcModalState.mCode = -1;
    gNcErrorCode = gNcErrorColumn = 0;
    gNcErrorChar = 0;
    gProgramEndState = 0;
    gPlane = 17;
    gEnglishUi = 1;
    gBatchMode = 0;
    gNoOpenReports = 0;
    gSoundOn = 0;
    for (double &v : gActiveWorkOffset) v = 0;
    gContactExtent.overloadSide = 0;
  }
  // A move from a to b in machine coordinates.
  static void SetMove(int motion, const double a[3], const double b[3], double feed) {
    gCurrentMove.motion = motion;
    for (int i = 0; i < 3; i++) {
      // Program and machine coordinates are the same, which fits the zero work offsets left by
      // ResetAll.
      gCurrentMove.machineStart[i] = gCurrentMove.start[i] = a[i];
      gCurrentMove.machineEnd[i] = gCurrentMove.end[i] = b[i];
    }
    gCurrentMove.feed = feed;
  }
};

#endif
