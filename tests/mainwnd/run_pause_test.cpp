// Run pause, resume and end: the stop sources, the pause and its timer, the
// G key and the escape key, wait-files and the synchronisation memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "defs/define_settings.h"
#include "nc/alarms.h"
#include "run_test_support.h"
#include "test_support.h"

namespace {

// What the reading program does with a published block: marks it taken,
// and only that one (the end of the run may have written state 2 meanwhile).
void MarkPublishedPositionTaken(uint8_t *area) {
  int32_t published = SYNC_POSITION_PUBLISHED;
  __atomic_compare_exchange_n((int32_t *)(void *)area, &published, (int32_t)SYNC_POSITION_CONSUMED, false,
                              __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

std::vector<uint32_t> gArmed;    // periods of the armed run-wait timers
std::vector<int> gPosted;        // posted commands
std::vector<int> gFields;        // panel fields drawn
std::vector<int> gSounds;        // sounds asked for
int gKilled = 0;
int gStopKey = 0;

class RunPauseTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    ResetCommandLineState();
    ResetAlarmsState();
    gAlarmRaised = 0;
    gArmed.clear();
    gPosted.clear();
    gFields.clear();
    gSounds.clear();
    gKilled = 0;
    gStopKey = 0;
    gRunPauseHooks.armWaitTimer = [](uint32_t ms) -> uintptr_t {
      gArmed.push_back(ms);
      return 5;
    };
    gRunPauseHooks.killWaitTimer = [](uintptr_t) { ++gKilled; };
    gRunPauseHooks.postCommand = [](int id) { gPosted.push_back(id); };
    gRunPauseHooks.drawPanelField = [](int field) { gFields.push_back(field); };
    gRunHooks.playSound = [](int sound) { gSounds.push_back(sound); };
    gRunHooks.isKeyDown = [](int key) -> int { return key == RUN_KEY_STOP && gStopKey; };
    gWaitMCodeCount = 1;
    gWaitMCodes[0] = 100;
    strcpy(gWaitFileNames[0], "waitfile");
  }
  void TearDown() override {
    ResetCommandLineState();
    ResetAlarmsState();
    RunFixture::TearDown();
  }
  void BuildBlock() {
    ASSERT_EQ(BuildGrid(6, 6, 1.0), 1);
    gWorkTopZ = 0.0;
    ResetHeightMap();
    gWorkState = WORK_STATE_UNIFORM;
  }
  // A run paused on a held block, as the driver leaves it.
  void PausedRun(int mode) {
    gRunMode = mode;
    gBlockHeld = 1;
    PauseRunAtHeldBlock();
  }
  // A real run of the program with STOP OPTION SINGLE, paused before its
  // first block.
  void StartSingleBlockRun(const char *program) {
    BuildBlock();
    WriteWholeFile("p.nc", program);
    strcpy(gNcFilePath, "p.nc");
    gStopOption = 3;  // SINGLE
    EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
  }
};

TEST_F(RunPauseTest, SingleBlockPausesWithTheBlockHeldAndGoResumesIt) {
  StartSingleBlockRun("G01X1.\nG01X2.\n");
  EXPECT_EQ(gBlockHeld, 1);
  EXPECT_EQ(gRunMode, RUN_MODE_REAL);
  EXPECT_STREQ(gPanelBlockText, "G01X1.");
  EXPECT_EQ(gArmed, std::vector<uint32_t>{500});
  EXPECT_EQ(gRunWaitTimerId, 5u);
  EXPECT_EQ(gRunPaused, 0);
  EXPECT_TRUE(gPosted.empty());

  EXPECT_EQ(ResumePausedRun(), 1);
  EXPECT_EQ(gPosted, std::vector<int>{IDM_RUN_REAL});
  EXPECT_EQ(gKilled, 1);
  EXPECT_EQ(gRunWaitTimerId, 0u);
  EXPECT_EQ(gFields, std::vector<int>{RUN_PANEL_GO});
  EXPECT_EQ(gBlockHeld, 1);  // the posted command takes the held block

  EXPECT_EQ(HandleRunCommand(gPosted[0]), 0);  // cuts X1., pauses before X2.
  EXPECT_EQ(gBlockHeld, 1);
  EXPECT_STREQ(gPanelBlockText, "G01X2.");
  EXPECT_EQ(gControlPoint[0], 1.0);
  EXPECT_EQ(gArmed.size(), 2u);

  EXPECT_EQ(ResumePausedRun(), 1);
  ASSERT_EQ(gPosted.size(), 2u);
  EXPECT_EQ(HandleRunCommand(gPosted[1]), 0);  // cuts X2. and ends
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gControlPoint[0], 2.0);
  EXPECT_EQ(ResumePausedRun(), 0);  // nothing paused any more
  EXPECT_EQ(gPosted.size(), 2u);
}

