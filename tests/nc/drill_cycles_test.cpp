// Canned drilling cycles through NextMove: tables of cycle blocks whose
// rapid and feed points were worked out by hand from the cycle rules (levels
// in G90 and G91, return levels, pecks, repeats, the OSP and HEIDENHAIN
// forms), and the bounds of the point list.
#include "mainwnd/run_driver.h"
#include "move_test_support.h"
#include "nc/drill_cycles.h"

namespace {
const char kNormal[] = "DECIMAL POINT=NORMAL\n";
const int R = MOTION_RAPID, F = MOTION_LINE;

struct CycleCase {
  const char *name;
  const char *controller;  // added to kNormal
  const char *program;
  std::vector<Move> moves;
};
}  // namespace

class DrillCycleTest : public MoveTest {
 protected:
  void SetUp() override {
    MoveTest::SetUp();
    gRunMode = RUN_MODE_IDLE;
  }
  void TearDown() override {
    gRunMode = RUN_MODE_IDLE;
    MoveTest::TearDown();
  }
  // Each case also with PRE READ, which without compensation changes nothing.
  void RunCases(const std::vector<CycleCase> &cases) {
    for (const CycleCase &c : cases) {
      for (int preRead = 0; preRead < 2; preRead++) {
        SCOPED_TRACE(std::string(c.name) + (preRead ? " with PRE READ" : ""));
        ResetInterp();
        StartRun(std::string(kNormal) + (preRead ? "PRE READ=NEW\n" : "") + c.controller);
        ExpectMoves(RunProgram(c.program), c.moves);
      }
    }
  }
};

