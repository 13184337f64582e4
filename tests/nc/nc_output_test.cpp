// The optimised NC output, driven step by step as the cutting run drives it:
// word formats, file names, feed blocks, escapes (dropped, lifted, with and
// without the approach), arcs and planes, the start block, the T/M/S lines,
// the feed choice and an output that cannot be created. Expected texts were
// worked out by hand from the output rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../mainwnd/run_test_support.h"
#include "reports_test_support.h"  // ReadReportFile
#include "app/batch_job.h"
#include "defs/current_tool.h"
#include "defs/machine.h"
#include "nc/cut_data.h"
#include "nc/nc_output.h"

namespace {

TEST(NcWordTest, DecimalPointRules) {
  struct Case {
    int32_t unit, decimalMode;
    int64_t value;
    const char *text;
  } cases[] = {
      {1000, 1, 120, "X0.12"},     {1000, 1, 1000, "X1.0"},    {1000, 1, 5, "X0.005"},
      {1000, 1, 0, "X0.0"},        {1000, 1, 12345, "X12.345"}, {1000, 1, 12000, "X12.0"},
      {1000, 1, -5, "X-0.005"},    {1000, 3, -12340, "X-12.34"}, {100, 1, 150, "X1.5"},
      {100, 1, 7, "X0.07"},        {10000, 1, 12345, "X1.2345"}, {10000, 3, 10, "X0.001"},
      {1000, 0, 12345, "X12345"},  {1000, 0, -20, "X-20"},      {1000, 2, 12000, "X12000"},
  };
  for (const Case &c : cases) {
    gUnitsPerMm = c.unit;
    gDecimalPointMode = c.decimalMode;
    char text[64];
    FormatNcWord(text, sizeof text, "X", c.value);
    EXPECT_STREQ(text, c.text) << c.unit << " " << c.decimalMode << " " << c.value;
  }
  ResetControllerState();
}

class OptNcTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    ResetMachineState();
    PrepareBlockRun(41, 0);
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    gCurrentToolNo = 1;
    SelectTool(1, 0, gWorkPitch);
    gOptNcMode = 1;
    gOptimizeOutput = 1;
    strcpy(gNcFilePath, "p.nc");
    for (double &v : gRunStartPoint) v = 0.0;
  }
  void TearDown() override {
    ResetMachineState();
    RunFixture::TearDown();
  }
  // The step of a move: its line, motion and feed, the control point after
  // it; the run's cut side and rate of the step.
  void Step(int line, int motion, double feed, double x, double y, double z, int stepKind, int stepNo) {
    gNcLineCounter = line;
    gCurrentMove.lineNo = line;
    gCurrentMove.motion = motion;
    gCurrentMove.feed = feed;
    gControlPoint[0] = x;
    gControlPoint[1] = y;
    gControlPoint[2] = z;
    EmitNcMove(stepKind, stepNo);
  }
  std::string Finish(const char *name = "OPTNC.NC") {
    CloseNcOutputs();
    return ReadReportFile(name);
  }
  // Slot 0 enabled: a rate above 5 takes 200, else 400.
  static void TwoFeedTable() {
    gCurToolOptFeed = OptFeedRecord{};
    gCurToolOptFeed.enabled[0] = 1;
    gCurToolOptFeed.pairCount[0] = 1;
    gCurToolOptFeed.limits[0][0] = 5.0f;
    gCurToolOptFeed.feeds[0][0] = 200.0f;
    gCurToolOptFeed.feeds[0][1] = 400.0f;
  }
};

