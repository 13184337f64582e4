// The tool browser dialog; layout and stepping are tool_browser.cpp.
#include "app/tool_browser_win.h"

#include <windowsx.h>

#include "../../resources/resource.h"
#include "../../resources/tool_browser_ids.h"
#include "app/command_line.h"  // gBatchMode
#include "app/editor_link.h"
#include "app/file_dialogs.h"
#include "app/menus.h"  // gEnglishUi, UpdateMenuChecks
#include "app/sounds.h"
#include "app/startup.h"  // gMainWindow, gWheelMode, gWheelMessage
#include "app/title.h"
#include "app/tool_browser.h"
#include "defs/define_settings.h"  // gSoundOn
#include "defs/settings.h"         // gShowToolDialog, gTtlEditor, gTtlDir
#include "defs/tool_reader.h"
#include "defs/tool_table.h"
#include "mainwnd/main_window.h"  // gToolBrowserDlg
#include "mainwnd/main_window_win.h"
#include "mainwnd/mouse_modes.h"
#include "nc/comment_tools.h"  // gTempTool
#include "port/port.h"
#include "view/tool_panel.h"

namespace {

enum : UINT { REPEAT_FIRST_MS = 10, REPEAT_MS = 50, CLICK_STEP_MS = 100, FIRST_POT_STEP_MS = 50 };
enum : int { BUTTON_RAISED = 0x200, BUTTON_PRESSED = 0 };

void DrawButtons(int backStyle, int forwardStyle) {
  DrawSurface dc = BeginToolPanelDc();
  if (!dc) return;
  ToolPanelStatusBox(dc, gToolBrowserLayout.backButton, "\t<<\t", backStyle);
  ToolPanelStatusBox(dc, gToolBrowserLayout.forwardButton, "\t>>\t", forwardStyle);
  EndToolPanelDc(dc);
}

void RepaintMainView() {
  HWND main = (HWND)gMainWindow;
  if (!main) return;
  InvalidateRect(main, nullptr, FALSE);
  UpdateWindow(main);
}

void StopRepeat(HWND dialog) {
  KillTimer(dialog, TOOL_BROWSER_TIMER);
  gToolBrowserRepeat = 0;
  gToolBrowserTicks = 0;
  DrawButtons(BUTTON_RAISED, BUTTON_RAISED);
}

bool MainViewBusy() { return gDragRotate || gDragLight || gWheelZooming; }

void OnInit(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  LayOutToolBrowser(ScreenRect{client.left, client.top, client.right, client.bottom});
  CheckDlgButton(dialog, IDC_TOOL_BROWSER_CHECK, BST_UNCHECKED);
  if (gEnglishUi) {
    SetDlgItemTextA(dialog, IDC_TOOL_BROWSER_FIRST, "1-st");
    SetDlgItemTextA(dialog, IDC_TOOL_BROWSER_EDITOR, "Editor");
    SetDlgItemTextA(dialog, IDC_TOOL_BROWSER_CHANGE, "Change");
  }
}

void OnPaint(HWND dialog) {
  ValidateRect(dialog, nullptr);
  if (gToolBrowserRepeat) return;
  if (gToolBrowserPaintMode == 0) {
    PaintToolPanel(3);
    DrawButtons(BUTTON_RAISED, BUTTON_RAISED);
  } else {
    PaintToolPanel(gToolBrowserPaintMode);
    gToolBrowserPaintMode = 0;
  }
}

void OnChangeTable(HWND dialog) {
  if (!ToolBrowserMayChangeTool()) {
    MessageBeep(MB_OK);
    return;
  }
  if (!ShowOpenFileDialog(dialog, OPEN_KIND_TOOL_TABLE, gTtlDir, gToolTablePath)) return;
  ReadToolTable();
  UpdateMainTitle(gMainWindow);
  if (gSoundOn) PlaySoundBlock(gSoundToolchg, SOUND_ASYNC);
  RepaintToolBrowser();
  RepaintMainView();
}

void OnLeftButton(HWND dialog, int x, int y) {
  ToolBrowserHit hit = HitToolBrowser(x, y);
  switch (hit.kind) {
    case BROWSER_HIT_PICTURE:
      CycleSilhouetteMode();
      PaintToolPanel(1);
      break;
    case BROWSER_HIT_UPPER: StepToolBrowserTimes(hit.column, -1, CLICK_STEP_MS); break;
    case BROWSER_HIT_LOWER: StepToolBrowserTimes(hit.column, 1, CLICK_STEP_MS); break;
    case BROWSER_HIT_BACK:
    case BROWSER_HIT_FORWARD: {
      const int direction = hit.kind == BROWSER_HIT_FORWARD ? 1 : -1;
      DrawButtons(direction < 0 ? BUTTON_PRESSED : BUTTON_RAISED, direction > 0 ? BUTTON_PRESSED : BUTTON_RAISED);
      StepToolBrowser(direction);
      gToolBrowserRepeat = direction;
      gToolBrowserTicks = 0;
      SetTimer(dialog, TOOL_BROWSER_TIMER, REPEAT_FIRST_MS, nullptr);
      break;
    }
    case BROWSER_HIT_POT:
      if (TakeShownTool()) {
        if (gSoundOn) PlaySoundBlock(gSoundToolchg, 0);
        PaintToolPanel(1);
        RepaintMainView();
      }
      break;
    default: break;
  }
}

void OnMouseMove(HWND dialog, int x, int y) {
  if (gToolBrowserRepeat) {
    ToolBrowserHit hit = HitToolBrowser(x, y);
    ToolBrowserHitKind held = gToolBrowserRepeat > 0 ? BROWSER_HIT_FORWARD : BROWSER_HIT_BACK;
    if (hit.kind != held) StopRepeat(dialog);
    return;
  }
  if (MainViewBusy()) return;
  if (GetForegroundWindow() != dialog && GetFocus() != dialog) SetFocus(dialog);
}

void OnWheel(WPARAM wParam) {
  if (MainViewBusy()) return;
  const int steps = WheelSteps(GET_WHEEL_DELTA_WPARAM(wParam));
  StepToolBrowserTimes(steps < 0 ? -steps : steps, steps < 0 ? -1 : 1, 0);
}

}  // namespace

