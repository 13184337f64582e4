// The cutter profile that SelectTool derives, checked against values worked
// out by hand.
#include "defs/current_tool.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "defs/settings.h"
#include "defs/tool_test_support.h"
#include "test_support.h"

namespace {
class CurrentTool : public testing::Test {
 protected:
  void SetUp() override {
    ResetToolGlobals();
    ClearRecordedMessageBoxes();
    gMaxMagazine = 20;
    ASSERT_EQ(AllocateToolTables(), 1);
  }
  void TearDown() override { ResetToolGlobals(); }

  // Tool 1 with the given shape and a plain length of 80.
  ToolRecord &Tool(int kind, float d, float r = 0, float e = 0, float f = 0) {
    ToolRecord &t = gToolRecords[1];
    t.defined = 1;
    t.kind = kind;
    t.diameter = d;
    t.cornerRadius = r;
    t.cornerCentreRadius = e;
    t.cornerCentreHeight = f;
    gToolLengths[1].kind = LENGTH_KIND_PLAIN;
    gToolLengths[1].length = 80;
    return t;
  }
};

struct ProfileCase {
  const char *what;
  int kind;
  float d, r, e, f, alpha, beta, tip, upper, h;
  double cornerRadius, centreRadius, bottomEnd, centreHeight, sideStart, cutRadius, bottomSlope, sideSlope;
};

const double tan10 = 0.17632698070846498, sin10 = 0.17364817766693033;
// tan(50 deg), theta of a 10-degree side angle.
const double tan50 = 1.19175359259421;

const ProfileCase kProfiles[] = {
    {"ball d10", TOOL_KIND_BALL, 10, 5, 0, 5, 0, 0, 0, 0, 20, 5, 0, 0, 5, 5, 5, 0, 0},
    {"flat d10", TOOL_KIND_FLAT, 10, 0, 0, 0, 0, 0, 0, 0, 20, 0, 5, 5, 0, 5, 5, 0, 0},
    {"bull d10 r2", TOOL_KIND_BULL, 10, 2, 3, 2, 0, 0, 0, 0, 20, 2, 3, 3, 2, 5, 5, 0, 0},
    // Within 0.001 of a ball: the ball's centre values.
    {"bull d10 r4.9995", TOOL_KIND_BULL, 10, 4.9995f, 0.0005f, 4.9995f, 0, 0, 0, 0, 20, 4.9995f, 0, 0, 4.9995f, 5, 5, 0, 0},
    {"general negative r", TOOL_KIND_GENERAL, 10, -2, 0, 2, 0, 0, 0, 0, 20, 2, 3, 3, 2, 5, 5, 0, 0},
    // Drill: bottom line rising 30 degrees from the tip.
    {"drill d10 a30", TOOL_KIND_GENERAL, 10, 0, 5, 0, 30, 0, 0, 0, 20, 0, 5, 5, 5 * 0.57735026918962584, 5, 5,
     0.57735026918962584, 0},
    // 45 degrees are exactly 1, not the tangent's rounding.
    {"bottom angle 45", TOOL_KIND_GENERAL, 10, 0, 5, 0, 45, 0, 0, 0, 20, 0, 5, 5, 5, 5, 5, 1.0, 0},
    {"side angle 10", TOOL_KIND_GENERAL, 10, 0, 5, 0, 0, 10, 0, 0, 30, 0, 5, 5, 0, 5, 5 + tan10 * 30, 0, 1 / tan10},
    {"side angle 10 upper 12", TOOL_KIND_GENERAL, 10, 0, 5, 0, 0, 10, 0, 12, 30, 0, 5, 5, 0, 5, 6, 0, 1 / tan10},
    {"taper ball r3 b10", TOOL_KIND_TAPER_BALL, 5.0345983f, 3, 0, 3, 0, 10, 0, 0, 30, 3, 0, 0, 3,
     2.51729915 + 3 * sin10 / tan50, 2.51729915 + tan10 * 30, 0, 1 / tan10},
    {"side angle 45", TOOL_KIND_GENERAL, 10, 0, 5, 0, 0, 45, 0, 0, 30, 0, 5, 5, 0, 5, 35, 0, 1.0},
};

TEST_F(CurrentTool, ProfileByKind) {
  for (const ProfileCase &c : kProfiles) {
    SCOPED_TRACE(c.what);
    ToolRecord &t = Tool(c.kind, c.d, c.r, c.e, c.f);
    t.bottomAngle = c.alpha;
    t.sideAngle = c.beta;
    t.tipDiameter = c.tip;
    t.upperDiameter = c.upper;
    t.cuttingLength = c.h;
    ASSERT_EQ(SelectTool(1, 0, 0), 1);
    EXPECT_NEAR(gCutCornerRadius, c.cornerRadius, 1e-6);
    EXPECT_NEAR(gCutCornerCentreRadius, c.centreRadius, 1e-6);
    EXPECT_NEAR(gCutBottomEndRadius, c.bottomEnd, 1e-6);
    EXPECT_NEAR(gCutCornerCentreHeight, c.centreHeight, 1e-6);
    EXPECT_NEAR(gCutSideStartRadius, c.sideStart, 1e-6);
    EXPECT_NEAR(gCutRadius, c.cutRadius, 1e-6);
    EXPECT_EQ(gCutRadiusSq, gCutRadius * gCutRadius);
    EXPECT_NEAR(gCutSideSlope, c.sideSlope, 1e-9);
    if (c.bottomSlope == 1.0) {
      EXPECT_EQ(gCutBottomSlope, 1.0);
    } else {
      EXPECT_NEAR(gCutBottomSlope, c.bottomSlope, 1e-12);
    }
    if (c.sideSlope == 1.0) {
      EXPECT_EQ(gCutSideSlope, 1.0);
    }
  }
}

TEST_F(CurrentTool, DrillCentreHeightAndTipOffset) {
  ToolRecord &t = Tool(TOOL_KIND_GENERAL, 10, 0, 5);
  t.bottomAngle = 30;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_NEAR(gCutCornerCentreHeight, 2.886751, 1e-6);
  // A flat tip of diameter 2: the bottom line starts at radius 1.
  t.tipDiameter = 2;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCutTipRadius, 1.0);
  EXPECT_NEAR(gCutBottomOffset, -0.57735026918962584, 1e-12);
  EXPECT_NEAR(gCutCornerCentreHeight, 4 * 0.57735026918962584, 1e-9);
}