TEST_F(OptNcTest, FeedBlocksFollowTheFeedAndNeverSpanTwoMoves) {
  TwoFeedTable();
  OpenNcOutputs();
  // Line 5 cuts at Z-1 from X0: the first step ends at X1, where no X word
  // was written yet (no G92: the written position starts at 0).
  gStepVolumeRate = 10.0;
  Step(5, 1, 300, 1, 0, -1, STEP_CUTTING, 1);
  Step(5, 1, 300, 2, 0, -1, STEP_CUTTING, 2);
  gStepVolumeRate = 1.0;
  Step(5, 1, 300, 3, 0, -1, STEP_CUTTING, 3);
  // Line 6 ends where line 5 did, after rounding, with the same feed and
  // codes: a line of nothing but its end.
  Step(6, 1, 300, 3.0002, 0, -1, STEP_CUTTING, 1);
  EXPECT_EQ(Finish(), "G01X2000Z-1000F200\nX3000F400\n\n");
}

TEST_F(OptNcTest, RapidAsFeedBlockBeforeAnyFeedIsNotWrittenF0) {
  // OPT-AIRCUT NO, a tool without optimised feeds (lowest feed 50): the
  // program's first rapid, before any F, becomes a G01 at F50.
  gCurToolOptFeed = OptFeedRecord{};
  gCurMinOptFeed = 50.0f;
  gOptAirCutMode = 0;
  gOptCutMode = 1;
  OpenNcOutputs();
  Step(1, 0, 0.0, 0, 0, 50, STEP_AIR, 1);
  Step(2, 1, 300, 0, 0, 2, STEP_AIR, 1);
  EXPECT_EQ(Finish(), "G01Z50000F50\nZ2000F300\n");
}

TEST_F(OptNcTest, FirstMoveToZeroWritesNoXWord) {
  OpenNcOutputs();
  Step(1, 1, 300, 0, 5, -1, STEP_CUTTING, 1);
  EXPECT_EQ(Finish(), "G01Y5000Z-1000F300\n");
}

TEST_F(OptNcTest, FirstMoveWritesEveryAxisWhereTheToolDoesNotStand) {
  // The run starts at X0 Y-50 Z100: the first move to X0 Y0 Z-1 writes Y0
  // (the tool is not there) and no X (it is).
  gRunStartPoint[1] = -50.0;
  gRunStartPoint[2] = 100.0;
  OpenNcOutputs();
  Step(1, 1, 300, 0, 0, -1, STEP_CUTTING, 1);
  Step(2, 1, 300, 0, 0, 100, STEP_CUTTING, 1);
  EXPECT_EQ(Finish(), "G01Y0Z-1000F300\nZ100000\n");
}