// Choosing another run mode while paused goes on as G does, in that mode.
// Nobody is there to resume a run that the command line started: it runs
// through the blocks where the stop option would pause a run by hand.
TEST_F(RunPauseTest, StopOptionPausesARunByHandButNotOneTheCommandLineStarted) {
  struct Case {
    int32_t option;
    const char *heldBlock;
  } cases[] = {
      {1, "M00"},           // NORMAL
      {2, "M00"},           // M01
      {3, "G01X1."},        // SINGLE
      {4, "G01X2.(STOP)"},  // DEFINE
  };
  memcpy(gStopCharacters[0], "STOP", 4);
  gStopCharLengths[0] = 4;
  gStopCharCount = 1;
  for (const Case &c : cases) {
    for (int commandLine = 0; commandLine <= 1; commandLine++) {
      SCOPED_TRACE(testing::Message() << "option " << c.option << (commandLine ? ", -X6" : ", by hand"));
      BuildBlock();
      WriteWholeFile("p.nc", "G01X1.\nM00\nM01\nG01X2.(STOP)\nG01X3.\n");
      strcpy(gNcFilePath, "p.nc");
      gStopOption = c.option;
      gCommandLineRunMode = commandLine ? 6 : -1;
      gArmed.clear();
      EXPECT_EQ(HandleRunCommand(IDM_RUN_RESULT), 0);
      if (commandLine) {
        EXPECT_EQ(gBlockHeld, 0);
        EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
        EXPECT_EQ(gControlPoint[0], 3.0);
        EXPECT_TRUE(gArmed.empty());
      } else {
        EXPECT_EQ(gBlockHeld, 1);
        EXPECT_STREQ(gPanelBlockText, c.heldBlock);
        EXPECT_EQ(gArmed.size(), 1u);
      }
      if (gBlockHeld) EndPausedRun(0);
      CloseLogFile();
    }
  }
}

// The program saved by an editor while the run stands at its M00: the run
// goes on with the saved text from the line after the held one. The file
// is longer than a read buffer, whose old bytes must not be followed by the
// new file's bytes from that offset on (lines cut and counted wrong).
TEST_F(RunPauseTest, AProgramSavedDuringThePauseGoesOnFromTheHeldLine) {
  std::string before = "G01X1.\nM00\n", after = before;
  for (int i = 0; i < 1000; i++) {
    before += "G01X1.\n";
    after += "G01X1.5\n";
  }
  before += "M00\nG01X2.\n";
  after += "M00\nG01X3.\n";
  BuildBlock();
  ASSERT_TRUE(WriteWholeFile("p.nc", before));
  strcpy(gNcFilePath, "p.nc");
  gStopOption = 1;  // NORMAL
  EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
  ASSERT_EQ(gBlockHeld, 1);
  EXPECT_EQ(gNcLineCounter, 2);
  ASSERT_TRUE(WriteWholeFile("p.nc", after));
  EXPECT_EQ(ResumePausedRun(), 1);
  ASSERT_EQ(gPosted.size(), 1u);
  EXPECT_EQ(HandleRunCommand(gPosted[0]), 0);
  ASSERT_EQ(gBlockHeld, 1);
  EXPECT_STREQ(gPanelBlockText, "M00");
  EXPECT_EQ(gNcLineCounter, 1003);
  EXPECT_EQ(gControlPoint[0], 1.5);
  EXPECT_EQ(ResumePausedRun(), 1);
  ASSERT_EQ(gPosted.size(), 2u);
  EXPECT_EQ(HandleRunCommand(gPosted[1]), 0);
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(gNcLineCounter, 1004);
  EXPECT_EQ(gControlPoint[0], 3.0);
  gStopOption = 0;
}

