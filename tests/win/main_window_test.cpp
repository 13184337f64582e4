// The main window procedure in a window of the test's own: creation in
// interactive and batch mode, the auto start, the resize timer, unserved
// commands and wheel messages reaching the default procedure, WM_CLOSE; and
// system libraries that are never taken from the current folder.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup_win.h"
#include "app/sysinfo.h"
#include "defs/settings.h"
#include "dib_test_support.h"
#include "main_class_support.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"
#include "pump_test_support.h"
#include "test_support.h"
#include "view/info_panel.h"
#include "view/input_state.h"
#include "view/shade_gdi.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {
struct DefaultCall {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<DefaultCall> gDefaultCalls;

LRESULT CALLBACK RecordDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message >= 0xC000) gDefaultCalls.push_back({message, wParam, lParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class MainWindowWinTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetTestMainWindow("PXMAINTEST");
    gWheelMode = WHEEL_NONE;
    gWheelMessage = 0;
    gDefaultCalls.clear();
    gMainDefaultProc = RecordDefault;
  }
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    gMainDefaultProc = DefWindowProcA;
    gBatchMode = 0;
  }
  HWND Create() {
    window_ = CreateWindowExA(0, "PXMAINTEST", "", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480, nullptr, nullptr,
                              (HINSTANCE)gInstance, nullptr);
    return window_;
  }
  HWND window_ = nullptr;
};

TEST_F(MainWindowWinTest, InteractiveCreationBuildsTheViewPopupInOrder) {
  gOsVersionCode = 50;
  ASSERT_NE(Create(), nullptr);
  EXPECT_EQ(gWindowCreated, 1);
  EXPECT_EQ(gPumpMessages, 1);
  EXPECT_STREQ(gPointPathNcPath, "paxlom");
  EXPECT_EQ(gChooseColorCustom[0], 0xFFFFFFu);
  EXPECT_EQ(gChooseColorCustom[15], 0xFFFFFFu);
  EXPECT_NE(gMemDc, nullptr);
  EXPECT_EQ(gViewRect.left, 140);
  EXPECT_EQ(gViewRect.top, 15);
  HMENU popup = (HMENU)gViewPopupMenu;
  ASSERT_NE(popup, nullptr);
  const UINT order[] = {IDM_POPUP_ROTATE,  IDM_POPUP_MEASURE,    IDM_POPUP_WATCH_SURFACE, IDM_POPUP_WELDING,
                        IDM_POPUP_GRINDER, IDM_POPUP_LIGHT,      IDM_POPUP_INSPECT,       IDM_POPUP_WATCH_CELL,
                        IDM_POPUP_BRUSH,   IDM_POPUP_HERA,       IDM_POPUP_PAPER};
  ASSERT_EQ(GetMenuItemCount(popup), 21);  // 11 items with a separator between each two
  for (int i = 0; i < 11; i++) {
    EXPECT_EQ(GetMenuItemID(popup, 2 * i), order[i]) << i;
    if (i < 10) {
      EXPECT_TRUE(GetMenuState(popup, 2 * i + 1, MF_BYPOSITION) & MF_SEPARATOR) << i;
    }
  }
  // The light starts the second column.
  EXPECT_TRUE(GetMenuState(popup, 10, MF_BYPOSITION) & MF_MENUBARBREAK);
  EXPECT_FALSE(GetMenuState(popup, 8, MF_BYPOSITION) & MF_MENUBARBREAK);
}

