// The NC open dialog on Windows (GetOpenFileNameA).
#include <windows.h>
#include <commdlg.h>

#include "app/nc_file_dialog.h"

int RunNcFileDialog(WindowHandle owner, const char *folder, const char *filter, char *path, size_t capacity,
                    int32_t *filterIndex) {
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = (HWND)owner;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = (DWORD)*filterIndex;
  ofn.lpstrFile = path;
  ofn.nMaxFile = (DWORD)capacity;
  ofn.lpstrInitialDir = folder && folder[0] ? folder : nullptr;
  ofn.lpstrTitle = GetNcDialogTitle();
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&ofn)) return 0;
  *filterIndex = (int32_t)ofn.nFilterIndex;
  return 1;
}