TEST_F(OptNcTest, ShortGapInOneLineIsNotEscapedAWideOneIsLifted) {
  // A node at (3, 2) stands 2 mm high within the tool's reach (flat D10)
  // of the path along Y0; the tool shift is 0.5. Cutting feeds unchanged.
  gOptCutMode = 0;
  gEscapeWidth = 1.5f;
  gHeights[2 * 41 + 3] = 2.0f;
  gWorkState = WORK_STATE_MODIFIED;
  struct Case {
    const char *name;
    double approach, offsetZ;
    double airX[2];  // air steps
    double cutX;     // the cut after them
    const char *text;
  } cases[] = {
      // 0.5 mm of air between X2 and X2.5: the next feed block runs through.
      {"gap of 0.5", 0.0, 0.0, {2.5, 2.5}, 3, "G01X2000Z-1000F300\nX3000\n"},
      // 2 mm of air from X2 to X4: lift to seat 2 + 3 + 0.5 (control point
      // Z = tip Z - work offset Z + shift), over, down to the target.
      {"gap of 2", 0.0, 0.0, {3, 4}, 5, "G01X2000Z-1000F300\nG00Z5500\nX4000\nZ-1000\nG01X5000\n"},
      // The same 2 mm lower in the work's frame: 2 more to clear.
      {"gap of 2, work offset Z-2", 0.0, -2.0, {3, 4}, 5,
       "G01X2000Z-1000F300\nG00Z7500\nX4000\nZ-1000\nG01X5000\n"},
      // With an approach of 0.1: rapid to 0.1 above the target, then feed
      // down at the lowest optimised feed (50 without a table).
      {"gap of 2, approach 0.1", 0.1, 0.0, {3, 4}, 5,
       "G01X2000Z-1000F300\nG00Z5500\nX4000\nZ-900\nG01Z-1000F50\nX5000F300\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gVApproach = c.approach;
    gActiveWorkOffset[2] = c.offsetZ;
    OpenNcOutputs();
    gCurToolShift = 0.5f;
    Step(7, 1, 300, 1, 0, -1, STEP_CUTTING, 1);
    Step(7, 1, 300, 2, 0, -1, STEP_CUTTING, 2);
    Step(7, 1, 300, c.airX[0], 0, -1, STEP_AIR, 3);
    Step(7, 1, 300, c.airX[1], 0, -1, STEP_AIR, 4);
    Step(7, 1, 300, c.cutX, 0, -1, STEP_CUTTING, 5);
    EXPECT_EQ(Finish(), c.text);
  }
}

// Inside a sub-program every block leaves gNcLineCounter at the call: a
// short gap between two of its lines is escaped as between two lines of the
// main program, and only a gap within one of its lines is run through (a
// feed straight through it would cut what the program lifts over).
TEST_F(OptNcTest, ShortGapBetweenTwoLinesOfASubProgramIsEscaped) {
  gOptCutMode = 0;
  gEscapeWidth = 1.5f;
  gHeights[2 * 41 + 3] = 2.0f;
  gWorkState = WORK_STATE_MODIFIED;
  // Cut to X2, air to X2.5, cut on at X3; the lift as in the gap of 2 above.
  const char *escaped = "G01X2000Z-1000F300\nG00Z5500\nX2500\nZ-1000\nG01X3000\n";
  const char *runThrough = "G01X2000Z-1000F300\nX3000\n";
  struct Case {
    const char *name;
    int32_t level;
    int lines[3];  // of the cut, the air and the next cut: the main program's or the sub-program's
    const char *text;
  } cases[] = {
      {"main program, three lines", 0, {12, 13, 14}, escaped},
      {"sub-program, three lines", 1, {12, 13, 14}, escaped},
      {"sub-program, one line", 1, {12, 12, 12}, runThrough},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenNcOutputs();
    gCurToolShift = 0.5f;
    gSubLevel = c.level;
    auto at = [&](int i) {
      if (c.level) gLevelLine[1] = c.lines[i];
      return c.level ? 7 : c.lines[i];
    };
    Step(at(0), 1, 300, 1, 0, -1, STEP_CUTTING, 1);
    Step(at(0), 1, 300, 2, 0, -1, STEP_CUTTING, 2);
    Step(at(1), 0, 0, 2.5, 0, -1, STEP_AIR, 1);
    Step(at(2), 1, 300, 3, 0, -1, STEP_CUTTING, 1);
    EXPECT_EQ(Finish(), c.text);
    gSubLevel = 0;
    gLevelLine[1] = 0;
  }
}

TEST_F(OptNcTest, EscapeOverNothingOfTheWorkIsNotLifted) {
  // The air stretch lies far outside the grid (it ends at 0..40 x 0..40):
  // nothing to clear, so no lift to a height below the work.
  gOptCutMode = 0;
  OpenNcOutputs();
  Step(3, 1, 300, 100, 100, -1, STEP_CUTTING, 1);
  Step(4, 1, 300, 200, 100, -1, STEP_AIR, 1);
  Step(5, 1, 300, 210, 100, -1, STEP_CUTTING, 1);
  EXPECT_EQ(Finish(), "G01X100000Y100000Z-1000F300\nG00X200000\nG01X210000\n");
}

// The escape before a code line goes Z first, as a retract does. When it
// ends down in the work, Z first would run across at that depth through
// whatever stands between: it crosses above the work instead, then goes down.
TEST_F(OptNcTest, EscapeBeforeACodeLineNeverRunsAcrossInTheWork) {
  gOptCutMode = 0;
  gActiveWorkOffset[2] = 0.0;
  gCurToolShift = 0.0f;
  struct Case {
    const char *name;
    double upZ;      // air: up to this height, across to (30, 20)
    int stopAbove;   // an M01 line while the tool stands above the cut
    double endZ;     // then down to this height, and an M08 line
    const char *text;
  } cases[] = {
      {"ends above the work", 50, 0, 50, "G01X2000Z-1000F300\nG00Z50000\nX30000Y20000\nM08\n"},
      // Lifted to the highest node under the path (0) + 3, across, down.
      {"ends in the work", 5, 0, -1, "G01X2000Z-1000F300\nG00Z3000\nX30000Y20000\nZ-1000\nM08\n"},
      // Already above the work: across there, then down.
      {"ends in the work, from above it", 50, 1, -1,
       "G01X2000Z-1000F300\nG00Z50000\nM01\nG00X30000Y20000\nZ-1000\nM08\n"},
  };
  const int32_t stop[] = {1}, coolant[] = {8};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenNcOutputs();
    Step(2, 1, 300, 1, 0, -1, STEP_CUTTING, 1);
    Step(2, 1, 300, 2, 0, -1, STEP_CUTTING, 2);
    Step(3, 0, 300, 2, 0, c.upZ, STEP_AIR, 1);
    if (c.stopAbove) WriteNcCodeLine(0, stop, 1, 0);
    Step(4, 0, 300, 30, 20, c.upZ, STEP_AIR, 1);
    if (c.endZ != c.upZ) Step(5, 0, 300, 30, 20, c.endZ, STEP_AIR, 1);
    WriteNcCodeLine(0, coolant, 1, 0);
    EXPECT_EQ(Finish(), c.text);
  }
}

