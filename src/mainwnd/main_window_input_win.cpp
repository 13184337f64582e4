// The main window's input messages besides the keys and the mouse: dropped
// files, the panel's repeat timer and the wheel driver's own message. The
// keys are main_window_keys_win.cpp's, the mouse and the view timers
// main_window_mouse_win.cpp's, commands commands_win.cpp's; the paused-run
// timer is run_pause_win.cpp's.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/color_dialogs.h"  // ApplyColorSettings
#include "app/command_line.h"  // ResolveShortcutPath, GetProgramCommandLineEnvironment
#include "app/sysinfo.h"       // gOsVersionCode
#include "defs/text_fields.h"  // GetLongPath, HasSuffixNoCase
#include "mainwnd/drop_files.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/panel_clicks.h"
#include "view/shade_gdi.h"          // UpdateViewCursor
#include "view/view_state.h"

namespace {
HWND gDropWindow;

int CtrlDown() { return GetAsyncKeyState(VK_CONTROL) != 0; }

void RerenderView() {
  RECT view = {gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom};
  InvalidateRect(gDropWindow, &view, FALSE);
  UpdateWindow(gDropWindow);
  UpdateViewCursor();
}

// The dropped file's name: its long form on the systems whose shell may hand
// over short names, a shortcut replaced by its target. A name too long for
// the path globals comes back whole, so the drop can refuse it.
std::string DroppedName(HDROP drop, UINT index) {
  UINT length = DragQueryFileA(drop, index, nullptr, 0);
  if (length >= DROP_NAME_CAPACITY) {
    std::string whole(length + 1, '\0');
    DragQueryFileA(drop, index, &whole[0], length + 1);
    whole.resize(length);
    return whole;
  }
  char name[MAX_PATH] = "";
  DragQueryFileA(drop, index, name, DROP_NAME_CAPACITY);
  if (!(gOsVersionCode > 13 && gOsVersionCode != 22)) {
    char longName[DROP_NAME_CAPACITY];
    if (GetLongPath(name, longName, sizeof longName)) lstrcpynA(name, longName, DROP_NAME_CAPACITY);
  }
  if (HasSuffixNoCase(name, ".lnk")) {
    int n = lstrlenA(name);
    ResolveShortcutPath(name, &n);
  }
  return name;
}
}  // namespace

void HandleDropFiles(HWND hwnd, WPARAM wParam) {
  HDROP drop = (HDROP)wParam;
  gDropWindow = hwnd;
  gDropHooks.ctrlDown = CtrlDown;
  gDropHooks.applyColors = ApplyColorSettings;
  gDropHooks.rerenderView = RerenderView;
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<std::string> names;
  for (UINT i = 0; i < count; i++) names.push_back(DroppedName(drop, i));
  std::vector<const char *> list;
  for (const std::string &name : names) list.push_back(name.c_str());
  CommandLineEnvironment env;
  GetProgramCommandLineEnvironment(&env);
  TakeDroppedFiles(list.data(), (int)list.size(), &env);
  DragFinish(drop);
  gDroppedWorkLoaded = 0;
}
void HandlePanelRepeatTimer(HWND hwnd) { HandlePanelRepeatTick(hwnd); }

void RepostWheelMessage(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  int ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  int shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  PostMessageA(hwnd, WM_MOUSEWHEEL, (WPARAM)MakeWheelParam((uint32_t)wParam, ctrl, shift), lParam);
  SetFocus(hwnd);
}
