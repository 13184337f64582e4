// Block completion: arc geometry with the radius tolerance, work offsets,
// G10 L2, G92, G52, rotation levels, the zero-feed check, the plane mapping
// and the reset before a run.
#include <vector>

#include "interp_test_support.h"

namespace {
const char kNormal[] = "DECIMAL POINT=NORMAL\n";
const double kPi = 3.14159265358979323846;

struct ArcCase {
  const char *name;
  std::vector<const char *> blocks;
  double cx, cy, sweep, length;
};
}  // namespace

TEST_F(InterpTest, ArcGeometry) {
  const std::vector<ArcCase> cases = {
      {"R half circle", {"G02 X20. Y0 R10."}, 10, 0, kPi, 10 * kPi},
      {"negative R on a diameter", {"G02 X20. Y0 R-10."}, 10, 0, kPi, 10 * kPi},
      {"clockwise quarter", {"G02 X10. Y10. R10."}, 10, 0, kPi / 2, 5 * kPi},
      {"counter-clockwise quarter", {"G03 X10. Y10. R10."}, 0, 10, kPi / 2, 5 * kPi},
      {"long way round with negative R", {"G02 X10. Y10. R-10."}, 0, 10, 1.5 * kPi, 15 * kPi},
      {"full circle by I", {"G00 X10.", "G03 X10. Y0 I-10."}, 0, 0, 2 * kPi, 20 * kPi},
      {"incremental I/J", {"G00 X10. Y10.", "G91 G02 X10. Y-10. I0 J-10."}, 10, 0, kPi / 2, 5 * kPi},
      {"modal arc keeps its centre", {"G02 X10. Y10. I10.", "X20. Y0"}, 10, 0, kPi / 2, 5 * kPi},
      // Scaled by 2 about the origin: the quarter circle of radius 20 to (20, -20), whether R or
      // I/J gives it. With unequal factors R stays as written: 5 on the unscaled chord of 10
      // along Y, a half circle.
      {"I/J arc under scaling", {"G51 X0 Y0 P2.", "G02 X10. Y-10. I0 J-10."}, 0, -20, kPi / 2, 10 * kPi},
      {"R arc under scaling", {"G51 X0 Y0 P2.", "G02 X10. Y-10. R10."}, 0, -20, kPi / 2, 10 * kPi},
      {"R arc under equal axis factors", {"G51 X0 Y0 I2. J2.", "G02 X10. Y-10. R10."}, 0, -20, kPi / 2, 10 * kPi},
      {"R arc under a mirroring factor", {"G51 X0 Y0 P-2.", "G03 X-10. Y10. R10."}, 20, 0, kPi / 2, 10 * kPi},
      {"R arc under unequal factors", {"G51 X0 Y0 I2. J1.", "G02 X0 Y10. R5."}, 0, 5, kPi, 5 * kPi},
      // A factor of -1 on X alone mirrors the clockwise quarter from (0, 0) about (10, 0) to (10, 10)
      // into the quarter from (0, 0) about (-10, 0) to (-10, 10): it now runs counter-clockwise, not
      // the long way round. Y alone mirrors the counter-clockwise one the same way.
      {"I/J arc mirrored by a factor", {"G51 X0 Y0 I-1. J1.", "G02 X10. Y10. I10. J0"}, -10, 0, kPi / 2, 5 * kPi},
      {"R arc mirrored by a factor", {"G51 X0 Y0 I-1. J1.", "G02 X10. Y10. R10."}, -10, 0, kPi / 2, 5 * kPi},
      {"arc mirrored in Y by a factor", {"G51 X0 Y0 I1. J-1.", "G03 X-10. Y10. I-10. J0"}, -10, 0, kPi / 2, 5 * kPi},
  };
  for (const ArcCase &c : cases) {
    SCOPED_TRACE(c.name);
    ResetInterp();
    Controller(kNormal);
    for (const char *b : c.blocks) Run({b});
    EXPECT_NEAR(gCurrentMove.centre[0], c.cx, 1e-9);
    EXPECT_NEAR(gCurrentMove.centre[1], c.cy, 1e-9);
    EXPECT_NEAR(gCurrentMove.sweep, c.sweep, 1e-9);
    EXPECT_NEAR(gCurrentMove.length, c.length, 1e-9);
    EXPECT_EQ(gNcErrorCode, 0);
  }
}

