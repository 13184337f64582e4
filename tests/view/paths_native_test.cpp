// The overlays as the native drawing log records them: the path of each kind
// of move with its pens, the tool tip and the frame, arcs in segments, the
// difference lines at the display nodes, the axes, the triad, the work box
// and the light vector; points worked out by hand from simple views.
#include "view/paths.h"

#include <cmath>
#include <string>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "nc/alarms.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nurbs.h"
#include "overlay_log_support.h"
#include "render_test_support.h"
#include "view/info_panel.h"
#include "view/render_record.h"
#include "view/view_state.h"

namespace {

const int kFeed = 20, kRapid = 21, kFast = 22;

class PathsLog : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetPathsState();
    ResetInfoPanelState();
    gPanelRect = ScreenRect{0, 0, 140, 600};
    gRapidFeedThreshold = 5000;
    gConstructionPointDisplay = 0;
    gBasicAxis = 1;
    gCurToolShift = 0;
    gAxisIndexZ = 2;
    gRunMode = RUN_MODE_TIP_PATH;
    gRotationState = 0;
    gPlaneAxis1 = 0;
    gPlaneAxis2 = 1;
    gPlaneNormalAxis = 2;
    gCurrentMove = CurrentMove{};
    SetDrawRecording(1);
    ClearRecordedDraws();
  }
  void TearDown() override {
    ClearRecordedDraws();
    gCurrentMove = CurrentMove{};
    gRotationState = 0;
    GridTest::TearDown();
  }
  // Screen centre (540.5, 315.5) of the view (140, 15)-(940, 615), rotation
  // centre at the grid-local origin, no perspective.
  void View(float turn, float tilt, double scale) {
    gViewRect = ScreenRect{140, 15, 940, 615};
    gViewWidth = 800;
    gViewHeight = 600;
    gViewCentreX = 540;
    gViewCentreY = 315;
    gScreenCentre[0] = 540.5;
    gScreenCentre[1] = 315.5;
    gPerspective = 0;
    gViewScale = scale;
    gRotCentre[0] = gRotCentre[1] = gRotCentre[2] = 0;
    gViewAngleA = turn;
    gViewAngleB = tilt;
    UpdateViewRotation();
    ClearRecordedDraws();
  }
  void Move(int motion, const double start[3], const double end[3], double feed = 1000) {
    CurrentMove &m = gCurrentMove;
    m.motion = motion;
    m.feed = feed;
    for (int a = 0; a < 3; a++) {
      m.machineStart[a] = start[a];
      m.machineEnd[a] = end[a];
    }
  }
  // A quarter circle of radius 10 about the origin from (10, 0, 0).
  void QuarterArc(int motion) {
    const double s[3] = {10, 0, 0}, e[3] = {0, motion == MOTION_CCW ? 10.0 : -10.0, 0};
    Move(motion, s, e);
    CurrentMove &m = gCurrentMove;
    m.startDir[0] = 1;
    m.startRadius = m.endRadius = 10;
    m.sweep = M_PI / 2;
    m.length = 10 * M_PI / 2;
  }
  void DrawMove() { DrawCurrentMove(RecordedPen(kFeed), RecordedPen(kRapid), RecordedPen(kFast)); }
};

