// The origin popup on Windows; its texts are origin_popup.cpp's. The main
// window destroys it on the next click; a click in the popup itself only
// ends the dialog, which hides it until then.
#include <windows.h>

#include "../../resources/palette_ids.h"
#include "app/menus.h"    // gEnglishUi
#include "app/origin_popup.h"
#include "app/startup.h"  // gInstance
#include "app/startup_win.h"  // WorkAreaNearest
#include "nc/interpreter.h"  // gActiveWorkOffset

namespace {
INT_PTR CALLBACK BasisPointPopupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      OriginPopupTexts texts;
      MakeOriginPopupTexts(gActiveWorkOffset, gEnglishUi, &texts);
      SetDlgItemTextA(dialog, IDC_ORIGIN_HEADING, texts.heading);
      SetDlgItemTextA(dialog, IDC_ORIGIN_STATE, texts.state);
      for (int i = 0; i < 3; i++) {
        SetDlgItemTextA(dialog, IDC_ORIGIN_X_LABEL + i, texts.labels[i]);
        SetDlgItemTextA(dialog, IDC_ORIGIN_X + i, texts.values[i]);
      }
      SetDlgItemTextA(dialog, IDC_ORIGIN_FOOTER, texts.footer);
      return FALSE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
}  // namespace

WindowHandle OpenBasisPointPopup(WindowHandle owner, int screenX, int screenY) {
  HWND popup = CreateDialogParamA((HINSTANCE)gInstance, MAKEINTRESOURCEA(IDD_ORIGIN_POPUP), (HWND)owner,
                                  BasisPointPopupDlgProc, 0);
  if (!popup) return nullptr;
  // At the cursor, but inside the screen: near its edge the texts were cut.
  RECT r = {};
  GetWindowRect(popup, &r);
  int32_t width = r.right - r.left, height = r.bottom - r.top;
  RECT at = {screenX, screenY, screenX + width, screenY + height};
  ScreenRect area = WorkAreaNearest(at);
  int32_t left = screenX, top = screenY;
  MoveIntoArea(&left, &top, width, height, &area);
  SetWindowPos(popup, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  ShowWindow(popup, SW_SHOW);
  return popup;
}
