// Cutter radius compensation against programs whose moves were worked out by
// hand: squares with inside and outside corners, a pocket with arcs, corners
// of every kind (line and arc, arc and line, arc and arc, sharper than a
// right angle), G39, start-up and cancel ("ONLY G40" OFFSET and RESET, the
// end of the text), held-back tool-axis moves and the offset alarm. Every
// program runs in the three planes, without and with "PRE READ", and must
// give the same moves on both roads. Also the plane geometry on its own, the
// offset of single elements, the alarm list and what the look-ahead shows
// the stop test.
#include <array>
#include <cmath>
#include <cstring>

#include "move_test_support.h"
#include "reports_test_support.h"  // ReadReportFile
#include "nc/alarms.h"
#include "nc/block_filter.h"
#include "nc/comp_lookahead.h"
#include "nc/compensation.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kRoot5 = 2.2360679774997896964;
const char kNormal[] = "DECIMAL POINT=NORMAL\nMEMORY D1=5.\n";

// Programs are written for a plane: $g its G code, $a and $b its first and
// second axis letters, $i and $j their arc letters, $n the letter of the
// normal axis. Expected moves give (a, b, n).
struct Plane {
  const char *g;
  char a, b, n, i, j;
  int axisA, axisB, axisN;
};
const Plane kPlanes[] = {
    {"G17", 'X', 'Y', 'Z', 'I', 'J', 0, 1, 2},
    {"G18", 'Z', 'X', 'Y', 'K', 'I', 2, 0, 1},
    {"G19", 'Y', 'Z', 'X', 'J', 'K', 1, 2, 0},
};

std::string InPlane(const char *text, const Plane &p) {
  std::string out;
  for (const char *c = text; *c; c++) {
    if (*c != '$' || !c[1]) {
      out += *c;
      continue;
    }
    c++;
    switch (*c) {
      case 'g': out += p.g; break;
      case 'a': out += p.a; break;
      case 'b': out += p.b; break;
      case 'n': out += p.n; break;
      case 'i': out += p.i; break;
      case 'j': out += p.j; break;
      default: out += '$', out += *c;
    }
  }
  return out;
}

std::vector<Move> ToMachine(const std::vector<Move> &planeMoves, const Plane &p) {
  std::vector<Move> out;
  for (Move m : planeMoves) {
    double xyz[3];
    xyz[p.axisA] = m.x;
    xyz[p.axisB] = m.y;
    xyz[p.axisN] = m.z;
    m.x = xyz[0], m.y = xyz[1], m.z = xyz[2];
    out.push_back(m);
  }
  return out;
}

struct CompCase {
  const char *name;
  const char *controller;  // added to kNormal
  const char *program;
  std::vector<Move> moves;  // (a, b, n)
};