TEST_F(InterpTest, ArcThatDoesNotMove) {
  Controller(kNormal);
  Run({"G01 X5. Y5. Z1.", "G02 X5. Y5. R3."});
  EXPECT_EQ(gCurrentMove.length, 0);
  EXPECT_EQ(gCurrentMove.sweep, 0);
}

TEST_F(InterpTest, ArcInTheZxPlane) {
  Controller(kNormal);
  // ZX: first axis Z, second X; centre 5 along Z from the start.
  Run({"G18 G03 X0 Z10. K5."});
  EXPECT_DOUBLE_EQ(gCurrentMove.centre[2], 5);
  EXPECT_DOUBLE_EQ(gCurrentMove.centre[1], 0);
  EXPECT_DOUBLE_EQ(gCurrentMove.arcNormal[1], 1);
  EXPECT_NEAR(gCurrentMove.sweep, kPi, 1e-9);
  EXPECT_DOUBLE_EQ(gCurrentMove.startDir[2], -1);
}

TEST_F(InterpTest, RadiusToleranceRaisesNcError1) {
  struct Case {
    const char *tolerance;
    int error;
  } cases[] = {{"", 0}, {"R-TOLERANCE=2.\n", NC_ERROR_ARC_RADIUS}, {"R-TOLERANCE=2.01\n", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tolerance);
    ResetInterp();
    Controller(std::string(kNormal) + c.tolerance);
    // Start radius 9, end radius 11.
    Run({"G02 X20. Y0 I9."});
    EXPECT_EQ(gNcErrorCode, c.error);
    EXPECT_NEAR(gCurrentMove.startRadius, 9, 1e-12);
    EXPECT_NEAR(gCurrentMove.endRadius, 11, 1e-12);
  }
}

// G02 X30. Y40. with no I/J/K or R in the block nor in any arc before it in
// the run has no centre to cut about: the IJK error, not a spiral about
// whatever centre the last run left.
TEST_F(InterpTest, ArcWithoutAnyCentre) {
  struct Case {
    const char *name;
    std::vector<const char *> before;  // a run ahead of this one
    std::vector<const char *> blocks;
    int error;
    double cx, cy, sweep;
  } cases[] = {
      {"first arc of the run", {}, {"G00 X10. Y40.", "G02 X30. Y40."}, NC_ERROR_ARC_RADIUS, 0, 0, 0},
      {"after a run that ended with an I/J arc",
       {"G00 X10. Y40.", "G02 X30. Y40. I10."},
       {"G00 X10. Y40.", "G02 X30. Y40."},
       NC_ERROR_ARC_RADIUS,
       0,
       0,
       0},
      // Modal G02 before the first arc's centre: blocks that do not move in the plane move nothing.
      {"G02 alone, then a feed", {}, {"G00 X10. Y40.", "G02", "F800.", "M08"}, 0, 0, 0, 0},
      // Later arcs go on with the centre or the radius given before.
      {"after an I/J arc of the run", {}, {"G00 X10. Y40.", "G02 X30. Y40. I10.", "G02 X20. Y30."}, 0, 20, 40, kPi / 2},
      {"after an R arc of the run", {}, {"G00 X10. Y40.", "G02 X30. Y40. R10.", "G02 X50. Y40."}, 0, 40, 40, kPi},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetInterp();
    Controller(kNormal);
    for (const char *b : c.before) Run({b});
    ResetNcState();
    for (const char *b : c.blocks) Run({b});
    EXPECT_EQ(gNcErrorCode, c.error);
    if (c.error || c.sweep == 0) {
      EXPECT_EQ(gCurrentMove.length, 0);
      continue;
    }
    EXPECT_NEAR(gCurrentMove.centre[0], c.cx, 1e-9);
    EXPECT_NEAR(gCurrentMove.centre[1], c.cy, 1e-9);
    EXPECT_NEAR(gCurrentMove.sweep, c.sweep, 1e-9);
  }
}

