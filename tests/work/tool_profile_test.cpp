// The tool profile height: values worked out by hand from the zones (tip,
// corner, side, neck and taper, holder), the zone edges, and the two forms
// (with and without the distance) agreeing for every kind of tool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../defs/tool_test_support.h"
#include "work/tool_profile.h"

namespace {

const double kDegree = 0.0174532925199433;

// Tool 1 of the kind, a plain length of 80, no holder.
ToolRecord &Tool(int kind, float d, float r = 0) {
  ToolRecord &t = gToolRecords[1];
  t = ToolRecord{};
  t.defined = 1;
  t.kind = kind;
  t.diameter = d;
  t.cornerRadius = r;
  t.cuttingLength = 30;
  gToolLengths[1] = ToolLengthRecord{};
  gToolLengths[1].kind = LENGTH_KIND_PLAIN;
  gToolLengths[1].length = 80;
  gToolArbors[1] = ArborRecord{};
  return t;
}

class ToolProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToolGlobals();
    gMaxMagazine = 5;
    ASSERT_EQ(AllocateToolTables(), 1);
    // No grid: the holder's first radius is the shank's own.
    gWorkPitch = 0;
    gCellArea = 0;
  }
  void TearDown() override { ResetToolGlobals(); }

  void Select() { ASSERT_EQ(SelectTool(1, 0, 0), 1); }
  // Tip at 0, the corner centre where the tool puts it.
  static double Z(double d) { return ToolProfileZ(0, gCutCornerCentreHeight, d, d * d); }
  static double ZSq(double d2) { return ToolProfileZFromSquare(0, gCutCornerCentreHeight, d2); }
};

