// The version and environment dialog on Windows; its texts are
// version_dialog.cpp's.
#include <windows.h>

#include <cstdio>

#include "../../resources/version_ids.h"
#include "app/dialog_fields_win.h"  // ResourceModule
#include "app/menus.h"
#include "app/startup.h"           // gWheelMode
#include "app/sysinfo.h"
#include "app/version_dialog.h"
#include "work/work_grid.h"  // EstimateWorkMemoryBytes

namespace {
const UINT_PTR kRefreshTimer = 1;

void SetCount(HWND dialog, int control, double kb) {
  char text[48];
  FormatKbCount((long)(int)kb, text, sizeof text);
  SetDlgItemTextA(dialog, control, text);
}

// The figures that change while the dialog is open.
void RefreshFigures(HWND dialog, int all) {
  double totalPhysical = 0, freePhysical = 0, totalPage = 0, freePage = 0, totalVirtual = 0, freeVirtual = 0;
  GetMemoryStatusKb(&totalPhysical, &freePhysical, &totalPage, &freePage, &totalVirtual, &freeVirtual);
  if (all) {
    SetCount(dialog, IDC_VERSION_PHYSICAL_TOTAL, totalPhysical);
    SetCount(dialog, IDC_VERSION_PAGE_TOTAL, totalPage);
  }
  SetCount(dialog, IDC_VERSION_PHYSICAL_FREE, freePhysical);
  SetCount(dialog, IDC_VERSION_PAGE_FREE, freePage);
  char text[24];
  snprintf(text, sizeof text, "%d", ListOtherWindows(dialog));
  SetDlgItemTextA(dialog, IDC_VERSION_WINDOWS, text);
}

INT_PTR CALLBACK VersionEnvironmentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      if (gEnglishUi) {
        SetWindowTextA(dialog, "Version/Environment");
        SetDlgItemTextA(dialog, IDCANCEL, "Cancel");
      }
      SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetDlgItemTextA(dialog, IDC_VERSION_PRODUCT, kProductText);
      if (const char *wheel = GetWheelTypeText(gWheelMode)) SetDlgItemTextA(dialog, IDC_VERSION_WHEEL, wheel);
      char text[128];
      FormatWorkSizeKb(EstimateWorkMemoryBytes(), text, sizeof text);
      SetDlgItemTextA(dialog, IDC_VERSION_WORK, text);
      FormatOsLine(gOsName, text, sizeof text);
      SetDlgItemTextA(dialog, IDC_VERSION_OS, text);
      RefreshFigures(dialog, 1);
      SetTimer(dialog, kRefreshTimer, 1000, nullptr);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == kRefreshTimer) RefreshFigures(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        KillTimer(dialog, kRefreshTimer);
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
}  // namespace

void ShowVersionDialog(WindowHandle owner) {
  DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(IDD_VERSION), (HWND)owner, VersionEnvironmentDlgProc, 0);
}
