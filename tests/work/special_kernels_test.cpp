// Radius-mill and scribing kernels through the cutting step, with every
// expected height worked out by hand from the tool's profile.
#include <cmath>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "cut_test_support.h"
#include "nc/alarms.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/tool_usage.h"
#include "view/view_state.h"
#include "work/snapshot.h"
#include "work/special_kernels.h"

namespace {

class SpecialKernels : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    ResetSpecialKernelsState();
    gMaxCentreHeight = 0;
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    ResetSpecialKernelsState();
    gMaxCentreHeight = 0;
    CutTest::TearDown();
  }

  // d 20, corner 3: the ring's bottom lies at radius 7 and its rims at 4 and
  // 10, 3 above the tip; the flat centre (radius 2) lies 4 above the tip.
  void RadiusMill() {
    ToolRecord &t = DefineTool(TOOL_KIND_RADIUS, 20, 3);
    t.cornerCentreRadius = 2;
    t.cornerCentreHeight = 4;
    gToolPens[1] = 1;  // pen code 2
    Select();
  }

  // A scribing tool of radius 1 with depth (cutting length) and pen.
  void Scriber(float depth, int pen = 1) {
    ToolRecord &t = DefineTool(TOOL_KIND_KEGAKI, 2);
    t.cuttingLength = depth;
    gToolPens[1] = pen;
    Select();
  }
};

// The ring at radius r of the mill above, with the tip at T.
float Ring(double T, double r) { return (float)(T + (3 - std::sqrt(9 - (7 - r) * (7 - r)))); }

TEST_F(SpecialKernels, RadiusMillCutsOnlyTheRingUnderAHighCentre) {
  Block(31, 31, 1.0, 30);
  RadiusMill();
  Plunge(15, 15, 27);
  // The centre (31) and the inner rim (30) do not reach below the top; a
  // kernel that passed over nodes under the centre's value would cut nothing.
  const float expected[] = {30, 30, 30, 30, 30, Ring(27, 5), Ring(27, 6), 27, Ring(27, 8), Ring(27, 9), 30, 30};
  for (int k = 0; k < 12; k++) {
    EXPECT_FLOAT_EQ(H(15 + k, 15), expected[k]) << "right " << k;
    EXPECT_FLOAT_EQ(H(15 - k, 15), expected[k]) << "left " << k;
    EXPECT_FLOAT_EQ(H(15, 15 + k), expected[k]) << "up " << k;
  }
  EXPECT_EQ(A(15, 15), 0);     // under the centre: untouched
  EXPECT_EQ(A(22, 15), 0x32);  // ring: vertical step, pen 1
  EXPECT_EQ(gMoveCutSomething, 1);
  EXPECT_EQ(gMoveCutSide, CUT_SIDE_VERTICAL);
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
}

TEST_F(SpecialKernels, RadiusMillSweptNodesTakeTheDistanceToThePath) {
  struct Case {
    const char *name;
    double px, py, x, y;  // previous and current tip
    int col, row;
    float expected;
  };
  // Behind the tip, a ring node within one step takes its distance across
  // the path (7: the ring's bottom); elsewhere the distance to the tip.
  const Case cases[] = {
      {"+X behind", 14.5, 15, 15.5, 15, 15, 8, 27.0f},
      {"+X ahead", 14.5, 15, 15.5, 15, 16, 8, Ring(27, std::sqrt(49.25))},
      {"+Y behind", 15, 14.5, 15, 15.5, 8, 15, 27.0f},
      {"+Y ahead", 15, 14.5, 15, 15.5, 8, 16, Ring(27, std::sqrt(49.25))},
      {"-X behind", 15.5, 15, 14.5, 15, 15, 22, 27.0f},
  };
  for (const Case &c : cases) {
    Block(31, 31, 1.0, 30);
    RadiusMill();
    Step(c.x, c.y, 27, c.px, c.py, 27);
    EXPECT_FLOAT_EQ(H(c.col, c.row), c.expected) << c.name;
  }
}