TEST_F(PathsLog, EachMotionInItsPen) {
  View(0, 0, 2);
  const double s[3] = {10, 0, 0}, e[3] = {20, 5, 0};
  struct Case {
    int motion;
    double feed;
    int hide, construction;
    const char *log;
  } cases[] = {
      {MOTION_RAPID, 0, 0, 0, "B T1 P21 L2 E"},
      {MOTION_RAPID, 0, 1, 0, "B T1 E"},  // hidden rapid: no trace
      {MOTION_RAPID, 0, 1, 1, "B T1 E"},  // and no construction mark
      {MOTION_LINE, 4999, 0, 0, "B T1 P20 L2 E"},
      {MOTION_LINE, 5000, 0, 0, "B T1 P22 L2 E"},  // at the rapid feed
      {MOTION_LINE, 5000, 1, 0, "B T1 L2 E"},      // with the pen the DC holds
      {MOTION_LINE, 5000, 1, 1, "B T1 L2 E"},
      {MOTION_LINE, 100, 1, 1, "B T1 P20 L2 P6 L6 E"},
      {MOTION_RAPID, 0, 0, 1, "B T1 P21 L2 P6 L6 E"},
  };
  for (const Case &c : cases) {
    ClearRecordedDraws();
    gHideRapidPaths = c.hide;
    gConstructionPointDisplay = c.construction;
    Move(c.motion, s, e, c.feed);
    DrawMove();
    EXPECT_EQ(OverlayLogSummary(), c.log) << "motion " << c.motion << " feed " << c.feed << " hide " << c.hide;
  }
  // (10, 0) and (20, 5) at scale 2 about (540.5, 315.5); the mark's square
  // and diagonal around the start.
  EXPECT_EQ(OverlayLogLine(0), "(560,315)(580,305)");
  EXPECT_EQ(OverlayLogLine(1), "(559,314)(559,316)(561,316)(561,314)(559,314)(561,316)");
}

TEST_F(PathsLog, ToolTipOnTheWorkModel) {
  // Side view: screen x = x, screen y = -z.
  View(0, 90, 1);
  gCurToolShift = 5;
  gActiveWorkOffset[0] = 1;
  gActiveWorkOffset[2] = 2;
  gWorkOriginX = 3;
  const double s[3] = {10, 0, 20}, e[3] = {10, 0, 30};
  Move(MOTION_RAPID, s, e);
  struct Case {
    int runMode;
    const char *points;
  } cases[] = {
      {RUN_MODE_TIP_PATH, "(548,298)(548,288)"},      // x 10 + 1 - 3, z 20 + 2 - 5
      {RUN_MODE_REAL, "(548,298)(548,288)"},
      {RUN_MODE_COMMAND_PATH, "(548,293)(548,283)"},  // the command point: no tool shift
  };
  for (const Case &c : cases) {
    ClearRecordedDraws();
    gRunMode = c.runMode;
    DrawMove();
    EXPECT_EQ(OverlayLogLine(0), c.points) << "run mode " << c.runMode;
  }
}

TEST_F(PathsLog, ArcsInSegmentsOfTheMovePitch) {
  View(0, 0, 2);
  gMovePitch = 10;
  QuarterArc(MOTION_CCW);
  DrawMove();
  EXPECT_EQ(OverlayLogSummary(), "B T1 P20 L4 E");
  // 30, 60 and 90 degrees: (8.66, 5), (5, 8.66), (0, 10).
  EXPECT_EQ(OverlayLogLine(0), "(560,315)(557,305)(550,298)(540,295)");

  ClearRecordedDraws();
  QuarterArc(MOTION_CW);
  DrawMove();
  EXPECT_EQ(OverlayLogLine(0), "(560,315)(557,325)(550,332)(540,335)");

  ClearRecordedDraws();
  gMovePitch = 1;
  QuarterArc(MOTION_CCW);
  DrawMove();
  EXPECT_EQ(OverlayLogSummary(), "B T1 P20 L17 E");  // 16 segments

  // A zero pitch draws the arc in the most segments instead of hanging.
  ClearRecordedDraws();
  gMovePitch = 0;
  DrawMove();
  EXPECT_EQ(OverlayLogSummary(), "B T1 P20 L" + std::to_string(ARC_PATH_SEGMENT_MAX + 1) + " E");
}

