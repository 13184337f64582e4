// Cutting run driver: refused commands, the start of a run, tool changes,
// air moves, where the control point is left, the alarm choice and the
// result-file name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "../nc/reports_test_support.h"  // ReadReportFile
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/tool_reader.h"
#include "nc/compensation.h"
#include "nc/interpreter.h"
#include "nc/nurbs.h"
#include "run_test_support.h"
#include "test_support.h"

namespace {

class RunDriverTest : public RunFixture {
 protected:
  void BuildBlock() {
    ASSERT_EQ(BuildGrid(6, 6, 1.0), 1);
    gWorkTopZ = 0.0;
    ResetHeightMap();
    gWorkState = WORK_STATE_UNIFORM;
  }
};

TEST_F(RunDriverTest, RunCommandsNeverNestOrSwitchAPausedRun) {
  struct Case {
    const char *name;
    int busy, held, fast, mode;
    int command;
    int refused;
  } cases[] = {
      {"idle", 0, 0, 0, 0, IDM_RUN_REAL, 0},
      {"idle optimise", 0, 0, 0, 0, IDM_RUN_OPTIMIZE, 0},
      {"not a run command", 0, 0, 0, 0, IDM_NC_REPORT, 1},
      {"inside a running handler", 1, 0, 0, 3, IDM_RUN_RESULT, 1},
      {"paused, own mode resumes", 0, 1, 0, 3, IDM_RUN_RESULT, 0},
      {"paused, another mode takes over", 0, 1, 0, 3, IDM_RUN_REAL, 0},
      {"paused, a path display takes over", 0, 1, 0, 1, IDM_RUN_COMMAND_PATH, 0},
      {"paused, optimising cannot take over", 0, 1, 0, 3, IDM_RUN_OPTIMIZE, 1},
      {"paused path display", 0, 1, 0, 4, IDM_RUN_TIP_PATH, 0},
      {"paused fast run", 0, 1, 1, 3, IDM_RUN_RESULT, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gRunBusy = c.busy;
    gBlockHeld = c.held;
    gFastRun = c.fast;
    gRunMode = c.mode;
    EXPECT_EQ(IsRunCommandRefused(c.command), c.refused);
  }
}

TEST_F(RunDriverTest, RefusedCommandLeavesThePausedRunAlone) {
  gBlockHeld = 1;
  gRunMode = RUN_MODE_REAL;
  gWorkState = WORK_STATE_UNIFORM;
  EXPECT_EQ(HandleRunCommand(IDM_RUN_OPTIMIZE), 0);
  EXPECT_EQ(gBlockHeld, 1);
  EXPECT_EQ(gRunMode, RUN_MODE_REAL);
}

TEST_F(RunDriverTest, NoWorkModelStartsNoRun) {
  gCommandLineRunMode = 6;
  EXPECT_EQ(HandleRunCommand(IDM_RUN_REAL), 0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gCommandLineRunMode, 6);
  EXPECT_EQ(gAutoStartedRun, 0);
}

TEST_F(RunDriverTest, OptimiseCancelledInItsDialogStartsNothing) {
  BuildBlock();
  gRunHooks.askOptimizeOptions = [] { return 0; };
  EXPECT_EQ(HandleRunCommand(IDM_RUN_OPTIMIZE), 0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gOptimizeOutput, 0);
}

TEST_F(RunDriverTest, StopRequestOfAnEarlierRunDoesNotPauseTheNext) {
  BuildBlock();
  WriteWholeFile("p.nc", "G01X1.\nG01X2.\n");
  strcpy(gNcFilePath, "p.nc");
  gStopRequest = 1;  // left by an optimising run, which never consumes it
  HandleRunCommand(IDM_RUN_RESULT);
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(gStopRequest, 0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
}

TEST_F(RunDriverTest, ProgramWithoutItsStartCodeEndsWithAlarm103AndCutsNothing) {
  BuildBlock();
  WriteWholeFile("p.nc", "G01X1.Z-1.\n");
  strcpy(gNcFilePath, "p.nc");
  gEorChar = '%';
  HandleRunCommand(IDM_RUN_REAL);
  EXPECT_EQ(gNcErrorCode, 3);
  EXPECT_EQ(gAlarmCode, 103);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  for (int i = 0; i < gGridCellCount; i++) ASSERT_EQ(gHeights[i], 0.0f) << i;
}

// What a run tells the batch job through the command report.
TEST_F(RunDriverTest, RunReportsWhetherItDidItsWork) {
  struct Case {
    const char *name;
    int work;     // a block to cut
    int held;     // a real-cutting run is paused
    int escape;   // the escape key is down
    const char *program;
    int command;
    int outcome;
    const char *reason;
    const char *optNcDir = "";
  } cases[] = {
      {"clean", 1, 0, 0, "%\nG01X1.\nM30\n", IDM_RUN_RESULT, COMMAND_DONE, ""},
      {"no work model", 0, 0, 0, "%\nG01X1.\n", IDM_RUN_RESULT, COMMAND_FAILED, "no work model"},
      {"start code never met", 1, 0, 0, "G01X1.\n", IDM_RUN_RESULT, COMMAND_FAILED, "stopped by ALARM 103"},
      // Deleted or renamed since its selection: no empty run that says nothing.
      {"program gone", 1, 0, 0, nullptr, IDM_RUN_REAL, COMMAND_FAILED, "stopped by ALARM 116"},
      {"escape key", 1, 0, 1, "%\nG01X1.\nG01X2.\n", IDM_RUN_RESULT, COMMAND_FAILED, "aborted by the escape key"},
      {"a paused run, which an optimising run cannot take over", 1, 1, 0, "%\nG01X1.\n", IDM_RUN_OPTIMIZE,
       COMMAND_FAILED, "another run is in progress or paused"},
      {"optimising run with its output", 1, 0, 0, "%\nG01X1.\nM30\n", IDM_RUN_OPTIMIZE, COMMAND_DONE, ""},
      // The work is cut, but the run's own output is missing.
      {"optimised program cannot be created", 1, 0, 0, "%\nG01X1.\nM30\n", IDM_RUN_OPTIMIZE, COMMAND_FAILED,
       "cannot write: no\\such\\OPTNC.NC", "no\\such"},
  };
  gEnglishUi = 1;
  gBatchMode = 1;  // the optimising run without its dialog
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetRunTestState();
    gEnglishUi = 1;
    gBatchMode = 1;
    gEorChar = '%';
    strcpy(gOptNcDir, c.optNcDir);
    if (c.work) BuildBlock();
    gBlockHeld = c.held;
    gRunMode = c.held ? RUN_MODE_REAL : RUN_MODE_IDLE;
    static int escape;
    escape = c.escape;
    gRunHooks.isKeyDown = [](int key) { return key == RUN_KEY_ESCAPE ? escape : 0; };
    if (c.program)
      WriteWholeFile("p.nc", c.program);
    else
      remove("p.nc");
    strcpy(gNcFilePath, "p.nc");
    BeginCommandReport();
    HandleRunCommand(c.command);
    EXPECT_EQ(gCommandReport.outcome, c.outcome);
    EXPECT_STREQ(gCommandReport.reason, c.reason);
    EndCommandReport();
  }
  gBlockHeld = 0;
  gBatchMode = 0;
  gEnglishUi = 0;
}

// The run's lines in the log: the NC file on a line of its own as soon as
// the run starts, the alarm on another with the file and its NC line.
TEST_F(RunDriverTest, AutoStartedRunLogsWholeLines) {
  BuildBlock();
  gEnglishUi = 1;
  gEorChar = '%';
  WriteWholeFile("p.nc", "G01X1.\n");
  strcpy(gNcFilePath, "p.nc");
  gCommandLineRunMode = 6;
  HandleRunCommand(IDM_RUN_RESULT);
  EXPECT_EQ(gAlarmCode, 103);
  ASSERT_NE(gLogFile, nullptr);
  // Unbuffered: the lines are in the file while the log is still open.
  std::string log = ReadWholeFile("paxlom.log");
  CloseLogFile();
  std::vector<std::string> lines = LogLinesWithoutStamps(log);
  ASSERT_EQ(lines.size(), 2u) << log;
  EXPECT_EQ(lines[0], "p.nc");
  EXPECT_EQ(lines[1].substr(0, 8), "p.nc(1) ") << lines[1];
  gEnglishUi = 0;
}

// Small programs through the driver on a 41 x 21 block with a D10 flat mill
// as tool 1; the run starts with the tool at (10, 10, 5).
class RunProgramTest : public RunDriverTest {
 protected:
  void SetUp() override {
    RunDriverTest::SetUp();
    PrepareBlock();
  }
  // A table of cases starts each one afresh in the same scratch folder (a
  // nested SetUp would leave the test in a folder below its own).
  void StartAgain() {
    ResetRunTestState();
    PrepareBlock();
  }
  void PrepareBlock() {
    ASSERT_EQ(BuildGrid(41, 21, 1.0), 1);
    gWorkTopZ = 0.0;
    gWorkBottomZ = -20.0;
    ResetHeightMap();
    gWorkState = WORK_STATE_UNIFORM;
    ASSERT_EQ(AllocateToolTables(), 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    gAtcType = ATC_TYPE_DIRECT;
    gControlPoint[0] = gControlPoint[1] = 10.0;
    gControlPoint[2] = 5.0;
  }
  void Run(const char *program, int command) {
    ASSERT_TRUE(WriteWholeFile("p.nc", program));
    strcpy(gNcFilePath, "p.nc");
    HandleRunCommand(command);
  }
  static float At(int x, int y) { return gHeights[y * 41 + x]; }
  static int UncutNodes() {
    int n = 0;
    for (int i = 0; i < gGridCellCount; i++) n += gHeights[i] == 0.0f;
    return n;
  }
};

TEST_F(RunProgramTest, LineAboveTheWorkTopIsOneAirMove) {
  // UNIT 1/1000 without decimal points, no G92 (the written position starts
  // at the start point), the tool from (10, 10, 5), no optimised-feed table
  // (lowest feed 50).
  struct Case {
    const char *name;
    const char *program;
    int command;
    const char *output;  // OPTNC.NC; null: not written
    float endZ;          // height under the line's end (30, 10)
  } cases[] = {
      {"above the top, result run", "T1M06\nG01X30.Z3.F100.\nM30\n", IDM_RUN_RESULT, nullptr, 0.0f},
      // One air step: the escape to the end, Z first.
      {"above the top, optimising run", "T1M06\nG01X30.Z3.F100.\nM30\n", IDM_RUN_OPTIMIZE,
       "T01M06\nG00Z3000\nX30000\nM30\n", 0.0f},
      // sqrt(20^2 + 6^2) = 20.88 mm in 21 steps, tip Z 5 - 6i/21: steps 1-17
      // stay 0.1 or more above the top (air), 18-21 cut. The escape starts
      // above the top (Z5), so it is not lifted: over the end of step 17
      // (26.190, 10, 0.143) and down; the first cutting step at the lowest
      // feed, the rest at the programmed one.
      {"ending in the work, optimising run", "T1M06\nG01X30.Z-1.F100.\nM30\n", IDM_RUN_OPTIMIZE,
       "T01M06\nG00X26190\nZ143\nG01X27143Z-143F50\nX30000Z-1000F100\nM30\n", -1.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StartAgain();
    Run(c.program, c.command);
    EXPECT_EQ(gNcErrorCode, 0);
    EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
    EXPECT_FLOAT_EQ(At(30, 10), c.endZ);
    if (c.endZ == 0.0f) {
      EXPECT_EQ(UncutNodes(), gGridCellCount);
    }
    if (c.output) {
      EXPECT_EQ(ReadReportFile("OPTNC.NC"), c.output);
    } else {
      EXPECT_FALSE(FileExists("OPTNC.NC"));
    }
  }
}

TEST_F(RunProgramTest, LongLinesKeepTheirCommentAndTheirLineNumber) {
  // Past the block buffer's 254 bytes a line comes in pieces: the Z of the
  // note must stay comment (the tool stays at Z 5, over the top), and an
  // error in a later piece is on the file's line 3.
  std::string note = "T1M06\nG01X15.(TOOL NOTE" + std::string(260, ' ') + "Z-30.)F100.\nM30\n";
  Run(note.c_str(), IDM_RUN_RESULT);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_DOUBLE_EQ(gControlPoint[0], 15.0);
  EXPECT_DOUBLE_EQ(gControlPoint[2], 5.0);
  EXPECT_EQ(UncutNodes(), gGridCellCount);

  TearDown();
  SetUp();
  gCheckF0 = 1;
  std::string late = "T1M06\nG01Z-1.F100.\nG01" + std::string(300, ' ') + "X20.F0\nM30\n";
  Run(late.c_str(), IDM_RUN_RESULT);
  EXPECT_EQ(gAlarmCode, 102);
  EXPECT_EQ(gNcLineCounter, 3);
}

// With "PRE READ" and no compensation the blocks are cut as they come; the
// run never ends as if it had cut a program it did not read.
TEST_F(RunProgramTest, PreReadRunCutsEveryBlock) {
  gPreReadBlocks = 10;
  Run("T1M06\nG01Z-1.F100.\nG01X20.\nG00Z5.\nM30\n", IDM_RUN_RESULT);
  gPreReadBlocks = 0;
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_FLOAT_EQ(At(10, 10), -1.0f);
  EXPECT_FLOAT_EQ(At(20, 10), -1.0f);
  EXPECT_FLOAT_EQ(At(30, 10), 0.0f);
  EXPECT_DOUBLE_EQ(gControlPoint[0], 20.0);
  EXPECT_DOUBLE_EQ(gControlPoint[2], 5.0);
}

// A pass along y = 15 with G42 and D1 = 5: the D10 tool runs at y = 10 and
// leaves its wall on the programmed line; without PRE READ and with it.
TEST_F(RunProgramTest, CompensatedPassWallOnTheLine) {
  const char *program = "T1M06\nG00X5.Y15.\nG01Z-1.F100.\nG42D1X10.Y15.\nX30.\nG40X35.Y15.\nG00Z5.\nM30\n";
  for (int preRead = 0; preRead < 2; preRead++) {
    SCOPED_TRACE(preRead ? "PRE READ" : "one block ahead");
    StartAgain();
    gPreReadBlocks = preRead ? 10 : 0;
    gDOffsetGeom[1] = 5.0f;
    Run(program, IDM_RUN_RESULT);
    gPreReadBlocks = 0;
    EXPECT_EQ(gNcErrorCode, 0);
    EXPECT_EQ(gCompState, 0);
    // Middle of the pass: cut from y = 5 to y = 15, untouched beyond.
    for (int x = 15; x <= 25; x++) {
      EXPECT_FLOAT_EQ(At(x, 16), 0.0f) << x;
      EXPECT_FLOAT_EQ(At(x, 14), -1.0f) << x;
      EXPECT_FLOAT_EQ(At(x, 6), -1.0f) << x;
      EXPECT_FLOAT_EQ(At(x, 4), 0.0f) << x;
    }
    EXPECT_DOUBLE_EQ(gControlPoint[0], 35.0);
    EXPECT_DOUBLE_EQ(gControlPoint[1], 15.0);
    EXPECT_DOUBLE_EQ(gControlPoint[2], 5.0);
  }
}

// With a stop option on the run reads a block ahead before each move; when
// that read meets the end of the text while compensation still holds its
// last element, the element is still cut and the run ends.
TEST_F(RunProgramTest, StopReadMeetsEndOfCompensation) {
  for (int preRead = 0; preRead < 2; preRead++) {
    SCOPED_TRACE(preRead ? "PRE READ" : "one block ahead");
    StartAgain();
    gPreReadBlocks = preRead ? 10 : 0;
    gStopOption = 1;  // NORMAL: no block here stops
    gDOffsetGeom[1] = 5.0f;
    Run("T1M06\nG00X5.Y15.\nG01Z-1.F100.\nG42D1X10.Y15.\nX30.", IDM_RUN_RESULT);
    gPreReadBlocks = 0;
    EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
    EXPECT_EQ(gBlockHeld, 0);
    EXPECT_FLOAT_EQ(At(25, 14), -1.0f);
    EXPECT_FLOAT_EQ(At(25, 16), 0.0f);
    EXPECT_DOUBLE_EQ(gControlPoint[0], 30.0);
    EXPECT_DOUBLE_EQ(gControlPoint[1], 10.0);
  }
}

// The M words of blocks compensation reads ahead act with their own block,
// one block ahead and with PRE READ. With the spindle check on, a stop after
// the tool has left the work raises nothing, and one before the last side
// raises ALARM 9. The optimised program has M08 after the start-up move (to
// the offset start (10, 10)), the M09 after the X30. side and before the
// cancel move, and M30 last.
TEST_F(RunProgramTest, WordsReadAheadByCompensationActWithTheirBlock) {
  const struct {
    const char *name, *program;
    int command, alarm;
  } cases[] = {
      {"stop after the lift",
       "T1M06\nM03S1000\nG00X5.Y15.\nG01Z-1.F100.\nG42D1X10.Y15.\nX30.\nG00Z5.\nM05\nG40X35.Y15.\nM30\n",
       IDM_RUN_RESULT, 0},
      {"stop before the side",
       "T1M06\nM03S1000\nG00X5.Y15.\nG01Z-1.F100.\nG42D1X10.Y15.\nM05\nX30.\nG40X35.Y15.\nM30\n", IDM_RUN_RESULT, 9},
      {"coolant lines", "T1M06\nM03S1000\nG00X5.Y15.\nG01Z-1.F100.\nG42D1X10.Y15.\nM08\nX30.\nM09\nG40X35.Y15.\nM30\n",
       IDM_RUN_OPTIMIZE, 0},
  };
  for (const auto &c : cases)
    for (int preRead = 0; preRead < 2; preRead++) {
      SCOPED_TRACE(std::string(c.name) + (preRead ? ", PRE READ" : ", one block ahead"));
      StartAgain();
      gPreReadBlocks = preRead ? 10 : 0;
      gSpindleCheck = 1;
      gDOffsetGeom[1] = 5.0f;
      Run(c.program, c.command);
      gPreReadBlocks = 0;
      gSpindleCheck = 0;
      EXPECT_EQ(gNcErrorCode, 0);
      EXPECT_EQ(gAlarmCode, c.alarm);
      if (c.command != IDM_RUN_OPTIMIZE) continue;
      std::vector<std::string> lines;
      std::string text = ReadReportFile("OPTNC.NC");
      for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
      auto first = [&](const char *part) {
        for (size_t i = 0; i < lines.size(); i++)
          if (lines[i].find(part) != std::string::npos) return (int)i;
        return -1;
      };
      SCOPED_TRACE(text);
      const int startUp = first("X10000Y10000"), m08 = first("M08"), side = first("X30000"), m09 = first("M09"),
                cancel = first("X35000Y15000");
      EXPECT_GE(startUp, 0);
      EXPECT_LT(startUp, m08);
      EXPECT_LT(m08, side);
      EXPECT_LT(side, m09);
      EXPECT_LT(m09, cancel);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), "M30");
    }
}

// Blocks without axis words move nothing under a rotation, but their M and
// S words still belong in the optimised program, in their place: coolant on
// before the plunge, the new speed before the side, coolant off after it.
TEST_F(RunProgramTest, OptimisedProgramKeepsTheWordsOfBlocksThatDoNotMove) {
  for (const char *rotation : {"", "G68X0Y0R90.\n"}) {
    SCOPED_TRACE(*rotation ? "under G68" : "plain");
    StartAgain();
    const std::string program =
        std::string("T1M06\nM03S1000\n") + rotation + "G00X10.Y5.\nM08\nG01Z-1.F100.\nS2000\nX20.\nM09\nG69\nM30\n";
    Run(program.c_str(), IDM_RUN_OPTIMIZE);
    EXPECT_EQ(gNcErrorCode, 0);
    const std::string text = ReadReportFile("OPTNC.NC");
    SCOPED_TRACE(text);
    const size_t m08 = text.find("M08"), plunge = text.find("Z-1000"), s2000 = text.find("S2000"),
                 m09 = text.find("M09"), end = text.find("M30");
    ASSERT_NE(m08, std::string::npos);
    ASSERT_NE(s2000, std::string::npos);
    ASSERT_NE(m09, std::string::npos);
    EXPECT_LT(m08, plunge);
    EXPECT_LT(plunge, s2000);
    EXPECT_LT(s2000, m09);
    EXPECT_LT(m09, end);
  }
}

// A NURBS of order 2 through (10, 10), (30, 10), (30, 15) at Z-1, knots
// 0 0 1 2 2: two straight spans, cut step by step by the D10 flat. A curve
// too large for its tables is an NC error that ends the run before it cuts.
TEST_F(RunProgramTest, NurbsCurveIsCutSpanBySpan) {
  Run("T1M06\nG01Z-1.F100.\nG132P2Q0.X10.Y10.\nQ0.X30.\nQ1.Y15.\nQ2.\nQ2.\nG00Z5.\nM30\n", IDM_RUN_RESULT);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_FLOAT_EQ(At(20, 10), -1.0f);
  EXPECT_FLOAT_EQ(At(20, 14), -1.0f);
  EXPECT_FLOAT_EQ(At(20, 16), 0.0f);  // 6 mm beside the first span
  EXPECT_FLOAT_EQ(At(20, 4), 0.0f);
  EXPECT_FLOAT_EQ(At(34, 12), -1.0f);  // 4 mm beside the second
  EXPECT_FLOAT_EQ(At(36, 12), 0.0f);
  EXPECT_FLOAT_EQ(At(30, 19), -1.0f);  // 4 mm past its end
  EXPECT_FLOAT_EQ(At(30, 1), 0.0f);
  EXPECT_DOUBLE_EQ(gControlPoint[0], 30.0);
  EXPECT_DOUBLE_EQ(gControlPoint[1], 15.0);
  EXPECT_DOUBLE_EQ(gControlPoint[2], 5.0);
  EXPECT_EQ(gNurbsBuffersAllocated, 0);

  StartAgain();
  Run("T1M06\nG01Z-1.F100.\nG132P18Q0.X10.Y10.\nQ0.X30.\nQ1.Y15.\nQ2.\nQ2.\nG00Z5.\nM30\n", IDM_RUN_RESULT);
  EXPECT_EQ(gAlarmCode, 107);
  EXPECT_FLOAT_EQ(At(10, 10), -1.0f);
  EXPECT_FLOAT_EQ(At(20, 10), 0.0f);
}

TEST_F(RunProgramTest, ControlPointAfterTheRun) {
  const char *program = "T1M06\nG01Z-1.F100.\nG01X20.\nG00Z5.\nM30\n";
  struct Case {
    const char *name;
    int command;
    int escapeAtX15, checkF0;
    const char *text;
    double end[3];      // control point after the run
    double reached[3];  // gStartControlPoint: where an aborted run got to
  } cases[] = {
      {"normal end: the last position", IDM_RUN_RESULT, 0, 0, program, {20, 10, 5}, {0, 0, 0}},
      // the line X10 -> X20 steps 1 mm; escape is seen after the step at X15
      {"escape: back to the start", IDM_RUN_RESULT, 1, 0, program, {10, 10, 5}, {15, 10, -1}},
      {"path display: back to the start", IDM_RUN_TIP_PATH, 0, 0, program, {10, 10, 5}, {0, 0, 0}},
      {"NC error: back to the start", IDM_RUN_RESULT, 0, 1, "T1M06\nG01Z-1.\nM30\n", {10, 10, 5}, {10, 10, 5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StartAgain();
    // The start frame has a work offset, in force before the run as after a
    // load; an abort must give it back.
    gWorkOffsets[0][0] = gActiveWorkOffset[0] = 1.0;
    gWorkOffsets[0][1] = gActiveWorkOffset[1] = 2.0;
    gCheckF0 = c.checkF0;
    if (c.escapeAtX15)
      gRunHooks.isKeyDown = [](int key) { return key == RUN_KEY_ESCAPE && gControlPoint[0] >= 15.0 ? 1 : 0; };
    Run(c.text, c.command);
    EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
    EXPECT_EQ(gRunAborted, 0);
    for (int a = 0; a < 3; a++) {
      EXPECT_DOUBLE_EQ(gControlPoint[a], c.end[a]) << a;
      EXPECT_DOUBLE_EQ(gStartControlPoint[a], c.reached[a]) << a;
    }
    EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 1.0);
    EXPECT_DOUBLE_EQ(gActiveWorkOffset[1], 2.0);
    EXPECT_DOUBLE_EQ(gActiveWorkOffset[2], 0.0);
    if (c.checkF0) {
      EXPECT_EQ(gAlarmCode, 102);
    }
  }
}

TEST_F(RunProgramTest, PanelShowsTheLineTheRunEndedOn) {
  const char *program = "T1M06\nG01Z-1.F100.\nG01X20.\nG00Z5.\nM30\n";
  for (int command : {IDM_RUN_REAL, IDM_RUN_RESULT}) {
    SCOPED_TRACE(command);
    StartAgain();
    // What an earlier run left on the panel.
    gEditorLine = 99;
    strcpy(gPanelBlockText, "G00X0.");
    Run(program, command);
    EXPECT_EQ(gNcPanelState, 2);
    EXPECT_EQ(gEditorLine, 5);
    EXPECT_STREQ(gPanelBlockText, "M30");
  }
}

// A run in mesh view leaves the view drawn whole again, not mixed with the
// shaded cells the run redrew.
TEST_F(RunProgramTest, MeshViewIsDrawnWholeAfterTheRun) {
  static std::vector<int> kinds;
  for (int mesh : {0, 1}) {
    SCOPED_TRACE(mesh);
    StartAgain();
    kinds.clear();
    gRunHooks.refreshView = [](int kind) { kinds.push_back(kind); };
    gMeshMode = mesh;
    Run("T1M06\nG01Z-1.F100.\nG01X20.\nM30\n", IDM_RUN_REAL);
    EXPECT_LT(UncutNodes(), 41 * 21);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), (int)RUN_VIEW_FINAL_REDRAW), mesh);
  }
  gRunHooks.refreshView = nullptr;
  gMeshMode = 0;
}

