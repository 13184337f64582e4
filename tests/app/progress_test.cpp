// The progress display and the pump's decisions: totals, per-mille texts of
// the window and of the batch caption with its throttle, which message the
// pump may dispatch, and the detail question.
#include "app/progress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"
#include "test_support.h"
#include "view/input_state.h"
#include "run_flags_support.h"

namespace {
class ProgressTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetProgressState();
    ResetDefineSettingsState();
    ResetRunFlags();
    ResetNcSourceState();
    ResetSubProgramMemory();
    gBatchMode = 0;
    gEnglishUi = 0;
    gRunMode = 0;
    gBlockHeld = 0;
    gReadPluginIndex = -1;
    memset(gReadPlugins, 0, sizeof gReadPlugins);
  }
  void TearDown() override {
    gBatchMode = 0;
    gEnglishUi = 0;
    gReadPluginIndex = -1;
    memset(gReadPlugins, 0, sizeof gReadPlugins);
    ScratchFolderTest::TearDown();
  }
  // A batch display of `total` counted steps.
  void OpenBatch(uint32_t total, const char *name = "Job") {
    gBatchMode = 1;
    snprintf(gProgressName, sizeof gProgressName, "%s", name);
    OpenProgressWindow(nullptr, PROGRESS_TOTAL_COUNT, total, "", "切削", "Cutting");
  }
  std::string CaptionAfter(uint32_t counter) {
    gProgress.counter = counter;
    UpdateProgress();
    return gProgress.text;
  }
};

void PX_CALL TwelveBlocks(const char *, int32_t *total) { *total = 12; }

TEST_F(ProgressTest, TotalsByKind) {
  ASSERT_TRUE(WriteWholeFile(Path("five.nc"), "G00\r\n"));
  ASSERT_TRUE(WriteWholeFile(Path("one.nc"), "%"));
  EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_FILE_SIZE, 0, "five.nc"), 5u);
  EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_FILE_SIZE, 0, "one.nc"), 1u);
  EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_FILE_SIZE, 0, "missing.nc"), 1u);
  EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_COUNT, 7, ""), 7u);
  EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_COUNT, 0, ""), 1u);
  gSubProgramTable.mainProgramBytes = 40;
  EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_MAIN_PROGRAM, 0, ""), 40u);
  EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_PLUGIN_BLOCKS, 0, ""), 1u);  // no plug-in
  gReadPlugins[1].module = reinterpret_cast<LibraryModule *>(&gReadPlugins[1]);
  gReadPlugins[1].totalBlock = TwelveBlocks;
  gReadPluginIndex = 1;
  EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_PLUGIN_BLOCKS, 0, ""), 12u);
}

// A program of some gigabytes (a mould's finishing pass): the total is its
// size, not 1, so the first line shows 0 and not 100 %. Sparse files, so
// they take no room on the disk.
TEST_F(ProgressTest, TotalOfAProgramPastTwoGigabytes) {
  const struct {
    const char *name;
    uint64_t size;
    uint32_t total;
  } cases[] = {
      {"2g.nc", (uint64_t)3 << 30, 3u << 30},
      {"5g.nc", (uint64_t)5 << 30, UINT32_MAX},  // as far as the counter goes
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteWholeFile(Path(c.name), "G00\n"));
    std::error_code error;
    std::filesystem::resize_file(c.name, c.size, error);
    if (error) GTEST_SKIP() << "no sparse file: " << error.message();
    EXPECT_EQ(FindProgressTotal(PROGRESS_TOTAL_FILE_SIZE, 0, c.name), c.total);
    std::filesystem::remove(c.name, error);
  }
}

TEST_F(ProgressTest, OpenResetsCounterAndScale) {
  AddProgress(5);
  StepProgress();
  EXPECT_EQ(GetProgress(), 6u);
  OpenProgressWindow(nullptr, PROGRESS_TOTAL_COUNT, 4, "", "a", "b");
  EXPECT_EQ(GetProgress(), 0u);
  EXPECT_DOUBLE_EQ(gProgress.scale, 250.0);
  AddProgress(3);
  CloseProgressWindow();
  EXPECT_EQ(GetProgress(), 3u);  // closing keeps the count
}

