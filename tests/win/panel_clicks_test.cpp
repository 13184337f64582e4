// Clicks on the information panel of a window of the real procedure: a
// box that posts its command is drawn pressed and the command is queued; a
// position row switches the coordinates; a held Z+ button keeps stepping on
// the real timer until the cursor leaves it, and the release ends the timer.
// The posted commands are taken off the queue, not run: their handlers are
// the settings' and dialogs' own.
//
// With PAXLOM_SCREENSHOT_PANEL set to a path, the window while Z+ is held is
// written there as a BMP, to look at.
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "main_class_support.h"
#include "../../resources/resource.h"
#include "../mainwnd/run_test_support.h"
#include "../view/render_test_support.h"
#include "app/menus.h"
#include "defs/machine.h"
#include "defs/controller.h"
#include "dib_test_support.h"
#include "mainwnd/mouse_modes.h"
#include "mainwnd/panel_clicks.h"
#include "nc/interpreter.h"
#include "port/port.h"
#include "screen_test_support.h"
#include "view/info_panel.h"
#include "view/shade_gdi.h"
#include "view/tool_outline.h"

namespace {

const int kClientW = 940, kClientH = 615;
const WPARAM kPostedMouse = 0x4000;  // the tests' own mouse messages carry it

std::vector<int> gQueuedCommands;

// Dispatches what waits, except the display's own mouse moves and the
// commands, which are kept for the test to look at.
void PumpInput() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    if (msg.message == WM_COMMAND) {
      gQueuedCommands.push_back((int)LOWORD(msg.wParam));
      continue;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && !(msg.wParam & kPostedMouse)) continue;
    DispatchMessageA(&msg);
  }
}

class PanelClicksWin : public RunFixture {
 protected:
  HWND window_ = nullptr;
  uint32_t *bits_ = nullptr;

  void SetUp() override {
    RunFixture::SetUp();
    ResetTestMainWindow("PXPANELCLICKSTEST");
    ResetRenderTestState();
    ResetToolOutlineState();
    ResetInfoPanelState();
    ResetPanelClickState();
    gEnglishUi = 1;
    gUnitsPerMm = 1000;
    gBackgroundColor = RGB(230, 240, 250);
    SetMessageBoxRecording(1);
    gQueuedCommands.clear();
    CreateGdiResources((HINSTANCE)gInstance);
    window_ = CreateWindowExA(WS_EX_TOPMOST, "PXPANELCLICKSTEST", "panel clicks", WS_POPUP | WS_VISIBLE, 0, 0,
                              kClientW, kClientH, nullptr, nullptr, (HINSTANCE)gInstance, nullptr);
    gMainWindow = window_;
    SetForegroundWindow(window_);
    PumpInput();
    DeleteDC(gMemDc);
    DeleteObject(gMemBitmap);
    bits_ = MakeDibPicture(gScreenRect.right - gScreenRect.left, gScreenRect.bottom - gScreenRect.top);
    ASSERT_EQ(BuildBlockScene({61, 41, 1.0, 0.0, -20.0, 315.0f, 40.0f, gViewRect}), 1);
    gRerender = 1;
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
    GdiFlush();
  }
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    PumpInput();
    gQueuedCommands.clear();
    FreeToolDrawBuffers();
    DeleteGdiResources();
    ResetPanelClickState();
    SetMessageBoxRecording(0);
    ClearRecordedMessageBoxes();
    gEnglishUi = 0;
    gMainWindow = nullptr;
    RunFixture::TearDown();
  }
  void Mouse(UINT message, int x, int y, WPARAM keys) {
    SetCursorPos(x, y);  // the client area starts at the screen's corner
    PostMessageA(window_, message, keys | kPostedMouse, MAKELPARAM(x, y));
    PumpInput();
    GdiFlush();
  }
  void Press(int x, int y) { Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON); }
  void Release(int x, int y) { Mouse(WM_LBUTTONUP, x, y, 0); }
  // The commands the window was sent since the last look.
  std::vector<int> TakeCommands() {
    PumpInput();
    std::vector<int> ids;
    ids.swap(gQueuedCommands);
    return ids;
  }
  // Lets the real timers run for a while.
  void RunFor(uint32_t ms) {
    const uint32_t end = GetTickCount() + ms;
    while ((int32_t)(end - GetTickCount()) > 0) {
      PumpInput();
      Sleep(5);
    }
    GdiFlush();
  }
  uint32_t ScreenPixel(int x, int y) {
    std::vector<uint32_t> p = GrabPixels(window_, kClientW, kClientH);
    return p[(size_t)y * kClientW + x];
  }
};

}  // namespace

