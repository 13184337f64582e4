// The main window's input messages besides the keys and the mouse: dropped
// files, the panel's repeat timer and the wheel driver's own message. The
// keys are main_window_keys_win.cpp's, the mouse and the view timers
// main_window_mouse_win.cpp's, commands commands_win.cpp's; the paused-run
// timer is run_pause_win.cpp's.
#include <windows.h>
#include <shellapi.h>

#include "mainwnd/main_window_win.h"

void HandleDropFiles(HWND, WPARAM drop) {
  // Nothing takes files yet; the drop's memory is still released.
  DragFinish((HDROP)drop);
}
void HandlePanelRepeatTimer(HWND) {}

void RepostWheelMessage(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  int ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  int shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  PostMessageA(hwnd, WM_MOUSEWHEEL, (WPARAM)MakeWheelParam((uint32_t)wParam, ctrl, shift), lParam);
  SetFocus(hwnd);
}
