// Rings of the tool figure built from a current tool, and its screen box,
// against values worked out by hand.
#include "view/tool_outline.h"

#include <algorithm>
#include <cmath>

#include "../defs/tool_test_support.h"
#include "render_test_support.h"

namespace {

class ToolOutline : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetToolGlobals();
    ResetToolOutlineState();
    gToolDisplay = 1;
    gMaxMagazine = 20;
    ASSERT_EQ(AllocateToolTables(), 1);
    AllocToolDrawBuffers();
    gWorkPitch = 1.0;
  }
  void TearDown() override {
    FreeToolDrawBuffers();
    ResetToolOutlineState();
    ResetToolGlobals();
    GridTest::TearDown();
  }
  // Tool 1: given shape, length kind and L; no holder.
  ToolRecord &Tool(int kind, float d, float r, float h, int lengthKind, float L) {
    ToolRecord &t = gToolRecords[1];
    t.defined = 1;
    t.kind = kind;
    t.diameter = d;
    t.cornerRadius = r;
    t.cornerCentreRadius = d / 2 - r;
    t.cornerCentreHeight = r;
    t.cuttingLength = h;
    gToolLengths[1].kind = lengthKind;
    gToolLengths[1].length = L;
    gToolLengths[1].shankDiameter = d;
    return t;
  }
  void ExpectRings(std::initializer_list<std::pair<double, double>> rings) {
    ASSERT_EQ(gToolRingCount, (int)rings.size());
    int i = 0;
    for (auto &r : rings) {
      EXPECT_NEAR(gToolRingRadius[i], r.first, 1e-9) << "ring " << i;
      EXPECT_NEAR(gToolRingHeight[i], r.second, 1e-9) << "ring " << i;
      i++;
    }
  }
};

}  // namespace

TEST_F(ToolOutline, FlatMillRingsAndPoints) {
  Tool(TOOL_KIND_FLAT, 10, 0, 20, LENGTH_KIND_PLAIN, 50);
  ASSERT_EQ(SelectTool(1, 1, 0), 1);
  ExpectRings({{0, 0}, {5, 0}, {5, 20}, {5, 50}});
  EXPECT_EQ(gToolCutRingCount, 3);
  EXPECT_EQ(gToolShankRingCount, 4);
  EXPECT_EQ(gToolScreenYOffset, 4 * 36);
  // Ring 1, point 9 lies at 90 degrees: (0, 5).
  EXPECT_NEAR(gToolRingX[36 + 9], 0.0, 1e-12);
  EXPECT_NEAR(gToolRingY[36 + 9], 5.0, 1e-12);
  // Bands: the cutting edge, the side, no holder.
  EXPECT_EQ(ToolBandPen(0), TOOL_PEN_CUT);
  EXPECT_EQ(ToolBandPen(1), TOOL_PEN_CUT);
  EXPECT_EQ(ToolBandPen(2), TOOL_PEN_SIDE);
  EXPECT_EQ(ToolBandPen(3), TOOL_PEN_NONE);
}

TEST_F(ToolOutline, BallMillCornerArc) {
  // d 10: the arc from 0 to 5 in k = trunc(5 / 1) = 5 segments on the ball.
  Tool(TOOL_KIND_BALL, 10, 5, 20, LENGTH_KIND_PLAIN, 50);
  ASSERT_EQ(SelectTool(1, 1, 0), 1);
  ASSERT_EQ(gToolRingCount, 8);
  for (int i = 1; i <= 5; i++) {
    EXPECT_NEAR(gToolRingRadius[i], i, 1e-12);
    EXPECT_NEAR(gToolRingHeight[i], i == 5 ? 5 : 5 - std::sqrt(25.0 - i * i), 1e-12);
  }
  EXPECT_NEAR(gToolRingHeight[6], 20, 1e-12);
  EXPECT_NEAR(gToolRingHeight[7], 50, 1e-12);
}

TEST_F(ToolOutline, ClosingRingDroppedWhenLengthNotAboveTheShank) {
  Tool(TOOL_KIND_FLAT, 10, 0, 20, LENGTH_KIND_PLAIN, 20);
  ASSERT_EQ(SelectTool(1, 1, 0), 1);
  ExpectRings({{0, 0}, {5, 0}, {5, 20}});
  EXPECT_EQ(gToolShankRingCount, 3);
}