TEST_F(PathsLog, HelixAndRotatedPlane) {
  // Side view: a helix in XY rises by a third of its 3 mm per segment.
  View(0, 90, 2);
  gMovePitch = 10;
  QuarterArc(MOTION_CCW);
  gCurrentMove.machineEnd[2] = 3;
  DrawMove();
  EXPECT_EQ(OverlayLogLine(0), "(560,315)(557,313)(550,311)(540,309)");

  // The same quarter in the XZ plane of an active rotation, stepped in the
  // move's own frame: x = 10 cos, z = 10 sin, travel 0.
  ClearRecordedDraws();
  gRotationState = 2;
  QuarterArc(MOTION_CCW);
  CurrentMove &m = gCurrentMove;
  m.machineEnd[1] = 0;
  m.machineEnd[2] = 10;
  m.arcPerpDir[2] = 1;
  m.arcNormal[1] = -1;
  DrawMove();
  EXPECT_EQ(OverlayLogLine(0), "(560,315)(557,305)(550,298)(540,295)");
}

// NURBS paths: each span in trunc(length / pitch) + 1 equal parameter steps,
// a later span starting at the last point of the one before.
class NurbsPathLog : public PathsLog {
 protected:
  void TearDown() override {
    FreeNurbsBuffers();
    gNcModalState = NcModalState{};
    gMirrorActive = 0;
    PathsLog::TearDown();
  }
  static void Curve(int order, std::initializer_list<std::initializer_list<double>> points,
                    std::initializer_list<double> knots) {
    AllocNurbsBuffers();
    NurbsCurve &c = gNurbsCurve;
    c.order = order;
    c.controlCount = c.knotCount = 0;
    for (const auto &p : points) {
      c.x[c.controlCount] = p.begin()[0];
      c.y[c.controlCount] = p.begin()[1];
      c.z[c.controlCount] = p.begin()[2];
      c.weights[c.controlCount++] = 1;
    }
    for (double k : knots) c.knots[c.knotCount++] = k;
    gCurrentMove.motion = MOTION_NURBS;
  }
};

TEST_F(NurbsPathLog, SpansInStepsOfTheMovePitch) {
  View(0, 0, 2);
  // The cubic Bezier (0,0) (0,10) (10,10) (10,0) is 19.92 long: two steps at
  // pitch 10, through (5, 7.5).
  gMovePitch = 10;
  Curve(4, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
  DrawMove();
  EXPECT_EQ(OverlayLogSummary(), "B T1 P20 L3 E");
  EXPECT_EQ(OverlayLogLine(0), "(540,315)(550,300)(560,315)");

  // With construction points: the square at the curve's first point, then
  // the move's own mark.
  ClearRecordedDraws();
  gConstructionPointDisplay = 1;
  DrawMove();
  EXPECT_EQ(OverlayLogSummary(), "B T1 P6 L5 P20 L3 P6 L6 E");
  EXPECT_EQ(OverlayLogLine(0), "(539,314)(539,316)(541,316)(541,314)(539,314)");
  gConstructionPointDisplay = 0;

  // Order 2 through (0,0), (10,0), (10,10), knots 0 0 1 2 2: two spans of
  // 10 mm, three steps each at pitch 5; the second starts where the first
  // ended.
  ClearRecordedDraws();
  gMovePitch = 5;
  Curve(2, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 0, 1, 2, 2});
  DrawMove();
  EXPECT_EQ(OverlayLogSummary(), "B T1 P20 L4 L4 E");
  EXPECT_EQ(OverlayLogLine(0), "(540,315)(547,315)(553,315)(560,315)");
  EXPECT_EQ(OverlayLogLine(1), "(560,315)(560,308)(560,302)(560,295)");

  // A zero pitch draws each span in the most steps instead of hanging.
  ClearRecordedDraws();
  gMovePitch = 0;
  DrawMove();
  const std::string most = "L" + std::to_string(ARC_PATH_SEGMENT_MAX + 1);
  EXPECT_EQ(OverlayLogSummary(), "B T1 P20 " + most + " " + most + " E");
}

