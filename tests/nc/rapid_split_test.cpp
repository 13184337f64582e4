// Rapid splitting by G00MODE: the ASYNC2 time profile, its guard against
// rates, accelerations and pitches that would divide by zero, and the cases
// that leave a rapid whole.
#include <cmath>

#include "defs/controller.h"
#include "defs/machine.h"
#include "mainwnd/run_driver.h"
#include "move_test_support.h"

namespace {
const char kAsync2[] = "DECIMAL POINT=NORMAL\nG00MODE=ASYNC2\n";

// X: 6000 mm/min and 0.1 G give v = 100 mm/s, a = 100 mm/s^2; 100 mm is a
// triangle of T = 2 s. Y: 10 mm is a triangle of T = 2 sqrt(0.1) s, so at
// t = 0.5 s it is decelerating: 10 - a (T - t)^2 / 2.
const double kYAtHalfSecond = 10 - 50 * std::pow(2 * std::sqrt(0.1) - 0.5, 2);
}  // namespace

TEST_F(MoveTest, Async2FollowsTheSlowestAxisProfile) {
  StartRun(kAsync2);
  for (int a = 0; a < 3; a++) {
    gRapidRate[a] = 6000;
    gRapidAccel[a] = 0.1f;
  }
  gMovePitch = 25;  // 100 / 25: four time steps of 0.5 s
  ExpectMoves(RunProgram("G00 X100. Y10.\n"),
              {{0, 12.5, kYAtHalfSecond, 0}, {0, 50, 10, 0}, {0, 87.5, 10, 0}, {0, 100, 10, 0}}, 1e-6);
}

TEST_F(MoveTest, Async2WithoutUsableRatesUsesTheReaderDefaults) {
  StartRun(kAsync2);
  gRapidRate[0] = 6000;
  gRapidAccel[0] = -1;  // taken as the default 0.1 G
  gRapidRate[1] = 0;    // taken as 10000 mm/min: 10 mm stay a triangle of 2 sqrt(0.1) s
  gRapidAccel[1] = 0.1f;
  gMovePitch = 25;
  ExpectMoves(RunProgram("G00 X100. Y10.\n"),
              {{0, 12.5, kYAtHalfSecond, 0}, {0, 50, 10, 0}, {0, 87.5, 10, 0}, {0, 100, 10, 0}}, 1e-6);

  // PITCH(MOVE) 0 is taken as 1 mm: 100 steps, the 50th at t = 1 s.
  ResetInterp();
  StartRun(kAsync2);
  gRapidRate[0] = 6000;
  gRapidRate[1] = 6000;
  gMovePitch = 0;
  std::vector<Move> moves = RunProgram("G00 X100. Y10.\n");
  ASSERT_EQ(moves.size(), 100u);
  EXPECT_NEAR(moves[49].x, 50, 1e-9);
  EXPECT_NEAR(moves[49].y, 10, 1e-9);
  EXPECT_DOUBLE_EQ(moves[99].x, 100);
}

TEST_F(MoveTest, RapidsLeftWhole) {
  struct Case {
    const char *name;
    int mode;
    double end[3];
    float rateZ;  // X and Y run at 10000
    int runMode, pathLine;
    int count;
  } cases[] = {
      {"LINE", G00_MODE_LINE, {10, 20, 5}, 10000, 0, 0, 0},
      {"ASYNC1 one axis", G00_MODE_ASYNC1, {0, 0, 5}, 10000, 0, 0, 0},
      {"ASYNC1 two equal, third still", G00_MODE_ASYNC1, {0, 7, 7}, 10000, 0, 0, 0},
      {"ASYNC1 three equal", G00_MODE_ASYNC1, {7, 7, 7}, 10000, 0, 0, 0},
      {"ASYNC1 path display with G00PATH LINE", G00_MODE_ASYNC1, {10, 20, 5}, 10000, 4, 1, 0},
      {"ASYNC1 cutting run ignores G00PATH", G00_MODE_ASYNC1, {10, 20, 5}, 10000, 1, 1, 3},
      {"ASYNC2 one axis", G00_MODE_ASYNC2, {100, 0, 0}, 10000, 0, 0, 0},
      {"ASYNC2 X = Y, Z still, same dynamics", G00_MODE_ASYNC2, {50, 50, 0}, 5000, 0, 0, 0},
      {"ASYNC2 X = Y, Z moving, all the same", G00_MODE_ASYNC2, {50, 50, 10}, 10000, 0, 0, 0},
      {"ASYNC2 X = Y, Z moving at another rate", G00_MODE_ASYNC2, {50, 50, 10}, 5000, 0, 0, 50},
      {"ASYNC2 Y = Z, same dynamics", G00_MODE_ASYNC2, {0, 30, 30}, 10000, 0, 0, 0},
      {"ASYNC2 Y = Z, Z slower", G00_MODE_ASYNC2, {0, 30, 30}, 5000, 0, 0, 30},
      {"UNKNOWN one axis", G00_MODE_UNKNOWN, {10, 0, 0}, 10000, 0, 0, 0},
      {"UNKNOWN X and Z, nothing above", G00_MODE_UNKNOWN, {10, 0, 5}, 10000, 0, 0, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetMachineState();
    gRapidRate[2] = c.rateZ;
    gRunMode = c.runMode;
    gG00PathLine = c.pathLine;
    gMovePitch = 1.0;
    const double start[3] = {0, 0, 0};
    int32_t count = -1;
    SplitRapidMove(c.mode, start, c.end, &count, gRapidSplitList.points);
    EXPECT_EQ(count, c.count);
  }
  gRunMode = 0;
  gG00PathLine = 0;
}

TEST_F(MoveTest, DataCheckDoesNotSplit) {
  StartRun("DECIMAL POINT=NORMAL\nG00MODE=ASYNC1\n");
  gDataCheckMode = 1;
  ExpectMoves(RunProgram("G00 X10. Y20. Z5.\n"), {{0, 10, 20, 5}});
}