TEST_F(InterpTest, ZeroFeedCheck) {
  struct Case {
    const char *block;
    int error;
  } cases[] = {{"G01 X1.", NC_ERROR_ZERO_FEED},
               {"G00 X1.", 0},
               {"G01 X0", 0},
               {"G01 X1. F10.", 0},
               {"G02 X20. Y0 I10. J0", NC_ERROR_ZERO_FEED},
               // A full circle ends where it starts, but it moves.
               {"G02 I10. J0", NC_ERROR_ZERO_FEED},
               {"G03 X0 Y0 I0 J-5.", NC_ERROR_ZERO_FEED},
               {"G02 I10. J0 F10.", 0},
               // An R arc to its own start moves nothing.
               {"G02 X0 Y0 R10.", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(std::string(kNormal) + "CHECK F0=YES\n");
    Run({c.block});
    EXPECT_EQ(gNcErrorCode, c.error);
  }
}

TEST_F(InterpTest, WorkOffsetSwitchKeepsTheMachinePosition) {
  Controller(std::string(kNormal) + "MEMORY G54=(100,0,0)\nMEMORY G55=(200,0,0)\n");
  EXPECT_EQ(gActiveWorkOffsetIndex, 1);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 100);
  Run({"G00 X10. Y10."});  // machine position (110, 10)
  Run({"G55"});
  ExpectEnd(-90, 10, 0);
  EXPECT_EQ(gActiveWorkOffsetIndex, 2);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 200);
  EXPECT_DOUBLE_EQ(gControlPoint[0], -90);
  // Incremental words run on from the re-expressed position.
  Run({"G91 X10."});
  ExpectEnd(-80, 10, 0);
}

TEST_F(InterpTest, ExtendedWorkOffsets) {
  struct Case {
    const char *block;
    int index;
    double x;
    int error;
  } cases[] = {
      {"G54 P2", 8, 7, 0},
      {"G54.1 P2", 8, 7, 0},
      {"G54.1", 7, 6, 0},
      {"G54 P194", 200, 9, 0},
      {"G54 P195", 1, 0, NC_ERROR_OUT_OF_RANGE},
      {"G54 P-7", 1, 0, NC_ERROR_OUT_OF_RANGE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(std::string(kNormal) + "MEMORY WK7=(6,0,0)\nMEMORY WK8=(7,0,0)\nMEMORY WK200=(9,0,0)\n");
    Run({c.block});
    EXPECT_EQ(gActiveWorkOffsetIndex, c.index);
    EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], c.x);
    EXPECT_EQ(gNcErrorCode, c.error);
  }
}

TEST_F(InterpTest, G10WorkOffsetEntry) {
  // The tool stands at X0 of G54 (machine X100); a new offset in force
  // re-expresses that position, so that it stays at machine X100.
  struct Case {
    const char *block;
    int entry;
    double tableX, activeX, endX;
    int error;
  } cases[] = {
      {"G10 L2 P1 X50.", 1, 50, 50, 50, 0},
      {"G10 L2 P2 X50.", 2, 50, 100, 0, 0},  // not the entry in force: the frame stays
      {"G10 L20 P1 X5.", 7, 5, 100, 0, 0},
      {"G91 G10 L2 P1 X5.", 1, 105, 105, -5, 0},
      {"G10 L2 P0 X7.", 0, 7, 107, -7, 0},  // EXOFS lies under G54
      {"G10 L2 P201 X1.", 1, 100, 100, 0, NC_ERROR_OUT_OF_RANGE},
      {"G10 L20 P195 X1.", 1, 100, 100, 0, NC_ERROR_OUT_OF_RANGE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.block);
    ResetInterp();
    Controller(std::string(kNormal) + "MEMORY G54=(100,0,0)\n");
    Run({c.block});
    EXPECT_DOUBLE_EQ(gWorkOffsets[c.entry][0], c.tableX);
    EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], c.activeX);
    EXPECT_EQ(gNcErrorCode, c.error);
    ExpectEnd(c.endX, 0, 0);
    EXPECT_DOUBLE_EQ(gCurrentMove.machineEnd[0], c.endX);
  }
}