class RunToolChangeTest : public RunDriverTest {
 protected:
  void SetUp() override {
    RunDriverTest::SetUp();
    ASSERT_EQ(AllocateToolTables(), 1);
    for (int t : {1, 5, 7}) {
      gToolRecords[t].defined = 1;
      gToolRecords[t].kind = TOOL_KIND_FLAT;
      gToolRecords[t].diameter = 10.0f;
    }
    gCurrentToolNo = 1;
    gInitialToolNo = 1;
  }
  void Block(int selected, int tWord, int mCode) {
    gNcModalState.selectedTool = selected;
    gNcModalState.toolWord = tWord;
    gNcModalState.mCode = mCode;
    ChangeToolForBlock();
  }
};

TEST_F(RunToolChangeTest, WaitMakesTheToolWaitUntilM06) {
  gAtcType = ATC_TYPE_WAIT;
  Block(5, 5, -1);  // T5
  EXPECT_EQ(gInitialToolNo, 5);
  EXPECT_EQ(gCurrentToolNo, 1);
  Block(5, 0, 6);  // M06
  EXPECT_EQ(gCurrentToolNo, 5);
  EXPECT_EQ(gNcModalState.selectedTool, 0);
}

// M06 changes the tool wherever it stands among the M codes of its block.
TEST_F(RunToolChangeTest, M06AmongOtherMCodesOfTheBlockChangesTheTool) {
  gAtcType = ATC_TYPE_WAIT;
  for (const char *block : {"M06 M03\n", "M03 M06 M08\n", "M6M8\n"}) {
    SCOPED_TRACE(block);
    gCurrentToolNo = gInitialToolNo = 1;
    ResetNcState();
    InterpretBlock("T5\n");
    ChangeToolForBlock();
    EXPECT_EQ(gCurrentToolNo, 1);
    InterpretBlock(block);
    ChangeToolForBlock();
    EXPECT_EQ(gCurrentToolNo, 5);
  }
  gBlockMCodeCount = 0;
}

