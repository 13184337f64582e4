// Drag steps of the view and the light and the wheel zoom, with the cursor
// put where the test wants it; the angles, scales and centres worked out by
// hand.
#include "view/view_drag.h"

#include <cmath>

#include "../view/render_test_support.h"
#include "mainwnd/run_driver.h"
#include "view/input_state.h"

namespace {

class ViewDrag : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetViewDragState();
    ASSERT_EQ(BuildGrid(11, 11, 10.0), 1);
    gWorkState = WORK_STATE_UNIFORM;
    gViewCentreX = 540;
    gViewCentreY = 300;
    gViewAngleA = 0;
    gViewAngleB = 45;
    gViewScale = 2;
    UpdateViewRotation();
    gMouseMode = MOUSE_MODE_ROTATE;
    gCursorPos = ScreenPoint{540, 300};
    gRerender = gSkipPanelPaint = gViewMoving = 0;
  }
  void TearDown() override {
    gMouseMode = MOUSE_MODE_ROTATE;
    ResetViewDragState();
    GridTest::TearDown();
  }
  void DragTo(int x, int y) {
    SetCursorClientPointForTest(x, y);
    DragRotateOrZoomView(nullptr);
  }
  void LightTo(int x, int y) {
    SetCursorClientPointForTest(x, y);
    DragRotateLight(nullptr);
  }
};

TEST_F(ViewDrag, TurnInStepsOfTwoAndAHalfDegrees) {
  // 3 pixels against a half width of 540 make no step: nothing happens and
  // the start stays, so the 4th pixel is measured from it.
  DragTo(543, 300);
  EXPECT_EQ(gViewAngleA, 0.0f);
  EXPECT_EQ(gCursorPos.x, 540);
  EXPECT_EQ(gRerender, 0);
  EXPECT_NE(gLastDragTick, 0u);  // taken also for a step too small
  DragTo(544, 300);
  EXPECT_EQ(gViewAngleA, 2.5f);
  EXPECT_EQ(gViewTurn, 2.5);
  EXPECT_EQ(gDragSteps, 1);
  EXPECT_EQ(gCursorPos.x, 544);
  EXPECT_EQ(gRerender, 1);
  EXPECT_EQ(gSkipPanelPaint, 1);
  EXPECT_EQ(gViewMoving, 1);
  EXPECT_EQ(gLightDragMode, 1);
  // Back over 0 to just below 360, and forward over 360 to 0.
  DragTo(536, 300);  // 8 pixels: trunc(1.07 + 0.5) = 1 step
  EXPECT_EQ(gViewAngleA, 0.0f);
  DragTo(532, 300);
  EXPECT_EQ(gViewAngleA, 357.5f);
  EXPECT_EQ(gDragSteps, -1);
  DragTo(536, 300);
  EXPECT_EQ(gViewAngleA, 0.0f);
  // Ten steps at once: 75 pixels give trunc(10 + 0.5).
  DragTo(611, 300);
  EXPECT_EQ(gViewAngleA, 25.0f);
  EXPECT_EQ(gDragSteps, 10);
}

TEST_F(ViewDrag, SlowMovesAddUp) {
  gViewCentreX = 216;  // 3 pixels are one step
  DragTo(541, 300);
  DragTo(542, 300);
  EXPECT_EQ(gViewAngleA, 0.0f);
  EXPECT_EQ(gCursorPos.x, 540);
  DragTo(543, 300);
  EXPECT_EQ(gViewAngleA, 2.5f);
  EXPECT_EQ(gCursorPos.x, 543);
}

TEST_F(ViewDrag, TiltBetweenTopAndSideView) {
  // 5 pixels up against a half height of 300: trunc(0.6 + 0.5) = 1 step up.
  DragTo(540, 295);
  EXPECT_EQ(gViewAngleB, 47.5f);
  EXPECT_EQ(gDragSteps, 1);
  EXPECT_EQ(gLightDragMode, 2);
  EXPECT_EQ(gRerender, 1);
  // Dragging down tilts towards the top view.
  DragTo(540, 305);
  EXPECT_EQ(gViewAngleB, 45.0f);
  EXPECT_EQ(gDragSteps, -1);
  // 3 pixels make no step.
  gDragSteps = 7;
  DragTo(540, 308);
  EXPECT_EQ(gViewAngleB, 45.0f);
  EXPECT_EQ(gDragSteps, 0);
  EXPECT_EQ(gCursorPos.y, 305);
  // At 90 an upward drag changes nothing and asks for no redraw; only the
  // start moves on.
  gViewAngleB = 90;
  UpdateViewRotation();
  gRerender = gSkipPanelPaint = gViewMoving = 0;
  DragTo(540, 290);
  EXPECT_EQ(gViewAngleB, 90.0f);
  EXPECT_EQ(gRerender, 0);
  EXPECT_EQ(gViewMoving, 0);
  EXPECT_EQ(gCursorPos.y, 290);
  // Clamped at 0 from below.
  gViewAngleB = 2.5f;
  UpdateViewRotation();
  DragTo(540, 340);  // 50 pixels: 6 steps down
  EXPECT_EQ(gViewAngleB, 0.0f);
}

