// Shared set-up of the move generator tests: a reset interpreter at the
// origin, an NC program written to a file and run through NextMove and
// AdvanceBlockPosition as the run loop does, collecting the moves that the
// run loop would process (with "PRE READ", not the look-ahead's calls that
// hand out no move).
#ifndef PAXLOM_TESTS_NC_MOVE_TEST_SUPPORT_H
#define PAXLOM_TESTS_NC_MOVE_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "defs/define_settings.h"
#include "interp_test_support.h"
#include "nc/comp_lookahead.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nurbs.h"

// One elementary move as it lands on the work: the machine end plus the
// active work offset; for an arc also its start radius and sweep, compared
// when the expected move gives a radius.
struct Move {
  int motion;
  double x, y, z;
  double radius = 0, sweep = 0;
  double feed = 0;    // compared when given
  double length = 0;  // a NURBS curve's measured length, compared when given
};

class MoveTest : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    gMovePitch = 1.0;
    ResetMoveGenState();
  }
  void TearDown() override {
    ResetMoveGenState();
    ResetDefineSettingsState();
    InterpTest::TearDown();
  }
  void StartRun(const std::string &controller) {
    Controller(controller);
    ResetMoveGenState();
  }
  // Runs the program to its end; moves the run loop cuts nothing of (a line
  // shorter than half the NC increment, an arc of length 0) are left out.
  // At most 2000 calls, so a generator that never ends fails instead of
  // hanging. largestBuffer: the most blocks the look-ahead held; wordTrace:
  // the M codes of each call as the run loop gets them ("M08 ") and "| " for
  // each move kept.
  std::vector<Move> RunProgram(const std::string &program) {
    std::vector<Move> moves;
    largestBuffer = 0;
    wordTrace.clear();
    OpenNc(program);
    for (int call = 0; call < 2000 && gProgramEndState != 2 && !gNcErrorCode; call++) {
      NextMove();
      if (gPreReadBuffer.count > largestBuffer) largestBuffer = gPreReadBuffer.count;
      for (int32_t i = 0; i < gBlockMCodeCount; i++) wordTrace += "M" + std::to_string(gBlockMCodes[i]) + " ";
      if (!gStartCodeSeen || gStartCodeBlock || (gPreReadBlocks > 0 && HasPendingCompSegmentsAtEnd())) continue;
      AdvanceBlockPosition();
      const CurrentMove &mv = gCurrentMove;
      const int arc = mv.motion == MOTION_CW || mv.motion == MOTION_CCW;
      double d2 = 0;
      for (int a = 0; a < 3; a++) d2 += (mv.machineEnd[a] - mv.machineStart[a]) * (mv.machineEnd[a] - mv.machineStart[a]);
      for (int a = 0; a < 3; a++) gControlPoint[a] = mv.machineEnd[a];
      // A curve is cut whatever its ends (a closed one ends where it began).
      const int curve = mv.motion == MOTION_NURBS;
      if (arc ? mv.length == 0 : !curve && d2 < gUnitHalfStep * gUnitHalfStep) continue;
      wordTrace += "| ";
      moves.push_back({mv.motion, mv.machineEnd[0] + gActiveWorkOffset[0], mv.machineEnd[1] + gActiveWorkOffset[1],
                       mv.machineEnd[2] + gActiveWorkOffset[2], arc ? mv.startRadius : 0.0, arc ? mv.sweep : 0.0,
                       mv.feed, curve ? MeasureNurbsCurve() : 0.0});
    }
    EXPECT_EQ(gProgramEndState, 2) << "the program did not end";
    return moves;
  }
  static void ExpectMoves(const std::vector<Move> &got, const std::vector<Move> &want, double tolerance = 1e-9) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
      SCOPED_TRACE("move " + std::to_string(i + 1));
      EXPECT_EQ(got[i].motion, want[i].motion);
      EXPECT_NEAR(got[i].x, want[i].x, tolerance);
      EXPECT_NEAR(got[i].y, want[i].y, tolerance);
      EXPECT_NEAR(got[i].z, want[i].z, tolerance);
      if (want[i].radius != 0) {
        EXPECT_NEAR(got[i].radius, want[i].radius, tolerance);
        EXPECT_NEAR(got[i].sweep, want[i].sweep, tolerance);
      }
      if (want[i].feed != 0) {
        EXPECT_NEAR(got[i].feed, want[i].feed, tolerance);
      }
      if (want[i].length != 0) {
        EXPECT_NEAR(got[i].length, want[i].length, tolerance);
      }
    }
  }
  int largestBuffer = 0;
  std::string wordTrace;
};

#endif
