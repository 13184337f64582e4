// The interpreter's words: targets by the G word before them, dwell, tool,
// feed, offset and cycle words, sub-program calls, the bound checks of every
// table index from the program, and the three dialects.
#include <cmath>
#include <cstring>
#include <vector>

#include "app/batch_job.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "interp_test_support.h"
#include "nc/alarms.h"
#include "port/port.h"

namespace {
const char kNormal[] = "DECIMAL POINT=NORMAL\n";
const double kPi = 3.14159265358979323846;

struct TargetCase {
  const char *name;
  const char *controller;
  std::vector<const char *> blocks;
  double x, y, z;
};
}  // namespace

TEST_F(InterpTest, TargetsFollowTheGWordBeforeThem) {
  const std::vector<TargetCase> cases = {
      {"absolute", "", {"G01 X10. Y-2.5 Z3."}, 10, -2.5, 3},
      {"incremental adds up", "", {"G91 X10.", "X10."}, 20, 0, 0},
      {"no point in NC units", "DECIMAL POINT=NO\n", {"X1000 Y1."}, 1, 1, 0},
      {"dwell word then target", "", {"G04 X1.5 Y10."}, 0, 10, 0},
      {"words before the dwell skipped", "", {"G04 Y10. X1.5"}, 0, 0, 0},
      {"G92 not incremental", "", {"G91", "G92 X5."}, 5, 0, 0},
      {"reversed axis", "X-CODE=-X\n", {"X10."}, -10, 0, 0},
      {"reversed axis incremental", "X-CODE=-X\n", {"G91 X10.", "X5."}, -15, 0, 0},
      {"G53 less the active offset", "MEMORY G54=(100,0,0)\n", {"G53 X10."}, -90, 0, 0},
      {"scaled about the G51 centre", "", {"G51 X0 Y0 P2000", "G01 X10. Y5."}, 20, 10, 0},
      {"scale effect off", "SCALE EFFECT(Y)=OFF\n", {"G51 X0 Y0 P2000", "X10. Y5."}, 20, 5, 0},
      {"mirror words are no target: the position is mirrored", "", {"X3.", "G51.1 X1."}, -1, 0, 0},
      {"M without number ends the block", "", {"G01 MX10."}, 0, 0, 0},
      {"G65 ends the block", "", {"G65 X10."}, 0, 0, 0},
      {"hole bottom is no target", "", {"G00 Z50.", "G81 X10. Y10. Z-5. R2."}, 10, 10, 50},
  };
  for (const TargetCase &c : cases) {
    SCOPED_TRACE(c.name);
    ResetInterp();
    Controller(std::string(c.controller).find("DECIMAL") == std::string::npos ? kNormal + std::string(c.controller)
                                                                                 : c.controller);
    for (const char *b : c.blocks) Run({b});
    ExpectEnd(c.x, c.y, c.z);
    EXPECT_EQ(gNcErrorCode, 0);
  }
}

TEST_F(InterpTest, DwellWords) {
  struct Case {
    const char *controller, *block;
    double dwell;
  } cases[] = {
      {"", "G04 X1.5", 1.5},
      {"", "G04 P1500", 1.5},
      {"PRODUCT OSP\n", "G04 F2.", 2.0},
      {"", "G04 Y1.", 0.0},  // no P or X: nothing more is read
      {"", "P250", 250.0},   // P alone outside a cycle: the dwell as written
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(c.controller);
    Run({c.block});
    EXPECT_DOUBLE_EQ(gNcModalState.dwell, c.dwell);
  }
}