TEST_F(OptNcTest, StartBlockAndLathe) {
  gDecimalPointMode = 1;
  gMachineType = 2;
  OpenNcOutputs();
  for (int a = 0; a < 3; a++) gCurrentMove.start[a] = a == 2 ? 50.0 : 0.0;
  WriteNcStartBlock();
  // X 10 mm is written as the diameter, 20.
  Step(2, 1, 300, 10, 0, 50, STEP_CUTTING, 1);
  EXPECT_EQ(Finish(), "G92X0.0Y0.0Z50.0\nG01X20.0F300\n");
}

// Under G43 the written frame is that of the control point, as the moves.
TEST_F(OptNcTest, StartBlockUnderALengthOffset) {
  gDecimalPointMode = 1;
  OpenNcOutputs();
  gNcModalState.lengthDir = 1;
  gNcModalState.lengthOffset = 120.0;
  const double start[3] = {10.0, -20.0, 15.0};
  for (int a = 0; a < 3; a++) gCurrentMove.start[a] = start[a];
  WriteNcStartBlock();
  Step(2, 1, 300, 20, -20, 125, STEP_CUTTING, 1);
  EXPECT_EQ(Finish(), "G92X10.0Y-20.0Z135.0\nG01X20.0Z125.0F300\n");
}

TEST_F(OptNcTest, LaterStartBlockWritesThePendingMovesFirst) {
  OpenNcOutputs();
  Step(2, 1, 300, 4, 0, -1, STEP_CUTTING, 1);
  for (int a = 0; a < 3; a++) gCurrentMove.start[a] = 0.0;
  WriteNcStartBlock();
  Step(4, 1, 300, 1, 0, -1, STEP_CUTTING, 1);
  EXPECT_EQ(Finish(), "G01X4000Z-1000F300\nG92X0Y0Z0\nX1000Z-1000\n");
}

