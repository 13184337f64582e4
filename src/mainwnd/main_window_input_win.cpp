// The main window's input messages: keys, mouse, dropped files, the panel
// and view timers, the paused-run timer and the wheel driver's own message.
// The keys, mouse modes and dropped files fill these handlers; until then
// only the keys of a paused run and the keys that start runs are served.
// Commands are in commands_win.cpp; the paused-run timer is run_pause_win.cpp's.
#include <windows.h>
#include <shellapi.h>

#include "mainwnd/main_window_win.h"
#include "mainwnd/run_command_win.h"
#include "mainwnd/run_keys.h"
#include "mainwnd/run_pause_win.h"

void HandleKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_KEYDOWN || HandleRunPauseKey(hwnd, wParam)) return;
  if (int id = RunKeyCommand((uint32_t)wParam)) PostMessageA(hwnd, WM_COMMAND, (WPARAM)id, 0);
}
void HandleMouse(HWND, UINT, WPARAM, LPARAM) {}
void HandleDropFiles(HWND, WPARAM drop) {
  // Nothing takes files yet; the drop's memory is still released.
  DragFinish((HDROP)drop);
}
void HandleViewTimer(HWND, WPARAM) {}
void HandlePanelRepeatTimer(HWND) {}

void RepostWheelMessage(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  int ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  int shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  PostMessageA(hwnd, WM_MOUSEWHEEL, (WPARAM)MakeWheelParam((uint32_t)wParam, ctrl, shift), lParam);
  SetFocus(hwnd);
}
