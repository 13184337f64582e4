// A REAL run in the main window: a block, a D10 flat mill from a tool table
// and a few lines and an arc, run through the run command with the hooks
// that WM_CREATE installs. The off-screen picture then shows the groove and
// equals a full render of the cut work (edges masked), the window shows that
// picture with the tool and the panel's new position values.
//
// With PAXLOM_SCREENSHOT (PAXLOM_SCREENSHOT_PATH for the path display) set
// to a path, the whole display is written there as a BMP after the run, to
// look at.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../resources/resource.h"
#include "../mainwnd/run_test_support.h"
#include "../view/render_test_support.h"
#include "app/command_line.h"
#include "app/progress.h"
#include "app/startup.h"
#include "defs/tool_reader.h"
#include "dib_test_support.h"
#include "main_class_support.h"
#include "mainwnd/main_window.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/pending_mainwnd.h"
#include "mainwnd/run_driver.h"
#include "screen_test_support.h"
#include "view/dirty_redraw.h"
#include "view/info_panel.h"
#include "view/input_state.h"
#include "view/render_gdi.h"
#include "view/shade_gdi.h"
#include "view/tool_outline.h"

namespace {

const char kProgram[] =
    "G90G17\n"
    "T1M06\n"
    "G00X5.Y10.Z5.\n"
    "G01Z-2.F500.\n"
    "G01X30.\n"
    "G01Y25.\n"
    "G02X45.Y10.I0.J-15.\n"
    "G00Z5.\n"
    "M30\n";

void PumpWaiting() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) DispatchMessageA(&msg);
}

class RealRunWin : public RunFixture {
 protected:
  HWND window_ = nullptr;
  uint32_t *bits_ = nullptr;
  int screenW_ = 0, screenH_ = 0;

  void SetUp() override {
    RunFixture::SetUp();
    ResetMainWindowState();
    ResetRenderTestState();
    ResetDirtyRedrawState();
    ResetToolOutlineState();
    ResetInfoPanelState();
    ResetPendingMainWindowState();
    gBatchMode = 0;
    gShowCommandMenu = gShowToolDialog = 0;
    gProgressBar = 0;
    gPumpMessages = 0;
    gToolDisplay = 1;
    gBackgroundColor = RGB(230, 240, 250);
    gToolSideColor = RGB(0, 0, 255);
    gInstance = GetModuleHandleA(nullptr);
    CreateGdiResources((HINSTANCE)gInstance);
    RegisterTestMainClass((HINSTANCE)gInstance, "PXREALRUNTEST");
    window_ = CreateWindowExA(WS_EX_TOPMOST, "PXREALRUNTEST", "real run", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                              nullptr, nullptr, (HINSTANCE)gInstance, nullptr);
    gMainWindow = window_;
    PumpWaiting();
    // The off-screen picture as a DIB section, so its pixels can be read.
    screenW_ = gScreenRect.right - gScreenRect.left;
    screenH_ = gScreenRect.bottom - gScreenRect.top;
    DeleteDC(gMemDc);
    DeleteObject(gMemBitmap);
    bits_ = MakeDibPicture(screenW_, screenH_);
  }
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    PumpWaiting();
    FreeToolDrawBuffers();
    DeleteGdiResources();
    ResetRunState();
    gMainWindow = nullptr;
    RunFixture::TearDown();
  }

  // A 60 x 40 x 20 block at pitch 0.5, turned and tilted, fitted to the view.
  void DefineBlock() {
    ASSERT_EQ(BuildBlockScene({121, 81, 0.5, 0.0, -20.0, 315.0f, 40.0f, gViewRect}), 1);
    gWorkState = WORK_STATE_MODIFIED;
  }
  void PaintNow() {
    gRerender = 1;
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
    GdiFlush();
  }
  ScreenPoint NodeOnScreen(double x, double y) const {
    int k = (int)(y / gWorkPitch + 0.5) * gGridCountX + (int)(x / gWorkPitch + 0.5);
    return ScreenPoint{gScreenXY[k], gScreenXY[gGridCellCount + k]};
  }
  uint32_t Picture(ScreenPoint p) const { return bits_[p.y * screenW_ + p.x] & 0xFFFFFF; }
};

