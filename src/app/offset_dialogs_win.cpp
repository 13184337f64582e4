// The offset table dialogs on Windows (resources/offset_dialogs.rc); the
// paging and what OK stores are offset_dialogs.cpp's.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "../../resources/offset_dialog_ids.h"
#include "app/dialog_fields_win.h"
#include "app/menus.h"        // gEnglishUi
#include "app/offset_dialogs.h"
#include "app/startup_win.h"  // EnableDialogTheme
#include "defs/controller.h"

namespace {

void AddTabs(HWND dialog, int count, void (*name)(int32_t, char *, size_t)) {
  HWND tabs = GetDlgItem(dialog, IDC_OFFSET_TABS);
  for (int t = 0; t < count; t++) {
    char text[OFFSET_LABEL_SIZE];
    name(t, text, sizeof text);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    SendMessageA(tabs, TCM_INSERTITEMA, (WPARAM)t, (LPARAM)&item);
  }
}

// The tab the user chose, or the one shown when none is chosen.
int32_t ChosenTab(HWND dialog, int32_t shown, int32_t count) {
  return ChooseOffsetTab(shown, (int32_t)SendDlgItemMessageA(dialog, IDC_OFFSET_TABS, TCM_GETCURSEL, 0, 0), count);
}

// Answers 0 to the notification (a tab change is never refused).
INT_PTR AllowNotification(HWND dialog) {
  SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
  return TRUE;
}

void InitModifyBox(HWND dialog) {
  CheckDlgButton(dialog, IDC_MODIFY_CTL_FILE, gModifyCtlFile ? BST_CHECKED : BST_UNCHECKED);
  if (!gEnglishUi) return;
  SetDlgItemTextA(dialog, IDC_MODIFY_CTL_FILE, "Modify CTL-File");
  SetDlgItemTextA(dialog, IDCANCEL, "Cancel");
}

// ---- tool offsets ----

void ShowToolRows(HWND dialog, const ToolOffsetEdit *edit) {
  const int hasWear = ToolOffsetHasWear();
  for (int r = 1; r <= TOOL_OFFSET_ROWS; r++) {
    char label[OFFSET_LABEL_SIZE];
    FormatToolOffsetLabel(edit->kind, edit->tab, r, label, sizeof label);
    SetDlgItemTextA(dialog, IDC_TOOL_ROW_LABEL + r, label);
    const int32_t n = ToolOffsetEntry(edit->tab, r);
    // The row after entry 999 stays blank and cannot be typed into.
    EnableWindow(GetDlgItem(dialog, IDC_TOOL_ROW_LABEL + r), n != 0);
    EnableWindow(GetDlgItem(dialog, IDC_TOOL_ROW_GEOM + r), n != 0);
    EnableWindow(GetDlgItem(dialog, IDC_TOOL_ROW_WEAR + r), n != 0 && hasWear);
    if (n)
      SetDlgItemDouble(dialog, IDC_TOOL_ROW_GEOM + r, kToolOffsetFieldFormat, edit->geom[n]);
    else
      SetDlgItemTextA(dialog, IDC_TOOL_ROW_GEOM + r, "");
    if (n && hasWear)
      SetDlgItemDouble(dialog, IDC_TOOL_ROW_WEAR + r, kToolOffsetFieldFormat, edit->wear[n]);
    else
      SetDlgItemTextA(dialog, IDC_TOOL_ROW_WEAR + r, "");
  }
}

void ReadToolRows(HWND dialog, ToolOffsetEdit *edit) {
  for (int r = 1; r <= TOOL_OFFSET_ROWS; r++)
    StoreToolOffsetRow(edit, r, GetDlgItemDouble(dialog, IDC_TOOL_ROW_GEOM + r),
                       GetDlgItemDouble(dialog, IDC_TOOL_ROW_WEAR + r));
}

void InitToolOffsets(HWND dialog, const ToolOffsetEdit *edit) {
  EnableDialogTheme(dialog);
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (edit->kind == 1)
    SetWindowTextA(dialog, gEnglishUi ? "Setting of H-CODE" : "工具長補正値(H-CODE)設定");
  else
    SetWindowTextA(dialog, gEnglishUi ? "Setting of D-CODE" : "工具径補正値(D-CODE)設定");
  if (gEnglishUi) {
    SetDlgItemTextA(dialog, IDC_TOOL_HEAD_GEOM_LEFT, "Offset");
    SetDlgItemTextA(dialog, IDC_TOOL_HEAD_GEOM_RIGHT, "Offset");
    SetDlgItemTextA(dialog, IDC_TOOL_HEAD_WEAR_LEFT, "Wear");
    SetDlgItemTextA(dialog, IDC_TOOL_HEAD_WEAR_RIGHT, "Wear");
  }
  InitModifyBox(dialog);
  // Rows before tabs: a notification while the tabs go in reads back what
  // is shown, not empty fields.
  ShowToolRows(dialog, edit);
  AddTabs(dialog, TOOL_OFFSET_TABS, FormatToolOffsetTab);
}

INT_PTR CALLBACK ToolOffsetTableDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    InitToolOffsets(dialog, (const ToolOffsetEdit *)lParam);
    return TRUE;
  }
  ToolOffsetEdit *edit = (ToolOffsetEdit *)GetWindowLongPtrA(dialog, DWLP_USER);
  if (!edit || !edit->geom) return FALSE;
  switch (message) {
    case WM_NOTIFY: {
      // What was typed on the tab shown is kept before any switch.
      ReadToolRows(dialog, edit);
      const NMHDR *header = (const NMHDR *)lParam;
      if (header->idFrom == IDC_OFFSET_TABS && header->code == (UINT)TCN_SELCHANGE) {
        edit->tab = ChosenTab(dialog, edit->tab, TOOL_OFFSET_TABS);
        ShowToolRows(dialog, edit);
      }
      return AllowNotification(dialog);
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_MODIFY_CTL_FILE:
          gModifyCtlFile = IsDlgButtonChecked(dialog, IDC_MODIFY_CTL_FILE) == BST_CHECKED;
          return TRUE;
        case IDOK:
          ReadToolRows(dialog, edit);
          FinishToolOffsetEdit(edit);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndToolOffsetEdit(edit);
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// ---- work coordinates ----

int WorkField(int row, int axis) { return IDC_WORK_FIELD + 3 * (row - 1) + axis; }

void ShowWorkField(HWND dialog, const WorkCoordinateEdit *edit, int row, int axis) {
  SetDlgItemDouble(dialog, WorkField(row, axis), kWorkCoordinateFieldFormat,
                   edit->offsets[WorkCoordinateEntry(edit->tab, row)][axis]);
}

void ShowWorkRows(HWND dialog, const WorkCoordinateEdit *edit) {
  for (int r = 1; r <= WORK_COORD_ROWS; r++) {
    char label[OFFSET_LABEL_SIZE];
    FormatWorkCoordinateLabel(edit->tab, r, label, sizeof label);
    SetDlgItemTextA(dialog, IDC_WORK_ROW_LABEL + r, label);
    for (int a = 0; a < 3; a++) ShowWorkField(dialog, edit, r, a);
  }
}

void ReadWorkRows(HWND dialog, WorkCoordinateEdit *edit) {
  for (int r = 1; r <= WORK_COORD_ROWS; r++)
    for (int a = 0; a < 3; a++) StoreWorkCoordinate(edit, r, a, GetDlgItemExpression(dialog, WorkField(r, a)));
}

void InitWorkCoordinates(HWND dialog, const WorkCoordinateEdit *edit) {
  EnableDialogTheme(dialog);
  const char axes[3] = {gAxisCharX, gAxisCharY, gAxisCharZ};
  for (int a = 0; a < 3; a++) {
    const char head[3] = {axes[a], ' ', 0};
    SetDlgItemTextA(dialog, IDC_WORK_HEAD_X + a, head);
  }
  if (gEnglishUi) {
    SetWindowTextA(dialog, "Setting of Workpiece Coordinate");
    SetDlgItemTextA(dialog, IDC_WORK_TITLE, "Workpiece Coordnate");
    SetDlgItemTextA(dialog, IDC_WORK_HEAD_NO, "No");
  }
  InitModifyBox(dialog);
  ShowWorkRows(dialog, edit);
  AddTabs(dialog, WORK_COORD_TABS, FormatWorkCoordinateTab);
}

INT_PTR CALLBACK WorkCoordinateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    InitWorkCoordinates(dialog, (const WorkCoordinateEdit *)lParam);
    return TRUE;
  }
  WorkCoordinateEdit *edit = (WorkCoordinateEdit *)GetWindowLongPtrA(dialog, DWLP_USER);
  if (!edit || !edit->offsets) return FALSE;
  switch (message) {
    case WM_NOTIFY: {
      ReadWorkRows(dialog, edit);
      const NMHDR *header = (const NMHDR *)lParam;
      if (header->idFrom == IDC_OFFSET_TABS && header->code == (UINT)TCN_SELCHANGE) {
        edit->tab = ChosenTab(dialog, edit->tab, WORK_COORD_TABS);
        ShowWorkRows(dialog, edit);
      }
      return AllowNotification(dialog);
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= IDC_WORK_FIELD && id < IDC_WORK_FIELD + 3 * WORK_COORD_ROWS) {
        if (HIWORD(wParam) != EN_KILLFOCUS) return FALSE;
        const int row = (id - IDC_WORK_FIELD) / 3 + 1, axis = (id - IDC_WORK_FIELD) % 3;
        StoreWorkCoordinate(edit, row, axis, GetDlgItemExpression(dialog, id));
        ShowWorkField(dialog, edit, row, axis);
        return TRUE;
      }
      switch (id) {
        case IDC_MODIFY_CTL_FILE:
          gModifyCtlFile = IsDlgButtonChecked(dialog, IDC_MODIFY_CTL_FILE) == BST_CHECKED;
          return TRUE;
        case IDOK:
          // As expressions, like a field that lost the focus: Enter in a
          // field holding "10/4" stores 2.5, not 10.
          ReadWorkRows(dialog, edit);
          FinishWorkCoordinateEdit(edit);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndWorkCoordinateEdit(edit);
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace

int ShowOffsetDialog(WindowHandle owner, int32_t dialogId) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  int result = 0;
  if (dialogId == DLG_TOOL_OFFSETS) {
    ToolOffsetEdit edit;
    if (!BeginToolOffsetEdit(&edit, gOffsetTableKind)) return 0;
    result = RunResourceDialog((HWND)owner, DLG_TOOL_OFFSETS, ToolOffsetTableDlgProc, (LPARAM)&edit);
    EndToolOffsetEdit(&edit);  // when the dialog could not be shown
  } else if (dialogId == DLG_WORK_COORDINATES) {
    WorkCoordinateEdit edit;
    if (!BeginWorkCoordinateEdit(&edit)) return 0;
    result = RunResourceDialog((HWND)owner, DLG_WORK_COORDINATES, WorkCoordinateDlgProc, (LPARAM)&edit);
    EndWorkCoordinateEdit(&edit);
  }
  return result;
}