TEST_F(ViewDrag, ZoomByPowersOfOnePointOne) {
  gMouseMode = MOUSE_MODE_ZOOM;
  DragTo(567, 300);  // 27 pixels of 540: 1.1^1
  EXPECT_NEAR(gViewScale, 2.2, 1e-12);
  EXPECT_EQ(gZoomedIn, 1);
  EXPECT_EQ(gLastDragTick, 0u);
  EXPECT_EQ(gRerender, 1);
  DragTo(567, 330);  // 30 pixels down of 300: 1.1^2
  EXPECT_NEAR(gViewScale, 2.2 * 1.21, 1e-12);
  DragTo(540, 330);  // 27 pixels left: back by 1.1
  EXPECT_NEAR(gViewScale, 2.42, 1e-12);
  EXPECT_EQ(gZoomedOut, 1);
}

TEST_F(ViewDrag, PanMovesTheCentreAgainstTheDrag) {
  gMouseMode = MOUSE_MODE_PAN;
  gViewAngleB = 0;
  UpdateViewRotation();
  for (double &c : gRotCentre) c = 50;
  DragTo(550, 300);  // 10 pixels right at scale 2
  EXPECT_NEAR(gRotCentre[0], 45, 1e-12);
  EXPECT_NEAR(gRotCentre[1], 50, 1e-12);
  EXPECT_NEAR(gRotCentre[2], 50, 1e-12);
  EXPECT_EQ(gViewMoving, 1);
  EXPECT_EQ(gLastDragTick, 0u);
  DragTo(550, 310);  // down: the picture follows, the centre goes up in Y
  EXPECT_NEAR(gRotCentre[1], 55, 1e-12);
  // Side view: down moves the centre up in Z.
  gViewAngleB = 90;
  UpdateViewRotation();
  DragTo(550, 320);
  EXPECT_NEAR(gRotCentre[1], 55, 1e-12);
  EXPECT_NEAR(gRotCentre[2], 55, 1e-12);
}

TEST_F(ViewDrag, NothingWithoutAModel) {
  gWorkState = WORK_STATE_EMPTY;
  for (int mode : {MOUSE_MODE_ROTATE, MOUSE_MODE_ZOOM, MOUSE_MODE_PAN}) {
    gMouseMode = mode;
    DragTo(600, 360);
  }
  LightTo(600, 360);
  EXPECT_EQ(gViewAngleA, 0.0f);
  EXPECT_EQ(gViewScale, 2.0);
  EXPECT_EQ(gCursorPos.x, 540);
  EXPECT_EQ(gLastDragTick, 0u);
  EXPECT_EQ(gRerender, 0);
}

TEST_F(ViewDrag, WheelZoom) {
  ZoomViewByWheel(nullptr, 2);
  EXPECT_NEAR(gViewScale, 2.42, 1e-12);
  EXPECT_EQ(gZoomedIn, 1);
  EXPECT_EQ(gRerender, 1);
  EXPECT_EQ(gSkipPanelPaint, 1);
  ZoomViewByWheel(nullptr, -1);
  EXPECT_NEAR(gViewScale, 2.2, 1e-12);
  EXPECT_EQ(gZoomedOut, 1);
}

TEST_F(ViewDrag, LightTurnsAboutZ) {
  gMouseMode = MOUSE_MODE_LIGHT;
  gLightAzimuthDeg = 0;
  gLightPolarDeg = 30;
  LightTo(544, 300);
  EXPECT_EQ(gLightAzimuthDeg, 2.5);
  EXPECT_EQ(gDragSteps, 1);
  EXPECT_EQ(gLightDragMode, 1);
  const double a = 2.5 * M_PI / 180, p = M_PI / 6;
  EXPECT_NEAR(gLightDir[0], std::sin(p) * std::cos(a), 1e-12);
  EXPECT_NEAR(gLightDir[1], std::sin(p) * std::sin(a), 1e-12);
  EXPECT_NEAR(gLightDir[2], std::cos(p), 1e-12);
  EXPECT_EQ(gRerender, 1);
  LightTo(536, 300);
  LightTo(532, 300);
  EXPECT_EQ(gLightAzimuthDeg, 357.5);
}

TEST_F(ViewDrag, LightTiltsAboutTheScreensHorizontalAxis) {
  // Light straight down the Z axis, view turned 0: the screen's horizontal
  // axis is X (s = 270 - 0 + 90 - 360 = 0), so one step up tips the light
  // towards +Y by 2.5 degrees.
  gMouseMode = MOUSE_MODE_LIGHT;
  gLightDir[0] = gLightDir[1] = 0;
  gLightDir[2] = 1;
  gLightAzimuthDeg = gLightPolarDeg = 0;
  LightTo(540, 295);
  const double e = 2.5 * M_PI / 180;
  EXPECT_EQ(gLightScreenAxisDeg, 0.0);
  EXPECT_EQ(gLightElevationDeg, 2.5);
  EXPECT_EQ(gLightDragMode, 2);
  EXPECT_NEAR(gLightDir[0], 0, 1e-12);
  EXPECT_NEAR(gLightDir[1], std::sin(e), 1e-12);
  EXPECT_NEAR(gLightDir[2], std::cos(e), 1e-12);
  EXPECT_NEAR(gLightAzimuthDeg, 90, 1e-9);
  EXPECT_NEAR(gLightPolarDeg, 2.5, 1e-9);
  EXPECT_EQ(gCursorPos.y, 295);
  // Turned 90 the screen's horizontal axis points along -Y (s = 270 - 90 + 90).
  gViewAngleA = 90;
  UpdateViewRotation();
  LightTo(540, 290);
  EXPECT_EQ(gLightScreenAxisDeg, 270.0);
}

}  // namespace
