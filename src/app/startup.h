// Start-up and shutdown services of the program: the process-wide handles
// and flags that WinMain keeps, the buffers it allocates for the rest of the
// run (worker threads' bands, the point list, the instance synchronisation
// memory) and the small decisions of start-up (window placement, desktop
// composition, ideal processor, exit code).
//
// The decisions and buffers are portable so they are tested natively;
// startup_win.cpp holds the Windows pieces (class registration, window
// creation, wheel mouse, visual styles, system libraries). WinMain
// (src/mainwnd/main_win.cpp) calls both in the fixed start-up order.
#ifndef PAXLOM_APP_STARTUP_H
#define PAXLOM_APP_STARTUP_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum { CLASS_NAME_SIZE = 11 };
extern char gClassName[CLASS_NAME_SIZE];  // string resource 109
extern void *gInstance;                   // HINSTANCE of the program
extern WindowHandle gMainWindow;          // null until the main window exists

// Wheel mouse.
enum WheelMode { WHEEL_NONE = 0, WHEEL_DRIVER = 1, WHEEL_SYSTEM = 2 };
extern int32_t gWheelMode;
extern uint32_t gWheelMessage;  // the driver's registered message in WHEEL_DRIVER mode
extern int32_t gWheelScrollLines;

extern int32_t gVistaOrLater;    // set by QueryDwmComposition
extern int32_t gDwmComposition;  // desktop composition is on

// Visual-style library: -1 not tried yet, 1 loaded, 0 missing.
extern int32_t gThemeLibraryState;

// Worker buffers from "threadnc" and "threadno"; an array exists only when
// its count is above 0. 1 allocated, 0 out of memory (nothing kept).
int AllocThreadBuffers();
void FreeThreadBuffers();

// The point list's two buffers; the first pen flag starts at 1. 1 / 0.
int AllocPointList();
void FreePointList();

// Maps the synchronisation area that "SYNC MODE" asks for: 9 bytes for
// SYNC, cleared by every instance that starts; 120 bytes for MAPFILE, kept
// as they are. 1 mapped or nothing asked, 0 the mapping failed.
int OpenSyncMemory();
void CloseSyncMemory();

// After the readers at start: a settings, tool, controller or machine file
// that the command line named and that could not be read is told in a
// message box; in an unattended job it goes to the batch job's log instead
// and the job fails (ShowReaderMessage). The defaults stay in use.
void ReportUnreadGivenFiles();

// 1 for the version codes that may have desktop composition (Vista and
// later, also under WOW64).
int IsCompositionVersion(int32_t versionCode);

// 1 when -G n should move the window thread: n given, several processors
// and n below their count.
int ShouldSetIdealProcessor(int32_t ideal, int32_t processorCount);

// Show command values of the Win32 API that start-up chooses between.
enum { SHOW_MINIMIZE = 6 };
struct MainWindowPlacement {
  int32_t useStored;  // 0: the system's default place and size
  int32_t x, y, width, height;
  int32_t show;
};
// Where and how the main window opens, from [Save], the command line's
// placement and batch mode; `showCommand` is the one the process got.
void ChooseMainWindowPlacement(int32_t showCommand, MainWindowPlacement *placement);
// A placement kept by an earlier session, checked against the screen it now
// opens on: none kept yet (the settings' -1 sizes, as after an exit while
// minimised) takes the system's default; one on no monitor (kept on a larger
// or a second screen) is moved into `nearestWorkArea`, shrunk to fit, so
// that the window is seen. `onAMonitor` tells whether the stored rectangle
// lies on any. The command line's placement is taken as given.
void KeepStoredPlacementOnScreen(MainWindowPlacement *placement, int onAMonitor, const ScreenRect *nearestWorkArea);
// Moves a window of the given size so that it lies inside `area`, its left
// and top edges first when it is larger.
void MoveIntoArea(int32_t *left, int32_t *top, int32_t width, int32_t height, const ScreenRect *area);

// The process exit code after the message loop ended with `quitCode`: the
// job's code when it set one (-1 aborted run, 1 failed job), else the quit code.
int ChooseExitCode(int32_t exitCode, int quitCode);

void ResetStartupState();

#endif