// D1 = 5: G41 offsets by +5 (left of the travel), G42 by -5. A line's offset
// is (-db, da) * 5 / |(da, db)|; every corner below is taken by hand from the
// corner rules (classification by the cross product of the directions at the
// corner, intersection for inside corners, tangent points for outside ones).
const std::vector<CompCase> &CompCases() {
  static const std::vector<CompCase> cases = {
      // Inside corners on every side, joined at the intersections; the
      // start-up ends at the offset start of the first side, the cancel runs
      // from the last offset end to the programmed point.
      {"counter-clockwise square with G41", "",
       "$g G00 $a20. $b20.\nG41 D1 G01 $a0 $b0 F100\n$a100.\n$b100.\n$a0\n$b0\n$a10.\nG40 $a20. $b20.\n",
       {{0, 20, 20, 0}, {1, 0, 5, 0}, {1, 95, 5, 0}, {1, 95, 95, 0}, {1, 5, 95, 0}, {1, 5, 5, 0}, {1, 10, 5, 0},
        {1, 20, 20, 0}}},
      // Outside right angles: one point at P1 + tan(45 deg) t1 each.
      {"clockwise square with G41", "",
       "$g G00 $a-20. $b-20.\nG41 D1 G01 $a0 $b0 F100\n$b100.\n$a100.\n$b0\n$a0\n$b10.\nG40 $a-20. $b-20.\n",
       {{0, -20, -20, 0}, {1, -5, 0, 0},   {1, -5, 100, 0}, {1, -5, 105, 0}, {1, 0, 105, 0},  {1, 100, 105, 0},
        {1, 105, 105, 0}, {1, 105, 100, 0}, {1, 105, 0, 0},  {1, 105, -5, 0}, {1, 100, -5, 0}, {1, 0, -5, 0},
        {1, -5, -5, 0},   {1, -5, 0, 0},    {1, -5, 10, 0},  {1, -20, -20, 0}}},
      // Tangent lines and arcs meet without a corner; the concave arcs
      // (radius 10 - 5) run at 1000 * 5 / 10.
      {"pocket with rounded corners", "",
       "$g G00 $a50. $b50.\nG41 D1 G01 $a50. $b0 F1000\n$a90.\nG03 $a100. $b10. $i0 $j10.\nG01 $b90.\n"
       "G03 $a90. $b100. $i-10. $j0\nG01 $a10.\nG03 $a0 $b90. $i0 $j-10.\nG01 $b10.\nG03 $a10. $b0 $i10. $j0\n"
       "G01 $a50.\nG40 $a50. $b50.\n",
       {{0, 50, 50, 0},
        {1, 50, 5, 0},
        {1, 90, 5, 0},
        {3, 95, 10, 0, 5, kPi / 2, 500},
        {1, 95, 90, 0},
        {3, 90, 95, 0, 5, kPi / 2, 500},
        {1, 10, 95, 0},
        {3, 5, 90, 0, 5, kPi / 2, 500},
        {1, 5, 10, 0},
        {3, 10, 5, 0, 5, kPi / 2, 500},
        {1, 50, 5, 0, 0, 0, 1000},
        {1, 50, 50, 0}}},
      {"pocket with CONCAVE-ARC FEED KEEP", "CONCAVE-ARC FEED=KEEP\n",
       "$g G00 $a50. $b50.\nG41 D1 G01 $a50. $b0 F1000\n$a90.\nG03 $a100. $b10. $i0 $j10.\nG01 $b90.\n"
       "G40 $a50. $b50.\n",
       {{0, 50, 50, 0}, {1, 50, 5, 0}, {1, 90, 5, 0}, {3, 95, 10, 0, 5, kPi / 2, 1000}, {1, 95, 90, 0},
        {1, 50, 50, 0}}},
      // The line y = 5 crosses the offset arc (centre (40, 0), radius 15) at
      // x = 40 -+ sqrt(200); the meeting nearer the corner is taken. The arc
      // then ends on an outside corner with the line back along b = 0.
      {"line into an arc inside, the arc into a line outside", "",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a60.\nG03 $a20. $b0 $i-20. $j0\nG01 $a0\nG40 $a-10.\n",
       {{0, -10, 0, 0},
        {1, 0, 5, 0},
        {1, 40 + std::sqrt(200.0), 5, 0},
        {3, 25, 0, 0, 15, kPi - std::asin(1.0 / 3), 75},
        {1, 25, -5, 0},
        {1, 20, -5, 0},
        {1, 0, -5, 0},
        {1, -10, 0, 0}}},
      // G42: the clockwise arc about (10, 0) shrinks to radius 5, the
      // counter-clockwise one about (20, 10) grows to 15; they meet at
      // (10 - 5/sqrt2, 5/sqrt2), half-way along the first. The second then
      // meets the line b = 5 at a = 20 + sqrt(200): 135 degrees of it are left.
      {"arc into arc inside, arc into line inside (G42)", "",
       "$g G00 $a-10. $b0\nG42 D1 G01 $a0 $b0 F100\nG02 $a10. $b10. $i10. $j0\nG03 $a30. $b10. $i10. $j0\n"
       "G01 $a40.\nG40 $a50.\n",
       {{0, -10, 0, 0},
        {1, 5, 0, 0},
        {2, 10 - 5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0, 5, kPi / 4, 50},
        {3, 20 + std::sqrt(200.0), 5, 0, 15, 3 * kPi / 4, 100},
        {1, 40, 5, 0},
        {1, 50, 10, 0}}},
      // Turning back by more than a right angle: two points, P1 + t1 and
      // P2 - t2, with the second side's offset (sqrt5, -2 sqrt5).
      {"sharp outside corner", "",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a100.\n$a0 $b-50.\nG40 $a-10.\n",
       {{0, -10, 0, 0},
        {1, 0, 5, 0},
        {1, 100, 5, 0},
        {1, 105, 5, 0},
        {1, 100 + 3 * kRoot5, -kRoot5, 0},
        {1, 100 + kRoot5, -2 * kRoot5, 0},
        {1, kRoot5, -50 - 2 * kRoot5, 0},
        {1, -10, -50, 0}}},
      {"G39 rounds an outside corner", "",
       "$g G00 $a0 $b-20.\nG41 D1 G01 $a0 $b0 F100\n$b100.\nG39\n$a100.\nG40 $b120.\n",
       {{0, 0, -20, 0}, {1, -5, 0, 0}, {1, -5, 100, 0}, {2, 0, 105, 0, 5, kPi / 2}, {1, 100, 105, 0},
        {1, 100, 120, 0}}},
      // The G41 block does not move in the plane: the first move in the
      // plane is the start-up element; the tool-axis moves before it, the
      // G41 block's own among them, run first and where they are.
      {"tool-axis blocks after a G41 block without motion", "",
       "$g G00 $a-10. $b0 $n10.\nG41 D1\nG00 $n5.\nG01 $n-2. F100\n$a50.\n$b50.\nG40 $a-10.\n",
       {{0, -10, 0, 10}, {0, -10, 0, 5}, {1, -10, 0, -2}, {1, 45, 0, -2}, {1, 45, 50, -2}, {1, -10, 50, -2}}},
      {"G41 in a block that moves only on the tool axis", "",
       "$g G00 $a-10. $b0 $n10.\nG41 D1 G00 $n-2.\nG01 $a50. F100\n$b50.\nG40 $a-10.\n",
       {{0, -10, 0, 10}, {0, -10, 0, -2}, {1, 45, 0, -2}, {1, 45, 50, -2}, {1, -10, 50, -2}}},
      // A tool-axis block between two sides: it follows the first side, and
      // the corner is made at its height.
      {"tool-axis block at an outside corner", "",
       "$g G00 $a0 $b-20.\nG41 D1 G01 $a0 $b0 F100\n$b100.\n$n-3.\n$a100.\nG40 $b120.\n",
       {{0, 0, -20, 0},
        {1, -5, 0, 0},
        {1, -5, 100, 0},
        {1, -5, 100, -3},
        {1, -5, 105, -3},
        {1, 0, 105, -3},
        {1, 100, 105, -3},
        {1, 100, 120, -3}}},
      // Held back, a tool-axis block keeps its own feed: the plunge after a
      // rapid start-up runs at F50, the step down at F20 (not at the F100
      // of the side before it); the corner after it and the next side take
      // the F20 in force.
      {"tool-axis blocks with feeds of their own", "",
       "$g G00 $a0 $b-20. $n5.\nG41 D1 G00 $a0 $b0\nG01 $n-2. F50\n$b100. F100\n$n-4. F20\n$a100.\nG40 $b120.\n",
       {{0, 0, -20, 5},
        {0, -5, 0, 5},
        {1, -5, 0, -2, 0, 0, 50},
        {1, -5, 100, -2, 0, 0, 100},
        {1, -5, 100, -4, 0, 0, 20},
        {1, -5, 105, -4, 0, 0, 20},
        {1, 0, 105, -4, 0, 0, 20},
        {1, 100, 105, -4, 0, 0, 20},
        {1, 100, 120, -4, 0, 0, 20}}},
      // Twelve tool-axis blocks at a corner: the list holds ten, its last
      // entry ends at the last block's height; the corner is made there.
      {"more tool-axis blocks than the list holds", "",
       "$g G00 $a0 $b-20.\nG41 D1 G01 $a0 $b0 F100\n$b100.\n$n-1.\n$n-2.\n$n-3.\n$n-4.\n$n-5.\n$n-6.\n$n-7.\n"
       "$n-8.\n$n-9.\n$n-10.\n$n-11.\n$n-12.\n$a100.\nG40 $b120.\n",
       {{0, 0, -20, 0},
        {1, -5, 0, 0},
        {1, -5, 100, 0},
        {1, -5, 100, -1},
        {1, -5, 100, -2},
        {1, -5, 100, -3},
        {1, -5, 100, -4},
        {1, -5, 100, -5},
        {1, -5, 100, -6},
        {1, -5, 100, -7},
        {1, -5, 100, -8},
        {1, -5, 100, -9},
        {1, -5, 100, -12},
        {1, -5, 105, -12},
        {1, 0, 105, -12},
        {1, 100, 105, -12},
        {1, 100, 120, -12}}},
      // ONLY G40 OFFSET: the cancel waits for the next move in the plane
      // (a rapid here); the tool-axis block before it is held back.
      {"G40 alone with ONLY G40 OFFSET", "",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a50.\nG40\nG00 $n10.\n$a-10. $b-10.\n",
       {{0, -10, 0, 0}, {1, 0, 5, 0}, {1, 50, 5, 0}, {0, 50, 5, 10}, {0, -10, -10, 10}}},
      // ONLY G40 RESET: the G40 block itself cancels, back to the
      // programmed point; the blocks after it are not compensated.
      {"G40 alone with ONLY G40 RESET", "ONLY G40=RESET\n",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a50.\nG40\nG00 $n10.\n$a-10. $b-10.\n",
       {{0, -10, 0, 0}, {1, 0, 5, 0}, {1, 50, 5, 0}, {1, 50, 0, 0}, {0, 50, 0, 10}, {0, -10, -10, 10}}},
      // The text ends with compensation on: the element read ahead is
      // still cut, and the tool stays offset.
      {"end of the program without G40", "",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a50.\nM30\n",
       {{0, -10, 0, 0}, {1, 0, 5, 0}, {1, 50, 5, 0}}},
      {"G40 and the end of the program with ONLY G40 OFFSET", "",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a50.\nG40\nM30\n",
       {{0, -10, 0, 0}, {1, 0, 5, 0}, {1, 50, 5, 0}, {1, 50, 0, 0}}},
      // G52 while compensation runs: the elements still to come are
      // re-expressed in the new frame, so on the work the path is that of
      // the same contour without the shift.
      {"G52 between two sides", "",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a50.\nG52 $a10.\n$b50.\nG40 $a-10.\n",
       {{0, -10, 0, 0}, {1, 0, 5, 0}, {1, 45, 5, 0}, {1, 45, 50, 0}, {1, 0, 50, 0}}},
      // G92 read one block ahead of the tool: the words name the programmed
      // point (50, 0), not the point the tool has reached, so on the work the
      // path is that of the same square without the shift.
      {"G92 between two sides", "",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a50.\nG92 $a0 $b0\n$b50.\n$a-50.\nG40 $a-60.\n",
       {{0, -10, 0, 0}, {1, 0, 5, 0}, {1, 45, 5, 0}, {1, 45, 45, 0}, {1, 0, 45, 0}, {1, -10, 50, 0}}},
      // The same at an outside corner whose points are still to come, with a
      // tool-axis block after the G92: the programmed point is (100, 100).
      {"G92 at an outside corner", "",
       "$g G00 $a-20. $b-20.\nG41 D1 G01 $a0 $b0 F100\n$b100.\n$a100.\nG92 $a0 $b0\n$n-2.\n$b-100.\n$a-100.\n"
       "G40 $a-120. $b-120.\n",
       {{0, -20, -20, 0},
        {1, -5, 0, 0},
        {1, -5, 100, 0},
        {1, -5, 105, 0},
        {1, 0, 105, 0},
        {1, 100, 105, 0},
        {1, 100, 105, -2},
        {1, 105, 105, -2},
        {1, 105, 100, -2},
        {1, 105, 0, -2},
        {1, 105, -5, -2},
        {1, 100, -5, -2},
        {1, 0, -5, -2},
        {1, -20, -20, -2}}},
      // A G28 on the tool axis alone is a tool-axis move in two legs: held
      // back like one, after a G40 of its own as between two sides, so the
      // tool leaves the contour before the cancel (and the next tool's
      // first move) comes. Reference point at 300; without one, the run's
      // start point (0).
      {"G40 alone, then G91 G28 on the tool axis", "MEMORY REF-PT1=(300.,300.,300.)\n",
       "$g G00 $a-10. $b0 $n10.\nG41 D1 G01 $a0 $b0 F100\n$a50.\n$b50.\nG40\nG91 G28 $n0.\nG90 G00 $a-10. $b-10.\n",
       {{0, -10, 0, 10}, {1, 0, 5, 10}, {1, 45, 5, 10}, {1, 45, 50, 10}, {0, 45, 50, 300}, {0, -10, -10, 300}}},
      {"G28 on the tool axis between two sides", "",
       "$g G00 $a-10. $b0 $n10.\nG41 D1 G01 $a0 $b0 F100\n$a50.\nG28 $n20.\n$b50.\nG40 $a-10.\n",
       {{0, -10, 0, 10}, {1, 0, 5, 10}, {1, 45, 5, 10}, {0, 45, 5, 20}, {0, 45, 5, 0}, {1, 45, 50, 0}, {1, -10, 50, 0}}},
      // The short second side lies inside the offset: no intersection within
      // both, so a line joins P1 (50, 5) to P2 (45, 0).
      {"inside corner whose offsets do not meet", "",
       "$g G00 $a-10. $b0\nG41 D1 G01 $a0 $b0 F100\n$a50.\n$b2.\nG40 $a60.\n",
       {{0, -10, 0, 0}, {1, 0, 5, 0}, {1, 50, 5, 0}, {1, 45, 0, 0}, {1, 45, 2, 0}, {1, 60, 2, 0}}},
  };
  return cases;
}

}  // namespace

