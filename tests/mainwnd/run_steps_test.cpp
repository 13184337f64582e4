// Cutting steps of a move: step counts and step points of lines and arcs,
// the limit log line and the step status.
#include <gtest/gtest.h>

#include <cmath>

#include "run_test_support.h"

namespace {

// Written out because the standard cmath header does not have to define a constant for pi.
const double kPi = 3.14159265358979323846;

// PlanMoveSteps, ComputeStepPoint and ClassifyCutStep take most of their input from globals, so
// the state is reset before each test and again after it. The tests lean on the values the reset
// leaves: move pitch 1.0, plane 17 with axes 0 and 1 and normal axis 2, rotation state 0, and a
// CurrentMove whose unset fields are default.
class RunStepsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRunTestState(); }
  void TearDown() override { ResetRunTestState(); }
};

// Fills the motion and the two end points only. The delta handed to PlanMoveSteps is a separate
// argument, so the caller has to keep it equal to end minus start.
void SetLine(const double start[3], const double end[3]) {
  gCurrentMove.motion = MOTION_LINE;
  for (int a = 0; a < 3; a++) {
    gCurrentMove.machineStart[a] = start[a];
    gCurrentMove.machineEnd[a] = end[a];
  }
}

TEST_F(RunStepsTest, LineStepCounts) {
  struct Case {
    const char *name;
    double length;
    int kind;
    float diameter;
    int steps;
  } cases[] = {
      {"10.5 mm at pitch 1", 10.5, TOOL_KIND_FLAT, 10.0f, 11},
      {"exact multiple", 3.0, TOOL_KIND_FLAT, 10.0f, 3},
      {"shorter than one pitch", 0.3, TOOL_KIND_FLAT, 10.0f, 1},
      {"below half the NC increment", 0.0004, TOOL_KIND_FLAT, 10.0f, 0},
      {"scribing D1 on 3 mm: trunc(6 + 0.99)", 3.0, TOOL_KIND_KEGAKI, 1.0f, 6},
  };
  // Puts the threshold between two rows: 0.0004 lies under it and gets no step at all, while 0.3
  // lies above it and gets one.
  gUnitHalfStep = 0.0005;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gCurTool.kind = c.kind;
    gCurTool.diameter = c.diameter;
    double start[3] = {0, 0, 0}, end[3] = {c.length, 0, 0}, delta[3] = {c.length, 0, 0};
    SetLine(start, end);
    MoveStepPlan plan;
    EXPECT_EQ(PlanMoveSteps(delta, &plan), c.steps);
  }
}

// The expected counts need int64_t. The diagonal is about 1414213562371.68 mm long and rounds up
// to 1414213562372 steps. The largest count, 2^53, is the limit up to which a double holds every
// whole number.
TEST_F(RunStepsTest, StepCountsIn64BitsWithAFloorUnderThePitch) {
  struct Case {
    const char *name;
    double length, movePitch;
    int64_t steps;
  } cases[] = {
      {"10^10 mm at pitch 1: past 32 bits", 1e10, 1.0, 10000000000LL},
      {"the diagonal to X999999999999 Y999999999999", 999999999999.0 * std::sqrt(2.0), 1.0, 1414213562372LL},
      {"pitch 0 takes a thousandth of the work pitch", 2.5, 0.0, 2500},
      {"so does 1e-300", 2.5, 1e-300, 2500},
      {"and a pitch that is not a number", 2.5, std::nan(""), 2500},
      {"a move beyond 2^53 steps takes longer steps", 1e300, 1.0, 9007199254740992LL},
      {"a length that is not a number is not cut", std::nan(""), 1.0, 0},
  };
  gUnitHalfStep = 0.0005;
  // Sets the smallest pitch that replaces an unusable one: a thousandth of 1.0 is 0.001, and 2.5 /
  // 0.001 gives the 2500 steps of three rows.
  gWorkPitch = 1.0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gMovePitch = c.movePitch;
    double start[3] = {0, 0, 0}, end[3] = {c.length, 0, 0}, delta[3] = {c.length, 0, 0};
    SetLine(start, end);
    MoveStepPlan plan;
    EXPECT_EQ(PlanMoveSteps(delta, &plan), c.steps);
    // The count is both returned and stored in the plan, and the two must agree, also for the move
    // that gets no steps.
    EXPECT_EQ(plan.count, c.steps);
  }
}

