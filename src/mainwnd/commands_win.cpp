// WM_COMMAND of the main window: the run commands go to their own wrapper
// (which installs the run's window services), every other id to the command
// table. Also fills the window services the command handlers use.
#include <windows.h>
#include <shellapi.h>

#include "app/command_line.h"  // gBatchMode
#include "app/startup.h"  // gMainWindow
#include "app/version_dialog.h"
#include "nc/interpreter.h"  // gControlPoint
#include "mainwnd/commands.h"
#include "mainwnd/edit_commands.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/run_command_win.h"
#include "mainwnd/settings_commands.h"
#include "view/info_panel.h"
#include "view/quad_color.h"
#include "view/paths.h"  // DrawOrientationTriad
#include "view/shade_gdi.h"
#include "view/tool_outline.h"

namespace {
HWND MainWindow() { return (HWND)gMainWindow; }

void DestroyMainWindow() { DestroyWindow(MainWindow()); }

void EnableCommand(int id, int enable) {
  if (gMainMenu) EnableMenuItem((HMENU)gMainMenu, (UINT)id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void BringToFront() { SetForegroundWindow(MainWindow()); }

void RedrawWork() {
  HWND hwnd = MainWindow();
  RECT client = {};
  GetClientRect(hwnd, &client);
  gClientRect = ScreenRect{client.left, client.top, client.right, client.bottom};
  ProjectGridToScreen();
  gRerender = 1;
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

void DrawNcPanel() {
  HWND hwnd = MainWindow();
  BeginViewDc(hwnd);
  DrawNcInfoPanel();
  EndViewDc(hwnd);
}

void SetWaitCursor(int on) {
  if (on)
    SetViewCursor(gWaitCursor);
  else
    UpdateViewCursor();
}

int OpenWithShell(const char *target) {
  // ShellExecuteA reports success with a value above 32.
  return (INT_PTR)ShellExecuteA(MainWindow(), nullptr, target, nullptr, nullptr, SW_SHOW) > 32 ? 1 : 0;
}

void ShowVersion() { ShowVersionDialog(MainWindow()); }

void RedrawToolAtControlPoint() {
  if (gBatchMode) return;
  HWND hwnd = MainWindow();
  BeginViewDc(hwnd);
  RedrawToolAtPosition(gPaint.hdc, gMemDc, gControlPoint);
  DrawOrientationTriad(gPaint.hdc);
  EndViewDc(hwnd);
}

void InstallCommandHooks() {
  gCommandHooks.destroyWindow = DestroyMainWindow;
  gCommandHooks.enableCommand = EnableCommand;
  gCommandHooks.bringToFront = BringToFront;
  gCommandHooks.redrawWork = RedrawWork;
  gCommandHooks.drawNcPanel = DrawNcPanel;
  gCommandHooks.setWaitCursor = SetWaitCursor;
  gCommandHooks.openWithShell = OpenWithShell;
  gCommandHooks.showVersionDialog = ShowVersion;
  gCommandHooks.redrawToolAtControlPoint = RedrawToolAtControlPoint;
  InstallEditCommandHooks();
  InstallSettingsCommandHooks();
}
}  // namespace

int HandleCommand(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT *result) {
  if (HandleRunCommandMessage(hwnd, wParam, result)) return 1;
  if (!gCommandHooks.destroyWindow) InstallCommandHooks();
  intptr_t served = 0;
  if (!DispatchMainCommand(hwnd, wParam, lParam, &served)) return 0;
  *result = (LRESULT)served;
  return 1;
}