TEST_F(MoveTest, CompensatedCorpusInEveryPlaneWithAndWithoutPreRead) {
  for (const CompCase &c : CompCases()) {
    for (const Plane &p : kPlanes) {
      for (int preRead = 0; preRead < 2; preRead++) {
        SCOPED_TRACE(std::string(c.name) + " in " + p.g + (preRead ? " with PRE READ" : ""));
        ResetInterp();
        StartRun(std::string(kNormal) + (preRead ? "PRE READ=NEW\n" : "") + c.controller);
        ExpectMoves(RunProgram(InPlane(c.program, p)), ToMachine(c.moves, p), 1e-6);
        EXPECT_EQ(gNcErrorCode, 0);
        EXPECT_EQ(gCompState, 0);
        EXPECT_EQ(gPreReadBuffer.count, 0);
        if (preRead) {
          EXPECT_GT(largestBuffer, 0);
        }
      }
    }
  }
}

// A G92 read while compensation runs changes the frame, not where the tool
// is: every move starts on the work where the one before it ended.
TEST_F(MoveTest, G92UnderCompensationLeavesTheToolWhereItIs) {
  for (int preRead = 0; preRead < 2; preRead++) {
    SCOPED_TRACE(preRead ? "PRE READ" : "one block ahead");
    ResetInterp();
    StartRun(std::string(kNormal) + (preRead ? "PRE READ=NEW\n" : ""));
    OpenNc("G00 X-10. Y0\nG41 D1 G01 X0 Y0 F100\nX50.\nG92 X0 Y0\nY50.\nX-50.\nG40 X-60.\n");
    double last[3] = {0, 0, 0};
    int moves = 0;
    for (int call = 0; call < 200 && gProgramEndState != 2 && !gNcErrorCode; call++) {
      NextMove();
      if (preRead && HasPendingCompSegmentsAtEnd()) continue;
      AdvanceBlockPosition();
      const CurrentMove &mv = gCurrentMove;
      for (int a = 0; a < 3; a++) {
        EXPECT_NEAR(mv.machineStart[a] + gActiveWorkOffset[a], last[a], 1e-9) << "call " << call << " axis " << a;
        last[a] = mv.machineEnd[a] + gActiveWorkOffset[a];
        gControlPoint[a] = mv.machineEnd[a];
      }
      moves++;
    }
    EXPECT_EQ(gProgramEndState, 2);
    EXPECT_GE(moves, 6);
  }
}

