// The report command and the work fitted to an NC program at its selection:
// the fitted block's grid worked out by hand from the program's extents,
// margins and pitch, the rapid-only block, NC errors that leave the work
// model alone and are shown or logged, and the report written, opened or
// not, with the control point back at the start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "../nc/reports_test_support.h"
#include "../work/grid_test_support.h"
#include "app/command_report.h"
#include "defs/settings.h"
#include "mainwnd/commands.h"
#include "mainwnd/data_check_commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/view_keys.h"         // gStartControlPoint
#include "nc/interpreter.h"

namespace {

// Plunge at the origin to Z -2, then cut 100 along X and 40 along Y.
const char kCutProgram[] =
    "G00X0.Y0.Z10.\n"
    "G01Z-2.F100\n"
    "G01X100.\n"
    "G01Y40.\n"
    "G00Z10.\n"
    "M30\n";

// Line 2 feeds with F0: NC error 2 with "CHECK F0".
const char kZeroFeedProgram[] =
    "G00X0.Y0.Z10.\n"
    "G01X10.F0\n"
    "M30\n";

void Ignore(void *, uint32_t, uintptr_t, intptr_t) {}
const CommandSink kNoWindow = {Ignore, nullptr};

class DataCheckCommandTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    ResetGridTestState();
    ResetSettingsState();
    ResetMainWindowState();
    ResetRunState();
    gNcSelected = 0;
    gLogDir[0] = gNcDir[0] = gDmfDir[0] = 0;
    gWindowSink = &kNoWindow;
    for (int a = 0; a < 3; a++) gStartControlPoint[a] = 0;
  }
  void TearDown() override {
    CloseLogFile();
    gWindowSink = nullptr;
    gBlockHeld = 0;
    ResetWorkGridState();
    ReportsTest::TearDown();
  }
  // Runs the command as a job step; its outcome stays in outcome_ and reason_.
  intptr_t Command(int id, intptr_t lParam = 0) {
    intptr_t result = -7;
    BeginCommandReport();
    EXPECT_TRUE(DispatchMainCommand(nullptr, (uintptr_t)id, lParam, &result)) << id;
    outcome_ = gCommandReport.outcome;
    reason_ = gCommandReport.reason;
    EndCommandReport();
    return result;
  }
  // The NC file as the command line gives it, selected by the command.
  void Select(int id, const char *program) {
    ASSERT_TRUE(WriteWholeFile(Path("p.nc"), program));
    strcpy(gNcFilePath, "p.nc");
    gNcFileGiven = 1;
    EXPECT_EQ(Command(id), 0);
  }
  // A 4 x 3 block at pitch 1, as a loaded work model.
  void LoadBlock() {
    gWorkBoxMin[0] = gWorkBoxMin[1] = gWorkBoxMin[2] = 0;
    gWorkBoxMax[0] = 3, gWorkBoxMax[1] = 2, gWorkBoxMax[2] = 10;
    gWorkFilePath[0] = 0;
    gWorkFileGiven = 1;
    ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
    ASSERT_EQ(gGridCountX, 4);
    gWorkFileGiven = 0;
  }
  int32_t outcome_ = COMMAND_NOT_REPORTED;
  std::string reason_;
  static std::string Log() {
    CloseLogFile();
    return ReadReportFile("paxlom.log");
  }
};