TEST_F(RunPauseTest, AnotherModeChosenWhilePausedContinuesInThatMode) {
  StartSingleBlockRun("G01X1.\nG01X2.\nG01X3.\n");
  ASSERT_EQ(gBlockHeld, 1);
  gInterferenceState = 1;  // a pause-mode check that G clears

  EXPECT_EQ(HandleRunCommand(IDM_RUN_RESULT), 0);
  EXPECT_EQ(gRunMode, RUN_MODE_RESULT);
  EXPECT_EQ(gPosted, std::vector<int>{IDM_RUN_RESULT});  // the resume id of the new mode
  EXPECT_EQ(gKilled, 1);
  EXPECT_EQ(gInterferenceState, 0);
  EXPECT_EQ(gControlPoint[0], 0.0);  // nothing cut until the resume arrives

  EXPECT_EQ(HandleRunCommand(gPosted[0]), 0);  // cuts X1. in mode 3, pauses before X2.
  EXPECT_EQ(gBlockHeld, 1);
  EXPECT_EQ(gRunMode, RUN_MODE_RESULT);
  EXPECT_EQ(gControlPoint[0], 1.0);
  EXPECT_STREQ(gPanelBlockText, "G01X2.");

  // A path display taking over cuts nothing; a cutting mode taking over from
  // a path display first keeps the work for undo, as its own start would.
  EXPECT_EQ(HandleRunCommand(IDM_RUN_TIP_PATH), 0);
  EXPECT_EQ(gRunMode, RUN_MODE_TIP_PATH);
  EXPECT_EQ(HandleRunCommand(IDM_RUN_TIP_PATH), 0);  // draws X2., pauses before X3.
  EXPECT_EQ(gHeights[2], 0.0f);
  gWorkSnapshot.controlPoint[0] = -7.0;
  EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
  EXPECT_EQ(gWorkSnapshot.controlPoint[0], gControlPoint[0]);
  EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);  // cuts X3. and ends
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gControlPoint[0], 3.0);

  // While a wait-file is awaited the mode stays, as G waits too.
  PausedRun(RUN_MODE_REAL);
  gWaitFilePending = 1;
  gPosted.clear();
  EXPECT_EQ(HandleRunCommand(IDM_RUN_SKIP), 0);
  EXPECT_EQ(gRunMode, RUN_MODE_REAL);
  EXPECT_TRUE(gPosted.empty());
  gWaitFilePending = 0;
}

TEST_F(RunPauseTest, StopSources) {
  struct Case {
    const char *name;
    int stopKey, batch, autoStarted, optimising, sync;
    int alarm, alarmStops, interference, watched, mCode;
    int stop, watchedAfter, waitPending;
  } cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0},
      {"stop key", 1, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1, 0, 0},
      {"stop key in batch mode", 1, 1, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0},
      {"stop key, started by the command line", 1, 0, 1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0},
      {"offset alarm that stops", 0, 0, 0, 0, 0, 1, 1, 0, 1, -1, 1, 0, 0},
      {"offset alarm that does not stop", 0, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0},
      {"interference", 0, 0, 0, 0, 0, 0, 0, 1, 0, -1, 1, 0, 0},
      {"interference, optimising", 0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0, 0},
      {"interference, started by the command line", 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0},
      {"watched cell", 0, 0, 0, 0, 0, 0, 0, 0, 1, -1, 1, 0, 0},
      {"watched cell, started by the command line", 0, 0, 1, 0, 0, 0, 0, 1, 1, -1, 1, 0, 0},
      {"wait M code", 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 1, 0, 1},
      {"other M code", 0, 0, 0, 0, 0, 0, 0, 0, 0, 101, 0, 0, 0},
      {"wait M code, started by the command line", 0, 0, 1, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0},
      {"wait M code, optimising", 0, 0, 0, 1, 0, 0, 0, 0, 0, 100, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gStopRequest = gWaitFilePending = 0;
    gStopKey = c.stopKey;
    gBatchMode = c.batch;
    gAutoStartedRun = c.autoStarted;
    gOptimizeOutput = c.optimising;
    gSyncMode = c.sync;
    gAlarmRaised = c.alarm;
    gOffsetAlarmStops = c.alarmStops;
    gInterferenceState = c.interference;
    gWatchedCellCut = c.watched;
    gNcModalState.mCode = c.mCode;
    RemoveFile("waitfile");
    EXPECT_EQ(PollRunStopSources(), 0);
    EXPECT_EQ(gStopRequest, c.stop);
    EXPECT_EQ(gWatchedCellCut, c.watchedAfter);
    EXPECT_EQ(gWaitFilePending, c.waitPending);
    EXPECT_EQ(FileExists("waitfile"), c.waitPending);
  }
}

