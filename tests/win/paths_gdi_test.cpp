// The overlays drawn with GDI on DIB sections: the triad in red on the
// window, a path clipped to the view with its rapids dotted on a transparent
// background, the difference lines in the plus and minus colours on the
// off-screen picture, and the DC left with its pen and an opaque background.
#include <windows.h>

#include <vector>

#include "../view/render_test_support.h"
#include "dib_test_support.h"
#include "nc/interpreter.h"
#include "nc/nurbs.h"
#include "view/info_panel.h"
#include "view/paths.h"
#include "view/shade_gdi.h"

namespace {

const int kW = 400, kH = 300;
const uint32_t kBefore = 0x123456;
const COLORREF kTopPath = RGB(0, 160, 0);

class PathsGdi : public GridTest {
 protected:
  uint32_t *window_ = nullptr, *bits_ = nullptr;
  HDC windowDc_ = nullptr;
  HBITMAP windowBitmap_ = nullptr;

  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetPathsState();
    ResetInfoPanelState();
    gTopPathColor = kTopPath;
    gPlusColor = RGB(0, 0, 255);
    gMinusColor = RGB(255, 255, 0);
    gConstructionPointDisplay = 0;
    gRapidFeedThreshold = 5000;
    CreateGdiResources(GetModuleHandleA(nullptr));
    // The window's DC: a DIB section of its own.
    window_ = MakeDibPicture(kW, kH);
    windowDc_ = gMemDc;
    windowBitmap_ = gMemBitmap;
    bits_ = MakeDibPicture(kW, kH);
    gPaint.hdc = windowDc_;
    for (int i = 0; i < kW * kH; i++) window_[i] = bits_[i] = kBefore;
    gViewClipRgn = CreateRectRgn(140, 15, kW, kH);
    gPanelRect = ScreenRect{0, 0, 140, kH};
    // Top view about the grid-local origin at (270.5, 157.5), 1 pixel a mm.
    gViewRect = ScreenRect{140, 15, kW, kH};
    gViewWidth = kW - 140;
    gViewHeight = kH - 15;
    gScreenCentre[0] = 270.5;
    gScreenCentre[1] = 157.5;
    gPerspective = 0;
    gViewScale = 1;
    gRotCentre[0] = gRotCentre[1] = gRotCentre[2] = 0;
    gViewAngleA = gViewAngleB = 0;
    UpdateViewRotation();
    SelectObject(windowDc_, gNullPen);
    SetBkColor(windowDc_, RGB(255, 255, 255));
  }
  void TearDown() override {
    DeleteDC(windowDc_);
    DeleteObject(windowBitmap_);
    gPaint.hdc = nullptr;
    gCurrentMove = CurrentMove{};
    DeleteGdiResources();
    GridTest::TearDown();
  }
  uint32_t At(const uint32_t *p, int x, int y) {
    GdiFlush();
    return p[y * kW + x] & 0xFFFFFF;
  }
  void ExpectDcLeftAsFound() {
    EXPECT_EQ(GetCurrentObject(windowDc_, OBJ_PEN), gNullPen);
    EXPECT_EQ(GetBkMode(windowDc_), OPAQUE);
    HRGN probe = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetClipRgn(windowDc_, probe), 0);  // no clip region left
    DeleteObject(probe);
  }
};

TEST_F(PathsGdi, TriadInRedOnTheWindow) {
  DrawOrientationTriad(windowDc_);
  // Origin (180, 260); X to (210, 260), Y to (180, 230), the X letter's
  // strokes cross at its anchor (216, 260).
  EXPECT_EQ(At(window_, 195, 260), 0xFF0000u);
  EXPECT_EQ(At(window_, 180, 245), 0xFF0000u);
  EXPECT_EQ(At(window_, 216, 260), 0xFF0000u);
  EXPECT_EQ(At(window_, 195, 250), kBefore);
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < 140; x++) ASSERT_EQ(At(window_, x, y), kBefore) << x << "," << y;
  ExpectDcLeftAsFound();
}

