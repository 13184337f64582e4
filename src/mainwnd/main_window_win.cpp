// The main window procedure: one line per message or message group to the
// handlers in main_window_*_win.cpp, plus the creation and destruction of
// the window and its drawing surfaces. Registered by RegisterMainClass.
#include "mainwnd/main_window_win.h"
#include "mainwnd/nc_commands.h"  // gPointPathNcPath

#include <cstdio>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/command_palette_win.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "app/title_paths.h"
#include "app/tool_browser_win.h"
#include "defs/settings.h"
#include "defs/settings_writer.h"
#include "mainwnd/mouse_modes.h"  // gSpinTimerId
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"  // PrepareMainWindowClose
#include "mainwnd/run_hooks_win.h"
#include "view/input_state.h"
#include "view/picking.h"
#include "view/shade_gdi.h"
#include "view/tool_outline.h"

PAINTSTRUCT gPaint;
HFONT gPanelFont = nullptr;
HRGN gViewClipRgn = nullptr;
HDC gMemDc = nullptr;
HBITMAP gMemBitmap = nullptr;
WNDPROC gMainDefaultProc = DefWindowProcA;

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: HandleCreate(hwnd); return 0;
    case WM_DESTROY: HandleDestroy(hwnd); return 0;
    case WM_MOVE: HandleMove(hwnd); return 0;
    case WM_SIZE: HandleSize(hwnd); return 0;
    case WM_ACTIVATE:
      if (ShouldWatchDefinitions(LOWORD(wParam))) WatchDefinitionFiles(hwnd);
      return 0;
    case WM_PAINT: HandlePaint(hwnd); return 0;
    case WM_CLOSE:
      if (PrepareMainWindowClose()) DestroyWindow(hwnd);
      return 0;
    case WM_ENDSESSION:
      // Windows ends the process after this message without a WM_DESTROY:
      // what the close keeps is kept now. Nothing is destroyed, since a
      // dialog of a command may still be open over the window.
      if (wParam && PrepareMainWindowClose() && !gBatchMode) SaveSettings(hwnd);
      return 0;
    case WM_WATCH_DEFINITIONS:
      HandleDefinitionWatchRequest(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED:
      // Closing hides the window first; that is no time to read changed files.
      if (!(((const WINDOWPOS *)lParam)->flags & SWP_HIDEWINDOW) && ShouldWatchDefinitions(WA_ACTIVE))
        WatchDefinitionFiles(hwnd);
      return gMainDefaultProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP: HandleKey(hwnd, message, wParam, lParam); return 0;
    case WM_KILLFOCUS:
      // Ctrl comes up in the window that took the keyboard (the viewer that
      // Ctrl+P opens, a message box): it is let go here, or every later key
      // would act as a Ctrl key.
      if (gCtrlHeld) HandleKey(hwnd, WM_KEYUP, VK_CONTROL, 0);
      return gMainDefaultProc(hwnd, message, wParam, lParam);
    case WM_COMMAND: {
      LRESULT result = 0;
      if (HandleCommand(hwnd, wParam, lParam, &result)) return result;
      return gMainDefaultProc(hwnd, message, wParam, lParam);
    }
    case WM_TIMER: HandleTimer(hwnd, wParam); return 0;
    case WM_MENUSELECT: StopViewSpin(hwnd, gSpinTimerId); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL: HandleMouse(hwnd, message, wParam, lParam); return 0;
    case WM_DROPFILES: HandleDropFiles(hwnd, wParam); return 0;
    default:
      if (gWheelMode == WHEEL_DRIVER && gWheelMessage != 0 && message == gWheelMessage) {
        RepostWheelMessage(hwnd, wParam, lParam);
        return 0;
      }
      return gMainDefaultProc(hwnd, message, wParam, lParam);
  }
}