TEST_F(DataCheckCommandTest, SelectionWithoutWorkFitsABlockToTheCut) {
  // Cut extents X 0..100, Y 0..40, Z -2; margins 5, 5, 3 at pitch 0.5:
  // X -5..105 has trunc(110 / 0.5 + 1.5) = 221 nodes, Y -5..45 101; the
  // block goes 10 below the deepest cut (-12) and 3 above the highest (1).
  struct Case {
    int id, runMode, runModeAfter;
  } cases[] = {
      {IDM_NC_SELECT_FIT_WORK, -1, -1},
      {IDM_NC_SELECT, 5, 5},  // -X5 without a work model
      {IDM_NC_SELECT, 1, -1},
  };
  for (const Case &c : cases) {
    ResetWorkGridState();
    gWorkPitchSetting = 0.5;
    gWorkMargin[0] = gWorkMargin[1] = 5, gWorkMargin[2] = 3;
    gControlPoint[0] = 1, gControlPoint[1] = 2, gControlPoint[2] = 30;
    gCommandLineRunMode = c.runMode;
    Select(c.id, kCutProgram);
    ASSERT_EQ(gNcErrorCode, 0);
    EXPECT_EQ(outcome_, COMMAND_DONE);
    EXPECT_EQ(gCommandLineRunMode, c.runModeAfter);
    EXPECT_EQ(gGridCountX, 221);
    EXPECT_EQ(gGridCountY, 101);
    EXPECT_EQ(gGridCellCount, 221 * 101);
    EXPECT_DOUBLE_EQ(gWorkOriginX, -5);
    EXPECT_DOUBLE_EQ(gWorkOriginY, -5);
    EXPECT_DOUBLE_EQ(gWorkMaxX, 105);
    EXPECT_DOUBLE_EQ(gWorkBoxMax[0], 105);
    EXPECT_DOUBLE_EQ(gWorkMaxY, 45);
    EXPECT_DOUBLE_EQ(gWorkBaseZ, -12);
    EXPECT_DOUBLE_EQ(gWorkTopZ, 1);
    EXPECT_DOUBLE_EQ(gWorkPitch, 0.5);
    EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
    EXPECT_FLOAT_EQ(gHeights[0], 1.0f);
    EXPECT_FLOAT_EQ(gHeights[gGridCellCount - 1], 1.0f);
    // Where the program starts, not where it ended.
    for (int a = 0; a < 3; a++) {
      EXPECT_DOUBLE_EQ(gControlPoint[a], (a == 0 ? 1 : a == 1 ? 2 : 30));
      EXPECT_DOUBLE_EQ(gStartControlPoint[a], gControlPoint[a]);
    }
    EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  }
}

TEST_F(DataCheckCommandTest, RapidOnlyProgramGetsABlockBelowItsLowestPoint) {
  // Move ends (10, 20, 50) and (30, 60, 40): with margins 1, 1, 2 the block
  // spans X 9..31 (23 nodes), Y 19..61 (43 nodes); 5 below the lowest point
  // 40 is 35, plus the Z margin the top 37; the bottom 40 - 15 - 10 = 15.
  gWorkPitchSetting = 1;
  gWorkMargin[0] = gWorkMargin[1] = 1, gWorkMargin[2] = 2;
  Select(IDM_NC_SELECT_FIT_WORK, "G00X10.Y20.Z50.\nG00X30.Y60.Z40.\nM30\n");
  ASSERT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(gGridCountX, 23);
  EXPECT_EQ(gGridCountY, 43);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 9);
  EXPECT_DOUBLE_EQ(gWorkOriginY, 19);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 31);
  EXPECT_DOUBLE_EQ(gWorkMaxY, 61);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 37);
  EXPECT_DOUBLE_EQ(gWorkBaseZ, 15);
}

TEST_F(DataCheckCommandTest, NcErrorOfTheFitLeavesTheWorkAndIsShownOrLogged) {
  struct Case {
    int runMode;
    bool logged;
  } cases[] = {{-1, false}, {5, true}};
  for (const Case &c : cases) {
    ResetWorkGridState();
    RemoveFile("paxlom.log");
    ClearRecordedMessageBoxes();
    gWorkPitchSetting = 1;
    LoadBlock();
    gCheckF0 = 1;
    gNcErrorCode = 0;
    gCommandLineRunMode = c.runMode;
    if (!c.logged) QueueMessageBoxAnswer(MSGBOX_ANSWER_YES);  // "Do you update the work?"
    Select(IDM_NC_SELECT_FIT_WORK, kZeroFeedProgram);
    EXPECT_EQ(gNcErrorCode, 2);
    EXPECT_EQ(outcome_, COMMAND_FAILED);
    EXPECT_EQ(reason_, "ALARM 102 (2) - Zero Feedrate!: p.nc");
    EXPECT_EQ(gGridCountX, 4);
    EXPECT_EQ(gGridCountY, 3);
    EXPECT_DOUBLE_EQ(gWorkBoxMax[0], 3);
    EXPECT_DOUBLE_EQ(gWorkTopZ, 10);
    EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
    if (c.logged) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);  // a run mode asks nothing
      std::string log = Log();
      EXPECT_NE(log.find("p.nc(2) - Zero Feedrate!\n"), std::string::npos) << log;
    } else {
      ASSERT_EQ(CountRecordedMessageBoxes(), 2);
      EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Do you update the work?");
      EXPECT_STREQ(GetRecordedMessageBox(1)->caption, "Zero Feedrate!");
      EXPECT_STREQ(GetRecordedMessageBox(1)->text, "p.nc");
      EXPECT_FALSE(FileExists("paxlom.log"));
    }
  }
}