TEST_F(ToolProfileTest, CutterZonesByHand) {
  struct Case {
    const char *name;
    std::function<void()> tool;
    double d, z;
  } cases[] = {
      {"flat D10 on the axis", [] { Tool(TOOL_KIND_FLAT, 10); }, 0, 0},
      {"flat D10 at 3", [] { Tool(TOOL_KIND_FLAT, 10); }, 3, 0},
      {"flat D10 at the rim", [] { Tool(TOOL_KIND_FLAT, 10); }, 5, 0},
      {"ball D10 on the axis", [] { Tool(TOOL_KIND_BALL, 10, 5); }, 0, 0},
      {"ball D10 at 3: 5 - 4", [] { Tool(TOOL_KIND_BALL, 10, 5); }, 3, 1},
      // d^2 equal to the corner radius squared: the centre height itself.
      {"ball D10 at the rim", [] { Tool(TOOL_KIND_BALL, 10, 5); }, 5, 5},
      {"bull D10 r2, flat part", [] { Tool(TOOL_KIND_BULL, 10, 2); }, 3, 0},
      {"bull D10 r2 at 4: 2 - sqrt(3)", [] { Tool(TOOL_KIND_BULL, 10, 2); }, 4,
       2 - std::sqrt(3.0)},
      {"bull D10 r2 at the rim", [] { Tool(TOOL_KIND_BULL, 10, 2); }, 5, 2},
      // A 90 degree drill: a cone of slope 1 from the axis.
      {"drill D10 90 degrees at 3",
       [] { Tool(TOOL_KIND_GENERAL, 10).bottomAngle = 45; }, 3, 3},
      // An oval of half width 6 and half height 2 under a D10 tool:
      // 2 (1 - sqrt(1 - 9/36)).
      {"oval at 3",
       [] {
         ToolRecord &r = Tool(TOOL_KIND_OVAL, 10);
         r.cornerCentreRadius = 6;
         r.cornerCentreHeight = 2;
       },
       3, 2 * (1 - std::sqrt(0.75))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.tool();
    Select();
    EXPECT_NEAR(Z(c.d), c.z, 1e-12);
    EXPECT_NEAR(ZSq(c.d * c.d), c.z, 1e-12);
  }
}

TEST_F(ToolProfileTest, NeckTaperAndTheSideLineBeyond) {
  // Flat D10 on a neck 20 long with a taper of 6 up to the shank D16: the
  // taper rises 6 over 3 of radius.
  Tool(TOOL_KIND_FLAT, 10);
  gToolLengths[1].kind = LENGTH_KIND_NECK;
  gToolLengths[1].neckLength = 20;
  gToolLengths[1].taperLength = 6;
  gToolLengths[1].shankDiameter = 16;
  Select();
  ASSERT_DOUBLE_EQ(gCutTaperSlope, 2.0);
  EXPECT_EQ(ZSq(25.0), 0.0);  // d^2 = gCutRadiusSq: still the side line
  EXPECT_NEAR(ZSq(std::nextafter(25.0, 26.0)), 20.0, 1e-6);
  EXPECT_DOUBLE_EQ(Z(6), 22.0);
  EXPECT_DOUBLE_EQ(Z(8), 26.0);
  // Without a holder, beyond the shank the side line goes on.
  EXPECT_EQ(Z(9), 0.0);
  EXPECT_EQ(Z(40), 0.0);

  // Neck and taper with their own angles: the neck rises cot 10 degrees per
  // unit of radius to the neck-top radius, the taper cot 30 degrees beyond.
  gToolLengths[1].kind = LENGTH_KIND_NECK_TAPER;
  gToolLengths[1].neckAngle = 10;
  gToolLengths[1].taperAngle = 30;
  gToolLengths[1].shankDiameter = 30;
  Select();
  const double neckSlope = 1 / std::tan(10 * kDegree), taperSlope = 1 / std::tan(30 * kDegree);
  const double neckTop = (float)(5 + 6 / neckSlope);
  EXPECT_NEAR(Z(5.5), 20 + 0.5 * neckSlope, 1e-9);
  EXPECT_NEAR(Z(8), 20 + 6 + (8 - neckTop) * taperSlope, 1e-6);
}

TEST_F(ToolProfileTest, HolderSteps) {
  // Shank D16 (radius 8) of length 80 in a holder of steps D20 x 10 and
  // D30 x 15 (D40 above for ARBOR3): heights 80, 90, 105 at radii 8, 10, 15.
  struct Case {
    const char *name;
    int kind;
    int codes[2];
    double d, z;
  } cases[] = {
      {"flat steps, first", ARBOR_KIND_ARBOR, {0, 0}, 9, 80},
      {"flat steps, second", ARBOR_KIND_ARBOR, {0, 0}, 12, 90},
      {"flat steps, on the second's edge", ARBOR_KIND_ARBOR, {0, 0}, 15, 90},
      {"flat steps, beyond the top: side line", ARBOR_KIND_ARBOR, {0, 0}, 16, 0},
      {"sloped steps 80 to 90 over 8 to 10", ARBOR_KIND_ARBOR2, {0, 0}, 9, 85},
      {"sloped steps 90 to 105 over 10 to 15", ARBOR_KIND_ARBOR2, {0, 0}, 12, 96},
      {"ARBOR3 first section", ARBOR_KIND_ARBOR3, {1, 0}, 9, 80},
      {"ARBOR3 coded step: 80 to 90 over 10 to 15", ARBOR_KIND_ARBOR3, {1, 0}, 12, 84},
      {"ARBOR3 step code 0: flat at 105", ARBOR_KIND_ARBOR3, {1, 0}, 18, 105},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Tool(TOOL_KIND_FLAT, 10);
    gToolLengths[1].kind = LENGTH_KIND_NECK;
    gToolLengths[1].neckLength = 20;
    gToolLengths[1].taperLength = 6;
    gToolLengths[1].shankDiameter = 16;
    ArborRecord &a = gToolArbors[1];
    a.present = 1;
    a.kind = c.kind;
    a.stepCount = 2;
    a.diameters[0] = 20;
    a.diameters[1] = 30;
    a.diameters[2] = 40;
    a.lengths[0] = 10;
    a.lengths[1] = 15;
    a.stepCodes[0] = c.codes[0];
    a.stepCodes[1] = c.codes[1];
    Select();
    EXPECT_NEAR(Z(c.d), c.z, 1e-9);
    EXPECT_NEAR(ZSq(c.d * c.d), c.z, 1e-9);
  }
}

TEST_F(ToolProfileTest, BothFormsAgreeForEveryKind) {
  std::function<void()> tools[] = {
      [] { Tool(TOOL_KIND_BALL, 6, 3); },
      [] { Tool(TOOL_KIND_FLAT, 8); },
      [] { Tool(TOOL_KIND_BULL, 10, 1.5f); },
      [] {
        ToolRecord &r = Tool(TOOL_KIND_TAPER_BALL, 4, 2);
        r.sideAngle = 5;
        r.cuttingLength = 20;
      },
      [] { Tool(TOOL_KIND_VERTICAL, 10).verticalValue = 1; },
      [] {
        ToolRecord &r = Tool(TOOL_KIND_OVAL, 10, 1);
        r.cornerCentreRadius = 6;
        r.cornerCentreHeight = 2;
      },
      [] {
        ToolRecord &r = Tool(TOOL_KIND_GENERAL, 10);
        r.bottomAngle = 30;
        r.tipDiameter = 2;
      },
      // A corner radius given negative: the concave corner of a general tool.
      [] {
        ToolRecord &r = Tool(TOOL_KIND_GENERAL, 10, -2);
        r.cornerCentreHeight = 2;
      },
      [] {
        Tool(TOOL_KIND_FLAT, 10);
        gToolLengths[1].kind = LENGTH_KIND_NECK_TAPER;
        gToolLengths[1].neckLength = 15;
        gToolLengths[1].taperLength = 4;
        gToolLengths[1].neckAngle = 5;
        gToolLengths[1].taperAngle = 20;
        gToolLengths[1].shankDiameter = 20;
        ArborRecord &a = gToolArbors[1];
        a.present = 1;
        a.kind = ARBOR_KIND_ARBOR2;
        a.stepCount = 1;
        a.diameters[0] = 32;
        a.lengths[0] = 12;
      },
  };
  for (size_t k = 0; k < sizeof tools / sizeof tools[0]; k++) {
    SCOPED_TRACE(k);
    tools[k]();
    Select();
    for (int i = 0; i <= 400; i++) {
      double d = i * 0.0625;
      double a = ToolProfileZ(-3, -3 + gCutCornerCentreHeight, d, d * d);
      double b = ToolProfileZFromSquare(-3, -3 + gCutCornerCentreHeight, d * d);
      ASSERT_NEAR(a, b, 1e-9 * (1 + std::fabs(a))) << "d " << d;
    }
  }
}

}  // namespace
