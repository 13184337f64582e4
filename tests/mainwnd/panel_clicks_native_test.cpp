// Left presses on the information panel: which box a point hits and what it
// does, the stop-option toggles, GO and ESC of a paused run, GET and PUT
// with the sync plug-in, and the +/- buttons with their repeat (the step
// growth, sliding off, the release). The panel's drawing is the native
// panel log; timers, posted commands and the capture are recorders.
#include "mainwnd/panel_clicks.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "defs/machine.h"
#include "app/plugin_loader.h"
#include "defs/controller.h"
#include "defs/settings.h"
#include "mainwnd/run_pause.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "run_test_support.h"
#include "view/info_panel.h"
#include "view/info_panel_record.h"
#include "view/input_state.h"
#include "view/picking.h"
#include "view/view_drag.h"
#include "work/work_grid.h"

namespace {

std::vector<int> gPosted;     // commands posted by the panel
std::vector<uint32_t> gArmed;  // periods the repeat timer was armed with
std::vector<int> gResumed;    // commands posted by the run's resume
int gKilled, gCaptureReleased, gViewShown, gOpenDraws;
std::string gShellProgram, gShellParameters;

// The sync plug-in's side.
int32_t gGetStores;
float *gGotD, *gGotWorkBuffer;
float gPutWork[200][3];

void PX_CALL FakeSyncGet(float *dGeom, float *, float *, float *hWear, float *work, int32_t *store) {
  gGotD = dGeom;
  dGeom[0] = 4.5f;    // D1
  hWear[998] = 0.25f;  // H999
  work[0] = 1.5f, work[1] = -2.5f, work[2] = 3.25f;  // work offset 1
  work[597] = 7.0f, work[598] = 8.0f, work[599] = -9.0f;  // work offset 200
  *store = gGetStores;
}

void PX_CALL FakeSyncPut(float *dGeom, float *, float *, float *, float *work, int32_t *) {
  gGotD = dGeom;
  gGotWorkBuffer = work;
  memcpy(gPutWork, work, sizeof gPutWork);
}

class PanelClicks : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    ResetInfoPanelState();
    ResetPanelClickState();
    ClearRecordedPanelBoxes();
    gEnglishUi = 1;
    gUnitsPerMm = 1000;
    gStopOption = 1;
    gWorkPitch = 0.25;
    gPanelRectNcText.right = 800;
    for (int i = 0; i < 3; i++) {
      snprintf(gAxisLabels[i], sizeof gAxisLabels[i], "\t%c", "XYZ"[i]);
      gControlPoint[i] = gActiveWorkOffset[i] = 0.0;
    }
    gActiveWorkOffsetIndex = 0;
    gPointCount = 0;
    gMouseMode = MOUSE_MODE_ROTATE;
    gSyncPlugin = SyncPlugin{};
    gSyncMachineAccepted = 0;
    gPosted.clear();
    gArmed.clear();
    gResumed.clear();
    gKilled = gCaptureReleased = gViewShown = gOpenDraws = 0;
    gShellProgram.clear();
    gShellParameters.clear();
    gPanelHooks.beginDraw = [](WindowHandle) { ++gOpenDraws; };
    gPanelHooks.endDraw = [](WindowHandle) { --gOpenDraws; };
    gPanelHooks.postCommand = [](WindowHandle, int id) { gPosted.push_back(id); };
    gPanelHooks.armRepeatTimer = [](WindowHandle, uint32_t ms) -> uintptr_t {
      gArmed.push_back(ms);
      return 1;
    };
    gPanelHooks.killRepeatTimer = [](WindowHandle, uintptr_t) { ++gKilled; };
    gPanelHooks.releaseCapture = [] { ++gCaptureReleased; };
    gPanelHooks.showViewAtControlPoint = [](WindowHandle) { ++gViewShown; };
    gRunPauseHooks.postCommand = [](int id) { gResumed.push_back(id); };
    savedEditor_ = gEditorPlatform;
    gEditorPlatform.shellExecute = [](WindowHandle, const char *program, const char *parameters) {
      gShellProgram = program;
      gShellParameters = parameters;
      return 1;
    };
  }
  void TearDown() override {
    EXPECT_EQ(gOpenDraws, 0);  // every drawing surface taken is given back
    gEditorPlatform = savedEditor_;
    gSyncPlugin = SyncPlugin{};
    gSyncMachineAccepted = 0;
    ResetPanelClickState();
    ResetInfoPanelState();
    ClearRecordedPanelBoxes();
    RunFixture::TearDown();
  }
  // A left press as the window's procedure makes it.
  int Press(int x, int y) {
    gPanelRepeatStep = 1.0;
    gPanelButton = 0;
    gCursorPos = ScreenPoint{x, y};
    return PressPanelField(nullptr);
  }
  void Tick(int x, int y) {
    SetCursorClientPointForTest(x, y);
    HandlePanelRepeatTick(nullptr);
  }
  EditorPlatform savedEditor_;
};

}  // namespace