TEST_F(PathsGdi, PathClippedToTheViewRapidsDottedTransparently) {
  CurrentMove &m = gCurrentMove;
  m.motion = MOTION_LINE;
  m.feed = 100;
  const double s[3] = {-200, 0, 0}, e[3] = {100, 0, 0};
  for (int a = 0; a < 3; a++) {
    m.machineStart[a] = s[a];
    m.machineEnd[a] = e[a];
  }
  DrawCurrentMove(gTopPathPen, gTopPathDotPen, gTopPathDashPen);
  // From x 70 to 370 on row 157: only the part right of the panel.
  const uint32_t path = 0x00A000;
  EXPECT_EQ(At(window_, 100, 157), kBefore);
  EXPECT_EQ(At(window_, 139, 157), kBefore);
  EXPECT_EQ(At(window_, 141, 157), path);
  EXPECT_EQ(At(window_, 300, 157), path);
  ExpectDcLeftAsFound();
  // Nothing reached the off-screen picture.
  EXPECT_EQ(At(bits_, 300, 157), kBefore);

  // A rapid on row 100: dots in the path colour, the gaps keep the picture.
  m.motion = MOTION_RAPID;
  m.machineStart[1] = m.machineEnd[1] = 57.5;
  DrawCurrentMove(gTopPathPen, gTopPathDotPen, gTopPathDashPen);
  int dots = 0, gaps = 0, other = 0;
  for (int x = 150; x < 360; x++) {
    uint32_t v = At(window_, x, 100);
    if (v == path) dots++;
    else if (v == kBefore) gaps++;
    else other++;
  }
  EXPECT_GT(dots, 50);
  EXPECT_GT(gaps, 50);
  EXPECT_EQ(other, 0);
  ExpectDcLeftAsFound();
}

TEST_F(PathsGdi, DifferenceLinesOnTheOffscreenPicture) {
  // Side view: a node 20 mm below the basic model and one 20 mm above.
  gViewAngleB = 90;
  UpdateViewRotation();
  ASSERT_EQ(BuildGrid(3, 3, 50.0), 1);
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = gBasicHeights[i] = 0;
  gBasicHeights[0] = 20;  // (0, 0) at x 270: material missing
  gBasicHeights[2] = -20;  // (2, 0) at x 370: material left
  gDrawBlockCells = 1;
  gVisibleMinCol = gVisibleMinRow = 0;
  gVisibleMaxCol = gVisibleMaxRow = 2;
  SelectObject(gMemDc, gNullPen);
  EXPECT_EQ(DrawDifferenceLines(gMemDc, 0), 0);
  EXPECT_EQ(At(bits_, 270, 147), 0xFFFF00u);  // minus colour, from 137 to 157
  EXPECT_EQ(At(bits_, 370, 167), 0x0000FFu);  // plus colour, from 177 to 157
  EXPECT_EQ(At(bits_, 320, 150), kBefore);
  EXPECT_EQ(At(window_, 270, 147), kBefore);
  EXPECT_EQ(GetCurrentObject(gMemDc, OBJ_PEN), gNullPen);
}

// A NURBS path: the cubic Bezier (-150,0) (-150,100) (50,100) (50,0) is
// about 330 mm long, drawn in 331 steps at pitch 1; it rises from x 120,
// inside the panel, to its apex (-50, 75) at (220, 82) and comes down to
// (320, 157). Only the part right of the panel reaches the window.
TEST_F(PathsGdi, NurbsCurveOnTheWindowClippedToTheView) {
  AllocNurbsBuffers();
  NurbsCurve &c = gNurbsCurve;
  const double x[4] = {-150, -150, 50, 50}, y[4] = {0, 100, 100, 0};
  for (int i = 0; i < 4; i++) {
    c.x[i] = x[i];
    c.y[i] = y[i];
    c.z[i] = 0;
    c.weights[i] = 1;
  }
  c.order = 4;
  c.controlCount = 4;
  c.knotCount = 8;
  for (int i = 0; i < 8; i++) c.knots[i] = i < 4 ? 0 : 1;
  gMovePitch = 1;
  gCurrentMove.motion = MOTION_NURBS;
  DrawCurrentMove(gTopPathPen, gTopPathDotPen, gTopPathDashPen);
  const uint32_t path = 0x00A000;
  EXPECT_EQ(At(window_, 220, 82), path);
  // Both flanks are there, right of the panel's edge.
  for (int column : {145, 300}) {
    int hits = 0;
    for (int yy = 0; yy < kH; yy++) hits += At(window_, column, yy) == path;
    EXPECT_GT(hits, 0) << column;
  }
  EXPECT_EQ(At(window_, 220, 120), kBefore);  // under the curve
  for (int yy = 0; yy < kH; yy++)
    for (int xx = 0; xx < 140; xx++) ASSERT_EQ(At(window_, xx, yy), kBefore) << xx << "," << yy;
  EXPECT_EQ(At(bits_, 220, 82), kBefore);
  ExpectDcLeftAsFound();
  FreeNurbsBuffers();
}

}  // namespace