TEST_F(InterpTest, G92ShiftsTheFrame) {
  Controller(kNormal);
  gControlPoint[0] = 5, gControlPoint[1] = 5, gControlPoint[2] = 50;
  ResetNcState();
  ExpectEnd(5, 5, 50);
  Run({"G92 X0 Y0 Z0"});
  ExpectEnd(0, 0, 0);
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(gActiveWorkOffset[i], i == 2 ? 50 : 5);
    EXPECT_DOUBLE_EQ(gG92Shift[i], i == 2 ? 50 : 5);
    EXPECT_DOUBLE_EQ(gControlPoint[i], 0);
    EXPECT_DOUBLE_EQ(gRunStartPoint[i], i == 2 ? 50 : 5);
    EXPECT_DOUBLE_EQ(gCurrentMove.start[i], 0);
  }
  EXPECT_EQ(gG92Done, 1);
}

// G92.1 takes the named axes back to the frame of the work offset: the G92
// shifts go, the tool stays where it is. It is no G92 of its own, which would
// make the tool's place the new zero. G54 X100; the tool at machine
// (105, 5, 50); two G92 leave the shift (4, 4, 50).
TEST_F(InterpTest, G92PresetTakesTheNamedAxesBackToTheWorkOffset) {
  Controller(std::string(kNormal) + "MEMORY G54=(100,0,0)\n");
  gControlPoint[0] = 5, gControlPoint[1] = 5, gControlPoint[2] = 50;
  ResetNcState();
  Run({"G92 X0 Y0 Z0", "G92 X1. Y1."});
  EXPECT_DOUBLE_EQ(gG92Shift[0], 4);
  Run({"G92.1 X0 Y0"});
  const double shift[3] = {0, 0, 50}, active[3] = {100, 0, 50};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(gG92Shift[i], shift[i]);
    EXPECT_DOUBLE_EQ(gActiveWorkOffset[i], active[i]);
  }
  ExpectEnd(5, 5, 0);
  EXPECT_DOUBLE_EQ(gWorkOffsets[1][0], 100);
  Run({"G00 X20."});
  ExpectEnd(20, 5, 0);
}

TEST_F(InterpTest, FirstG92InMoveModeLeavesTheOffset) {
  Controller(std::string(kNormal) + "G92MODE=MOVE\n");
  gControlPoint[0] = 5;
  ResetNcState();
  Run({"G92 X0"});
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 0);
  EXPECT_DOUBLE_EQ(gControlPoint[0], 0);
  EXPECT_EQ(gG92Done, 1);
  gControlPoint[0] = 3;
  Run({"G92 X1."});
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 2);
}

TEST_F(InterpTest, LocalShift) {
  Controller(std::string(kNormal) + "MEMORY G54=(100,0,0)\n");
  Run({"G52 X10."});
  EXPECT_DOUBLE_EQ(gLocalOffsets[1][0], 10);
  EXPECT_DOUBLE_EQ(gPreviousWorkOffset[0], 100);
  EXPECT_DOUBLE_EQ(gNewWorkOffset[0], 110);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 110);
  // The tool stays at machine X100.
  ExpectEnd(-10, 0, 0);
  Run({"G91 G52 X5."});
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 115);
  ExpectEnd(-15, 0, 0);
}