TEST_F(NurbsPathLog, PointsPlacedAsTheMoveIs) {
  // Side view: screen x = x, screen y = -z. The straight curve (0,0,0) to
  // (10,0,10) in one step, mirrored in X, raised by the length offset 100
  // and, at the tool tip, lowered by the shift 5.
  View(0, 90, 1);
  gMovePitch = 20;
  Curve(2, {{0, 0, 0}, {10, 0, 10}}, {0, 0, 1, 1});
  gMirrorActive = 1;
  gNcModalState.mirrorX = 1;
  gNcModalState.lengthDir = 1;
  gNcModalState.lengthOffset = 100;
  gCurToolShift = 5;
  struct Case {
    int runMode;
    const char *points;
  } cases[] = {
      {RUN_MODE_TIP_PATH, "(540,220)(530,210)"},
      {RUN_MODE_COMMAND_PATH, "(540,215)(530,205)"},
  };
  for (const Case &c : cases) {
    ClearRecordedDraws();
    gRunMode = c.runMode;
    DrawMove();
    EXPECT_EQ(OverlayLogLine(0), c.points) << "run mode " << c.runMode;
  }
}

TEST_F(PathsLog, DifferenceLinesAtTheDisplayNodes) {
  View(0, 90, 1);
  ASSERT_EQ(BuildGrid(4, 2, 10.0), 1);
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = 10;
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  for (int i = 0; i < gGridCellCount; i++) gBasicHeights[i] = 10;
  gBasicHeights[0] = 12;       // (0, 0): material missing
  gBasicHeights[1] = 8;        // (1, 0): not a display node at step 2
  gBasicHeights[2] = 8;        // (2, 0): material left
  gBasicHeights[3] = -100000;  // (3, 0): no data
  gBasicHeights[7] = 7;        // (3, 1): the last node, material left
  gDrawBlockCells = 2;
  gVisibleMinCol = gVisibleMinRow = 0;
  gVisibleMaxRow = 1;
  struct Case {
    int side, maxCol;
    const char *log;
  } cases[] = {
      {0, 3, "B P5 L2 P4 L2 L2 E"},
      {1, 3, "B P4 L2 L2 E"},
      {-1, 3, "B P5 L2 E"},
      {0, 2, "B P5 L2 P4 L2 E"},  // column 3 out of view
  };
  for (const Case &c : cases) {
    ClearRecordedDraws();
    gVisibleMaxCol = c.maxCol;
    EXPECT_EQ(DrawDifferenceLines(RecordedOffscreenSurface(), c.side), 0);
    EXPECT_EQ(OverlayLogSummary(), c.log) << "side " << c.side << " max col " << c.maxCol;
  }
  // From the basic height to the work height.
  ClearRecordedDraws();
  gVisibleMaxCol = 3;
  DrawDifferenceLines(RecordedOffscreenSurface(), 0);
  EXPECT_EQ(OverlayLogLine(0), "(540,303)(540,305)");
  EXPECT_EQ(OverlayLogLine(1), "(560,307)(560,305)");
  EXPECT_EQ(OverlayLogLine(2), "(570,308)(570,305)");

  // Without a basic model nothing is drawn.
  FreeBasicModelGrid();
  ClearRecordedDraws();
  EXPECT_EQ(DrawDifferenceLines(RecordedOffscreenSurface(), 0), 0);
  EXPECT_EQ(OverlayLogSummary(), "");
}

