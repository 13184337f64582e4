// The window-free rules of the mouse modes, with values worked out by hand:
// wheel steps, the zoom box, the mode switching by Ctrl and the right
// button, the spin after a quick release and its bounce, the popup's mode
// commands and the inspect mode's NC line.
#include <gtest/gtest.h>

#include <string>

#include "../../resources/resource.h"
#include "../view/render_test_support.h"
#include "app/menus.h"
#include "defs/settings.h"
#include "mainwnd/mouse_modes.h"
#include "port/port.h"
#include "test_support.h"
#include "view/info_panel.h"
#include "view/paths.h"
#include "view/picking.h"
#include "view/view_drag.h"
#include "work/work_grid.h"

namespace {

class MouseModesTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetRenderTestState();
    ResetMouseModeState();
    ResetPickingState();
    ResetViewDragState();
    gInputHooks = InputHooks{};
    gMoveSwitchDown = 1;
    SetMessageBoxRecording(1);
  }
  void TearDown() override {
    SetMessageBoxRecording(0);
    gInputHooks = InputHooks{};
    ResetMouseModeState();
    ResetRenderTestState();
    ScratchFolderTest::TearDown();
  }
  // An 800 x 600 view right of the panel and below the NC line.
  void BuildScene() { ASSERT_EQ(BuildBlockScene({101, 81, 1.0, 0.0, -20.0, 0.0f, 0.0f, {140, 15, 940, 615}}), 1); }
};

TEST_F(MouseModesTest, WheelStepsAreNotchesWithAtLeastOneStepPerTurn) {
  struct Case {
    int delta, reverse, steps;
  } const cases[] = {
      {240, 0, 2},  {-60, 0, -1}, {120, 0, 1},  {1, 0, 1},    {-120, 0, -1}, {121, 0, 1},
      {-121, 0, -1}, {359, 0, 2}, {-360, 0, -3}, {240, 1, -2}, {-60, 1, 1},
      {0, 0, 0},    {0, 1, 0},  // a wheel message that did not turn zooms nothing
  };
  for (const Case &c : cases) EXPECT_EQ(WheelZoomSteps(c.delta, c.reverse), c.steps) << c.delta << " " << c.reverse;
}

TEST_F(MouseModesTest, ViewAreaIsRightOfThePanelAndBelowTheNcLine) {
  ResetInfoPanelState();  // panel right 140, NC line bottom 15
  EXPECT_FALSE(IsInViewArea(140, 300));
  EXPECT_TRUE(IsInViewArea(141, 300));
  EXPECT_FALSE(IsInViewArea(500, 15));
  EXPECT_TRUE(IsInViewArea(500, 16));
}

TEST_F(MouseModesTest, ZoomBoxScalesBySideThatFitsFirst) {
  BuildScene();
  struct Case {
    int32_t box[4];
    double factor;  // 0: too small, nothing happens
  } const cases[] = {
      {{500, 300, 504, 400}, 0},        // 4 pixels wide
      {{500, 300, 600, 304}, 0},        // 4 pixels high
      {{500, 300, 600, 350}, 8.0},      // 800 / 100 = 8 < 600 / 50 = 12
      {{600, 350, 500, 300}, 8.0},      // dragged up and left
      {{500, 300, 600, 400}, 6.0},      // 8 < 6 fails: 600 / 100
      {{500, 300, 650, 413}, 600.0 / 113},  // 800 / 150 = 5 and 600 / 113 = 5 in whole numbers: the height
      {{500, 300, 505, 305}, 120.0},    // 5 pixels is enough
  };
  for (const Case &c : cases) {
    const double scale = 2.0;
    gViewScale = scale;
    gZoomBoxMode = gZoomBoxStarted = 1;
    gZoomedIn = gRerender = 0;
    for (int i = 0; i < 4; i++) gZoomBox[i] = c.box[i];
    const int zoomed = ZoomToBox();
    EXPECT_EQ(zoomed, c.factor > 0) << c.box[2];
    if (c.factor == 0) {
      EXPECT_EQ(gViewScale, scale);
      EXPECT_EQ(gZoomBoxMode, 1);  // the box stays active
      EXPECT_EQ(gZoomBoxStarted, 1);
      continue;
    }
    EXPECT_DOUBLE_EQ(gViewScale, scale * c.factor) << c.box[2];
    EXPECT_EQ(gZoomBoxMode, 0);
    EXPECT_EQ(gZoomBoxStarted, 0);
    EXPECT_EQ(gZoomedIn, 1);
    EXPECT_EQ(gRerender, 1);
  }
}

