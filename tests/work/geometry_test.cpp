// Vector functions, rounding, direction quadrants and arc boxes.
#include "work/geometry.h"

#include <cmath>

#include "test_support.h"

// Defined here because standard <cmath> doesn't promise a pi constant.
static const double kPi = 3.14159265358979323846;

static double Rad(double degrees) { return degrees * kPi / 180.0; }

// The ties tell this rounding from others: -2.5 goes to -3, where half-to-even gives -2 and
// half-up gives -2. The last case needs a result wider than 32 bits.
TEST(Geometry, RoundHalfAway) {
  struct Case {
    double x;
    int64_t r;
  } cases[] = {{2.5, 3},  {-2.5, -3}, {2.4999, 2}, {-2.4999, -2},
               {0.0, 0},  {-0.4, 0},  {0.5, 1},    {1e12 + 0.5, 1000000000001LL}};
  for (const Case &c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.r) << c.x;
}

// Exact comparison is fine here: the inputs are small whole numbers and both roots are of perfect
// squares, 25 and 169.
TEST(Geometry, Vectors) {
  double a[3] = {1, 2, 3}, b[3] = {4, -5, 6}, out[3];
  CrossVec3(a, b, out);  // (2 x 6 - 3 x -5, 3 x 4 - 1 x 6, 1 x -5 - 2 x 4)
  EXPECT_EQ(out[0], 27.0);
  EXPECT_EQ(out[1], 6.0);
  EXPECT_EQ(out[2], -13.0);
  EXPECT_EQ(DotVec3(a, b), 12.0);
  AddVec3(a, b, out);
  EXPECT_EQ(out[0], 5.0);
  EXPECT_EQ(out[1], -3.0);
  EXPECT_EQ(out[2], 9.0);
  SubVec3(a, b, out);
  EXPECT_EQ(out[0], -3.0);
  EXPECT_EQ(out[1], 7.0);
  EXPECT_EQ(out[2], -3.0);
  double p[3] = {3, 4, 0}, q[3] = {0, 0, 12};
  EXPECT_EQ(LengthVec3(p), 5.0);
  EXPECT_EQ(DistanceVec3(p, q), 13.0);
}

// Each quadrant owns the axis it starts on, counterclockwise: (1, 0) is 1 but (0, 1) is already 2.
// Offsets too small to give a direction return 0. The points differ by 12 in Z, which must not
// matter.
TEST(Geometry, DirectionQuadrant) {
  struct Case {
    double x, y;
    int q;
  } cases[] = {{1, 0, 1},  {1, 1, 1},   {0, 1, 2},  {-1, 1, 2}, {-1, 0, 3},
               {-1, -1, 3}, {0, -1, 4}, {1, -1, 4}, {0.0005, 0.0005, 0}};
  double from[3] = {10, 20, 5};
  for (const Case &c : cases) {
    double point[3] = {10 + c.x, 20 + c.y, -7};
    EXPECT_EQ(GetDirectionQuadrant(point, from), c.q) << c.x << "," << c.y;
  }
}

// An arc of radius 10 about the centre and the box expected in its plane.
struct ArcCase {
  const char *name;
  // 2 is clockwise and 3 counterclockwise. The sweep is always positive; the direction supplies
  // its sign.
  int direction;
  double startDeg, sweepDeg;
  double minX, maxX, minY, maxY;
};

// The box comes from the two end points, pushed out to the full radius on each axis the arc
// crosses. From 350 to 80 degrees it crosses only 0, so maxX is 10 while maxY stays at 10 sin 80,
// about 9.85.
TEST(Geometry, ArcExtent) {
  ArcCase cases[] = {
      // Radius 10 about (0, 0); start and end on the circle.
      {"ccw 350 to 80 crosses 0", 3, 350, 90, 10 * std::cos(Rad(80)), 10, 10 * std::sin(Rad(350)),
       10 * std::sin(Rad(80))},
      {"cw 90 to 270 through 0", 2, 90, 180, 0, 10, -10, 10},
      {"ccw 90 to 270 through 180", 3, 90, 180, -10, 0, -10, 10},
      {"ccw 10 to 80 crosses nothing", 3, 10, 70, 10 * std::cos(Rad(80)), 10 * std::cos(Rad(10)),
       10 * std::sin(Rad(10)), 10 * std::sin(Rad(80))},
      {"near full circle", 3, 30, 359.8, -10, 10, -10, 10},
  };
  for (const ArcCase &c : cases) {
    // May leave the range 0 to 360, as 90 - 180 = -90 does; sine and cosine wrap it.
    double endDeg = c.startDeg + (c.direction == 3 ? c.sweepDeg : -c.sweepDeg);
    // The arc in the YZ plane (X normal) tests the axis indices.
    double centre[3] = {2, 0, 0};
    double start[3] = {2, 10 * std::cos(Rad(c.startDeg)), 10 * std::sin(Rad(c.startDeg))};
    // The end lies at X = 5 and the start at X = 2, so the arc is a helix and its box must span
    // both along the normal.
    double end[3] = {5, 10 * std::cos(Rad(endDeg)), 10 * std::sin(Rad(endDeg))};
    double lo[3], hi[3];
    ComputeArcExtent(1, 2, 0, c.direction, start, end, centre, 10, Rad(c.sweepDeg), lo, hi);
    // The table's X is index 1 here and its Y index 2.
    EXPECT_NEAR(lo[1], c.minX, 1e-9) << c.name;
    EXPECT_NEAR(hi[1], c.maxX, 1e-9) << c.name;
    EXPECT_NEAR(lo[2], c.minY, 1e-9) << c.name;
    EXPECT_NEAR(hi[2], c.maxY, 1e-9) << c.name;
    EXPECT_EQ(lo[0], 2.0) << c.name;
    EXPECT_EQ(hi[0], 5.0) << c.name;
  }
}

