// paxlom_launch.exe: starts paxlom.exe with a command line, waits until its
// main window shows (or the process ends), optionally closes it after a
// while, and returns its exit code. scripts/run uses it to drive the program
// under Wine.
//
//   paxlom_launch.exe [--close-after MS] [--timeout MS] PROGRAM [ARGS...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../win/program_support.h"

namespace {
std::string Quote(const char *arg) {
  if (*arg && !strpbrk(arg, " \t\"")) return arg;
  std::string out = "\"";
  for (const char *p = arg; *p; p++) {
    if (*p == '"') out += '\\';
    out += *p;
  }
  return out + "\"";
}
}  // namespace

int main(int argc, char **argv) {
  int closeAfter = -1;
  int timeout = 120000;
  int i = 1;
  for (; i < argc && strncmp(argv[i], "--", 2) == 0; i++) {
    if (strcmp(argv[i], "--close-after") == 0 && i + 1 < argc)
      closeAfter = atoi(argv[++i]);
    else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
      timeout = atoi(argv[++i]);
  }
  if (i >= argc) {
    fprintf(stderr, "usage: paxlom_launch [--close-after MS] [--timeout MS] PROGRAM [ARGS...]\n");
    return 2;
  }
  std::string command = Quote(argv[i]);
  for (int k = i + 1; k < argc; k++) command += " " + Quote(argv[k]);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    fprintf(stderr, "paxlom_launch: cannot start %s (error %lu)\n", argv[i], GetLastError());
    return 2;
  }
  DWORD start = GetTickCount();
  HWND window = nullptr;
  while (!window && WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT) {
    window = FindProcessWindow("PAXLOM2000", pi.dwProcessId);
    if ((int)(GetTickCount() - start) > timeout) break;
  }
  if (window) {
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    printf("paxlom_launch: main window shown: %s\n", title);
    fflush(stdout);
    if (closeAfter >= 0) {
      Sleep(closeAfter);
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
  }
  int left = timeout - (int)(GetTickCount() - start);
  if (WaitForSingleObject(pi.hProcess, left > 0 ? left : 0) != WAIT_OBJECT_0) {
    fprintf(stderr, "paxlom_launch: the program did not end within %d ms\n", timeout);
    TerminateProcess(pi.hProcess, 3);
    return 3;
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  printf("paxlom_launch: exit code %ld\n", (long)(int)code);
  return (int)code;
}