// The rotation centre goes to the node under the box's centre, or off the
// block to the point in the plane through the old centre.
TEST_F(MouseModesTest, ZoomBoxCentresOnItsMiddle) {
  BuildScene();  // top view, 101 x 81 nodes 1 mm apart, fitted
  const double scale = gViewScale, cx = gRotCentre[0], cy = gRotCentre[1];
  ASSERT_DOUBLE_EQ(cx, 50.5);
  ASSERT_DOUBLE_EQ(cy, 40.5);
  // Off the block: centre (927, 315), 387 pixels right of the view's middle.
  int col = 0, row = 0;
  PickGridCell(927, 315, &col, &row);
  ASSERT_EQ(col, -1);
  const int32_t off[4] = {920, 305, 935, 325};
  for (int i = 0; i < 4; i++) gZoomBox[i] = off[i];
  gZoomBoxMode = gZoomBoxStarted = 1;
  ASSERT_EQ(ZoomToBox(), 1);
  EXPECT_NEAR(gRotCentre[0], cx + 387 / scale, 1e-9);
  EXPECT_NEAR(gRotCentre[1], cy, 1e-9);
  EXPECT_EQ(gRotCentre[2], -10.0);  // the old centre's height
  // On the block: the node under the centre (540, 315), the old centre.
  PickGridCell(540, 315, &col, &row);
  ASSERT_GE(col, 0);
  const int32_t on[4] = {530, 305, 550, 325};
  for (int i = 0; i < 4; i++) gZoomBox[i] = on[i];
  gZoomBoxMode = gZoomBoxStarted = 1;
  ASSERT_EQ(ZoomToBox(), 1);
  EXPECT_EQ(gRotCentre[0], col * 1.0);
  EXPECT_EQ(gRotCentre[1], row * 1.0);
  EXPECT_EQ(gRotCentre[2], 0.0);  // the node's height
}

TEST_F(MouseModesTest, CtrlAndRightButtonSwitchTheDragMode) {
  struct Case {
    int style, mode, right, rightHeld, ctrl, ctrlHeld;
    int press, move;
  } const cases[] = {
      // "RBUTTONDOWN": the right button held pans, Ctrl zooms, else rotate.
      {1, MOUSE_MODE_ROTATE, 1, 1, 0, 0, MOUSE_MODE_PAN, MOUSE_MODE_PAN},
      {1, MOUSE_MODE_ROTATE, 1, 0, 0, 0, MOUSE_MODE_ROTATE, MOUSE_MODE_ROTATE},
      {1, MOUSE_MODE_ROTATE, 0, 0, 1, 1, MOUSE_MODE_ZOOM, MOUSE_MODE_ZOOM},
      {1, MOUSE_MODE_ROTATE, 0, 0, 1, 0, MOUSE_MODE_ROTATE, MOUSE_MODE_ZOOM},
      {1, MOUSE_MODE_PAN, 0, 0, 0, 0, MOUSE_MODE_ROTATE, MOUSE_MODE_ROTATE},
      {1, MOUSE_MODE_ZOOM, 1, 1, 1, 1, MOUSE_MODE_PAN, MOUSE_MODE_PAN},
      // "RBUTTONCLICK": the right button does not pan while held; the mode stays.
      {0, MOUSE_MODE_PAN, 1, 1, 0, 0, MOUSE_MODE_PAN, MOUSE_MODE_PAN},
      {0, MOUSE_MODE_ROTATE, 0, 0, 1, 1, MOUSE_MODE_ZOOM, MOUSE_MODE_ZOOM},
      {0, MOUSE_MODE_PAN, 0, 0, 1, 1, MOUSE_MODE_ZOOM, MOUSE_MODE_PAN},
      {0, MOUSE_MODE_ZOOM, 0, 0, 0, 0, MOUSE_MODE_ZOOM, MOUSE_MODE_ROTATE},
  };
  for (const Case &c : cases) {
    gMoveSwitchDown = c.style;
    gRightButtonHeld = c.rightHeld;
    gCtrlHeld = c.ctrlHeld;
    EXPECT_EQ(ViewDragModeOnPress(c.mode, c.right, c.ctrl), c.press) << c.style << " " << c.mode;
    EXPECT_EQ(ViewDragModeOnMove(c.mode, c.right, c.ctrl), c.move) << c.style << " " << c.mode;
  }
}