TEST_F(CurrentTool, OvalRadiusTool) {
  // d 10, ellipse half height b = 6 and half width a = 6, corner radius 2:
  // (4/36 - 1)x^2 + 6x - 9 = 0 has the roots 4.5 and 2.25; 4.5 lies in (3, 5).
  Tool(TOOL_KIND_OVAL, 10, 2, 6, 6);
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_NEAR(gCutCornerCentreRadius, 4.5, 1e-9);
  EXPECT_NEAR(gCutBottomEndRadius, 3, 1e-9);
  // 6 - (6 sqrt(1 - 4.5^2/36) - sqrt(4 - 1.5^2))
  EXPECT_NEAR(gCutCornerCentreHeight, 3.354249, 1e-6);
  EXPECT_NEAR(gCutOvalJoinHeight, 6 - 6 * sqrt(0.4375), 1e-9);
  EXPECT_EQ(gCutBottomSlope, -1.0);
  EXPECT_EQ(gCutRadius, 5.0);
  EXPECT_EQ(gCutOvalHalfWidthSq, 36.0);
  EXPECT_NEAR(SolveOvalProfileRoot(6, 6, 2, 10), 4.5, 1e-9);
}

TEST_F(CurrentTool, OvalWithoutARootIsRefused) {
  // a = b = 8, r = -1, d = 10: (1/64 - 1)x^2 + 12x - 36 has the roots 5.33
  // and 6.86, and the bracket (R - r, R) = (6, 5) holds none.
  Tool(TOOL_KIND_OVAL, 10, -1, 8, 8);
  EXPECT_EQ(SolveOvalProfileRoot(8, 8, -1, 10), 0.0);
  // Without a root the corner formula takes the root of 1 - 36; the tool is refused instead of handing NaN on.
  EXPECT_EQ(SelectTool(1, 0, 0), -1);
  EXPECT_EQ(gCurTool.defined, 0);
  EXPECT_EQ(gCutRadius, 0.0);
  EXPECT_TRUE(std::isfinite(gCutCornerCentreHeight));
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "工具1の形状を計算できないため、この工具は使用しません。");
  // In a batch job nobody could click the box away: the text is kept for
  // the job's log.
  gBatchMode = 1;
  EXPECT_EQ(SelectTool(1, 0, 0), -1);
  EXPECT_EQ(SelectTool(1, 0, 0), -1);  // the run meets the tool the data check met
  EXPECT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(gUnshownReaderMessages, "工具1の形状を計算できないため、この工具は使用しません。\n");
  gUnshownReaderMessages[0] = 0;
}

