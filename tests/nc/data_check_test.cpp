// The data check's statistics: rapid and feed lengths and times, dwells,
// extents, used codes, per-tool entries and the scan's start-code check.
#include "nc/data_check.h"

#include <cmath>
#include <cstring>

#include "reports_test_support.h"

const double kPi = 3.14159265358979323846;

class DataCheck : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    ResetRunStatistics();
    for (double &v : gControlPoint) v = 0;  // a scan of the last test ends elsewhere
  }
  static void Count(int motion, const double a[3], const double b[3], double feed) {
    SetMove(motion, a, b, feed);
    CountDataCheckMove();
  }
  static void SetSameRatesOnAllAxes() {
    for (int a = 0; a < 3; a++) {
      gRapidRate[a] = 6000;
      gRapidAccel[a] = 0.1f;
      gCutAccel[a] = 0.1f;
    }
  }
  // Scans `program` from the origin, with or without PRE READ, with fresh
  // statistics.
  static void ScanFromOrigin(const std::string &program, int preRead) {
    ASSERT_TRUE(WriteWholeFile("part.nc", program));
    strcpy(gNcFilePath, "part.nc");
    gPreReadBlocks = preRead ? 10 : 0;
    for (double &v : gControlPoint) v = 0;
    ResetRunStatistics();
    RunDataCheckScan(nullptr);
  }
  static void DefineTools(int count) {
    gMaxMagazine = 20;
    ASSERT_TRUE(AllocateToolTables());
    for (int n = 1; n <= count; n++) {
      gToolRecords[n].defined = 1;
      gToolRecords[n].kind = TOOL_KIND_BALL;
      gToolRecords[n].diameter = 10;
      gToolRecords[n].cornerRadius = 5;
    }
  }
};

TEST_F(DataCheck, RapidTimeFromTheDominantAxis) {
  gRapidRate[0] = 6000, gRapidRate[1] = 12000, gRapidRate[2] = 3000;  // 100, 200, 50 mm/s
  gRapidAccel[0] = gRapidAccel[1] = gRapidAccel[2] = 0;
  struct Case {
    double to[3], seconds;
  } cases[] = {
      {{100, 100, 0}, 1.0},  // X: 100 mm at 100 mm/s (no acceleration given)
      {{0, 50, 50}, 0.25},   // Y
      {{10, 20, 30}, 0.6},   // Z
  };
  const double origin[3] = {0, 0, 0};
  for (const Case &c : cases) {
    ResetRunStatistics();
    Count(0, origin, c.to, 0);
    EXPECT_NEAR(gRunStatistics.time1, c.seconds, 1e-9) << c.to[0];
    EXPECT_NEAR(gRunStatistics.timeR, c.seconds, 1e-9) << c.to[0];
    EXPECT_NEAR(gRunStatistics.length1, std::sqrt(c.to[0] * c.to[0] + c.to[1] * c.to[1] + c.to[2] * c.to[2]), 1e-9);
  }
}

TEST_F(DataCheck, RapidWithAccelerationRamps) {
  gRapidRate[0] = 30000;
  gRapidAccel[0] = 0.1f;
  const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0}, c[3] = {1010, 0, 0};
  Count(0, a, b, 0);
  EXPECT_NEAR(gRunStatistics.time1, 2.49, 1e-6);
  Count(0, b, c, 0);
  EXPECT_NEAR(gRunStatistics.time1, 2.49 + 0.18265049737, 1e-6);
  EXPECT_NEAR(gRunStatistics.toolTime[1], 2.49 + 0.18265049737, 1e-6);
  EXPECT_EQ(gRunStatistics.toolLength[1], 1010.0);
  Count(0, c, c, 0);  // zero length: nothing, not even tool length
  EXPECT_NEAR(gRunStatistics.time1, 2.49 + 0.18265049737, 1e-6);
  EXPECT_EQ(gRunStatistics.length1, 1010.0);
  EXPECT_EQ(gRunStatistics.toolLength[1], 1010.0);
  EXPECT_EQ(gRunStatistics.extentMax[0], 1010.0);
  EXPECT_EQ(gRunStatistics.cutExtentMax[0], -9999999.0);  // rapids never cut
}

TEST_F(DataCheck, FastFeedStaysOutOfTheCuttingFigures) {
  gRapidFeedThreshold = 10000;
  const double a[3] = {0, 0, 0}, b[3] = {100, 0, -5}, c[3] = {100, 50, -5};
  Count(1, a, b, 20000);
  Count(1, b, c, 500);
  FlushSegmentTotals();
  const RunStatistics &r = gRunStatistics;
  EXPECT_NEAR(r.length2, std::sqrt(100.0 * 100 + 25) + 50, 1e-9);
  EXPECT_NEAR(r.lengthR, std::sqrt(100.0 * 100 + 25), 1e-9);
  EXPECT_EQ(r.lengthF, 50.0);
  EXPECT_EQ(r.maxFeed, 20000.0);
  EXPECT_EQ(r.maxCutFeed, 500.0);
  EXPECT_EQ(r.minFeed, 500.0);
  EXPECT_EQ(r.extentMax[0], 100.0);
  EXPECT_EQ(r.extentMin[2], -5.0);
  // Only the slow line's end counts as cutting.
  EXPECT_EQ(r.cutExtentMin[1], 50.0);
  EXPECT_EQ(r.cutExtentMax[1], 50.0);
}