TEST_F(DrillCycleTest, FanucCycles) {
  RunCases({
      {"G81 with G98 returns to the initial level", "",
       "G00 Z50.\nG98 G81 X10. Y10. Z-5. R2. F100.\nG80\n",
       {{R, 0, 0, 50}, {R, 10, 10, 50}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 50}}},
      {"G81 with G99 returns to R; the next hole starts there", "",
       "G00 Z50.\nG99 G81 X10. Y10. Z-5. R2. F100.\nX20.\n",
       {{R, 0, 0, 50}, {R, 10, 10, 50}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 2},
        {R, 20, 10, 2}, {F, 20, 10, -5}, {R, 20, 10, 2}}},
      {"G83 pecks back to R and re-approaches 1 mm above the last depth", "",
       "G00 Z50.\nG99 G83 X10. Z-5. R2. Q2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2},
        {F, 10, 0, 0}, {R, 10, 0, 2}, {R, 10, 0, 1},
        {F, 10, 0, -2}, {R, 10, 0, 2}, {R, 10, 0, -1},
        {F, 10, 0, -4}, {R, 10, 0, 2}, {R, 10, 0, -3},
        {F, 10, 0, -5}, {R, 10, 0, 2}}},
      {"G73 retracts by G73_D between pecks", "G73_D=0.5\n",
       "G00 Z50.\nG98 G73 X10. Z-5. R2. Q2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2},
        {F, 10, 0, 0}, {R, 10, 0, 0.5},
        {F, 10, 0, -2}, {R, 10, 0, -1.5},
        {F, 10, 0, -4}, {R, 10, 0, -3.5},
        {F, 10, 0, -5}, {R, 10, 0, 50}}},
      {"G85 feeds back to R, then rapids to the initial level", "",
       "G00 Z50.\nG98 G85 X10. Z-5. R2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {F, 10, 0, 2}, {R, 10, 0, 50}}},
      {"G84 with G99 feeds back to R and stays", "",
       "G00 Z50.\nG99 G84 X10. Z-5. R2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {F, 10, 0, 2}}},
      {"G86 rapids out", "",
       "G00 Z50.\nG98 G86 X10. Z-5. R2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 50}}},
      {"the cycle's CLEARANCE line adds a rapid below R", "G81 CLEARANCE=1.5\n",
       "G00 Z50.\nG98 G81 X10. Z-5. R2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {R, 10, 0, 0.5}, {F, 10, 0, -5}, {R, 10, 0, 50}}},
      {"G91: R from the initial level, the bottom from R", "",
       "G00 Z50.\nG91 G99 G81 X10. R-48. Z-7. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2}}},
      // The G words of a block act together, in whatever order they stand.
      {"G90 after the cycle code of its block: R and the bottom are absolute", "",
       "G91 G00 Z50.\nG98 G81 G90 X10. Y10. Z-5. R2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 10, 50}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 50}}},
      {"G91 after the cycle code of its block: R and the bottom are incremental", "",
       "G00 Z50.\nG99 G81 G91 X10. R-48. Z-7. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2}}},
      {"G91 K3 drills three holes one increment apart, back at the initial level", "",
       "G00 Z50.\nG91 G99 G81 X10. R-48. Z-7. K3 F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 50},
        {R, 20, 0, 50}, {R, 20, 0, 2}, {F, 20, 0, -5}, {R, 20, 0, 50},
        {R, 30, 0, 50}, {R, 30, 0, 2}, {F, 30, 0, -5}, {R, 30, 0, 50}}},
      {"after K3 an incremental move goes on from the last hole", "",
       "G00 Z50.\nG91 G98 G81 X10. R-48. Z-7. K3 F100.\nG80\nG00 X5.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 50},
        {R, 20, 0, 50}, {R, 20, 0, 2}, {F, 20, 0, -5}, {R, 20, 0, 50},
        {R, 30, 0, 50}, {R, 30, 0, 2}, {F, 30, 0, -5}, {R, 30, 0, 50},
        {R, 35, 0, 50}}},
      // The tool stays where the cycle left it, at R under G99, whether G80
      // or a motion word ends the cycle: incremental Z goes on from there.
      {"G80 after G99: G91 Z goes on from R", "",
       "G00 Z50.\nG99 G81 X10. Z-5. R2. F100.\nG80\nG91 G01 Z-3.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2}, {F, 10, 0, -1}}},
      // The cycle's own feeds leave no motion behind: after G80 a block
      // moves by the G00 or G01 the cycle began under.
      {"G80 after a cycle that feeds back to R: the next block is a rapid again", "",
       "G00 Z50.\nG99 G85 X10. Z-5. R2. F100.\nG80\nX30.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {F, 10, 0, 2}, {R, 30, 0, 2}}},
      {"G80 after a cycle begun under G01: the next block feeds", "",
       "G01 Z50. F500.\nG98 G81 X10. Z-5. R2. F100.\nG80\nX30.\n",
       {{F, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 50}, {F, 30, 0, 50}}},
      {"G00 ending a G99 cycle: G91 Z goes on from R", "",
       "G00 Z50.\nG99 G81 X10. Z-5. R2. F100.\nG00 X30.\nG91 G01 Z-3.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2},
        {R, 30, 0, 2}, {F, 30, 0, -1}}},
      {"G01 ending a G99 cycle: G91 Z goes on from R", "",
       "G00 Z50.\nG99 G81 X10. Z-5. R2. F100.\nG91 G01 X20. Z-3.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2}, {F, 30, 0, -1}}},
      {"G00 ending a G98 cycle: the tool is at the initial level", "",
       "G00 Z50.\nG98 G81 X10. Z-5. R2. F100.\nG91 G00 Z-10.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 50}, {R, 10, 0, 40}}},
      {"K0 positions without drilling", "",
       "G00 Z50.\nG98 G81 X10. Z-5. R2. K0 F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}}},
      {"K0 drills once under CYCLE(K0) IGNORE", "CYCLE(K0)=IGNORE\n",
       "G00 Z50.\nG98 G81 X10. Z-5. R2. K0 F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 50}}},
      // A peck that would not move the tool drills in one feed instead of
      // filling the list with pecks in place.
      {"G83 with Q0 feeds to the bottom at once", "",
       "G00 Z50.\nG99 G83 X10. Z-5. R2. Q0 F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2}}},
      {"G73 with a Q below the half step feeds to the bottom at once", "",
       "G00 Z50.\nG98 G73 X10. Z-5. R2. Q0.0004 F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 50}}},
      {"G83 with a negative Q feeds to the bottom at once", "",
       "G00 Z50.\nG99 G83 X10. Z-5. R2. Q-2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2}}},
      {"G18 drills along Y", "",
       "G00 Y50.\nG18 G98 G81 X10. Z10. Y-5. R2. F100.\n",
       {{R, 0, 50, 0}, {R, 10, 50, 10}, {R, 10, 2, 10}, {F, 10, -5, 10}, {R, 10, 50, 10}}},
  });
}

TEST_F(DrillCycleTest, OspForms) {
  RunCases({
      {"M53 returns to the level of G71", "PRODUCT OSP\n",
       "G00 Z50.\nG71 Z20.\nM53\nG81 X10. Z-5. R2. F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 20}}},
      {"K sets the G83 re-approach gap", "PRODUCT OSP\n",
       "G00 Z50.\nM54\nG83 X10. Z-5. R2. Q2. K0.5 F100.\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2},
        {F, 10, 0, 0}, {R, 10, 0, 2}, {R, 10, 0, 0.5},
        {F, 10, 0, -2}, {R, 10, 0, 2}, {R, 10, 0, -1.5},
        {F, 10, 0, -4}, {R, 10, 0, 2}, {R, 10, 0, -3.5},
        {F, 10, 0, -5}, {R, 10, 0, 2}}},
  });
}

TEST_F(DrillCycleTest, HeidenhainForms) {
  // R is the level where M99 calls the cycle; the bottom is that level less
  // the set-up clearance plus the depth.
  RunCases({
      {"G83 with P01-P05: 0.6 mm re-approach", "PRODUCT HEIDENHAIN\n",
       "G00 Z2. G98\nG83 P01 2. P02 -10. P03 4. P04 0. P05 150.\nX10. M99\n",
       {{R, 0, 0, 2}, {R, 10, 0, 2},
        {F, 10, 0, -2}, {R, 10, 0, 2}, {R, 10, 0, -1.4},
        {F, 10, 0, -6}, {R, 10, 0, 2}, {R, 10, 0, -5.4},
        {F, 10, 0, -10}, {R, 10, 0, 2}}},
      {"G73 with a peck above 30 retracts by 2 % of it", "PRODUCT HEIDENHAIN\n",
       "G00 Z2. G98\nG73 P01 2. P02 -100. P03 40.\nX10. M99\n",
       {{R, 0, 0, 2}, {R, 10, 0, 2},
        {F, 10, 0, -38}, {R, 10, 0, -37.2},
        {F, 10, 0, -78}, {R, 10, 0, -77.2},
        {F, 10, 0, -100}, {R, 10, 0, 2}}},
      {"M99 drills in its own block only; the parameters stay for the next M99", "PRODUCT HEIDENHAIN\n",
       "G00 Z2. G98\nG81 P01 2. P02 -5. P03 0. P04 100.\nX10. M99\nX20.\nM99\nZ50.\n",
       {{R, 0, 0, 2}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2},
        {R, 20, 0, 2}, {F, 20, 0, -5}, {R, 20, 0, 2}, {R, 20, 0, 50}}},
      {"G00 and G01 between the definition and M99 keep its parameters", "PRODUCT HEIDENHAIN\n",
       "G00 Z50. G98\nG83 P01 2. P02 -10. P03 6. P05 150.\nG00 X10.\nG01 Z2. F500.\nM99\n",
       {{R, 0, 0, 50}, {R, 10, 0, 50}, {F, 10, 0, 2},
        {F, 10, 0, -4}, {R, 10, 0, 2}, {R, 10, 0, -3.4},
        {F, 10, 0, -10}, {R, 10, 0, 2}}},
  });
}

TEST_F(DrillCycleTest, HeidenhainParametersOfACycleWithoutPeck) {
  StartRun(std::string(kNormal) + "PRODUCT HEIDENHAIN\n");
  // For G81 the third and fourth parameters are the dwell and the feed.
  ExpectMoves(RunProgram("G00 Z2. G98\nG81 P01 2. P02 -5. P03 0.5 P04 100.\nX10. M99\n"),
              {{R, 0, 0, 2}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2}});
  EXPECT_DOUBLE_EQ(gNcModalState.dwell, 0.5);
  EXPECT_DOUBLE_EQ(gCycleFeed, 100.0);
}

TEST_F(DrillCycleTest, CheckF0SeesTheCycleFeed) {
  // The block's own move is the positioning rapid; the cycle feeds to the
  // bottom at the programmed F. FreeCAD writes F0.0000 when a tool has none.
  struct Case {
    const char *name, *program;
    int error;
  } cases[] = {
      {"G81 with F0", "G00 Z50.\nG98 G81 X10. Y10. Z-5. R2. F0.\n", NC_ERROR_ZERO_FEED},
      {"G83 without any F", "G00 Z50.\nG98 G83 X10. Y10. Z-5. R2. Q2.\n", NC_ERROR_ZERO_FEED},
      {"G81 with F100", "G00 Z50.\nG98 G81 X10. Y10. Z-5. R2. F100.\n", 0},
      {"the feed of an earlier block", "G01 X0 F200.\nG00 Z50.\nG98 G81 X10. Y10. Z-5. R2.\n", 0},
      {"K0 only positions", "G00 Z50.\nG98 G81 X10. Y10. Z-5. R2. K0\n", 0},
      {"a rigid tap feeds by its own F", "G00 Z50.\nM29 S500\nG98 G84 X10. Y10. Z-5. R2. F1.\n", 0},
      {"a rigid tap ended by G80 Z50.", "G00 Z50.\nM29 S500\nG99 G84 X10. Y10. Z-5. R2. F1.\nG80 Z50.\n", 0},
      {"every hole of a rigid tap", "G00 Z50.\nM29 S500\nG99 G84 X10. Y10. Z-5. R2. F1.\nX20.\nY20.\n", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetInterp();
    StartRun(std::string(kNormal) + "CHECK F0=YES\n");
    OpenNc(c.program);
    for (int call = 0; call < 50 && gProgramEndState != 2 && !gNcErrorCode; call++) NextMove();
    EXPECT_EQ(gNcErrorCode, c.error);
  }
}

TEST_F(DrillCycleTest, SkipAndResultRunsDrillPecksInOneStroke) {
  const int32_t modes[] = {RUN_MODE_SKIP, RUN_MODE_RESULT};
  for (int32_t mode : modes) {
    SCOPED_TRACE(mode);
    ResetInterp();
    StartRun(kNormal);
    gRunMode = mode;
    ExpectMoves(RunProgram("G00 Z50.\nG99 G83 X10. Z-5. R2. Q2. F100.\nG73 X20.\n"),
                {{R, 0, 0, 50}, {R, 10, 0, 50}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2},
                 {R, 20, 0, 2}, {F, 20, 0, -5}, {R, 20, 0, 2}});
  }
}

TEST_F(DrillCycleTest, ManyRepeatsStopAtTheRoomOfTheList) {
  StartRun(kNormal);
  // G91 G81 X1. R-48. Z-7. K400 from (0, 0, 50): four points a hole, and a
  // hole is begun only while six more fit, so 249 holes (996 points).
  static int32_t kinds[CYCLE_POINTS_MAX + 8];
  static double points[CYCLE_POINTS_MAX + 8][3];
  const double sentinel = -12345.0;
  for (auto &p : points) p[0] = sentinel;
  const double start[3] = {0, 0, 50};
  double end[3] = {1, 0, 50};
  const double bottom = -7, r = -48, q = 0, dwell = 0, init = 50, osp = 0;
  const int32_t repeat = 400, inc = 1, ret = 0, a1 = 0, a2 = 1;
  int32_t count = -1, status = 99;
  ExpandDrillCycle(81, start, end, &bottom, &r, &q, &dwell, &repeat, &inc, &ret, &init, &osp, &a1, &a2,
                   &count, kinds, points, &status);
  EXPECT_EQ(count, 996);
  EXPECT_EQ(status, CYCLE_STATUS_LIST_FULL);
  EXPECT_DOUBLE_EQ(end[0], 249.0);
  EXPECT_EQ(kinds[995], MOTION_RAPID);
  EXPECT_DOUBLE_EQ(points[995][0], 249.0);
  EXPECT_DOUBLE_EQ(points[995][2], 50.0);
  EXPECT_DOUBLE_EQ(points[996][0], sentinel);
}

TEST_F(DrillCycleTest, RepeatsBeyondTheListAreDrilledAfterIt) {
  // G91 G98 G81 X1. R-48. Z-7. K300 from (0, 0, 50): hole i at X i, four
  // moves each (rapid over it, rapid to R 2, feed to -5, rapid back to 50);
  // the list holds 249 holes, the other 51 follow once it is served, and a
  // later incremental move goes on from the last hole.
  for (int preRead = 0; preRead < 2; preRead++) {
    SCOPED_TRACE(preRead);
    ResetInterp();
    StartRun(std::string(kNormal) + (preRead ? "PRE READ=NEW\n" : ""));
    std::vector<Move> want = {{R, 0, 0, 50}};
    for (int i = 1; i <= 300; i++) {
      want.push_back({R, double(i), 0, 50});
      want.push_back({R, double(i), 0, 2});
      want.push_back({F, double(i), 0, -5});
      want.push_back({R, double(i), 0, 50});
    }
    want.push_back({R, 305, 0, 50});
    ExpectMoves(RunProgram("G00 Z50.\nG91 G98 G81 X1. R-48. Z-7. K300 F100.\nG80\nG00 X5.\n"), want);
  }
}

TEST_F(DrillCycleTest, PeckedRepeatsBeyondTheListKeepEveryPeck) {
  // G91 G98 G83 X1. R-48. Z-7. Q1. K60 from (0, 0, 50): hole i at X i, R 2,
  // pecks to 1, 0, ... -5, each but the last followed by a rapid to R and
  // one back to G83_D 0.5 above it; 22 moves a hole, 1320 in all. A hole that
  // does not fit whole waits for the next fill of the list instead of
  // losing its pecks.
  for (int preRead = 0; preRead < 2; preRead++) {
    SCOPED_TRACE(preRead);
    ResetInterp();
    StartRun(std::string(kNormal) + "G83_D=0.5\n" + (preRead ? "PRE READ=NEW\n" : ""));
    std::vector<Move> want = {{R, 0, 0, 50}};
    for (int i = 1; i <= 60; i++) {
      const double x = i;
      want.push_back({R, x, 0, 50});
      want.push_back({R, x, 0, 2});
      for (int peck = 1; peck <= 7; peck++) {
        want.push_back({F, x, 0, 2.0 - peck});
        if (peck == 7) break;
        want.push_back({R, x, 0, 2});
        want.push_back({R, x, 0, 2.5 - peck});
      }
      want.push_back({R, x, 0, 50});
    }
    want.push_back({R, 65, 0, 50});
    ExpectMoves(RunProgram("G00 Z50.\nG91 G98 G83 X1. R-48. Z-7. Q1. K60 F100.\nG80\nG00 X5.\n"), want);
  }
}

TEST_F(DrillCycleTest, EndlessPeckingEndsAtTheBottom) {
  StartRun(kNormal);
  // Q0.001 over 7 mm: one rapid to R, then feed, rapid, rapid per peck until
  // the list holds more than 995 points (the feed at index 997), which is
  // set to the bottom; the return to R closes the list.
  static int32_t kinds[CYCLE_POINTS_MAX];
  static double points[CYCLE_POINTS_MAX][3];
  const double start[3] = {0, 0, 50};
  double end[3] = {0, 0, 50};
  const double bottom = -5, r = 2, q = 0.001, dwell = 0, init = 50, osp = 0;
  const int32_t repeat = 1, inc = 0, ret = 0, a1 = 0, a2 = 1;
  int32_t count = -1, status = 99;
  ExpandDrillCycle(83, start, end, &bottom, &r, &q, &dwell, &repeat, &inc, &ret, &init, &osp, &a1, &a2,
                   &count, kinds, points, &status);
  ASSERT_EQ(count, 999);
  EXPECT_EQ(status, CYCLE_STATUS_DONE);
  EXPECT_EQ(kinds[997], MOTION_LINE);
  EXPECT_DOUBLE_EQ(points[997][2], -5.0);
  EXPECT_EQ(kinds[998], MOTION_RAPID);
  EXPECT_DOUBLE_EQ(points[998][2], 2.0);
}