TEST_F(CurrentTool, ShapesOutsideTheirRangeAreRefused) {
  // Records as the NC interpreter's tool definitions may leave them: the
  // same range as the tool table's, guarded here.
  struct Case {
    const char *what;
    int kind;
    float d, r, e, f, alpha;
    int result;
    float beta = 0;
  } cases[] = {
      {"bottom angle 90", TOOL_KIND_GENERAL, 19.1f, 0, 9.55f, 0, 90, -1},
      {"bottom angle 118", TOOL_KIND_GENERAL, 8, 0, 4, 0, 118, -1},
      {"bottom angle -5", TOOL_KIND_GENERAL, 8, 0, 4, 0, -5, -1},
      {"bottom angle NaN", TOOL_KIND_GENERAL, 8, 0, 4, 0, NAN, -1},
      {"bottom angle 89.9", TOOL_KIND_GENERAL, 8, 0, 4, 0, 89.9f, 1},
      {"bottom angle 0", TOOL_KIND_GENERAL, 8, 0, 4, 0, 0, 1},
      {"side angle 90", TOOL_KIND_GENERAL, 2, 0, 1, 0, 0, -1, 90},
      {"taper ball side angle 90", TOOL_KIND_TAPER_BALL, 2, 1, 0, 1, 0, -1, 90},
      {"side angle NaN", TOOL_KIND_GENERAL, 2, 0, 1, 0, 0, -1, NAN},
      {"side angle 89.9", TOOL_KIND_GENERAL, 2, 0, 1, 0, 0, 1, 89.9f},
      {"oval a 2 below R 5 with r 1", TOOL_KIND_OVAL, 10, 1, 2, 2, 0, -1},
      {"oval a = R with r 1", TOOL_KIND_OVAL, 10, 1, 5, 2, 0, 1},
      {"oval a 2 below R without r", TOOL_KIND_OVAL, 10, 0, 2, 2, 0, 1},
      {"diameter -10", TOOL_KIND_FLAT, -10, 0, 0, 0, 0, -1},
      {"oval diameter -10", TOOL_KIND_OVAL, -10, 0, 2, 2, 0, -1},
      {"diameter 0", TOOL_KIND_FLAT, 0, 0, 0, 0, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessageBoxes();
    ToolRecord &t = Tool(c.kind, c.d, c.r, c.e, c.f);
    t.bottomAngle = c.alpha;
    t.sideAngle = c.beta;
    t.cuttingLength = 5;
    EXPECT_EQ(SelectTool(1, 0, 0), c.result);
    EXPECT_EQ(CountRecordedMessageBoxes(), c.result < 0 ? 1 : 0);
    if (c.result < 0) {
      EXPECT_EQ(gCurTool.defined, 0);
      EXPECT_EQ(gCutRadius, 0.0);
    }
  }
}

TEST_F(CurrentTool, NonFiniteRecordValuesAreRefused) {
  ToolRecord &t = Tool(TOOL_KIND_FLAT, NAN);
  EXPECT_EQ(SelectTool(1, 0, 0), -1);
  t.diameter = 10;
  t.kind = TOOL_KIND_GENERAL;
  t.sideAngle = 10;
  t.cuttingLength = INFINITY;
  EXPECT_EQ(SelectTool(1, 0, 0), -1);
  t.cuttingLength = 30;
  EXPECT_EQ(SelectTool(1, 0, 0), 1);
}

TEST_F(CurrentTool, UndefinedOrOutOfRangeToolCopiesOnlyAnEmptyRecord) {
  Tool(TOOL_KIND_BALL, 10, 5, 0, 5);
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  for (int n : {2, 21, -1, 1000000}) {
    EXPECT_EQ(SelectTool(n, 0, 0), 0) << n;
    EXPECT_EQ(gCurTool.defined, 0);
    // The rest of the profile is left as it was.
    EXPECT_EQ(gCutRadius, 5.0);
  }
}

TEST_F(CurrentTool, HolderProfileFromArbor3) {
  Tool(TOOL_KIND_BALL, 10, 5, 0, 5);
  ArborRecord &a = gToolArbors[1];
  a.present = 1;
  a.kind = ARBOR_KIND_ARBOR3;
  a.stepCount = 2;
  a.diameters[0] = 40;
  a.lengths[0] = 30;
  a.stepCodes[0] = 1;
  a.diameters[1] = 50;
  a.lengths[1] = 20;
  a.stepCodes[1] = 2;
  a.diameters[2] = 63;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  const double heights[] = {80, 110, 130}, radii[] = {5, 20, 25, 31.5};
  for (int i = 0; i < 3; i++) EXPECT_EQ(gArborProfileHeights[i], heights[i]) << i;
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(gArborProfileRadii[i], radii[i]) << i;
    EXPECT_EQ(gArborProfileRadiiSq[i], radii[i] * radii[i]) << i;
  }
  EXPECT_EQ(gArborTopHeight, 130.0);
  EXPECT_EQ(gArborTopRadius, 31.5);
  // Pairs: the top radius is that of the last step.
  a.kind = ARBOR_KIND_ARBOR;
  a.diameters[0] = 40;
  a.diameters[1] = 30;  // narrower than the step below: the profile never narrows
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gArborProfileRadii[2], 20.0);
  EXPECT_EQ(gArborTopRadius, 20.0);
  EXPECT_EQ(gArborTopHeight, 130.0);
}