TEST_F(ProgressTest, WindowRefreshShowsRisingValuesOnly) {
  OpenProgressWindow(nullptr, PROGRESS_TOTAL_COUNT, 3, "", "a", "b");
  struct Step {
    uint32_t counter;
    int changes, firstBar, bar;
    const char *text;
  } steps[] = {
      {0, 1, 10, 0, "  0.0%"},   // the first value, bar nudged to 10 first
      {0, 0, 0, 0, ""},          // nothing new
      {1, 1, -1, 333, " 33.3%"}, // 333.33 rounds down
      {1, 0, 0, 0, ""},
      {2, 1, -1, 667, " 66.7%"}, // 666.67 rounds up
      {4, 1, -1, 1333, "133.3%"},  // past the total the text goes on
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.counter);
    gProgress.counter = s.counter;
    ProgressRefresh r;
    ASSERT_EQ(PrepareProgressRefresh(&r), s.changes);
    if (!s.changes) continue;
    EXPECT_EQ(r.firstBar, s.firstBar);
    EXPECT_EQ(r.bar, s.bar);
    EXPECT_STREQ(r.text, s.text);
  }
}

TEST_F(ProgressTest, BatchCaptionTexts) {
  OpenBatch(1);
  EXPECT_STREQ(gProgress.text, "Job");
  EXPECT_EQ(CaptionAfter(0), "Job:  0.0%");
  EXPECT_EQ(CaptionAfter(1), "Job:100.0%");

  OpenBatch(3);
  EXPECT_EQ(CaptionAfter(1), "Job: 33.3%");
}

TEST_F(ProgressTest, BatchCaptionBaseFromLanguageWhenNoName) {
  gEnglishUi = 1;
  OpenBatch(2, "");
  EXPECT_EQ(CaptionAfter(1), "Cutting: 50.0%");
  gEnglishUi = 0;
  OpenBatch(2, "");
  EXPECT_EQ(CaptionAfter(2), "切削:100.0%");
}

TEST_F(ProgressTest, BatchCaptionThrottle) {
  OpenBatch(1000);
  gProgress.captionInterval = 100;  // as if the caption had changed very often
  struct Step {
    uint32_t counter;
    const char *caption;
  } steps[] = {
      {100, "Job"},         // one call of 100, growth 100
      {250, "Job"},         // growth 150 since the last value
      {450, "Job"},         // growth 200 is not more than 200
      {651, "Job: 65.1%"},  // growth 201
      {700, "Job: 65.1%"},
      {1000, "Job:100.0%"},  // the end is always shown
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.counter);
    EXPECT_EQ(CaptionAfter(s.counter), s.caption);
  }
}

TEST(ProgressInterval, AdaptsToAboutSevenHundredMs) {
  struct Case {
    int32_t interval;
    uint32_t elapsed;
    int32_t next;
  } cases[] = {{1, 700, 1}, {1, 70, 10}, {4, 2800, 1}, {1, 0, 700}, {10, 100000, 1}, {3, 1400, 1}, {5, 350, 10}};
  for (const Case &c : cases) EXPECT_EQ(NextCaptionInterval(c.interval, c.elapsed), c.next) << c.interval << " " << c.elapsed;
}

TEST_F(ProgressTest, RunProgressFollowsTheSource) {
  // Built-in reader with sub-programs in memory: the main program's bytes.
  gSubProgramTable.count = 1;
  gSubProgramTable.mainProgramBytes = 4;
  OpenProgressForRun(nullptr, "none.nc", "a", "b");
  EXPECT_EQ(gProgress.total, 4u);
  EXPECT_EQ(gProgress.runReports, 1);

  // A read plug-in without a block total: no display interactively.
  gReadPlugins[0].module = reinterpret_cast<LibraryModule *>(&gReadPlugins[0]);
  gReadPluginIndex = 0;
  OpenProgressForRun(nullptr, "none.nc", "a", "b");
  EXPECT_EQ(gProgress.runReports, 0);
  gProgress.counter = 2;
  UpdateProgressForRun(0);
  EXPECT_EQ(gProgress.perMille, 0);  // not updated
}

TEST(ProgressPump, DueOnlyAfterThreeSeconds) {
  struct Case {
    uint32_t now, last;
    int due;
  } cases[] = {
      {1000, 0, 0}, {3000, 0, 0}, {3001, 0, 1}, {5, 10, 1},  // a clock that went back
      {2, 0xFFFFFFF0u, 0},                                    // 18 ms across the wrap
      {4000, 1000, 0}, {4001, 1000, 1},
  };
  for (const Case &c : cases) EXPECT_EQ(IsPumpDue(c.now, c.last), c.due) << c.now << " " << c.last;
}

