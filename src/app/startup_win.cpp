// Win32 half of start-up; see startup_win.h. WinMain calls these in the
// start-up order; the dialogs call EnableDialogTheme.
#include "app/startup_win.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/settings.h"
#include "mainwnd/main_window_win.h"
#include "port/port.h"  // SetMessageBoxOwner

namespace {
// Opens the main window and connects the program to system features that may be absent, such as
// the wheel driver, visual styles and desktop composition. RegisterMainClass has to succeed before
// CreateMainWindow, because the window is created by the class name registered there. Functions of
// the theme, composition and kernel libraries are looked up at run time through LoadSystemLibrary,
// so a system without them still starts the program. The theme module and its two function
// pointers are kept here between dialogs, while the other libraries are released as soon as they
// have been asked.
HMODULE gThemeModule = nullptr;
typedef BOOL(WINAPI *IsThemeActiveFn)();
typedef HRESULT(WINAPI *EnableThemeDialogTextureFn)(HWND, DWORD);
IsThemeActiveFn gIsThemeActive = nullptr;
EnableThemeDialogTextureFn gEnableThemeDialogTexture = nullptr;
const DWORD kEtdtEnableTab = 0x6;  // ETDT_ENABLE | ETDT_USETABTEXTURE
}  // namespace

ATOM RegisterMainClass(HINSTANCE instance) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(107));
  wc.hIconSm = wc.hIcon;
  wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  // Without a class brush the system does not erase the background, so the window procedure has to
  // paint the whole client area itself.
  wc.hbrBackground = nullptr;
  wc.lpszMenuName = MAKEINTRESOURCEA(109);
  wc.lpszClassName = gClassName;
  return RegisterClassExA(&wc);
}

ScreenRect WorkAreaNearest(const RECT &rect) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  RECT work = {};
  if (GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info)) {
    work = info.rcWork;
  } else {
    // Without monitor data the primary monitor's work area stands in; if that call fails too, the
    // result is the zeroed rectangle.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  }
  return ScreenRect{work.left, work.top, work.right, work.bottom};
}