TEST_F(ToolOutline, HolderRingsOfAnArbor3) {
  Tool(TOOL_KIND_FLAT, 10, 0, 20, LENGTH_KIND_PLAIN, 50);
  ArborRecord &a = gToolArbors[1];
  a.present = 1;
  a.kind = ARBOR_KIND_ARBOR3;
  a.stepCount = 1;
  a.diameters[0] = 20;
  a.diameters[1] = 30;
  a.lengths[0] = 10;
  a.stepCodes[0] = 0;
  ASSERT_EQ(SelectTool(1, 1, 0), 1);
  // Closing at L, then (10, 50), the straight wall (10, 60) and (15, 60).
  ExpectRings({{0, 0}, {5, 0}, {5, 20}, {5, 50}, {10, 50}, {10, 60}, {15, 60}});
  EXPECT_EQ(gToolShankRingCount, 4);
  EXPECT_EQ(ToolBandPen(2), TOOL_PEN_SIDE);
  EXPECT_EQ(ToolBandPen(3), TOOL_PEN_ARBOR);
  EXPECT_EQ(ToolBandPen(5), TOOL_PEN_ARBOR);
}

// Ten stepped holder sections with straight walls on a neck-taper tool: the
// longest profile the table can describe stays within the ring buffer.
TEST_F(ToolOutline, WorstCaseProfileFitsTheRings) {
  ToolRecord &t = Tool(TOOL_KIND_BULL, 10, -1, 40, LENGTH_KIND_NECK_TAPER_CUTTING, 200);
  t.kind = TOOL_KIND_GENERAL;
  t.cornerCentreRadius = 4;
  t.cornerCentreHeight = 1;
  gToolLengths[1].neckLength = 10;
  gToolLengths[1].taperLength = 5;
  gToolLengths[1].taperAngle = 10;
  gToolLengths[1].shankDiameter = 16;
  ArborRecord &a = gToolArbors[1];
  a.present = 1;
  a.kind = ARBOR_KIND_ARBOR3;
  a.stepCount = ARBOR_MAX_STEPS;
  for (int i = 0; i <= ARBOR_MAX_STEPS; i++) a.diameters[i] = 20.0f + i;
  for (int i = 0; i < ARBOR_MAX_STEPS; i++) a.lengths[i] = 5;
  gWorkPitch = 0.01;
  ASSERT_EQ(SelectTool(1, 1, 0), 1);
  EXPECT_LE(gToolRingCount, TOOL_RING_MAX);
  EXPECT_GT(gToolRingCount, 30);
  for (int i = 0; i < gToolRingCount; i++) EXPECT_TRUE(std::isfinite(gToolRingHeight[i])) << i;
}

TEST_F(ToolOutline, TopViewBoxIsASquareAroundTheAxis) {
  ASSERT_EQ(BuildBlockScene({11, 11, 10.0, 10.0, 0.0, 0, 0, {140, 15, 540, 415}}), 1);
  Tool(TOOL_KIND_FLAT, 10, 0, 20, LENGTH_KIND_PLAIN, 50);
  ASSERT_EQ(SelectTool(1, 1, 0), 1);
  double p[3] = {50, 50, 10};
  ProjectToolOutline(p);
  ComputeToolScreenBox();
  int16_t ax = gToolScreenPoints[0], ay = gToolScreenPoints[gToolScreenYOffset];
  int half = (int)std::trunc(gViewScale * 5);
  ASSERT_GT(half, 5);
  EXPECT_EQ(gToolBoxMinX, ax - half);
  EXPECT_EQ(gToolBoxMaxX, ax + half);
  EXPECT_EQ(gToolBoxMinY, ay - half);
  EXPECT_EQ(gToolBoxMaxY, ay + half);
  // The restore clamps to the view and takes the bottom 2 pixels lower.
  ScreenRect r;
  ASSERT_EQ(ToolRestoreRect(&r), 1);
  EXPECT_EQ(r.bottom, ay + half + 2);
  gToolBoxMinX = 0;
  ToolRestoreRect(&r);
  EXPECT_EQ(r.left, 140);
}

// A machine attachment is a square turned with the view: in a top view at
// any turn the box must hold every corner of every section, or the moving
// tool leaves its corners behind on the window during a run.
TEST_F(ToolOutline, TopViewBoxHoldsTheAttachmentAtAnyTurn) {
  Tool(TOOL_KIND_FLAT, 10, 0, 20, LENGTH_KIND_PLAIN, 50);
  MountTwoSectionAttachment(1, 60, 20, 40, 10);  // the wider section below the top one
  for (float turn : {0.0f, 30.0f, 45.0f, 90.0f, 225.0f, 300.0f}) {
    ASSERT_EQ(BuildBlockScene({11, 11, 10.0, 10.0, 0.0, turn, 0, {140, 15, 540, 415}}), 1);
    ASSERT_EQ(SelectTool(1, 1, 0), 1);
    ASSERT_EQ(HasMountedAttachment(), 1);
    double p[3] = {50, 50, 10};
    ProjectToolOutline(p);
    ComputeToolScreenBox();
    for (int k = 0; k < 8 * 2; k++) {
      const ScreenPoint &c = gAttachmentScreenPoints[k];
      EXPECT_LE(gToolBoxMinX, c.x) << turn << " corner " << k;
      EXPECT_GE(gToolBoxMaxX, c.x) << turn << " corner " << k;
      EXPECT_LE(gToolBoxMinY, c.y) << turn << " corner " << k;
      EXPECT_GE(gToolBoxMaxY, c.y) << turn << " corner " << k;
    }
    // Square to the screen the half side is that of the widest section, 30,
    // plus the pixel the drawing may take; turned by 45 degrees its corners
    // lie 30 * sqrt(2) from the axis.
    const int16_t ax = gToolScreenPoints[0];
    if (turn == 0.0f || turn == 90.0f) {
      EXPECT_EQ(gToolBoxMaxX - ax, (int)std::trunc(gViewScale * 30 + 1.0)) << turn;
    }
    if (turn == 45.0f || turn == 225.0f) {
      EXPECT_EQ(gToolBoxMaxX - ax, (int)std::trunc(gViewScale * 30 * std::sqrt(2.0) + 1.0)) << turn;
    }
  }
}

