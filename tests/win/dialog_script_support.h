// Answers a modal dialog that this thread is about to show: once the dialog
// is up, a script of the test runs on it (reads its fields, clicks, ends it).
#ifndef PAXLOM_TESTS_WIN_DIALOG_SCRIPT_SUPPORT_H
#define PAXLOM_TESTS_WIN_DIALOG_SCRIPT_SUPPORT_H

#include <windows.h>

#include <cstring>
#include <functional>

inline std::function<void(HWND)> &NextDialogScript() {
  static std::function<void(HWND)> script;
  return script;
}

inline BOOL CALLBACK FindShownDialog(HWND w, LPARAM found) {
  char name[16] = "";
  GetClassNameA(w, name, sizeof name);
  if (strcmp(name, "#32770") == 0 && IsWindowVisible(w)) {
    *(HWND *)found = w;
    return FALSE;
  }
  return TRUE;
}

inline void CALLBACK DriveShownDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dlg = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindShownDialog, (LPARAM)&dlg);
  if (!dlg) return;
  KillTimer(nullptr, timer);
  NextDialogScript()(dlg);
}

// The script runs on the next dialog this thread shows.
inline void ScriptNextDialog(std::function<void(HWND)> script) {
  NextDialogScript() = script;
  SetTimer(nullptr, 0, 50, DriveShownDialog);
}

#endif
