// Thin wrapper of the run commands for the main window procedure, and the
// Windows side of the run's key polling and focus. Drawing, sounds and the
// dialogs are filled in by their owners through gRunHooks.
#include "mainwnd/run_command_win.h"

#include "../../resources/resource.h"
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_pause_win.h"

static HWND sRunWindow = nullptr;

static int ReadRunKey(int key) {
  if (key == RUN_KEY_SHIFT) return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  if (GetForegroundWindow() != sRunWindow) return 0;
  int vk = key == RUN_KEY_ESCAPE ? gEscapeKeyCode : key == RUN_KEY_STOP ? gStopKeyCode : VK_TAB;
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

// A run asks for its keys at every block; each answer is a round trip to the
// window system, which costs more than a short block itself. A key held by a
// hand stays down far longer than the few milliseconds an answer is kept.
enum { RUN_KEY_COUNT = 4, KEY_ANSWER_MS = 20 };
static DWORD sKeyAskedAt[RUN_KEY_COUNT];
static int sKeyAnswer[RUN_KEY_COUNT];
static int sKeyAsked[RUN_KEY_COUNT];

static int IsRunKeyDown(int key) {
  if (key < 0 || key >= RUN_KEY_COUNT) return ReadRunKey(key);
  DWORD now = GetTickCount();
  if (!sKeyAsked[key] || now - sKeyAskedAt[key] >= KEY_ANSWER_MS) {
    sKeyAnswer[key] = ReadRunKey(key);
    sKeyAskedAt[key] = now;
    sKeyAsked[key] = 1;
  }
  return sKeyAnswer[key];
}

static void FocusRunWindow() { SetFocus(sRunWindow); }

static void SetRunCursor(int on) {
  if (on) SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void InstallRunWindowHooks(HWND hwnd) {
  sRunWindow = hwnd;
  gRunHooks.isKeyDown = IsRunKeyDown;
  gRunHooks.focusMainWindow = FocusRunWindow;
  if (!gRunHooks.setWaitCursor) gRunHooks.setWaitCursor = SetRunCursor;
  InstallRunPauseHooks(hwnd);
}

int HandleRunCommandMessage(HWND hwnd, WPARAM wParam, LRESULT *result) {
  int id = LOWORD(wParam);
  switch (id) {
    case IDM_RUN_REAL:
    case IDM_RUN_SKIP:
    case IDM_RUN_RESULT:
    case IDM_RUN_TIP_PATH:
    case IDM_RUN_COMMAND_PATH:
    case IDM_RUN_OPTIMIZE:
    case IDM_FAST_RUN_SKIP:
    case IDM_FAST_RUN_RESULT:
      break;
    default:
      return 0;
  }
  // Again after the hooks were reset or the window was made anew.
  if (sRunWindow != hwnd || !gRunHooks.isKeyDown) InstallRunWindowHooks(hwnd);
  *result = HandleRunCommand(id);
  return 1;
}