// The figure is projected with the view tests made once per figure and the
// values of one radius shared between rings; every point must still be the
// one ProjectPointShort gives, in each kind of view, and the box outside
// the top view the one of all of them.
TEST_F(ToolOutline, FigurePointsAreThoseOfThePointProjection) {
  struct ViewCase {
    float turn, tilt;
    int perspective;
  } cases[] = {{0, 0, 0}, {30, 0, 1}, {0, 90, 0}, {225, 90, 1}, {30, 60, 0}, {30, 60, 1}, {90, 45, 1}, {300, 120, 1}};
  Tool(TOOL_KIND_FLAT, 10, 0, 20, LENGTH_KIND_PLAIN, 50);
  for (const ViewCase &v : cases) {
    ASSERT_EQ(BuildBlockScene({11, 11, 10.0, 10.0, 0.0, v.turn, v.tilt, {140, 15, 540, 415}}), 1);
    gPerspective = v.perspective;
    ASSERT_EQ(SelectTool(1, 1, 0), 1);
    ASSERT_GE(gToolRingCount, 3);
    // A position off the cell lattice and one far outside the view (clamped).
    for (double z : {7.25, 9000.0}) {
      double p[3] = {43.7, 61.3, z};
      ProjectToolOutline(p);
      double bx = p[0] + gActiveWorkOffset[0] - gWorkOriginX, by = p[1] + gActiveWorkOffset[1] - gWorkOriginY;
      double bz = p[2] + gActiveWorkOffset[2] - gCurToolShift;
      int minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
      for (int i = 0; i < gToolRingCount; i++)
        for (int j = 0; j < TOOL_RING_POINTS; j++) {
          int k = i * TOOL_RING_POINTS + j;
          int16_t x, y;
          ProjectPointShort(bx + gToolRingX[k], by + gToolRingY[k], bz + gToolRingHeight[i], &x, &y);
          ASSERT_EQ(gToolScreenPoints[k], x) << v.turn << "/" << v.tilt << "/" << v.perspective << " z " << z << " k " << k;
          ASSERT_EQ(gToolScreenPoints[k + gToolScreenYOffset], y) << v.turn << "/" << v.tilt << " z " << z << " k " << k;
          minX = std::min<int>(minX, x), maxX = std::max<int>(maxX, x);
          minY = std::min<int>(minY, y), maxY = std::max<int>(maxY, y);
        }
      // Outside the top view the box is that of every figure point.
      if (v.tilt == 0) continue;
      ComputeToolScreenBox();
      EXPECT_EQ(gToolBoxMinX, minX) << v.turn << "/" << v.tilt << " z " << z;
      EXPECT_EQ(gToolBoxMaxX, maxX) << v.turn << "/" << v.tilt << " z " << z;
      EXPECT_EQ(gToolBoxMinY, minY) << v.turn << "/" << v.tilt << " z " << z;
      EXPECT_EQ(gToolBoxMaxY, maxY) << v.turn << "/" << v.tilt << " z " << z;
    }
  }
  // Rings built anew and not yet placed: the box is read from the points as
  // they lie, not kept from the last placing.
  Tool(TOOL_KIND_BALL, 10, 5, 20, LENGTH_KIND_PLAIN, 50);
  ASSERT_EQ(SelectTool(1, 1, 0), 1);
  ComputeToolScreenBox();
  int minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
  for (int k = 0; k < gToolScreenYOffset; k++) {
    minX = std::min<int>(minX, gToolScreenPoints[k]), maxX = std::max<int>(maxX, gToolScreenPoints[k]);
    minY = std::min<int>(minY, gToolScreenPoints[gToolScreenYOffset + k]);
    maxY = std::max<int>(maxY, gToolScreenPoints[gToolScreenYOffset + k]);
  }
  EXPECT_EQ(gToolBoxMinX, minX);
  EXPECT_EQ(gToolBoxMaxX, maxX);
  EXPECT_EQ(gToolBoxMinY, minY);
  EXPECT_EQ(gToolBoxMaxY, maxY);
}