TEST_F(RunToolChangeTest, Wait2ChangesToTheWaitingToolAndMakesTheNewOneWait) {
  gAtcType = ATC_TYPE_WAIT2;
  gInitialToolNo = 5;
  Block(7, 7, 6);  // M06 T7
  EXPECT_EQ(gCurrentToolNo, 5);
  EXPECT_EQ(gInitialToolNo, 7);
  EXPECT_EQ(gNcModalState.selectedTool, 7);
}

TEST_F(RunToolChangeTest, DirectChangesAtOnceAndUndefinedToolsOnlyClearTheSelection) {
  gAtcType = ATC_TYPE_DIRECT;
  Block(7, 7, -1);
  EXPECT_EQ(gCurrentToolNo, 7);
  Block(9, 9, -1);  // tool 9 is not defined
  EXPECT_EQ(gCurrentToolNo, 7);
  EXPECT_EQ(gNcModalState.selectedTool, 0);
}

// A tool the program names that the table does not hold cannot be taken:
// the run goes on with the tool it has, and says so once, in a box or, in
// an unattended job, in the lines the job logs before it fails.
TEST_F(RunToolChangeTest, AToolNotInTheTableIsToldOnceAndTheOldToolCutsOn) {
  gEnglishUi = 1;
  const std::string told = "Tool T09 of the program is not in the tool table: the run goes on with T01.";
  struct Case {
    const char *name;
    int atc;
  } cases[] = {{"direct", ATC_TYPE_DIRECT}, {"M06 after T9 waits", ATC_TYPE_WAIT}};
  gBatchMode = 1;  // unattended: kept for the job's log
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gUnshownReaderMessages[0] = 0;
    ResetRunState();
    gAtcType = c.atc;
    for (int again = 0; again < 2; again++) {
      Block(9, 9, -1);  // T9 (M06 too with DIRECT)
      if (c.atc == ATC_TYPE_WAIT) Block(9, 0, 6);
    }
    EXPECT_EQ(gCurrentToolNo, 1);
    EXPECT_EQ(gNcModalState.selectedTool, 0);
    EXPECT_EQ(gUnshownReaderMessages, told + "\n");
  }
  // A tool of the table says nothing.
  gUnshownReaderMessages[0] = 0;
  Block(7, 7, 6);
  EXPECT_EQ(gCurrentToolNo, 7);
  EXPECT_EQ(gUnshownReaderMessages[0], 0);
  gBatchMode = 0;
  gEnglishUi = 0;
}