TEST_F(DataCheck, DwellCountsByModalMotion) {
  struct Case {
    int motion;
    double time1, time2;
  } cases[] = {{0, 2.5, 0}, {1, 0, 2.5}};
  for (const Case &c : cases) {
    ResetRunStatistics();
    gDwellBlock = 1;
    gNcModalState.dwell = 2.5;
    gNcModalState.dNumber = 7;  // a dwell block counts nothing else
    const double p[3] = {0, 0, 0};
    Count(c.motion, p, p, 100);
    const RunStatistics &r = gRunStatistics;
    EXPECT_EQ(r.time1, c.time1);
    EXPECT_EQ(r.timeR, c.time1);
    EXPECT_EQ(r.time2, c.time2);
    EXPECT_EQ(r.timeF, c.time2);
    EXPECT_EQ(r.toolTime[1], 2.5);
    EXPECT_EQ(r.usedD[7], 0);
  }
}

TEST_F(DataCheck, ArcExtentsAsToolTip) {
  gActiveWorkOffset[0] = 1, gActiveWorkOffset[1] = 2, gActiveWorkOffset[2] = 3;
  gCurToolShift = 0.5f;
  const double a[3] = {10, 0, 0}, b[3] = {0, 10, 0};
  SetMove(3, a, b, 100);
  gCurrentMove.startRadius = gCurrentMove.endRadius = 10;
  gCurrentMove.sweep = kPi / 2;
  gCurrentMove.length = 10 * kPi / 2;
  CountDataCheckMove();
  FlushSegmentTotals();
  const RunStatistics &r = gRunStatistics;
  const double max[3] = {11, 12, 2.5}, min[3] = {1, 2, 2.5};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.extentMax[i], max[i], 1e-9) << i;
    EXPECT_NEAR(r.extentMin[i], min[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMax[i], max[i], 1e-9) << i;
  }
  EXPECT_NEAR(r.length2, 5 * kPi, 1e-9);
}

TEST_F(DataCheck, UsedCodesWithinTheirTables) {
  DefineTools(0);
  ResetRunStatistics();
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
  struct Case {
    int d, h, t;
  } cases[] = {{5, 6, 7}, {1000, -1, 21}, {0, 0, 0}};
  for (const Case &c : cases) {
    gNcModalState.dNumber = c.d;
    gNcModalState.hNumber = c.h;
    gNcModalState.toolWord = c.t;
    Count(1, a, b, 100);
  }
  EXPECT_EQ(gRunStatistics.usedD[5], 1);
  EXPECT_EQ(gRunStatistics.usedH[6], 1);
  EXPECT_EQ(gToolFlags[7], 1);
  EXPECT_EQ(gToolFlags[0], 0);
  int marked = 0;
  for (int n = 0; n < USED_OFFSET_CODES; n++) marked += gRunStatistics.usedD[n] + gRunStatistics.usedH[n];
  EXPECT_EQ(marked, 2);
}

TEST_F(DataCheck, ToolEntriesStartOnlyWhenTheCurrentOneHasTime) {
  DefineTools(3);
  gAtcType = ATC_TYPE_DIRECT;
  gToolChangeTime = 4;
  gRapidRate[0] = 6000;
  gCurrentToolNo = 1;
  ResetRunStatistics();
  gNcModalState.selectedTool = 2;  // before tool 1 has moved
  CountDataCheckToolChange();
  EXPECT_EQ(gNcModalState.selectedTool, 0);
  EXPECT_EQ(gCurrentToolNo, 2);
  EXPECT_EQ(gRunStatistics.toolEntryCount, 1);
  EXPECT_EQ(gRunStatistics.toolNumber[1], 2);
  EXPECT_EQ(gRunStatistics.time1, 4.0);  // the change time is not the tool's
  EXPECT_EQ(gRunStatistics.toolTime[1], 0.0);
  const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
  Count(0, a, b, 0);
  gNcModalState.selectedTool = 3;
  CountDataCheckToolChange();
  EXPECT_EQ(gRunStatistics.toolEntryCount, 2);
  EXPECT_EQ(gRunStatistics.toolNumber[2], 3);
  gNcModalState.selectedTool = 9;  // not defined: only cleared
  CountDataCheckToolChange();
  EXPECT_EQ(gNcModalState.selectedTool, 0);
  EXPECT_EQ(gCurrentToolNo, 3);
}

