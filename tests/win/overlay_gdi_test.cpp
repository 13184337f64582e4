// The drawing of a cutting run with GDI on DIB sections: the dirty-region
// redraw against a full render, the tool figure over the work and its move,
// the panel's status boxes and the controller's name.
#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../defs/tool_test_support.h"
#include "../view/render_test_support.h"
#include "dib_test_support.h"
#include "view/dirty_redraw.h"
#include "view/info_panel.h"
#include "view/render_gdi.h"
#include "view/shade_gdi.h"
#include "view/tool_outline.h"
#include "work/projection.h"

namespace {

const int kW = 400, kH = 300;

class OverlayGdi : public GridTest {
 protected:
  uint32_t *bits_ = nullptr, *window_ = nullptr;
  HDC windowDc_ = nullptr;
  HBITMAP windowBitmap_ = nullptr;

  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetDirtyRedrawState();
    ResetToolOutlineState();
    ResetInfoPanelState();
    gPenColors[0] = RGB(200, 100, 50);
    gBackgroundColor = RGB(230, 240, 250);
    gToolSideColor = RGB(0, 0, 255);
    CreateGdiResources(GetModuleHandleA(nullptr));
    // The window's DC: a second DIB section.
    HDC memDc = nullptr;
    std::swap(memDc, gMemDc);
    HBITMAP memBitmap = nullptr;
    std::swap(memBitmap, gMemBitmap);
    window_ = MakeDibPicture(kW, kH);
    windowDc_ = gMemDc;
    windowBitmap_ = gMemBitmap;
    bits_ = MakeDibPicture(kW, kH);
    gPaint.hdc = windowDc_;
    gPanelRect = ScreenRect{0, 0, 140, kH};
  }
  void TearDown() override {
    DeleteDC(windowDc_);
    DeleteObject(windowBitmap_);
    gPaint.hdc = nullptr;
    DeleteGdiResources();
    ResetDirtyRedrawState();
    GridTest::TearDown();
  }
  void Scene(int n, float turn, float tilt) {
    ASSERT_EQ(BuildBlockScene({n, n, 5.0, 10.0, 0.0, turn, tilt, {140, 15, kW, kH}}), 1);
    if (gViewClipRgn) DeleteObject(gViewClipRgn);
    gViewClipRgn = CreateRectRgn(140, 15, kW, kH);
    gWorkState = WORK_STATE_MODIFIED;
  }
  void FullRender() {
    SelectObject(gMemDc, gNullPen);
    BeginShadedRender();
    RenderHeightMapShaded(gGridCountX, gGridCountY, gGridCellCount, gGridLastX, gGridLastY);
    GdiFlush();
  }
};

}  // namespace

// After two nodes are lowered the redrawn picture equals a full render of
// the new heights, except on polygon edges (pixels whose neighbours differ).
TEST_F(OverlayGdi, DirtyRedrawMatchesAFullRender) {
  struct Case {
    float turn, tilt;
  } cases[] = {{315, 45}, {120, 30}, {200, 60}};
  for (const Case &c : cases) {
    Scene(31, c.turn, c.tilt);
    FullRender();
    LowerNodeAsKernel(15, 15, 4.0f);
    LowerNodeAsKernel(16, 15, 6.0f);
    RedrawDirtyRegion(gMemDc, 0);
    GdiFlush();
    std::vector<uint32_t> redrawn(bits_, bits_ + kW * kH);
    FullRender();
    int compared = 0, differing = 0;
    for (int y = 1; y < kH - 1; y++)
      for (int x = 141; x < kW - 1; x++) {
        uint32_t v = bits_[y * kW + x];
        int edge = 0;
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) edge |= bits_[(y + dy) * kW + x + dx] != v;
        if (edge) continue;
        compared++;
        differing += redrawn[y * kW + x] != v;
      }
    EXPECT_GT(compared, 10000);
    EXPECT_EQ(differing, 0) << "turn " << c.turn;
    // The copy reached the window, and only right of the panel.
    int copied = 0;
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++)
        if (window_[y * kW + x] != 0) {
          copied++;
          EXPECT_GE(x, 140);
        }
    EXPECT_GT(copied, 0);
    memset(window_, 0, sizeof(uint32_t) * kW * kH);
    ResetDirtyRedrawState();
  }
}

// The tool in the top view: a circle of the cutter radius in the side pen;
// moving it restores the old place from the off-screen picture.
TEST_F(OverlayGdi, ToolDrawnAndMovedOverTheWork) {
  Scene(21, 0, 0);
  FullRender();
  BitBlt(windowDc_, 0, 0, kW, kH, gMemDc, 0, 0, SRCCOPY);
  ResetToolGlobals();
  ASSERT_EQ(SelectShownFlatTool(20, 20, 50), 1);
  double p[3] = {50, 50, 10};
  RedrawToolAtPosition(windowDc_, gMemDc, p);
  GdiFlush();
  int ax = gToolScreenPoints[0], ay = gToolScreenPoints[gToolScreenYOffset];
  int r = (int)std::trunc(gViewScale * 10);
  // The top of the circle lies above the generator lines of the bottom.
  auto blueNear = [&](int x, int y) {
    for (int d = -1; d <= 1; d++)
      if ((window_[(y + d) * kW + x] & 0xFFFFFF) == 0x0000FF) return true;
    return false;
  };
  EXPECT_TRUE(blueNear(ax, ay - r));
  double q[3] = {20, 20, 10};
  RedrawToolAtPosition(windowDc_, gMemDc, q);
  GdiFlush();
  EXPECT_FALSE(blueNear(ax, ay - r));
  for (int d = -1; d <= 1; d++) EXPECT_EQ(window_[(ay - r + d) * kW + ax], bits_[(ay - r + d) * kW + ax]);
  FreeToolDrawBuffers();
  ResetToolGlobals();
}

// The status boxes are drawn: the raised frame and a sunken value box leave
// the panel area changed.
TEST_F(OverlayGdi, PanelBoxesDrawn) {
  gClientRect = ScreenRect{0, 0, kW, kH};
  for (int i = 0; i < kW * kH; i++) window_[i] = 0x123456;
  DrawInfoPanel();
  GdiFlush();
  int changed = 0;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < 140; x++) changed += window_[y * kW + x] != 0x123456;
  EXPECT_GT(changed, 140 * kH / 2);
}

// The controller's name in the title box: "&" is one of its characters, as
// a name drawn without prefix processing shows it.
TEST_F(OverlayGdi, ControllerNameKeepsItsAmpersand) {
  const char *name = "VMC M&C-5";
  const int32_t text[3] = {0, 0, 255}, back[3] = {255, 255, 0};
  const ScreenRect box{5, 5, 135, 20};
  for (int i = 0; i < kW * kH; i++) window_[i] = bits_[i] = 0xFFFFFF;
  DrawPanelTitle(box, name, (int)strlen(name), text, back);
  RECT rect = {box.left, box.top, box.right, box.bottom};
  SetTextColor(gMemDc, RGB(0, 0, 255));
  SetBkColor(gMemDc, RGB(255, 255, 0));
  SetBkMode(gMemDc, OPAQUE);
  DrawTextA(gMemDc, name, (int)strlen(name), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  GdiFlush();
  int differ = 0, inked = 0;
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 140; x++) {
      differ += (window_[y * kW + x] & 0xFFFFFF) != (bits_[y * kW + x] & 0xFFFFFF);
      inked += (window_[y * kW + x] & 0xFFFFFF) == 0x0000FF;
    }
  EXPECT_GT(inked, 20);
  EXPECT_EQ(differ, 0);
}