// SIEMENS T="name" with a name the table does not hold selects no tool: told
// as a number would be when the change comes (DIRECT at once, WAIT at M06),
// once a run; a name of the table changes and says nothing.
TEST_F(RunToolChangeTest, AToolNameNotInTheTableIsToldAtTheChange) {
  gEnglishUi = 1;
  gBatchMode = 1;
  gDialectSiemens = 1;
  gToolRecords[5].name = strdup("Flat D10");
  const std::string told = "Tool \"FLAT_D10\" of the program is not in the tool table: the run goes on with T01.\n";
  struct Case {
    const char *name;
    int atc;
    std::vector<const char *> blocks;
    std::string toldAfterFirst, toldAtEnd;
    int toolAtEnd;
  } cases[] = {
      {"DIRECT", ATC_TYPE_DIRECT, {"T=\"FLAT_D10\"\n", "T=\"FLAT_D10\"\n"}, told, told, 1},
      {"WAIT: told at M06", ATC_TYPE_WAIT, {"T=\"FLAT_D10\"\n", "M06\n", "T=\"FLAT_D10\"\n", "M06\n"}, "", told, 1},
      {"WAIT: a T after it wins", ATC_TYPE_WAIT, {"T=\"FLAT_D10\"\n", "T7\n", "M06\n"}, "", "", 7},
      {"a name of the table", ATC_TYPE_WAIT, {"T = \"flat d10\"\n", "M06\n"}, "", "", 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gUnshownReaderMessages[0] = 0;
    ResetRunState();
    ResetNcState();
    gAtcType = c.atc;
    gCurrentToolNo = gInitialToolNo = 1;
    for (size_t i = 0; i < c.blocks.size(); i++) {
      InterpretBlock(c.blocks[i]);
      ChangeToolForBlock();
      if (i == 0) {
        EXPECT_EQ(std::string(gUnshownReaderMessages), c.toldAfterFirst);
      }
    }
    EXPECT_EQ(std::string(gUnshownReaderMessages), c.toldAtEnd);
    EXPECT_EQ(gCurrentToolNo, c.toolAtEnd);
  }
  gUnshownReaderMessages[0] = 0;
  gBlockMCodeCount = 0;
  gDialectSiemens = 0;
  gBatchMode = 0;
  gEnglishUi = 0;
}

// In the window the box comes once, when the run has ended; the tool the
// run had (a D10 flat, 1 mm deep from X1 to X4 on a 6 x 6 grid) cut on.
TEST_F(RunToolChangeTest, AToolNotInTheTableIsToldInTheWindowAtTheRunsEnd) {
  BuildBlock();
  gEnglishUi = 1;
  gAtcType = ATC_TYPE_DIRECT;
  WriteWholeFile("t9.nc", "G90G17\nT1M06\nG00X1.Y1.Z5.\nT9M06\nG01Z-1.F100.\nX4.\nT9M06\nG00Z5.\nM30\n");
  strcpy(gNcFilePath, "t9.nc");
  SetMessageBoxRecording(1);
  ClearRecordedMessageBoxes();
  static int boxesWhileRunning;
  boxesWhileRunning = -1;
  gRunHooks.endRunDrawing = [](int) { boxesWhileRunning = CountRecordedMessageBoxes(); };
  HandleRunCommand(IDM_RUN_RESULT);
  gRunHooks.endRunDrawing = nullptr;
  EXPECT_EQ(boxesWhileRunning, 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text,
               "Tool T09 of the program is not in the tool table: the run goes on with T01.");
  EXPECT_EQ(gCurrentToolNo, 1);
  EXPECT_FLOAT_EQ(gHeights[5 * 6 + 5], -1.0f) << "within 5 of the path's end (4, 1)";
  EXPECT_EQ(gUnshownReaderMessages[0], 0);
  SetMessageBoxRecording(0);
  gEnglishUi = 0;
}

// With H-CODE VALUE AUTO an H entry is the height of the tool in the
// spindle. "T5 M06 G43 H5" in one block means the new tool's, though the
// change comes after the block's words: tool 1 stands 60 high, tool 5 50,
// so Z-51. under H5 puts tool 5's tip 1 into the top (60 would leave it 9
// above). In the run and in the data check's cut extent alike.
TEST_F(RunToolChangeTest, AnAutoHOfTheChangingBlockIsTheNewTools) {
  ASSERT_TRUE(WriteWholeFile("atc.ttl",
                             "MAGAZINE 1\n FLAT 10,30\n LENGTH 60\n"
                             "MAGAZINE 5\n FLAT 10,30\n LENGTH 50\n"
                             "MAGAZINE 7\n FLAT 10,30\n LENGTH 40\n"));
  strcpy(gToolTablePath, "atc.ttl");
  ReadToolTable();
  ASSERT_EQ(gToolTableStatus, 1);
  const char *cut = "G00X10.Y10.\nG01Z-51.F100.\nX20.\nG00Z5.\nM30\n";
  struct Case {
    const char *what;
    int atc;
    const char *change;
  } cases[] = {
      {"H in a block of its own", ATC_TYPE_WAIT, "T5M06\nG43H5Z5.\n"},
      {"M06 with its G43 H", ATC_TYPE_WAIT, "T5M06G43H5Z5.\n"},
      {"DIRECT T with its G43 H", ATC_TYPE_DIRECT, "T5G43H5Z5.\n"},
      {"WAIT2: tool 5 waited, T7 waits next", ATC_TYPE_WAIT2, "T5\nT7M06G43Z5.H5\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(BuildGrid(31, 21, 1.0), 1);
    gWorkTopZ = 0.0;
    gWorkBaseZ = -20.0;
    gWorkState = WORK_STATE_EMPTY;
    ResetHeightMap();
    WriteWholeFile("h.nc", std::string("G90G17\nG00Z5.\n") + c.change + cut);
    strcpy(gNcFilePath, "h.nc");
    ResetControllerState();
    gHCodeAuto = 1;
    gAtcType = c.atc;
    gCurrentToolNo = gInitialToolNo = 1;
    SelectTool(1, 0, 0.0);
    ResetRunStatistics();
    RunDataCheckScan(nullptr);
    EXPECT_EQ(gCurrentToolNo, 1) << "the data check gives the tool back";
    EXPECT_NEAR(gRunStatistics.cutExtentMin[2], -1.0, 1e-9);
    gCurrentToolNo = gInitialToolNo = 1;
    SelectTool(1, 0, 0.0);
    HandleRunCommand(IDM_RUN_RESULT);
    EXPECT_EQ(gCurrentToolNo, 5);
    EXPECT_FLOAT_EQ(gHeights[10 * 31 + 15], -1.0f) << "on the path";
    EXPECT_FLOAT_EQ(gHeights[10 * 31 + 28], 0.0f) << "8 beside its end";
  }
}

// A tool whose holder file is found nowhere has no holder: a job's run that
// checks the holders would pass where the holder meets the work, so the job
// logs it and fails. Only tools that cut are told, the one in the spindle
// at the start too; the window says nothing (the view shows the tool
// without its holder).
TEST_F(RunToolChangeTest, AToolWhoseHolderFileIsMissingIsToldInAnUnattendedRun) {
  ASSERT_TRUE(WriteWholeFile("holder.atl", "ARBOR3 40,30,1,50\n"));
  ASSERT_TRUE(WriteWholeFile("atc.ttl",
                             "ATL gone.atl\n"
                             "MAGAZINE 1\n FLAT 10,30\n LENGTH 60\n"
                             "MAGAZINE 2\n FLAT 10,30\n LENGTH 60\n ATL gone2.atl\n"
                             "MAGAZINE 5\n FLAT 10,30\n LENGTH 60\n ATL holder.atl\n"
                             "MAGAZINE 7\n FLAT 10,30\n LENGTH 60\n ATL gone7.atl\n"
                             "MAGAZINE 8\n FLAT 10,30\n"
                             "MAGAZINE 9\n FLAT 10,30\n LENGTH 60\n ARBOR 40,30\n"));
  strcpy(gToolTablePath, "atc.ttl");
  ReadToolTable();
  ASSERT_EQ(gToolTableStatus, 1);
  // Tool 2 only moves above the work.
  const char *cut = "G00X1.Y1.Z5.\nG01Z-1.F100.\nX4.\nG00Z5.\n";
  std::string program = "G90G17\nG00Z5.\nT2M06\nX1.Y1.\nX4.\n";
  for (const char *tool : {"T5", "T7", "T8", "T9", "T1", "T7"}) program += std::string(tool) + "M06\n" + cut;
  WriteWholeFile("holders.nc", program + "M30\n");
  const std::string both = "The ATL-file of tool T07 is not found; the run has no holder for it: gone7.atl\n"
                           "The ATL-file of tool T01 is not found; the run has no holder for it: gone.atl\n";
  struct Case {
    const char *what;
    const char *program;
    int batch, runMode, arborCheck;
    std::string told;
  } cases[] = {
      {"-X6, holders checked", "holders.nc", 1, 6, 3, both},
      {"-X6, holders cut", "holders.nc", 1, 6, 2, both},
      {"-X6, holder lengths only listed", "holders.nc", 1, 6, 1, ""},
      {"-X6, no holder check", "holders.nc", 1, 6, 0, ""},
      {"in the window", "holders.nc", 0, 2, 3, ""},
      {"-X6, the tool at the start cuts", "start.nc", 1, 6, 3,
       "The ATL-file of tool T01 is not found; the run has no holder for it: gone.atl\n"},
  };
  WriteWholeFile("start.nc", std::string("G90G17\nG00Z5.\n") + cut + "M30\n");
  gEnglishUi = 1;
  gAtcType = ATC_TYPE_DIRECT;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BuildBlock();
    strcpy(gNcFilePath, c.program);
    gCurrentToolNo = gInitialToolNo = 1;
    SelectTool(1, 0, 0.0);
    ClearRecordedMessageBoxes();
    gUnshownReaderMessages[0] = 0;
    gBatchMode = c.batch;
    gCommandLineRunMode = c.runMode;
    gArborCheck = c.arborCheck;
    HandleRunCommand(IDM_RUN_RESULT);
    EXPECT_FLOAT_EQ(gHeights[1 * 6 + 2], -1.0f) << "the run cut";
   
    EXPECT_EQ(std::string(gUnshownReaderMessages), c.told);
    EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  }
  gUnshownReaderMessages[0] = 0;
  gBatchMode = 0;
  gCommandLineRunMode = -1;
  gArborCheck = 0;
  gEnglishUi = 0;
}

TEST_F(RunDriverTest, AlarmChoice) {
  struct Case {
    const char *name;
    int taper, attachment, arbor, overLength, arborCheck, heightCheck, ncError, rapid, overload;
    int alarm;
  } cases[] = {
      {"taper before arbor", 1, 0, 1, 0, 3, 0, 0, 0, 0, 5},
      {"attachment", 0, 1, 1, 0, 3, 0, 0, 0, 0, 8},
      {"arbor", 0, 0, 1, 0, 3, 0, 0, 0, 0, 2},
      {"arbor hit with the check in another mode", 0, 0, 1, 0, 4, 0, 0, 0, 0, 6},
      {"over length", 0, 0, 0, 1, 0, 2, 0, 0, 0, 3},
      {"NC error", 0, 0, 0, 0, 0, 0, 2, 0, 0, 102},
      {"rapid", 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
      {"overload", 0, 0, 0, 0, 0, 0, 0, 0, 1, 7},
      {"anything else", 0, 0, 0, 0, 0, 0, 0, 0, 0, 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gTaperHit = c.taper;
    gAttachmentHit = c.attachment;
    gArborHit = c.arbor;
    gOverLengthHit = c.overLength;
    gArborCheck = c.arborCheck;
    gHeightCheck = c.heightCheck;
    gNcErrorCode = c.ncError;
    gRapidCutCheck = 1;
    gCurrentMove.motion = c.rapid ? MOTION_RAPID : MOTION_LINE;
    gLimitOverload = c.overload;
    EXPECT_EQ(ChooseRunAlarm(), c.alarm);
  }
}

TEST_F(RunDriverTest, ResultFileNames) {
  struct Case {
    const char *name;
    int naming, english, arbor, height, chip;
    const char *ncPath;
    const char *path;
  } cases[] = {
      {"first check decides", 0, 1, 0, 1, 1, "a.nc", "out\\height.txt"},
      {"arbor first", 0, 1, 1, 1, 0, "a.nc", "out\\length.txt"},
      {"Japanese chip", 0, 0, 0, 0, 1, "a.nc", "out\\チップ幅.txt"},
      {"fixed", 1, 0, 0, 1, 0, "a.nc", "out\\length.txt"},
      {"auto", 2, 1, 1, 0, 0, "C:\\nc\\part.nc", "C:\\nc\\part_length.txt"},
      {"auto, dot only in a folder", 2, 1, 1, 0, 0, "C:\\n.c\\part", "C:\\n.c\\part_length.txt"},
  };
  strcpy(gLengthReportDir, "out");
  gRunMode = RUN_MODE_REAL;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gLengthReportNaming = c.naming;
    gEnglishUi = c.english;
    gArborCheck = c.arbor;
    gHeightCheck = c.height;
    gChipWidthCheck = c.chip;
    strcpy(gNcFilePath, c.ncPath);
    EXPECT_EQ(BuildLengthReportPath(), 1);
    EXPECT_STREQ(gLengthReportPath, c.path);
  }
  gArborCheck = gHeightCheck = gChipWidthCheck = 0;
  EXPECT_EQ(BuildLengthReportPath(), 0);
}

}  // namespace