// The spindle stops for a change: the feed moves before it are the old
// tool's and the machine does not run through the change at speed. Two
// 10 mm lines at F600 (10 mm/s, the floor speed) take 1 s each, with the
// change to tool 2 between them.
TEST_F(DataCheck, FeedBeforeAToolChangeIsTheOldToolsOwn) {
  DefineTools(2);
  SetSameRatesOnAllAxes();
  gAtcType = ATC_TYPE_DIRECT;
  gToolChangeTime = 4;
  gCurrentToolNo = gInitialToolNo = 1;
  ScanFromOrigin("G01X10.F600\nT2\nG01X20.\nM30\n", 0);
  ASSERT_EQ(gNcErrorCode, 0);
  const RunStatistics &r = gRunStatistics;
  ASSERT_EQ(r.toolEntryCount, 2);
  const int32_t tools[3] = {0, 1, 2};
  for (int e = 1; e <= 2; e++) {
    EXPECT_EQ(r.toolNumber[e], tools[e]) << e;
    EXPECT_NEAR(r.toolTime[e], 1.0, 1e-9) << e;
    EXPECT_NEAR(r.toolLength[e], 10.0, 1e-9) << e;
    EXPECT_NEAR(r.toolCutLength[e], 10.0, 1e-9) << e;
  }
  EXPECT_NEAR(r.time2, 2.0, 1e-9);
  EXPECT_NEAR(r.time1, 4.0, 1e-9);
}

TEST_F(DataCheck, MoreToolChangesThanEntriesShareTheLast) {
  DefineTools(2);
  gAtcType = ATC_TYPE_DIRECT;
  gRapidRate[0] = 6000;
  gRapidAccel[0] = 0;
  ResetRunStatistics();
  const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
  for (int i = 0; i < TOOL_ENTRY_MAX + 50; i++) {
    gNcModalState.selectedTool = 1 + i % 2;
    CountDataCheckToolChange();
    Count(0, a, b, 0);
  }
  EXPECT_EQ(gRunStatistics.toolEntryCount, TOOL_ENTRY_MAX);
  EXPECT_NEAR(gRunStatistics.toolTime[TOOL_ENTRY_MAX], 51.0, 1e-9);  // 1 s per rapid
}

TEST_F(DataCheck, WaitingToolChangesAtM06) {
  DefineTools(7);
  gCurrentToolNo = 1;
  gInitialToolNo = 0;
  struct Step {
    int atc, selected, toolWord, mCode;
    int current, waiting;
  } steps[] = {
      {ATC_TYPE_WAIT, 5, 5, -1, 1, 5},   // T5 alone only waits
      {ATC_TYPE_WAIT, 5, 0, 6, 5, 5},    // M06 changes to it
      {ATC_TYPE_WAIT2, 6, 6, -1, 5, 6},  // WAIT2: T6 waits
      {ATC_TYPE_WAIT2, 7, 7, 6, 6, 7},   // M06 T7: the waiting tool comes in, 7 waits
  };
  ResetRunStatistics();
  for (const Step &s : steps) {
    gAtcType = s.atc;
    gNcModalState.selectedTool = s.selected;
    gNcModalState.toolWord = s.toolWord;
    gNcModalState.mCode = s.mCode;
    CountDataCheckToolChange();
    EXPECT_EQ(gCurrentToolNo, s.current) << s.selected;
    EXPECT_EQ(gInitialToolNo, s.waiting) << s.selected;
  }
}

TEST_F(DataCheck, M06AmongOtherMCodesOfTheBlockChangesTheTool) {
  DefineTools(7);
  gAtcType = ATC_TYPE_WAIT;
  for (const char *block : {"M06 M03\n", "M03 M06 M08\n"}) {
    SCOPED_TRACE(block);
    gCurrentToolNo = gInitialToolNo = 1;
    ResetRunStatistics();
    ResetNcState();
    InterpretBlock("T5\n");
    CountDataCheckToolChange();
    InterpretBlock(block);
    CountDataCheckToolChange();
    EXPECT_EQ(gCurrentToolNo, 5);
    EXPECT_EQ(gRunStatistics.toolNumber[1], 5);
  }
  gBlockMCodeCount = 0;
}

TEST_F(DataCheck, ProgramWithoutStartCode) {
  ASSERT_TRUE(WriteWholeFile("part.nc", "G01X10.F100\n"));
  gEorChar = '%';
  strcpy(gNcFilePath, "part.nc");
  RunDataCheckScan(nullptr);
  EXPECT_EQ(gNcErrorCode, 3);
  EXPECT_EQ(gDataCheckRunning, 0);
  EXPECT_EQ(gNcFile, nullptr);
  EXPECT_STREQ(gNcFilePath, "part.nc");  // the selection stays
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(gRunStatistics.extentMax[i], -9999999.0);
    EXPECT_EQ(gRunStatistics.extentMin[i], 9999999.0);
  }
  EXPECT_EQ(gRunStatistics.minFeed, 9999999.0);
  EXPECT_EQ(gRunStatistics.toolEntryCount, 1);
}