// G40, or the end of the program, before any move in the plane: nothing
// was offset, and the moves are the programmed ones on both roads.
TEST_F(MoveTest, CompensationEndedBeforeItsFirstElement) {
  const struct {
    const char *name, *tail;
    std::vector<Move> moves;
    bool cancelled;
  } cases[] = {
      {"G40", "G40\nX50.\n", {{0, -10, 0, 10}, {1, -10, 0, -2}, {1, 50, 0, -2}}, true},
      {"M30", "M30\n", {{0, -10, 0, 10}, {1, -10, 0, -2}}, false},
  };
  for (const auto &c : cases)
    for (int preRead = 0; preRead < 2; preRead++) {
      SCOPED_TRACE(std::string(c.name) + (preRead ? " with PRE READ" : " without PRE READ"));
      ResetInterp();
      StartRun(std::string(kNormal) + (preRead ? "PRE READ=NEW\n" : ""));
      ExpectMoves(RunProgram(std::string("G17 G00 X-10. Y0 Z10.\nG41 D1\nG01 Z-2. F100\n") + c.tail), c.moves, 1e-6);
      if (c.cancelled) {
        EXPECT_EQ(gCompState, 0);
      }
    }
}

// Sides of the square that come from a sub-program file (which ends without
// M99): compensation reads through the levels as the move generator does.
TEST_F(MoveTest, CompensationReadsThroughSubPrograms) {
  ASSERT_TRUE(WriteWholeFile("SIDES", "Y100.\nX0\n"));
  gNcDir[0] = 0;
  for (int preRead = 0; preRead < 2; preRead++) {
    SCOPED_TRACE(preRead ? "PRE READ" : "one block ahead");
    ResetInterp();
    StartRun(std::string(kNormal) + (preRead ? "PRE READ=NEW\n" : ""));
    ExpectMoves(RunProgram("G00 X20. Y20.\nG41 D1 G01 X0 Y0 F100\nX100.\nM98<SIDES>\nY0\nX10.\nG40 X20. Y20.\n"),
                {{0, 20, 20, 0}, {1, 0, 5, 0}, {1, 95, 5, 0}, {1, 95, 95, 0}, {1, 5, 95, 0}, {1, 5, 5, 0},
                 {1, 10, 5, 0}, {1, 20, 20, 0}},
                1e-9);
    EXPECT_EQ(gSubLevel, 0);
  }
}

// M and S words of the blocks compensation reads ahead act with their own
// block, as the run loop sees them call by call (with PRE READ the step to a
// block is where its words act): a spindle stop read with the cancel block
// is not in force under the last side, a speed read with the next side not
// under the one before, and a block without a move gets its own call, so
// every M line comes where the program has it. Events: the words a call
// gives, then its move as "line spindle speed".
TEST_F(MoveTest, WordsOfBlocksReadAheadActWithTheirBlock) {
  const struct {
    const char *name, *program;
    std::vector<std::string> events;
  } cases[] = {
      {"cancelled",
       "G17 G00 X-10. Y0 Z10. S1000 M03\nG41 D1 G01 X0 Y0 F100 M08\nX50.\nM09\nY50. S2000\nX0.\nG00 Z15.\nM05\n"
       "G40 X-20. Y-20.\nM30\n",
       {"M03 S1000", "1 on 1000", "M08", "2 on 1000", "3 on 1000", "M09", "S2000", "5 on 2000", "6 on 2000",
        "7 on 2000", "M05", "9 off 2000", "M30"}},
      // The text ends with compensation on; the tool-axis moves held back
      // and the blocks between them come after the last side.
      {"ended while on",
       "G17 G00 X-10. Y0 Z10. S1000 M03\nG41 D1 G01 Z-2. F100 M08\nX50.\nG00 Z15.\nM09\nZ20.\nM30\n",
       {"M03 S1000", "1 on 1000", "M08", "2 on 1000", "3 on 1000", "4 on 1000", "M09", "6 on 1000", "M30"}},
  };
  for (const auto &c : cases)
    for (int preRead = 0; preRead < 2; preRead++) {
      SCOPED_TRACE(std::string(c.name) + (preRead ? " with PRE READ" : " without PRE READ"));
      ResetInterp();
      StartRun(std::string(kNormal) + (preRead ? "PRE READ=NEW\n" : ""));
      OpenNc(c.program);
      std::vector<std::string> events;
      auto two = [](int v) {
        char text[16];
        snprintf(text, sizeof text, "%02d", v);
        return std::string(text);
      };
      for (int call = 0; call < 200 && gProgramEndState != 2 && !gNcErrorCode; call++) {
        NextMove();
        std::string words;
        for (int32_t i = 0; i < gBlockMCodeCount; i++) words += (words.empty() ? "M" : " M") + two(gBlockMCodes[i]);
        // The last M of the call, when the list does not end with it: a
        // block's code left over for a later one.
        const int32_t last = gNcModalState.mCode;
        if (last >= 0 && (gBlockMCodeCount == 0 || gBlockMCodes[gBlockMCodeCount - 1] != last))
          words += (words.empty() ? "last M" : " last M") + two(last);
        if (gSpindleWord) words += (words.empty() ? "S" : " S") + std::to_string(gSpindleWord);
        if (!words.empty()) events.push_back(words);
        if (HasPendingCompSegmentsAtEnd()) continue;
        const CurrentMove &mv = gCurrentMove;
        double d2 = 0;
        for (int a = 0; a < 3; a++) d2 += (mv.end[a] - mv.start[a]) * (mv.end[a] - mv.start[a]);
        if (d2 == 0) continue;
        events.push_back(std::to_string(mv.lineNo) + (gNcModalState.spindleDir == 1 ? " on " : " off ") +
                         std::to_string((int)gSpindleSpeed));
      }
      EXPECT_EQ(gProgramEndState, 2);
      EXPECT_EQ(events, c.events);
    }
}