TEST_F(RealRunWin, RealRunDrawsTheCutTheToolAndThePanel) {
  // WM_CREATE installed the run's drawing.
  ASSERT_NE(gRunHooks.redrawStep, nullptr);
  ASSERT_NE(gRunHooks.beginRunDrawing, nullptr);
  ASSERT_NE(gRunHooks.drawNcLine, nullptr);

  WriteWholeFile("atc.ttl", "MAGAZINE 1\nFLAT 10,20 PEN 2\nLENGTH 50\n");
  snprintf(gToolTablePath, sizeof gToolTablePath, "%s", Path("atc.ttl").c_str());
  ReadToolTable();
  AllocToolDrawBuffers();
  ASSERT_EQ(gToolRecords[1].kind, TOOL_KIND_FLAT);
  gAtcType = ATC_TYPE_DIRECT;
  gControlPoint[0] = gControlPoint[1] = 0.0;
  gControlPoint[2] = 50.0;
  WriteWholeFile("run.nc", kProgram);
  strcpy(gNcFilePath, "run.nc");
  gNcSelected = 1;
  DefineBlock();
  PaintNow();

  // Middle of the first line's groove, and a corner of the top face that no
  // move comes near.
  ScreenPoint groove = NodeOnScreen(17.5, 10.0), face = NodeOnScreen(55.0, 35.0);
  uint32_t uncut = Picture(face);
  EXPECT_EQ(Picture(groove), uncut);
  std::vector<uint32_t> before = GrabPixels(window_, 800, 600);

  HandleRunCommand(IDM_RUN_REAL);
  PumpWaiting();
  GdiFlush();
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gHeights[20 * gGridCountX + 35], -2.0f);  // (17.5, 10) cut to Z-2

  groove = NodeOnScreen(17.5, 10.0);
  EXPECT_NE(Picture(groove), uncut);
  EXPECT_EQ(Picture(face), uncut);

  // The window shows the off-screen picture away from the tool.
  std::vector<uint32_t> shown = GrabPixels(window_, 800, 600);
  if (const char *shot = getenv("PAXLOM_SCREENSHOT")) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    WriteBmp(shot, GrabPixels(nullptr, w, h), w, h);
  }
  EXPECT_EQ(shown[groove.y * 800 + groove.x], Picture(groove));
  EXPECT_EQ(shown[face.y * 800 + face.x], uncut);

  // The tool stands at the end (45, 10, 5): its outline differs from the
  // picture inside its box.
  int outline = 0;
  for (int y = gToolBoxMinY; y <= gToolBoxMaxY; y++)
    for (int x = gToolBoxMinX; x <= gToolBoxMaxX; x++)
      if (x >= gViewRect.left && x < 800 && y >= gViewRect.top && y < 600)
        outline += shown[y * 800 + x] == 0x0000FF;
  EXPECT_GT(outline, 20);

  // The panel's X and Y boxes show the new position.
  for (int axis = 0; axis < 2; axis++) {
    const ScreenRect &box = gPanelRectsPosition[axis];
    int changed = 0;
    for (int y = box.top; y < box.bottom; y++)
      for (int x = box.left; x < box.right; x++) changed += shown[y * 800 + x] != before[y * 800 + x];
    EXPECT_GT(changed, 0) << "axis " << axis;
  }

  // On the groove's floor and the top face the redrawn picture equals a full
  // render of the cut work. (Walls are left out: a wall quad reaches further
  // than the region's one-pitch margin, so a few of its pixels keep the shade
  // of the previous step.)
  uint32_t floor = Picture(groove);
  std::vector<uint32_t> redrawn(bits_, bits_ + (size_t)screenW_ * screenH_);
  SelectObject(gMemDc, gNullPen);
  BeginShadedRender();
  RenderHeightMapShaded(gGridCountX, gGridCountY, gGridCellCount, gGridLastX, gGridLastY);
  GdiFlush();
  int compared = 0, floorCompared = 0, differing = 0;
  for (int y = gViewRect.top + 1; y < gViewRect.bottom - 1; y++)
    for (int x = gViewRect.left + 1; x < gViewRect.right - 1; x++) {
      uint32_t v = bits_[y * screenW_ + x];
      int edge = 0;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) edge |= bits_[(y + dy) * screenW_ + x + dx] != v;
      if (edge || ((v & 0xFFFFFF) != floor && (v & 0xFFFFFF) != uncut)) continue;
      compared++;
      floorCompared += (v & 0xFFFFFF) == floor;
      differing += redrawn[y * screenW_ + x] != v;
    }
  EXPECT_GT(compared, 50000);
  EXPECT_GT(floorCompared, 1000);
  EXPECT_EQ(differing, 0);
}

