// Grid-local point to screen pixels for the top, side and oblique views.
#include "work/projection.h"

#include "grid_test_support.h"

class Projection : public GridTest {
 protected:
  // View centre (400, 300), so the screen centre is (400.5, 300.5).
  void SetView(float turn, float tilt, double scale) {
    gViewAngleA = turn;
    gViewAngleB = tilt;
    UpdateViewRotation();
    gViewScale = scale;
    gScreenCentre[0] = 400.5;
    gScreenCentre[1] = 300.5;
    gRotCentre[0] = 50;
    gRotCentre[1] = 40;
    gRotCentre[2] = 10;
  }
};

TEST_F(Projection, ViewsByHand) {
  struct Case {
    const char *name;
    float turn, tilt;
    double scale;
    int perspective;
    double du, dv, dh;  // offset from the rotation centre
    int sx, sy;
  } cases[] = {
      {"top at the centre", 0, 0, 1, 1, 0, 0, 0, 400, 300},
      {"top, scale 2", 0, 0, 2, 1, 10, 5, 3, 420, 290},
      {"top, turned 90", 90, 0, 2, 1, 10, 5, 0, 390, 280},      // a = -v, w = u
      {"side", 0, 90, 2, 1, 10, 7, 3, 420, 294},                // sy from Z alone
      {"oblique 45/45", 45, 45, 10, 0, 10, 0, 0, 471, 250},     // a = w = 7.071, q = 5
      // f = E k / (E - (cos(-45) h + sin(-45) w)) = 100 x 10 / 105
      {"oblique 45/45 in perspective", 45, 45, 10, 1, 10, 0, 0, 467, 252},
      // Perspective is off at a turn that is a multiple of 90.
      {"oblique 90/45 in perspective", 90, 45, 10, 1, 10, 0, 0, 400, 229},  // q = 7.071
  };
  for (const Case &c : cases) {
    ResetGridTestState();
    SetView(c.turn, c.tilt, c.scale);
    gPerspective = c.perspective;
    gEyeDistance = 100;
    int16_t sx, sy;
    ProjectPointShort(50 + c.du, 40 + c.dv, 10 + c.dh, &sx, &sy);
    EXPECT_EQ(sx, c.sx) << c.name;
    EXPECT_EQ(sy, c.sy) << c.name;
    int32_t ix, iy;
    ProjectPointInt(50 + c.du, 40 + c.dv, 10 + c.dh, &ix, &iy);
    EXPECT_EQ(ix, c.sx) << c.name;
    EXPECT_EQ(iy, c.sy) << c.name;
  }
}

// Far points keep their side of the screen in 16 bits instead of wrapping.
TEST_F(Projection, OutOfRangeIsClamped) {
  SetView(0, 0, 1);
  struct Case {
    double du;
    int16_t shortX;
    int32_t intX;
  } cases[] = {
      {40000, 32767, 40400},
      {-40000, -32768, -39599},
      {32366, 32766, 32766},
      {1e30, 32767, INT32_MAX},
      {-1e30, -32768, INT32_MIN},
  };
  for (const Case &c : cases) {
    int16_t sx, sy;
    int32_t ix, iy;
    ProjectPointShort(50 + c.du, 40, 10, &sx, &sy);
    ProjectPointInt(50 + c.du, 40, 10, &ix, &iy);
    EXPECT_EQ(sx, c.shortX) << c.du;
    EXPECT_EQ(ix, c.intX) << c.du;
    EXPECT_EQ(sy, 300);
  }
}