TEST_F(CurrentTool, HolderHeightsSumInSinglePrecision) {
  Tool(TOOL_KIND_FLAT, 10);
  gToolLengths[1].length = 0.1f;
  ArborRecord &a = gToolArbors[1];
  a.present = 1;
  a.kind = ARBOR_KIND_ARBOR;
  a.stepCount = 1;
  a.diameters[0] = 20;
  a.lengths[0] = 0.2f;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gArborProfileHeights[1], (double)(0.1f + 0.2f));
}

TEST_F(CurrentTool, ClearanceAndGridRadii) {
  Tool(TOOL_KIND_BALL, 10, 5, 0, 5);
  gToolClearanceMode = 1;
  ASSERT_EQ(SelectTool(1, 0, 1.0), 1);
  // sqrt((1 + 5)^2 + 1/4) - 5
  EXPECT_NEAR(gToolClearance, 1.020797, 1e-6);
  EXPECT_NEAR(gCutClearRadius, 6.020797, 1e-6);
  EXPECT_NEAR(gCutGridRadius, 6.020797, 1e-6);
  EXPECT_NEAR(gCutGridAllowance, 1.020797, 1e-6);
  EXPECT_EQ(gCutShankGridRadius, gCutGridRadius);
  EXPECT_EQ(gCutNeckGridRadius, gCutGridRadius);
  // A fast run uses no clearance; a number is taken as it is.
  gFastRun = 1;
  DeriveClearanceRadii();
  EXPECT_EQ(gToolClearance, 0.0);
  gFastRun = 0;
  gToolClearanceMode = 2;
  gToolClearanceValue = 0.25;
  DeriveClearanceRadii();
  EXPECT_EQ(gToolClearance, 0.25);
  // TYPE3 keeps the grid radius at the cutter radius.
  gLengthType = 3;
  DeriveClearanceRadii();
  EXPECT_EQ(gCutGridRadius, 5.0);
  EXPECT_EQ(gCutGridAllowance, 0.0);
}

