// Shade ramps: channel values by hand, colour packing, and the ramp colours
// under both colour modes.
#include "view/shade.h"

#include "render_test_support.h"

class ShadeRamp : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
  }
};

TEST_F(ShadeRamp, ChannelsByHand) {
  struct Case {
    int channel, shade, expected;
  } cases[] = {
      {0, 0, 0},       {0, 24, 0},       {0, 26, 10},  // black stays black to 24, then lightens
      {0, 37, 127},    {0, 49, 255},     {200, 0, 80},    {200, 24, 195}, {200, 25, 200},
      {200, 49, 255},  {255, 0, 102},    {255, 49, 255},  {100, 12, 68},  // 40 + 28.8
  };
  for (const Case &c : cases)
    EXPECT_EQ(ComputeShadeChannel(c.channel, c.shade), c.expected) << c.channel << " shade " << c.shade;
}

TEST_F(ShadeRamp, ColourChannelsStaySeparate) {
  const uint32_t colour = 200 | 100 << 8 | 50 << 16;
  EXPECT_EQ(ComputeShadeColour(colour, 0), 80u | 40u << 8 | 20u << 16);
  EXPECT_EQ(ComputeShadeColour(colour, 25), colour);
  EXPECT_EQ(ComputeShadeColour(colour, 49), 0xFFFFFFu);
}

TEST_F(ShadeRamp, RampColoursByMode) {
  struct Case {
    int base;
    uint32_t toolPen, cutSide;
  } cases[] = {
      {0, gPenColors[0], gPenColors[0]},  {50, gWorkColor2, gWorkColor2},
      {100, gPenColors[1], gUpCutColor},  {150, gPenColors[2], gDownCutColor},
      {200, gPenColors[3], gVerticalCutColor}, {250, gPenColors[4], gPenColors[4]},
      {400, gPenColors[7], gPenColors[7]}, {450, gPenkiColor, gPenkiColor},
      {500, 0x0000FFu, 0x0000FFu},
  };
  for (const Case &c : cases) {
    gColorMode = COLOR_MODE_TOOL_PEN;
    EXPECT_EQ(GetRampColour(c.base), c.toolPen) << c.base;
    gColorMode = COLOR_MODE_CUT_SIDE;
    EXPECT_EQ(GetRampColour(c.base), c.cutSide) << c.base;
  }
}