// A character CODE CHECK refuses ahead of the start code is that error, at
// its line and column: the program does have its "%", a missing start code
// would send the operator looking for the wrong thing.
// G02 X40. Y40. I10. J0 from (10, 40): I/J give a start radius of 10 and an
// end radius of 20, which no check refuses by default. The cut follows the
// spiral whose radius grows with the angle swept: from X10 over r 15 at the
// top (Y55) to r 20 at the end (X40).
TEST_F(DataCheck, ArcWithTwoRadiiExtendsAsItIsCut) {
  const double a[3] = {10, 40, 0}, b[3] = {40, 40, 0}, c[3] = {20, 40, 0};
  SetMove(2, a, b, 800);
  for (int i = 0; i < 3; i++) gCurrentMove.machineCentre[i] = gCurrentMove.centre[i] = c[i];
  gCurrentMove.startRadius = 10;
  gCurrentMove.endRadius = 20;
  gCurrentMove.sweep = kPi;
  gCurrentMove.length = 15 * kPi;
  CountDataCheckMove();
  FlushSegmentTotals();
  const RunStatistics &r = gRunStatistics;
  const double max[3] = {40, 55, 0}, min[3] = {10, 40, 0};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.cutExtentMax[i], max[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMin[i], min[i], 1e-9) << i;
  }
}

TEST_F(DataCheck, CodeCheckErrorBeforeTheStartCodeIsNotAMissingStartCode) {
  ASSERT_TRUE(WriteWholeFile("part.nc", "O2000 $\n%\nG01X10.F100\nM30\n%\n"));
  gEorChar = '%';
  gCodeCheck = 1;
  gCheckChars = strdup("OGXFM%. ");
  gCheckCharCount = (int32_t)strlen(gCheckChars);
  strcpy(gNcFilePath, "part.nc");
  RunDataCheckScan(nullptr);
  EXPECT_EQ(gNcErrorCode, 4);
  EXPECT_EQ(gNcErrorColumn, 7);
  EXPECT_EQ(gNcErrorChar, '$');
  EXPECT_EQ(gNcLineCounter, 1);
}

TEST_F(DataCheck, NegativeFeedEndsTheScanWithoutTime) {
  // F-100 would time the 100 mm line at -60 s: it is an NC error instead.
  ASSERT_TRUE(WriteWholeFile("part.nc", "G01X100.F-100.\nG01Y100.F100.\nM30\n"));
  strcpy(gNcFilePath, "part.nc");
  RunDataCheckScan(nullptr);
  EXPECT_EQ(gNcErrorCode, 4);
  EXPECT_EQ(gRunStatistics.time2, 0.0);
  EXPECT_EQ(gRunStatistics.length2, 0.0);
}

// A whole program through the scan. Rapids at 6000 mm/min (100 mm/s) with
// 0.1 G (980 mm/s^2): a ramp to 100 mm/s takes 0.0918 s and 5.051 mm, so
// 10 mm is a triangle, sqrt(9800 + 100) peak: 2 x (99.4987 - 10) / 980 =
// 0.182650 s; 50 mm: 39.898 / 100 + 2 x 0.0918367 = 0.582653 s; 12 mm:
// 0.202653 s. Feeds at F600 (10 mm/s, the floor speed) take L / 10: the Z
// plunge 1.2 s, the X line 5 s (90 degrees: its own segment), the full
// circle R25 157.0796 mm 15.70796 s. The F20000 line (333.3 mm/s) is above
// "RAPID FEEDRATE" 10000: 100 mm is a triangle, sqrt(98000 + 100) peak:
// 2 x (313.2092 - 10) / 980 = 0.618794 s, counted as fast feed.
TEST_F(DataCheck, ScanOfASmallProgram) {
  DefineTools(2);
  gAtcType = ATC_TYPE_DIRECT;
  gCurrentToolNo = gInitialToolNo = 1;
  gToolChangeTime = 5;
  gRapidFeedThreshold = 10000;
  SetSameRatesOnAllAxes();
  ASSERT_TRUE(WriteWholeFile("part.nc",
                             "S1000M03\n"
                             "G00X0.Y0.Z10.\n"
                             "G00X50.\n"
                             "G01Z-2.F600\n"
                             "G01X100.\n"
                             "G02X100.Y0.I-25.J0.\n"
                             "G00Z10.\n"
                             "T2M06\n"
                             "G01X0.F20000\n"
                             "M30\n"));
  strcpy(gNcFilePath, "part.nc");
  RunDataCheckScan(nullptr);
  ASSERT_EQ(gNcErrorCode, 0);
  const RunStatistics &r = gRunStatistics;
  const double circle = 50 * kPi;
  EXPECT_NEAR(r.length1, 10 + 50 + 12, 1e-9);
  EXPECT_NEAR(r.length2, 12 + 50 + circle + 100, 1e-9);
  EXPECT_NEAR(r.lengthF, 12 + 50 + circle, 1e-9);
  EXPECT_NEAR(r.lengthR, 72 + 100, 1e-9);
  const double rapids = 0.1826505 + 0.5826531 + 0.2026531, fast = 0.6187943;
  EXPECT_NEAR(r.time1, rapids + 5, 1e-6);
  EXPECT_NEAR(r.timeR, rapids + 5 + fast, 1e-6);
  EXPECT_NEAR(r.time2, 1.2 + 5 + 15.7079633 + fast, 1e-6);
  EXPECT_NEAR(r.timeF, 1.2 + 5 + 15.7079633, 1e-6);
  const double max[3] = {100, 25, 10}, min[3] = {0, -25, -2};
  const double cutMax[3] = {100, 25, -2}, cutMin[3] = {50, -25, -2};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.extentMax[i], max[i], 1e-9) << i;
    EXPECT_NEAR(r.extentMin[i], min[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMax[i], cutMax[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMin[i], cutMin[i], 1e-9) << i;
  }
  EXPECT_EQ(r.maxFeed, 20000.0);
  EXPECT_EQ(r.maxCutFeed, 600.0);
  EXPECT_EQ(r.minFeed, 600.0);
  EXPECT_EQ(r.maxSpindle, 1000.0);
  EXPECT_EQ(r.lineCount, 10);
  // The change to T2 came after tool 1 had time: a second entry.
  ASSERT_EQ(r.toolEntryCount, 2);
  EXPECT_EQ(r.toolNumber[1], 1);
  EXPECT_NEAR(r.toolTime[1], rapids + 1.2 + 5 + 15.7079633, 1e-6);
  EXPECT_NEAR(r.toolLength[1], 72 + 62 + circle, 1e-9);
  EXPECT_NEAR(r.toolCutLength[1], 62 + circle, 1e-9);
  EXPECT_EQ(r.toolNumber[2], 2);
  EXPECT_NEAR(r.toolTime[2], fast, 1e-6);
  EXPECT_NEAR(r.toolLength[2], 100, 1e-9);
  EXPECT_EQ(r.toolCutLength[2], 0.0);
  for (int g : {0, 1, 2}) EXPECT_EQ(r.usedG[g], 1) << "G" << g;
  EXPECT_EQ(r.usedG[3], 0);
  for (int m : {3, 6, 30}) EXPECT_EQ(r.usedM[m], 1) << "M" << m;
  EXPECT_EQ(r.usedM[5], 0);
  EXPECT_EQ(gToolFlags[2], 1);
  EXPECT_EQ(gToolFlags[1], 0);
  // The tool in use before the scan is current again.
  EXPECT_EQ(gCurrentToolNo, 1);
  EXPECT_EQ(gDataCheckMode, 0);
}

