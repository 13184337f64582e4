// The window's follow-ups of the definition-file change watch (see
// definition_reload_win.h).
#include "mainwnd/definition_reload_win.h"

#include "app/plugin_loader.h"    // gSyncPlugin
#include "app/sounds.h"
#include "app/title.h"
#include "app/tool_browser.h"     // RepaintToolBrowser
#include "defs/current_tool.h"
#include "defs/define_settings.h"  // gToolDisplay
#include "defs/definition_watch.h"
#include "defs/tool_table.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/run_driver.h"  // IsRunInProgress
#include "nc/interpreter.h"
#include "port/port.h"
#include "view/info_panel.h"
#include "view/paths.h"  // DrawOrientationTriad
#include "view/shade_gdi.h"
#include "view/tool_outline.h"
#include "work/work_grid.h"

namespace {

HWND sWatchWindow = nullptr;

// Asynchronous, and the processor is handed on so that the sound starts.
void PlayWatchSound(const void *sound) {
  if (!gSoundOn || !sound) return;
  PlaySoundBlock(sound, SOUND_ASYNC);
  SleepMilliseconds(0);
}

void RedrawToolInView(HWND hwnd) {
  if (gWorkState == WORK_STATE_EMPTY || !gToolDisplay) return;
  BeginViewDc(hwnd);
  RedrawToolAtPosition(gPaint.hdc, gMemDc, gControlPoint);
  DrawOrientationTriad(gPaint.hdc);
  EndViewDc(hwnd);
}

void AfterReload(int file) {
  HWND hwnd = sWatchWindow;
  switch (file) {
    case DEFINITION_TOOL_TABLE:
    case DEFINITION_ARBOR_FILE:
      UpdateMainTitle(hwnd);
      PlayWatchSound(gSoundToolchg);
      RepaintToolBrowser();
      if (file == DEFINITION_TOOL_TABLE) RedrawToolInView(hwnd);
      break;
    case DEFINITION_CONTROLLER:
      PlayWatchSound(gSoundWorkset);
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
      break;
    case DEFINITION_MACHINE:
      // The attachments may have changed: the current tool is built again.
      SelectTool(gCurrentToolNo, 1, 0);
      SelectTool(gCurrentToolNo, 0, gWorkPitch);
      if (gSyncPlugin.module) {
        BeginViewDc(hwnd);
        DrawInfoPanel();
        EndViewDc(hwnd);
      }
      UpdateMainTitle(hwnd);
      PlayWatchSound(gSoundWorkset);
      RepaintToolBrowser();
      RedrawToolInView(hwnd);
      break;
    default: break;
  }
}

}  // namespace

void ReloadChangedDefinitionFiles(HWND hwnd) {
  // A paused run goes on with the tool in the spindle and the controller it
  // started with: a read now would put the initial tool in its place. The
  // stored times stay, so the first activation or paint after the run reads
  // the file.
  if (IsRunInProgress()) return;
  // The message boxes repaint the window, whose WM_PAINT would start the
  // watch again: the window calls it only while this is 1.
  gWindowCreated = 2;
  sWatchWindow = hwnd;
  gDefinitionWatchHooks.afterReload = AfterReload;
  CheckDefinitionFiles();
  gWindowCreated = 1;
}