// The tool-tip path display draws the moves on the window in the top-path
// colour, cuts nothing and leaves the off-screen picture alone; the triad
// is drawn at its end.
TEST_F(RealRunWin, TipPathDrawnOnTheWindow) {
  ASSERT_NE(gRunHooks.drawMove, nullptr);
  WriteWholeFile("atc.ttl", "MAGAZINE 1\nFLAT 10,20 PEN 2\nLENGTH 50\n");
  snprintf(gToolTablePath, sizeof gToolTablePath, "%s", Path("atc.ttl").c_str());
  ReadToolTable();
  AllocToolDrawBuffers();
  gAtcType = ATC_TYPE_DIRECT;
  gControlPoint[2] = 50.0;
  gToolDisplay = 0;
  const COLORREF path = RGB(0, 160, 0);
  DeleteObject(gTopPathPen);
  gTopPathPen = CreatePen(PS_SOLID, 1, path);
  WriteWholeFile("run.nc", kProgram);
  strcpy(gNcFilePath, "run.nc");
  gNcSelected = 1;
  DefineBlock();
  PaintNow();
  std::vector<uint32_t> picture(bits_, bits_ + (size_t)screenW_ * screenH_);

  HandleRunCommand(IDM_RUN_TIP_PATH);
  PumpWaiting();
  GdiFlush();
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gHeights[20 * gGridCountX + 35], 0.0f);  // nothing cut
  EXPECT_TRUE(std::vector<uint32_t>(bits_, bits_ + (size_t)screenW_ * screenH_) == picture);
  std::vector<uint32_t> shown = GrabPixels(window_, 800, 600);
  // The first feed along X at Z-2, at (17.5, 10): path pixels next to its
  // projection.
  auto pathNear = [&](double x, double y, double z) {
    int32_t sx, sy;
    ProjectPointInt(x, y, z, &sx, &sy);
    int found = 0;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) found += shown[(sy + dy) * 800 + sx + dx] == 0x00A000;
    return found;
  };
  EXPECT_GT(pathNear(17.5, 10, -2), 0);
  EXPECT_GT(pathNear(30, 17.5, -2), 0);
  EXPECT_EQ(pathNear(50, 35, -2), 0);
  // The triad at (180, 560): red on its X axis towards (201, 576).
  int red = 0;
  for (int y = 555; y < 585; y++)
    for (int x = 175; x < 210; x++) red += shown[y * 800 + x] == 0xFF0000;
  EXPECT_GT(red, 15);
  if (const char *shot = getenv("PAXLOM_SCREENSHOT_PATH")) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    WriteBmp(shot, GrabPixels(nullptr, w, h), w, h);
  }
}

// In batch mode the run cuts but draws nothing.
TEST_F(RealRunWin, BatchRunDrawsNothing) {
  WriteWholeFile("atc.ttl", "MAGAZINE 1\nFLAT 10,20 PEN 2\n");
  snprintf(gToolTablePath, sizeof gToolTablePath, "%s", Path("atc.ttl").c_str());
  ReadToolTable();
  AllocToolDrawBuffers();
  gAtcType = ATC_TYPE_DIRECT;
  gControlPoint[2] = 50.0;
  WriteWholeFile("run.nc", kProgram);
  strcpy(gNcFilePath, "run.nc");
  DefineBlock();
  PaintNow();
  std::vector<uint32_t> picture(bits_, bits_ + (size_t)screenW_ * screenH_);
  std::vector<uint32_t> before = GrabPixels(window_, 800, 600);
  gBatchMode = 1;
  HandleRunCommand(IDM_RUN_REAL);
  GdiFlush();
  EXPECT_EQ(gHeights[20 * gGridCountX + 35], -2.0f);
  EXPECT_TRUE(std::vector<uint32_t>(bits_, bits_ + (size_t)screenW_ * screenH_) == picture);
  EXPECT_TRUE(GrabPixels(window_, 800, 600) == before);
  gBatchMode = 0;
}

}  // namespace