// A byte 1A (the end mark of old DOS tools) ahead of a move is no end of
// the file for the run, which reads the bytes as they are; the figures of
// the check describe the same program: both feeds, all four lines.
TEST_F(DataCheck, ScanReadsTheLinesTheRunReads) {
  ScanFromOrigin("G01X0.Y0.Z0.F600\r\nG01X10.\r\n\x1AG01X30.\r\nM30\r\n", 0);
  ASSERT_EQ(gNcErrorCode, 0);
  EXPECT_NEAR(gRunStatistics.length2, 10 + 20, 1e-9);
  EXPECT_EQ(gRunStatistics.lineCount, 4);
}

// Canned cycles and a sub-program called twice, every feed at 10 mm/s so
// that a lone feed move takes length / 10 s. From (10, 10, 10): G82 holes at
// X10 and X30 (R2, Z-4, P1500), a G83 hole at X50 (R2, Z-5, Q3, clearance 1,
// re-approach gap 1) and two passes of O100 (Z-2, X5, back up Z2).
TEST_F(DataCheck, ScanOfCannedCyclesAndACalledSubProgram) {
  DefineTools(1);
  gCurrentToolNo = gInitialToolNo = 1;
  SetSameRatesOnAllAxes();
  gSubProgramsInFile = 1;
  ASSERT_TRUE(AllocateSubProgramIndex());
  gCycleClearances[83] = 1.0;
  gCycleDepthG83 = 1.0;
  ScanFromOrigin(
      "G00X10.Y10.Z10.\n"
      "G98G82X10.Y10.Z-4.R2.P1500F600\n"
      "X30.\n"
      "G80\n"
      "G83X50.Y10.Z-5.R2.Q3.F600\n"
      "G80\n"
      "M98P100L2\n"
      "M30\n"
      "O100\n"
      "G91G01Z-2.F600\n"
      "X5.\n"
      "G00Z2.\n"
      "G90\n"
      "M99\n",
      0);
  ASSERT_EQ(gNcErrorCode, 0);
  const RunStatistics &r = gRunStatistics;
  // G82: 8 down to R and 14 back per hole, 20 between; G83: 20 over, 8 to R,
  // 1 to the clearance, retracts 3 and 6 with re-approaches 2 and 5, 15 back
  // up; the sub-program 2 up per pass.
  EXPECT_NEAR(r.length1, std::sqrt(300.0) + 22 + 42 + 60 + 4, 1e-9);
  // G82 6 per hole; G83 pecks 2, 4 and 2 to the bottom; 2 + 5 per pass.
  EXPECT_NEAR(r.length2, 12 + 8 + 14, 1e-9);
  // The G82 dwell counts once per hole, on its way down.
  EXPECT_NEAR(r.time2, 3.4 + 2 * 1.5, 1e-6);
  EXPECT_NEAR(r.timeF, 3.4 + 2 * 1.5, 1e-6);
  EXPECT_EQ(r.lineCount, 8);
  const double max[3] = {60, 10, 10}, min[3] = {10, 10, -5};
  const double cutMax[3] = {60, 10, 8}, cutMin[3] = {10, 10, -5};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.extentMax[i], max[i], 1e-9) << i;
    EXPECT_NEAR(r.extentMin[i], min[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMax[i], cutMax[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMin[i], cutMin[i], 1e-9) << i;
  }
  for (int g : {0, 1, 80, 82, 83, 90, 91}) EXPECT_EQ(r.usedG[g], 1) << "G" << g;
  for (int m : {30, 98, 99}) EXPECT_EQ(r.usedM[m], 1) << "M" << m;
}

