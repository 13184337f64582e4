// Helpers of the Windows-side tests that start paxlom.exe as a process: where
// the program is, its main window, and a guard that ends a program left
// running by a failed assertion.
#ifndef PAXLOM_TESTS_WIN_PROGRAM_SUPPORT_H
#define PAXLOM_TESTS_WIN_PROGRAM_SUPPORT_H

#include <windows.h>

#include <string>

// Test programs live in <build>\tests, the program in <build>.
inline std::string ProgramPath() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self);
  dir.erase(dir.find_last_of('\\'));
  return dir.substr(0, dir.find_last_of('\\')) + "\\paxlom.exe";
}

// The process's top-level window of the class, or null.
inline HWND FindProcessWindow(const char *className, DWORD processId) {
  HWND w = nullptr;
  while ((w = FindWindowExA(nullptr, w, className, nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == processId) return w;
  }
  return nullptr;
}

inline HWND WaitForWindow(const char *className, DWORD processId, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    if (HWND w = FindProcessWindow(className, processId)) return w;
    Sleep(50);
  }
  return nullptr;
}

// Starts the program with the command line in the folder.
inline bool StartProgram(const std::string &exe, std::string command, const std::string &folder,
                         PROCESS_INFORMATION *pi) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  return CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, pi) != 0;
}

// The process's top-level window with the title (or whose title ends in it,
// with tail set), or null.
struct TitleSearch {
  DWORD processId;
  const char *title;
  bool tail;
  HWND found;
};
inline BOOL CALLBACK MatchProcessTitle(HWND window, LPARAM lParam) {
  TitleSearch *s = reinterpret_cast<TitleSearch *>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char text[600] = "";
  GetWindowTextA(window, text, sizeof text);
  std::string t = text, want = s->title;
  bool match = s->tail ? t.size() >= want.size() && t.compare(t.size() - want.size(), want.size(), want) == 0
                       : t == want;
  if (owner != s->processId || !match) return TRUE;
  s->found = window;
  return FALSE;
}
inline HWND FindProcessWindowTitled(DWORD processId, const char *title, bool tail = false) {
  TitleSearch s = {processId, title, tail, nullptr};
  EnumWindows(MatchProcessTitle, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// Ends the started program when a failed assertion leaves it running, so that
// it does not hold the test's output open.
struct ProcessGuard {
  HANDLE process;
  ~ProcessGuard() {
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 99);
    CloseHandle(process);
  }
};

// Starts the program in the folder with the arguments and waits for it to
// end: its exit code; 98 when it could not start, 99 when it did not end
// within the limit (it is then ended).
inline DWORD RunProgram(const std::string &folder, const std::string &arguments, DWORD timeoutMs = 60000) {
  std::string exe = ProgramPath();
  std::string cmd = "\"" + exe + "\" " + arguments;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
    return 98;
  DWORD code = 99;
  if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(pi.hProcess, &code);
  else
    TerminateProcess(pi.hProcess, 99);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

#endif
