// The click of the measure, inspect and stop-point modes, with the cursor
// put on a node: the point list, the measured values, the stop point, the
// cross on the window and the panel boxes, worked out by hand.
#include "view/picking.h"

#include <cstdlib>
#include <cstring>

#include "../view/render_test_support.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "mainwnd/nc_commands.h"  // gPointPathNcPath
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "nc/point_path.h"
#include "overlay_log_support.h"
#include "port/port.h"
#include "view/info_panel.h"
#include "view/info_panel_record.h"
#include "view/input_state.h"
#include "view/strokes.h"
#include "work/basic_distance.h"

namespace {

class PickWork : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetPickingState();
    ResetStrokeState();
    ResetInfoPanelState();
    gEnglishUi = 1;
    gUnitsPerMm = 1000;
    gPointXyz = (float(*)[3])calloc(POINT_LIST_CAPACITY, sizeof *gPointXyz);
    gPointPenDown = (uint8_t *)calloc(POINT_LIST_CAPACITY, 1);
    // Top view of an 11 x 11 block at pitch 10, top 10; the grid's origin at
    // (100, 200) and the work offset (1, 2, 3).
    ASSERT_EQ(BuildBlockScene({11, 11, 10.0, 10.0, 0.0, 0, 0, {140, 15, 540, 415}}), 1);
    gWorkOriginX = 100;
    gWorkOriginY = 200;
    gActiveWorkOffset[0] = 1;
    gActiveWorkOffset[1] = 2;
    gActiveWorkOffset[2] = 3;
    gWatchedCellIndex = gGridCellCount + 1;
    gMouseMode = MOUSE_MODE_MEASURE;
    gJumpLine = 0;
    SetMessageBoxRecording(1);
    ClearRecordedMessageBoxes();
    SetPanelClientRectForTests({0, 0, 800, 600});
    ClearRecordedPanelBoxes();
    SetDrawRecording(1);
    ClearRecordedDraws();
  }
  void TearDown() override {
    ClearRecordedMessageBoxes();
    SetMessageBoxRecording(0);
    ClearRecordedDraws();
    ClearRecordedPanelBoxes();
    free(gPointXyz);
    free(gPointPenDown);
    gPointXyz = nullptr;
    gPointPenDown = nullptr;
    gMouseMode = MOUSE_MODE_ROTATE;
    ResetPickingState();
    ResetStrokeState();
    GridTest::TearDown();
  }
  ScreenPoint NodeOnScreen(int col, int row) {
    int k = row * gGridCountX + col;
    return ScreenPoint{gScreenXY[k], gScreenXY[gGridCellCount + k]};
  }
  void ClickNode(int col, int row) {
    ScreenPoint p = NodeOnScreen(col, row);
    SetCursorClientPointForTest(p.x, p.y);
    PickWorkPoint(nullptr);
  }
  std::string PanelText(const ScreenRect &box) {
    const RecordedPanelBox *b = FindPanelBox(box);
    return b ? b->text : "(none)";
  }
};