TEST_F(RunPauseTest, WaitFileResumesOnTheTickAfterItIsDeleted) {
  gNcModalState.mCode = 100;
  ASSERT_EQ(PollRunStopSources(), 0);
  EXPECT_EQ(ReadWholeFile("waitfile"), "");  // created empty
  EXPECT_EQ(gWaitFileIndex, 0);
  PausedRun(RUN_MODE_REAL);
  EXPECT_EQ(gArmed, std::vector<uint32_t>{100});

  HandleRunWaitTick();
  EXPECT_EQ(gRunPaused, 1);  // blinks while it waits
  EXPECT_TRUE(gPosted.empty());
  EXPECT_EQ(ResumePausedRun(), 0);  // G waits for the file too
  EXPECT_EQ(EndPausedRun(1), 0);    // and so does the escape key
  EXPECT_EQ(gBlockHeld, 1);

  ASSERT_EQ(RemoveFile("waitfile"), 1);
  HandleRunWaitTick();
  EXPECT_EQ(gRunPaused, 0);
  EXPECT_EQ(gWaitFilePending, 0);
  EXPECT_EQ(gRunWaitTimerId, 0u);
  EXPECT_EQ(gKilled, 1);
  EXPECT_EQ(gPosted, std::vector<int>{IDM_RUN_REAL});
  HandleRunWaitTick();  // the timer is gone: nothing more
  EXPECT_EQ(gPosted.size(), 1u);
}

TEST_F(RunPauseTest, TicksAreIgnoredWhileDraggingOrWithoutTimer) {
  PausedRun(RUN_MODE_REAL);
  gDragRotate = 1;
  HandleRunWaitTick();
  EXPECT_EQ(gRunPaused, 0);
  gDragRotate = 0;
  gDragLight = 1;
  HandleRunWaitTick();
  EXPECT_EQ(gRunPaused, 0);
  gDragLight = 0;
  HandleRunWaitTick();
  EXPECT_EQ(gRunPaused, 1);
  gRunWaitTimerId = 0;
  HandleRunWaitTick();
  EXPECT_EQ(gRunPaused, 1);
}

TEST_F(RunPauseTest, PauseSwapsTheCuttingLoopForTheAirLoop) {
  gSoundOn = 1;
  gCutSoundState = CUT_STATUS_CUTTING;
  PausedRun(RUN_MODE_REAL);
  EXPECT_EQ(gSounds, std::vector<int>{RUN_SOUND_AIR_LOOP});
  EXPECT_EQ(gCutSoundState, CUT_STATUS_IDLE);
  gSounds.clear();
  gCutSoundState = CUT_STATUS_CUTTING;
  PausedRun(RUN_MODE_RESULT);  // no sounds from mode 3 on
  EXPECT_TRUE(gSounds.empty());
  EXPECT_EQ(gCutSoundState, CUT_STATUS_IDLE);
}