TEST_F(ProgressTest, PumpActions) {
  const uint32_t WM_USER_ = 0x400;
  enum { NEW_BUILD = 19041, OLD_BUILD = 19040 };
  struct Case {
    const char *label;
    uint32_t message;
    uintptr_t wParam;
    int build, imeNew, runMode, held, ctrl;
    int32_t action;
  } cases[] = {
      {"user message", WM_USER_, 0, NEW_BUILD, 1, 0, 0, 0, PUMP_DISPATCH},
      {"old build", WM_USER_, 0, OLD_BUILD, 1, 0, 0, 0, PUMP_DISCARD},
      {"IME OLD", WM_USER_, 0, NEW_BUILD, 0, 0, 0, 0, PUMP_DISCARD},
      {"timer", PUMP_WM_TIMER, 5, NEW_BUILD, 1, 0, 0, 0, PUMP_DISCARD},
      {"quit kept", PUMP_WM_QUIT, 0, OLD_BUILD, 0, 0, 0, 0, PUMP_KEEP},
      {"close kept", PUMP_WM_CLOSE, 0, NEW_BUILD, 1, 3, 0, 0, PUMP_KEEP},
      {"drop kept", PUMP_WM_DROPFILES, 0x1234, NEW_BUILD, 1, 1, 0, 0, PUMP_KEEP},
      {"resume kept", PUMP_WM_COMMAND, 32776, NEW_BUILD, 1, 3, 0, 0, PUMP_KEEP},
      {"fast resume kept", PUMP_WM_COMMAND, 32882, OLD_BUILD, 0, 3, 0, 0, PUMP_KEEP},
      {"other command", PUMP_WM_COMMAND, 104, NEW_BUILD, 1, 1, 0, 0, PUMP_DISPATCH},
      {"exit waits for the run", PUMP_WM_COMMAND, 105, NEW_BUILD, 1, 1, 0, 0, PUMP_KEEP},
      {"exit idle", PUMP_WM_COMMAND, 105, NEW_BUILD, 1, 0, 0, 0, PUMP_DISPATCH},
      {"B while running", PUMP_WM_KEYDOWN, 'B', NEW_BUILD, 1, 1, 0, 0, PUMP_DISCARD},
      {"B idle", PUMP_WM_KEYDOWN, 'B', NEW_BUILD, 1, 0, 0, 0, PUMP_DISPATCH},
      {"C undo while paused", PUMP_WM_KEYDOWN, 'C', NEW_BUILD, 1, 0, 1, 0, PUMP_DISCARD},
      {"Ctrl+C copy while running", PUMP_WM_KEYDOWN, 'C', NEW_BUILD, 1, 1, 0, 1, PUMP_DISPATCH},
      {"F5 while running", PUMP_WM_KEYDOWN, 0x74, NEW_BUILD, 1, 2, 0, 0, PUMP_DISCARD},
      {"F9 while running", PUMP_WM_KEYDOWN, 0x78, NEW_BUILD, 1, 2, 0, 0, PUMP_DISCARD},
      {"view key while running", PUMP_WM_KEYDOWN, '1', NEW_BUILD, 1, 2, 0, 0, PUMP_DISPATCH},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    gOsBuildNumber = c.build;
    gImeNew = c.imeNew;
    gRunMode = c.runMode;
    gBlockHeld = c.held;
    PumpedMessage m = {c.message, c.wParam};
    EXPECT_EQ(ChoosePumpAction(&m, c.ctrl), c.action);
  }
  gOsBuildNumber = 0;
  gRunMode = 0;
  gBlockHeld = 0;
}

TEST_F(ProgressTest, DetailQuestion) {
  gDisplayGuidance = 2;
  EXPECT_EQ(AskDetailDisplay(nullptr), 1);
  gDisplayGuidance = 0;
  EXPECT_EQ(AskDetailDisplay(nullptr), 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);

  gDisplayGuidance = 1;
  gEnglishUi = 1;
  QueueMessageBoxAnswer(MSGBOX_ANSWER_YES);
  EXPECT_EQ(AskDetailDisplay(nullptr), 1);
  gEnglishUi = 0;
  QueueMessageBoxAnswer(MSGBOX_ANSWER_NO);
  EXPECT_EQ(AskDetailDisplay(nullptr), 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 2);
  const RecordedMessageBox *en = GetRecordedMessageBox(0);
  EXPECT_STREQ(en->caption, "Skip Displaying");
  EXPECT_STREQ(en->text, "Detail Display?");
  EXPECT_EQ(en->flags, (unsigned)(MSGBOX_YESNO | MSGBOX_ICON_QUESTION | MSGBOX_TOPMOST));
  EXPECT_STREQ(GetRecordedMessageBox(1)->caption, "現在表示が間引かれています");
  EXPECT_STREQ(GetRecordedMessageBox(1)->text, "精度を上げても良いですか？");
}
}  // namespace