INT_PTR CALLBACK ToolBrowserDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog); return TRUE;
    case WM_PAINT: OnPaint(dialog); return TRUE;
    case WM_CLOSE:
      gShowToolDialog = 0;
      if (gMainWindow) UpdateMenuChecks(GetMenu((HWND)gMainWindow));
      // Modeless: EndDialog would only hide it, and the menu command makes a
      // new one.
      DestroyWindow(dialog);
      if (gToolBrowserDlg == dialog) gToolBrowserDlg = nullptr;
      return TRUE;
    case WM_COMMAND:
      if (gTempTool) return TRUE;
      switch (LOWORD(wParam)) {
        case IDC_TOOL_BROWSER_EDITOR:
          if (gArborFileStatus == 1) OpenFileInEditor(dialog, gTtlEditor, gArborFileName);
          OpenFileInEditor(dialog, gTtlEditor, gToolTablePath);
          return TRUE;
        case IDC_TOOL_BROWSER_FIRST: StepToFirstPot(FIRST_POT_STEP_MS); return TRUE;
        case IDC_TOOL_BROWSER_CHANGE: OnChangeTable(dialog); return TRUE;
        default: return FALSE;
      }
    case WM_LBUTTONDOWN:
      if (!gTempTool) OnLeftButton(dialog, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return TRUE;
    case WM_LBUTTONUP:
      if (gToolBrowserRepeat) StopRepeat(dialog);
      return TRUE;
    case WM_MOUSEMOVE:
      if (!gTempTool) OnMouseMove(dialog, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return TRUE;
    case WM_MOUSEWHEEL:
      if (!gTempTool) OnWheel(wParam);
      return TRUE;
    case WM_TIMER:
      if (wParam != TOOL_BROWSER_TIMER) return FALSE;
      if (gTempTool || !gToolBrowserRepeat) {
        KillTimer(dialog, TOOL_BROWSER_TIMER);
        return TRUE;
      }
      switch (ToolBrowserTimerTick()) {
        case BROWSER_TIMER_REARM: SetTimer(dialog, TOOL_BROWSER_TIMER, REPEAT_MS, nullptr); break;
        case BROWSER_TIMER_STEP: StepToolBrowser(gToolBrowserRepeat); break;
        default: break;
      }
      return TRUE;
    default:
      if (gWheelMode == WHEEL_DRIVER && gWheelMessage != 0 && message == gWheelMessage) {
        RepostWheelMessage(dialog, wParam, lParam);
        return TRUE;
      }
      return FALSE;
  }
}