TEST_F(RunPauseTest, EscapeEndsAPausedRun) {
  struct Case {
    const char *name;
    int byKey, waitPending, exitAfterRun, fast;
    int acted, exitCode;
  } cases[] = {
      {"escape key", 1, 0, 0, 0, 1, 0},
      {"escape key, exiting job", 1, 0, 1, 0, 1, -1},
      {"escape key while a wait-file is awaited", 1, 1, 1, 0, 0, 0},
      {"ESC field while a wait-file is awaited", 0, 1, 1, 0, 1, 0},
      {"escape key in a fast run", 1, 0, 0, 1, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gFields.clear();
    gKilled = 0;
    gExitCode = 0;
    gExitAfterRun = c.exitAfterRun;
    gFastRun = c.fast;
    gWaitFilePending = c.waitPending;
    PausedRun(RUN_MODE_REAL);
    WriteWholeFile("p.nc", "G01X1.\n");
    gNcFile = OpenStream("p.nc", "rb");
    EXPECT_EQ(EndPausedRun(c.byKey), c.acted);
    EXPECT_EQ(gExitCode, c.exitCode);
    if (c.acted) {
      EXPECT_EQ(gBlockHeld, 0);
      EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
      EXPECT_EQ(gWaitFilePending, 0);
      EXPECT_EQ(gNcFile, nullptr);
      EXPECT_EQ(gRunWaitTimerId, 0u);
      EXPECT_EQ(gKilled, 1);
      EXPECT_EQ(gFields, std::vector<int>{RUN_PANEL_ESC});
      EXPECT_EQ(gNcPanelState, 1);
      EXPECT_EQ(gFastRun, 0);
    } else {
      EXPECT_EQ(gBlockHeld, 1);
      EXPECT_NE(gNcFile, nullptr);
      if (gNcFile) fclose(gNcFile);
      gNcFile = nullptr;
    }
    EXPECT_TRUE(gPosted.empty());
  }
}

TEST_F(RunPauseTest, GoClearsTheChecksOfThePauseAndResumesTheFastRunById) {
  gFastRun = 1;
  PausedRun(RUN_MODE_RESULT);
  gInterferenceState = 1;
  gInterferenceKinds[2] = 1;
  gAlarmRaised = 1;
  EXPECT_EQ(ResumePausedRun(), 1);
  EXPECT_EQ(gInterferenceState, 0);
  EXPECT_EQ(gInterferenceKinds[2], 0);
  EXPECT_EQ(gAlarmRaised, 0);
  EXPECT_EQ(gPosted, std::vector<int>{IDM_FAST_RUN_RESULT});
}

TEST_F(RunPauseTest, NoResumeIsPostedWithoutARunMode) {
  PausedRun(RUN_MODE_IDLE);
  EXPECT_EQ(ResumePausedRun(), 1);
  EXPECT_TRUE(gPosted.empty());
}

TEST_F(RunPauseTest, MapfilePublishesEachBlockAndWaitsForThePartner) {
  alignas(8) uint8_t area[SYNC_POSITION_SIZE] = {};
  gSyncPositionArea = area;
  auto state = [&] {
    int32_t s;
    memcpy(&s, area, 4);
    return s;
  };
  auto setState = [&](int32_t s) { memcpy(area, &s, 4); };
  gSyncMode = 2;
  gNcLineCounter = 12;
  gControlPoint[0] = 1.5;
  gControlPoint[1] = -2.0;
  gControlPoint[2] = 30.0;
  ASSERT_EQ(PollRunStopSources(), 0);
  EXPECT_EQ(state(), SYNC_POSITION_PUBLISHED);
  int32_t line;
  double point[3];
  memcpy(&line, area + 4, 4);
  memcpy(point, area + 8, sizeof point);
  EXPECT_EQ(line, 12);
  EXPECT_EQ(point[0], 1.5);
  EXPECT_EQ(point[1], -2.0);
  EXPECT_EQ(point[2], 30.0);
  EXPECT_EQ(gStopRequest, 1);
  PausedRun(RUN_MODE_REAL);
  EXPECT_EQ(gArmed, std::vector<uint32_t>{0});
  HandleRunWaitTick();
  EXPECT_EQ(gRunPaused, 0);  // no blinking with a partner
  EXPECT_TRUE(gPosted.empty());
  setState(SYNC_POSITION_CONSUMED);
  HandleRunWaitTick();
  EXPECT_EQ(gPosted, std::vector<int>{IDM_RUN_REAL});
  EXPECT_EQ(gWaitFilePending, 0);

  gOptimizeOutput = 1;  // an optimising run publishes nothing
  setState(SYNC_POSITION_CONSUMED);
  gStopRequest = 0;
  ASSERT_EQ(PollRunStopSources(), 0);
  EXPECT_EQ(state(), SYNC_POSITION_CONSUMED);
  EXPECT_EQ(gStopRequest, 0);
  gOptimizeOutput = 0;
  EndSyncPositionForRun();
  EXPECT_EQ(state(), SYNC_POSITION_ENDED);
}

TEST_F(RunPauseTest, SyncGoAndEscapeGoThroughTheCommandByte) {
  uint8_t barrier[SYNC_BARRIER_SIZE] = {SYNC_SLOT_WAITING, SYNC_SLOT_STOPPED, SYNC_COMMAND_STOP, 7, 7, 7, 7, 7, 7};
  gSyncBarrier = barrier;
  gSyncMode = 1;
  gSyncTotal = 2;
  gSyncIndex = 1;
  PausedRun(RUN_MODE_REAL);
  EXPECT_EQ(gArmed, std::vector<uint32_t>{500});
  HandleRunWaitTick();  // STOP still set
  EXPECT_TRUE(gPosted.empty());

  EXPECT_EQ(ResumePausedRun(), 1);  // own slot stopped: only the command byte
  EXPECT_EQ(barrier[2], SYNC_COMMAND_NONE);
  EXPECT_TRUE(gPosted.empty());
  EXPECT_EQ(gKilled, 0);
  HandleRunWaitTick();  // the timer resumes it
  EXPECT_EQ(gPosted, std::vector<int>{IDM_RUN_REAL});
  EXPECT_EQ(gFields, std::vector<int>{RUN_PANEL_GO});

  gRunWaitTimerId = 5;
  EXPECT_EQ(EndPausedRun(1), 1);  // END for every instance; the barrier ends the run
  EXPECT_EQ(barrier[2], SYNC_COMMAND_END);
  EXPECT_EQ(gBlockHeld, 1);

  ClearSyncBarrierForRun();
  for (int i = 0; i < SYNC_BARRIER_SIZE; i++) EXPECT_EQ(barrier[i], 0) << i;
  EndSyncBarrierForRun();
  EXPECT_EQ(barrier[1], SYNC_SLOT_WAITING);
  EXPECT_EQ(barrier[2], SYNC_COMMAND_END);
  EXPECT_EQ(barrier[0], 0);
}

// The hand-over with another program on its own thread: every block of a
// run is published before it is cut (the line of the block just done and
// the point the tool stands at), the run waits until the reader has taken
// it, and the end of the run is told with state 2.
TEST_F(RunPauseTest, MapfileHandsEveryBlockToAReaderOnAnotherThread) {
  alignas(8) uint8_t area[SYNC_POSITION_SIZE] = {};
  gSyncPositionArea = area;
  gSyncMode = 2;
  BuildBlock();
  WriteWholeFile("p.nc", "G01X1.\nG01X2.\nG01X3.\n");
  strcpy(gNcFilePath, "p.nc");
  struct Taken {
    int32_t line;
    double x;
  };
  std::vector<Taken> taken;
  auto take = [&] {
    Taken t;
    double point[3];
    memcpy(&t.line, area + SYNC_POSITION_LINE_AT, sizeof t.line);
    memcpy(point, area + SYNC_POSITION_POINT_AT, sizeof point);
    t.x = point[0];
    return t;
  };
  std::thread reader([&] {
    for (;;) {
      int32_t state = GetSyncPositionState(area);
      if (state == SYNC_POSITION_ENDED) {
        // The pass that meets the end of the text does not wait: a reader
        // too slow for it finds its line and point with state 2.
        Taken t = take();
        if (taken.empty() || taken.back().line != t.line) taken.push_back(t);
        return;
      }
      if (state != SYNC_POSITION_PUBLISHED) {
        std::this_thread::yield();
        continue;
      }
      taken.push_back(take());
      MarkPublishedPositionTaken(area);
    }
  });
  EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
  // The run-wait timer, ticking every millisecond; the bound only keeps a
  // reader that never answers from holding the test.
  for (int ticks = 0; gRunMode != RUN_MODE_IDLE && ticks < 60000; ticks++) {
    size_t posted = gPosted.size();
    HandleRunWaitTick();
    if (gPosted.size() > posted)
      EXPECT_EQ(HandleRunCommand(gPosted.back()), 0);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  if (gRunMode != RUN_MODE_IDLE) SetSyncPositionState(area, SYNC_POSITION_ENDED);
  reader.join();
  ASSERT_EQ(taken.size(), 4u);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(taken[i].line, i) << i;
    EXPECT_EQ(taken[i].x, (double)i) << i;
  }
  EXPECT_EQ(gControlPoint[0], 3.0);
  EXPECT_EQ(GetSyncPositionState(area), SYNC_POSITION_ENDED);
}

// Unattended, nobody resumes a pause: the run waits for the reader at each
// block where it stands and cuts on in the same command, and a reader that
// never takes a block ends the run after the time-out instead of leaving
// it paused (the job would save the uncut work).
TEST_F(RunPauseTest, UnattendedMapfileRunWaitsForTheReaderInPlace) {
  alignas(8) uint8_t area[SYNC_POSITION_SIZE] = {};
  gSyncPositionArea = area;
  gSyncMode = 2;
  gBatchMode = 1;
  BuildBlock();
  WriteWholeFile("p.nc", "G01X1.\nG01X2.\nG01X3.\n");
  strcpy(gNcFilePath, "p.nc");
  std::vector<int32_t> lines;
  auto line = [&] {
    int32_t n;
    memcpy(&n, area + SYNC_POSITION_LINE_AT, sizeof n);
    return n;
  };
  std::thread reader([&] {
    for (int32_t state; (state = GetSyncPositionState(area)) != SYNC_POSITION_ENDED;) {
      if (state != SYNC_POSITION_PUBLISHED) {
        std::this_thread::yield();
        continue;
      }
      lines.push_back(line());
      MarkPublishedPositionTaken(area);
    }
    // The pass that meets the end of the text does not wait (see above).
    if (lines.empty() || lines.back() != line()) lines.push_back(line());
  });
  EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gBlockHeld, 0);
  if (gRunMode != RUN_MODE_IDLE) SetSyncPositionState(area, SYNC_POSITION_ENDED);
  reader.join();
  EXPECT_TRUE(gArmed.empty());
  EXPECT_TRUE(gPosted.empty());
  EXPECT_EQ(lines, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(gControlPoint[0], 3.0);

  // No reader: a clock that runs a second per look passes the 120 s.
  static uint32_t clock;
  clock = 0;
  gRunPauseHooks.nowMs = [] { return clock; };
  gRunPauseHooks.yield = [] { clock += 1000; };
  SetSyncPositionState(area, SYNC_POSITION_CONSUMED);
  gEnglishUi = 1;
  BeginCommandReport();
  EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
  EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
  EXPECT_NE(strstr(gCommandReport.reason, "did not take NC line 0 within 120 s"), nullptr) << gCommandReport.reason;
  EndCommandReport();
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(GetSyncPositionState(area), SYNC_POSITION_ENDED);
  EXPECT_GE(clock, 120000u);
  EXPECT_LE(clock, 121000u);
  gRunPauseHooks.nowMs = nullptr;
  gRunPauseHooks.yield = nullptr;
  gEnglishUi = 0;
  gBatchMode = 0;
}

// A partner that never reaches the barrier: the escape key leaves it, the
// run ends as aborted by the key and tells the others to end.
TEST_F(RunPauseTest, EscapeLeavesABarrierWhosePartnerNeverComes) {
  uint8_t barrier[SYNC_BARRIER_SIZE] = {};
  gSyncBarrier = barrier;
  gSyncMode = 1;
  gSyncTotal = 2;
  gSyncIndex = 0;
  gRunHooks.isKeyDown = [](int key) -> int { return key == RUN_KEY_ESCAPE; };
  BuildBlock();
  WriteWholeFile("p.nc", "G01X1.\n");
  strcpy(gNcFilePath, "p.nc");
  gEnglishUi = 1;
  BeginCommandReport();
  EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
  EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
  EXPECT_NE(strstr(gCommandReport.reason, "escape"), nullptr) << gCommandReport.reason;
  EndCommandReport();
  gEnglishUi = 0;
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gControlPoint[0], 0.0);  // nothing was cut
  EXPECT_EQ(barrier[2], SYNC_COMMAND_END);
}

}  // namespace