TEST_F(DataCheckCommandTest, RefusedFitLeavesTheWorkAndItsBox) {
  // The loaded block spans 0..3, 0..2, 0..10 at pitch 1. A program without
  // a single move has nothing to fit a block to; a cut 2,000 km long fits
  // no grid. Either way the block and its box (the two-point dialog's
  // corners) stay as they were.
  struct Case {
    const char *program, *reason;
  } cases[] = {
      {"M03S1000\nM05\nM30\n", "The NC program has no move: no work fits it."},
      {"", "The NC program has no move: no work fits it."},
      {"G00X0.Y0.Z10.\nG01Z-1.F100\nG01X2000000.\nM30\n", nullptr},
  };
  for (const Case &c : cases) {
    ResetWorkGridState();
    ClearRecordedMessageBoxes();
    gWorkPitchSetting = 1;
    LoadBlock();
    gCommandLineRunMode = -1;
    QueueMessageBoxAnswer(MSGBOX_ANSWER_YES);  // "Do you update the work?"
    Select(IDM_NC_SELECT_FIT_WORK, c.program);
    EXPECT_EQ(gNcErrorCode, 0) << c.program;
    EXPECT_EQ(outcome_, COMMAND_FAILED) << c.program;
    if (c.reason) {
      EXPECT_EQ(reason_, c.reason);
      ASSERT_EQ(CountRecordedMessageBoxes(), 2);
      EXPECT_STREQ(GetRecordedMessageBox(1)->caption, "Work Size");
      EXPECT_STREQ(GetRecordedMessageBox(1)->text, c.reason);
    }
    EXPECT_EQ(gGridCountX, 4) << c.program;
    EXPECT_EQ(gGridCountY, 3) << c.program;
    const double lo[3] = {0, 0, 0}, hi[3] = {3, 2, 10};
    for (int a = 0; a < 3; a++) {
      EXPECT_DOUBLE_EQ(gWorkBoxMin[a], lo[a]) << c.program << " axis " << a;
      EXPECT_DOUBLE_EQ(gWorkBoxMax[a], hi[a]) << c.program << " axis " << a;
    }
    EXPECT_DOUBLE_EQ(gWorkPitch, 1);
  }
}

TEST_F(DataCheckCommandTest, ReportIsWrittenOpenedOnlyWhenAskedAndTheControlPointReturns) {
  gWorkPitchSetting = 1;
  gWorkFileGiven = 1;  // a work came with the program: no data check at the selection
  Select(IDM_NC_SELECT, kCutProgram);
  ASSERT_TRUE(WriteWholeFile("verify_form.def", "feed $LEN2 rapid $LEN1\n"));
  struct Case {
    intptr_t quiet;
    int opens;
  } cases[] = {{1, 0}, {0, 1}};
  for (const Case &c : cases) {
    ClearRecordedNotifications();
    RemoveFile("verify.txt");
    gControlPoint[0] = 3, gControlPoint[1] = 4, gControlPoint[2] = 22;
    EXPECT_EQ(Command(IDM_NC_REPORT, c.quiet), 0);
    EXPECT_EQ(outcome_, COMMAND_DONE);
    // Rapids from (3, 4, 22) to (0, 0, 10), 13, and back up 12; feeds 12 + 100 + 40.
    EXPECT_EQ(ReadReportFile("verify.txt"), "feed     152 rapid      25\n");
    EXPECT_EQ(CountRecordedShellOpens(), c.opens);
    EXPECT_DOUBLE_EQ(gControlPoint[0], 3);
    EXPECT_DOUBLE_EQ(gControlPoint[1], 4);
    EXPECT_DOUBLE_EQ(gControlPoint[2], 22);
    EXPECT_EQ(gDataCheckMode, 0);
  }
}

TEST_F(DataCheckCommandTest, ReportThatCannotBeWrittenFailsTheStep) {
  gWorkFileGiven = 1;
  Select(IDM_NC_SELECT, kCutProgram);
  strcpy(gVerifyReportDir, "no\\such");  // two levels: only one is created
  Command(IDM_NC_REPORT, 1);
  EXPECT_EQ(outcome_, COMMAND_FAILED);
  EXPECT_EQ(reason_, "not written: no\\such\\verify.txt");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Write protect");
}

