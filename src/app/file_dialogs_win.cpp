// The common open dialog on Windows (GetOpenFileNameA); the filter, title,
// OK text and what a choice leaves are file_dialogs.cpp's.
#include <windows.h>
#include <commdlg.h>

#include "app/file_dialogs.h"

namespace {
// Renames the OK button for a load of a special purpose.
UINT_PTR CALLBACK FileDialogHookProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return 0;
  if (const char *text = GetFileDialogOkText())
    SendMessageA(GetParent(dialog), CDM_SETCONTROLTEXT, IDOK, (LPARAM)text);
  return 1;
}
}  // namespace

int RunSystemOpenDialog(WindowHandle owner, const char *filter, const char *title, const char *folder, char *path,
                        size_t capacity, int32_t *filterIndex) {
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = (HWND)owner;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = (DWORD)*filterIndex;
  ofn.lpstrFile = path;
  ofn.nMaxFile = (DWORD)capacity;
  ofn.lpstrInitialDir = folder && folder[0] ? folder : nullptr;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (GetFileDialogOkText()) {
    ofn.Flags |= OFN_ENABLESIZING | OFN_ENABLEHOOK;
    ofn.lpfnHook = FileDialogHookProc;
  }
  if (!GetOpenFileNameA(&ofn)) return 0;
  *filterIndex = (int32_t)ofn.nFilterIndex;
  return 1;
}

int RunOpenFileDialog(WindowHandle owner, int kind, const char *folder, char *path, size_t capacity,
                      int *filterIndex) {
  char filter[1024];
  if (!BuildOpenFileFilter(kind, filter, sizeof filter)) return 0;
  int32_t index = *filterIndex;
  if (!RunSystemOpenDialog(owner, filter, GetOpenFileTitle(kind), folder, path, capacity, &index)) return 0;
  *filterIndex = index;
  return 1;
}
