// The common open dialog on Windows (GetOpenFileNameA); the filter, title,
// OK text and what a choice leaves are file_dialogs.cpp's.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "app/file_dialogs.h"
#include "app/startup.h"  // gVistaOrLater

namespace {
// The file-name field of the explorer dialog: a combo box, an edit control
// in older versions.
enum : int { FILE_NAME_COMBO = 0x47c, FILE_NAME_EDIT = 0x480 };

// The proposed name the hook puts into the file-name field once.
char gPendingName[FILE_DIALOG_PATH_SIZE];

// Renames the OK button for a load of a special purpose, and puts a
// proposed save name in place.
UINT_PTR CALLBACK FileDialogHookProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return 0;
  HWND box = GetParent(dialog);
  if (const char *text = GetFileDialogOkText()) SendMessageA(box, CDM_SETCONTROLTEXT, IDOK, (LPARAM)text);
  if (gPendingName[0]) {
    SendMessageA(box, CDM_SETCONTROLTEXT, FILE_NAME_COMBO, (LPARAM)gPendingName);
    SendMessageA(box, CDM_SETCONTROLTEXT, FILE_NAME_EDIT, (LPARAM)gPendingName);
    gPendingName[0] = 0;
  }
  return 1;
}

// A save of several types: a name typed without a suffix gets the one of
// the type chosen at that moment; a name in the field with the suffix of
// another type takes the chosen one's, or the file would be written as one
// type under the name of another.
UINT_PTR CALLBACK SaveTypeHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const OFNOTIFYA *note = (const OFNOTIFYA *)lParam;
    if (note->hdr.code == CDN_INITDONE || note->hdr.code == CDN_TYPECHANGE) {
      HWND box = GetParent(dialog);
      const char *filter = note->lpOFN->lpstrFilter;
      const int index = (int)note->lpOFN->nFilterIndex;
      char suffix[16];
      FilterEntrySuffix(filter, index, suffix, sizeof suffix);
      if (suffix[0]) SendMessageA(box, CDM_SETDEFEXT, 0, (LPARAM)suffix);
      char name[FILE_DIALOG_PATH_SIZE];
      if (note->hdr.code == CDN_TYPECHANGE && SendMessageA(box, CDM_GETSPEC, sizeof name, (LPARAM)name) > 0 &&
          SwapTypeSuffix(filter, index, name, sizeof name)) {
        SendMessageA(box, CDM_SETCONTROLTEXT, FILE_NAME_COMBO, (LPARAM)name);
        SendMessageA(box, CDM_SETCONTROLTEXT, FILE_NAME_EDIT, (LPARAM)name);
      }
    }
    return 0;
  }
  return FileDialogHookProc(dialog, message, wParam, lParam);
}

OPENFILENAMEA DialogRecord(WindowHandle owner, const char *filter, const char *title, const char *folder, char *path,
                           size_t capacity, int filterIndex) {
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = (HWND)owner;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = (DWORD)filterIndex;
  ofn.lpstrFile = path;
  ofn.nMaxFile = (DWORD)capacity;
  ofn.lpstrInitialDir = folder && folder[0] ? folder : nullptr;
  ofn.lpstrTitle = title;
  return ofn;
}
}  // namespace

int RunSystemOpenDialog(WindowHandle owner, const char *filter, const char *title, const char *folder, char *path,
                        size_t capacity, int32_t *filterIndex) {
  OPENFILENAMEA ofn = DialogRecord(owner, filter, title, folder, path, capacity, *filterIndex);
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

int RunSaveFileDialog(WindowHandle owner, int kind, const char *folder, char *path, size_t capacity,
                      int *filterIndex) {
  char filter[1024];
  if (!BuildSaveFileFilter(kind, filter, sizeof filter)) return 0;
  OPENFILENAMEA ofn = DialogRecord(owner, filter, GetSaveFileTitle(kind), folder, path, capacity, *filterIndex);
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // A name typed without a suffix gets the one of the chosen type, so that
  // the open dialogs list the file again.
  ofn.lpstrDefExt = kind == SAVE_KIND_IMAGE ? "png" : kind == SAVE_KIND_WORK ? "dmf" : "nc";
  if (kind == SAVE_KIND_WORK) {
    ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLESIZING;  // a hook alone makes the dialog fixed in size
    ofn.lpfnHook = SaveTypeHookProc;
  }
  // Before Vista a proposed name holding a "." goes into the field through
  // the hook, not through the buffer.
  if (!gVistaOrLater && strchr(path, '.')) {
    snprintf(gPendingName, sizeof gPendingName, "%s", path);
    path[0] = 0;
    ofn.Flags |= OFN_ENABLEHOOK;
    if (!ofn.lpfnHook) ofn.lpfnHook = FileDialogHookProc;
  }
  int ok = GetSaveFileNameA(&ofn) ? 1 : 0;
  gPendingName[0] = 0;
  if (!ok) return 0;
  *filterIndex = (int)ofn.nFilterIndex;
  return 1;
}