TEST_F(MouseModesTest, RightButtonDuringADragPansOrToggles) {
  gMoveSwitchDown = 1;
  EXPECT_EQ(ViewDragModeOnRightPress(MOUSE_MODE_ROTATE), MOUSE_MODE_PAN);
  EXPECT_EQ(ViewDragModeOnRightPress(MOUSE_MODE_ZOOM), MOUSE_MODE_PAN);
  gMoveSwitchDown = 0;  // a click toggles
  EXPECT_EQ(ViewDragModeOnRightPress(MOUSE_MODE_ROTATE), MOUSE_MODE_PAN);
  EXPECT_EQ(ViewDragModeOnRightPress(MOUSE_MODE_PAN), MOUSE_MODE_ROTATE);
  EXPECT_EQ(ViewDragModeOnRightPress(MOUSE_MODE_ZOOM), MOUSE_MODE_ROTATE);

  // Released: during a drag Ctrl still zooms; "RBUTTONDOWN" rotates again.
  gMoveSwitchDown = 1;
  gCtrlHeld = 1;
  EXPECT_EQ(ModeOnRightRelease(MOUSE_MODE_PAN, 1), MOUSE_MODE_ZOOM);
  gCtrlHeld = 0;
  EXPECT_EQ(ModeOnRightRelease(MOUSE_MODE_PAN, 1), MOUSE_MODE_ROTATE);
  EXPECT_EQ(ModeOnRightRelease(MOUSE_MODE_PAN, 0), MOUSE_MODE_ROTATE);
  EXPECT_EQ(ModeOnRightRelease(MOUSE_MODE_MEASURE, 0), MOUSE_MODE_MEASURE);
  gMoveSwitchDown = 0;
  EXPECT_EQ(ModeOnRightRelease(MOUSE_MODE_PAN, 1), MOUSE_MODE_PAN);
  EXPECT_EQ(ModeOnRightRelease(MOUSE_MODE_PAN, 0), MOUSE_MODE_PAN);
}

TEST_F(MouseModesTest, QuickReleaseKeepsSpinning) {
  gDragSteps = 3;
  gLastDragTick = 1000;
  EXPECT_TRUE(ShouldSpinAfterDrag(1000));
  EXPECT_TRUE(ShouldSpinAfterDrag(1074));
  EXPECT_FALSE(ShouldSpinAfterDrag(1075));
  gLastDragTick = 0xFFFFFFF0u;  // across the wrap of the tick count
  EXPECT_TRUE(ShouldSpinAfterDrag(20));
  gDragSteps = 0;
  gLastDragTick = 1000;
  EXPECT_FALSE(ShouldSpinAfterDrag(1000));
}

TEST_F(MouseModesTest, VerticalSpinBouncesAtTopAndSideView) {
  BuildScene();
  gLightDragMode = 2;
  gViewAngleB = 85.0f;
  gDragSteps = 2;  // 5 degrees a tick
  const float expected[] = {90.0f, 85.0f, 80.0f};
  for (float b : expected) {
    StepViewSpin();
    EXPECT_EQ(gViewAngleB, b);
  }
  EXPECT_EQ(gDragSteps, -2);
  gViewAngleB = 5.0f;
  StepViewSpin();
  EXPECT_EQ(gViewAngleB, 0.0f);
  EXPECT_EQ(gDragSteps, 2);
  StepViewSpin();
  EXPECT_EQ(gViewAngleB, 5.0f);
  // A step past the limit stops there and turns back too.
  gViewAngleB = 88.0f;
  gDragSteps = 3;
  StepViewSpin();
  EXPECT_EQ(gViewAngleB, 90.0f);
  EXPECT_EQ(gDragSteps, -3);
  EXPECT_EQ(gSkipPanelPaint, 1);
  EXPECT_EQ(gRerender, 1);
}

TEST_F(MouseModesTest, HorizontalSpinWrapsAroundTheCircle) {
  BuildScene();
  gLightDragMode = 1;
  gViewAngleA = 355.0f;
  UpdateViewRotation();
  gDragSteps = 4;
  gZoomedIn = 1;
  StepViewSpin();
  EXPECT_EQ(gViewAngleA, 5.0f);
  EXPECT_EQ(gViewTurn, 5.0);
  EXPECT_EQ(gZoomedIn, 0);
  gDragSteps = -6;
  StepViewSpin();
  EXPECT_EQ(gViewAngleA, 350.0f);
  gDragSteps = 300;  // 750 degrees a tick: still inside the circle
  StepViewSpin();
  EXPECT_EQ(gViewAngleA, 20.0f);
}

