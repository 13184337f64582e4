// The window services of the settings commands: drawing on the view DC, the
// view picture copied back, the axes, the pen brushes, and the palette and
// tool browser shown or put away.
#include <windows.h>

#include "app/command_line.h"  // gBatchMode
#include "app/startup.h"       // gMainWindow, gInstance
#include "app/tool_browser_win.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/settings_commands.h"
#include "view/paths.h"
#include "view/shade_gdi.h"

namespace {
HWND MainWindow() { return (HWND)gMainWindow; }

// The callbacks find their DC in gPaint.hdc, so they may use it only between the begin and end
// calls here.
void OnViewDc(void (*draw)(void *), void *context) {
  if (gBatchMode) return;
  HWND hwnd = MainWindow();
  BeginViewDc(hwnd);
  draw(context);
  EndViewDc(hwnd);
}

void RepaintClient() {
  HWND hwnd = MainWindow();
  // Invalidating only marks the client area; UpdateWindow then has it painted at once instead of
  // when the message queue runs empty.
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

void RestoreViewPicture() {
  OnViewDc([](void *) {
    // Source and target use the same coordinates, so the off-screen picture must be laid out like
    // the client area. The copy wipes whatever was drawn directly on the view.
    BitBlt(gPaint.hdc, gViewRect.left, gViewRect.top, gViewWidth, gViewHeight, gMemDc, gViewRect.left,
           gViewRect.top, SRCCOPY);
  }, nullptr);
}

void DrawAxes() {
  OnViewDc([](void *) {
    SelectClipRgn(gPaint.hdc, gViewClipRgn);
    DrawAxesAndControlPoint(gPaint.hdc);
    // Passing null removes the clipping, so later drawing on this DC is not confined to the view.
    SelectClipRgn(gPaint.hdc, nullptr);
  }, nullptr);
}

void DrawTriad() {
  OnViewDc([](void *) { DrawOrientationTriad(gPaint.hdc); }, nullptr);
}

// The ramps of pens 1 to 3, whose colours follow the colour mode.
void RebuildPenBrushes() {
  // The bound is the last ramp's base, not its last index: the bases are 100, 150 and 200.
  for (int base = 100; base <= 200; base += SHADE_RAMP_SIZE) CreateShadeBrushes(base, GetRampColour(base));
}

struct ToolWindowPlaces {
  int32_t paletteLeft, paletteTop, browserLeft, browserTop;
};

// Worked out afresh at each showing, so the places follow the main window.
ToolWindowPlaces PlacesNow() {
  ToolWindowPlaces p = {};
  PlaceToolWindowsOnScreen(MainWindow(), &p.paletteLeft, &p.paletteTop, &p.browserLeft, &p.browserTop);
  return p;
}

void ShowCommandMenu(int show) {
  HWND palette = (HWND)gCommandMenuDlg;
  if (palette) {
    ToolWindowPlaces p = PlacesNow();
    // The zero sizes are ignored because of SWP_NOSIZE.
    SetWindowPos(palette, nullptr, p.paletteLeft, p.paletteTop, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  // Gives the keyboard back to the main window, even when no palette exists.
  SetFocus(MainWindow());
}

void ShowToolBrowser(int show) {
  HWND browser = (HWND)gToolBrowserDlg;
  if (!show) {
    if (browser) DestroyWindow(browser);  // its procedure clears gToolBrowserDlg
    gToolBrowserDlg = nullptr;
    return;
  }
  if (!browser) {
    browser = CreateDialogParamA((HINSTANCE)gInstance, MAKEINTRESOURCEA(214), MainWindow(), ToolBrowserDlgProc, 0);
    gToolBrowserDlg = browser;
    // The global is null after a failed creation, so the next call tries again.
    if (!browser) return;
    // Records the initial size only while none is known; a size already stored is kept.
    if (gToolBrowserSize.cx == 0 && gToolBrowserSize.cy == 0) {
      RECT r = {};
      GetWindowRect(browser, &r);
      gToolBrowserSize = WindowSize{r.right - r.left, r.bottom - r.top};
    }
  }
  ToolWindowPlaces p = PlacesNow();
  // Positioned while hidden, so the browser does not flash up in the wrong place.
  SetWindowPos(browser, nullptr, p.browserLeft, p.browserTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  ShowWindow(browser, SW_SHOW);
}
// A handle alone is not enough, because ShowCommandMenu hides the palette without destroying it.
int IsCommandMenuShown() { return gCommandMenuDlg && IsWindowVisible((HWND)gCommandMenuDlg); }
int IsToolBrowserShown() { return gToolBrowserDlg && IsWindowVisible((HWND)gToolBrowserDlg); }
}  // namespace

// A hook added to the struct must be assigned here too, or it stays null and its action is
// skipped.
void InstallSettingsCommandHooks() {
  gSettingsCommandHooks.onViewDc = OnViewDc;
  gSettingsCommandHooks.repaintClient = RepaintClient;
  gSettingsCommandHooks.restoreViewPicture = RestoreViewPicture;
  gSettingsCommandHooks.drawAxes = DrawAxes;
  gSettingsCommandHooks.drawTriad = DrawTriad;
  gSettingsCommandHooks.rebuildPenBrushes = RebuildPenBrushes;
  gSettingsCommandHooks.showCommandMenu = ShowCommandMenu;
  gSettingsCommandHooks.showToolBrowser = ShowToolBrowser;
  gSettingsCommandHooks.isCommandMenuShown = IsCommandMenuShown;
  gSettingsCommandHooks.isToolBrowserShown = IsToolBrowserShown;
}