TEST_F(PickWork, MeasuredPointsDistancesAndTheThreePointRadius) {
  ClickNode(3, 4);
  ASSERT_EQ(gPointCount, 1);
  // 3 x 10 + 100 - 1, 4 x 10 + 200 - 2, 10 - 3.
  EXPECT_EQ(gPointXyz[0][0], 129.0f);
  EXPECT_EQ(gPointXyz[0][1], 238.0f);
  EXPECT_EQ(gPointXyz[0][2], 7.0f);
  EXPECT_EQ(gPointPenDown[0], 1);
  EXPECT_EQ(gLastPoint[0], 129.0);
  EXPECT_EQ(gMeasureDistance, 0.0);
  EXPECT_EQ(gRadius3Pt, 0.0);
  EXPECT_EQ(gSlopeRadiusX, 10000.0);  // flat
  EXPECT_EQ(gStrokeLastCol, 3);
  EXPECT_EQ(gStrokeLastRow, 4);
  // Panel, then the red cross of 2 pixels each way on the window.
  ScreenPoint c = NodeOnScreen(3, 4);
  EXPECT_EQ(OverlayLogSummary(), "O B P0 L2 L2 E C");
  char h[64], v[64];
  snprintf(h, sizeof h, "(%d,%d)(%d,%d)", c.x - 2, c.y, c.x + 2, c.y);
  snprintf(v, sizeof v, "(%d,%d)(%d,%d)", c.x, c.y - 2, c.x, c.y + 2);
  EXPECT_EQ(OverlayLogLine(0), h);
  EXPECT_EQ(OverlayLogLine(1), v);
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[1]), "\t\t    1");

  // The same node again is stored once.
  ClearRecordedDraws();
  ClickNode(3, 4);
  EXPECT_EQ(gPointCount, 1);
  EXPECT_EQ(OverlayLogSummary(), "");

  ClickNode(6, 8);
  ASSERT_EQ(gPointCount, 2);
  EXPECT_EQ(gMeasureDeltaX, 30.0);
  EXPECT_EQ(gMeasureDeltaY, 40.0);
  EXPECT_EQ(gMeasureDeltaZ, 0.0);
  EXPECT_EQ(gMeasureDistance, 50.0);
  EXPECT_EQ(gRadius3Pt, 0.0);  // one point before it
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[8]), "\t\t   50.000");

  // (0, 0), (30, 40), (60, 0) relative: the centre lies 8.75 above the
  // chord, radius sqrt(30^2 + 8.75^2) = 31.25.
  ClickNode(9, 4);
  ASSERT_EQ(gPointCount, 3);
  EXPECT_EQ(gMeasureDeltaX, 30.0);
  EXPECT_EQ(gMeasureDeltaY, -40.0);
  EXPECT_NEAR(gRadius3Pt, 31.25, 1e-9);
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[11]), "\t\t   31.250");

  // On a line: "*LINE*".
  ClickNode(10, 4);
  EXPECT_EQ(gPointCount, 4);
  ClickNode(10, 5);
  ClickNode(10, 6);
  EXPECT_EQ(gRadius3Pt, 100000.0);
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[11]), "\t*LINE*");
}

TEST_F(PickWork, SlopeRadiiAtThePickedNode) {
  // Row 4 dips at column 3: (20, 10, 20) at pitch 10 is a hollow of radius
  // 10; the column through it is flat.
  gHeights[4 * 11 + 2] = 20;
  gHeights[4 * 11 + 4] = 20;
  gWorkState = WORK_STATE_MODIFIED;
  ClickNode(3, 4);
  EXPECT_NEAR(gSlopeRadiusX, 10.0, 1e-9);
  EXPECT_EQ(gSlopeRadiusY, 10000.0);
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[9]), "\t\t   10.000");
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[10]), "\t*PLANE*");
}

