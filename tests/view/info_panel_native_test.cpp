// Texts, boxes and styles of the information panel as the native panel log
// records them, against the panel's rules worked out by hand.
#include "view/info_panel.h"

#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "render_test_support.h"
#include "view/info_panel_record.h"
#include "view/input_state.h"
#include "view/paths.h"
#include "view/picking.h"

namespace {

class InfoPanel : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetInfoPanelState();
    ResetPickingState();
    ResetPathsState();
    gWaitFilePending = gRunPaused = 0;
    gEnglishUi = 1;
    gUnitsPerMm = 1000;
    gStopOption = 1;
    gMouseMode = MOUSE_MODE_ROTATE;
    gReadPluginIndex = -1;
    gSubLevel = 0;
    gPreReadBlocks = 0;
    gPreReadBuffer.count = 0;
    gJumpLine = 0;
    gPointCount = 0;  // the point list is shared by the panel tests
    gActiveWorkOffsetIndex = 0;
    for (int i = 0; i < 3; i++) snprintf(gAxisLabels[i], sizeof gAxisLabels[i], "\t%c", "XYZ"[i]);
    SetPanelClientRectForTests({0, 0, 800, 600});
    ClearRecordedPanelBoxes();
  }
  void TearDown() override {
    ClearRecordedPanelBoxes();
    ResetInfoPanelState();
    GridTest::TearDown();
  }
  std::string TextIn(const ScreenRect &box) { return RecordedPanelText(box); }
  int StyleIn(const ScreenRect &box) { return RecordedPanelStyle(box); }
};

}  // namespace