// Rigid tapping (M29 S600, G84 F1.0: 600 mm/min) feeds at F x S in every
// figure: the time, the feed extremes and whether its lines count as cutting
// or as fast feed. From the origin: 20 rapid up, the G01 down 10 at F300,
// G99 G84 8 rapid to R2, 12 down and 12 back up at 600.
TEST_F(DataCheck, RigidTappingFeedsAtPitchTimesSpeedInEveryFigure) {
  struct Case {
    double threshold, maxCutFeed, cutMinZ, lengthF;
  } cases[] = {
      {999999999.0, 600, -10, 10 + 24},
      {500, 300, 10, 10},  // the tap is fast feed: its lines are no cut
  };
  for (const Case &c : cases) {
    gRapidFeedThreshold = c.threshold;
    ScanFromOrigin(
        "G00X0.Y0.Z20.\n"
        "G01Z10.F300.\n"
        "M29S600\n"
        "G99G84X0.Y0.Z-10.R2.F1.0\n"
        "G80\n"
        "M30\n",
        0);
    ASSERT_EQ(gNcErrorCode, 0);
    const RunStatistics &r = gRunStatistics;
    EXPECT_NEAR(r.length2, 34, 1e-9);
    EXPECT_NEAR(r.lengthF, c.lengthF, 1e-9) << c.threshold;
    EXPECT_EQ(r.maxFeed, 600.0) << c.threshold;
    EXPECT_EQ(r.maxCutFeed, c.maxCutFeed) << c.threshold;
    EXPECT_EQ(r.minFeed, 300.0) << c.threshold;
    EXPECT_NEAR(r.cutExtentMin[2], c.cutMinZ, 1e-9) << c.threshold;
  }
}

// Helices count their travel along the normal, L = sqrt((r * sweep)^2 + dz^2),
// and arcs in ZX and YZ bulge by the sense of their plane: from (0, 10, -5)
// the ZX G02 about (5, 10, -5) dips to Z-10, the YZ G02 about (10, 15, -5)
// rises to Z0.
TEST_F(DataCheck, ScanOfHelicesAndArcsInVerticalPlanes) {
  DefineTools(1);
  gCurrentToolNo = gInitialToolNo = 1;
  for (double &v : gControlPoint) v = 0;
  SetSameRatesOnAllAxes();
  ASSERT_TRUE(WriteWholeFile("helix.nc",
                             "S1000M03\n"
                             "G00X0.Y0.Z10.\n"
                             "G01Z0.F600\n"
                             "G03X0.Y0.Z-3.I5.J0.\n"
                             "G91G02Y10.Z-2.R5.\n"
                             "G90G18G02X10.Z-5.I5.K0.\n"
                             "G19G02Y20.Z-5.J5.K0.\n"
                             "M30\n"));
  strcpy(gNcFilePath, "helix.nc");
  RunDataCheckScan(nullptr);
  ASSERT_EQ(gNcErrorCode, 0);
  const RunStatistics &r = gRunStatistics;
  const double turn = std::sqrt(100 * kPi * kPi + 9), half = std::sqrt(25 * kPi * kPi + 4);
  EXPECT_NEAR(r.length1, 10, 1e-9);
  EXPECT_NEAR(r.length2, 10 + turn + half + 5 * kPi + 5 * kPi, 1e-9);
  // The G91 R5 half circle from (0, 0) to (0, 10) clockwise passes X-5.
  const double cutMax[3] = {10, 20, 0}, cutMin[3] = {-5, -5, -10};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.cutExtentMax[i], cutMax[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMin[i], cutMin[i], 1e-9) << i;
  }
}