namespace {
void CreatePanelFont(HDC dc) {
  BYTE charset = gEnglishUi ? (BYTE)GetTextCharset(dc) : SHIFTJIS_CHARSET;
  if (gPanelFontHeight != 0) {
    gPanelFont = CreateFontA(gPanelFontHeight, 0, 0, 0, 0, 0, 0, 0, charset, 0, 0, 0, 0, nullptr);
    return;
  }
  gPanelFontHeight = 13;
  gPanelFont = CreateFontA(gPanelFontHeight, 0, 0, 0, 0, 0, 0, 0, charset, 0, 0, 0, 0, nullptr);
  HGDIOBJ old = SelectObject(dc, gPanelFont);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  if (metrics.tmInternalLeading > 0) {
    // Room for the leading, so the panel's Japanese text keeps its height.
    DeleteObject(gPanelFont);
    gPanelFontHeight = 13 + metrics.tmInternalLeading / 2;
    gPanelFont = CreateFontA(gPanelFontHeight, 0, 0, 0, 0, 0, 0, 0, charset, 0, 0, 0, 0, nullptr);
  }
}

void CreateViewPopupMenu() {
  struct PopupItem {
    int bitmap;
    UINT command;
    UINT extraFlags;
  };
  static const PopupItem items[] = {
      {228, IDM_POPUP_ROTATE, 0},        {154, IDM_POPUP_MEASURE, 0},
      {264, IDM_POPUP_WATCH_SURFACE, 0}, {155, IDM_POPUP_WELDING, 0},
      {150, IDM_POPUP_GRINDER, 0},       {260, IDM_POPUP_LIGHT, MF_MENUBARBREAK},
      {149, IDM_POPUP_INSPECT, 0},       {270, IDM_POPUP_WATCH_CELL, 0},
      {151, IDM_POPUP_BRUSH, 0},         {152, IDM_POPUP_HERA, 0},
      {153, IDM_POPUP_PAPER, 0},
  };
  HMENU popup = CreatePopupMenu();
  const int count = (int)(sizeof items / sizeof items[0]);
  for (int i = 0; i < count; i++) {
    HBITMAP picture = LoadBitmapA((HINSTANCE)gInstance, MAKEINTRESOURCEA(items[i].bitmap));
    AppendMenuA(popup, MF_BITMAP | items[i].extraFlags, items[i].command, (LPCSTR)picture);
    if (i + 1 < count) AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  }
  gViewPopupMenu = popup;
}

WindowSize SizeOfWindow(HWND window) {
  RECT r = {};
  if (window) GetWindowRect(window, &r);
  return WindowSize{r.right - r.left, r.bottom - r.top};
}

void CreateToolWindows(HWND hwnd) {
  HWND palette = CreateDialogParamA((HINSTANCE)gInstance, MAKEINTRESOURCEA(226), hwnd, CommandMenuDlgProc, 0);
  gCommandMenuDlg = palette;
  if (palette && !gShowCommandMenu) ShowWindow(palette, SW_HIDE);
  gCommandMenuSize = SizeOfWindow(palette);
  if (gShowToolDialog) {
    HWND browser = CreateDialogParamA((HINSTANCE)gInstance, MAKEINTRESOURCEA(214), hwnd, ToolBrowserDlgProc, 0);
    gToolBrowserDlg = browser;
    gToolBrowserSize = SizeOfWindow(browser);
  }
}
}  // namespace

void HandleCreate(HWND hwnd) {
  ForgetDefinitionWatchRequest();
  HMENU menu = GetMenu(hwnd);
  gMainMenu = menu;
  TranslateMenus(menu);
  InitPluginsAndMenus(hwnd, menu, gEnglishUi);
  UpdateMenuChecks(menu);

  HDC dc = GetDC(hwnd);
  gPaint.hdc = dc;
  CreatePanelFont(dc);

  MakeViewRect(hwnd);
  gViewWidth = gViewRect.right - gViewRect.left;
  gViewHeight = gViewRect.bottom - gViewRect.top;

  RECT desktop = {};
  GetClientRect(GetDesktopWindow(), &desktop);
  gScreenRect = ScreenRect{desktop.left, desktop.top, desktop.right, desktop.bottom};
  gMemDc = CreateCompatibleDC(dc);
  gMemBitmap = CreateCompatibleBitmap(dc, desktop.right - desktop.left, desktop.bottom - desktop.top);
  SelectObject(gMemDc, gMemBitmap);
  RECT view = {gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom};
  if (gBackgroundBrush) FillRect(gMemDc, &view, gBackgroundBrush);
  ReleaseDC(hwnd, dc);

  UpdateViewRotation();

  snprintf(gPointPathNcPath, sizeof gPointPathNcPath, "%s", "paxlom");
  for (uint32_t &c : gChooseColorCustom) c = 0xFFFFFF;

  if (!gBatchMode) {
    if (gOsVersionCode >= 24) gPumpMessages = 1;
    CreateViewPopupMenu();
    UpdateFrameMeasures(hwnd);
    CreateToolWindows(hwnd);
  }
  InstallRunHooks(hwnd);
  InstallInputHooks(hwnd);
  InstallWorkWindowHooks();
  InstallOutputCommandHooks();
  gWindowCreated = 1;
}

void HandleDestroy(HWND hwnd) {
  // A job can send WM_DESTROY twice (a missing NC file ends it from inside
  // the selection, then the job ends itself): the shutdown runs once.
  if (gWindowCreated != 1) return;
  gWindowCreated = 0;
  if (!gBatchMode) {
    SaveSettings(hwnd);
    FreeToolDrawBuffers();
  }
  ReleasePrinterSetup();
  if (gCloseEditorAtEnd && gEditorLinked) CloseEditorWindow(gEditorKind);
  CallPluginFreeEntries();
  PostQuitMessage(0);
}