TEST_F(DataCheckCommandTest, ReportOfAProgramWithAnNcErrorShowsOrLogsTheAlarm) {
  struct Case {
    int runMode, request, batch;
    bool logged;
  } cases[] = {
      {-1, 1, 0, false},  // -V
      {-1, 5, 0, true},   // -V5
      {-1, 6, 1, true},   // -V6: batch mode
      {2, 1, 0, false},   // -X2 -V
      {5, 1, 0, true},    // -X5 -V
  };
  gCheckF0 = 1;
  gWorkFileGiven = 1;
  Select(IDM_NC_SELECT, kZeroFeedProgram);
  for (const Case &c : cases) {
    ClearRecordedMessageBoxes();
    RemoveFile("paxlom.log");
    RemoveFile("verify.txt");
    gNcErrorCode = 0;
    gCommandLineRunMode = c.runMode;
    gReportRequest = c.request;
    gBatchMode = c.batch;
    Command(IDM_NC_REPORT, 1);
    EXPECT_EQ(gNcErrorCode, 2);
    EXPECT_EQ(outcome_, COMMAND_FAILED);
    EXPECT_EQ(reason_, "ALARM 102 (2) - Zero Feedrate!: p.nc");
    EXPECT_FALSE(FileExists("verify.txt"));
    if (c.logged) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0) << c.runMode << " " << c.request;
      std::string log = Log();
      EXPECT_NE(log.find("p.nc(2) - Zero Feedrate!\n"), std::string::npos) << log;
    } else {
      ASSERT_EQ(CountRecordedMessageBoxes(), 1) << c.runMode << " " << c.request;
      EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Zero Feedrate!");
      EXPECT_FALSE(FileExists("paxlom.log"));
    }
  }
}

TEST_F(DataCheckCommandTest, ReportOfAProgramGoneSinceItsSelectionFails) {
  // Deleted, renamed or on a drive that went away after the selection: no
  // report of an empty program (zero lengths and times, success).
  struct Case {
    int request;
    bool logged;
  } cases[] = {{1, false}, {5, true}};
  gWorkFileGiven = 1;
  Select(IDM_NC_SELECT, kCutProgram);
  ASSERT_TRUE(RemoveFile("p.nc"));
  for (const Case &c : cases) {
    ClearRecordedMessageBoxes();
    RemoveFile("paxlom.log");
    gCommandLineRunMode = -1;
    gReportRequest = c.request;
    Command(IDM_NC_REPORT, 1);
    EXPECT_EQ(gNcErrorCode, NC_ERROR_NC_FILE);
    EXPECT_EQ(outcome_, COMMAND_FAILED);
    EXPECT_EQ(reason_, "ALARM 116 (0) - The NC data cannot be opened!: p.nc");
    EXPECT_FALSE(FileExists("verify.txt"));
    EXPECT_EQ(gNcFile, nullptr);
    if (c.logged) {
      EXPECT_NE(Log().find("p.nc(0) - The NC data cannot be opened!\n"), std::string::npos);
    } else {
      ASSERT_EQ(CountRecordedMessageBoxes(), 1);
      EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "The NC data cannot be opened!");
      EXPECT_STREQ(GetRecordedMessageBox(0)->text, "p.nc");
    }
  }
}

TEST_F(DataCheckCommandTest, ReportWaitsForAPausedRun) {
  gWorkFileGiven = 1;
  Select(IDM_NC_SELECT, kCutProgram);
  gBlockHeld = 1;
  EXPECT_EQ(Command(IDM_NC_REPORT, 1), 0);
  EXPECT_EQ(outcome_, COMMAND_FAILED);
  EXPECT_EQ(reason_, "another run is in progress or paused");
  EXPECT_FALSE(FileExists("verify.txt"));
  EXPECT_EQ(gBlockHeld, 1);
}

}  // namespace