TEST_F(MouseModesTest, LightSpinTurnsOrBouncesTheElevation) {
  BuildScene();
  gLightDragMode = 1;
  gLightAzimuthDeg = 350.0;
  gDragSteps = 8;
  int project = -1;
  gZoomedIn = 1;
  StepLightSpin(&project);
  EXPECT_EQ(gLightAzimuthDeg, 10.0);
  EXPECT_EQ(project, 1);  // a zoom was waiting for its projection
  EXPECT_EQ(gZoomedIn, 0);
  StepLightSpin(&project);
  EXPECT_EQ(project, 0);
  gLightDragMode = 2;
  gLightElevationDeg = -85.0;
  gDragSteps = -3;
  StepLightSpin(&project);
  EXPECT_EQ(gLightElevationDeg, -90.0);
  EXPECT_EQ(gDragSteps, 3);
  StepLightSpin(&project);
  EXPECT_EQ(gLightElevationDeg, -82.5);
}

TEST_F(MouseModesTest, SettledZoomFlags) {
  struct Case {
    int in, out, moving;
    int inAfter;
  } const cases[] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}};
  for (const Case &c : cases) {
    gZoomedIn = c.in;
    gZoomedOut = c.out;
    gViewMoving = c.moving;
    SettleZoomFlags();
    EXPECT_EQ(gZoomedIn, c.inAfter);
    EXPECT_EQ(gZoomedOut, 0);
    EXPECT_EQ(gViewMoving, 0);
  }
}

int sCtrlDown = 0, sPanelDrawn = 0, sCursorMode = 0, sCursorKind = -1;

