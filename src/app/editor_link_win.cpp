// The editor's window through Win32: start, find, message and bring to the
// front. Messages go with SendMessageTimeoutA, so a hung editor cannot stop
// a run; the caller drops the link when one is not delivered.
#include <windows.h>
#include <shellapi.h>

#include "app/editor_link.h"

namespace {

int ShellExecuteEditor(WindowHandle owner, const char *program, const char *parameters) {
  // ShellExecuteA reports success with a value above 32.
  return (INT_PTR)ShellExecuteA((HWND)owner, nullptr, program, parameters, nullptr, SW_SHOW) > 32 ? 1 : 0;
}

// The null class name lets a window of any class match, so the title alone decides.
WindowHandle FindEditorTitle(const char *title) { return FindWindowA(nullptr, title); }

// Carries the visitor and its context through the single LPARAM that EnumWindows passes on.
struct Enumeration {
  int (*visit)(const EditorWindowInfo *, void *);
  void *context;
};

// Creation time as one 64-bit count of 100 ns units; 0 when the window has no process id or its
// process cannot be opened or queried.
int64_t ProcessCreated(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = pid ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid) : nullptr;
  // Windows before Vista does not know the limited right, so the wider one is tried second.
  if (!process) process = pid ? OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid) : nullptr;
  if (!process) return 0;
  FILETIME created, exited, kernel, user;
  int64_t t = 0;
  if (GetProcessTimes(process, &created, &exited, &kernel, &user))
    t = (int64_t)(((uint64_t)created.dwHighDateTime << 32) | created.dwLowDateTime);
  CloseHandle(process);
  return t;
}

BOOL CALLBACK VisitTopWindow(HWND window, LPARAM context) {
  Enumeration *e = (Enumeration *)context;
  char title[600];
  int n = GetWindowTextA(window, title, sizeof title);
  // Untitled windows are skipped; returning TRUE keeps the enumeration going.
  if (n <= 0) return TRUE;
  title[sizeof title - 1] = 0;
  // The title points into this call's stack, so a visitor that needs it later must copy it.
  EditorWindowInfo info = {window, GetParent(window), title, ProcessCreated(window)};
  return e->visit(&info, e->context) ? TRUE : FALSE;
}

void EnumerateTopWindows(int (*visit)(const EditorWindowInfo *, void *), void *context) {
  Enumeration e = {visit, context};
  EnumWindows(VisitTopWindow, (LPARAM)&e);
}

int IsEditorWindow(WindowHandle window) { return window && IsWindow((HWND)window); }

void BringEditorToFront(WindowHandle window) {
  // SetForegroundWindow alone would leave a minimized window minimized.
  if (IsIconic((HWND)window)) ShowWindow((HWND)window, SW_RESTORE);
  SetForegroundWindow((HWND)window);
}

int SendEditorMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  DWORD_PTR answer = 0;
  // 1 means the window handled the message within 500 ms, not that it obeyed: its answer is
  // dropped.
  return SendMessageTimeoutA((HWND)window, message, (WPARAM)wParam, (LPARAM)lParam, SMTO_ABORTIFHUNG, 500, &answer) ? 1
                                                                                                                  : 0;
}

// The same name gives the same number in every program of the session, so both sides can agree on
// a message.
uint32_t RegisterEditorMessage(const char *name) { return RegisterWindowMessageA(name); }

void SleepEditorPoll(int milliseconds) { Sleep((DWORD)milliseconds); }

}  // namespace

// The initializers are positional and must keep the field order of EditorPlatform.
const EditorPlatform kSystemEditorPlatform = {ShellExecuteEditor, FindEditorTitle,     EnumerateTopWindows,
                                              IsEditorWindow,     BringEditorToFront,  SendEditorMessage,
                                              RegisterEditorMessage, SleepEditorPoll};
EditorPlatform gEditorPlatform = {ShellExecuteEditor, FindEditorTitle,     EnumerateTopWindows,
                                  IsEditorWindow,     BringEditorToFront,  SendEditorMessage,
                                  RegisterEditorMessage, SleepEditorPoll};
