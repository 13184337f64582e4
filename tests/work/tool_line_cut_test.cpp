// From a tool line to the cut: the line is read from a tool table, the tool
// made current as a run makes it, and one plunge lowers a flat block. The
// heights at nodes at chosen distances from the axis were worked out by hand
// from the tool's shape (cone, corner arc, side line up to the cutter
// radius); a node beyond the cutter radius keeps the block's top.
#include <cmath>
#include <cstdio>
#include <string>

#include "cut_test_support.h"
#include "defs/tool_reader.h"

namespace {

const double kUncut = 1e9;  // the node keeps the top
const double kCot10 = 5.671281819617709, kTan10 = 0.17632698070846498;
const double kTan31 = 0.6008606190275604;
const double kTan30 = 0.5773502691896257, kCos30 = 0.8660254037844387;
// Bull-nose taper d10 r1 β10: the corner centre sits r / tan 50° inside R.
const double kBullCornerCentre = 5 - 1 / 1.19175359259421;
// Taper ball r3 β10: R = 3 (cos 10° + sin 10° tan 10° - tan 10°).
const double kTaperBallR = 2.51729889353184;

struct Node {
  double d;      // distance from the axis along X
  double above;  // height above the tip, or kUncut
};

struct ToolLineCase {
  const char *line;
  double cutRadius;
  Node nodes[5];
};

const ToolLineCase kCases[] = {
    // Flat taper without an upper diameter: flat to R = 5, then the side line
    // z = (d - 5) cot 10° up to R + tan 10° * 30 = 10.29.
    {"CUTTER 10,0,0,0,0,10,30",
     5 + kTan10 * 30,
     {{3, 0}, {6, kCot10}, {8, 3 * kCot10}, {10, 5 * kCot10}, {11, kUncut}}},
    // The same with an upper diameter of 14: the side line ends at 7.
    {"CUTTER 10,0,0,0,0,10;14,30", 7, {{3, 0}, {6, kCot10}, {7, 2 * kCot10}, {8, kUncut}, {10, kUncut}}},
    // Bull-nose taper: flat to the corner centre, the corner arc of r 1, then
    // the same side line (it is tangent to the arc).
    {"CUTTER 10,1,0,0,0,10,30",
     5 + kTan10 * 30,
     {{3, 0}, {5, 1 - std::sqrt(1 - (5 - kBullCornerCentre) * (5 - kBullCornerCentre))}, {6, kCot10}, {10, 5 * kCot10},
      {11, kUncut}}},
    {"CUTTER 10,1,0,0,0,10;12,30",
     6,
     {{3, 0}, {5, 1 - std::sqrt(1 - (5 - kBullCornerCentre) * (5 - kBullCornerCentre))}, {6, kCot10}, {7, kUncut},
      {10, kUncut}}},
    // Taper ball without an upper diameter: the ball of r 3 on the axis, then
    // the side line through (R, 0) up to R + tan 10° * 30.
    {"TAPERBALL 3,10,30",
     kTaperBallR + kTan10 * 30,
     {{0, 0}, {2, 3 - std::sqrt(5.0)}, {4, (4 - kTaperBallR) * kCot10}, {7, (7 - kTaperBallR) * kCot10}, {8, kUncut}}},
    // Plain flat and bull-nose forms.
    {"CUTTER 10,0,0,0,0,0,30", 5, {{0, 0}, {5, 0}, {6, kUncut}, {8, kUncut}, {11, kUncut}}},
    {"BULL 10,2,30", 5, {{2, 0}, {4, 2 - std::sqrt(3.0)}, {5, 2}, {6, kUncut}, {11, kUncut}}},
    // A general cutter: bottom 20°, side 10°, corner r 1. Worked from the two
    // lines through the sharp corner (5, 5 tan 20°) and the circle tangent to
    // both: centre (4.11545, 2.56208), bottom tangent at 4.45747, side tangent
    // at 5.10026.
    {"CUTTER 10,1,0,0,20,10,30",
     9.968920558874387,
     {{2, 0.7279404685324047}, {4, 1.4558809370648094}, {5, 2.09563664665622}, {9, 24.50497844980185}, {10, kUncut}}},
    // Bottom 30° with a flat tip of 2 and a corner r 1 against the vertical
    // side: centre (4, 1 / cos 30° + 3 tan 30°).
    {"CUTTER 10,1,0,0,30;2,0,30",
     5,
     {{1, 0}, {3, 2 * kTan30}, {4, 3 * kTan30}, {5, 1 / kCos30 + 3 * kTan30}, {6, kUncut}}},
    // A negative corner radius: flat to 3, then the concave arc of r 2 about
    // (5, 0) up to the side.
    {"BULL 10,-2,30", 5, {{0, 0}, {3, 0}, {4, std::sqrt(3.0)}, {5, 2}, {6, kUncut}}},
    // Oval d10, half height 2, half width 6, corner r 1 about (4, zc): the
    // circle tangent to the ellipse, found by bisection on its normal.
    {"OVALR 10,2,6,1,20",
     5,
     {{0, 0}, {2, 0.11438191683587329}, {4, 0.5092880150001402}, {5, 1.5595016016466783}, {6, kUncut}}},
    // A circle of r 6 about (0, 6) as the ellipse: the corner circle of r 2 about
    // (3, zc) touches it inside, so zc = 6 - sqrt(4² - 3²).
    {"OVALR 10,6,6,2,20",
     5,
     {{2, 0.3431457505076203}, {3, 0.803847577293368}, {4, 1.5278640450004204}, {5, 6 - std::sqrt(7.0)}, {6, kUncut}}},
    // A radius mill d20, r 3, centre height 1: flat centre at 1 out to
    // 7 - sqrt(3² - 2²), the ring of r 3 about (7, 3) beyond.
    {"RADIUS 20,3,1", 10, {{4, 1}, {5, 3 - std::sqrt(5.0)}, {7, 0}, {10, 3}, {11, kUncut}}},
    {"VERTICAL 10,2,15", 5, {{0, 0}, {3, 0}, {5, 0}, {6, kUncut}, {8, kUncut}}},
    // A drill of bottom angle 31° (a 118° point): the cone rises from the tip.
    {"DRILL 8,31,50", 4, {{0, 0}, {2, 2 * kTan31}, {4, 4 * kTan31}, {5, kUncut}, {8, kUncut}}},
};

class ToolLineCut : public CutTest {
 protected:
  void ReadTable(const std::string &text) {
    ASSERT_TRUE(WriteWholeFile(Path("cut.ttl"), text));
    snprintf(gToolTablePath, sizeof gToolTablePath, "%s", Path("cut.ttl").c_str());
    ReadToolTable();
  }
};

TEST_F(ToolLineCut, PlungeHeightsFollowTheToolLine) {
  const double tip = -35;
  for (const ToolLineCase &c : kCases) {
    SCOPED_TRACE(c.line);
    Block(25, 25, 1.0, 0.0f);
    ReadTable(std::string("MAGAZINE 1\n ") + c.line + "\n LENGTH 80\n");
    ASSERT_EQ(gToolRecords[1].defined, 1);
    Select();
    EXPECT_NEAR(gCutRadius, c.cutRadius, 1e-5);
    Plunge(12, 12, tip);
    for (const Node &n : c.nodes) {
      double expected = n.above == kUncut ? 0.0 : tip + n.above;
      EXPECT_NEAR(H(12 + (int)n.d, 12), expected, 1e-4) << "d = " << n.d;
      // The profile is round: the same on the other side and along Y.
      EXPECT_NEAR(H(12 - (int)n.d, 12), expected, 1e-4) << "d = -" << n.d;
      EXPECT_NEAR(H(12, 12 + (int)n.d), expected, 1e-4) << "d = " << n.d << " along Y";
    }
  }
}

}  // namespace
