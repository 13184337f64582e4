// The run's window services for the main window; see run_hooks_win.h. The
// drawing entries draw on gPaint's DC, which beginRunDrawing takes from the
// window for the whole run (BeginViewDc) and endRunDrawing gives back, and
// on the off-screen picture gMemDc. In batch mode they draw nothing.
#include "mainwnd/run_hooks_win.h"

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/option_dialogs.h"
#include "app/sounds.h"
#include "app/title.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/run_command_win.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_hooks.h"
#include "nc/interpreter.h"
#include "port/port.h"
#include "view/info_panel.h"
#include "view/paths.h"
#include "view/quad_color.h"
#include "view/render.h"
#include "view/shade_gdi.h"
#include "view/tool_outline.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

namespace {

HWND sHookWindow = nullptr;

void SetRunCursor(int on) {
  if (on)
    SetViewCursor(gWaitCursor);
  else
    UpdateViewCursor();
}

void BeginRunDrawing() {
  if (gBatchMode) return;
  if (gSyncMode == 0) {
    SetForegroundWindow(sHookWindow);
    SetFocus(sHookWindow);
  }
  BeginViewDc(sHookWindow);
}

void EndRunDrawing(int cleanEnd) {
  if (gBatchMode) return;
  DrawPositionPanel(1);
  if (gToolDisplay) {
    if (cleanEnd) {
      RedrawToolAtPosition(gPaint.hdc, gMemDc, gControlPoint);
    } else {
      ProjectToolOutline(gControlPoint);
      DrawToolOutline(gPaint.hdc);
    }
  }
  DrawOrientationTriad(gPaint.hdc);
  EndViewDc(sHookWindow);
}

// The whole picture rendered into gMemDc again and copied to the view.
void RenderAndCopyView() {
  HGDIOBJ oldPen = SelectObject(gMemDc, gNullPen);
  SetPolyFillMode(gMemDc, ALTERNATE);
  BeginShadedRender();
  RenderHeightMapShaded(gGridCountX, gGridCountY, gGridCellCount, gGridLastX, gGridLastY);
  SelectObject(gMemDc, oldPen);
  BitBlt(gPaint.hdc, gViewRect.left, gViewRect.top, gViewWidth, gViewHeight, gMemDc, gViewRect.left,
         gViewRect.top, SRCCOPY);
}

void RepaintShownWindow(WindowHandle window) {
  if (!window || !IsWindowVisible(static_cast<HWND>(window))) return;
  SendMessageA(static_cast<HWND>(window), WM_PAINT, 0, 0);
  Sleep(100);
}

void RefreshView(int kind) {
  if (gBatchMode) return;
  switch (kind) {
    case RUN_VIEW_TAB_REFRESH:
      DrawInfoPanel();
      ProjectGridToScreen();
      RenderAndCopyView();
      RepaintShownWindow(gCommandMenuDlg);
      RepaintShownWindow(gToolBrowserDlg);
      break;
    case RUN_VIEW_SHARED_REFRESH: RenderAndCopyView(); break;
    case RUN_VIEW_FINAL_REDRAW:
      ProjectGridToScreen();
      gRerender = 1;
      InvalidateRect(sHookWindow, nullptr, TRUE);
      UpdateWindow(sHookWindow);
      if (gToolDisplay && gContactExtent.toolNumber >= 0) {
        BeginViewDc(sHookWindow);
        ProjectToolOutline(gContactExtent.position);
        DrawToolOutline(gPaint.hdc);
        EndViewDc(sHookWindow);
      }
      break;
    default: break;
  }
}

void DrawNcLine() {
  if (!gBatchMode) DrawNcInfoPanel();
}

void DrawPosition(int step) {
  if (!gBatchMode) DrawRunPosition(step);
}

// The current move as a path: the cutting runs in the cut-path pens, the
// tool-tip display in the top-path pens, the command-point display in the
// control-path pens (solid feeds, dotted rapids, dash-dot fast feeds).
void DrawMove() {
  if (gBatchMode) return;
  if (gRunMode == RUN_MODE_TIP_PATH)
    DrawCurrentMove(gTopPathPen, gTopPathDotPen, gTopPathDashPen);
  else if (gRunMode == RUN_MODE_COMMAND_PATH)
    DrawCurrentMove(gControlPathPen, gControlPathDotPen, gControlPathDashPen);
  else
    DrawCurrentMove(gCutPathPen, gCutPathDotPen, gCutPathDashPen);
  SelectObject(gPaint.hdc, gNullPen);
}

void RedrawStep(int drawTool) { RedrawRunStep(gPaint.hdc, gMemDc, drawTool); }

void RedrawTool(const double point[3]) {
  if (!gBatchMode) RedrawToolAtPosition(gPaint.hdc, gMemDc, point);
}

void ShowRunState(int running) {
  // The pause greys the menus in batch mode too, and a job may leave the
  // window open.
  if (running) EnableMenusAfterRun(sHookWindow, gMainMenu);
  if (gBatchMode) return;
  if (running)
    UpdateMainTitle(sHookWindow);
  else
    DrawRunModeButtons();
}

void OpenInShell(const char *path) { OpenWithShell(path); }

void OpenInEditor(const char *path) { OpenFileInEditor(sHookWindow, gEditorProgram, path); }

}  // namespace

void InstallRunHooks(HWND hwnd) {
  sHookWindow = hwnd;
  InstallRunWindowHooks(hwnd);  // keys and focus
  gRunHooks.setWaitCursor = SetRunCursor;
  gRunHooks.askOptimizeOptions = [] { return RunOptionDialog(sHookWindow, DLG_OPTIMIZE_NC); };
  gRunHooks.beginRunDrawing = BeginRunDrawing;
  gRunHooks.endRunDrawing = EndRunDrawing;
  gRunHooks.refreshView = RefreshView;
  gRunHooks.drawNcLine = DrawNcLine;
  gRunHooks.drawPosition = DrawPosition;
  gRunHooks.drawMove = DrawMove;
  gRunHooks.redrawStep = RedrawStep;
  gRunHooks.redrawTool = RedrawTool;
  gRunHooks.playSound = PlayRunSoundFromBank;
  gRunHooks.showRunState = ShowRunState;
  gRunHooks.openWithShell = OpenInShell;
  gRunHooks.openInEditor = OpenInEditor;
}