TEST_F(PanelClicks, BoxesThatPostTheirCommandAreDrawnPressed) {
  struct Case {
    int x, y;
    int command;
    const ScreenRect *box;
    const char *text;
  } cases[] = {
      {70, 29, IDM_CONTROL_POINT, &gPanelRectControlPoint, "\tControl Point"},
      {37, 89, IDM_D_OFFSETS, &gPanelRectDCode, "\tD-Code"},
      {100, 89, IDM_H_OFFSETS, &gPanelRectHCode, "\tH-Code"},
      {37, 104, IDM_WORK_COORDINATES, &gPanelRectWorkpiece, "\tWorkpiece"},
      {30, 340, IDM_WORK_DEFINE_TWO_POINTS, &gPanelRectsWork[0], "\tWork\t"},  // before the +/- column
      {64, 347, IDM_WORK_DEFINE_TWO_POINTS, &gPanelRectsWork[0], "\tWork\t"},
      {65, 333, IDM_PITCH, &gPanelRectsWorkValues[0], "\tPitch:0.250\t"},
      {134, 340, IDM_PITCH, &gPanelRectsWorkValues[0], "\tPitch:0.250\t"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    gPosted.clear();
    ClearRecordedPanelBoxes();
    gSpinActive = 1;
    EXPECT_EQ(Press(c.x, c.y), 1);
    EXPECT_EQ(gPosted, std::vector<int>{c.command});
    EXPECT_EQ(RecordedPanelText(*c.box), c.text);
    EXPECT_EQ(RecordedPanelStyle(*c.box), PANEL_SUNKEN);
    EXPECT_EQ(gSpinActive, 0);
    EXPECT_TRUE(gArmed.empty());
  }
}

TEST_F(PanelClicks, NcLinePostsTheEditCommandWithoutDrawing) {
  for (ScreenPoint p : {ScreenPoint{140, 0}, ScreenPoint{219, 14}, ScreenPoint{799, 7}}) {
    gPosted.clear();
    ClearRecordedPanelBoxes();
    EXPECT_EQ(Press(p.x, p.y), 1) << p.x;
    EXPECT_EQ(gPosted, std::vector<int>{IDM_NC_EDIT}) << p.x;
    EXPECT_TRUE(GetRecordedPanelBoxes().empty());
  }
  gPosted.clear();
  EXPECT_EQ(Press(150, 15), 0);  // below the NC line, in the view
  EXPECT_EQ(Press(800, 7), 0);
  EXPECT_TRUE(gPosted.empty());
}

TEST_F(PanelClicks, PointsOnNoButtonFallThrough) {
  const ScreenPoint misses[] = {
      {70, 600},   // the panel below its boxes
      {100, 157},  // the measured-data heading
      {50, 172},   // the point count
      {50, 232},   // Delta-X
      {137, 50},   // the panel's right margin
      {85, 104},   // GET without the sync plug-in
      {120, 104},  // PUT
      {75, 139},   // GO without a paused run
      {115, 139},  // ESC
  };
  for (ScreenPoint p : misses) {
    EXPECT_EQ(Press(p.x, p.y), 0) << p.x << "," << p.y;
  }
  EXPECT_TRUE(gPosted.empty());
  EXPECT_TRUE(gArmed.empty());
  EXPECT_EQ(gMeasureRelative, 0);
  EXPECT_EQ(gPositionDisplayMode, 1);
}

TEST_F(PanelClicks, TitleOpensTheControllerFileInItsEditor) {
  strcpy(gCtlEditor, "notepad.exe");
  strcpy(gControllerFilePath, "shop.ctl");
  gSpinActive = 1;
  EXPECT_EQ(Press(6, 5), 1);
  EXPECT_EQ(gShellProgram, "notepad.exe");
  EXPECT_EQ(gShellParameters, "\"shop.ctl\"");
  EXPECT_EQ(gSpinActive, 0);
  EXPECT_TRUE(gPosted.empty());
}

TEST_F(PanelClicks, StopOptionBoxesToggleAgainstTheM00Stop) {
  struct Case {
    int before, x, y, after;
  } cases[] = {
      {0, 30, 139, 1}, {1, 30, 139, 0}, {3, 54, 146, 0},  // None (5-55, 132-147)
      {2, 26, 124, 1}, {1, 26, 124, 2}, {0, 5, 117, 2},   // M01 (5-48, 117-132)
      {3, 70, 124, 1}, {4, 48, 131, 3},                   // Single (48-91)
      {4, 110, 124, 1}, {2, 134, 117, 4},                 // Define (91-135)
  };
  for (const Case &c : cases) {
    gPosted.clear();
    gStopOption = c.before;
    EXPECT_EQ(Press(c.x, c.y), 1) << c.x << "," << c.y;
    EXPECT_EQ(gStopOption, c.after) << c.x << "," << c.y;
    EXPECT_EQ(gPosted, std::vector<int>{IDM_STOP_NONE + c.after}) << c.x << "," << c.y;
  }
}

TEST_F(PanelClicks, PositionRowsSwitchBetweenMachineAndWorkCoordinates) {
  gControlPoint[0] = 1.0, gControlPoint[1] = 2.0, gControlPoint[2] = 3.0;
  gActiveWorkOffset[0] = 10.0, gActiveWorkOffset[1] = 20.0, gActiveWorkOffset[2] = 30.0;
  EXPECT_EQ(Press(50, 44), 1);  // the X label
  EXPECT_EQ(gPositionDisplayMode, 0);
  EXPECT_EQ(RecordedPanelText(gPanelRectsAxisLabel[0]), "\tXm");
  EXPECT_EQ(RecordedPanelText(gPanelRectsPosition[1]), "\t\t   22.000");
  EXPECT_EQ(Press(134, 81), 1);  // the Z value
  EXPECT_EQ(gPositionDisplayMode, 1);
  EXPECT_EQ(RecordedPanelText(gPanelRectsAxisLabel[2]), "\tZ");
  EXPECT_EQ(RecordedPanelText(gPanelRectsPosition[2]), "\t\t    3.000");
  EXPECT_EQ(gControlPoint[0], 1.0);
  EXPECT_EQ(gControlPoint[1], 2.0);
  EXPECT_EQ(gControlPoint[2], 3.0);
  EXPECT_TRUE(gArmed.empty());
}

TEST_F(PanelClicks, MeasuredXYZRowsSwitchTheReference) {
  gActiveWorkOffsetIndex = 1;
  EXPECT_EQ(Press(50, 187), 1);  // the X label
  EXPECT_EQ(gMeasureRelative, 1);
  EXPECT_EQ(RecordedPanelText(gPanelRectsMeasure[2]), "\tXw");
  EXPECT_EQ(RecordedPanelText(gPanelRectsMeasureValues[4]), "\t-");  // no point yet
  EXPECT_EQ(Press(100, 224), 1);  // the Z value
  EXPECT_EQ(gMeasureRelative, 0);
  EXPECT_EQ(RecordedPanelText(gPanelRectsMeasure[3]), "\tYm");
}

TEST_F(PanelClicks, GoAndEscActOnAPausedRun) {
  gRunMode = 1;
  gBlockHeld = 1;
  EXPECT_EQ(Press(75, 139), 1);
  EXPECT_EQ(gResumed, std::vector<int>{RUN_RESUME_BASE + 1});
  EXPECT_EQ(gBlockHeld, 1);  // held until the posted command runs it
  EXPECT_EQ(Press(115, 139), 1);
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(Press(115, 139), 0);  // nothing paused any more
  EXPECT_TRUE(gPosted.empty());
}

TEST_F(PanelClicks, GetTakesTheTablesAndStoresThemWhenAsked) {
  ASSERT_TRUE(WriteWholeFile("shop.ctl", "NAME(MAX20)=TEST\n"));
  strcpy(gControllerFilePath, "shop.ctl");
  gSyncPlugin.get = FakeSyncGet;
  EXPECT_EQ(Press(85, 104), 0);  // the machine was not accepted
  gSyncMachineAccepted = 1;
  gWorkOffsets[0][0] = 11.0;
  gGetStores = 0;
  EXPECT_EQ(Press(71, 97), 1);
  EXPECT_EQ(gGotD, &gDOffsetGeom[1]);
  EXPECT_EQ(gDOffsetGeom[1], 4.5f);
  EXPECT_EQ(gHOffsetWear[999], 0.25f);
  EXPECT_EQ(gWorkOffsets[1][0], 1.5);
  EXPECT_EQ(gWorkOffsets[1][1], -2.5);
  EXPECT_EQ(gWorkOffsets[1][2], 3.25);
  EXPECT_EQ(gWorkOffsets[200][0], 7.0);
  EXPECT_EQ(gWorkOffsets[200][2], -9.0);
  EXPECT_EQ(gWorkOffsets[0][0], 11.0);  // the external offset is not exchanged
  EXPECT_FALSE(FileExists("shop.ctl.bak"));
  // Pressed while the plug-in works, raised afterwards.
  const auto &log = GetRecordedPanelBoxes();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "\tGET");
  EXPECT_EQ(log[0].style, PANEL_SUNKEN);
  EXPECT_EQ(log[1].style, PANEL_RAISED);

  gGetStores = 1;
  EXPECT_EQ(Press(102, 111), 1);
  EXPECT_TRUE(FileExists("shop.ctl.bak"));  // the controller file was rewritten
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(PanelClicks, PutHandsOverTheWorkOffsetsAsFloats) {
  gSyncPlugin.put = FakeSyncPut;
  gSyncPlugin.get = FakeSyncGet;
  gSyncMachineAccepted = 1;
  gWorkOffsets[1][0] = 0.1, gWorkOffsets[1][1] = -100.5, gWorkOffsets[1][2] = 2.0;
  gWorkOffsets[200][1] = 42.0;
  EXPECT_EQ(Press(103, 97), 1);  // PUT starts where GET ends
  EXPECT_EQ(gGotD, &gDOffsetGeom[1]);
  EXPECT_EQ(gGotWorkBuffer, &gSyncWorkOffsetBuffer[0][0]);
  EXPECT_EQ(gPutWork[0][0], 0.1f);
  EXPECT_EQ(gPutWork[0][1], -100.5f);
  EXPECT_EQ(gPutWork[0][2], 2.0f);
  EXPECT_EQ(gPutWork[199][1], 42.0f);
  EXPECT_EQ(RecordedPanelText(gPanelRectPut), "\tPUT");
  EXPECT_EQ(RecordedPanelStyle(gPanelRectPut), PANEL_RAISED);
  EXPECT_EQ(gDOffsetGeom[1], 0.0f);  // GET was not called
}

TEST_F(PanelClicks, StepButtonMovesOneUnitAndArmsTheRepeat) {
  struct Case {
    int unit, x, y;
    int axis;
    double start, after;
    int button;
    const ScreenRect *box;
    const char *text;
  } cases[] = {
      {1000, 12, 74, 2, 10.0, 10.001, 6, &gPanelRectsPlus[2], "\t+"},
      {1000, 27, 44, 0, 3.0004, 2.999, 1, &gPanelRectsMinus[0], "\t-"},  // back on the unit grid
      {100, 5, 59, 1, 0.0, 0.01, 4, &gPanelRectsPlus[1], "\t+"},
      {10000, 34, 66, 1, 0.0, -0.0001, 3, &gPanelRectsMinus[1], "\t-"},
      {1000, 19, 81, 2, -0.001, 0.0, 6, &gPanelRectsPlus[2], "\t+"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " unit " << c.unit);
    gUnitsPerMm = c.unit;
    gArmed.clear();
    ClearRecordedPanelBoxes();
    gControlPoint[c.axis] = c.start;
    EXPECT_EQ(Press(c.x, c.y), 1);
    EXPECT_NEAR(gControlPoint[c.axis], c.after, 1e-12);
    EXPECT_EQ(gPanelButton, c.button);
    EXPECT_EQ(RecordedPanelText(*c.box), c.text);
    EXPECT_EQ(RecordedPanelStyle(*c.box), PANEL_SUNKEN);
    EXPECT_EQ(gArmed, std::vector<uint32_t>{PANEL_REPEAT_FIRST_MS});
    EXPECT_NE(FindPanelBox(gPanelRectsPosition[c.axis]), nullptr);
  }
}

TEST_F(PanelClicks, PressOnARowEdgeOnlyArmsTheTimerWhoseFirstTickEndsIt) {
  // The edges between the rows, and the column below the buttons (the
  // point count's row).
  for (ScreenPoint p : {ScreenPoint{12, 37}, ScreenPoint{12, 52}, ScreenPoint{27, 67}, ScreenPoint{10, 172}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    gArmed.clear();
    EXPECT_EQ(Press(p.x, p.y), 1);
    EXPECT_EQ(gPanelButton, 0);
    EXPECT_EQ(gArmed, std::vector<uint32_t>{PANEL_REPEAT_FIRST_MS});
    Tick(p.x, p.y);
    EXPECT_EQ(gPanelButton, -1);
    Tick(12, 59);  // onto Y+ afterwards: still nothing
  }
  for (int i = 0; i < 3; i++) EXPECT_EQ(gControlPoint[i], 0.0);
}

TEST_F(PanelClicks, HeldButtonRepeatsFasterUpToAThousandUnits) {
  EXPECT_EQ(Press(12, 59), 1);  // Y+
  EXPECT_NEAR(gControlPoint[1], 0.001, 1e-12);
  gArmed.clear();
  // Ticks move 1, 2, 2, 3, 3, 4 units.
  const double expected[] = {0.002, 0.004, 0.006, 0.009, 0.012, 0.016};
  for (double y : expected) {
    Tick(12, 59);
    EXPECT_NEAR(gControlPoint[1], y, 1e-12);
  }
  EXPECT_EQ(gArmed, std::vector<uint32_t>(6, PANEL_REPEAT_MS));
  // Near the limit: 999, 999, 1000, then 1000 for good.
  gPanelRepeatStep = 998.5;
  const double nearLimit[] = {1.015, 2.014, 3.014, 4.014, 5.014};
  for (double y : nearLimit) {
    Tick(12, 59);
    EXPECT_NEAR(gControlPoint[1], y, 1e-9);
  }
  EXPECT_EQ(gPanelRepeatStep, 1000.0);
  EXPECT_EQ(gControlPoint[0], 0.0);
  EXPECT_EQ(gControlPoint[2], 0.0);

  // A minus button moves down; a new press starts again at one unit.
  EXPECT_EQ(Press(27, 44), 1);  // X-
  Tick(27, 44);
  Tick(27, 44);
  EXPECT_NEAR(gControlPoint[0], -0.004, 1e-12);
}

TEST_F(PanelClicks, SlidingOffStopsTheRepeatForGood) {
  EXPECT_EQ(Press(12, 44), 1);  // X+
  Tick(12, 44);
  EXPECT_NEAR(gControlPoint[0], 0.002, 1e-12);
  ClearRecordedPanelBoxes();
  Tick(27, 44);  // onto X-
  EXPECT_EQ(gPanelButton, -1);
  for (int r = 0; r < 3; r++) {
    EXPECT_EQ(RecordedPanelStyle(gPanelRectsPlus[r]), PANEL_RAISED);
    EXPECT_EQ(RecordedPanelStyle(gPanelRectsMinus[r]), PANEL_RAISED);
  }
  Tick(12, 44);  // back onto X+
  Tick(12, 52);
  EXPECT_NEAR(gControlPoint[0], 0.002, 1e-12);
  EXPECT_EQ(gPanelButton, -1);
  EXPECT_EQ(gKilled, 0);  // the timer runs on until the release
}

TEST_F(PanelClicks, ReleaseEndsTheRepeatAndShowsTheToolAtTheNewPoint) {
  struct Case {
    int workState;
    int shown;
  } cases[] = {{WORK_STATE_EMPTY, 0}, {WORK_STATE_UNIFORM, 1}};
  for (const Case &c : cases) {
    gWorkState = c.workState;
    gKilled = gCaptureReleased = gViewShown = 0;
    EXPECT_EQ(Press(12, 74), 1);  // Z+
    ClearRecordedPanelBoxes();
    ReleasePanelButton(nullptr);
    EXPECT_EQ(gKilled, 1);
    EXPECT_EQ(gPanelRepeatTimerId, 0u);
    EXPECT_EQ(gCaptureReleased, 1);
    EXPECT_EQ(gPanelButton, 0);
    EXPECT_EQ(RecordedPanelStyle(gPanelRectsPlus[2]), PANEL_RAISED);
    EXPECT_EQ(gViewShown, c.shown);
    // A tick that was queued before the release changes nothing.
    gArmed.clear();
    Tick(12, 74);
    EXPECT_TRUE(gArmed.empty());
    EXPECT_NEAR(gControlPoint[2], 0.001 * (c.shown + 1), 1e-12);
  }
}