// A full list keeps its points and says so; the point is not stored.
TEST_F(PickWork, AFullListTellsTheUser) {
  gPointCount = POINT_LIST_CAPACITY;
  gPointXyz[POINT_LIST_CAPACITY - 1][0] = 1;
  gPointXyz[POINT_LIST_CAPACITY - 1][1] = 2;
  gPointXyz[POINT_LIST_CAPACITY - 1][2] = 3;
  ClickNode(3, 4);
  EXPECT_EQ(gPointCount, POINT_LIST_CAPACITY);
  EXPECT_EQ(gPointXyz[POINT_LIST_CAPACITY - 1][0], 1.0f);
  EXPECT_EQ(gStrokeLastCol, -1);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_NE(strstr(GetRecordedMessageBox(0)->text, "The point list is full (10000 points)"), nullptr);
  // The stop point needs no room in the list.
  ClearRecordedMessageBoxes();
  gMouseMode = MOUSE_MODE_WATCH_CELL;
  ClickNode(5, 6);
  EXPECT_EQ(gWatchedCellIndex, 6 * 11 + 5);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(PickWork, StopPointOfTheNextRun) {
  struct Case {
    int mode, surfaceOnly;
  } cases[] = {{MOUSE_MODE_WATCH_SURFACE, 1}, {MOUSE_MODE_WATCH_CELL, 0}};
  for (const Case &c : cases) {
    gMouseMode = c.mode;
    gHeights[4 * 11 + 3] = 8.5f;
    ClickNode(3, 4);
    EXPECT_EQ(gWatchedCellIndex, 4 * 11 + 3);
    EXPECT_EQ(gWatchedCellHeight, 8.5f);
    EXPECT_EQ(gWatchedSurfaceOnly, c.surfaceOnly);
    EXPECT_EQ(gPointCount, 0);  // no point is stored
    // A click beside the block removes the stop point.
    SetCursorClientPointForTest(150, 20);
    PickWorkPoint(nullptr);
    EXPECT_EQ(gWatchedCellIndex, gGridCellCount + 1) << "mode " << c.mode;
    EXPECT_EQ(gJumpLine, -99999999);
  }
}

TEST_F(PickWork, InspectShowsTheCuttingLine) {
  gMouseMode = MOUSE_MODE_INSPECT;
  gCellLineNumbers[4 * 11 + 3] = 42;
  ClickNode(3, 4);
  EXPECT_EQ(gJumpLine, 42);
  // Stored at the list's end without counting it.
  EXPECT_EQ(gPointCount, 0);
  EXPECT_EQ(gPointXyz[0][0], 129.0f);
  // No basic model, neither held nor named: the panel shows none.
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[7]), "\t-");
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[8]), "\t-");
  // A basic model 4 under the untouched block's top 10.
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  for (int i = 0; i < gGridCellCount; i++) gBasicHeights[i] = 4.0f;
  ClearRecordedPanelBoxes();
  ClickNode(3, 4);
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[7]), "\t\t   6.00000");
  EXPECT_EQ(PanelText(gPanelRectsMeasureValues[8]), "\t\t   6.00000");
  FreeBasicModelGrid();
}

TEST_F(PickWork, PaletteKeysPickNothing) {
  gCursorPos = ScreenPoint{7, 8};
  gPickFromPalette = 1;
  int col = 5, row = 5;
  PickAtCursor(nullptr, &col, &row);
  EXPECT_EQ(col, -1);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(gPickedCol, -1);
  EXPECT_EQ(gPickFromPalette, 0);
  EXPECT_EQ(gCursorPos.x, 7);  // the cursor was not read
  // The next pick reads it, and keeps the one before.
  ScreenPoint p = NodeOnScreen(2, 2);
  SetCursorClientPointForTest(p.x, p.y);
  PickAtCursor(nullptr, &col, &row);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(gPrevCursorPos.x, 7);
  EXPECT_EQ(gCursorPos.x, p.x);
}

TEST_F(PickWork, NothingWithoutAModel) {
  gWorkState = WORK_STATE_EMPTY;
  ClickNode(3, 4);
  EXPECT_EQ(gPointCount, 0);
  EXPECT_EQ(OverlayLogSummary(), "");
}

// Measured points become one stroke of the point-path program.
TEST_F(PickWork, PickedPointsReadBackFromThePointPathProgram) {
  ClickNode(3, 4);
  ClickNode(5, 4);
  ClickNode(5, 6);
  ASSERT_EQ(gPointCount, 3);
  const double savedControlZ = gControlPoint[2];
  const char savedEor = gEorChar;
  gControlPoint[2] = 60.0;
  gEorChar = '%';
  char folder[1024];
  ASSERT_TRUE(GetCurrentFolder(folder, sizeof folder));
  const std::string path = std::string(folder) + "/picked_points_test.nc";
  ASSERT_LT(path.size(), sizeof gPointPathNcPath);
  memcpy(gPointPathNcPath, path.c_str(), path.size() + 1);
  EXPECT_EQ(WritePointPathNc(), POINT_PATH_WRITTEN);
  // (129, 238, 7), (149, 238, 7), (149, 258, 7) in micrometres.
  EXPECT_EQ(ReadWholeFile(gPointPathNcPath),
            "%\nG92X0Y0Z60000\nG00X129000Y238000\nZ12000\nG01X129000Y238000Z7000\n"
            "X149000Y238000Z7000\nX149000Y258000Z7000\nG00Z60000\nX0Y0\n%\n");
  RemoveFile(gPointPathNcPath);
  gPointPathNcPath[0] = 0;
  gControlPoint[2] = savedControlZ;
  gEorChar = savedEor;
}

}  // namespace