// The P and Q of a code read as no more than its number (smoothing, look-ahead,
// extended offsets, a local sub-program's label) are that code's own: as the
// dwell and the peck they were those of every later G82 or G83 hole written
// without its own.
TEST_F(InterpTest, WordsOfCodesReadAsTheirNumberAloneStayTheirs) {
  struct Case {
    const char *block;
    double dwell, peck;
  } cases[] = {
      {"G05 P10000", 0, 0},
      {"G187 P1 E0.01", 0, 0},
      {"G103 P1", 0, 0},
      {"G154 P20 G00 X10.", 0, 0},
      {"M97 P1000", 0, 0},
      {"G05.1 Q1", 0, 0},
      {"G90 P250", 250, 0},  // behind a code the reader knows: the dwell as written
      {"G94 G99 G82 X10. Y10. Z-2. R1. P500", 0.5, 0},  // a cycle block keeps its dwell (P in ms)
      {"Q1.5", 0, 1.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(kNormal);
    Run({c.block});
    EXPECT_DOUBLE_EQ(gNcModalState.dwell, c.dwell);
    EXPECT_DOUBLE_EQ(gCyclePeck, c.peck);
  }
}

TEST_F(InterpTest, HeidenhainDwellByFKeepsTheFeed) {
  // "G04 F2.5" dwells 2.5 s; the moves after it still feed at F300, and a
  // target in the dwell block is still read.
  Controller(std::string(kNormal) + "PRODUCT HEIDENHAIN\n");
  Run({"%1 G71 *", "G01 X10. F300 *", "G04 F2.5 Y4. *"});
  EXPECT_DOUBLE_EQ(gNcModalState.dwell, 2.5);
  EXPECT_DOUBLE_EQ(gNcModalState.feed, 300.0);
  ExpectEnd(10, 4, 0);
  Run({"X20. *"});
  EXPECT_DOUBLE_EQ(gCurrentMove.feed, 300.0);
  // Without a point F counts as DECIMAL POINT says, like the coordinates;
  // a P in the comment is no dwell and the comment's words stay unread.
  Run({"G04 F2 *"});
  EXPECT_DOUBLE_EQ(gNcModalState.dwell, 2.0);
  Run({"G04 ; PAUSE X5 *"});
  EXPECT_DOUBLE_EQ(gNcModalState.dwell, 2.0);
  ExpectEnd(20, 4, 0);
}

TEST_F(InterpTest, PointSuffixesAllowBlanksBeforeTheNextWord) {
  for (const char *b : {"G51.1X0", "G51.1 X0", "G51.1 \tX0"}) {
    SCOPED_TRACE(b);
    ResetInterp();
    Controller(kNormal);
    Run({"X4.", b});
    EXPECT_EQ(gCode, G_CODE_MIRROR);
    EXPECT_EQ(gNcModalState.mirrorX, 1);
    EXPECT_EQ(gMirrorActive, 1);
    EXPECT_EQ(gNcModalState.scalingOn, 0);
    Run({"G50.1 X0"});
    EXPECT_EQ(gNcModalState.mirrorX, 0);
    EXPECT_EQ(gMirrorActive, 0);
  }
  Run({"G51 X0"});
  EXPECT_EQ(gNcModalState.scalingOn, 1);
}

TEST_F(InterpTest, MotionAndPlaneWords) {
  Controller(kNormal);
  Run({"G18 G03 X1."});
  EXPECT_EQ(gPlane, 18);
  EXPECT_EQ(gPlaneNormalAxis, 1);
  EXPECT_EQ(gCurrentMove.motion, MOTION_CCW);
  EXPECT_EQ(gArcSwapPending, 1);
  // A reversed X makes the XY plane negative: arcs and sides swap.
  ResetInterp();
  Controller(std::string(kNormal) + "X-CODE=-X\nMEMORY D2=5.\n");
  EXPECT_EQ(gPlane, -17);
  Run({"G02 X-10. R5.", "G41 D2"});
  EXPECT_EQ(gCurrentMove.motion, MOTION_CCW);
  EXPECT_EQ(gProgrammedMotion, MOTION_CCW);
  EXPECT_EQ(gNcModalState.compDir, -1);
  EXPECT_DOUBLE_EQ(gCutterCompOffset, -5.0);
  EXPECT_EQ(gCompState, 1);
}

TEST_F(InterpTest, ToolWords) {
  struct Case {
    const char *controller;
    int directDigits;
    const char *block;
    int tool, hNumber, lengthDir;
    double lengthOffset;
    int error;
  } cases[] = {
      {"", 0, "T7", 7, 0, 0, 0, 0},
      {"MEMORY H5=100.\n", 2, "T1205", 12, 5, 1, 100, 0},
      {"PRODUCT SIEMENS\n", 0, "T = 3", 3, 0, 0, 0, 0},
      {"PRODUCT HEIDENHAIN\n", 0, "TOOL CALL 5 Z", 5, 0, 0, 0, 0},
      {"", 0, "T201", 0, 0, 0, 0, NC_ERROR_OUT_OF_RANGE},
      {"", 4, "T1234567", 0, 0, 0, 0, NC_ERROR_OUT_OF_RANGE},  // H 4567 outside the table
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(std::string(kNormal) + c.controller);
    gAtcDirectTForm = c.directDigits ? 4 : 0;
    gAtcDirectHDigits = c.directDigits;
    Run({c.block});
    EXPECT_EQ(gNcModalState.selectedTool, c.tool);
    EXPECT_EQ(gNcModalState.hNumber, c.hNumber);
    EXPECT_EQ(gNcModalState.lengthDir, c.lengthDir);
    EXPECT_DOUBLE_EQ(gNcModalState.lengthOffset, c.lengthOffset);
    EXPECT_EQ(gNcErrorCode, c.error);
  }
  EXPECT_EQ(gNcErrorColumn, 1);
  EXPECT_EQ(gNcErrorChar, 'T');
}

TEST_F(InterpTest, HeidenhainToolCallNamesTheToolAxis) {
  // The axis letter after the tool number is the tool axis, not a target;
  // a signed number after the letter still is one.
  struct Case {
    const char *block;
    int tool;
    double x, y, z;
    int spindle;
  } cases[] = {
      {"TOOL CALL 5 Z S3000", 5, 10, 20, 50, 3000},
      {"TOOL CALL 6 Z", 6, 10, 20, 50, 0},
      {"TOOL CALL 7 Y S500", 7, 10, 20, 50, 500},
      {"TOOL CALL 8 Z+30", 8, 10, 20, 30, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(std::string(kNormal) + "PRODUCT HEIDENHAIN\n");
    Run({"G00 X10. Y20. Z50."});
    gSpindleSpeed = 0;
    Run({c.block});
    EXPECT_EQ(gNcModalState.selectedTool, c.tool);
    ExpectEnd(c.x, c.y, c.z);
    EXPECT_DOUBLE_EQ(gSpindleSpeed, c.spindle);
  }
}

TEST_F(InterpTest, DirectToolWordWithoutHCancelsTheLengthOffset) {
  Controller(std::string(kNormal) + "MEMORY H5=100.\nG49MODE=KEEP\n");
  gAtcDirectTForm = 4;
  gAtcDirectHDigits = 2;
  Run({"T1205"});
  Run({"T1200"});
  EXPECT_EQ(gNcModalState.selectedTool, 12);
  EXPECT_EQ(gNcModalState.lengthDir, 0);
  EXPECT_EQ(gNcModalState.lengthOffset, 0);
  EXPECT_EQ(gLengthOffsetPending, 1);
  Run({"X1."});
  EXPECT_EQ(gLengthOffsetPending, 2);
}

TEST_F(InterpTest, SiemensToolByName) {
  Controller("PRODUCT SIEMENS\n");
  ASSERT_EQ(AllocateToolTables(), 1);
  gToolRecords[4].defined = 1;
  gToolRecords[4].name = strdup("end mill 10");
  Run({"T=\"END MILL 10\" X1."});
  EXPECT_EQ(gNcModalState.selectedTool, 4);
  Run({"T=\"NONE\""});
  EXPECT_EQ(gNcModalState.selectedTool, 0);
}

// Sinumerik writes the tool list as ";" comments; their words must not act.
TEST_F(InterpTest, SemicolonCommentsOfSiemensAndHeidenhain) {
  struct Case {
    const char *controller, *block;
    double x, z;
    int32_t tool;
  } cases[] = {
      {"PRODUCT SIEMENS\n", "G01 X10. ; T2 D=12 CR=0 - ZMIN=-1", 10, 5, 0},
      {"PRODUCT SIEMENS\n", "; X20. T3", 0, 5, 0},
      {"PRODUCT HEIDENHAIN\n", "L X+10. ; Z-1 T2", 10, 5, 0},
      {"", "G01 X10. ; T2", 10, 5, 2},  // FANUC reads on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(c.controller);
    Run({"G00 Z5."});
    Run({c.block});
    ExpectEnd(c.x, 0, c.z);
    EXPECT_EQ(gNcModalState.selectedTool, c.tool);
    EXPECT_EQ(gNcErrorCode, 0);
  }
}

// Japanese text outside a comment (full-width parentheses typed with the
// input method on): a double-byte character is passed over whole. Its second
// byte is often an ASCII letter: "ス" is 83 58 ("X"), "セ" 83 5A ("Z"), "ー"
// 81 5B ("["), "工" 8D 48 ("H"), "１" 82 50 ("P").
TEST_F(InterpTest, JapaneseTextOutsideACommentIsNoWords) {
  if (!IsLeadByte(0x83)) GTEST_SKIP() << "the system code page has no double-byte characters";
  struct Case {
    const char *name, *block;
    double x, z;
  } cases[] = {
      {"slot text behind the words", "G01 X40. F800. \x81i\x83X\x83\x8D\x83\x62\x83g\x89\xC1\x8DH\x81j", 40, 5},
      {"right behind a number", "G01 X40.\x83X\x83\x8D", 40, 5},
      {"centre drill text", "G01 X40. F800. \x81i\x83Z\x83\x93\x83^\x81[\x83h\x83\x8A\x83\x8B\x81j", 40, 5},
      {"tool text with full-width digits", "G01 X40. F800. \x81i\x83t\x83\x89\x83\x62\x83g\x81@\x82\x63\x82P\x82Q\x81j", 40, 5},
  };
  // "工"'s H would have been H0, which cancels the length offset.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetInterp();
    Controller(std::string(kNormal) + "MEMORY H1=100.\n");
    Run({"G43 H1 G00 Z5. F800."});
    Run({c.block});
    ExpectEnd(c.x, 0, c.z);
    EXPECT_EQ(gNcErrorCode, 0);
    EXPECT_EQ(gCurrentMove.feed, 800);
    EXPECT_EQ(gNcModalState.hNumber, 1);
    EXPECT_EQ(gNcModalState.lengthOffset, 100);
    EXPECT_EQ(gNcModalState.dwell, 0);
    EXPECT_EQ(gCyclePeck, 0);
  }
}

TEST_F(InterpTest, FeedWords) {
  struct Case {
    const char *mode, *block;
    double feed;
    int error;
  } cases[] = {
      {"DIRECT", "F3", 3, 0},
      {"AUTO1", "F3", 250, 0},
      {"AUTO1", "F3 X1.", 250, 0},
      {"AUTO1", "F30", 30, 0},
      {"AUTO2", "F30", 120, 0},
      {"AUTO2", "F300", 300, 0},
      {"INDIRECT", "F3", 250, 0},
      {"INDIRECT", "F340", 0, NC_ERROR_OUT_OF_RANGE},
      {"INDIRECT", "F-1", 0, NC_ERROR_CHARACTER},
      // A negative feed is no feed in any mode.
      {"DIRECT", "G01 X100. F-100.", 0, NC_ERROR_CHARACTER},
      {"AUTO1", "F-3", 0, NC_ERROR_CHARACTER},
      {"DIRECT", "F0", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.block);
    ResetInterp();
    Controller(std::string(kNormal) + "MEMORY F3=250\nMEMORY F30=120\nFEEDRATE=" + c.mode + "\n");
    Run({c.block});
    EXPECT_DOUBLE_EQ(gNcModalState.feed, c.feed);
    EXPECT_EQ(gNcErrorCode, c.error);
  }
  // The programmed feed carries into the next block's move.
  ResetInterp();
  Controller(kNormal);
  Run({"F300", "X5."});
  EXPECT_DOUBLE_EQ(gCurrentMove.feed, 300);
  // The alarm points at the sign; the feed before stays.
  Run({"G01 X100. F-100."});
  EXPECT_EQ(gNcErrorCode, NC_ERROR_CHARACTER);
  EXPECT_EQ(gNcErrorColumn, 12);
  EXPECT_EQ(gNcErrorChar, '-');
  EXPECT_DOUBLE_EQ(gNcModalState.feed, 300);
  // The tapping feed of a rigid G84 alike.
  ResetInterp();
  Controller(kNormal);
  Run({"M29 S500", "G84 X0 Y0 Z-10. R2. F-1.25"});
  ASSERT_EQ(gRigidTapMode, 1);
  EXPECT_EQ(gNcErrorCode, NC_ERROR_CHARACTER);
  EXPECT_EQ(gRigidTapFeed, 0.0);
}

TEST_F(InterpTest, OffsetWordsAreBoundToTheirTables) {
  struct Case {
    const char *block;
    int d, h;
    double compOffset, lengthOffset;
    int error;
  } cases[] = {
      {"G41 D2", 2, 0, 5, 0, 0},
      {"G42 D2", 2, 0, -5, 0, 0},
      {"G43 H1", 0, 1, 0, 100, 0},
      {"G44 H1", 0, 1, 0, -100, 0},
      {"G43 H1 H0", 0, 0, 0, 0, 0},
      {"G41 D1000", 0, 0, 0, 0, NC_ERROR_OUT_OF_RANGE},
      {"G43 H1000", 0, 0, 0, 0, NC_ERROR_OUT_OF_RANGE},
      {"G43 H-1", 0, 0, 0, 0, NC_ERROR_OUT_OF_RANGE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(std::string(kNormal) + "MEMORY D2=5.\nMEMORY H1=99.5,0.5\n");
    Run({c.block});
    EXPECT_EQ(gNcModalState.dNumber, c.d);
    EXPECT_EQ(gNcModalState.hNumber, c.h);
    EXPECT_DOUBLE_EQ(gCutterCompOffset, c.compOffset);
    EXPECT_DOUBLE_EQ(gNcModalState.lengthOffset, c.lengthOffset);
    EXPECT_EQ(gNcErrorCode, c.error);
  }
}

TEST_F(InterpTest, CycleWordsStayUntilTheCycleIsCancelled) {
  Controller(kNormal);
  Run({"G00 Z50.", "G81 X10. Y10. Z-5. R2. F100."});
  EXPECT_EQ(gNcModalState.cycleCode, 81);
  EXPECT_DOUBLE_EQ(gNcModalState.cycleInitialLevel, 50);
  Run({"X20. Y20."});
  ExpectEnd(20, 20, 50);
  EXPECT_DOUBLE_EQ(gCycleBottom, -5);
  EXPECT_DOUBLE_EQ(gCycleRLevel, 2);
  Run({"Q1.5 X30."});
  EXPECT_DOUBLE_EQ(gCyclePeck, 1.5);
  EXPECT_DOUBLE_EQ(gCycleBottom, -5);
  Run({"G80"});
  EXPECT_EQ(gNcModalState.cycleCode, CYCLE_NONE);
  EXPECT_DOUBLE_EQ(gCycleBottom, 0);
  EXPECT_DOUBLE_EQ(gCycleRLevel, 0);
  EXPECT_DOUBLE_EQ(gCyclePeck, 0);
  // Outside a cycle R is an arc radius again.
  Run({"R4."});
  EXPECT_EQ(gArcCentreMode, 2);
  EXPECT_DOUBLE_EQ(gArcRadius, 4);
}

TEST_F(InterpTest, CycleRepeatWords) {
  struct Case {
    const char *controller, *block;
    int repeat, error;
  } cases[] = {
      {"", "G81 X10. Z-5. R2. K3", 3, 0},
      {"", "G81 X10. Z-5. R2. L2", 2, 0},
      {"", "G81 X10. K0", 0, 0},
      {"CYCLE(K0)=IGNORE\n", "G81 X10. K0", 1, 0},
      {"CYCLE(L0)=IGNORE\n", "G81 X10. L0", 1, 0},
      {"", "G81 X10. Z-5. R2. K2.", 2, 0},
      // HAAS writes the smallest peck of G83 as K: K.5, read as K0, would
      // only position. A fraction above 1 still counts its whole part.
      {"", "G83 X10. Z-20. R2. K.5", 1, NC_ERROR_OUT_OF_RANGE},
      {"", "G83 X10. Z-20. R2. K0.25", 1, NC_ERROR_OUT_OF_RANGE},
      {"", "G81 X10. Z-5. R2. L.5", 1, NC_ERROR_OUT_OF_RANGE},
      {"", "G83 X10. Z-20. R2. K1.5", 1, 0},
      {"CYCLE(K0)=IGNORE\n", "G83 X10. Z-20. R2. K0.5", 1, 0},
      {"CYCLE(L0)=IGNORE\n", "G81 X10. Z-5. R2. L.5", 1, 0},
      {"PRODUCT OSP\n", "G83 X10. Z-20. R2. Q4. K.5", 1, 0},  // OSP: the peck return amount
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(std::string(kNormal) + c.controller);
    Run({c.block});
    EXPECT_EQ(gNcModalState.cycleRepeat, c.repeat);
    EXPECT_EQ(gNcErrorCode, c.error);
    EXPECT_EQ(gIjkGiven, 0);  // K in a cycle is no arc word
  }
}

TEST_F(InterpTest, MotionWordCancelsTheCycle) {
  Controller(kNormal);
  Run({"G99 G83 X1. Z-3. R1. Q1.", "G01 X2."});
  EXPECT_EQ(gNcModalState.cycleCode, CYCLE_NONE);
  EXPECT_EQ(gNcModalState.returnLevel, 0);
  EXPECT_DOUBLE_EQ(gCycleRLevel, 0);
}

TEST_F(InterpTest, ReferenceReturnWords) {
  Controller(kNormal);
  Run({"G01 Z20.", "G91 G28 Z0"});
  EXPECT_EQ(gNcModalState.refReturn, 1);
  EXPECT_EQ(gReferencePointIndex, 0);
  EXPECT_EQ(gRefIntermediateGiven[2], 1);
  EXPECT_EQ(gRefIntermediateGiven[0], 0);
  Run({"G90 G30 P3 X5."});
  EXPECT_EQ(gReferencePointIndex, 2);
  EXPECT_DOUBLE_EQ(gRefIntermediate[0], 5);
  Run({"G29 X7."});
  EXPECT_EQ(gNcModalState.refReturn, 2);
  EXPECT_DOUBLE_EQ(gRefReturnTarget[0], 7);
  Run({"G30 P5"});
  EXPECT_EQ(gNcErrorCode, NC_ERROR_OUT_OF_RANGE);
}

TEST_F(InterpTest, OffsetDataInputByMemoryType) {
  struct Case {
    const char *type, *block;
    double hGeom, hWear, dGeom, dWear;
  } cases[] = {
      {"A", "G10 L11 P5 R3.", 3, 0, 3, 0},
      {"B", "G10 L10 P5 R3.", 3, 0, 3, 0},
      {"B", "G10 L11 P5 R3.", 0, 3, 0, 3},
      {"C", "G10 L10 P5 R3.", 3, 0, 0, 0},
      {"C", "G10 L11 P5 R3.", 0, 3, 0, 0},
      {"C", "G10 L12 P5 R3.", 0, 0, 3, 0},
      {"C", "G10 L13 P5 R3.", 0, 0, 0, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.block);
    ResetInterp();
    Controller(std::string(kNormal) + "TOOL OFFSET MEMORY=" + c.type + "\n");
    Run({c.block});
    EXPECT_FLOAT_EQ(gHOffsetGeom[5], c.hGeom);
    EXPECT_FLOAT_EQ(gHOffsetWear[5], c.hWear);
    EXPECT_FLOAT_EQ(gDOffsetGeom[5], c.dGeom);
    EXPECT_FLOAT_EQ(gDOffsetWear[5], c.dWear);
    EXPECT_EQ(gNcErrorCode, 0);
    EXPECT_EQ(gG10Mode, 0);  // cleared after the block
  }
  Run({"G91 G10 L13 P5 R1.", "G10 L13 P1000 R1."});
  EXPECT_FLOAT_EQ(gDOffsetWear[5], 4);
  EXPECT_EQ(gNcErrorCode, NC_ERROR_OUT_OF_RANGE);
}

TEST_F(InterpTest, SubProgramFileByNameAndReturn) {
  ASSERT_TRUE(WriteWholeFile("sub.nc", "G01 X1.\nM99\n"));
  gNcDir[0] = 0;
  Controller(kNormal);
  Run({"M98<sub.nc> X5."});
  EXPECT_EQ(gSubLevel, 1);
  EXPECT_STREQ(gLevelName[1], "sub.nc");
  ExpectEnd(0, 0, 0);  // the rest of the block is not read
  gNcLineCounter = 17;
  Run({"M99"});
  EXPECT_EQ(gSubLevel, 0);
  EXPECT_EQ(gEditorLine, 17);
  Run({"M98<missing.nc>"});
  EXPECT_EQ(gSubLevel, 0);
}

// M99 P n returns to the caller's block N n, which a run does not follow:
// reading on after the call would cut what the program jumps over. In the
// main program M99 stays without effect.
TEST_F(InterpTest, ReturnToASequenceNumberIsRefused) {
  ASSERT_TRUE(WriteWholeFile("sub.nc", "G01 X1.\nM99\n"));
  gNcDir[0] = 0;
  const struct {
    const char *block;
    int inSub, error, column;
    const char *word;
    int levelAfter;
  } cases[] = {
      {"M99 P50", 1, NC_ERROR_WORD_FORM, 1, "M99P50", 1},
      {"G01 X5. M99 P50", 1, NC_ERROR_WORD_FORM, 9, "M99P50", 1},
      {"N60 M99P0050", 1, NC_ERROR_WORD_FORM, 5, "M99P0050", 1},
      {"M99", 1, 0, 0, "", 0},
      {"M99 (P50)", 1, 0, 0, "", 0},
      {"M99 P50", 0, 0, 0, "", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.block) + (c.inSub ? " in a sub-program" : " in the main program"));
    ResetInterp();
    ResetSubProgramMemory();
    gNcErrorCode = 0;
    Controller(kNormal);
    if (c.inSub) {
      ASSERT_EQ(EnterSubProgramFile("sub.nc", 6), 1);
    }
    Run({c.block});
    EXPECT_EQ(gNcErrorCode, c.error);
    EXPECT_EQ(gSubLevel, c.levelAfter);
    if (!c.error) continue;
    EXPECT_EQ(gNcErrorColumn, c.column);
    EXPECT_STREQ(gNcErrorWord, c.word);
    gEnglishUi = 1;
    char got[256];
    ASSERT_EQ(ReportAlarmText(ALARM_NC_ERROR + NC_ERROR_WORD_FORM, 0, got, sizeof got), 1);
    EXPECT_EQ(got, std::to_string(c.column) + "\"" + c.word + "\" - This form of the word is not supported!");
    gEnglishUi = 0;
  }
}

// A call to a program that is neither in memory nor a file that opens is an
// NC error that names the program, and so is a call with every level in
// use; the run then stops on it. M98 P without the programs in memory stays
// silent.
TEST_F(InterpTest, CallsToMissingProgramsAreNcErrors) {
  const std::string name40(40, 'S');
  // Four levels are all a run keeps; the programs called would be found.
  const char *kDeep = "Sub-program calls nested deeper than 4 levels!", *kDeepJ = "サブプログラムの呼び出しが4重を超えています!";
  struct Case {
    const char *name, *controller;
    std::string block;
    int full;   // every sub-program level already in use
    int opens;  // the call opens the next level
    int error;
    std::string english, japanese;
  } cases[] = {
      {"M98 P not in memory", "RUN TYPE=MEMORY\n", "M98 P12 X5.", 0, 0, NC_ERROR_SUB_PROGRAM,
       "Sub-program O0012 is not found!", "サブプログラムO0012が見つかりません!"},
      {"M98 P in memory", "RUN TYPE=MEMORY\n", "M98 P10", 0, 1, 0, "", ""},
      {"M98 P with a repeat count, neither number in memory", "RUN TYPE=MEMORY\n", "M98 P30012", 0, 0,
       NC_ERROR_SUB_PROGRAM, "Sub-program O30012 is not found!", "サブプログラムO30012が見つかりません!"},
      {"M98 P, every level in use", "RUN TYPE=MEMORY\n", "M98 P10", 1, 0, NC_ERROR_SUB_NESTING, kDeep, kDeepJ},
      {"M98 P without the programs in memory", "", "M98 P12", 0, 0, 0, "", ""},
      {"M198 P: neither O12 nor O0012 opens", "", "M198 P12", 0, 0, NC_ERROR_SUB_PROGRAM,
       "Sub-program O0012 is not found!", "サブプログラムO0012が見つかりません!"},
      {"M198 P: O0013 opens", "", "M198 P13", 0, 1, 0, "", ""},
      {"M198 P, every level in use", "", "M198 P13", 1, 0, NC_ERROR_SUB_NESTING, kDeep, kDeepJ},
      {"M98 by name", "", "M98<SUB1.NC>", 0, 0, NC_ERROR_SUB_PROGRAM, "Sub-program <SUB1.NC> is not found!",
       "サブプログラム<SUB1.NC>が見つかりません!"},
      {"M98 by a long name", "", "M98<" + name40 + ">", 0, 0, NC_ERROR_SUB_PROGRAM,
       "Sub-program <" + name40.substr(0, 31) + "> is not found!", "サブプログラム<" + name40.substr(0, 31) + ">が見つかりません!"},
      {"M198 by name, every level in use", "", "M198<sub.nc>", 1, 0, NC_ERROR_SUB_NESTING, kDeep, kDeepJ},
      {"OSP CALL not in memory", "PRODUCT OSP\nRUN TYPE=MEMORY\n", "CALL O12", 0, 0, NC_ERROR_SUB_PROGRAM,
       "Sub-program O0012 is not found!", "サブプログラムO0012が見つかりません!"},
      {"OSP CALL in memory", "PRODUCT OSP\nRUN TYPE=MEMORY\n", "CALL O10", 0, 1, 0, "", ""},
      {"OSP CALL in memory, a blank after O", "PRODUCT OSP\nRUN TYPE=MEMORY\n", "CALL O 10", 0, 1, 0, "", ""},
      {"OSP CALL of a lettered name in memory", "PRODUCT OSP\nRUN TYPE=MEMORY\n", "CALL OSUBB Q2", 0, 0,
       NC_ERROR_SUB_PROGRAM, "Sub-program OSUBB is not found!", "サブプログラムOSUBBが見つかりません!"},
      {"OSP CALL of a file", "PRODUCT OSP\n", "CALL OSUB1", 0, 0, NC_ERROR_SUB_PROGRAM,
       "Sub-program OSUB1 is not found!", "サブプログラムOSUB1が見つかりません!"},
      {"SIEMENS L call", "PRODUCT SIEMENS\n", "L100 P2", 0, 0, NC_ERROR_SUB_PROGRAM, "Sub-program L100 is not found!",
       "サブプログラムL100が見つかりません!"},
      {"OSP CALL, every level in use", "PRODUCT OSP\nRUN TYPE=MEMORY\n", "CALL O10", 1, 0, NC_ERROR_SUB_NESTING,
       kDeep, kDeepJ},
  };
  ASSERT_TRUE(WriteWholeFile("main.nc", "M98 P10\nM30\nO10\nG01 X1.\nM99\nOSUBA\nG01 X2.\nM99\n"));
  ASSERT_TRUE(WriteWholeFile("O0013", "G01 X1.\nM99\n"));
  ASSERT_TRUE(WriteWholeFile("sub.nc", "G01 X1.\nM99\n"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetInterp();
    ResetSubProgramMemory();
    gNcErrorCode = 0;
    Controller(std::string(kNormal) + c.controller);
    strcpy(gNcFilePath, "main.nc");
    if (gSubProgramsInFile) PrescanNcFile();
    gNcDir[0] = 0;
    const int level = c.full ? SUB_LEVEL_MAX : 0;
    for (int i = 0; i < level; i++) ASSERT_EQ(EnterSubProgramFile("sub.nc", 6), 1);
    gNcLineCounter = 17;
    Run({c.block.c_str()});
    EXPECT_EQ(gNcErrorCode, c.error);
    EXPECT_EQ(gSubLevel, level + c.opens);
    ExpectEnd(0, 0, 0);
    for (int english = 1; english >= 0 && c.error; english--) {
      gEnglishUi = english;
      const std::string text = english ? c.english : c.japanese;
      char got[256];
      ASSERT_EQ(ReportAlarmText(ALARM_NC_ERROR + c.error, 0, got, sizeof got), 1);
      EXPECT_EQ(got, text);
      // The run log names the NC line the call stands on.
      gLogFile = OpenStream("paxlom.log", "w");
      ASSERT_NE(gLogFile, nullptr);
      ShowAlarm(nullptr, 1, "main.nc", ALARM_NC_ERROR + c.error);
      fclose(gLogFile);
      gLogFile = nullptr;
      EXPECT_EQ(ReadWholeFile("paxlom.log"), "(17) - " + text);
    }
    gEnglishUi = 0;
  }
}

TEST_F(InterpTest, ProgramEndInMemoryMode) {
  Controller(std::string(kNormal) + "RUN TYPE=MEMORY\n");
  Run({"M30 X1."});
  EXPECT_EQ(gProgramEndState, 2);
  ExpectEnd(0, 0, 0);
}

TEST_F(InterpTest, OspWords) {
  Controller(std::string(kNormal) + "PRODUCT OSP\n");
  Run({"M53"});
  EXPECT_EQ(gNcModalState.returnLevel, 2);
  Run({"G71 Z30."});
  EXPECT_DOUBLE_EQ(gOspReturnLevel, 30);
  ExpectEnd(0, 0, 0);
  Run({"G283 X1. Z-4. R1. Q1."});
  EXPECT_EQ(gNcModalState.cycleCode, 83);
  Run({"K2.5"});
  EXPECT_DOUBLE_EQ(gCycleDepthG83, 2.5);
  Run({"NCYL X2."});
  EXPECT_EQ(gCycleSuppressed, 1);
}

TEST_F(InterpTest, HeidenhainCycleCallAndComment) {
  Controller(std::string(kNormal) + "PRODUCT HEIDENHAIN\n");
  Run({"G00 Z10.", "G83"});
  EXPECT_EQ(gNcModalState.cycleCode, CYCLE_NONE);
  EXPECT_EQ(gNcModalState.heidCycle, 83);
  Run({"X5. M99"});
  EXPECT_EQ(gNcModalState.cycleCode, 83);
  EXPECT_DOUBLE_EQ(gNcModalState.cycleInitialLevel, 10);
  EXPECT_EQ(gAxisWordInBlock, 1);
  Run({"; X9."});
  ExpectEnd(5, 0, 10);
}

TEST_F(InterpTest, DataCheckMarksCodesBelow200) {
  Controller(kNormal);
  memset(&gRunStatistics, 0, sizeof gRunStatistics);
  gDataCheckMode = 1;
  Run({"G01 G199 G200 M08 M250"});
  EXPECT_EQ(gRunStatistics.usedG[1], 1);
  EXPECT_EQ(gRunStatistics.usedG[199], 1);
  EXPECT_EQ(gRunStatistics.usedM[8], 1);
  EXPECT_EQ(gRunStatistics.usedG[0], 0);
}

TEST_F(InterpTest, PluginRecords) {
  Controller(kNormal);
  gReadPluginIndex = 0;
  gPluginPathRecord.motion = 1003;
  Run({""});
  EXPECT_EQ(gNcModalState.selectedTool, 3);
  gPluginPathRecord = {};
  gPluginPathRecord.motion = 2;
  gPluginPathRecord.target[0] = 20;
  gPluginPathRecord.centre[0] = 10;
  gPluginPathRecord.plane = 17;
  gPluginPathRecord.feed = 300;
  Run({""});
  EXPECT_EQ(gCurrentMove.motion, MOTION_CW);
  EXPECT_NEAR(gCurrentMove.sweep, kPi, 1e-12);
  EXPECT_DOUBLE_EQ(gCurrentMove.feed, 300);
  gReadPluginIndex = -1;
}

// G91.1 (the I, J and K of arcs are relative to the start, as they always
// are here) leaves the axis words absolute; G91 and G90 still switch them.
TEST_F(InterpTest, G911ChoosesArcCentresNotIncrementalAxes) {
  Controller(kNormal);
  Run({"G90 G94 G17 G91.1", "G01 X10. Y5. F100", "G02 X20. Y5. I5. J0"});
  EXPECT_EQ(gNcModalState.incremental, 0);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_NEAR(gCurrentMove.end[0], 20, 1e-12);
  EXPECT_NEAR(gCurrentMove.centre[0], 15, 1e-12);
  Run({"G91.1 G91", "X1."});
  EXPECT_EQ(gNcModalState.incremental, 1);
  EXPECT_NEAR(gCurrentMove.end[0], 21, 1e-12);
  // The printed end of block: "G91.1;" is still G91.1, "G90.1;" still refused.
  Run({"G90 G17 G91.1;", "G01 X10. Y5. F100;"});
  EXPECT_EQ(gNcModalState.incremental, 0);
  EXPECT_NEAR(gCurrentMove.end[0], 10, 1e-12);
  Run({"G91.1 ;"});
  EXPECT_EQ(gNcModalState.incremental, 0);
  EXPECT_EQ(gNcErrorCode, 0);
  Run({"G17 G90.1;"});
  EXPECT_EQ(gNcErrorCode, NC_ERROR_ABSOLUTE_CENTRE);
}

// A number that its table cannot hold refuses the block with an alarm that
// names the word; G20 is refused at its block, G21 is read as before; so is
// a SIEMENS arc whose radius is written CR=, SIEMENS and OSP words
// written as assignments or named cycles, macro variables and a HEIDENHAIN
// plain-language program.
TEST_F(InterpTest, RefusedWordsNameThemselvesInTheAlarm) {
  struct Case {
    const char *controller, *block;
    int error;
    const char *text;  // English
  } cases[] = {
      {"", "T201", NC_ERROR_OUT_OF_RANGE, "1\"T201\" - Number out of range!"},
      {"", "G01 X5. D1000", NC_ERROR_OUT_OF_RANGE, "9\"D1000\" - Number out of range!"},
      {"", "G43 H1000 Z5.", NC_ERROR_OUT_OF_RANGE, "5\"H1000\" - Number out of range!"},
      {"", "G30 P5 Z0", NC_ERROR_OUT_OF_RANGE, "5\"P5\" - Number out of range!"},
      {"", "G54 P195", NC_ERROR_OUT_OF_RANGE, "5\"P195\" - Number out of range!"},
      {"", "G10 L2 P201 X1.", NC_ERROR_OUT_OF_RANGE, "8\"P201\" - Number out of range!"},
      {"FEEDRATE=INDIRECT\n", "G01 X1. F340", NC_ERROR_OUT_OF_RANGE, "9\"F340\" - Number out of range!"},
      {"", "G83 X1. Z-5. R2. K.5", NC_ERROR_OUT_OF_RANGE, "18\"K.5\" - Number out of range!"},
      {"", "G20", NC_ERROR_INCH, "1\"G20\" - Inch programs are not supported!"},
      {"", "G17 G20 G90", NC_ERROR_INCH, "5\"G20\" - Inch programs are not supported!"},
      {"", "G21 G90 X1.", 0, ""},
      {"", "G17 G90.1 X1.", NC_ERROR_ABSOLUTE_CENTRE, "5\"G90.1\" - Absolute arc centres are not supported!"},
      {"", "G90 G16 X50. Y45.", NC_ERROR_POLAR, "5\"G16\" - Polar coordinates are not supported!"},
      {"", "G15 G90 X1.", 0, ""},
      // Sinumerik's ISO mode and Mazak read G16 as FANUC does; OSP's G16 H selects a system.
      {"PRODUCT SIEMENS\n", "G90 G16 X50. Y45.", NC_ERROR_POLAR, "5\"G16\" - Polar coordinates are not supported!"},
      {"PRODUCT MAZAK\n", "G16 X50. Y45.", NC_ERROR_POLAR, "1\"G16\" - Polar coordinates are not supported!"},
      {"PRODUCT OSP\n", "G16 H0 G00 Z50.", 0, ""},
      {"PRODUCT SIEMENS\n", "G02 X40. Y0 CR=30.", NC_ERROR_RADIUS_WORD, "13\"CR=\" - Arc radius CR= is not supported!"},
      {"PRODUCT SIEMENS\n", "G03 X40. CR=-30.", NC_ERROR_RADIUS_WORD, "10\"CR=\" - Arc radius CR= is not supported!"},
      {"PRODUCT SIEMENS\n", "G01 X40. CR=0", 0, ""},  // a tool comment's words
      {"PRODUCT SIEMENS\n", "G02 X40. Y0 R30.", 0, ""},
      // Assignments and named cycles would read as positions of 0.
      {"PRODUCT SIEMENS\n", "G01 X=IC(5) Y2.", NC_ERROR_WORD_FORM, "5\"X=\" - This form of the word is not supported!"},
      {"PRODUCT SIEMENS\n", "G02 X10. I = AC(5)", NC_ERROR_WORD_FORM,
       "10\"I=\" - This form of the word is not supported!"},
      {"PRODUCT OSP\n", "G01 Z=VC1", NC_ERROR_WORD_FORM, "5\"Z=\" - This form of the word is not supported!"},
      {"PRODUCT SIEMENS\n", "MCALL CYCLE81(10,0,2,-5)", NC_ERROR_WORD_FORM,
       "7\"CYCLE81\" - This form of the word is not supported!"},
      {"PRODUCT SIEMENS\n", "CYCLE832(0.01,_ORI_ROUGH,1)", 0, ""},
      {"PRODUCT SIEMENS\n", "CYCLE800()", 0, ""},
      {"PRODUCT SIEMENS\n", "CYCLE800(0,\"TC1\",200000,57,0,0,0,45,0,0,0,0,0,-1,100,1)", NC_ERROR_WORD_FORM,
       "1\"CYCLE800\" - This form of the word is not supported!"},
      {"PRODUCT SIEMENS\n", "SUPA G0 Z=_Z_HOME D0", 0, ""},
      {"PRODUCT SIEMENS\n", "G0 G53 Z=$MA_POS_LIMIT_PLUS[AX3]-.04 D0", 0, ""},
      {"PRODUCT SIEMENS\n", "MCALL", 0, ""},
      {"", "G01 X10. (X=5)", 0, ""},
      // Custom macro variables: values only a macro interpreter knows.
      {"", "#100=-5.", NC_ERROR_WORD_FORM, "1\"#100\" - This form of the word is not supported!"},
      {"", "G01 Z#100 F100.", NC_ERROR_WORD_FORM, "6\"#100\" - This form of the word is not supported!"},
      {"", "WHILE [#1 LT 3] DO1", NC_ERROR_WORD_FORM, "8\"#1\" - This form of the word is not supported!"},
      {"", "G01 X10. (#1 is the depth)", 0, ""},
      // So are bracketed expressions, which would read as 0.
      {"", "G01 Y[0.01*2] F25.", NC_ERROR_WORD_FORM, "5\"Y[0.01*2]\" - This form of the word is not supported!"},
      {"", "X [-0.5*3]", NC_ERROR_WORD_FORM, "1\"X[-0.5*3]\" - This form of the word is not supported!"},
      {"", "M00 press [Ok]", NC_ERROR_WORD_FORM, "11\"[Ok]\" - This form of the word is not supported!"},
      {"", "G01 X10. (DIA [6])", 0, ""},
      // A HEIDENHAIN plain-language program would run cutting nothing.
      {"PRODUCT HEIDENHAIN\n", "0 BEGIN PGM 3 MM", NC_ERROR_WORD_FORM,
       "3\"BEGIN\" - This form of the word is not supported!"},
      {"", "BEGIN PGM PLATE MM", NC_ERROR_WORD_FORM, "1\"BEGIN\" - This form of the word is not supported!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(std::string(kNormal) + c.controller);
    Run({c.block});
    EXPECT_EQ(gNcErrorCode, c.error);
    char text[256] = "";
    gEnglishUi = 1;
    if (c.error) ReportAlarmText(ALARM_NC_ERROR + c.error, 1, text, sizeof text);
    gEnglishUi = 0;
    EXPECT_STREQ(text, c.text);
  }
  // What is passed over leaves the position, the spindle and the program
  // stop alone.
  ResetInterp();
  Controller(std::string(kNormal) + "PRODUCT SIEMENS\n");
  Run({"S1000 M3", "G00 Y5. Z7.", "CYCLE832(0.01,_ORI_ROUGH,1)", "MCALL", "SUPA G0 Z=_Z_HOME D0",
       "SUPA G0 X=_X_HOME Y=_Y_HOME D1", "CYCLE800()"});
  ExpectEnd(0, 5, 7);
  EXPECT_NE(gNcModalState.mCode, 0);
  EXPECT_EQ(gSpindleSpeed, 1000);
}