TEST_F(InterpTest, OspWorkOffsetSelection) {
  Controller(std::string(kNormal) + "PRODUCT OSP\nMEMORY G55=(200,0,0)\n");
  EXPECT_EQ(gActiveWorkOffsetIndex, 0);
  Run({"G00 X10. Y10."});
  Run({"G15 H2"});
  ExpectEnd(-190, 10, 0);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 200);
  // G16 H n: the block's targets are in system n, then G55 holds again with
  // the tool where the block put it. Alone it leaves the tool at machine X10.
  Run({"G16 H0"});
  ExpectEnd(-190, 10, 0);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 200);
  Run({"G16 H0 G00 X5."});  // machine X5
  ExpectEnd(-195, 10, 0);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 200);
  EXPECT_EQ(gActiveWorkOffsetIndex, 2);
  Run({"G00 X20."});
  ExpectEnd(20, 10, 0);
  Run({"G15 H201"});
  EXPECT_EQ(gNcErrorCode, NC_ERROR_OUT_OF_RANGE);
}

// G15 H n selects the system for the whole block, as G54 does: the target
// of every axis word is in the new system wherever H stands.
TEST_F(InterpTest, OspWorkOffsetHoldsForTheWholeBlock) {
  const char *blocks[] = {"G15 H2 G00 X10. Y30.", "G00 X10. Y30. G15 H2", "X10. G15 H2 Y30."};
  for (const char *b : blocks) {
    SCOPED_TRACE(b);
    ResetInterp();
    Controller(std::string(kNormal) + "PRODUCT OSP\nMEMORY G54=(0,0,-200)\nMEMORY G55=(50,0,-200)\n");
    Run({"G15 H1", "G00 X20. Y10. Z2."});
    Run({b});
    ExpectEnd(10, 30, 2);
    EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 50);
    EXPECT_EQ(gActiveWorkOffsetIndex, 2);
    EXPECT_EQ(gNcErrorCode, 0);
  }
}

TEST_F(InterpTest, RotationLevels) {
  Controller(kNormal);
  Run({"G68 X1. Y2. R30."});
  EXPECT_EQ(gRotationState, 2);
  EXPECT_EQ(gRotationLevels, 1);
  EXPECT_DOUBLE_EQ(gRotationCentre[0][0], 1);
  EXPECT_DOUBLE_EQ(gRotationCentre[0][1], 2);
  EXPECT_NEAR(gRotationSin[0], 0.5, 1e-12);
  EXPECT_EQ(gRotationPlaneAxes[0][2], 2);
  ExpectEnd(0, 0, 0);
  Run({"G68 I1 R45."});
  EXPECT_EQ(gRotationLevels, 2);
  EXPECT_EQ(gRotationAxis[1], 1);
  EXPECT_EQ(gRotationPlaneAxes[1][0], 1);
  EXPECT_EQ(gRotationPlaneAxes[1][1], 2);
  // A third level is not taken.
  Run({"G68 R10."});
  EXPECT_EQ(gRotationLevels, 2);
  Run({"G69"});
  EXPECT_EQ(gRotationState, 3);
}

TEST_F(InterpTest, RotationAngleFromTheController) {
  Controller(std::string(kNormal) + "ROTATION ANGLE=90.\n");
  Run({"X3.", "G68"});
  EXPECT_EQ(gRotationLevels, 1);
  EXPECT_NEAR(gRotationCos[0], 0, 1e-12);
  EXPECT_DOUBLE_EQ(gRotationCentre[0][0], 3);
  // Without an angle anywhere the rotation is off.
  ResetInterp();
  Controller(kNormal);
  Run({"G68"});
  EXPECT_EQ(gRotationLevels, 0);
  EXPECT_EQ(gRotationState, 0);
}

TEST_F(InterpTest, HeidenhainCircleCentreStays) {
  Controller(std::string(kNormal) + "PRODUCT HEIDENHAIN\n");
  Run({"I10. J0"});
  EXPECT_EQ(gIjkGiven, 2);
  EXPECT_DOUBLE_EQ(gCurrentMove.centre[0], 10);
  Run({"G02 X20. Y0"});
  EXPECT_NEAR(gCurrentMove.sweep, kPi, 1e-9);
  EXPECT_NEAR(gCurrentMove.length, 10 * kPi, 1e-9);
  gCurrentMove.length = 7;
  Run({"G01 X30."});
  EXPECT_EQ(gCurrentMove.length, 0);
}