// The top-left corner of a raised box is light, of a pressed one dark.
TEST_F(PanelClicksWin, BoxesAreDrawnPressedAndQueueTheirCommands) {
  struct Case {
    const ScreenRect *box;
    int command;
  } cases[] = {
      {&gPanelRectControlPoint, IDM_CONTROL_POINT},
      {&gPanelRectDCode, IDM_D_OFFSETS},
      {&gPanelRectHCode, IDM_H_OFFSETS},
      {&gPanelRectWorkpiece, IDM_WORK_COORDINATES},
      {&gPanelRectsWorkValues[0], IDM_PITCH},
  };
  for (const Case &c : cases) {
    const ScreenRect &b = *c.box;
    SCOPED_TRACE(c.command);
    const uint32_t raised = ScreenPixel(b.left, b.top);
    Press((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    Release((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    EXPECT_EQ(TakeCommands(), std::vector<int>{c.command});
    EXPECT_NE(ScreenPixel(b.left, b.top), raised);
  }
  gStopOption = 1;
  Press(30, 139);  // None
  Release(30, 139);
  EXPECT_EQ(gStopOption, 0);
  EXPECT_EQ(TakeCommands(), std::vector<int>{IDM_STOP_NONE});
  Press(300, 7);  // the NC line
  Release(300, 7);
  EXPECT_EQ(TakeCommands(), std::vector<int>{IDM_NC_EDIT});
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(PanelClicksWin, PositionRowSwitchesToMachineCoordinates) {
  gActiveWorkOffset[0] = 100.0;
  gControlPoint[0] = 2.5;
  ASSERT_EQ(gPositionDisplayMode, 1);
  Press(100, 44);
  Release(100, 44);
  EXPECT_EQ(gPositionDisplayMode, 0);
  EXPECT_EQ(gControlPoint[0], 2.5);
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_EQ(gDragRotate, 0);  // the press never reached the view
}

TEST_F(PanelClicksWin, HeldZPlusStepsUntilTheCursorLeavesAndTheReleaseEndsIt) {
  gControlPoint[2] = 50.0;
  Press(12, 74);
  EXPECT_EQ(gPanelButton, 6);
  EXPECT_NEAR(gControlPoint[2], 50.001, 1e-9);
  EXPECT_EQ(gPanelRepeatTimerId, (uintptr_t)TIMER_PANEL_REPEAT);
  // The first repeat comes after half a second; a loaded machine may hold
  // its timer messages back longer.
  for (int waited = 0; waited < 10000 && gControlPoint[2] < 50.0015; waited += 100) RunFor(100);
  // And it goes on repeating while the button is held.
  for (int waited = 0; waited < 10000 && gControlPoint[2] < 50.0025; waited += 100) RunFor(100);
  const double held = gControlPoint[2];
  EXPECT_GT(held, 50.002);
  EXPECT_NEAR(held * 1000, std::round(held * 1000), 1e-6);  // on the unit grid
  if (const char *shot = getenv("PAXLOM_SCREENSHOT_PANEL")) {
    WriteBmp(shot, GrabPixels(window_, kClientW, kClientH), kClientW, kClientH);
  }
  SetCursorPos(500, 300);  // off the button, still held
  for (int waited = 0; waited < 10000 && gPanelButton != -1; waited += 100) RunFor(100);
  EXPECT_EQ(gPanelButton, -1);
  const double left = gControlPoint[2];
  SetCursorPos(12, 74);  // back on it: no more steps
  RunFor(100);
  EXPECT_EQ(gControlPoint[2], left);
  Release(12, 74);
  EXPECT_EQ(gPanelButton, 0);
  EXPECT_EQ(gPanelRepeatTimerId, 0u);
  EXPECT_FALSE(KillTimer(window_, TIMER_PANEL_REPEAT));  // already gone
  EXPECT_EQ(GetCapture(), nullptr);
  RunFor(50);
  EXPECT_EQ(gControlPoint[2], left);
}