TEST_F(RunStepsTest, LineStepsEndExactlyOnTheEndPoint) {
  double start[3] = {1.0, 2.0, -1.0}, end[3] = {1.0 + 10.5, 2.0, -1.0}, delta[3] = {10.5, 0, 0};
  SetLine(start, end);
  MoveStepPlan plan;
  ASSERT_EQ(PlanMoveSteps(delta, &plan), 11);
  // The length is shared out evenly, about 0.9545 mm for each of the 11 steps, instead of ten full
  // steps and a short rest.
  EXPECT_DOUBLE_EQ(plan.stepLength, 10.5 / 11);
  double p[3];
  ComputeStepPoint(&plan, 1, p);
  EXPECT_DOUBLE_EQ(p[0], 1.0 + 10.5 / 11);
  EXPECT_DOUBLE_EQ(p[1], 2.0);
  ComputeStepPoint(&plan, 11, p);
  // Compared without tolerance: the last step must give the stored end point itself, not a sum of
  // increments that may be off by rounding.
  EXPECT_EQ(p[0], end[0]);
  EXPECT_EQ(p[2], end[2]);
}

TEST_F(RunStepsTest, ClockwiseSpiralArcStepsWithNegativeAnglesAndInterpolatedRadius) {
  // Quarter arc about the origin from (10, 0), radius 10 growing to 12.
  CurrentMove &m = gCurrentMove;
  m.motion = MOTION_CW;
  m.machineStart[0] = 10.0;
  m.machineEnd[1] = -12.0;
  m.startDir[0] = 1.0;
  m.startRadius = 10.0;
  m.endRadius = 12.0;
  m.sweep = kPi / 2;
  m.length = 11.0 * kPi / 2;  // 17.28: 18 steps at pitch 1
  double delta[3] = {-10.0, -12.0, 0.0};
  MoveStepPlan plan;
  ASSERT_EQ(PlanMoveSteps(delta, &plan), 18);
  // The sweep is stored positive, so the minus sign comes from the clockwise motion: (pi / 2) / 18
  // is pi / 36, or 5 degrees a step.
  EXPECT_DOUBLE_EQ(plan.angleStep, -kPi / 36);
  double p[3];
  ComputeStepPoint(&plan, 9, p);  // angle -45 degrees, radius 11
  EXPECT_NEAR(p[0], 11.0 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(p[1], -11.0 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(p[2], 0.0, 1e-12);
  ComputeStepPoint(&plan, 18, p);
  EXPECT_EQ(p[1], -12.0);
}

// Only the plan is checked here, so the end points can stay at zero. The five steps share the
// sweep and the rise alike: 1.0 / 5 = 0.2 and 4.0 / 5 = 0.8.
TEST_F(RunStepsTest, HelicalArcLengthCountsTheNormalTravel) {
  CurrentMove &m = gCurrentMove;
  m.motion = MOTION_CCW;
  m.length = 3.0;
  m.sweep = 1.0;
  double delta[3] = {0.0, 0.0, 4.0};  // sqrt(3^2 + 4^2) = 5
  MoveStepPlan plan;
  ASSERT_EQ(PlanMoveSteps(delta, &plan), 5);
  EXPECT_DOUBLE_EQ(plan.angleStep, 0.2);
  EXPECT_DOUBLE_EQ(plan.increment[2], 0.8);
}

TEST_F(RunStepsTest, HelicalArcInARotatedPlaneRisesAlongItsNormal) {
  // A quarter of radius 10 about the origin, from (10, 0, 0) to (0, 10, 4),
  // under a G68 rotation: L = sqrt((5 pi)^2 + 4^2) = 16.21, 17 steps.
  CurrentMove &m = gCurrentMove;
  gRotationState = 2;
  m.motion = MOTION_CCW;
  m.machineStart[0] = 10.0;
  m.machineEnd[1] = 10.0;
  m.machineEnd[2] = 4.0;
  m.startDir[0] = 1.0;
  m.arcPerpDir[1] = 1.0;
  m.arcNormal[2] = 1.0;
  m.startRadius = m.endRadius = 10.0;
  m.sweep = kPi / 2;
  m.length = 5.0 * kPi;
  double delta[3] = {-10.0, 10.0, 4.0};
  MoveStepPlan plan;
  ASSERT_EQ(PlanMoveSteps(delta, &plan), 17);
  double p[3];
  // After one of 17 steps the angle is (pi / 2) / 17 = pi / 34 and the height 4 / 17, so turn and
  // rise advance together.
  ComputeStepPoint(&plan, 1, p);
  EXPECT_NEAR(p[0], 10.0 * std::cos(kPi / 34), 1e-12);
  EXPECT_NEAR(p[1], 10.0 * std::sin(kPi / 34), 1e-12);
  EXPECT_NEAR(p[2], 4.0 / 17, 1e-12);
  ComputeStepPoint(&plan, 17, p);
  EXPECT_EQ(p[2], 4.0);
}

TEST_F(RunStepsTest, LimitLogLines) {
  struct Case {
    int side;
    const char *text;
  } cases[] = {
      {CUT_SIDE_UP, "12:X1.000000Y2.000000Z3.000000:0.500000(U)\n"},
      {CUT_SIDE_VERTICAL, "12:X1.000000Y2.000000Z3.000000:0.500000(V)\n"},
      {CUT_SIDE_DOWN, "12:X1.000000Y2.000000Z3.000000:0.500000(D)\n"},
      {CUT_SIDE_MIXED, "12:X1.000000Y2.000000Z3.000000:0.500000(A)\n"},
  };
  double p[3] = {1, 2, 3};
  for (const Case &c : cases) {
    char line[128];
    // The return value is the number of characters without the terminating null, 43 for each of
    // these lines.
    EXPECT_EQ(FormatLimitLogLine(line, sizeof line, 12, p, 0.5, c.side), (int)strlen(c.text));
    EXPECT_STREQ(line, c.text);
  }
  // Ten bytes cannot hold the 43 characters, and the result must then be -1 rather than the length
  // of a shortened line.
  char small[10];
  EXPECT_EQ(FormatLimitLogLine(small, sizeof small, 12, p, 0.5, CUT_SIDE_UP), -1);
}

// An arbor hit gives the check status even with the rapid check off. A rapid that cuts or touches
// the clearance needs gRapidCutCheck set for that; a feed that cuts is plain cutting whatever the
// setting.
TEST_F(RunStepsTest, StepStatus) {
  struct Case {
    const char *name;
    int motion;
    int cut;
    int clearance;
    int arborHit;
    int rapidCheck;
    int status;
  } cases[] = {
      {"feed through air", MOTION_LINE, 0, 0, 0, 0, CUT_STATUS_AIR_FEED},
      {"rapid through air", MOTION_RAPID, 0, 0, 0, 1, CUT_STATUS_IDLE},
      {"feed that cuts", MOTION_LINE, 1, 0, 0, 1, CUT_STATUS_CUTTING},
      {"arbor hit", MOTION_LINE, 1, 0, 1, 0, CUT_STATUS_CHECK},
      {"rapid that cuts with the rapid check", MOTION_RAPID, 1, 0, 0, 1, CUT_STATUS_CHECK},
      {"rapid that cuts without the check", MOTION_RAPID, 1, 0, 0, 0, CUT_STATUS_CUTTING},
      {"rapid touching the clearance", MOTION_RAPID, 0, 1, 0, 1, CUT_STATUS_CHECK},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gCurrentMove.motion = c.motion;
    // The feed is the same in each row, rapids included, so the motion alone separates feeding
    // through air from idling.
    gCurrentMove.feed = 100.0;
    gMoveCutSomething = c.cut;
    gClearanceResult = c.clearance;
    gArborHit = c.arborHit;
    gRapidCutCheck = c.rapidCheck;
    EXPECT_EQ(ClassifyCutStep(), c.status);
  }
}

}  // namespace