// Under G68 about X (I1) by 20 degrees, centre words (0, 40, 0), the plane of
// the G17 arcs tilts: a programmed point (x, y, z) is cut at
// (x, 40 + y cos 20 - z sin 20, y sin 20 + z cos 20). The half circle G03
// from (20, 0, -2) through (30, -10, -2) to (40, 0, -2) thus dips to
// Z -2 cos 20 - 10 sin 20 and comes to Y 40 + 2 sin 20 - 10 cos 20; its ends
// lie at Z -2 cos 20. The G02 full turn from (40, 0, -2) down to Z-4 about
// (30, 0) rises 2 along the tilted normal; its box is where the derivative of
// each coordinate is 0 (the turn's own slope counts): x = 30 + 10 cos t,
// y = 40 - 10 cos 20 sin t + sin 20 (2 + t / pi),
// z = -10 sin 20 sin t - cos 20 (2 + t / pi), t from 0 to 2 pi.
TEST_F(DataCheck, ScanOfArcsInATiltedPlane) {
  DefineTools(1);
  gCurrentToolNo = gInitialToolNo = 1;
  SetSameRatesOnAllAxes();
  ScanFromOrigin(
      "G00X20.Y0.Z10.\n"
      "G68X0.Y40.Z0.I1.J0.K0.R20.\n"
      "G00X20.Y0.Z10.\n"
      "G01Z-2.F600\n"
      "G03X40.Y0.I10.J0.\n"
      "M30\n",
      0);
  ASSERT_EQ(gNcErrorCode, 0);
  const double s = std::sin(20 * kPi / 180), c = std::cos(20 * kPi / 180);
  const RunStatistics &r = gRunStatistics;
  const double halfMax[3] = {40, 40 + 2 * s, -2 * c}, halfMin[3] = {20, 40 + 2 * s - 10 * c, -2 * c - 10 * s};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.cutExtentMax[i], halfMax[i], 1e-6) << i;
    EXPECT_NEAR(r.cutExtentMin[i], halfMin[i], 1e-6) << i;
  }

  ScanFromOrigin(
      "G68X0.Y40.Z0.I1.J0.K0.R20.\n"
      "G00X40.Y0.Z-2.\n"
      "G02X40.Y0.Z-4.I-10.J0.F600\n"
      "M30\n",
      0);
  ASSERT_EQ(gNcErrorCode, 0);
  const auto y = [&](double t) { return 40 - 10 * c * std::sin(t) + s * (2 + t / kPi); };
  const auto z = [&](double t) { return -10 * s * std::sin(t) - c * (2 + t / kPi); };
  // y' = 0 where cos t = s / (10 pi c), z' = 0 where cos t = -c / (10 pi s).
  const double ty = std::acos(s / (10 * kPi * c)), tz = std::acos(-c / (10 * kPi * s));
  const double turnMax[3] = {40, y(2 * kPi - ty), z(2 * kPi - tz)}, turnMin[3] = {20, y(ty), z(tz)};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.cutExtentMax[i], turnMax[i], 1e-6) << i;
    EXPECT_NEAR(r.cutExtentMin[i], turnMin[i], 1e-6) << i;
  }
  // The turn rises 2 along its own normal, as it is cut.
  EXPECT_NEAR(r.length2, std::sqrt(400 * kPi * kPi + 4), 1e-9);

  // Turned in its plane by 90 degrees about the origin, the G02 half circle
  // from (10, 0) over (20, 10) to (30, 0) runs from (0, 10) over (-10, 20)
  // to (0, 30).
  ScanFromOrigin(
      "G68X0.Y0.R90.\n"
      "G00X10.Y0.Z-1.\n"
      "G02X30.Y0.I10.J0.F600\n"
      "M30\n",
      0);
  ASSERT_EQ(gNcErrorCode, 0);
  const double inPlaneMax[3] = {0, 30, -1}, inPlaneMin[3] = {-10, 10, -1};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.cutExtentMax[i], inPlaneMax[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMin[i], inPlaneMin[i], 1e-9) << i;
  }
  EXPECT_NEAR(r.length2, 10 * kPi, 1e-9);
}

// The scan follows the compensated path, without PRE READ and with it: the
// CCW square of side 100 with G41 D1 (5) from (20, 20) runs the start-up to
// (0, 5), the sides to the corners (95, 5), (95, 95), (5, 95), (5, 5), on to
// (10, 5) and cancels to (20, 20). A dwell of 2.5 s between two sides adds
// its time to the feed time and nothing to the lengths.
TEST_F(DataCheck, ScanFollowsTheCompensatedPath) {
  DefineTools(1);
  gCurrentToolNo = gInitialToolNo = 1;
  gRapidFeedThreshold = 10000;
  gDOffsetGeom[1] = 5.0f;
  double feedTime[2] = {0, 0};  // without the dwell, by road
  for (int dwell = 0; dwell < 2; dwell++)
    for (int preRead = 0; preRead < 2; preRead++) {
      SCOPED_TRACE(std::string(dwell ? "dwell, " : "") + (preRead ? "PRE READ" : "one block ahead"));
      ScanFromOrigin(std::string("G00X20.Y20.\nG41D1G01X0Y0F100\nX100.\nY100.\n") + (dwell ? "G04X2.5\n" : "") +
                         "X0\nY0\nX10.\nG40X20.Y20.\nM30\n",
                     preRead);
      ASSERT_EQ(gNcErrorCode, 0);
      const RunStatistics &r = gRunStatistics;
      EXPECT_NEAR(r.length1, std::sqrt(800.0), 1e-9);
      EXPECT_NEAR(r.length2, 25 + 95 + 3 * 90 + 5 + std::sqrt(325.0), 1e-5);
      EXPECT_NEAR(r.extentMin[0], 0, 1e-9);
      EXPECT_NEAR(r.extentMax[0], 95, 1e-9);
      EXPECT_NEAR(r.extentMax[1], 95, 1e-9);
      EXPECT_EQ(r.lineCount, 9 + dwell);
      EXPECT_EQ(gCompState, 0);
      if (!dwell) feedTime[preRead] = r.time2;
      EXPECT_NEAR(r.time2, feedTime[preRead] + 2.5 * dwell, 1e-9);
    }
  gPreReadBlocks = 0;
}