// A program that writes the offset tables by G10: each scan of it starts from
// the tables it found, so a second report (or a run after the report or the
// selection's fit) sees the same offsets as the first. G54 X +20 by G91 G10
// L2 moves the cut 0..10 to 20..30; the H1 wear +0.5 by G91 G10 L11 with G43
// raises the cut at Z -2 to -1.5.
TEST_F(DataCheckCommandTest, ScansLeaveTheOffsetTablesTheProgramWrote) {
  gOffsetMemoryType = 3;
  gWorkPitchSetting = 1;
  gWorkFileGiven = 1;
  ASSERT_TRUE(WriteWholeFile("verify_form.def", "$MINX2 $MAXX2 $MINZ2\n"));
  struct Case {
    const char *name, *program, *report;
  } cases[] = {
      {"work offset by G10 L2",
       "G91G10L2P1X20.\nG90G00X0.Y0.Z10.\nG01Z-2.F100\nG01X10.\nG00Z10.\nM30\n",
       "   20.000    30.000    -2.000\n"},
      {"H wear by G10 L11",
       "G91G10L11P1R0.5\nG90G43H1G00X0.Y0.Z10.\nG01Z-2.F100\nG01X10.\nG00Z10.\nM30\n",
       "    0.000    10.000    -1.500\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 1; n < 200; n++) gWorkOffsets[n][0] = gWorkOffsets[n][1] = gWorkOffsets[n][2] = 0;
    gHOffsetGeom[1] = gHOffsetWear[1] = 0;
    Select(IDM_NC_SELECT, c.program);
    for (int report = 0; report < 2; report++) {
      EXPECT_EQ(Command(IDM_NC_REPORT, 1), 0);
      EXPECT_EQ(ReadReportFile("verify.txt"), c.report) << "report " << report + 1;
    }
    EXPECT_EQ(gWorkOffsets[1][0], 0.0);
    EXPECT_EQ(gHOffsetWear[1], 0.0f);
    EXPECT_EQ(gActiveWorkOffset[0], 0.0);

    // The fit of the selection leaves them too, and the work offset it
    // resets to is the table's.
    gWorkFileGiven = 0;
    Select(IDM_NC_SELECT_FIT_WORK, c.program);
    gWorkFileGiven = 1;
    EXPECT_EQ(gWorkOffsets[1][0], 0.0);
    EXPECT_EQ(gHOffsetWear[1], 0.0f);
    EXPECT_EQ(gActiveWorkOffset[0], 0.0);
  }
}

// A report that follows the run (-VA) tells that run, whose G10 blocks have
// written the tables by then: its scan starts from the tables the run
// started from (G54 X 20 once: cut 20..30; the D1 wear 0.1 by G91 G10 L13
// once: offset 5.1, so the centre runs round the square X 0..10 from -5.1
// to 15.1), and leaves the tables as the run left them.
TEST_F(DataCheckCommandTest, ReportAfterTheRunStartsFromTheRunsTables) {
  gOffsetMemoryType = 3;
  gWorkPitchSetting = 1;
  ASSERT_TRUE(WriteWholeFile("verify_form.def", "$MINX2 $MAXX2\n"));
  struct Case {
    const char *name, *program, *report;
    double g54x;
    float dWear;
  } cases[] = {
      {"work offset by G10 L2", "G91G10L2P1X20.\nG90G00X0.Y0.Z10.\nG01Z-2.F100\nG01X10.\nG00Z10.\nM30\n",
       "   20.000    30.000\n", 20.0, 0.0f},
      {"D wear by G10 L13",
       "G91G10L13P1R0.1\nG90G00X5.Y5.Z10.\nG01Z-2.F100\nG41D1X0.Y5.\nY10.\nX10.\nY0\nX0\nY5.\nG40X5.\nG00Z10.\nM30\n",
       "   -5.100    15.100\n", 0.0, 0.1f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 1; n < 200; n++) gWorkOffsets[n][0] = gWorkOffsets[n][1] = gWorkOffsets[n][2] = 0;
    gDOffsetGeom[1] = 5.0f;
    gDOffsetWear[1] = 0;
    LoadBlock();
    Select(IDM_NC_SELECT, c.program);
    Command(IDM_RUN_RESULT);
    ASSERT_EQ(gWorkOffsets[1][0], c.g54x);
    ASSERT_EQ(gDOffsetWear[1], c.dWear);
    gReportAfterRun = 1;
    EXPECT_EQ(Command(IDM_NC_REPORT, 1), 0);
    gReportAfterRun = 0;
    EXPECT_EQ(ReadReportFile("verify.txt"), c.report);
    EXPECT_EQ(gWorkOffsets[1][0], c.g54x);
    EXPECT_EQ(gDOffsetWear[1], c.dWear);
  }
}