TEST_F(InfoPanel, UnitFormatsAndScaling) {
  struct Case {
    int unit;
    double value;
    const char *text;
  } cases[] = {
      {1000, 12.3456, "\t\t   12.346"},
      {100, 12.3456, "\t\t   12.35"},
      {10000, 12.3456, "\t\t   12.3456"},
      {10000, -0.5, "\t\t   -0.5000"},
  };
  for (const Case &c : cases) {
    gUnitsPerMm = c.unit;
    char text[64];
    FormatUnitValue(c.value, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.unit;
  }
  gUnitsPerMm = 100;
  EXPECT_EQ(ScaleToIntUnits(0.125), 13);
  EXPECT_EQ(ScaleToIntUnits(-0.125), -13);
  EXPECT_EQ(ScaleToIntUnits(0.0), 0);
  char small[6];
  gUnitsPerMm = 1000;
  FormatUnitValue(12345.678, small, sizeof small);
  EXPECT_STREQ(small, "\t\t123");  // cut at the capacity
}

TEST_F(InfoPanel, ExtentsWithAndWithoutAModel) {
  DrawExtentsPanel();
  for (int k = 1; k <= 6; k++) EXPECT_EQ(TextIn(gPanelRectsWorkValues[k]), "\tundefined") << k;
  ASSERT_EQ(BuildBlockScene({11, 11, 10.0, 10.0, 0.0, 315, 45, {140, 15, 540, 415}}), 1);
  gWorkOriginX = 0;
  gWorkBaseZ = -2.5;
  ClearRecordedPanelBoxes();
  DrawExtentsPanel();
  EXPECT_EQ(TextIn(gPanelRectsWorkValues[1]), "\t\t  100.000");  // Max-X
  EXPECT_EQ(TextIn(gPanelRectsWorkValues[3]), "\t\t   10.000");  // Max-Z = top
  EXPECT_EQ(TextIn(gPanelRectsWorkValues[6]), "\t\t   -2.500");  // Min-Z = base
}

TEST_F(InfoPanel, MeasuredValues) {
  DrawMeasurePanel();
  for (int k = 5; k <= 11; k++) EXPECT_EQ(TextIn(gPanelRectsMeasureValues[k]), "\t-") << k;
  struct Case {
    double slope, radius;
    const char *slopeText, *radiusText;
  } cases[] = {
      {-10000, 0, "\t*PLANE*", "\t-"},
      {9999.5, 100000, "\t\t 9999.500", "\t*LINE*"},
      {2, 7.25, "\t\t    2.000", "\t\t    7.250"},
  };
  gPointCount = 3;
  for (const Case &c : cases) {
    gSlopeRadiusX = c.slope;
    gRadius3Pt = c.radius;
    ClearRecordedPanelBoxes();
    DrawMeasurePanel();
    EXPECT_EQ(TextIn(gPanelRectsMeasureValues[9]), c.slopeText);
    EXPECT_EQ(TextIn(gPanelRectsMeasureValues[11]), c.radiusText);
  }
}

TEST_F(InfoPanel, PointRowsByModeAndOffset) {
  gLastPoint[0] = 1;
  gActiveWorkOffset[0] = 10;
  DrawPointPanel();
  EXPECT_EQ(TextIn(gPanelRectsMeasureValues[1]), "\t\t    0");
  EXPECT_EQ(TextIn(gPanelRectsMeasureValues[2]), "\t-");
  // Inspect mode shows the last picked point even without stored points.
  gMouseMode = MOUSE_MODE_INSPECT;
  DrawPointPanel();
  EXPECT_EQ(TextIn(gPanelRectsMeasureValues[2]), "\t\t   11.000");
  gMeasureRelative = 1;
  DrawPointPanel();
  EXPECT_EQ(TextIn(gPanelRectsMeasureValues[2]), "\t\t    1.000");
  DrawMeasureAxisLabels();
  EXPECT_EQ(TextIn(gPanelRectsMeasure[2]), "\tXm");  // no work offset selected
  gActiveWorkOffsetIndex = 1;
  DrawMeasureAxisLabels();
  EXPECT_EQ(TextIn(gPanelRectsMeasure[4]), "\tZw");
}

TEST_F(InfoPanel, PositionRowsRedrawOnlyMovedAxesUnlessForced) {
  gControlPoint[0] = 1;
  gControlPoint[1] = 2;
  gActiveWorkOffset[1] = 100;
  gCurrentMove.machineStart[1] = 0;
  gCurrentMove.machineEnd[1] = 5;
  gPositionDisplayMode = 0;
  DrawPositionPanel(0);
  EXPECT_EQ(TextIn(gPanelRectsPosition[0]), "<none>");
  EXPECT_EQ(TextIn(gPanelRectsPosition[1]), "\t\t  102.000");
  DrawPositionPanel(1);
  EXPECT_EQ(TextIn(gPanelRectsPosition[0]), "\t\t    1.000");
  DrawPositionAxisLabels();
  EXPECT_EQ(TextIn(gPanelRectsAxisLabel[0]), "\tXm");
}

TEST_F(InfoPanel, RunModeButtons) {
  gStopOption = 3;
  DrawRunModeButtons();
  EXPECT_EQ(StyleIn(gPanelRectSingle), PANEL_SUNKEN);
  EXPECT_EQ(StyleIn(gPanelRectM01), PANEL_RAISED);
  EXPECT_EQ(TextIn(gPanelRectGo), "\t ");
  EXPECT_EQ(StyleIn(gPanelRectGo), PANEL_RTL);
  gBlockHeld = 1;
  gRunPaused = 1;
  DrawRunModeButtons();
  EXPECT_EQ(TextIn(gPanelRectGo), "\tGO");
  EXPECT_EQ(TextIn(gPanelRectEsc), "\tESC");
  gWaitFilePending = 1;
  ClearRecordedPanelBoxes();
  DrawRunModeButtons();
  EXPECT_EQ(TextIn(gPanelRectGo), "<none>");  // left as it is
  gBlockHeld = 0;
}

TEST_F(InfoPanel, NcLineStates) {
  gNcPanelState = NC_PANEL_NO_FILE;
  DrawNcInfoPanel();
  EXPECT_EQ(TextIn(gPanelRectNcText), "- Not Selected -");
  strcpy(gNcFilePath, "C:\\NC\\PART.NC");
  gNcPanelState = NC_PANEL_FILE;
  gJumpLine = 7;
  DrawNcInfoPanel();
  EXPECT_EQ(TextIn(gPanelRectNcText), "C:\\NC\\PART.NC");
  EXPECT_EQ(gEditorLine, 1);
  EXPECT_EQ(gJumpLine, 0);

  gNcPanelState = NC_PANEL_RUNNING;
  gEditorLine = 42;
  strcpy(gPanelBlockText, "G01X10.Y20.");
  DrawNcInfoPanel();
  EXPECT_EQ(TextIn(gPanelRectNcName), "\t\t42:");
  EXPECT_EQ(TextIn(gPanelRectNcText), "G01X10.Y20.");
  // Inside a sub-program: its name, the boundary at width + 150 (6 pixels a
  // character here), and the line before the block.
  gSubLevel = 1;
  snprintf(gLevelName[1], SUB_NAME_SIZE, "O%s", "1234567890123456789012");
  DrawNcInfoPanel();
  EXPECT_EQ(gPanelRectNcName.right, 23 * 6 + 150);
  EXPECT_EQ(gPanelRectNcText.left, 23 * 6 + 150);
  EXPECT_EQ(TextIn(gPanelRectNcText), "      42:G01X10.Y20.");
  gSubLevel = 0;
  // With PRE READ the block being executed comes from the look-ahead buffer,
  // which keeps each block with its line end: the panel shows the text alone.
  gPreReadBlocks = 3;
  gPreReadBuffer.count = 2;
  gPreReadBuffer.pos = 1;
  strcpy(gPreReadBuffer.texts[0], "G41 D01 X95. Y18. F300.\n");
  strcpy(gPreReadBuffer.texts[1], "X32.\n");
  gPreReadBuffer.lines[0] = 9;
  gPreReadBuffer.lines[1] = 10;
  DrawNcInfoPanel();
  EXPECT_EQ(TextIn(gPanelRectNcName), "\t\t10:");
  EXPECT_EQ(TextIn(gPanelRectNcText), "X32.");
  gSubLevel = 1;
  DrawNcInfoPanel();
  EXPECT_EQ(TextIn(gPanelRectNcText), "      42:X32.");
  gSubLevel = 0;
  gPreReadBlocks = 0;
  gPreReadBuffer.count = 0;

  gJumpLine = -15;
  gNcPanelState = NC_PANEL_CUT_BY;
  DrawNcInfoPanel();
  const RecordedPanelBox &number = GetRecordedPanelBoxes()[GetRecordedPanelBoxes().size() - 2];
  EXPECT_EQ(number.text, "15: ");
  EXPECT_EQ(number.colour, 0x00FFFFu);  // yellow for a negative line
  EXPECT_EQ(number.alignment, 1);
}

// A block text that fills its whole buffer without an end is cut, not read
// past.
TEST_F(InfoPanel, LongBlockTextIsCut) {
  memset(gPanelBlockText, 'X', sizeof gPanelBlockText);
  gNcPanelState = NC_PANEL_RUNNING;
  DrawNcInfoPanel();
  EXPECT_EQ(TextIn(gPanelRectNcText), std::string(sizeof gPanelBlockText, 'X'));
  gPanelBlockText[0] = 0;
}

TEST_F(InfoPanel, WholePanelLabelsInBothLanguages) {
  DrawInfoPanel();
  EXPECT_EQ(gPanelRect.bottom, 600);
  EXPECT_EQ(gPanelRectNcText.right, 800);
  EXPECT_EQ(TextIn(gPanelRectControlPoint), "\tControl Point");
  EXPECT_EQ(StyleIn(gPanelRectsMeasure[0]), PANEL_NO_BORDER);
  EXPECT_EQ(TextIn(gPanelRectsWorkValues[0]), "\tPitch:1.000\t");
  EXPECT_EQ(TextIn(gPanelRectsWorkValues[1]), "\tundefined");
  gEnglishUi = 0;
  ClearRecordedPanelBoxes();
  DrawInfoPanel();
  EXPECT_EQ(TextIn(gPanelRectHCode), "\t長補正値");
  EXPECT_EQ(TextIn(gPanelRectNcText), "- 未選択 -");
}