TEST_F(SpecialKernels, RadiusMillTrailingRingCutsWhatTheCentrePassedOver) {
  // A plunge at 10 and ten steps of 1 along the axis: the nodes under the
  // centre at the start lie ahead of no ring, so only the trailing ring
  // reaches them (the centre and the inner rim stay above the top).
  struct Case {
    const char *name;
    bool alongX;
    int sign;
  } cases[] = {{"+X", true, 1}, {"-X", true, -1}, {"+Y", false, 1}, {"-Y", false, -1}};
  for (const Case &c : cases) {
    Block(41, 41, 1.0, 30);
    RadiusMill();
    auto at = [&](double along, double across, double *x, double *y) {
      *x = c.alongX ? along : across, *y = c.alongX ? across : along;
    };
    double x, y, px, py;
    at(20 - 5 * c.sign, 20, &x, &y);
    Plunge(x, y, 27);
    for (int k = 1; k <= 10; k++) {
      at(20 + (k - 5) * c.sign, 20, &x, &y);
      at(20 + (k - 6) * c.sign, 20, &px, &py);
      Step(x, y, 27, px, py, 27, 1, k);
    }
    // The start node: the ring's bottom passes over it 7 on.
    int col, row;
    double cx, cy;
    at(20 - 5 * c.sign, 20, &cx, &cy);
    col = (int)cx, row = (int)cy;
    EXPECT_FLOAT_EQ(H(col, row), 27.0f) << c.name << " start";
    // 2 on and 3 across: nearest the ring's bottom from the tip 6 on
    // (6.71) and then 7 on (7.62).
    at(20 - 3 * c.sign, 23, &cx, &cy);
    col = (int)cx, row = (int)cy;
    EXPECT_FLOAT_EQ(H(col, row), Ring(27, std::sqrt(45.0))) << c.name << " 2 on, 3 across";
  }
}

TEST_F(SpecialKernels, RadiusMillChipCheckWatchesTheFlatCentre) {
  // Tip 25: the flat centre lies at 29, one node under it stands at 32.
  Block(31, 31, 1.0, 30);
  gWorkTopZ = 32;
  gHeights[15 * 31 + 15] = 32;
  gChipWidthCheck = 1;  // OUTPUT
  RadiusMill();
  Plunge(15, 15, 25);
  EXPECT_DOUBLE_EQ(gMaxCentreHeight, 3.0);
  EXPECT_EQ(H(15, 15), 32.0f);  // inside radius 2: measured, not lowered
  EXPECT_EQ(H(16, 16), 30.0f);
  EXPECT_EQ(A(16, 16), 0x32);   // but marked as cut
  EXPECT_EQ(H(17, 15), 29.0f);  // radius 2 itself is not inside
  EXPECT_EQ(gOverChipHit, 0);

  Block(31, 31, 1.0, 30);
  gChipWidthCheck = 2;  // ON
  Plunge(15, 15, 25);
  EXPECT_EQ(H(15, 15), 29.0f);
  EXPECT_EQ(gOverChipHit, 1);
  EXPECT_EQ(gCellMarkState, 2);
  EXPECT_EQ(A(14, 14) & CELL_ATTR_PENKI, CELL_ATTR_PENKI);
}

TEST_F(SpecialKernels, ScribingTwiceKeepsTheDepthOfTheSnapshot) {
  Block(11, 11, 1.0, 10);
  SaveWorkSnapshot();
  Scriber(0.5);
  for (int pass = 0; pass < 2; pass++) {
    for (int x = 2; x <= 8; x++) {
      Step(x, 5, 9, x - 1, 5, 9, 1, x - 1);
      if (pass == 0 && x == 2) {
        EXPECT_DOUBLE_EQ(gMoveRemovedVolume, 2.5);  // five nodes of the disc
      }
      EXPECT_EQ(gMoveCutSomething, 1) << pass << " " << x;
    }
  }
  // A disc of radius 1 along row 5 from column 2 to 8: row 5 from 1 to 9,
  // rows 4 and 6 from 2 to 8; never the corners of a square.
  for (int row = 0; row < 11; row++)
    for (int col = 0; col < 11; col++) {
      bool groove = (row == 5 && col >= 1 && col <= 9) || ((row == 4 || row == 6) && col >= 2 && col <= 8);
      EXPECT_EQ(H(col, row), groove ? 9.5f : 10.0f) << col << "," << row;
    }
  EXPECT_EQ(A(1, 5), 0x02);  // pen 1
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
}

