// Dialog 137, the hand tools' heights, depths and widths.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "../../resources/hand_tools_ids.h"
#include "app/menus.h"
#include "port/port.h"
#include "view/hand_tool_dialog_win.h"
#include "view/strokes.h"

namespace {

const char *const kEnglishLabels[HAND_FIELD_COUNT] = {
    "Welding Height(&Y):", "Welding Depth(&U):", "Grinder Depth(&G):", "Grinder Width(&I):",
    "Sander Depth(&F):",   "Sander Width(&E):",  "Brush Width(&K):",   "Hera Width(&R):",
};

float ReadField(HWND dlg, int id) {
  char text[25] = "";
  GetDlgItemTextA(dlg, id, text, sizeof text);
  return (float)atof(text);
}

}  // namespace

INT_PTR CALLBACK HandToolParametersDlgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      if (gEnglishUi) {
        SetWindowTextA(dlg, "Tool Parameter");
        for (int i = 0; i < HAND_FIELD_COUNT; i++)
          SetDlgItemTextA(dlg, IDC_HAND_TOOL_LABEL_FIRST + i, kEnglishLabels[i]);
        SetDlgItemTextA(dlg, IDCANCEL, "Cancel");
      }
      SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      float values[HAND_FIELD_COUNT];
      GetHandToolFields(values);
      for (int i = 0; i < HAND_FIELD_COUNT; i++) {
        char text[32];
        snprintf(text, sizeof text, "%4.2f", values[i]);
        SetDlgItemTextA(dlg, IDC_WELDING_HEIGHT + i, text);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        float values[HAND_FIELD_COUNT];
        for (int i = 0; i < HAND_FIELD_COUNT; i++) values[i] = ReadField(dlg, IDC_WELDING_HEIGHT + i);
        const int bad = FindBadHandToolWidth(values);
        if (bad >= 0) {
          // The dialog stays open on the field to mend.
          ShowMessageBox("PAXLOM2000", HandToolWidthMessage(), MSGBOX_OK | MSGBOX_ICON_WARNING | MSGBOX_TOPMOST);
          HWND field = GetDlgItem(dlg, IDC_WELDING_HEIGHT + bad);
          SetFocus(field);
          SendMessageA(field, EM_SETSEL, 0, -1);
          return TRUE;
        }
        SetHandToolFields(values);
        EndDialog(dlg, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
      }
      break;
    default: break;
  }
  return FALSE;
}

int ShowHandToolParametersDialog(WindowHandle owner) {
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HAND_TOOL_PARAMS), (HWND)owner,
                         HandToolParametersDlgProc, 0) == 1;
}