int CreateMainWindow(HINSTANCE instance, int showCommand) {
  gInstance = instance;
  MainWindowPlacement placement;
  ChooseMainWindowPlacement(showCommand, &placement);
  // RECT holds edges, not sizes: x 100 with width 800 gives a right edge of 900.
  RECT stored = {placement.x, placement.y, placement.x + placement.width, placement.y + placement.height};
  ScreenRect area = WorkAreaNearest(stored);
  // DEFAULTTONULL gives null when the rectangle touches no monitor, which the nearest-monitor
  // lookup above cannot tell.
  KeepStoredPlacementOnScreen(&placement, MonitorFromRect(&stored, MONITOR_DEFAULTTONULL) != nullptr, &area);
  // CW_USEDEFAULT in x makes the system choose the position and ignore y; in width it does the
  // same for the size and ignores height.
  int x = CW_USEDEFAULT, y = 0, width = CW_USEDEFAULT, height = 0;
  if (placement.useStored) {
    x = placement.x;
    y = placement.y;
    width = placement.width;
    height = placement.height;
  }
  HWND window = CreateWindowExA(WS_EX_ACCEPTFILES, gClassName, nullptr, WS_OVERLAPPEDWINDOW, x, y, width, height,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 0;
  SetMessageBoxOwner(window);
  ShowWindow(window, placement.show);
  // Messages sent during creation and by ShowWindow arrive before this assignment; the paint that
  // UpdateWindow sends directly comes after it.
  gMainWindow = window;
  UpdateWindow(window);
  return 1;
}

HMODULE LoadSystemLibrary(const char *name) {
  char path[MAX_PATH];
  UINT n = GetSystemDirectoryA(path, sizeof path);
  // A result of at least the buffer size is the length needed, not a written path, so the buffer
  // must not be used then.
  if (n == 0 || n >= sizeof path) return nullptr;
  int written = snprintf(path + n, sizeof path - n, "\\%s", name);
  if (written < 0 || (size_t)written >= sizeof path - n) return nullptr;
  // With a full path this flag makes the library's own dependencies be searched for in its folder
  // first, not in the program's.
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void SetUpWheelMouse() {
  UINT support = RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG");
  HWND driver = FindWindowA("MouseZ", "Magellan MSWHEEL");
  // The driver counts only when its message could be registered and its window exists; otherwise
  // the system's own wheel support is tried.
  if (support && driver) {
    SendMessageA(driver, support, 0, 0);
    gWheelMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    UINT lines = 0;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    gWheelScrollLines = (int32_t)lines;
    gWheelMode = WHEEL_DRIVER;
  } else if (GetSystemMetrics(SM_MOUSEWHEELPRESENT)) {
    UINT lines = 0;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    gWheelScrollLines = (int32_t)lines;
    gWheelMode = WHEEL_SYSTEM;
  } else {
    gWheelScrollLines = 0;
  }
}

int LoadThemeLibrary() {
  gThemeModule = LoadSystemLibrary("uxtheme.dll");
  if (gThemeModule) {
    gIsThemeActive = (IsThemeActiveFn)(void *)GetProcAddress(gThemeModule, "IsThemeActive");
    gEnableThemeDialogTexture =
        (EnableThemeDialogTextureFn)(void *)GetProcAddress(gThemeModule, "EnableThemeDialogTexture");
  }
  // Both functions are required. A result of 0 also replaces the -1, so EnableDialogTheme does not
  // try to load again for each dialog.
  gThemeLibraryState = gThemeModule && gIsThemeActive && gEnableThemeDialogTexture ? 1 : 0;
  return gThemeLibraryState;
}

void FreeThemeLibrary() {
  if (gThemeModule) FreeLibrary(gThemeModule);
  gThemeModule = nullptr;
  gIsThemeActive = nullptr;
  gEnableThemeDialogTexture = nullptr;
}

void EnableDialogTheme(HWND dialog) {
  if (gThemeLibraryState == -1) LoadThemeLibrary();
  if (gThemeLibraryState == 1 && gIsThemeActive()) gEnableThemeDialogTexture(dialog, kEtdtEnableTab);
}

void QueryDwmComposition(int32_t *newerOs, int32_t *composition) {
  *newerOs = 0;
  *composition = 0;
  // Both outputs are already 0 here, so each early return leaves a complete answer; newerOs stays
  // 1 even when the library is missing.
  if (!IsCompositionVersion(gOsVersionCode)) return;
  *newerOs = 1;
  HMODULE dwm = LoadSystemLibrary("dwmapi.dll");
  if (!dwm) return;
  typedef HRESULT(WINAPI * IsCompositionEnabledFn)(BOOL *);
  IsCompositionEnabledFn isEnabled = (IsCompositionEnabledFn)(void *)GetProcAddress(dwm, "DwmIsCompositionEnabled");
  BOOL enabled = FALSE;
  if (isEnabled && SUCCEEDED(isEnabled(&enabled)) && enabled) *composition = 1;
  FreeLibrary(dwm);
}

void SetMainThreadIdealProcessor() {
  if (!ShouldSetIdealProcessor(gIdealProcessor, gProcessorCount)) return;
  DWORD threadId = GetCurrentThreadId();
  HMODULE kernel = LoadSystemLibrary("kernel32.dll");
  if (!kernel) return;
  typedef HANDLE(WINAPI * OpenThreadFn)(DWORD, BOOL, DWORD);
  typedef DWORD(WINAPI * SetIdealFn)(HANDLE, DWORD);
  OpenThreadFn openThread = (OpenThreadFn)(void *)GetProcAddress(kernel, "OpenThread");
  SetIdealFn setIdeal = (SetIdealFn)(void *)GetProcAddress(kernel, "SetThreadIdealProcessor");
  // OpenThread is missing on some old systems; the thread then keeps the scheduler's choice.
  if (openThread && setIdeal) {
    HANDLE thread = openThread(THREAD_SET_INFORMATION, FALSE, threadId);
    if (thread) {
      setIdeal(thread, (DWORD)gIdealProcessor);
      CloseHandle(thread);
    }
  }
  // Balances the reference that LoadSystemLibrary added; the process's own use keeps kernel32
  // loaded.
  FreeLibrary(kernel);
}