TEST_F(CurrentTool, GridRadiiUseTheShankOfThePreviousCall) {
  // Shank 16 on a neck record: the second call (with the pitch) sees the
  // shank radius of the first.
  Tool(TOOL_KIND_BALL, 10, 5, 0, 5);
  gToolLengths[1].kind = LENGTH_KIND_NECK;
  gToolLengths[1].neckLength = 20;
  gToolLengths[1].taperLength = 6;
  gToolLengths[1].shankDiameter = 16;
  ASSERT_EQ(SelectTool(1, 1, 0), 1);
  EXPECT_EQ(gCutShankRadius, 8.0);
  EXPECT_EQ(gCutTaperSlope, 2.0);  // 6 / (8 - 5)
  ASSERT_EQ(SelectTool(1, 0, gWorkPitch), 1);
  EXPECT_NEAR(gCutShankGridRadius, sqrt(81 + 0.25), 1e-12);
  EXPECT_NEAR(gCutNeckGridRadius, sqrt(36 + 0.25), 1e-12);
}

TEST_F(CurrentTool, EnlargeDiameterForPitch) {
  EXPECT_NEAR(EnlargeDiameterForPitch(20), 22.022716, 1e-6);
  gArborClearanceMode = 2;
  gArborClearanceValue = 1.5;
  EXPECT_EQ(EnlargeDiameterForPitch(20), 23.0);
}

TEST_F(CurrentTool, GridWideningTouchesOnlyTheCurrentCopies) {
  Tool(TOOL_KIND_BALL, 10, 5, 0, 5);
  gToolLengths[1].kind = LENGTH_KIND_NECK;
  gToolLengths[1].shankDiameter = 20;
  ArborRecord &a = gToolArbors[1];
  a.present = 1;
  a.kind = ARBOR_KIND_ARBOR3;
  a.stepCount = 1;
  a.diameters[0] = 20;
  a.lengths[0] = 10;
  a.diameters[1] = 20;
  gArborClearanceMode = 1;
  ASSERT_EQ(SelectTool(1, 0, 1.0), 1);
  EXPECT_NEAR(gCurToolArbor.diameters[0], 22.022716, 1e-5);
  EXPECT_NEAR(gCurToolArbor.diameters[1], 22.022716, 1e-5);
  EXPECT_NEAR(gCutShankRadius, 11.011358, 1e-5);
  EXPECT_EQ(gToolArbors[1].diameters[0], 20.0f);
  EXPECT_EQ(gToolLengths[1].shankDiameter, 20.0f);
  // Pitch 0 does not widen.
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCurToolArbor.diameters[0], 20.0f);
}

TEST_F(CurrentTool, NeckRecordsRaiseTheCuttingLengthOfTheCopyOnly) {
  ToolRecord &t = Tool(TOOL_KIND_BALL, 10, 5, 0, 5);
  t.cuttingLength = 15;
  gToolLengths[1].kind = LENGTH_KIND_NECK_CUTTING;
  gToolLengths[1].neckLength = 20;
  gToolLengths[1].taperLength = 5;
  gToolLengths[1].shankDiameter = 6;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCurTool.cuttingLength, 25.0f);
  EXPECT_EQ(gToolRecords[1].cuttingLength, 15.0f);
  // Shank not wider than the cutter: the shank is the cutter.
  EXPECT_EQ(gCutShankRadius, 5.0);
  EXPECT_EQ(gCutTaperSlope, 0.0);
}

TEST_F(CurrentTool, NeckTaperRecords) {
  Tool(TOOL_KIND_BALL, 10, 5, 0, 5);
  ToolLengthRecord &l = gToolLengths[1];
  l.kind = LENGTH_KIND_NECK_TAPER;
  l.neckLength = 20;
  l.taperLength = 10;
  l.neckAngle = 45;
  l.taperAngle = 45;
  l.shankDiameter = 40;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  // cot 45 = 1: the neck top is 5 + 10, the taper reaches 20 at (20 - 15) + 10.
  EXPECT_NEAR(gCutNeckSlope, 1.0, 1e-12);
  EXPECT_NEAR(gCutNeckTopRadius, 15.0, 1e-5);
  EXPECT_EQ(gCutShankRadius, 20.0);
  EXPECT_NEAR(gCutShankStartHeight, 15.0, 1e-5);
  // A neck angle of 0: the neck stays at the cutter radius.
  l.neckAngle = 0;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCutNeckSlope, DBL_MAX);
  EXPECT_EQ(gCutNeckTopRadius, 5.0);
  // A shank no wider than the cutter gives the cutter radius and no slopes.
  l.shankDiameter = 10;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCutNeckTopRadius, 5.0);
  EXPECT_EQ(gCutShankRadius, 5.0);
  EXPECT_EQ(gCutNeckSlope, 0.0);
  EXPECT_EQ(gCutTaperSlope, 0.0);
}