TEST_F(MainWindowWinTest, BatchModeBuildsNoPopupAndSizeArmsTheAutoStartOnce) {
  gBatchMode = 1;
  gAutoStartPending = 1;
  gOsVersionCode = 50;
  ASSERT_NE(Create(), nullptr);
  EXPECT_EQ(gViewPopupMenu, nullptr);
  EXPECT_EQ(gCommandMenuDlg, nullptr);
  EXPECT_EQ(gToolBrowserDlg, nullptr);
  EXPECT_EQ(gPumpMessages, 0);
  EXPECT_EQ(gWindowCreated, 1);
  SendMessageA(window_, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(gAutoStartPending, 0);
  uintptr_t armed = gAutoStartTimerId;
  EXPECT_NE(armed, 0u);
  SendMessageA(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
  EXPECT_EQ(gAutoStartTimerId, armed);
  // The one-shot timer runs the job and disarms itself.
  PumpFor(400);
  EXPECT_EQ(gAutoStartTimerId, 0u);
}

TEST_F(MainWindowWinTest, ResizeArmsTheSettleTimerOnlyWithAWorkModel) {
  ASSERT_NE(Create(), nullptr);
  SetWindowPos(window_, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(gResizeTimerId, 0u);
  EXPECT_EQ(gResizePending, 0);
  gWorkState = 1;
  SetWindowPos(window_, nullptr, 0, 0, 720, 520, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(gResizePending, 1);
  EXPECT_NE(gResizeTimerId, 0u);
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_EQ(gViewWidth, client.right - 140);
  PumpFor(600);
  EXPECT_EQ(gResizePending, 0);
}

TEST_F(MainWindowWinTest, MinimisingKeepsTheViewSizeForTheRestore) {
  ASSERT_NE(Create(), nullptr);
  ShowWindow(window_, SW_SHOWNORMAL);
  RECT client;
  GetClientRect(window_, &client);
  const int32_t width = client.right - 140, height = client.bottom - 15;
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  gWorkState = 1;
  ShowWindow(window_, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window_));
  // The pictures taken while minimised are of this size.
  EXPECT_EQ(gViewWidth, width);
  EXPECT_EQ(gViewHeight, height);
  EXPECT_EQ(gIconicViewSize[0], width);
  EXPECT_EQ(gIconicViewSize[1], height);
  gForcePanelPaint = 0;
  gResizePending = 0;
  ShowWindow(window_, SW_RESTORE);
  EXPECT_EQ(gViewWidth, width);
  EXPECT_EQ(gViewHeight, height);
  // Back at the same size: only the panel is drawn again, nothing re-rendered.
  EXPECT_EQ(gForcePanelPaint, 1);
  EXPECT_EQ(gResizePending, 0);
  EXPECT_EQ(gIconicViewSize[0], 0);
}

// The picture is drawn in a bitmap as large as the desktop was at creation. A
// window grown past it (the screen grown, or moved to a larger monitor) has
// its view drawn to the edges all the same: the bitmap grows with it, filled
// with the background.
TEST_F(MainWindowWinTest, AWindowLargerThanTheDesktopHasItsViewDrawnToTheEdges) {
  gBackgroundBrush = CreateSolidBrush(RGB(0, 128, 255));
  ASSERT_NE(Create(), nullptr);
  RECT desktop = {};
  GetClientRect(GetDesktopWindow(), &desktop);
  SetWindowPos(window_, nullptr, 0, 0, desktop.right + 300, desktop.bottom + 200, SWP_NOMOVE | SWP_NOZORDER);
  RECT client = {};
  GetClientRect(window_, &client);
  ASSERT_GT(client.right, desktop.right);
  BITMAP bitmap = {};
  ASSERT_TRUE(GetObjectA(gMemBitmap, sizeof bitmap, &bitmap));
  EXPECT_GE(bitmap.bmWidth, client.right);
  EXPECT_GE(bitmap.bmHeight, client.bottom);
  EXPECT_EQ(GetPixel(gMemDc, client.right - 1, client.bottom - 1), RGB(0, 128, 255));
  // Smaller again, the larger bitmap is kept.
  SetWindowPos(window_, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
  BITMAP kept = {};
  ASSERT_TRUE(GetObjectA(gMemBitmap, sizeof kept, &kept));
  EXPECT_EQ(kept.bmWidth, bitmap.bmWidth);
  DestroyWindow(window_);
  window_ = nullptr;
  DeleteObject(gBackgroundBrush);
  gBackgroundBrush = nullptr;
}

TEST_F(MainWindowWinTest, UnservedCommandReachesTheDefaultProcedureUnchanged) {
  ASSERT_NE(Create(), nullptr);
  WPARAM wParam = MAKEWPARAM(0x7777, 1);
  SendMessageA(window_, WM_COMMAND, wParam, 0);
  ASSERT_EQ(gDefaultCalls.size(), 1u);
  EXPECT_EQ(gDefaultCalls[0].message, (UINT)WM_COMMAND);
  EXPECT_EQ(gDefaultCalls[0].wParam, wParam);
}

TEST_F(MainWindowWinTest, WheelDriverMessageIsRepostedOnlyInDriverMode) {
  ASSERT_NE(Create(), nullptr);
  UINT wheel = RegisterWindowMessageA("PXTEST_WHEEL_ROLL");
  gWheelMessage = wheel;
  gWheelMode = WHEEL_SYSTEM;
  SendMessageA(window_, wheel, 0xFF88, 0x00200010);
  ASSERT_EQ(gDefaultCalls.size(), 1u);
  EXPECT_EQ(gDefaultCalls[0].message, wheel);

  gDefaultCalls.clear();
  gWheelMode = WHEEL_DRIVER;
  SendMessageA(window_, wheel, 0xFF88, 0x00200010);
  EXPECT_TRUE(gDefaultCalls.empty());
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, window_, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE));
  EXPECT_EQ(HIWORD(msg.wParam), 0xFF88);
  EXPECT_EQ(msg.lParam, 0x00200010);
}

TEST_F(MainWindowWinTest, CloseDestroysTheWindowAndPostsQuitZero) {
  ASSERT_NE(Create(), nullptr);
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window_));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
}

