// A small real program through the run driver: a 50 x 50 x 20 block, a D10
// flat mill and a D6 ball with a tool change, a pocket by lines, a circle by
// G02 and a ramp. The heights at chosen nodes were worked out by hand from
// the tool shapes; one thread and four give the same grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/batch_job.h"
#include "app/command_report.h"
#include "mainwnd/data_check_commands.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "raster_program.h"
#include "run_test_support.h"
#include "work/cut_step.h"

namespace {

const char kProgram[] =
    "G90G17\n"
    "T1M06\n"
    "G00X10.Y10.Z5.\n"
    "G01Z-2.F500.\n"
    "G01X40.\n"
    "G01Y20.\n"
    "G01X10.\n"
    "G00Z5.\n"
    "T2M06\n"
    "G00X35.Y38.\n"
    "G01Z-1.F300.\n"
    "G02X35.Y38.I-10.J0.\n"
    "G00Z5.\n"
    "G00X5.Y45.\n"
    "G01Z0.\n"
    "G01X45.Z-9.\n"
    "G00Z5.\n"
    "M30\n";

class RunEndToEndTest : public RunFixture {
 protected:

  // Cuts the program with `threads` bands and returns the heights. With
  // workers, the system lets at most startLimit of them start.
  std::vector<float> RunWithThreads(int threads, bool workers = false, int startLimit = -1) {
    PrepareBlockRun(51, threads);
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    DefineRunTool(2, TOOL_KIND_BALL, 6.0f, 3.0f);
    WriteWholeFile("e2e.nc", kProgram);
    strcpy(gNcFilePath, "e2e.nc");
    if (workers) {
      EXPECT_EQ(AllocCutBands(), 1);
      // Every step shared; with fewer workers the run's own choice of which
      // steps to share (which must not change the cut either).
      if (startLimit < 0) gCutMinThreadWorkNs = 0;
      gCutWorkerStartLimit = startLimit;
    }
    HandleRunCommand(IDM_RUN_RESULT);
    FreeCutBands();
    gCutMinThreadWorkNs = 8000;
    gCutWorkerStartLimit = -1;
    return std::vector<float>(gHeights, gHeights + gGridCellCount);
  }
  static float At(const std::vector<float> &h, int x, int y) { return h[y * 51 + x]; }
};

TEST_F(RunEndToEndTest, CutsTheProgramAndLeavesTheToolAtItsLastPosition) {
  std::vector<float> one = RunWithThreads(1);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(gCurrentToolNo, 2);
  EXPECT_DOUBLE_EQ(gControlPoint[0], 45.0);
  EXPECT_DOUBLE_EQ(gControlPoint[1], 45.0);
  EXPECT_DOUBLE_EQ(gControlPoint[2], 5.0);
  struct Node {
    int x, y;
    float z;
    const char *why;
  } nodes[] = {
      {25, 10, -2.0f, "on the first pocket line"},
      {25, 14, -2.0f, "4 mm from the line, inside the D10 flat"},
      {5, 26, 0.0f, "6 mm above and 5 mm left of the pocket corner, 13 mm from the circle"},
      {44, 12, -2.0f, "4.5 mm from the pocket corner (40, 10), inside the D10 flat"},
      {46, 15, 0.0f, "6 mm right of the pocket's X40 side, outside the D10 flat"},
      {35, 38, -1.0f, "ball tip at the start and end of the circle"},
      {25, 38, 0.0f, "circle centre, 10 mm from the path"},
      {45, 45, -9.0f, "ball tip at the end of the ramp"},
      {0, 0, 0.0f, "far corner"},
  };
  for (const Node &n : nodes) EXPECT_FLOAT_EQ(At(one, n.x, n.y), n.z) << n.why;
  // On the flanks of the ball (R3) the height is centre Z - sqrt(9 - d^2) at
  // distance d from the nearest centre on the path; here d = 2 from a point
  // where the path is lowest: -6 - sqrt(5) and 2 - sqrt(5).
  const double sqrt5 = 2.2360679775;
  EXPECT_NEAR(At(one, 45, 43), -6.0 - sqrt5, 1e-4) << "2 mm beside the end of the ramp";
  EXPECT_NEAR(At(one, 47, 45), -6.0 - sqrt5, 1e-4) << "2 mm beyond the end of the ramp";
  EXPECT_NEAR(At(one, 37, 38), 2.0 - sqrt5, 1e-4) << "2 mm outside the circle at its start";
  std::vector<float> four = RunWithThreads(4);
  EXPECT_EQ(0, memcmp(one.data(), four.data(), one.size() * sizeof(float)));
}

TEST_F(RunEndToEndTest, ThreadsTheSystemRefusesLeaveFewerWorkersAndALogLine) {
  std::vector<float> one = RunWithThreads(1);
  EXPECT_FALSE(FileExists("paxlom.log"));
  std::vector<float> all = RunWithThreads(4, true);
  EXPECT_FALSE(FileExists("paxlom.log"));
  EXPECT_EQ(0, memcmp(one.data(), all.data(), one.size() * sizeof(float)));
  // Workers 0 and 1 start, the third is refused: the caller and two workers.
  std::vector<float> fewer = RunWithThreads(4, true, 2);
  EXPECT_EQ(0, memcmp(one.data(), fewer.data(), one.size() * sizeof(float)));
  std::string log = ReadWholeFile("paxlom.log");
  const std::string line = "Only 3 of 4 cutting threads could be started; the run goes on with 3.\n";
  ASSERT_GE(log.size(), line.size());
  EXPECT_EQ(log.substr(log.size() - line.size()), line);
  EXPECT_EQ(gLogFile, nullptr);
}

// Sub-programs held in memory: O10 ends with M99 after other words and is
// cut; the call of O20, which the file lacks, stops the run on its line with
// the alarm, unattended in the run log and the job's report, in the window
// in a box. The pocket after the call is never cut, and the tool
// requirement list tells an NC error, not an operator's stop.
class SubProgramRunTest : public RunFixture {
 protected:
  void Run(int unattended) {
    PrepareBlockRun(51, 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    gSubProgramsInFile = 1;
    gEnglishUi = 1;
    gHeightCheck = 1;  // OUTPUT: the list of what each tool needed
    gLengthReportNaming = 1;
    gCommandLineRunMode = unattended ? 6 : 0;
    gBatchMode = unattended;
    WriteWholeFile("sub.nc",
                   "G90G17\n"
                   "T1M06\n"
                   "G00X10.Y10.Z5.\n"
                   "M98P10\n"
                   "G00X10.Y30.\n"
                   "M98P20\n"  // line 6
                   "G01Z-3.F500.\n"
                   "G01X40.\n"
                   "G00Z5.\n"
                   "M30\n"
                   "O10\n"
                   "G01Z-2.F500.\n"
                   "G01X40.\n"
                   "G80G00Z5.M99\n");
    strcpy(gNcFilePath, "sub.nc");
    BeginCommandReport();
    HandleRunCommand(IDM_RUN_RESULT);
    EXPECT_EQ(gNcErrorCode, NC_ERROR_SUB_PROGRAM);
    EXPECT_EQ(gAlarmCode, ALARM_NC_ERROR + NC_ERROR_SUB_PROGRAM);
    EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
    EXPECT_STREQ(gCommandReport.reason, "stopped by ALARM 111");
    EndCommandReport();
    EXPECT_FLOAT_EQ(gHeights[10 * 51 + 25], -2.0f) << "O10's line at Y10";
    EXPECT_FLOAT_EQ(gHeights[30 * 51 + 25], 0.0f) << "the line after the missing call";
    // O10 went 2 deep into the top: 2 mm of flute, + 1.
    EXPECT_EQ(ReadWholeFile("length.txt"), "sub.nc\nT01::Height=   3.000 *Warning*STOP(NC Error)\n");
    gEnglishUi = 0;
  }
};

TEST_F(SubProgramRunTest, UnattendedRunLogsTheMissingProgramAndFails) {
  Run(1);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  ASSERT_NE(gLogFile, nullptr);
  std::string log = ReadWholeFile("paxlom.log");
  CloseLogFile();
  std::vector<std::string> lines = LogLinesWithoutStamps(log);
  ASSERT_EQ(lines.size(), 2u) << log;
  EXPECT_EQ(lines[0], "sub.nc");
  EXPECT_EQ(lines[1], "sub.nc(6) - Sub-program O0020 is not found!");
}

TEST_F(SubProgramRunTest, WindowShowsTheAlarmBox) {
  Run(0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Sub-program O0020 is not found!");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "sub.nc");
  EXPECT_FALSE(FileExists("paxlom.log"));
}

// After a run that ended inside a sub-program (here M30 in a sub-program
// file, with the programs in memory, and no progress display) the next run
// reads the main program from its first line: it went on in the sub-program
// file after its M30 and cut that file's last line from the run's start
// point, X0 Y0 at Z-1.
TEST_F(SubProgramRunTest, RunEndedInASubProgramStartsTheNextOneInTheMainProgram) {
  PrepareBlockRun(51, 1);
  DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
  gSubProgramsInFile = 1;
  gProgressBar = 0;
  WriteWholeFile("main.nc", "G90G17\nT1M06\nM98<END.NC>\nG00X45.Y45.\nM30\n");
  WriteWholeFile("END.NC", "G00X10.Y10.Z5.\nG01Z-2.F500.\nG01X40.\nG00Z5.\nM30\nG01X0.Y0.Z-1.\n");
  strcpy(gNcFilePath, "main.nc");
  gNcDir[0] = 0;
  for (int run = 0; run < 2; run++) {
    SCOPED_TRACE(run);
    ResetHeightMap();
    gControlPoint[0] = gControlPoint[1] = 0.0;
    gControlPoint[2] = 50.0;
    HandleRunCommand(IDM_RUN_RESULT);
    EXPECT_EQ(gNcErrorCode, 0);
    EXPECT_FLOAT_EQ(gHeights[10 * 51 + 25], -2.0f) << "END.NC's line at Y10";
    EXPECT_FLOAT_EQ(gHeights[2 * 51 + 2], 0.0f) << "nothing after its M30";
    // The tool stays where the M30 left it.
    EXPECT_EQ(gControlPoint[0], 40.0);
    EXPECT_EQ(gControlPoint[1], 10.0);
  }
}

// An unattended run hands its plain steps to the workers in batches that
// span moves, and cuts the next batch while it finishes the last. Tool
// changes, air moves and the end of the run each settle what is under way,
// so the grid, the marks, the line numbers and the tool requirement list
// must be those of one thread.
class BatchRunTest : public RunFixture {
 protected:
  struct Outcome {
    std::vector<float> heights;
    std::vector<uint8_t> attrs;
    std::vector<int32_t> lines;
    std::string lengthReport;
    double controlPoint[3];
    int64_t batched, shared, following;
  };
  float neckShank_ = 0;  // the ball on a 20 mm neck under a shank this wide, 0 none

  Outcome Run(int threads, int64_t minThreadWorkNs) {
    PrepareBlockRun(51, threads);
    EXPECT_EQ(BuildGrid(201, 201, 0.25), 1);
    gWorkState = WORK_STATE_EMPTY;
    ResetHeightMap();
    gWorkState = WORK_STATE_UNIFORM;
    std::fill(gCellAttrs, gCellAttrs + gGridCellCount, 0);
    std::fill(gCellLineNumbers, gCellLineNumbers + gGridCellCount, 0);
    gMovePitch = 0.25;
    gBatchMode = 1;
    gHeightCheck = 1;  // OUTPUT: the flute length the run needed, per tool
    gArborCheck = 3;   // YES: a holder hit would stop the run
    gLengthReportNaming = 1;
    DefineRunTool(1, TOOL_KIND_BALL, 6.0f, 3.0f);
    if (neckShank_ > 0) gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_NECK, 60, 20, 5, 0, 0, neckShank_};
    DefineRunTool(2, TOOL_KIND_FLAT, 10.0f, 0.0f);
    RasterProgram r = {5.0, 45.0, 5.0, 7, 1.5, 0.5, 1000.0};
    int lines = 0;
    std::string program = BuildRasterProgram(r, &lines);
    program.resize(program.size() - strlen("G00Z5.\nM30\n"));
    // The last pass (Y14, towards +X) runs on beyond its end at X45 down
    // to Z-3 at X48, and the change comes straight after it, with no
    // retract between; then a lift, a rapid across, a plunge and a pocket
    // with the second tool.
    program += "G01X48.Z-3.\nT2M06\nG00Z5.\nX30.Y30.\nG01Z-4.F400.\nG01X44.\nG01Y44.\nG01X30.\nG00Z5.\nM30\n";
    WriteWholeFile("batch.nc", program);
    strcpy(gNcFilePath, "batch.nc");
    if (threads > 1) {
      EXPECT_EQ(AllocCutBands(), 1);
      gCutMinThreadWorkNs = minThreadWorkNs;
    }
    gCutBatchedSteps = gCutSharedBatchSteps = gCutFollowingBatchSteps = 0;
    HandleRunCommand(IDM_RUN_RESULT);
    Outcome out;
    out.batched = gCutBatchedSteps;
    out.shared = gCutSharedBatchSteps;
    out.following = gCutFollowingBatchSteps;
    FreeCutBands();
    gCutMinThreadWorkNs = 8000;
    gBatchMode = 0;
    out.heights.assign(gHeights, gHeights + gGridCellCount);
    out.attrs.assign(gCellAttrs, gCellAttrs + gGridCellCount);
    out.lines.assign(gCellLineNumbers, gCellLineNumbers + gGridCellCount);
    out.lengthReport = ReadWholeFile("length.txt");
    memcpy(out.controlPoint, gControlPoint, sizeof out.controlPoint);
    return out;
  }
};

TEST_F(BatchRunTest, CutsAsOneThreadDoes) {
  Outcome one = Run(1, 0);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(one.batched, 0) << "one thread cuts every step on its own";
  // The flute length each tool needed (+1 mm): at its last step (tip Z-3
  // at X48, Y14) the ball first meets the node (50, 16) of the uncut top,
  // 2.83 from its axis, where its R3 reaches Z-1: 3 mm of flute; no node
  // stands higher than Z0 nor the tip lower than Z-3. The flat D10 went 4
  // deep into the top.
  size_t t1 = one.lengthReport.find("T01"), t2 = one.lengthReport.find("T02");
  ASSERT_NE(t1, std::string::npos) << one.lengthReport;
  ASSERT_NE(t2, std::string::npos) << one.lengthReport;
  EXPECT_NE(one.lengthReport.substr(t1, t2 - t1).find("=   4.000"), std::string::npos) << one.lengthReport;
  EXPECT_NE(one.lengthReport.substr(t2).find("=   5.000"), std::string::npos) << one.lengthReport;
  EXPECT_FLOAT_EQ(one.heights[120 * 201 + 136], -4.0f) << "in the pocket of the second tool (X34, Y30)";
  struct Case {
    const char *what;
    int threads;
    int64_t minThreadWorkNs;
  } cases[] = {
      {"every batch shared", 4, 0},
      {"the run's own choice of what to share", 4, 8000},
      {"eight threads, every batch shared", 8, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Outcome many = Run(c.threads, c.minThreadWorkNs);
    EXPECT_EQ(gNcErrorCode, 0);
    EXPECT_GT(many.batched, 1000) << "the raster's steps go in batches";
    if (c.minThreadWorkNs == 0) {
      EXPECT_GT(many.shared, 1000) << "shared by the workers";
      EXPECT_GT(many.following, 1000) << "the batches follow each other row slot by row slot";
    }
    EXPECT_EQ(0, memcmp(one.heights.data(), many.heights.data(), one.heights.size() * sizeof(float)));
    EXPECT_EQ(one.attrs, many.attrs);
    EXPECT_EQ(one.lines, many.lines);
    EXPECT_EQ(one.lengthReport, many.lengthReport);
    EXPECT_EQ(0, memcmp(one.controlPoint, many.controlPoint, sizeof one.controlPoint));
  }
}

// The ball on a neck under a wider shank, which stays above the top: the
// rows between the cutter and the shank cannot change, and the batched
// steps leave them out.
TEST_F(BatchRunTest, ANeckedBallCutsAsOneThreadDoes) {
  neckShank_ = 10.0f;
  Outcome one = Run(1, 0);
  EXPECT_EQ(gNcErrorCode, 0);
  Outcome many = Run(8, 0);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_GT(many.shared, 1000) << "the raster's steps go in shared batches";
  EXPECT_EQ(0, memcmp(one.heights.data(), many.heights.data(), one.heights.size() * sizeof(float)));
  EXPECT_EQ(one.attrs, many.attrs);
  EXPECT_EQ(one.lines, many.lines);
  EXPECT_EQ(one.lengthReport, many.lengthReport);
}


// Programs cut one after another on the same work, each selected before its
// run: a report speaks of the selected program's own run, so before that
// run the program has changed nothing, whatever the last one removed.
class ProgramChainTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    PrepareBlockRun(51, 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    gBatchMode = 1;
    gWorkFileGiven = 1;  // the work is there: no fitted block at the selection
    WriteWholeFile("verify_form.def", "volume $VOLUME\n");
  }
  void TearDown() override {
    gBatchMode = 0;
    RunFixture::TearDown();
  }
  static void Select(const char *name, const char *program) {
    WriteWholeFile(name, program);
    strcpy(gNcFilePath, name);
    gNcFileGiven = 1;
    HandleNcSelect(nullptr, IDM_NC_SELECT, 0);
    gNcFileGiven = 0;
  }
  static std::string Report() {
    RemoveFile("verify.txt");
    HandleNcReport(nullptr, IDM_NC_REPORT, 1);
    return ReadWholeFile("verify.txt");
  }
};

TEST_F(ProgramChainTest, ReportVolumeIsTheSelectedProgramsRunAlone) {
  // A D10 slot 2 deep from X10 to X40 at Y10: 31 x 11 nodes and two caps of
  // 1 + 7 + 9 + 9 + 9 nodes within 5 of the ends, 411 nodes of 1 mm2.
  Select("rough.nc", "G90G17\nT1M06\nG00X10.Y10.Z5.\nG01Z-2.F500.\nG01X40.\nG00Z5.\nM30\n");
  EXPECT_EQ(Report(), "volume 0.000\n");
  HandleRunCommand(IDM_RUN_RESULT);
  EXPECT_EQ(Report(), "volume -822.000\n");
  // The next program, 1 deep from X10 to X20 at Y30: 11 x 11 + 2 x 35 nodes.
  Select("finish.nc", "G90G17\nT1M06\nG00X10.Y30.Z5.\nG01Z-1.F500.\nG01X20.\nG00Z5.\nM30\n");
  EXPECT_EQ(Report(), "volume 0.000\n") << "the last program's volume";
  HandleRunCommand(IDM_RUN_RESULT);
  EXPECT_EQ(Report(), "volume -191.000\n");
}

}  // namespace
