// The arithmetic of the overlays, worked out by hand: the arc point in a
// rotated plane, the segment count of an arc path and the points of the
// orientation triad.
#include "view/paths.h"

#include <cmath>
#include <limits>

#include "../work/grid_test_support.h"
#include "view/info_panel.h"

namespace {

class Paths : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetPathsState();
    ResetInfoPanelState();
  }
};

TEST(ArcPoint, OnTheCircleInTheGivenFrame) {
  const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  double out[3] = {9, 9, 9};
  EvalArcPoint3(o, x, y, z, 2, 0, 1, 3, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 3);
  // c u + s v is normalised: (3, 4) / 5 at radius 10 about (1, 1, 1).
  const double c[3] = {1, 1, 1};
  EvalArcPoint3(c, x, y, z, 10, 3, 4, 0, out);
  EXPECT_DOUBLE_EQ(out[0], 7);
  EXPECT_DOUBLE_EQ(out[1], 9);
  EXPECT_DOUBLE_EQ(out[2], 1);
  // No direction: the point stays as it was.
  double kept[3] = {5, 6, 7};
  EvalArcPoint3(c, x, x, z, 10, 1, -1, 2, kept);
  EXPECT_EQ(kept[0], 5);
  EXPECT_EQ(kept[1], 6);
  EXPECT_EQ(kept[2], 7);
}

TEST(ArcPathSegments, CeilOfLengthOverPitchWithinBounds) {
  const double quarter = 10 * 3.14159265358979323846 / 2;  // radius 10
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double length, pitch;
    int segments;
  } cases[] = {
      {quarter, 1, 16},   // 15.708
      {quarter, 10, 3},   // 1.57 segments, but at least 3
      {30, 10, 3},        // exactly 3
      {30.5, 10, 4},
      {0.5, 1, 3},
      {0, 1, 3},
      {3600, 1, 3600},
      {3600.5, 1, 3600},
      {1e12, 1, 3600},    // a huge arc
      {10, 0, 3600},      // a pitch of 0
      {0, 0, 3},          // 0 / 0
      {10, -1, 3},
      {nan, 1, 3},
      {inf, 1, 3600},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ArcPathSegmentCount(c.length, c.pitch), c.segments) << c.length << " / " << c.pitch;
}

TEST_F(Paths, TriadPointsFromThePanelCornerAndTheAngles) {
  gPanelRect = ScreenRect{0, 0, 140, 600};
  struct Case {
    float turn, tilt;
    ScreenPoint x, y, z;
    int xShown, yShown, zShown;
  } cases[] = {
      // Top view: Z points at the viewer.
      {0, 0, {210, 560}, {180, 530}, {180, 560}, 1, 1, 0},
      // 45 degrees of tilt: Y and Z both shortened to trunc(21.2).
      {0, 45, {210, 560}, {180, 539}, {180, 539}, 1, 1, 1},
      // Side view at a turn of 90: X runs along the line of sight.
      {90, 90, {180, 560}, {150, 560}, {180, 530}, 0, 1, 1},
  };
  for (const Case &c : cases) {
    gViewAngleA = c.turn;
    gViewAngleB = c.tilt;
    UpdateViewRotation();
    EXPECT_EQ(gTriadOrigin.x, 180);
    EXPECT_EQ(gTriadOrigin.y, 560);
    const ScreenPoint want[3] = {c.x, c.y, c.z};
    const int shown[3] = {c.xShown, c.yShown, c.zShown};
    for (int a = 0; a < 3; a++) {
      EXPECT_EQ(gTriadAxisEnds[a].x, want[a].x) << "axis " << a << " at " << c.turn << "/" << c.tilt;
      EXPECT_EQ(gTriadAxisEnds[a].y, want[a].y) << "axis " << a << " at " << c.turn << "/" << c.tilt;
      EXPECT_EQ(gTriadGlyphs[a].shown, shown[a]) << "axis " << a << " at " << c.turn << "/" << c.tilt;
    }
  }
}

TEST_F(Paths, TriadLettersSixPixelsBeyondTheAxisEnds) {
  gPanelRect = ScreenRect{0, 0, 140, 600};
  gViewAngleA = 0;
  gViewAngleB = 0;
  UpdateViewRotation();
  // X ends at (210, 560): its letter is anchored at (216, 560), two strokes.
  const TriadGlyph &x = gTriadGlyphs[0];
  ASSERT_EQ(x.strokes, 2);
  EXPECT_EQ(x.lengths[0], 2);
  EXPECT_EQ(x.lengths[1], 2);
  const ScreenPoint xp[4] = {{213, 557}, {220, 564}, {219, 557}, {212, 564}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(x.points[i].x, xp[i].x) << i;
    EXPECT_EQ(x.points[i].y, xp[i].y) << i;
  }
  // Y ends at (180, 530): anchored at (180, 524), a bend and a stroke.
  const TriadGlyph &y = gTriadGlyphs[1];
  ASSERT_EQ(y.strokes, 2);
  EXPECT_EQ(y.lengths[0], 3);
  EXPECT_EQ(y.lengths[1], 2);
  const ScreenPoint yp[5] = {{177, 521}, {180, 524}, {180, 528}, {180, 524}, {184, 520}};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(y.points[i].x, yp[i].x) << i;
    EXPECT_EQ(y.points[i].y, yp[i].y) << i;
  }
  // Z at 45 degrees of tilt ends at (180, 539); anchored at (180, 533).
  gViewAngleB = 45;
  UpdateViewRotation();
  const TriadGlyph &z = gTriadGlyphs[2];
  ASSERT_EQ(z.strokes, 1);
  EXPECT_EQ(z.lengths[0], 4);
  const ScreenPoint zp[4] = {{177, 530}, {183, 530}, {177, 536}, {184, 536}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(z.points[i].x, zp[i].x) << i;
    EXPECT_EQ(z.points[i].y, zp[i].y) << i;
  }
}

}  // namespace