// The NC line of the panel right after a selection: the drawing hook of the
// commands draws the path into the box at once, as a status box of the panel
// font. The box is read back from the window and set against the two texts
// drawn the same way into a DIB.
class NcPanelWinTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetTestMainWindow("PXNCPANELTEST");
    ResetInfoPanelState();
  }
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    gNcFileGiven = gWorkFileGiven = 0;
    gMainWindow = nullptr;
    ScratchFolderTest::TearDown();
  }
  // The pixels of box r as `text` in a sunken status box of the panel font.
  static std::vector<uint32_t> Reference(const RECT &r, const char *text) {
    int w = r.right - r.left, h = r.bottom - r.top;
    void *bits = nullptr;
    HBITMAP dib = CreateTopDownDib(w, h, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    HGDIOBJ oldFont = SelectObject(dc, gPanelFont);
    RECT box = {0, 0, w, h};
    DrawStatusTextA(dc, &box, text, 0);
    GdiFlush();
    std::vector<uint32_t> out((uint32_t *)bits, (uint32_t *)bits + w * h);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteObject(dib);
    return out;
  }
  std::vector<uint32_t> Shown(const RECT &r) {
    int w = r.right - r.left, h = r.bottom - r.top;
    void *bits = nullptr;
    HBITMAP dib = CreateTopDownDib(w, h, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    HDC windowDc = GetDC(window_);
    BitBlt(dc, 0, 0, w, h, windowDc, r.left, r.top, SRCCOPY);
    ReleaseDC(window_, windowDc);
    GdiFlush();
    std::vector<uint32_t> out((uint32_t *)bits, (uint32_t *)bits + w * h);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteObject(dib);
    return out;
  }
  static int Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
  }
  HWND window_ = nullptr;
};

TEST_F(NcPanelWinTest, SelectionShowsTheFileInTheNcLine) {
  gEnglishUi = 1;
  ASSERT_TRUE(WriteWholeFile("part.nc", "G00X0\n"));
  window_ = CreateWindowExA(0, "PXNCPANELTEST", "", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480, nullptr, nullptr,
                            (HINSTANCE)gInstance, nullptr);
  ASSERT_NE(window_, nullptr);
  gMainWindow = window_;  // as CreateMainWindow leaves it
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);  // nothing left to paint: what follows is the command's own drawing
  // Given as on the command line, with a work model given too (no data-check question).
  strcpy(gNcFilePath, "part.nc");
  gNcFileGiven = 1;
  gWorkFileGiven = 1;
  SendMessageA(window_, WM_COMMAND, IDM_NC_SELECT, 0);
  EXPECT_EQ(gNcPanelState, NC_PANEL_FILE);
  EXPECT_EQ(gNcSelected, 1);

  RECT client;
  GetClientRect(window_, &client);
  RECT box = {gPanelRectNcText.left, gPanelRectNcText.top, client.right, gPanelRectNcText.bottom};
  ASSERT_GT(box.right - box.left, 100);
  std::vector<uint32_t> shown = Shown(box);
  int fromPath = Differing(shown, Reference(box, gNcFilePath));
  int fromNotSelected = Differing(shown, Reference(box, "- Not Selected -"));
  EXPECT_EQ(fromPath, 0) << "the box differs from the path in " << fromPath << " pixels";
  EXPECT_GT(fromNotSelected, 20);
}

class SystemLibraryTest : public ScratchFolderTest {};

TEST_F(SystemLibraryTest, ALibraryInTheCurrentFolderIsNeverTaken) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self);
  dir.erase(dir.find_last_of('\\') + 1);
  ASSERT_TRUE(CopyFileA((dir + "pxtest_read.dll").c_str(), Path("pxfake.dll").c_str(), FALSE));
  EXPECT_EQ(LoadSystemLibrary("pxfake.dll"), nullptr);
  // The file itself loads, so the refusal comes from where it lies.
  HMODULE direct = LoadLibraryA(Path("pxfake.dll").c_str());
  EXPECT_NE(direct, nullptr);
  if (direct) FreeLibrary(direct);
  HMODULE system = LoadSystemLibrary("kernel32.dll");
  EXPECT_NE(system, nullptr);
  if (system) FreeLibrary(system);
}
}  // namespace