// A feed above the surface marks nothing: over a step of the work the
// scriber at Z 9 marks the upper part (10) only, down to 9.5.
TEST_F(SpecialKernels, ScribingMarksOnlyWhereTheTipReachesTheSurface) {
  Block(11, 11, 1.0, 10);
  for (int row = 0; row < 11; row++)
    for (int col = 6; col < 11; col++) gHeights[row * 11 + col] = 8;
  SaveWorkSnapshot();
  Scriber(0.5);
  Plunge(5, 5, 10.5);
  EXPECT_EQ(H(5, 5), 10.0f);
  EXPECT_EQ(gMoveCutSomething, 0);
  for (int x = 2; x <= 8; x++) Step(x, 5, 9, x - 1, 5, 9, 1, x - 1);
  for (int col = 0; col < 11; col++) {
    const float expected = col < 1 ? 10.0f : col <= 5 ? 9.5f : 8.0f;
    EXPECT_EQ(H(col, 5), expected) << col;
  }
  Plunge(3, 8, 10);  // at the surface: marked
  EXPECT_EQ(H(3, 8), 9.5f);
}

TEST_F(SpecialKernels, ScribingAttributeByPenAndDepth) {
  struct Case {
    int pen;
    float depth;
    uint8_t before, after;
    float height;
  };
  const Case cases[] = {
      {0, 0, 0x3E, 0x3F, 10},    // pen 0, depth 0: the PENKI bit alone
      {2, 0, 0xFF, 0xB4, 10},    // bits 4, 5 and 7 kept, pen code 4
      {0, 0.5f, 0xFF, 0xB0, 9.5f},
  };
  for (const Case &c : cases) {
    Block(11, 11, 1.0, 10);
    SaveWorkSnapshot();
    Scriber(c.depth, c.pen);
    gCellAttrs[5 * 11 + 5] = c.before;
    Plunge(5, 5, 9);
    EXPECT_EQ(A(5, 5), c.after) << "pen " << c.pen << " depth " << c.depth;
    EXPECT_EQ(H(5, 5), c.height) << "pen " << c.pen << " depth " << c.depth;
  }
}

TEST_F(SpecialKernels, ScribingRapidsChangeNothingOtherStepsResetTheResults) {
  Block(11, 11, 1.0, 10);
  SaveWorkSnapshot();
  Scriber(0.5);
  const struct {
    int motion;
    double feed;
  } rapids[] = {{0, 100}, {1, 5000}};
  gRapidFeedThreshold = 5000;
  for (const auto &r : rapids) {
    gCurrentMove.motion = r.motion;
    gCurrentMove.feed = r.feed;
    gMoveCutSomething = 1;
    Plunge(5, 5, 9);
    EXPECT_EQ(H(5, 5), 10.0f);
    EXPECT_EQ(gMoveCutSomething, 1);  // not even reset
  }
  gCurrentMove.motion = 1;
  gCurrentMove.feed = 100;
  // A step off the work scribes nothing and leaves no earlier result standing.
  gMoveCutSomething = 1, gOverChipHit = 1, gMoveRemovedVolume = 7;
  Plunge(50, 50, 9);
  EXPECT_EQ(gMoveCutSomething, 0);
  EXPECT_EQ(gOverChipHit, 0);
  EXPECT_EQ(gMoveRemovedVolume, 0);
}

TEST_F(SpecialKernels, ScribingWithoutSnapshotBuffersRefusesOnce) {
  gKeepReferenceLayer = 0;  // DATA LEVEL 3
  Block(11, 11, 1.0, 10);
  ASSERT_EQ(gHeightsB, nullptr);
  Scriber(0.5);
  gEnglishUi = 1;
  Plunge(5, 5, 9);
  Plunge(6, 5, 9);
  EXPECT_EQ(H(5, 5), 10.0f);
  EXPECT_EQ(gMoveCutSomething, 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text,
               "Scribing needs the work as it was before the run (DATA LEVEL 1 or 2).");
  gEnglishUi = 0;
}

}  // namespace