TEST_F(PathsLog, MachineAndWorkAxesWithTheControlPoint) {
  View(0, 0, 2);  // 30 pixels are 15 mm
  gWorkState = WORK_STATE_UNIFORM;
  gControlPoint[0] = 10;
  DrawAxesAndControlPoint(RecordedWindowSurface());
  // Green machine axes; the work axes over them dotted, on a transparent
  // background; the red cross at the control point.
  EXPECT_EQ(OverlayLogSummary(), "B P3 L2 L2 L2 T1 P1 L2 L2 L2 P0 L2 L2 E");
  EXPECT_EQ(OverlayLogLine(0), "(540,315)(570,315)");
  EXPECT_EQ(OverlayLogLine(1), "(540,315)(540,285)");
  EXPECT_EQ(OverlayLogLine(6), "(558,315)(563,315)");
  EXPECT_EQ(OverlayLogLine(7), "(560,313)(560,318)");

  ClearRecordedDraws();
  gActiveWorkOffset[0] = 5;
  DrawAxesAndControlPoint(RecordedWindowSurface());
  EXPECT_EQ(OverlayLogSummary(), "B P3 L2 L2 L2 P0 L2 L2 L2 P0 L2 L2 E");
  EXPECT_EQ(OverlayLogLine(3), "(550,315)(580,315)");
  EXPECT_EQ(OverlayLogLine(6), "(568,315)(573,315)");  // control point at 10 + 5

  ClearRecordedDraws();
  gBasicAxis = 0;
  DrawAxesAndControlPoint(RecordedWindowSurface());
  EXPECT_EQ(OverlayLogSummary(), "B E");
  gBasicAxis = 1;
  ClearRecordedDraws();
  gWorkState = WORK_STATE_EMPTY;
  DrawAxesAndControlPoint(RecordedWindowSurface());
  EXPECT_EQ(OverlayLogSummary(), "B E");
}

TEST_F(PathsLog, TriadDrawnFromItsPoints) {
  View(0, 0, 1);
  DrawOrientationTriad(RecordedWindowSurface());
  // Three axes, two strokes of X and of Y; Z points at the viewer.
  EXPECT_EQ(OverlayLogSummary(), "B P0 L2 L2 L2 L2 L2 L3 L2 E");
  EXPECT_EQ(OverlayLogLine(0), "(180,560)(210,560)");
  EXPECT_EQ(OverlayLogLine(1), "(180,560)(180,530)");
  EXPECT_EQ(OverlayLogLine(5), "(177,521)(180,524)(180,528)");
}

TEST_F(PathsLog, WorkBoxAndLightVector) {
  View(0, 90, 1);
  ASSERT_EQ(BuildGrid(3, 2, 10.0), 1);
  gWorkBottomZ = 0;
  gWorkTopZ = 5;
  DrawWorkBoxOutline(RecordedWindowSurface());
  EXPECT_EQ(OverlayLogSummary(), "B P2 L5 L5 L2 L2 L2 L2 E");
  // Seen from the side: x = 0 and 20, z = 0 and 5.
  EXPECT_EQ(OverlayLogLine(0), "(540,315)(560,315)(560,315)(540,315)(540,315)");
  EXPECT_EQ(OverlayLogLine(1), "(540,310)(560,310)(560,310)(540,310)(540,310)");
  EXPECT_EQ(OverlayLogLine(3), "(560,315)(560,310)");

  // Half the view height in mm is 150 at scale 2: from a third of it to all.
  View(0, 90, 2);
  for (int thick : {1, 0}) {
    ClearRecordedDraws();
    DrawLightVector(RecordedWindowSurface(), thick);
    EXPECT_EQ(OverlayLogSummary(), thick ? "B T1 P2 L2 E" : "B T1 P1 L2 E");
    EXPECT_EQ(OverlayLogLine(0), "(540,215)(540,15)");
  }
}

TEST_F(PathsLog, NothingInBatchMode) {
  View(0, 0, 1);
  gWorkState = WORK_STATE_UNIFORM;
  gBatchMode = 1;
  const double s[3] = {0, 0, 0}, e[3] = {1, 1, 1};
  Move(MOTION_RAPID, s, e);
  DrawMove();
  DrawOrientationTriad(RecordedWindowSurface());
  DrawAxesAndControlPoint(RecordedWindowSurface());
  DrawWorkBoxOutline(RecordedWindowSurface());
  DrawLightVector(RecordedWindowSurface(), 1);
  EXPECT_EQ(DrawDifferenceLines(RecordedOffscreenSurface(), 0), 0);
  EXPECT_EQ(OverlayLogSummary(), "");
}

}  // namespace