TEST_F(CurrentTool, AttachmentPositionsAreBounded) {
  Tool(TOOL_KIND_BALL, 10, 5, 0, 5);
  MountTwoSectionAttachment(2, 100, 50, 80, 30);
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCurAttachment.square, 1);
  EXPECT_EQ(gCheckAttachment, 1);
  EXPECT_EQ(gCurAttachmentRadii[1], 40.0);
  EXPECT_EQ(gAttachmentProfileHeights[2], 160.0);
  EXPECT_EQ(gAttachmentProfileRadii[0], 5.0);
  EXPECT_EQ(gAttachmentTopHalfWidth, 40.0);
  // Position 0 would read before the ids, position 2 a stale id; an id
  // outside the table reads past it. None of them mounts anything.
  gAttachmentIds[1] = 2;
  for (int position : {0, 2, -5}) {
    gInitialAttachment = position;
    ASSERT_EQ(SelectTool(1, 0, 0), 1);
    EXPECT_EQ(gCurAttachment.square, 0) << position;
    EXPECT_EQ(gCheckAttachment, 0);
  }
  gInitialAttachment = 1;
  gAttachmentIds[0] = 11;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCurAttachment.square, 0);
  // No length record, no attachment.
  gAttachmentIds[0] = 2;
  gToolLengths[1].kind = LENGTH_KIND_NONE;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCurAttachment.square, 0);
}

TEST_F(CurrentTool, ShiftPenAndFeedRange) {
  Tool(TOOL_KIND_FLAT, 10);
  gToolShifts[1] = 2.5f;
  gToolPens[1] = 3;
  gMaxFeedrate[1] = 12000;
  gTempTool = 1;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCurToolShift, 2.5f);
  EXPECT_EQ(gCurToolPen, 3);
  EXPECT_EQ(gCurPenCode, 6);
  EXPECT_EQ(gTempTool, 0);
  EXPECT_EQ(gCurMinOptFeed, 50.0f);
  EXPECT_EQ(gCurMaxOptFeed, 12000.0f);
  OptFeedRecord &o = gToolOptFeeds[1];
  o.enabled[0] = 1;
  o.pairCount[0] = 2;
  o.feeds[0][0] = 800;
  o.feeds[0][1] = 600;
  o.feeds[0][2] = 400;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCurMinOptFeed, 800.0f);
  EXPECT_EQ(gCurMaxOptFeed, 400.0f);
  // Tool 0: the marker shift reads as 0; a negative pen keeps the pen.
  gToolRecords[0] = gToolRecords[1];
  gToolShifts[0] = -0.0123f;
  gToolPens[0] = -1;
  gTempTool = 1;
  ASSERT_EQ(SelectTool(0, 0, 0), 1);
  EXPECT_EQ(gCurToolShift, 0.0f);
  EXPECT_EQ(gCurToolPen, 3);
  EXPECT_EQ(gTempTool, 1);
}

TEST_F(CurrentTool, SingleSquaresOfRecordValues) {
  ToolRecord &t = Tool(TOOL_KIND_VERTICAL, 10.1f);
  t.verticalValue = 1.3f;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  float ring = 10.1f / 2 - 1.3f;
  EXPECT_EQ(gCutVerticalRingSq, (double)(ring * ring));
  ToolRecord &m = Tool(TOOL_KIND_RADIUS, 10, 3, 1.7f, 1);
  (void)m;
  ASSERT_EQ(SelectTool(1, 0, 0), 1);
  EXPECT_EQ(gCutRadiusToolCentreSq, (double)(1.7f * 1.7f));
  EXPECT_EQ(gCutVerticalRingSq, 0.0);
}
}  // namespace
