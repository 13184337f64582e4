// The program's entry point. Prepares every global service in a fixed order
// (language, operating system, plug-ins, wheel mouse, command line, settings
// and definition files, sounds, drawing objects, thread buffers, point list,
// synchronisation memory), creates the main window, runs the one message
// loop and then releases everything in a fixed order.
#include <windows.h>

#include <cstdlib>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/pending_cmdline.h"
#include "app/plugin_loader.h"
#include "app/progress.h"  // gCloseRequested
#include "app/sounds.h"
#include "app/startup.h"
#include "app/startup_win.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_reader.h"
#include "defs/tool_table.h"
#include "nc/nc_source.h"
#include "port/port.h"
#include "view/shade_gdi.h"
#include "work/work_grid.h"

namespace {
// A start that cannot give the program its window or its buffers must not
// look like a clean run to whoever started it.
const int kStartFailedExitCode = 1;

void StartServices(HINSTANCE instance, LPSTR commandLine) {
  OpenMessageFile();
  UpdateSubProgramProgress(0);
  gProgramBits = GetProgramBitness();
  char extra[OS_EXTRA_SIZE];
  DescribeOperatingSystem(&gOsVersionCode, &gOsBuildNumber, gOsName, extra);
  LoadPluginLibraries();
  SetUpWheelMouse();
  gSubProgramTable.fileTime = 0;
  gBasicModelPath[0] = '\0';
  gWorkFilePath[0] = '\0';
  ParseCommandLine(commandLine);
  gProcessorCount = GetProcessorCount();
  SetMainThreadIdealProcessor();
  ReadMainSettings();
  ReadToolTable();
  ReadControllerFile();
  ReadMachineFile();
  ReportUnreadGivenFiles();
  LoadSounds();
  CreateGdiResources(instance);
  QueryDwmComposition(&gVistaOrLater, &gDwmComposition);
}

int AllocateRunBuffers() {
  if (!AllocThreadBuffers() || !AllocPointList()) {
    if (!gBatchMode) ShowMessageBox("PAXLOM2000", "Not enough memory to start.", MSGBOX_OK | MSGBOX_ICON_ERROR | MSGBOX_TOPMOST);
    return 0;
  }
  if (!OpenSyncMemory()) {
    // Without the shared block the instance cannot take part in lock step;
    // it runs on its own rather than touch a missing area.
    if (!gBatchMode)
      ShowMessageBox("PAXLOM2000", "The synchronisation memory could not be opened; running without SYNC MODE.",
                     MSGBOX_OK | MSGBOX_ICON_WARNING | MSGBOX_TOPMOST);
    gSyncMode = 0;
  }
  return 1;
}

void ReleaseServices() {
  CloseSyncMemory();
  FreeThreadBuffers();
  FreeReplaceStrings();
  DeleteGdiResources();
  FreeToolTables();
  FreeWorkGridLayers();
  FreeBasicModelGrid();
  FreePointList();
  FreeThemeLibrary();
  FreeSounds();
  ResetSubProgramMemory();
  free(gCheckChars);
  gCheckChars = nullptr;
  UnloadPluginLibraries();
  UpdateSubProgramProgress(0);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  StartServices(instance, commandLine);
  if (!AllocateRunBuffers()) {
    ReleaseServices();
    return kStartFailedExitCode;
  }
  LoadStringA(instance, 109, gClassName, sizeof gClassName);
  if (!RegisterMainClass(instance) || !CreateMainWindow(instance, show)) {
    ReleaseServices();
    return kStartFailedExitCode;
  }
  HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(109));
  MSG msg = {};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (!TranslateAcceleratorA(msg.hwnd, accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // A close that came while a command ran is done now that it has returned.
    if (gCloseRequested && gMainWindow && IsWindow((HWND)gMainWindow)) SendMessageA((HWND)gMainWindow, WM_CLOSE, 0, 0);
  }
  ReleaseServices();
  return ChooseExitCode(gExitCode, (int)msg.wParam);
}
