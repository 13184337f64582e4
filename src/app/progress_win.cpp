// The window side of the progress display: dialog 222 with its bar and text,
// captions, and the one-message pump. The decisions come from progress.cpp.
#include <windows.h>
#include <commctrl.h>

#include "../../resources/progress_ids.h"
#include "../../resources/resource.h"  // IDM_EXIT
#include "app/command_line.h"
#include "app/dialog_fields_win.h"
#include "app/progress.h"
#include "app/startup.h"     // gMainWindow
#include "view/shade_gdi.h"  // PutAsideViewDc
#include "view/view_state.h"

namespace {

INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, PROGRESS_BAR_MAX);
      SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETSTEP, 1, 0);
      gProgress.lastShown = 0;
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == 1) {
        ProgressRefresh refresh;
        if (PrepareProgressRefresh(&refresh)) {
          if (refresh.firstBar >= 0) SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETPOS, refresh.firstBar, 0);
          SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETPOS, refresh.bar, 0);
          SetDlgItemTextA(dialog, IDC_PROGRESS_TEXT, refresh.text);
        }
        return TRUE;
      }
      if (LOWORD(wParam) == 2) {
        DestroyWindow(dialog);  // modeless: EndDialog would only hide it
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
}  // namespace

WindowHandle CreateProgressDialog(WindowHandle owner, const char *caption) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // Through the template, so that a module loaded only for its resources
  // serves as well as the program's own.
  HINSTANCE module = ResourceModule();
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDD_PROGRESS), (LPCSTR)RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const DLGTEMPLATE *templ = loaded ? (const DLGTEMPLATE *)LockResource(loaded) : nullptr;
  if (!templ) return nullptr;
  HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), templ, (HWND)owner, ProgressDlgProc, 0);
  if (!dialog) return nullptr;
  PlaceProgressDialog(dialog, owner);
  SetWindowTextA(dialog, caption);
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
  return dialog;
}

void PlaceProgressDialog(WindowHandle dialog, WindowHandle owner) {
  if (!dialog) return;
  POINT corner = {gViewRect.left, gViewRect.top};
  if (owner) {
    if (gDwmComposition) {
      RECT window, client;
      GetWindowRect((HWND)owner, &window);
      GetClientRect((HWND)owner, &client);
      int border = ((window.right - window.left) - (client.right - client.left)) / 2;
      corner.x += border;
      corner.y += border;
    }
    ClientToScreen((HWND)owner, &corner);
  }
  SetWindowPos((HWND)dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow((HWND)dialog, SW_SHOWNOACTIVATE);
}

void RefreshProgressDialog(WindowHandle dialog) {
  if (dialog) SendMessageA((HWND)dialog, WM_COMMAND, 1, 0);
}

void DestroyProgressDialog(WindowHandle dialog) {
  if (dialog && IsWindow((HWND)dialog)) DestroyWindow((HWND)dialog);
}

void SetWindowCaption(WindowHandle window, const char *text) {
  if (window) SetWindowTextA((HWND)window, text);
}

int IsCtrlKeyDown() { return GetKeyState(VK_CONTROL) < 0 ? 1 : 0; }

void PumpOneMessage() {
  MSG msg;
  // The operation under way may hold the window's DC (a run does); what is
  // handled here paints or draws on DCs of its own and must not release it.
  const HeldViewDc held = PutAsideViewDc();
  // Messages sent from other threads are handled inside PeekMessageA.
  gPumpDepth++;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    gPumpDepth--;
    TakeUpViewDc(held);
    return;
  }
  PumpedMessage pumped = {msg.message, (uintptr_t)msg.wParam};
  switch (ChoosePumpAction(&pumped, IsCtrlKeyDown())) {
    case PUMP_DISPATCH:
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      break;
    case PUMP_KEEP:
      // Back into the queue for the message loop once the operation ends;
      // the main window's close is kept as a request (it also ends a run).
      if ((msg.message == WM_CLOSE || (msg.message == WM_COMMAND && LOWORD(msg.wParam) == IDM_EXIT)) && msg.hwnd &&
          msg.hwnd == (HWND)gMainWindow)
        gCloseRequested = 1;
      else if (msg.message == WM_QUIT)
        PostQuitMessage((int)msg.wParam);
      else if (msg.hwnd)
        PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      else
        PostThreadMessageA(GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
      break;
    default:
      break;
  }
  gPumpDepth--;
  TakeUpViewDc(held);
}