// The block compensation reads after an element must not take the element's
// move away: a rotation turns the path but keeps its feed length, and with
// "G49MODE" KEEP a G49 read at the end of the text changes none of it. The
// element before the end of the text with compensation on, the side before
// a full circle given by I and J alone, and a held tool-axis move are all
// scanned, on both roads.
TEST_F(DataCheck, CompensatedPathKeepsItsLengthWhateverIsReadAfterIt) {
  DefineTools(1);
  gCurrentToolNo = gInitialToolNo = 1;
  gRapidFeedThreshold = 10000;
  gDOffsetGeom[1] = 5.0f;
  const struct {
    const char *name, *program, *before, *after;
    int keep;
  } cases[] = {
      {"G68, the end", "G41D1G01X0Y0F100\nX100.\nY100.\nM30\n", "G68X0Y0R90.\n", "", 0},
      {"G68, a full circle", "G41D1G01X0Y0F100\nX100.\nG03I-10.\nY100.\nG40X0Y0\nM30\n", "G68X0Y0R90.\n", "", 0},
      {"G68, a held move", "G41D1G01X0Y0F100\nX100.\nY100.\nZ5.\nM30\n", "G68X0Y0R90.\n", "", 0},
      {"G49 KEEP, G49 last", "G43H1Z0\nG41D1G01X0Y0F100\nX100.\nY100.\n", "", "G49\n", 1},
  };
  for (const auto &c : cases)
    for (int preRead = 0; preRead < 2; preRead++) {
      gG49Mode = c.keep;
      double length[2] = {0, 0};
      for (int changed = 0; changed < 2; changed++) {
        SCOPED_TRACE(std::string(c.name) + (preRead ? ", PRE READ" : ", one block ahead") +
                     (changed ? "" : ", as the reference"));
        ScanFromOrigin(std::string(changed ? c.before : "") + "G00X20.Y20.\n" + c.program + (changed ? c.after : ""),
                       preRead);
        ASSERT_EQ(gNcErrorCode, 0);
        length[changed] = gRunStatistics.length2;
      }
      EXPECT_NEAR(length[1], length[0], 1e-6) << c.name << (preRead ? ", PRE READ" : "");
    }
  gG49Mode = 0;
  gPreReadBlocks = 0;
}

// A NURBS curve under G68 R90: the cubic Bezier (0,0) (0,10) (10,10) (10,0)
// turned to (0,0) (-10,0) (-10,10) (0,10). Its feed length is the 10-chord
// polyline (the turn keeps it); the extents take every turned control point,
// also (-10, 0) and (0, 10), which the curve itself never reaches.
TEST_F(DataCheck, ScanMeasuresANurbsCurveWhereItIsCut) {
  gRapidFeedThreshold = 10000;
  ASSERT_TRUE(WriteWholeFile("part.nc",
                             "G68X0Y0R90.\n"
                             "G06.2P4K0.X0Y0R1.F500.\n"
                             "K0.X0Y10.\nK0.X10.Y10.\nK0.X10.Y0\n"
                             "K1.\nK1.\nK1.\nK1.\n"
                             "M30\n"));
  strcpy(gNcFilePath, "part.nc");
  RunDataCheckScan(nullptr);
  ASSERT_EQ(gNcErrorCode, 0);
  const RunStatistics &r = gRunStatistics;
  const double polyline =
      2 * (std::sqrt(7.3684) + std::sqrt(4.9876) + std::sqrt(3.5044) + std::sqrt(2.6596) + std::sqrt(2.2804));
  EXPECT_NEAR(r.length2, polyline, 1e-9);
  EXPECT_NEAR(r.lengthF, polyline, 1e-9);
  EXPECT_EQ(r.maxCutFeed, 500.0);
  const double max[3] = {0, 10, 0}, min[3] = {-10, 0, 0};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(r.cutExtentMax[i], max[i], 1e-9) << i;
    EXPECT_NEAR(r.cutExtentMin[i], min[i], 1e-9) << i;
  }
  // The buffers go with the scan.
  EXPECT_EQ(gNurbsBuffersAllocated, 0);
}