TEST_F(InterpTest, PlaneMappingAndMirrorParity) {
  struct Case {
    const char *controller, *plane;
    int code, a1, a2, normal;
  } cases[] = {
      {"", "G17", 17, 0, 1, 2},
      {"", "G18", 18, 2, 0, 1},
      {"", "G19", 19, 1, 2, 0},
      {"X-CODE=-X\n", "G17", -17, 0, 1, 2},
      {"X-CODE=-X\n", "G19", 19, 1, 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.controller) + c.plane);
    ResetInterp();
    Controller(std::string(kNormal) + c.controller);
    Run({c.plane});
    EXPECT_EQ(gPlane, c.code);
    EXPECT_EQ(gPlaneAxis1, c.a1);
    EXPECT_EQ(gPlaneAxis2, c.a2);
    EXPECT_EQ(gPlaneNormalAxis, c.normal);
  }
  ResetInterp();
  Controller(kNormal);
  Run({"G51.1 X0"});
  EXPECT_EQ(GetPlaneMirrorParity(), 1);
  Run({"G51.1 Y0"});
  EXPECT_EQ(GetPlaneMirrorParity(), 0);
  Run({"G18"});
  EXPECT_EQ(GetPlaneMirrorParity(), 1);
}

TEST_F(InterpTest, ScalePlanePointLeavesTheThirdAxis) {
  Controller(kNormal);
  Run({"G51 X1. Y1. Z1. P3000"});
  const int32_t axes[3] = {0, 1, 2};
  const double p[3] = {2, 3, 4};
  double out[3];
  ScalePlanePoint(axes, p, out);
  EXPECT_DOUBLE_EQ(out[0], 4);
  EXPECT_DOUBLE_EQ(out[1], 7);
  EXPECT_DOUBLE_EQ(out[2], 4);
  Run({"G50"});
  ScalePlanePoint(axes, p, out);
  EXPECT_DOUBLE_EQ(out[0], 2);
}

TEST_F(InterpTest, ResetRestoresTheModalState) {
  Controller(std::string(kNormal) + "INITIAL PLANE=ZX\nRETURN LEVEL=R\nMEMORY EXOFS=(1,0,0)\nMEMORY G54=(2,0,0)\n");
  Run({"G91 G19 G81 X1. Z-1. R1. M03 S500 F100.", "G51 P2000", "G68 R10.", "G92 X0"});
  // The tool at X4 of the offset the program left (10): machine X14, which
  // is X11 in the run's offset EXOFS + G54 = 3.
  gActiveWorkOffset[0] = 10, gActiveWorkOffset[1] = gActiveWorkOffset[2] = 0;
  gControlPoint[0] = 4, gControlPoint[1] = gControlPoint[2] = 0;
  ResetNcState();
  const NcModalState &m = gNcModalState;
  EXPECT_EQ(gPlane, 18);
  EXPECT_EQ(gPlaneNormalAxis, 1);
  EXPECT_EQ(m.incremental, 0);
  EXPECT_EQ(m.returnLevel, 0);
  EXPECT_EQ(m.cycleCode, CYCLE_NONE);
  EXPECT_EQ(m.heidCycle, CYCLE_NONE);
  EXPECT_EQ(m.spindleDir, 0);
  EXPECT_EQ(m.feed, 0);
  EXPECT_EQ(m.scalingOn, 0);
  EXPECT_EQ(gRotationLevels, 0);
  EXPECT_EQ(gG92Done, 0);
  EXPECT_EQ(gG92Shift[0], 0);
  EXPECT_EQ(gSpindleSpeed, 0);
  EXPECT_EQ(gActiveWorkOffsetIndex, 1);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 3);
  ExpectEnd(11, 0, 0);
  EXPECT_DOUBLE_EQ(gControlPoint[0], 11);
  EXPECT_DOUBLE_EQ(gLastProgrammed[0], 11);
  EXPECT_DOUBLE_EQ(gRunStartPoint[0], 11);
}