TEST_F(MouseModesTest, PopupChoosesTheModeAndEmptiesTheListUnlessCtrl) {
  gInputHooks.isCtrlDown = [] { return sCtrlDown; };
  gInputHooks.drawPointPanel = [] { sPanelDrawn++; };
  gInputHooks.setModeCursor = [](int mode, int kind) {
    sCursorMode = mode;
    sCursorKind = kind;
  };
  struct Case {
    int id, ctrl, mode, count, surfaceOnly, kind;
  } const cases[] = {
      {IDM_POPUP_MEASURE, 0, MOUSE_MODE_MEASURE, 0, -1, CURSOR_KIND_IDLE},
      {IDM_POPUP_INSPECT, 1, MOUSE_MODE_INSPECT, 5, -1, CURSOR_KIND_IDLE},  // Ctrl keeps the points
      {IDM_POPUP_WATCH_SURFACE, 0, MOUSE_MODE_WATCH_SURFACE, 0, 1, CURSOR_KIND_IDLE},
      {IDM_POPUP_WATCH_CELL, 0, MOUSE_MODE_WATCH_CELL, 0, 0, CURSOR_KIND_IDLE},
      {IDM_POPUP_WELDING, 0, MOUSE_MODE_WELDING, 0, -1, CURSOR_KIND_IDLE},
      {IDM_POPUP_GRINDER, 0, MOUSE_MODE_GRINDER, 0, -1, CURSOR_KIND_IDLE},
      {IDM_POPUP_PAPER, 1, MOUSE_MODE_PAPER, 5, -1, CURSOR_KIND_IDLE},
      {IDM_POPUP_BRUSH, 0, MOUSE_MODE_BRUSH, 0, -1, CURSOR_KIND_IDLE},
      {IDM_POPUP_HERA, 0, MOUSE_MODE_HERA, 0, -1, CURSOR_KIND_IDLE},
      {IDM_POPUP_ROTATE, 0, MOUSE_MODE_ROTATE, 5, -1, CURSOR_KIND_MODE},  // the view modes keep the list
      {IDM_POPUP_LIGHT, 0, MOUSE_MODE_LIGHT, 5, -1, CURSOR_KIND_MODE},
  };
  for (const Case &c : cases) {
    gMouseMode = MOUSE_MODE_ROTATE;
    gPointCount = 5;
    gViewPopupShown = 1;
    gWatchedSurfaceOnly = -1;
    sCtrlDown = c.ctrl;
    sPanelDrawn = 0;
    EXPECT_EQ(HandlePopupMouseMode(nullptr, c.id, 0), 0);
    EXPECT_EQ(gMouseMode, c.mode) << c.id;
    EXPECT_EQ(gPointCount, c.count) << c.id;
    EXPECT_EQ(gViewPopupShown, 0);
    EXPECT_EQ(gWatchedSurfaceOnly, c.surfaceOnly) << c.id;
    EXPECT_EQ(sCursorMode, c.mode);
    EXPECT_EQ(sCursorKind, c.kind);
    EXPECT_EQ(sPanelDrawn, c.kind == CURSOR_KIND_IDLE) << c.id;
  }
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(MouseModesTest, InspectReadsTheNcLineOnItsOwn) {
  std::string longLine(300, 'X');
  ASSERT_TRUE(WriteWholeFile(Path("part.nc"), "O1000\r\n" + longLine + "\nG01X10.Y5.\r\n\nM30"));
  char text[256];
  int32_t before = -1;
  ASSERT_EQ(ReadNcLineText(Path("part.nc").c_str(), 1, text, sizeof text, &before), 1);
  EXPECT_STREQ(text, "O1000");
  EXPECT_EQ(before, 0);
  // A line longer than the text counts as one line; its text is cut.
  ASSERT_EQ(ReadNcLineText(Path("part.nc").c_str(), 2, text, sizeof text, &before), 1);
  EXPECT_EQ(std::string(text), std::string(255, 'X'));
  EXPECT_EQ(before, 7);
  ASSERT_EQ(ReadNcLineText(Path("part.nc").c_str(), 3, text, sizeof text, &before), 1);
  EXPECT_STREQ(text, "G01X10.Y5.");
  EXPECT_EQ(before, 7 + 301);
  ASSERT_EQ(ReadNcLineText(Path("part.nc").c_str(), 4, text, sizeof text, &before), 1);
  EXPECT_STREQ(text, "");
  // The last line keeps its last character without a line end.
  ASSERT_EQ(ReadNcLineText(Path("part.nc").c_str(), 5, text, sizeof text, &before), 1);
  EXPECT_STREQ(text, "M30");
  EXPECT_EQ(ReadNcLineText(Path("part.nc").c_str(), 6, text, sizeof text, &before), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(ReadNcLineText(Path("part.nc").c_str(), 0, text, sizeof text, &before), 0);
  EXPECT_EQ(ReadNcLineText(Path("missing.nc").c_str(), 1, text, sizeof text, &before), 0);
}

// The line shown for a picked cell is the line the run numbered: a file of
// CR line ends, one with a byte order mark and Notepad's UTF-16 end their
// lines where the block reader ends them.
TEST_F(MouseModesTest, InspectCountsLinesAsTheRunDoes) {
  auto utf16 = [](const std::string &text) {
    std::string out = "\xFF\xFE";
    for (char c : text) out += std::string(1, c) + std::string(1, '\0');
    return out;
  };
  const struct {
    const char *name;
    std::string file;
    int32_t before;  // -1: not compared (a byte offset means nothing in UTF-16)
  } cases[] = {
      {"CR alone", "O1000\rG00Z5.\rG01X10.\rM30\r", 6 + 7},
      {"UTF-8 mark", "\xEF\xBB\xBFO1000\r\nG00Z5.\r\nG01X10.\r\nM30\r\n", 3 + 7 + 8},
      {"UTF-16", utf16("O1000\r\nG00Z5.\r\nG01X10.\r\nM30\r\n"), -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteWholeFile(Path("part.nc"), c.file));
    char text[256];
    int32_t before = -1;
    ASSERT_EQ(ReadNcLineText(Path("part.nc").c_str(), 3, text, sizeof text, &before), 1);
    EXPECT_STREQ(text, "G01X10.");
    if (c.before >= 0) {
      EXPECT_EQ(before, c.before);
    }
    EXPECT_EQ(ReadNcLineText(Path("part.nc").c_str(), 5, text, sizeof text, &before), 0);
  }
}

TEST_F(MouseModesTest, WorkOriginMarkIsWhereTheAxesWereDrawn) {
  gWorkOriginMark = WorkOriginMark{500, 300};
  EXPECT_TRUE(IsNearWorkOrigin(500, 300));
  EXPECT_TRUE(IsNearWorkOrigin(510, 309));   // 19
  EXPECT_FALSE(IsNearWorkOrigin(510, 310));  // 20
  EXPECT_FALSE(IsNearWorkOrigin(480, 300));
  ResetPathsState();  // no axes drawn: nowhere near
  EXPECT_FALSE(IsNearWorkOrigin(0, 0));
}

}  // namespace