// The checks on single elements: the offset of a line, a concave arc
// at reduced feed, and an arc that the offset turns inside out.
TEST_F(MoveTest, OffsetOfOneElement) {
  StartRun(kNormal);
  CurrentMove &mv = gCurrentMove;
  gCutterCompOffset = 5;
  // A line along +X: its offset lies 5 to the left.
  mv.motion = MOTION_LINE;
  const double s[3] = {0, 0, 0}, e[3] = {100, 0, 1};
  memcpy(mv.start, s, sizeof s);
  memcpy(mv.end, e, sizeof e);
  ComputeOffsetSegment(COMP_MODE_RUNNING);
  EXPECT_DOUBLE_EQ(gOffsetStateWork.start[1], 5);
  EXPECT_DOUBLE_EQ(gOffsetStateWork.end[0], 100);
  EXPECT_DOUBLE_EQ(gOffsetStateWork.end[1], 5);
  EXPECT_DOUBLE_EQ(gOffsetStateWork.end[2], 1);
  ComputeOffsetSegment(COMP_MODE_STARTUP);
  EXPECT_DOUBLE_EQ(gOffsetStateWork.start[1], 0);
  EXPECT_DOUBLE_EQ(gOffsetStateWork.end[1], 5);
  // At 45 degrees the offset vector is 5/sqrt2 rounded to single precision.
  const double diagonal[3] = {1, 1, 0};
  memcpy(mv.end, diagonal, sizeof diagonal);
  ComputeOffsetSegment(COMP_MODE_RUNNING);
  const double k = (double)(float)(5.0 / std::sqrt(2.0));
  EXPECT_EQ(gOffsetStateWork.start[0], -k);
  EXPECT_EQ(gOffsetStateWork.end[1], 1 + k);

  struct Case {
    const char *name;
    int motion;
    double radius, offset;
    int keepFeed, checkReverse;
    double feed;  // of the offset arc
    int error;
  } cases[] = {
      // Clockwise: the offset adds to the radius; -5 brings it to 5.
      {"concave arc R10 offset -5", MOTION_CW, 10, -5, 0, 0, 500, 0},
      {"concave arc with KEEP", MOTION_CW, 10, -5, 1, 0, 1000, 0},
      {"convex arc R10 offset +5", MOTION_CW, 10, 5, 0, 0, 1000, 0},
      // Counter-clockwise: G41 (+5) lies inside.
      {"counter-clockwise arc inside", MOTION_CCW, 10, 5, 0, 0, 500, 0},
      {"R3 offset inward by 5 with CHECK REVERSE ARC", MOTION_CW, 3, -5, 0, 1, 2000.0 / 3, NC_ERROR_REVERSE_ARC},
      {"R3 offset inward by 5 without the check", MOTION_CW, 3, -5, 0, 0, 2000.0 / 3, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gNcErrorCode = 0;
    gConcaveArcFeedAdjust = !c.keepFeed;
    gCheckReverseArc = c.checkReverse;
    gCutterCompOffset = c.offset;
    // A quarter arc about the origin from (r, 0) to (0, -r) (clockwise) or
    // (0, r) (counter-clockwise), at F1000.
    mv.motion = c.motion;
    const double sign = c.motion == MOTION_CW ? -1 : 1;
    const double st[3] = {c.radius, 0, 0}, en[3] = {0, sign * c.radius, 0}, ce[3] = {0, 0, 0};
    const double sd[3] = {1, 0, 0}, ed[3] = {0, sign, 0};
    memcpy(mv.start, st, sizeof st);
    memcpy(mv.end, en, sizeof en);
    memcpy(mv.centre, ce, sizeof ce);
    memcpy(mv.startDir, sd, sizeof sd);
    memcpy(mv.endDir, ed, sizeof ed);
    mv.startRadius = mv.endRadius = c.radius;
    mv.sweep = kPi / 2;
    mv.length = c.radius * kPi / 2;
    mv.feed = 1000;
    ComputeOffsetSegment(COMP_MODE_RUNNING);
    const double d = c.motion == MOTION_CCW ? -c.offset : c.offset;
    EXPECT_DOUBLE_EQ(gOffsetStateWork.startRadius, c.radius + d);
    EXPECT_DOUBLE_EQ(gOffsetStateWork.start[0], c.radius + d);
    EXPECT_NEAR(gOffsetStateWork.end[1], sign * (c.radius + d), 1e-12);
    EXPECT_NEAR(gOffsetStateWork.feed, c.feed, 1e-9);
    EXPECT_EQ(gNcErrorCode, c.error);
  }
  gNcErrorCode = 0;
}

TEST(CompGeometry, Intersections) {
  struct Case {
    const char *name;
    int m1;
    double s1[3], e1[3], c1[3], r1;
    int m2;
    double s2[3], e2[3], c2[3], r2;
    int status;
    double s, t, p[2];
    double z1, z2;  // the third coordinate on each element
  } cases[] = {
      {"crossing lines", MOTION_LINE, {0, 5, 0}, {100, 5, 10}, {0}, 0, MOTION_LINE, {95, 0, 0}, {95, 100, 20}, {0}, 0,
       0, 0.95, 0.05, {95, 5}, 9.5, 1},
      {"lines that meet beyond the second", MOTION_LINE, {0, 5, 0}, {50, 5, 0}, {0}, 0, MOTION_LINE, {45, 0, 0},
       {45, 2, 0}, {0}, 0, -1, 0.9, 2.5, {45, 5}, 0, 0},
      {"parallel lines", MOTION_LINE, {0, 0, 0}, {10, 0, 0}, {0}, 0, MOTION_LINE, {0, 1, 0}, {10, 1, 0}, {0}, 0, -2, 0,
       0, {0, 0}, 0, 0},
      // y = 5 against the circle about (40, 0) of radius 15: two crossings
      // on the line, the one nearer the corner wins.
      {"line into an arc", MOTION_LINE, {0, 5, 0}, {60, 5, 0}, {0}, 0, MOTION_CCW, {55, 0, 0}, {25, 0, 0}, {40, 0, 0},
       15, 0, (40 + std::sqrt(200.0)) / 60, std::atan2(5, std::sqrt(200.0)) / kPi, {40 + std::sqrt(200.0), 5}, 0, 0},
      // The circle about (20, 10) of radius 15 meets b = 5 at a = 20 +- sqrt(200);
      // only the + one lies on the line, asin(1/3) before the arc's end.
      {"arc into a line", MOTION_CCW, {5, 10, 0}, {35, 10, 0}, {20, 10, 0}, 15, MOTION_LINE, {30, 5, 0}, {40, 5, 0},
       {0}, 0, 0, 1 - std::asin(1.0 / 3) / kPi, (std::sqrt(200.0) - 10) / 10, {20 + std::sqrt(200.0), 5}, 0, 0},
      {"line that misses the circle", MOTION_LINE, {0, 20, 0}, {60, 20, 0}, {0}, 0, MOTION_CCW, {55, 0, 0},
       {25, 0, 0}, {40, 0, 0}, 15, -1, 0, 0, {0, 0}, 0, 0},
      // Half-way along the first; on the second pi/4 - asin(1/3) from its
      // start (the meeting point and the second circle's centre make a
      // right-angled triangle with the point where the line b = 5 meets it).
      {"arc into arc", MOTION_CW, {5, 0, 0}, {10, 5, 0}, {10, 0, 0}, 5, MOTION_CCW, {5, 10, 0}, {35, 10, 0},
       {20, 10, 0}, 15, 0, 0.5, (kPi / 4 - std::asin(1.0 / 3)) / kPi, {10 - 5 / std::sqrt(2.0), 5 / std::sqrt(2.0)},
       0, 0},
      {"circles apart", MOTION_CW, {5, 0, 0}, {10, 5, 0}, {10, 0, 0}, 5, MOTION_CCW, {25, 0, 0}, {35, 10, 0},
       {30, 0, 0}, 5, -2, 0, 0, {0, 0}, 0, 0},
      {"concentric circles", MOTION_CW, {5, 0, 0}, {10, 5, 0}, {10, 0, 0}, 5, MOTION_CCW, {13, 0, 0}, {10, 3, 0},
       {10, 0, 0}, 3, -2, 0, 0, {0, 0}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int32_t found = -9, status = -9;
    double s = -9, t = -9, p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    IntersectPathElements(c.m1, c.s1, c.e1, c.c1, c.r1, c.m2, c.s2, c.e2, c.c2, c.r2, 0, 1, &found, &s, &t, p1, p2,
                          &status);
    EXPECT_EQ(status, c.status);
    if (c.status != 0) continue;
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(s, c.s, 1e-9);
    EXPECT_NEAR(t, c.t, 1e-9);
    EXPECT_NEAR(p1[0], c.p[0], 1e-9);
    EXPECT_NEAR(p1[1], c.p[1], 1e-9);
    EXPECT_NEAR(p2[0], c.p[0], 1e-9);
    EXPECT_NEAR(p1[2], c.z1, 1e-9);
    EXPECT_NEAR(p2[2], c.z2, 1e-9);
  }
}

TEST(CompGeometry, ArcParameterCountsAlongTheArcAndBeforeItsStart) {
  const double c[3] = {0, 0, 0}, s[3] = {10, 0, 0}, e[3] = {0, 10, 0};
  struct Case {
    int motion;
    double p[2];
    double u;
  } cases[] = {
      // A counter-clockwise quarter: 45 degrees is half-way; a point just
      // before the start comes out negative, one past the end above 1.
      {MOTION_CCW, {7.0710678118654755, 7.0710678118654755}, 0.5},
      {MOTION_CCW, {10 * std::cos(-0.1), 10 * std::sin(-0.1)}, -0.1 / (kPi / 2)},
      {MOTION_CCW, {-10, 0}, 2},
      // The same end points clockwise: three quarters of a turn.
      {MOTION_CW, {0, -10}, 1.0 / 3},
  };
  for (const auto &k : cases) {
    const double p[3] = {k.p[0], k.p[1], 0};
    EXPECT_NEAR(ArcParameterOf(k.motion, c, s, e, p, 0, 1), k.u, 1e-12);
  }
  // Start and end together: a full circle.
  const double half[3] = {-10, 0, 0};
  EXPECT_NEAR(ArcParameterOf(MOTION_CCW, c, s, s, half, 0, 1), 0.5, 1e-12);
}

TEST(CompGeometry, OutsideCornerPoints) {
  const double root5 = kRoot5;
  struct Case {
    const char *name;
    int kind;
    double p1[3], p2[3], corner[3];
    std::vector<std::array<double, 3>> points;
  } cases[] = {
      {"right angle, G41", 2, {-5, 100, 1}, {0, 105, 2}, {0, 100, 0}, {{-5, 105, 1}, {0, 105, 2}}},
      {"right angle, G42", 3, {5, 100, 1}, {0, 105, 2}, {0, 100, 0}, {{5, 105, 1}, {0, 105, 2}}},
      // 153 degrees: P1 + t1 and P2 - t2, each with its own end's height.
      {"sharp turn", 2, {100, 5, 1}, {100 + root5, -2 * root5, 2}, {100, 0, 0},
       {{105, 5, 1}, {100 + 3 * root5, -root5, 2}, {100 + root5, -2 * root5, 2}}},
      // A 60 degree turn: one point at P1 + tan(30 deg) t1.
      {"shallow turn", 2, {0, 5, 0}, {5 * std::sqrt(3.0) / 2, 2.5, 0}, {0, 0, 0},
       {{5 * std::tan(kPi / 6), 5, 0}, {5 * std::sqrt(3.0) / 2, 2.5, 0}}},
      {"ends together", 2, {1, 1, 0}, {1.0004, 1.0004, 0}, {0, 0, 0}, {{1.0004, 1.0004, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    double points[CORNER_POINT_MAX][3];
    int32_t count = -1, status = -1;
    AddRadiusCompCorner(c.kind, c.p1, c.p2, c.corner, 5, 0, 1, &count, points, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count, (int32_t)c.points.size());
    for (int32_t i = 0; i < count; i++)
      for (int a = 0; a < 3; a++) EXPECT_NEAR(points[i][a], c.points[i][a], 1e-9) << i << "," << a;
  }
}

// An inside corner whose offsets do not meet: with LIST the first alarm of
// the run heads "alarm.txt", each alarm adds the offset and the block read;
// the flag is raised with or without the list.
TEST_F(MoveTest, OffsetAlarmListsTheGapInAlarmTxt) {
  const char kProgram[] = "G00 X-10. Y0\nG41 D1 G01 X0 Y0 F100\nX50.\nY2.\nX60.\nY4.\nG40 X70.\n";
  struct Case {
    const char *name;
    const char *controller;
    int preRead;
    int fileWritten;
  } cases[] = {
      {"LIST", "CHECK RADIUS OFFSET=LIST\n", 0, 1},
      {"LIST with PRE READ", "CHECK RADIUS OFFSET=LIST\nPRE READ=NEW\n", 1, 1},
      {"STOP without a list", "CHECK RADIUS OFFSET=STOP\n", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    remove("alarm.txt");
    ResetInterp();
    StartRun(std::string(kNormal) + c.controller);
    OpenNc(kProgram);
    int raised = 0;
    for (int call = 0; call < 100 && gProgramEndState != 2; call++) {
      NextMove();
      raised += gAlarmRaised;
      gAlarmRaised = 0;  // as the run's stop poll takes it
    }
    // Two corners do not meet: at Y2. (line 4) and at Y4. (line 6).
    EXPECT_EQ(raised, 2);
    CloseAlarmFile();
    if (c.fileWritten) {
      EXPECT_EQ(ReadReportFile("alarm.txt"),
                "<<< ALARM INFORMATION >>>\n--------------"
                "\nINTERFERENCE IN RADIUS(5.000) OFFSET\n4:Y2.\n"
                "\nINTERFERENCE IN RADIUS(5.000) OFFSET\n6:Y4.\n");
    } else {
      EXPECT_FALSE(FileExists("alarm.txt"));
    }
  }
  // A data check scan raises nothing.
  remove("alarm.txt");
  ResetInterp();
  StartRun(std::string(kNormal) + "CHECK RADIUS OFFSET=LIST\n");
  gDataCheckRunning = 1;
  OpenNc(kProgram);
  int raised = 0;
  for (int call = 0; call < 100 && gProgramEndState != 2; call++) {
    NextMove();
    raised += gAlarmRaised;
  }
  gDataCheckRunning = 0;
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(gAlarmFile, nullptr);
}

// With PRE READ the look-ahead keeps the blocks read while compensation runs;
// pos names the block whose move was handed out, the stop test is made
// between blocks only, and reads the block at pos.
TEST_F(MoveTest, PreReadStopTestFollowsTheBlockBeingCut) {
  StartRun(std::string(kNormal) + "PRE READ=NEW\n");
  // Lines 1-8; the X100. side is line 3, Y100. line 4.
  OpenNc("G00 X20. Y20.\nG41 D1 G01 X0 Y0 F100\nX100.\nY100.\nX0\nY0\nX10.\nG40 X20. Y20.\n");
  struct Seen {
    int line;       // block at pos after the call
    int stopTests;  // stop tests made before the call
  };
  std::vector<Seen> seen;
  std::vector<std::string> tested;
  for (int call = 0; call < 100 && gProgramEndState != 2; call++) {
    // The run loop's stop test with a stop option on.
    int tests = 0;
    if (!HasPendingSubMoves() && !HasPendingCompSegments()) {
      if (!NextBlock()) continue;  // the end of the text: no move
      gBlockHeld = 1;
      tests = 1;
      const PreReadBuffer &b = gPreReadBuffer;
      tested.push_back(b.count > 0 ? b.texts[b.pos] : gBlockText);
    }
    NextMove();
    EXPECT_EQ(gBlockHeld, 0) << "call " << call;
    if (HasPendingCompSegmentsAtEnd()) continue;
    const PreReadBuffer &b = gPreReadBuffer;
    seen.push_back({b.count > 0 ? b.lines[b.pos] : 0, tests});
  }
  // Every block is stop-tested once, before its move, and in order.
  const std::vector<std::string> wantTested = {"G00 X20. Y20.\n", "G41 D1 G01 X0 Y0 F100\n", "X100.\n", "Y100.\n",
                                               "X0\n",            "Y0\n",                    "X10.\n",  "G40 X20. Y20.\n"};
  EXPECT_EQ(tested, wantTested);
  // The moves and the block each one is cut under: the rapid (no buffer),
  // the start-up (line 2), the sides (lines 3-7), the cancel (the buffer is
  // emptied with it).
  const std::vector<int> wantLines = {0, 2, 3, 4, 5, 6, 7, 0};
  ASSERT_EQ(seen.size(), wantLines.size());
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].line, wantLines[i]) << "move " << i + 1;
    EXPECT_EQ(seen[i].stopTests, 1) << "move " << i + 1;
  }
}

// The stop test reads a block that holds a stop character: the run stops
// before the move of that block, not before the block read last.
TEST_F(MoveTest, PreReadStopsAtTheBufferedBlock) {
  StartRun(std::string(kNormal) + "PRE READ=NEW\nSTOP OPTION=DEFINE\nSTOP CHARACTER=(STOP)\n");
  OpenNc("G00 X20. Y20.\nG41 D1 G01 X0 Y0 F100\nX100.\nY100. (STOP)\nX0\nY0\nX10.\nG40 X20. Y20.\n");
  std::vector<Move> before;
  for (int call = 0; call < 100 && gProgramEndState != 2; call++) {
    if (!HasPendingSubMoves() && !HasPendingCompSegments()) {
      if (!NextBlock()) continue;
      gBlockHeld = 1;
      if (IsStopAtCurrentBlock()) break;
    }
    NextMove();
    if (HasPendingCompSegmentsAtEnd()) continue;
    before.push_back({gCurrentMove.motion, gCurrentMove.end[0], gCurrentMove.end[1], gCurrentMove.end[2]});
  }
  // The rapid, the start-up and the X100. side (to the corner (95, 5)).
  ExpectMoves(before, {{0, 20, 20, 0}, {1, 0, 5, 0}, {1, 95, 5, 0}});
  EXPECT_EQ(gPreReadBuffer.lines[gPreReadBuffer.pos], 4);
  // Resumed: the held block is the look-ahead's and the Y100. side comes next.
  NextMove();
  EXPECT_EQ(gBlockHeld, 0);
  ExpectMoves({{gCurrentMove.motion, gCurrentMove.end[0], gCurrentMove.end[1], 0}}, {{1, 95, 95, 0}});
}

// Random programs with compensation switched on and off, lines, arcs, G39,
// tool-axis and idle blocks, incremental moves and frame changes: the look-ahead must give exactly the moves of
// the one-block-ahead road, every program must end, and every move must be
// finite. A run of comment lines longer than the look-ahead buffer is among
// them. M codes alone and with moves come out on both roads in the same
// places between the moves, each once.
TEST_F(MoveTest, RandomProgramsGiveTheSameMovesWithAndWithoutPreRead) {
  unsigned state = 12345;
  auto next = [&](int n) {
    state = state * 1103515245u + 12345u;
    return (int)((state >> 16) % (unsigned)n);
  };
  for (int program = 0; program < 300; program++) {
    std::string text = program % 3 == 0 ? "G18\n" : program % 3 == 1 ? "G19\n" : "G17\n";
    text += "G00 X0 Y0 Z0\nG01 F100\n";
    const int blocks = 10 + next(30);
    for (int b = 0; b < blocks; b++) {
      char line[96];
      const int x = next(81) - 40, y = next(81) - 40, z = next(11) - 5;
      switch (next(15)) {
        case 0: snprintf(line, sizeof line, "G4%d D%d X%d. Y%d.\n", 1 + next(2), 1 + next(2), x, y); break;
        case 1: snprintf(line, sizeof line, "G4%d D1\n", 1 + next(2)); break;
        case 2: snprintf(line, sizeof line, next(2) ? "G40\n" : "G40 X%d. Y%d.\n", x, y); break;
        case 3: snprintf(line, sizeof line, "G0%d X%d. Y%d. R%d.\n", 2 + next(2), x, y, 5 + next(60)); break;
        case 4: snprintf(line, sizeof line, "G0%d X%d. Y%d. I%d. J%d.\n", 2 + next(2), x, y, next(21) - 10, next(21) - 10); break;
        case 5: snprintf(line, sizeof line, "Z%d.\n", z); break;
        case 6: snprintf(line, sizeof line, "G39\n"); break;
        case 7: snprintf(line, sizeof line, next(4) ? "(COMMENT)\n" : "(C)\n(C)\n(C)\n(C)\n(C)\n(C)\n(C)\n(C)\n(C)\n(C)\n(C)\n(C)\n"); break;
        case 8: snprintf(line, sizeof line, "G00 X%d. Y%d.\n", x, y); break;
        case 9:
          if (next(2))
            snprintf(line, sizeof line, "G52 X%d. Y%d.\n", x % 4, y % 4);
          else
            snprintf(line, sizeof line, "G5%d\n", 4 + next(2));
          break;
        case 10: snprintf(line, sizeof line, "G91 G01 X%d. Y%d.\nG90\n", x / 4, y / 4); break;
        case 11:
          if (next(2))
            snprintf(line, sizeof line, "M0%d\n", 7 + next(3));
          else
            snprintf(line, sizeof line, "G01 X%d. Y%d. M0%d\n", x, y, 7 + next(3));
          break;
        default: snprintf(line, sizeof line, "G01 X%d. Y%d.%s\n", x, y, next(5) ? "" : " Z-1."); break;
      }
      text += line;
    }
    text += "M30\n";
    const char *controllers[] = {"", "ONLY G40=RESET\n", "CHECK RADIUS OFFSET=LIST\n"};
    const std::string controller = std::string(kNormal) + "MEMORY D2=12.\nMEMORY G55=(10.,-5.,2.)\n" + controllers[program % 3];
    std::vector<Move> plain, ahead;
    std::string plainWords;
    for (int preRead = 0; preRead < 2; preRead++) {
      ResetInterp();
      StartRun(controller + (preRead ? "PRE READ=NEW\n" : ""));
      (preRead ? ahead : plain) = RunProgram(text);
      ASSERT_EQ(gProgramEndState, 2) << text;
      if (!preRead) plainWords = wordTrace;
    }
    ASSERT_EQ(wordTrace, plainWords) << text;
    for (const char *code : {"M07", "M08", "M09", "M30"}) {
      size_t written = 0, given = 0;
      for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1)) written++;
      const std::string seen = std::string("M") + std::to_string(atoi(code + 1)) + " ";
      for (size_t at = wordTrace.find(seen); at != std::string::npos; at = wordTrace.find(seen, at + 1)) given++;
      ASSERT_EQ(given, written) << code << "\n" << text << wordTrace;
    }
    ASSERT_EQ(plain.size(), ahead.size()) << text;
    for (size_t i = 0; i < plain.size(); i++) {
      const Move &p = plain[i], &a = ahead[i];
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << text << "move " << i;
      ASSERT_TRUE(p.motion == a.motion && p.x == a.x && p.y == a.y && p.z == a.z && p.radius == a.radius &&
                  p.sweep == a.sweep && p.feed == a.feed)
          << text << "move " << i;
    }
  }
  CloseAlarmFile();
}