// A start 0.0005 from the centre has no usable angle, so the box is just that of the end points.
// Counting back 1 radian from (-3, 4), at about 127 degrees, would begin near 70 and cross 90,
// giving a maxY of 5 instead of 4.
TEST(Geometry, ArcExtentStartAtCentreKeepsEndPoints) {
  double centre[3] = {0, 0, 0}, start[3] = {0.0005, 0, 0}, end[3] = {-3, 4, 0}, lo[3], hi[3];
  ComputeArcExtent(0, 1, 2, 3, start, end, centre, 5, 1.0, lo, hi);
  EXPECT_EQ(lo[0], -3.0);
  EXPECT_EQ(hi[0], 0.0005);
  EXPECT_EQ(lo[1], 0.0);
  EXPECT_EQ(hi[1], 4.0);
}

// The box holds the whole tool at the end point but isn't widened behind the start. For the
// quarter from 0 to 90, the end (0, 10) gives minX = 0 - 2, while minY stays 0 at the start (10,
// 0). Reversing the arc swaps the two.
TEST(Geometry, ToolArcExtent) {
  ArcCase cases[] = {
      // Radius 10 about (0, 0), tool radius 2 (R = 12).
      {"ccw quarter 0 to 90", 3, 0, 90, -2, 12, 0, 12},
      {"cw quarter 90 to 0", 2, 90, 90, 0, 12, -2, 12},
      {"ccw 180 to 270", 3, 180, 90, -12, 2, -12, 0},
      {"full circle", 3, 45, 359.9, -12, 12, -12, 12},
  };
  double centre[2] = {0, 0};
  for (const ArcCase &c : cases) {
    double endDeg = c.startDeg + (c.direction == 3 ? c.sweepDeg : -c.sweepDeg);
    double start[2] = {10 * std::cos(Rad(c.startDeg)), 10 * std::sin(Rad(c.startDeg))};
    double end[2] = {10 * std::cos(Rad(endDeg)), 10 * std::sin(Rad(endDeg))};
    double lo[2], hi[2];
    ComputeToolArcExtent(c.direction, start, end, centre, 10, Rad(c.sweepDeg), 2, lo, hi);
    EXPECT_NEAR(lo[0], c.minX, 1e-9) << c.name;
    EXPECT_NEAR(hi[0], c.maxX, 1e-9) << c.name;
    EXPECT_NEAR(lo[1], c.minY, 1e-9) << c.name;
    EXPECT_NEAR(hi[1], c.maxY, 1e-9) << c.name;
  }
}

// An arc ending just short of a full turn at angle 0 still reaches it: the
// tool box also tests angle 0 one turn up.
TEST(Geometry, ToolArcExtentReachesZeroFromBelow) {
  double centre[2] = {0, 0}, start[2] = {0, -10};
  double sweep = kPi / 2 - 5e-6;  // ends at 2 pi - 5e-6, within the tolerance
  double end[2] = {10 * std::cos(3 * kPi / 2 + sweep), 10 * std::sin(3 * kPi / 2 + sweep)};
  double lo[2], hi[2];
  ComputeToolArcExtent(3, start, end, centre, 10, sweep, 0, lo, hi);
  // The end point alone gives about 10 - 1.25e-10, far outside the few units in the last place
  // this comparison allows, so it passes only when angle 0 itself is counted. The tool radius is 0
  // and adds nothing.
  EXPECT_DOUBLE_EQ(hi[0], 10.0);
}
