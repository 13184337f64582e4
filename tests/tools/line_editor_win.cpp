// line_editor.exe: a stand-in text editor for the editor-link tests. A test
// copies it as TeraPad.exe. It notes its command line in "editor.log" in
// its current folder, shows a window titled as TeraPad titles its window
// ("<file name> - TeraPad"), and notes each line jump (WM_USER + 100) and
// command it gets. A command (the close) or 60 s end it.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
FILE *gLog;

void Note(const char *format, unsigned long value) {
  fprintf(gLog, format, value);
  fflush(gLog);
}

LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_USER + 100:
      Note("jump %lu\n", (unsigned long)wParam);
      return 0;
    case WM_COMMAND:
      Note("command %lu\n", (unsigned long)LOWORD(wParam));
      DestroyWindow(window);
      return 0;
    case WM_TIMER:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  gLog = fopen("editor.log", "ab");  // "\n" line ends, as the test reads them
  if (!gLog) return 1;
  fprintf(gLog, "args %s\n", commandLine);
  fflush(gLog);
  // The file name: what follows the last "\" of the quoted path.
  char title[400] = "";
  const char *open = strchr(commandLine, '"');
  const char *close = open ? strchr(open + 1, '"') : nullptr;
  if (open && close) {
    const char *name = open + 1;
    for (const char *p = open + 1; p < close; p++)
      if (*p == '\\') name = p + 1;
    snprintf(title, sizeof title, "%.*s - TeraPad", (int)(close - name), name);
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = EditorProc;
  wc.hInstance = instance;
  wc.lpszClassName = "PaxlomTestLineEditor";
  RegisterClassA(&wc);
  HWND window = CreateWindowA(wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, 960, 760, 300, 200, nullptr, nullptr,
                              instance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetTimer(window, 1, 60000, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  fprintf(gLog, "end\n");
  fclose(gLog);
  return 0;
}