// A program that cuts at X1..2 and then, in a frame 20 mm further on, from
// X5 to X6. A new selection (G55, G54.1 P2, OSP G15 H3) is written where the
// program made it, and the escape between the cuts starts from where the
// tool stands in the new frame (X2 is X-18 there); a shift without one (G52)
// is written into the positions. The written program is read with the
// controller's table, so an entry that the program's G10 moved from 5 to 20
// before selecting it writes positions in the frame of 5 (X25 is X20). The
// escape's path from machine X2 to X25 passes a node 4 mm high at X12, which
// the lift clears by 3 (Z7).
TEST_F(OptNcTest, ChangeOfTheCoordinateSystemIsWrittenOrTakenIntoThePositions) {
  gOptCutMode = 0;
  gCurToolShift = 0.0f;
  gHeights[2 * 41 + 12] = 4.0f;
  gWorkState = WORK_STATE_MODIFIED;
  struct Case {
    const char *name;
    int32_t dialect, startIndex, index;
    double tableX;  // the entry's X in the controller's table
    const char *text;
  } cases[] = {
      {"G55", DIALECT_FANUC, 1, 2, 20.0, "G01X2000Z-1000F300\nG55\nG00Z7000\nX5000\nZ-1000\nG01X6000\n"},
      {"an extended offset", DIALECT_FANUC, 1, 8, 20.0,
       "G01X2000Z-1000F300\nG54.1P2\nG00Z7000\nX5000\nZ-1000\nG01X6000\n"},
      {"OSP", DIALECT_OSP, 0, 3, 20.0, "G01X2000Z-1000F300\nG15H3\nG00Z7000\nX5000\nZ-1000\nG01X6000\n"},
      {"G52", DIALECT_FANUC, 1, 1, 0.0, "G01X2000Z-1000F300\nG00Z7000\nX25000\nZ-1000\nG01X26000\n"},
      {"G10 L2 P2 X20. then G55", DIALECT_FANUC, 1, 2, 5.0,
       "G01X2000Z-1000F300\nG55\nG00Z7000\nX20000\nZ-1000\nG01X21000\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gControllerDialect = c.dialect;
    gActiveWorkOffsetIndex = c.startIndex;
    for (double &v : gActiveWorkOffset) v = 0.0;
    for (auto &entry : gWorkOffsets)
      for (double &v : entry) v = 0.0;
    gWorkOffsets[c.index][0] = c.tableX;
    OpenNcOutputs();
    Step(2, 1, 300, 1, 0, -1, STEP_CUTTING, 1);
    Step(2, 1, 300, 2, 0, -1, STEP_CUTTING, 2);
    Step(3, 0, 300, 2, 0, 50, STEP_AIR, 1);
    gActiveWorkOffsetIndex = c.index;
    gWorkOffsets[c.index][0] = gActiveWorkOffset[0] = 20.0;
    Step(4, 0, 300, 5, 0, 50, STEP_AIR, 1);
    Step(5, 0, 300, 5, 0, -1, STEP_AIR, 1);
    Step(6, 1, 300, 6, 0, -1, STEP_CUTTING, 1);
    EXPECT_EQ(Finish(), c.text);
  }
  gControllerDialect = DIALECT_FANUC;
  gActiveWorkOffsetIndex = 1;
  for (double &v : gActiveWorkOffset) v = 0.0;
  for (auto &entry : gWorkOffsets)
    for (double &v : entry) v = 0.0;
}

TEST_F(OptNcTest, ArcsCarryTheirCentreAndEveryPlaneChange) {
  gDecimalPointMode = 1;
  // HEIDENHAIN reads I, J and K as the centre itself and keeps a word left
  // out from the last centre: both words of the plane, as positions.
  struct Case {
    int32_t dialect;
    const char *text;
  } cases[] = {
      {DIALECT_FANUC, "G92X10.0Y0.0Z-1.0\nG03X0.0Y10.0I-10.0F300\nG18X-10.0I-5.0\n"},
      {DIALECT_OSP, "G92X10.0Y0.0Z-1.0\nG03X0.0Y10.0I-10.0F300\nG18X-10.0I-5.0\n"},
      {DIALECT_HEIDENHAIN, "G92X10.0Y0.0Z-1.0\nG03X0.0Y10.0I0.0J0.0F300\nG18X-10.0K-1.0I-5.0\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dialect);
    gControllerDialect = c.dialect;
    OpenNcOutputs();
    for (int a = 0; a < 3; a++) gCurrentMove.start[a] = a == 0 ? 10.0 : a == 2 ? -1.0 : 0.0;
    WriteNcStartBlock();
    // Quarter circle about (0, 0) from (10, 0) to (0, 10) in two steps.
    for (double &v : gCurrentMove.machineCentre) v = 0.0;
    gCurrentMove.machineCentre[2] = -1.0;
    gPlane = 17;
    Step(3, MOTION_CCW, 300, 7.0710678, 7.0710678, -1, STEP_CUTTING, 1);
    Step(3, MOTION_CCW, 300, 0, 10, -1, STEP_CUTTING, 2);
    // Half circle in ZX about (-5, 10, -1), same code and feed: the plane
    // still has to be written.
    gCurrentMove.machineCentre[0] = -5.0;
    gCurrentMove.machineCentre[1] = 10.0;
    gPlane = 18;
    Step(4, MOTION_CCW, 300, -10, 10, -1, STEP_CUTTING, 1);
    EXPECT_EQ(Finish(), c.text);
  }
  gControllerDialect = DIALECT_FANUC;
}

// Under G68 about X the G17 arcs lie in a tilted plane, which no G02/G03 of
// the plane can describe: a half circle about (30, 40.684, -1.879) tilted by
// 20 degrees, cut in three steps, dips to Z-5.299 at Y31.287. Written as a
// G17 arc from its start to its end it would run level through Y30.684; so
// each step is written as the line the run cut, at its own point.
TEST_F(OptNcTest, ArcsInATiltedPlaneAreWrittenAsTheirSteps) {
  gDecimalPointMode = 1;
  OpenNcOutputs();
  for (double &v : gCurrentMove.start) v = 0.0;
  WriteNcStartBlock();
  Step(2, MOTION_LINE, 300, 20, 40.684, -1.879, STEP_CUTTING, 1);
  const double s = std::sin(20 * 3.14159265358979323846 / 180), c = std::cos(20 * 3.14159265358979323846 / 180);
  gCurrentMove.machineCentre[0] = 30.0;
  gCurrentMove.machineCentre[1] = 40.684;
  gCurrentMove.machineCentre[2] = -1.879;
  gCurrentMove.arcNormal[0] = 0.0;
  gCurrentMove.arcNormal[1] = -s;
  gCurrentMove.arcNormal[2] = c;
  gPlane = 17;
  gRotationState = 2;
  Step(3, MOTION_CCW, 600, 25, 40.684 - 8.660 * c, -1.879 - 8.660 * s, STEP_CUTTING, 1);
  Step(3, MOTION_CCW, 600, 35, 40.684 - 8.660 * c, -1.879 - 8.660 * s, STEP_CUTTING, 2);
  Step(3, MOTION_CCW, 600, 40, 40.684, -1.879, STEP_CUTTING, 3);
  gRotationState = 0;
  EXPECT_EQ(Finish(),
            "G92X0.0Y0.0Z0.0\nG01X20.0Y40.684Z-1.879F300\nX25.0Y32.546Z-4.841F600\nX35.0\nX40.0Y40.684Z-1.879\n");
}

TEST_F(OptNcTest, CodeLinesKeepEveryMCodeButSubProgramCalls) {
  OpenNcOutputs();
  Step(2, 1, 300, 4, 0, -1, STEP_CUTTING, 1);
  const int32_t codes[] = {3, 8};
  WriteNcCodeLine(5, codes, 2, 1200);
  const int32_t calls[] = {98, 99};
  WriteNcCodeLine(0, calls, 2, 0);  // nothing to write: no line at all
  const int32_t end[] = {30};
  WriteNcCodeLine(0, end, 1, 0);
  EXPECT_EQ(Finish(), "G01X4000Z-1000F300\nT05M03M08S1200\nM30\n");
}

TEST_F(OptNcTest, FeedChoice) {
  TwoFeedTable();
  gCurToolOptFeed.enabled[2] = 1;  // up-cut slot: one feed
  gCurToolOptFeed.feeds[2][0] = 250.0f;
  gCurMinOptFeed = 150.0f;
  gCurMaxOptFeed = 400.0f;
  gMaxFeedrate[0] = 8000.0f;
  gMaxFeedrate[1] = 9000.0f;
  gMaxFeedrate[2] = 3000.0f;
  struct Case {
    const char *name;
    int motion, stepKind, optCut, airCut, pendingKind, side;
    double rate;
    int32_t feed;
  } cases[] = {
      {"cut, rate above the first limit", 1, 1, 1, 1, -1, 0, 6.0, 200},
      {"cut, rate at every limit", 1, 1, 1, 1, -1, 0, 5.0, 400},
      {"cut, no cut side: slot 0", 1, 1, 1, 1, -1, -1, 6.0, 200},
      {"cut, up-cut slot", 1, 1, 1, 1, 1, 2, 6.0, 250},
      {"cut, disabled down-cut slot: slot 0", 1, 1, 1, 1, 1, 3, 1.0, 400},
      {"cut after an escape: lowest", 1, 1, 1, 1, 0, 0, 6.0, 150},
      {"cut, OPT-CUT NO: programmed", 1, 1, 0, 1, 1, 0, 6.0, 300},
      {"cut, OPT-CUT ESCAPE: programmed", 1, 1, 2, 1, 1, 0, 6.0, 300},
      {"air, ESCAPE: programmed", 1, 0, 1, 1, 1, -1, 0.0, 300},
      {"air, NO: programmed", 1, 0, 1, 0, 1, -1, 0.0, 300},
      {"air, MAXOPTF: highest optimised", 1, 0, 1, 2, 1, -1, 0.0, 400},
      {"air, machine: highest MAXIMUM FEEDRATE", 1, 0, 1, 3, 1, -1, 0.0, 9000},
      {"rapid escape: programmed", 0, 0, 1, 1, -1, -1, 0.0, 300},
      {"rapid through material, OPT-CUT NO: lowest", 0, 1, 0, 1, 1, 0, 6.0, 150},
      {"rapid through material: table", 0, 1, 1, 1, 1, 0, 1.0, 400},
  };
  gCurrentMove.feed = 300.7;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gCurrentMove.motion = c.motion;
    gOptCutMode = c.optCut;
    gOptAirCutMode = c.airCut;
    gOptNcWriter.pendingKind = c.pendingKind;
    gMoveCutSide = c.side;
    gStepVolumeRate = c.rate;
    int kind = (c.stepKind == 0 && c.airCut == 1) || (c.stepKind == 1 && c.optCut == 2) ? 0 : 1;
    EXPECT_EQ(ChooseOutputFeed(kind, c.stepKind), c.feed);
  }
  // No table and no feed programmed yet: a rapid written as a feed block
  // takes the lowest optimised feed rather than F0.
  gCurToolOptFeed.enabled[0] = 0;
  gCurrentMove.feed = 0.0;
  gOptCutMode = 1;
  for (int airCut : {0, 2, 3}) {
    gOptAirCutMode = airCut;
    gOptNcWriter.pendingKind = -1;
    EXPECT_EQ(ChooseOutputFeed(1, 0), 150) << airCut;
    EXPECT_EQ(ChooseOutputFeed(1, 1), 150) << airCut;
  }
  gCurrentMove.feed = 300.7;
  gCurToolOptFeed.enabled[0] = 1;
  // MAXOPTF without an optimised-feed table: the machine's highest feed.
  gCurToolOptFeed.enabled[0] = 0;
  gCurrentMove.motion = 1;
  gOptAirCutMode = 2;
  EXPECT_EQ(ChooseOutputFeed(1, 0), 9000);
  // No table at all: the programmed feed.
  gOptCutMode = 1;
  gOptNcWriter.pendingKind = 1;
  EXPECT_EQ(LookUpOptimisedFeed(), 300);
}

TEST_F(OptNcTest, FileNames) {
  struct Case {
    const char *ncPath;
    int autoName;
    const char *name;
  } cases[] = {
      {"C:\\nc\\part1.nc", 0, "OPTNC.NC"},
      {"C:\\nc\\part1.nc", 1, "part1.ONC"},
      {"C:\\nc\\part", 1, "part.ONC"},
      {"C:\\n.c\\a.b.nc", 1, "a.ONC"},
      // 70 characters: the first 64 stay.
      {"C:\\nc\\0123456789012345678901234567890123456789012345678901234567890123456789", 1,
       "0123456789012345678901234567890123456789012345678901234567890123.ONC"},
  };
  for (const Case &c : cases) {
    strcpy(gNcFilePath, c.ncPath);
    char name[260];
    EXPECT_EQ(MakeOptimisedNcName(name, sizeof name, c.autoName), 1);
    EXPECT_STREQ(name, c.name) << c.ncPath;
  }
  strcpy(gNcFilePath, "C:\\nc\\part1.nc");
  char name[260];
  struct CutCase {
    int autoName, kind;
    const char *name;
  } cutCases[] = {{0, 1, "CUTDATA.TXT"}, {0, 2, "CUTDATA.TXT"}, {0, 3, "CUTDATA.BIN"}, {1, 4, "part1.BIN"},
                  {1, 1, "part1.TXT"}};
  for (const CutCase &c : cutCases) {
    EXPECT_EQ(MakeCutDataName(name, sizeof name, c.autoName, c.kind), 1);
    EXPECT_STREQ(name, c.name);
  }
  EXPECT_EQ(MakeOptimisedNcName(name, 5, 0), 0);
}

TEST_F(OptNcTest, OutputsGoToTheirFolderOrTheNcFolder) {
  MakeFolder(folder_ + "\\out");
  MakeFolder(folder_ + "\\nc");
  strcpy(gNcFilePath, "nc\\p.nc");
  gCutDataMode = 1;
  strcpy(gCutDataDir, "out");
  OpenNcOutputs();
  EXPECT_STREQ(gOptNcPath, "nc\\OPTNC.NC");
  EXPECT_STREQ(gCutDataPath, "out\\CUTDATA.TXT");
  EXPECT_EQ(CloseNcOutputs(), 1);
  EXPECT_TRUE(FileExists("nc\\OPTNC.NC"));
  EXPECT_TRUE(FileExists("out\\CUTDATA.TXT"));
}

TEST_F(OptNcTest, OutputThatCannotBeCreatedIsReportedAndNotWritten) {
  struct Case {
    const char *name;
    int batch;
  } cases[] = {{"interactive: message box", 0}, {"batch: run log", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ClearRecordedMessageBoxes();
    gBatchMode = c.batch;
    strcpy(gOptNcDir, "missing");
    gCutDataMode = 3;
    strcpy(gCutDataDir, "missing");
    if (c.batch) OpenLogFile();
    OpenNcOutputs();
    EXPECT_EQ(gOptNcFile, nullptr);
    EXPECT_EQ(gCutDataFile, nullptr);
    Step(2, 1, 300, 4, 0, -1, STEP_CUTTING, 1);
    EXPECT_EQ(CloseNcOutputs(), 0);
    EXPECT_EQ(gOptNcWritten, 0);
    EXPECT_EQ(gCutDataWritten, 0);
    if (c.batch) {
      CloseLogFile();
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      std::string log = ReadReportFile("paxlom.log");
      EXPECT_NE(log.find("missing\\OPTNC.NC - 出力ファイルを作成できません\n"), std::string::npos) << log;
      EXPECT_NE(log.find("missing\\CUTDATA.BIN - 出力ファイルを作成できません\n"), std::string::npos) << log;
    } else {
      ASSERT_EQ(CountRecordedMessageBoxes(), 2);
      EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
      EXPECT_STREQ(GetRecordedMessageBox(0)->text, "出力ファイルを作成できません\nmissing\\OPTNC.NC");
      EXPECT_STREQ(GetRecordedMessageBox(1)->text, "出力ファイルを作成できません\nmissing\\CUTDATA.BIN");
    }
  }
  gBatchMode = 0;
}

}  // namespace
