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
